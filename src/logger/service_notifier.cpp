#include "logger/service_notifier.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zek::logger {
namespace {

// The watchdog is told twice per timeout, as sd_watchdog_enabled(3) advises.
constexpr long long kWatchdogPingsPerTimeout = 2;

std::optional<std::chrono::milliseconds> WatchdogPeriodFromEnvironment() {
    const char* usec = std::getenv("WATCHDOG_USEC");
    if (!usec) return std::nullopt;
    // WATCHDOG_PID, when set, names the process meant; a child started by us is not.
    if (const char* pid = std::getenv("WATCHDOG_PID")) {
        if (std::strtoll(pid, nullptr, 10) != static_cast<long long>(::getpid())) return std::nullopt;
    }
    const long long micros = std::strtoll(usec, nullptr, 10);
    if (micros <= 0) return std::nullopt;
    const auto period = std::chrono::microseconds(micros / kWatchdogPingsPerTimeout);
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::duration_cast<std::chrono::milliseconds>(period));
}

}  // namespace

ServiceNotifier::ServiceNotifier() : watchdogPeriod_(WatchdogPeriodFromEnvironment()) {
    const char* socketName = std::getenv("NOTIFY_SOCKET");
    if (!socketName) return;
    const std::string_view name = socketName;
    // A path, or '@' for an abstract name; anything else (vsock addresses) is not used here.
    if (name.empty() || (name.front() != '/' && name.front() != '@')) return;
    if (name.size() >= sizeof(sockaddr_un::sun_path)) return;
    address_ = std::string(name);
    if (address_.front() == '@') address_.front() = '\0';
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

ServiceNotifier::~ServiceNotifier() {
    if (fd_ >= 0) ::close(fd_);
}

void ServiceNotifier::Ready() { Send("READY=1"); }
void ServiceNotifier::Stopping() { Send("STOPPING=1"); }
void ServiceNotifier::WatchdogAlive() { Send("WATCHDOG=1"); }

void ServiceNotifier::Send(const std::string& message) {
    if (fd_ < 0) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, address_.data(), address_.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address_.size());
    // A lost message is not worth waiting for: the manager's own timeouts cover it.
    ::sendto(fd_, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT,
             reinterpret_cast<const sockaddr*>(&address), length);
}

}  // namespace zek::logger
