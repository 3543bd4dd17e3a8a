/*
 * Tells the user once per table that old rows are being dropped. RowsDropped records the first
 * drop and the journal's state at that moment, ShowPending shows the box later, and Rearm allows
 * the next telling and discards one still waiting.
 */
#include "program/full_table_notice.h"

#include <string>
#include <utility>

#include "measure/measurement_table.h"
#include "program/message_box.h"
#include "program/modal_dialog_watch.h"

namespace zek::program {

namespace {

std::string NoticeText(bool journaling) {
    return "Tabela mieści " + std::to_string(measure::MeasurementTable::kMaxRows) +
           " wierszy i jest pełna: od teraz najstarsze wiersze znikają z jej początku, a nowe "
           "pomiary dopisywane są na końcu.\n" +
           (journaling ? "Wszystkie pomiary zostają w dzienniku sesji."
                       : "Dziennik sesji jest wyłączony, więc usunięte wiersze nie są nigdzie "
                         "zachowane.");
}

}  // namespace

void FullTableNotice::Rearm() {
    told_ = false;
    pendingJournaling_.reset();
}

void FullTableNotice::RowsDropped(std::uint64_t rows, bool journaling) {
    if (rows == 0 || told_) return;
    told_ = true;
    pendingJournaling_ = journaling;
}

void FullTableNotice::ShowPending() {
    if (!pendingJournaling_ || ModalDialogOpen()) return;
    // Emptied before the box opens, so a call arriving while it is on screen finds nothing due and
    // shows no second one.
    const bool journaling = *std::exchange(pendingJournaling_, std::nullopt);
    ShowMessageBox(NoticeText(journaling).c_str(), "Informacja", wxOK | wxICON_INFORMATION);
}

}  // namespace zek::program
