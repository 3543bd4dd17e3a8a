#pragma once
// A session D-Bus of a test's own: a real dbus-daemon on a socket in a scratch folder, with no
// service it could start by itself (so no real notification daemon answers). While the object
// lives, DBUS_SESSION_BUS_ADDRESS names it; the daemon is stopped when the object goes, also
// when the test fails, and the variable is unset again.

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "support/child_process.h"
#include "support/scratch_folder.h"

namespace zek::test {

class PrivateSessionBus {
public:
    static constexpr std::chrono::milliseconds kReadyBound{20000};

    PrivateSessionBus() {
        const std::filesystem::path config = folder_.path() / "bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:path=" << (folder_.path() / "bus").string() << "</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n";
        // The daemon prints its address once it listens.
        daemon_.emplace("/usr/bin/dbus-daemon",
                        std::vector<std::string>{"--config-file=" + config.string(), "--nofork",
                                                 "--nopidfile", "--print-address=1"},
                        // Its notes on limits it may not raise are no concern of a test.
                        ChildProcess::Stderr::kDiscard);
        if (const std::optional<std::string> line = daemon_->NextLine(kReadyBound)) {
            address_ = *line;
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
        }
    }
    ~PrivateSessionBus() {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        daemon_.reset();
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon did not start.
    const std::string& address() const { return address_; }

private:
    ScratchFolder folder_;
    std::optional<ChildProcess> daemon_;
    std::string address_;
};

}  // namespace zek::test
