// The time from handing a record to the publisher to its last reading arriving at a
// subscriber of a real Mosquitto broker on 127.0.0.1, and what the hand-over costs the caller
// (the receive path or the GUI thread). Prints figures; asserts nothing.
//
// Usage: publish_bench [RECORDS]   (default 2000 records of eight readings)

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "publish/mqtt_publisher.h"
#include "publish/mqtt_topics.h"
#include "publish/reading_text.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_subscriber.h"

namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;
constexpr int kSensors = 8;
constexpr char kNode[] = "bench";

// Counts the calling thread only, so work done on libmosquitto's thread does not appear in it.
double ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// User and system time of all threads of this process together; RUSAGE_SELF leaves child processes
// out.
double ProcessCpuMicros() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

// Takes the values by copy, so sorting leaves the caller's order alone. The index is cut down to a
// whole number: for 2000 values, 0.95 * 1999 = 1899.05 picks index 1899, and 1.0 picks the last,
// the maximum. The list must not be empty, as size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    // An argument that is not a number reads as 0 and is raised to 1, so there is at least one
    // record to divide by and to take percentiles of.
    const int records = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    zek::test::MosquittoBroker broker;
    if (!broker.ready()) {
        std::fprintf(stderr, "mosquitto did not start\n");
        return 1;
    }
    // Subscribed before the publisher starts, so that its availability message and the readings
    // find a listener.
    zek::test::MqttSubscriber subscriber(broker.port(), "zek6418/#");

    zek::publish::PublisherSettings settings;
    settings.broker.host = "127.0.0.1";
    settings.broker.port = broker.port();
    settings.node = kNode;
    settings.sensors.resize(kSensors);
    const zek::publish::PublisherStart start = zek::publish::MqttPublisher::Start(settings);
    // The publisher is tested first, so a failed start is reported without waiting for a message
    // that cannot come.
    if (!start.publisher ||
        !subscriber.WaitForPayload(zek::publish::AvailabilityTopic(kNode), "online")) {
        std::fprintf(stderr, "the publisher did not connect\n");
        return 1;
    }
    zek::publish::MqttPublisher& publisher = *start.publisher;
    const std::string lastTopic = zek::publish::StateTopic(kNode, kSensors);

    std::vector<double> arrival;     // hand-over to the eighth reading's arrival
    std::vector<double> handOver;    // wall time of PublishRecord
    double callerCpu = 0;
    int lost = 0;
    const double processCpuBefore = ProcessCpuMicros();
    for (int record = 0; record < records; ++record) {
        // Each record's values are its own, so its arrival is told from the one before.
        const double value = record + 0.25;
        const std::vector<std::optional<double>> values(kSensors, value);
        // The processor clock is read outside the two wall clock readings, so its own cost stays
        // out of the wall time of PublishRecord.
        const double cpuBefore = ThreadCpuMicros();
        const Clock::time_point handedOver = Clock::now();
        publisher.PublishRecord(values);
        const Clock::time_point returned = Clock::now();
        callerCpu += ThreadCpuMicros() - cpuBefore;
        // Recorded before the wait, so lost records count here too and handOver holds one value
        // per record.
        handOver.push_back(Micros(returned - handedOver).count());
        // The next record is not handed over until this one has arrived or the wait has given up,
        // so the figure is the delay of a single record and not of a queue.
        if (!subscriber.WaitForPayload(lastTopic, zek::publish::ReadingText(value))) {
            ++lost;
            continue;
        }
        // Uses the arrival time kept by the subscriber, so the delay in waking this thread is not
        // added.
        arrival.push_back(Micros(subscriber.Last(lastTopic)->arrived - handedOver).count());
    }
    const double processCpu = ProcessCpuMicros() - processCpuBefore;

    std::printf("publish_bench: %d records of %d readings through mosquitto on 127.0.0.1\n",
                records, kSensors);
    // Empty when every record was lost; Percentile needs at least one value.
    if (!arrival.empty()) {
        std::printf("  hand-over to arrival at a subscriber: median %.0f us, 95th percentile "
                    "%.0f us, max %.0f us\n",
                    Percentile(arrival, 0.5), Percentile(arrival, 0.95), Percentile(arrival, 1.0));
    }
    std::printf("  PublishRecord (caller's wall time): median %.1f us, 95th percentile %.1f us, "
                "max %.1f us\n",
                Percentile(handOver, 0.5), Percentile(handOver, 0.95), Percentile(handOver, 1.0));
    // A mean over all records, lost ones included, because the caller paid for handing those over
    // as well.
    std::printf("  caller's processor time per record: %.1f us\n", callerCpu / records);
    std::printf("  this process's processor time per record (caller, libmosquitto's thread and "
                "the subscriber): %.1f us\n",
                processCpu / records);
    std::printf("  readings sent %llu, dropped %llu, records not arrived %d\n",
                static_cast<unsigned long long>(publisher.Counts().readingsSent),
                static_cast<unsigned long long>(publisher.Counts().readingsDropped), lost);
    // Stopped here while the broker still runs: locals go in reverse order, so the broker,
    // declared first, is destroyed last.
    publisher.Stop(zek::publish::MqttPublisher::kStopBound);
    return 0;
}
