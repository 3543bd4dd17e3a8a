#pragma once
// The logger's main loop: it finds (or opens) the thermometer's port, runs the core's receive
// worker on a thread of its own, and at every tick parses what arrived and hands the new
// records on: to the session journal, to the --output file, to the alarms, to the MQTT
// publisher and as line protocol to standard output (--influx). It watches the port, searches
// or waits again after a loss, asks for measurements with --interval and ends on a stop signal.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "link/discovery.h"
#include "link/link_shared.h"
#include "link/receive_worker.h"
#include "logger/logger_alarms.h"
#include "logger/logger_options.h"
#include "logger/output_file.h"
#include "logger/service_notifier.h"
#include "logger/stop_signals.h"
#include "measure/journal_file.h"
#include "measure/journal_writer.h"
#include "measure/measurement_table.h"
#include "measure/session_recorder.h"
#include "publish/mqtt_publisher.h"
#include "settings/settings_file.h"

namespace zek::logger {

// After a loss, and after a search that found nothing, the port is tried again this often.
inline constexpr std::chrono::milliseconds kRetryPeriod{2000};

class ThermometerLogger : private link::DiscoveryActions {
public:
    // `log` takes the event lines (standard error in the program).
    ThermometerLogger(const LoggerOptions& options, StopSignals& signals,
                      ServiceNotifier& notifier, std::ostream& log);
    ~ThermometerLogger() override;
    ThermometerLogger(const ThermometerLogger&) = delete;
    ThermometerLogger& operator=(const ThermometerLogger&) = delete;

    // Until a stop signal; the exit status (kExitUsage for a broker URL in the settings that
    // cannot be read).
    int Run();

private:
    using Clock = std::chrono::steady_clock;

    // The exit status when the logger cannot start.
    std::optional<int> Prepare();
    void LoadSettings();
    std::optional<int> StartPublisher();
    void PublishLatest(std::size_t records);
    void LogConnectionChanges();
    void Tick(Clock::time_point now);
    void BeginSearch(Clock::time_point when);
    void WatchPort(Clock::time_point now);
    void ProcessReceived();
    void HandOver(std::size_t records);
    void ReportFaults();
    void StopWorker();
    void Shutdown(int signal);
    void Log(const std::string& line);
    std::string PortName() const;

    // The search's steps (link::DiscoveryActions).
    void StopLinkForNewSearch() override;
    void ShowStatus(bool clear, const std::string& text) override;
    void StopScanTimer() override;
    void StartScanTimer(int ms) override;
    void StartLink() override;

    const LoggerOptions options_;
    StopSignals& signals_;
    ServiceNotifier& notifier_;
    std::ostream& log_;

    measure::JournalPlace place_;
    link::LinkShared link_;
    measure::MeasurementTable table_;
    measure::SessionRecorder recorder_;
    LoggerAlarms alarms_;
    // The --output file's writer; none without the option.
    std::unique_ptr<measure::JournalWriter> output_;
    settings::Settings settings_;
    std::string node_;  // this thermometer's name in topics and line protocol
    // The publisher's connection changes, said on its network thread and logged by the loop,
    // so the log's lines never interleave.
    std::mutex connectionMutex_;
    std::vector<std::string> connectionLines_;
    // None without a broker URL. Stopped before the exit so "offline" reaches the broker.
    std::unique_ptr<publish::MqttPublisher> publisher_;

    std::unique_ptr<link::ReceiveWorker> worker_;
    std::thread workerThread_;
    // The state the port was last seen in, to log each change once.
    bool portSeenOpen_ = false;
    bool everOpen_ = false;
    bool searchFoundNothing_ = false;

    std::optional<Clock::time_point> nextSearchStep_;
    std::optional<Clock::time_point> nextSearch_;
    std::optional<Clock::time_point> nextTrigger_;
    std::optional<Clock::time_point> nextWatchdog_;
};

}  // namespace zek::logger
