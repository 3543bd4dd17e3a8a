#include "program/program_state.h"

namespace zek::program {

ProgramState& state() {
    static ProgramState instance;
    return instance;
}

wxString FileDialogFolder() {
    const auto& s = state();
    return s.lastFileDir.empty() ? s.workingDir : s.lastFileDir;
}

}  // namespace zek::program
