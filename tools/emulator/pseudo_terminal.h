#pragma once
// The emulated device's port: a pseudo-terminal whose master side is the device and whose
// slave path is what the program under test opens as its COM port.

#include <cstddef>
#include <string>

namespace zek::emu {

class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal() { Close(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Opens a fresh pseudo-terminal: a raw, non-blocking master and our hold on the slave.
    // On failure nothing stays open and `error` says why.
    bool Open(std::string& error);
    // Both sides go away; whoever still has the slave open sees a hang-up.
    void Close();

    bool IsOpen() const { return master_ >= 0; }
    int MasterFd() const { return master_; }
    const std::string& SlavePath() const { return slavePath_; }

    // Bytes we sent that the slave's reader has not read yet (0 when unknown).
    std::size_t UnreadBySlave() const;

    // Opens our hold on the slave again, after the master reported a hang-up.
    bool RenewSlaveHold();

private:
    int master_ = -1;
    // The program under test closes and reopens the port between its probe and its link.
    // Were we not holding the slave ourselves, each of those closes would hang up the master
    // (reads fail with EIO, poll reports POLLHUP). This descriptor is never read: all the
    // slave's input belongs to the program under test.
    int slaveHold_ = -1;
    std::string slavePath_;
};

}  // namespace zek::emu
