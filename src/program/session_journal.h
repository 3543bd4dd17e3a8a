#pragma once
// The session journal's warnings as the program shows them. The bookkeeping itself is the
// core's SessionRecorder, which the program state holds.

namespace zek::program {

// The warning of a session whose journal failed, or of a journal folder that is not the
// user's alone, once no modal dialog is open.
void ShowPendingJournalWarning();

}  // namespace zek::program
