#pragma once
// The service manager's notify protocol (sd_notify(3)), spoken directly: one datagram per
// state to the socket named in NOTIFY_SOCKET. A few lines of our own spare the package a
// dependency on libsystemd for two messages. Without NOTIFY_SOCKET every call does nothing.

#include <chrono>
#include <optional>
#include <string>

namespace zek::logger {

class ServiceNotifier {
public:
    // Reads NOTIFY_SOCKET, WATCHDOG_USEC and WATCHDOG_PID from the environment.
    ServiceNotifier();
    ~ServiceNotifier();
    ServiceNotifier(const ServiceNotifier&) = delete;
    ServiceNotifier& operator=(const ServiceNotifier&) = delete;

    // The program can receive: READY=1.
    void Ready();
    // The program begins to end: STOPPING=1.
    void Stopping();
    // How often the watchdog wants to hear that all is well (half its timeout), if it does.
    std::optional<std::chrono::milliseconds> WatchdogPeriod() const { return watchdogPeriod_; }
    // WATCHDOG=1.
    void WatchdogAlive();

private:
    void Send(const std::string& message);

    int fd_ = -1;
    std::string address_;
    std::optional<std::chrono::milliseconds> watchdogPeriod_;
};

}  // namespace zek::logger
