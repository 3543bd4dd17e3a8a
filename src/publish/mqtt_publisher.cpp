#include "publish/mqtt_publisher.h"

#include <mosquitto.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "publish/discovery_config.h"
#include "publish/mqtt_topics.h"
#include "publish/reading_text.h"

namespace zek::publish {
namespace {

// Seconds between pings: a broker that stops answering is noticed within one and a half.
constexpr int kKeepAliveSeconds = 30;
constexpr unsigned kFirstRetrySeconds = 1;
constexpr unsigned kLongestRetrySeconds = 30;
// The network loop's longest wait for the socket: how soon it sees a stop when idle.
constexpr int kLoopWaitMs = 200;
// Loop steps at most to write DISCONNECT at the stop.
constexpr int kDisconnectSteps = 5;
// Discovery and availability must arrive; a reading or an alarm state is sent again anyway
// (the next record, the next connect), and QoS 0 keeps an old alarm state from being resent
// by the library after a newer one.
constexpr int kMustArrive = 1;
constexpr int kLatestWins = 0;
constexpr bool kRetained = true;

std::once_flag libraryInitialized;

std::string ConnackReason(int code) {
    switch (code) {
        case 1: return "broker nie obsługuje tej wersji protokołu";
        case 2: return "broker odrzucił identyfikator klienta";
        case 3: return "broker jest niedostępny";
        case 4: return "zła nazwa użytkownika lub hasło";
        case 5: return "brak uprawnień";
        default: return "kod " + std::to_string(code);
    }
}

std::string DisconnectReason(int code) {
    switch (code) {
        case MOSQ_ERR_KEEPALIVE: return "broker przestał odpowiadać";
        case MOSQ_ERR_EAI: return "nie znaleziono hosta";
        case MOSQ_ERR_TLS:
            return "nieudane połączenie TLS, np. certyfikat brokera nie przeszedł weryfikacji";
        default: return "połączenie zerwane";
    }
}

}  // namespace

struct MqttPublisher::Shared {
    explicit Shared(PublisherSettings publisherSettings)
        : settings(std::move(publisherSettings)),
          redactedUrl(RedactedBrokerUrl(settings.broker)),
          alarms(settings.sensors.size()) {}
    ~Shared() {
        if (client != nullptr) mosquitto_destroy(client);
    }

    // Sends `payload` to `topic`; the message id, or nothing when libmosquitto refused it.
    std::optional<int> Send(const std::string& topic, std::string_view payload, int qos,
                            bool retain) {
        int id = 0;
        const int rc = mosquitto_publish(client, &id, topic.c_str(), static_cast<int>(payload.size()),
                                         payload.data(), qos, retain);
        if (rc != MOSQ_ERR_SUCCESS) return std::nullopt;
        return id;
    }

    // Called with `mutex` held.
    void SendAlarm(int sensor, bool on) {
        Send(AlarmTopic(settings.node, sensor), on ? kAlarmOn : kAlarmOff, kLatestWins, kRetained);
    }

    // Everything a broker must hold for Home Assistant after a (re)connect.
    void SendRetainedState() {
        const std::string& node = settings.node;
        for (std::size_t i = 0; i < settings.sensors.size(); ++i) {
            const int sensor = static_cast<int>(i + 1);
            const SensorDescription& description = settings.sensors[i];
            Send(SensorDiscoveryTopic(node, sensor),
                 SensorDiscoveryConfig(node, sensor, description.name), kMustArrive, kRetained);
            // An empty retained config removes an alarm entity left from limits since taken away.
            Send(AlarmDiscoveryTopic(node, sensor),
                 description.hasLimits ? AlarmDiscoveryConfig(node, sensor, description.name) : "",
                 kMustArrive, kRetained);
        }
        Send(AvailabilityTopic(node), kOnline, kMustArrive, kRetained);
        for (std::size_t i = 0; i < alarms.size(); ++i) {
            if (alarms[i]) SendAlarm(static_cast<int>(i + 1), *alarms[i]);
        }
    }

