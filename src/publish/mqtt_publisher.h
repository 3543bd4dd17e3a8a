#pragma once
// Readings, alarm states and Home Assistant discovery to an MQTT broker. The publisher's own
// network thread does every network step, connecting and reconnecting (backing off from 1 s
// to 30 s) and reporting each failed attempt, a TLS failure too; the calls below only hand a message over and return, so a broker that is
// slow, down or unreachable never holds up the receive path, the journal or the GUI thread.
//
// After every (re)connect the discovery configs, "online" and the known alarm states are sent
// again, so a broker restarted without its retained messages gets them back.
//
// Memory stays bounded while the broker is away: readings are sent with QoS 0 and only while
// connected; a reading that finds no connection, or too many readings not yet written to the
// socket, is dropped and counted (Home Assistant wants the latest, and the journal keeps
// every record). Alarm changes only update the state kept per sensor, sent at the next connect.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publish/broker_url.h"

namespace zek::publish {

struct SensorDescription {
    std::string name;  // from the settings; empty: shown as T<k>
    bool hasLimits = false;  // only such a sensor gets an alarm entity and alarm topic
};

// A change of the connection's state, once per change, with its Polish log line (holding the
// broker's redacted URL, never the password).
struct ConnectionChange {
    bool connected = false;
    std::string message;
};

struct PublisherSettings {
    BrokerUrl broker;
    std::string node;  // [a-z0-9_], see node_name.h
    std::string caFile;  // mqtts with a private CA; empty: the system's certificate store
    std::vector<SensorDescription> sensors;  // sensor k is sensors[k - 1]
    // Called on the network thread; must not call back into the publisher's Stop.
    std::function<void(const ConnectionChange&)> onConnectionChange;
    // Readings handed to libmosquitto and not yet written to the socket: a minute of records
    // of eight sensors. A stalled connection is given up by the keep-alive long before.
    std::size_t maxUnsentReadings = 8 * 60;
};

struct PublisherCounts {
    std::uint64_t readingsSent = 0;  // handed to libmosquitto
    std::uint64_t readingsDropped = 0;  // no connection, or too many unsent
};

class MqttPublisher;

// The running publisher, or a Polish message (no password in it) when it cannot start: a
// CA file that cannot be used, or no memory. A broker that cannot be reached is no error: the
// publisher keeps trying and reports the state through onConnectionChange.
struct PublisherStart {
    std::unique_ptr<MqttPublisher> publisher;
    std::string error;
};

class MqttPublisher {
public:
    static constexpr std::chrono::milliseconds kStopBound{3000};

    static PublisherStart Start(PublisherSettings settings);
    // Stops as Stop(kStopBound) does.
    ~MqttPublisher();
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // One record: sensor k's reading is values[k - 1]; sensors without a number are skipped.
    void PublishRecord(const std::vector<std::optional<double>>& values);
    // An alarm turned on or off; ignored for a sensor without limits.
    void SetAlarm(int sensor, bool on);

    bool Connected() const;
    PublisherCounts Counts() const;

    // A normal stop: "offline" is sent and acknowledged (while connected), then the connection
    // is closed and the network thread ends. Waits at most `bound`; a thread stuck in a
    // connection attempt is left to end by itself. Returns whether everything ended in time.
    bool Stop(std::chrono::milliseconds bound);

    // What the network thread's callbacks share with the callers; kept alive by a thread left
    // behind after a Stop that ran out of time.
    struct Shared;

private:
    explicit MqttPublisher(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    bool stopped_ = false;
};

}  // namespace zek::publish
