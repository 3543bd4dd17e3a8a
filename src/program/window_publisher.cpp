/*
 * Carries stored rows and alarm changes to an MQTT publisher and brings its news back to the
 * window. Until Start succeeds, and again after Stop, rows and alarm changes are dropped.
 * Connection lines cross from the network thread through the mutex-guarded inbox and reach the
 * label in ShowPending; problems found by Start queue in messages_, from which ShowPending shows
 * one box per call.
 */
#include "program/window_publisher.h"

#include <utility>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "chart/record_values.h"
#include "program/modal_dialog_watch.h"
#include "program/program_state.h"
#include "publish/broker_url.h"
#include "publish/configured_publisher.h"

namespace zek::program {
namespace {

constexpr const char* kCannotPublish = "Nie można publikować odczytów:\n";
constexpr const char* kMeasuringGoesOn = "\nPomiary trwają dalej bez publikowania.";

wxString CannotPublish(const std::string& reason) {
    return wxString::FromUTF8(kCannotPublish) + wxString::FromUTF8(reason) +
           wxString::FromUTF8(kMeasuringGoesOn);
}

}  // namespace

void WindowPublisher::Start() {
    if (publisher_) return;
    const settings::LoadedSettings& loaded = state().settings;
    const settings::MqttSettings& mqtt = loaded.settings.mqtt;
    if (mqtt.url.empty()) return;
    // A warning only: the message is queued and publishing still goes ahead.
    if (const auto warning = publish::SettingsPasswordWarning(mqtt.url, loaded.path)) {
        messages_.push_back(wxString::FromUTF8(*warning));
    }
    const publish::BrokerUrlParse broker = publish::ParseBrokerUrl(mqtt.url);
    if (!broker.url) {
        messages_.push_back(CannotPublish("[mqtt] url: " + broker.error));
        return;
    }
    publish::PublisherSettings publishing = publish::ConfiguredPublisher(
        *broker.url, mqtt, state().sensorNames, state().alarms.Limits());
    // The network thread only leaves the line and wakes the GUI thread, which shows it.
    publishing.onConnectionChange = [inbox = inbox_](const publish::ConnectionChange& change) {
        {
            // Held for the push alone and released before the wake-up, so the GUI thread does not
            // wake into a locked inbox.
            const std::lock_guard<std::mutex> lock(inbox->mutex);
            inbox->lines.push_back(change.message);
        }
        wxWakeUpIdle();
    };
    // Copied now, because the next line moves publishing away and the status line still needs the
    // name.
    const std::string node = publishing.node;
    publish::PublisherStart started = publish::MqttPublisher::Start(std::move(publishing));
    if (!started.publisher) {
        messages_.push_back(CannotPublish(started.error));
        return;
    }
    publisher_ = std::move(started.publisher);
    // Takes in the alarms already on with a callback that sends nothing, since the next line sends
    // the states as a whole. Later AlarmsChanged calls then send only what differs from this
    // starting point.
    alarmStates_.Update(state().alarms.Monitor().ActiveAlarms(), [](std::size_t, bool) {});
    publish::SetAlarmStates(*publisher_, alarmStates_);
    ShowConnection(publish::PublishingLine(*broker.url, node));
}

void WindowPublisher::RecordsStored(const measure::MeasurementTable& table, std::size_t records) {
    if (!publisher_) return;
    // Only hands the records over; the publisher's own thread does the network.
    for (const auto& values : chart::LatestRecordValues(table, records)) {
        publisher_->PublishRecord(values);
    }
}

void WindowPublisher::AlarmsChanged(const std::vector<alarm::ActiveAlarm>& active) {
    if (!publisher_) return;
    alarmStates_.Update(active, [this](std::size_t sensor, bool on) {
        publish::SetAlarmState(*publisher_, sensor, on);
    });
}

void WindowPublisher::ShowPending() {
    // Comes before the dialog check, so the label follows the connection even while an open dialog
    // holds the boxes back.
    ShowConnectionChanges();
    if (messages_.empty() || ModalDialogOpen()) return;
    // Taken before the box opens: the idle events its own loop sends must not show it again.
    const wxString message = messages_.front();
    messages_.erase(messages_.begin());
    wxMessageDialog(nullptr, message, wxString::FromUTF8("Uwaga"), wxOK | wxICON_WARNING)
        .ShowModal();
}

void WindowPublisher::ShowConnectionChanges() {
    std::vector<std::string> lines;
    {
        const std::lock_guard<std::mutex> lock(inbox_->mutex);
        // The swap empties the inbox in one step, so the network thread is not kept waiting while
        // the label is set.
        lines.swap(inbox_->lines);
    }
    // The label keeps the latest change: the connection's state now.
    if (!lines.empty()) ShowConnection(lines.back());
}

void WindowPublisher::ShowConnection(const std::string& line) {
    wxStaticText* label = state().publishStatusCtrl;
    if (!label) return;
    // SetLabelText shows an & in the line as it is, where SetLabel would take it for a mnemonic
    // mark.
    label->SetLabelText(wxString::FromUTF8(line));
    label->GetParent()->Layout();
}

bool WindowPublisher::Stop(std::chrono::milliseconds bound) {
    if (!publisher_) return true;
    const bool ended = publisher_->Stop(bound);
    // Dropped even when the bound ran out, so Publishing() turns false and a later Start can
    // create a new publisher.
    publisher_.reset();
    return ended;
}

}  // namespace zek::program
