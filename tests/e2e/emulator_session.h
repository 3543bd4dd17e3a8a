#pragma once
// A test fixture around one running emulator: started with the test's options, its port
// path read from its first output line and opened as the program would open it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "e2e/emulator_process.h"
#include "e2e/record_text.h"
#include "e2e/slave_terminal.h"

namespace zek::test {

// Generous, because CI machines can be slow; a passing test never waits this long.
inline constexpr std::chrono::milliseconds kDeadline{5000};
// How long "nothing more arrives" is watched for.
inline constexpr std::chrono::milliseconds kQuietWindow{300};

inline const char kProbe[] = ">T";
inline const std::string kTrigger(">T\0", 3);

class EmulatorSession : public ::testing::Test {
protected:
    // Call through ASSERT_NO_FATAL_FAILURE: the test cannot go on without a port.
    void Start(const std::vector<std::string>& options) {
        emulator_ = std::make_unique<EmulatorProcess>(options);
        ASSERT_TRUE(emulator_->running());
        const std::optional<std::string> path = emulator_->NextLine(kDeadline);
        ASSERT_TRUE(path.has_value()) << "the emulator printed no port path";
        slavePath_ = *path;
        port_ = std::make_unique<SlaveTerminal>(slavePath_);
        ASSERT_TRUE(port_->ok()) << "cannot open " << slavePath_;
    }

    std::string ReadRecords(std::size_t count, std::chrono::milliseconds timeout = kDeadline) {
        return port_->ReadUntil(
            [count](const std::string& text) { return CountRecords(text) >= count; }, timeout);
    }

    std::unique_ptr<EmulatorProcess> emulator_;
    std::string slavePath_;
    std::unique_ptr<SlaveTerminal> port_;
};

}  // namespace zek::test
