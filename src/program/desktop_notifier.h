#pragma once
// Alarm starts and ends as desktop notifications, through the freedesktop notification
// service on the session D-Bus. Every step (connecting, the call, its answer) runs
// asynchronously on the GUI thread's main loop, so a slow or missing service never holds the
// window up. No session bus, or no service on it, is no error: the notification is not shown.

#include <string>
#include <vector>

#include "alarm/alarm_status.h"

typedef struct _GCancellable GCancellable;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GObject GObject;
typedef struct _GAsyncResult GAsyncResult;

namespace zek::program {

class DesktopNotifier {
public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // `started`: an alarm's start, shown as urgent; else its end.
    void Notify(const alarm::AlarmNotice& notice, bool started);

private:
    struct Pending {
        alarm::AlarmNotice notice;
        bool started = false;
    };
    static void OnConnected(GObject* source, GAsyncResult* result, void* self);
    void Send(const Pending& pending);
    void Disconnect();

    // The session bus of the address it was reached at; a new address (a new login, a test's
    // private bus) or a closed connection is connected to again.
    GDBusConnection* bus_ = nullptr;
    std::string busAddress_;
    GCancellable* connecting_ = nullptr;
    // Notifications that came while the bus was being connected to.
    std::vector<Pending> waiting_;
};

}  // namespace zek::program
