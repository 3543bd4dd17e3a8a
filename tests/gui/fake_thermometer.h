#pragma once
// A thermometer played by the test on a pseudo-terminal: it answers the probe ">T" and the
// trigger ">T" NUL with the next record of a known list, and can send records unasked. The
// program finds it through ZEK6418_PORTS, so no real serial port is ever opened.

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "gui_test_support.h"
#include "program/program_state.h"
#include "support/pty_number_hold.h"
#include "support/pty_pair.h"
#include "ui/control_ids.h"

namespace zek::test {

// The bytes of record number n, as a ZEK6418 sends them.
inline std::string RecordText(int n) {
    const double base = 20.0 + (n % 50) * 0.1;
    std::string text =
        wxString::Format("N:%05d Time:00:%02d:%02d", n, (n / 60) % 60, n % 60).ToStdString();
    for (int sensor = 1; sensor <= 8; ++sensor) {
        const double value = base + sensor - (sensor == 3 ? 25.0 : 0.0);
        text += wxString::Format(" T%d=%c %.1f'C", sensor, value < 0 ? '-' : '+',
                                 value < 0 ? -value : value)
                    .ToStdString();
    }
    return text + "\r\n";
}

class FakeThermometer {
public:
    // The device's number stays this test's (HoldPtyNumber): the window reopens the path
    // after a Vanish() and after the device goes at the end of a test body, until it closes.
    FakeThermometer() : thread_([this] { Serve(); }) {
        if (!HoldPtyNumber(pty_.slavePath())) ADD_FAILURE() << "no hold on " << pty_.slavePath();
    }
    ~FakeThermometer() {
        stop_ = true;
        thread_.join();
    }
    FakeThermometer(const FakeThermometer&) = delete;
    FakeThermometer& operator=(const FakeThermometer&) = delete;

    const std::string& path() const { return pty_.slavePath(); }
    // Records sent so far (answers and unasked ones), in order.
    std::vector<std::string> Sent() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sent_;
    }
    int TriggersSeen() const { return triggers_.load(); }
    void SendUnasked() { SendNext(); }
    // The device vanishes, as when its USB plug is pulled.
    void Vanish() {
        std::lock_guard<std::mutex> lock(mutex_);
        pty_.CloseMaster();
    }

private:
    void SendNext() {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string record = RecordText(static_cast<int>(sent_.size()) + 1);
        if (pty_.Send(record)) sent_.push_back(record);
    }

    void Serve() {
        std::string heard;
        while (!stop_) {
            int fd;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                fd = pty_.masterFd();
            }
            if (fd < 0) return;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) continue;
            heard.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t at; (at = heard.find(">T")) != std::string::npos;) {
                const bool trigger = at + 2 < heard.size() && heard[at + 2] == '\0';
                heard.erase(0, at + (trigger ? 3 : 2));
                if (trigger) ++triggers_;
                SendNext();
            }
        }
    }

    PtyPair pty_;
    std::mutex mutex_;
    std::vector<std::string> sent_;
    std::atomic<int> triggers_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Searches from the window's plug tool and has `device` send `records` records after its
// answer to the probe; fails the test unless the table then holds them.
inline void ReceiveRecords(wxFrame* frame, FakeThermometer& device, int records) {
    ClickTool(frame, zek::ui::kToolSearch);
    ASSERT_TRUE(PumpUntil([] { return zek::program::state().link.linkActive.load() == 1; }));
    for (int i = 0; i < records; ++i) device.SendUnasked();
    ASSERT_TRUE(PumpUntil([&] {
        return zek::program::state().table.RowCount() == static_cast<std::size_t>(records);
    }));
}

}  // namespace zek::test
