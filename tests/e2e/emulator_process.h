#pragma once
// The built thermometer emulator as a child process of a test. Whatever happens in the
// test, the child is stopped and reaped when this object goes away.

#include <string>
#include <vector>

#include "support/child_process.h"

namespace zek::test {

class EmulatorProcess : public ChildProcess {
public:
    explicit EmulatorProcess(const std::vector<std::string>& arguments,
                             Stderr stderrMode = Stderr::kShow)
        : ChildProcess(ZEK_EMULATOR_PATH, arguments, stderrMode) {}
};

}  // namespace zek::test
