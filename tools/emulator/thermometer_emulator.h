#pragma once
// The emulated ZEK6418: answers the probe and the measurement request on its
// pseudo-terminal, streams records when asked to, and can vanish and come back.

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "emulator/emulator_options.h"
#include "emulator/output_queue.h"
#include "emulator/pseudo_terminal.h"
#include "emulator/slave_link.h"

namespace zek::emu {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

class ThermometerEmulator {
public:
    explicit ThermometerEmulator(EmulatorOptions options);

    // Runs until a stop signal, until --count records have been taken by the reader, or
    // until the port fails for good; returns the process exit status.
    int Run();

private:
    using Clock = std::chrono::steady_clock;

    bool PlugIn(Clock::time_point now);
    void Unplug();
    bool CountReached() const;
    bool VanishDue() const;
    std::uint64_t RecordsAllowed() const;
    void StreamIfDue(Clock::time_point now);
    void SendRecords(Clock::time_point now);
    void Queue(std::string bytes);
    std::string Garbage();
    bool WaitAndServe(Clock::time_point now);
    bool ReadRequests(Clock::time_point now);
    bool WritePending(Clock::time_point now);
    bool OnHangUp();
    void WaitUntilReaderHasAll();

    EmulatorOptions options_;
    PseudoTerminal terminal_;
    SlaveLink link_;
    OutputQueue output_;
    std::mt19937_64 garbageSource_;
    Clock::time_point start_{};
    std::uint64_t recordsSent_ = 0;          // also the sequence of the last record made
    std::optional<std::uint64_t> vanishAt_;  // the device vanishes once, at this record
    std::optional<Clock::time_point> nextTickAt_;
    std::optional<Clock::time_point> returnAt_;
    bool lastByteWasPrompt_ = false;  // a '>' may end one read and its 'T' start the next
    bool slaveHoldRenewed_ = false;   // since the last byte moved
};

}  // namespace zek::emu
