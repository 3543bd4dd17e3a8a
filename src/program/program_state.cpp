/*
 * Holds the one ProgramState, built on the first call of state(), and picks the folder where file
 * dialogs start.
 */
#include "program/program_state.h"

#include <wx/filefn.h>
#include <wx/utils.h>

namespace zek::program {

ProgramState& state() {
    static ProgramState instance;
    return instance;
}

wxString FileDialogFolder() {
    const auto& s = state();
    if (s.lastFileDir.empty()) return s.workingDir;
    return wxDirExists(s.lastFileDir) ? s.lastFileDir : wxGetHomeDir();
}

}  // namespace zek::program
