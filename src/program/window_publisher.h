#pragma once
// Publishing from the window: when the settings file names a broker ([mqtt] url=), the live
// records and each sensor's alarm state go to it as zek6418-logger sends them. A loaded file
// publishes nothing: its records are history.
//
// The publisher's own network thread does every network step. What it says about the
// connection is kept here and shown by the GUI thread when it is next idle; a broker that
// cannot be used is told once, and measuring goes on without publishing.

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/string.h>

#include "alarm/alarm_states.h"
#include "measure/measurement_table.h"
#include "publish/mqtt_publisher.h"

namespace zek::program {

// The close waits this long at most for the broker to acknowledge "offline".
inline constexpr std::chrono::milliseconds kPublisherCloseBound{1000};

class WindowPublisher {
public:
    // After the settings file was read: starts publishing when it names a broker. A URL that
    // cannot be read or a CA file that cannot be used leaves a message to show. Does nothing
    // while publishing.
    void Start();
    // The latest `records` rows the record parser stored at a receive tick.
    void RecordsStored(const measure::MeasurementTable& table, std::size_t records);
    // The alarms on now, after each change: each sensor whose state changed goes to the broker.
    void AlarmsChanged(const std::vector<alarm::ActiveAlarm>& active);
    // When the GUI thread is idle: the connection's latest change to the window, and a message
    // waiting is shown as a box unless a modal dialog is open.
    void ShowPending();
    // At the window's close: "offline" is sent and the connection closed, within `bound`.
    // Returns whether all ended in time.
    bool Stop(std::chrono::milliseconds bound);

    bool Publishing() const { return publisher_ != nullptr; }

private:
    // What the network thread says, for the GUI thread; shared with the thread, so a thread
    // left behind after a Stop that ran out of time still has somewhere to say it.
    struct Inbox {
        std::mutex mutex;
        std::vector<std::string> lines;
    };

    void ShowConnectionChanges();
    void ShowConnection(const std::string& line);

    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::unique_ptr<publish::MqttPublisher> publisher_;
    alarm::SensorAlarmStates alarmStates_;
    std::vector<wxString> messages_;
};

}  // namespace zek::program