    // Tells the owner of a change of state, once: repeated failures of the same kind are quiet.
    void Report(bool isConnected, std::string message) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (lastReport == message) return;
            lastReport = message;
        }
        if (settings.onConnectionChange) settings.onConnectionChange({isConnected, std::move(message)});
    }

    // Runs on `network`: the first attempt, then the network loop until the stop.
    void Run() {
        const BrokerUrl& broker = settings.broker;
        ReportAttempt(mosquitto_connect(client, broker.host.c_str(), broker.port, kKeepAliveSeconds));
        unsigned retrySeconds = kFirstRetrySeconds;
        while (!stopping) {
            // Our own loop, not libmosquitto's: its loop retries a failed TLS handshake (a
            // certificate that fails verification) without telling anyone, or ends its thread
            // for good. Here every failed attempt is reported (once per kind) and retried.
            const bool wasConnected = connected;
            const int rc = mosquitto_loop(client, kLoopWaitMs, 1);
            if (rc == MOSQ_ERR_SUCCESS) {
                if (connected) retrySeconds = kFirstRetrySeconds;
                continue;
            }
            // A lost connection was reported by OnDisconnect. An attempt still under way ends
            // here without any callback: a TLS handshake that fails verification after
            // mosquitto_reconnect (which returns before the handshake) is told of only here.
            if (!wasConnected && rc != MOSQ_ERR_NO_CONN) ReportAttempt(rc);
            if (!WaitForRetry(std::chrono::seconds(retrySeconds))) break;
            retrySeconds = std::min(retrySeconds * 2, kLongestRetrySeconds);
            ReportAttempt(mosquitto_reconnect(client));
        }
        // The stop: DISCONNECT goes out before the thread ends, so the broker keeps no will.
        if (mosquitto_disconnect(client) == MOSQ_ERR_SUCCESS) {
            for (int step = 0; step < kDisconnectSteps; ++step) {
                if (mosquitto_loop(client, kLoopWaitMs, 1) != MOSQ_ERR_SUCCESS) break;
            }
        }
    }

    // A (re)connection attempt that failed before the broker answered: no callback tells of it.
    void ReportAttempt(int rc) {
        if (rc == MOSQ_ERR_SUCCESS || stopping) return;
        Report(false, "MQTT: brak połączenia z brokerem " + redactedUrl + " (" +
                          DisconnectReason(rc) + "); ponawiam w tle");
    }

    // False when the stop came first.
    bool WaitForRetry(std::chrono::seconds pause) {
        std::unique_lock<std::mutex> lock(mutex);
        return !changed.wait_for(lock, pause, [this] { return stopping.load(); });
    }

    static void OnConnect(mosquitto*, void* self, int code) {
        auto& shared = *static_cast<Shared*>(self);
        if (shared.stopping) return;
        if (code != 0) {
            shared.Report(false, "MQTT: broker " + shared.redactedUrl + " odrzucił połączenie (" +
                                     ConnackReason(code) + "); ponawiam w tle");
            return;
        }
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            // Readings queued on the lost connection were dropped with it.
            shared.unsentReadings.clear();
            shared.SendRetainedState();
            shared.connected = true;
        }
        shared.Report(true, "MQTT: połączono z brokerem " + shared.redactedUrl);
    }

    static void OnDisconnect(mosquitto*, void* self, int code) {
        auto& shared = *static_cast<Shared*>(self);
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.connected = false;
        }
        shared.changed.notify_all();
        if (shared.stopping) return;
        shared.Report(false, "MQTT: brak połączenia z brokerem " + shared.redactedUrl + " (" +
                                 DisconnectReason(code) + "); ponawiam w tle");
    }

    // For QoS 0 when the message is written to the socket, for QoS 1 when acknowledged.
    static void OnPublish(mosquitto*, void* self, int id) {
        auto& shared = *static_cast<Shared*>(self);
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            shared.unsentReadings.erase(id);
            if (shared.offlineId == id) shared.offlineAcknowledged = true;
        }
        shared.changed.notify_all();
    }

    const PublisherSettings settings;
    const std::string redactedUrl;
    mosquitto* client = nullptr;
    std::atomic<bool> stopping{false};
    std::thread network;
    std::atomic<std::uint64_t> readingsSent{0};
    std::atomic<std::uint64_t> readingsDropped{0};

    // Held only for moments, never across a network operation (libmosquitto's calls queue).
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> connected{false};  // written under `mutex`, read without it too
    std::vector<std::optional<bool>> alarms;  // unknown until first set
    std::unordered_set<int> unsentReadings;
    std::optional<std::string> lastReport;
    std::optional<int> offlineId;
    bool offlineAcknowledged = false;
};

