#pragma once
// The notice that the full table now drops its oldest rows: told once per table, when the
// first row leaves it, and shown once no modal dialog is open, as records keep coming.

#include <cstdint>
#include <optional>

namespace zek::program {

class FullTableNotice {
public:
    // A clear or a load begins a new table, whose first dropped row is told again.
    void Rearm();
    // After a tick that dropped `rows` rows from the front; `journaling`: the session
    // journal keeps every row.
    void RowsDropped(std::uint64_t rows, bool journaling);
    // The notice due, once no modal dialog is open.
    void ShowPending();

private:
    bool told_ = false;
    // Due and not yet shown: whether the journal keeps the dropped rows.
    std::optional<bool> pendingJournaling_;
};

}  // namespace zek::program
