// ObslugaUART's link operations: the search, the trigger and the record processing.

#include <wx/textctrl.h>

#include "link/discovery.h"
#include "program/my_thread_uart_rx.h"
#include "program/obsluga_uart.h"
#include "program/timery.h"
#include "measure/record_parser.h"
#include "program/program_state.h"
#include "program/measurement_grid_table.h"

using zek::program::state;

namespace {


class SearchActions : public zek::link::DiscoveryActions {
public:
    void StopLinkForNewSearch() override {
        // The table keeps its rows, so its session goes on with the rows measured next.
        Timery().StopRxTimer();
        state().alarms.LinkDown();
        state().link.StopAndWait(zek::link::kWorkerEndBound);
    }
    void ShowStatus(bool clear, const std::string& text) override {
        wxTextCtrl* status = state().comStatusCtrl;
        if (!status) return;
        if (clear) status->Clear();
        status->WriteText(wxString::FromUTF8(text));
    }
    void StopScanTimer() override { Timery().StopScanTimer(); }
    void StartScanTimer(int ms) override { Timery().StartScanTimer(ms); }
    void StartLink() override {
        auto& link = state().link;
        link.PrepareLink();
        auto* worker = new MyThread_UART_Rx(link);
        if (worker->Create() == wxTHREAD_NO_ERROR) {
            worker->SetPriority(wxPRIORITY_MIN);
            worker->Run();
        } else {
            // Never started, so it will not delete itself; linkActive stays 0.
            delete worker;
        }
        Timery().StartRxTimer(zek::link::kReceiveTickMs);
        state().alarms.LinkUp();
    }
};

}  // namespace

void ObslugaUART::DiscoveryStep() {
    SearchActions actions;
    zek::link::DiscoveryStep(state().link, actions);
}

void ObslugaUART::QueueTrigger() { state().link.QueueTrigger(); }

void ObslugaUART::ProcessReceived() {
    auto& link = state().link;
    if (link.linkActive.load() == 0) return;
    state().alarms.TimePassed();
    auto& table = state().table;
    const std::uint64_t storedBefore = table.RecordsStored();
    const std::uint64_t droppedBefore = table.RowsDropped();
    link.TakePending([this](std::string_view pending) {
        return ParseRecord(reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size());
    });
    // Counted, not found by row numbers: a full table drops its oldest rows, the journal never.
    const auto stored = static_cast<std::size_t>(table.RecordsStored() - storedBefore);
    state().journal.RecordsStored(table, stored);
    state().alarms.RecordsStored(table, stored);
    state().publisher.RecordsStored(table, stored);
    state().fullTableNotice.RowsDropped(table.RowsDropped() - droppedBefore,
                                        state().journal.Journaling());
    // The grid follows at its own pace; rows an earlier tick held back come in now.
    zek::program::FollowMeasurementStream();
}

std::size_t ObslugaUART::ParseRecord(const std::uint8_t* text, std::size_t length) {
    return zek::measure::ParsePending(text, length, state().table).consumed;
}