PublisherStart MqttPublisher::Start(PublisherSettings settings) {
    std::call_once(libraryInitialized, [] { mosquitto_lib_init(); });
    auto shared = std::make_shared<Shared>(std::move(settings));
    const PublisherSettings& used = shared->settings;
    const BrokerUrl& broker = used.broker;

    // No client id of our own: the broker gives each connection one, so the window and the
    // logger on one node never throw each other off.
    shared->client = mosquitto_new(nullptr, true, shared.get());
    if (shared->client == nullptr) return {nullptr, "MQTT: brak pamięci na połączenie z brokerem."};
    mosquitto* client = shared->client;
    if (!broker.user.empty()) {
        mosquitto_username_pw_set(client, broker.user.c_str(),
                                  broker.password ? broker.password->c_str() : nullptr);
    }
    const std::string availability = AvailabilityTopic(used.node);
    mosquitto_will_set(client, availability.c_str(), static_cast<int>(kOffline.size()),
                       kOffline.data(), kMustArrive, kRetained);
    // Our own thread runs the loop: calls from other threads only queue and wake it.
    mosquitto_threaded_set(client, true);
    if (broker.tls) {
        const int rc = used.caFile.empty()
                           ? mosquitto_int_option(client, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                           : mosquitto_tls_set(client, used.caFile.c_str(), nullptr, nullptr,
                                               nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            return {nullptr, "MQTT: nie można użyć pliku certyfikatów " + used.caFile + "."};
        }
        // The broker's certificate and host name are checked; a failure is an error, never a
        // plain connection instead.
        mosquitto_tls_opts_set(client, 1, nullptr, nullptr);
        mosquitto_tls_insecure_set(client, false);
    }
    mosquitto_connect_callback_set(client, &Shared::OnConnect);
    mosquitto_disconnect_callback_set(client, &Shared::OnDisconnect);
    mosquitto_publish_callback_set(client, &Shared::OnPublish);

    // The first attempt looks the broker's name up and opens the connection, both of which
    // can block for long, so it runs on the network thread too.
    shared->network = std::thread([running = shared.get()] { running->Run(); });
    return {std::unique_ptr<MqttPublisher>(new MqttPublisher(std::move(shared))), {}};
}

MqttPublisher::MqttPublisher(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

MqttPublisher::~MqttPublisher() { Stop(kStopBound); }

void MqttPublisher::PublishRecord(const std::vector<std::optional<double>>& values) {
    Shared& shared = *shared_;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i] || !std::isfinite(*values[i])) continue;
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (!shared.connected || shared.unsentReadings.size() >= shared.settings.maxUnsentReadings) {
            ++shared.readingsDropped;
            continue;
        }
        const std::optional<int> id =
            shared.Send(StateTopic(shared.settings.node, static_cast<int>(i + 1)),
                        ReadingText(*values[i]), kLatestWins, false);
        if (!id) {
            ++shared.readingsDropped;
            continue;
        }
        shared.unsentReadings.insert(*id);
        ++shared.readingsSent;
    }
}

void MqttPublisher::SetAlarm(int sensor, bool on) {
    Shared& shared = *shared_;
    const auto index = static_cast<std::size_t>(sensor - 1);
    if (sensor < 1 || index >= shared.settings.sensors.size()) return;
    if (!shared.settings.sensors[index].hasLimits) return;
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.alarms[index] = on;
    if (shared.connected) shared.SendAlarm(sensor, on);
}

bool MqttPublisher::Connected() const { return shared_->connected; }

PublisherCounts MqttPublisher::Counts() const {
    return {shared_->readingsSent, shared_->readingsDropped};
}

bool MqttPublisher::Stop(std::chrono::milliseconds bound) {
    if (stopped_) return true;
    stopped_ = true;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    Shared& shared = *shared_;
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        if (shared.connected) {
            shared.offlineId = shared.Send(AvailabilityTopic(shared.settings.node), kOffline,
                                           kMustArrive, kRetained);
            // Half the bound at most: the rest is for the thread to end.
            shared.changed.wait_until(lock, deadline - bound / 2, [&] {
                return !shared.offlineId || shared.offlineAcknowledged || !shared.connected;
            });
        }
        shared.stopping = true;
    }
    shared.changed.notify_all();
    // The network thread may be inside a blocking connection attempt to a host that does not
    // answer: wait for it on a helper, at most to the deadline.
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> threadEnded = ended->get_future();
    std::thread helper([kept = shared_, ended] {
        kept->network.join();
        ended->set_value();
    });
    if (threadEnded.wait_until(deadline) == std::future_status::ready) {
        helper.join();
        return true;
    }
    helper.detach();
    return false;
}

}  // namespace zek::publish
