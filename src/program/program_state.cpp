#include "program/program_state.h"

namespace zek::program {

ProgramState& state() {
    static ProgramState instance;
    return instance;
}

}  // namespace zek::program
