#include "program/desktop_notifier.h"

#include <gio/gio.h>

#include <filesystem>
#include <utility>

#include "zek6418_version.h"

namespace zek::program {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kObjectPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kIcon = "dialog-warning";
// The notification's urgency hint: an alarm's start stays until the user closes it.
constexpr unsigned char kUrgencyNormal = 1;
constexpr unsigned char kUrgencyCritical = 2;
constexpr int kServerDefaultTimeout = -1;
// The service's answer is awaited this long before the call is given up.
constexpr int kCallTimeoutMs = 5000;

// The session bus's address, or empty where there is none. Never GIO's own search, which may
// start a bus of its own (dbus-launch) on a machine without a session.
std::string SessionBusAddress() {
    if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return address;
    }
    if (const char* runtime = g_getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code error;
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        if (std::filesystem::is_socket(socket, error)) return "unix:path=" + socket.string();
    }
    return {};
}

void OnNotifyAnswer(GObject* source, GAsyncResult* result, void* /*unused*/) {
    GError* error = nullptr;
    GVariant* answer =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // No service, or one that refused: the alarm is in the window and the events file anyway.
    if (answer) g_variant_unref(answer);
    if (error) g_error_free(error);
}

}  // namespace

DesktopNotifier::~DesktopNotifier() { Disconnect(); }

void DesktopNotifier::Disconnect() {
    if (connecting_) {
        // The connection's callback still comes, cancelled, and must not find this notifier.
        g_cancellable_cancel(connecting_);
        g_object_unref(connecting_);
        connecting_ = nullptr;
    }
    if (bus_) {
        g_object_unref(bus_);
        bus_ = nullptr;
    }
    waiting_.clear();
}

void DesktopNotifier::Notify(const alarm::AlarmNotice& notice, bool started) {
    const std::string address = SessionBusAddress();
    if (address.empty()) return;
    if (address != busAddress_ || (bus_ && g_dbus_connection_is_closed(bus_))) {
        Disconnect();
        busAddress_ = address;
    }
    if (bus_) {
        Send({notice, started});
        return;
    }
    waiting_.push_back({notice, started});
    if (connecting_) return;
    connecting_ = g_cancellable_new();
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, connecting_, &DesktopNotifier::OnConnected, this);
}

void DesktopNotifier::OnConnected(GObject* /*source*/, GAsyncResult* result, void* self) {
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &error);
    if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        // The notifier gave this connection up; it may be gone itself.
        g_error_free(error);
        if (bus) g_object_unref(bus);
        return;
    }
    auto& notifier = *static_cast<DesktopNotifier*>(self);
    g_object_unref(notifier.connecting_);
    notifier.connecting_ = nullptr;
    const std::vector<Pending> waiting = std::exchange(notifier.waiting_, {});
    if (!bus) {
        // No bus at that address: the next notification tries again.
        if (error) g_error_free(error);
        notifier.busAddress_.clear();
        return;
    }
    notifier.bus_ = bus;
    for (const Pending& pending : waiting) notifier.Send(pending);
}

void DesktopNotifier::Send(const Pending& pending) {
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "urgency",
                          g_variant_new_byte(pending.started ? kUrgencyCritical : kUrgencyNormal));
    g_dbus_connection_call(
        bus_, kService, kObjectPath, kInterface, "Notify",
        g_variant_new("(susssasa{sv}i)", kProductName, 0U, kIcon,
                      pending.notice.summary.c_str(), pending.notice.body.c_str(), nullptr,
                      &hints, kServerDefaultTimeout),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &OnNotifyAnswer,
        nullptr);
}

}  // namespace zek::program
