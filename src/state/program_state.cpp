/*
 * Holds the one ProgramState, constructed on the first call to state() and shared by reference
 * with every caller.
 */
#include "state/program_state.h"

namespace zek::state {

ProgramState& state() {
    static ProgramState instance;
    return instance;
}

}  // namespace zek::state
