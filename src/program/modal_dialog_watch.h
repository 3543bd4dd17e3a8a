#pragma once
// Whether a modal dialog is open, so that a message the program raises by itself waits for
// the user to finish with the dialog in front of them.

namespace zek::program {

// Starts counting; call before the first dialog can open. Later calls do nothing.
void WatchModalDialogs();

bool ModalDialogOpen();

}  // namespace zek::program
