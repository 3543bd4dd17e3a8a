/*
 * Connects to the bus, registers an object with a single Notify method and then asks for the
 * service's name, so that the program under test finds a notification service in this process. The
 * calls reach OnCall, which stores them in received_ and replies with an id. A test has to check
 * ok() before relying on it, since the constructor reports failure only there. Registration and
 * name last as long as the connection, which the destructor closes.
 */
#pragma once
// The freedesktop notification service as a test plays it: it owns
// org.freedesktop.Notifications on the bus at `address` and keeps every Notify call it is
// given. Its calls are answered on the main loop, so a test pumps events while it waits.

#include <gio/gio.h>

#include <string>
#include <vector>

namespace zek::test {

class FakeNotificationService {
public:
    struct Notification {
        std::string application;
        std::string summary;
        std::string body;
        unsigned char urgency = 0;
    };

    explicit FakeNotificationService(const std::string& address) {
        // The message bus flag makes the connection introduce itself to the bus, without which the
        // name request below would be refused. A failure gives null, handled together with the XML
        // two lines on.
        bus_ = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        node_ = g_dbus_node_info_new_for_xml(kInterfaceXml, nullptr);
        if (!bus_ || !node_) return;
        static const GDBusInterfaceVTable vtable = {&OnCall, nullptr, nullptr, {}};
        // The object is registered before the name is requested, so a client that sees the name
        // finds something behind it. The instance's address goes along as user data, which is why
        // copying is deleted.
        registration_ = g_dbus_connection_register_object(
            bus_, "/org/freedesktop/Notifications", node_->interfaces[0], &vtable, this,
            nullptr, nullptr);
        constexpr guint kDoNotQueue = 4;
        constexpr guint kPrimaryOwner = 1;
        // Without queueing, a name that is already owned gives another result code at once instead
        // of a place in line. Only code 1 together with a registered object counts as serving.
        GVariant* reply = g_dbus_connection_call_sync(
            bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", kDoNotQueue),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (!reply) return;
        guint result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        owned_ = registration_ != 0 && result == kPrimaryOwner;
    }
    ~FakeNotificationService() {
        // Undone in reverse order; the checks cover a constructor that returned early.
        if (registration_ != 0) g_dbus_connection_unregister_object(bus_, registration_);
        if (node_) g_dbus_node_info_unref(node_);
        if (bus_) {
            g_dbus_connection_close_sync(bus_, nullptr, nullptr);
            g_object_unref(bus_);
        }
    }
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    // Whether it serves: connected, registered and owning the service's name.
    bool ok() const { return owned_; }
    const std::vector<Notification>& received() const { return received_; }

private:
    // The arguments add up to the signature susssasa{sv}i with a u in reply, and must agree with
    // the format strings in OnCall.
    static constexpr const char* kInterfaceXml =
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'>"
        "<arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='as' direction='in'/>"
        "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/>"
        "</method></interface></node>";

    // The method name is not examined, since the XML declares one method and GDBus itself turns
    // other calls away.
    static void OnCall(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                       const gchar* /*interface*/, const gchar* /*method*/,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto& service = *static_cast<FakeNotificationService*>(self);
        const gchar* application = nullptr;
        const gchar* summary = nullptr;
        const gchar* body = nullptr;
        GVariant* hints = nullptr;
        // "&s" lends strings that belong to the parameters and need no freeing, while "@a{sv}"
        // hands over a reference that is released below. The null arguments skip values.
        g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &application, nullptr, nullptr,
                      &summary, &body, nullptr, &hints, nullptr);
        Notification notification{application, summary, body, 0};
        // If the hint is missing or is not a byte, the lookup leaves the 0 in place.
        g_variant_lookup(hints, "urgency", "y", &notification.urgency);
        g_variant_unref(hints);
        service.received_.push_back(notification);
        // Counted after the push, so the first call gets id 1 and no call gets 0.
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(u)", static_cast<guint>(service.received_.size())));
    }

    GDBusConnection* bus_ = nullptr;
    GDBusNodeInfo* node_ = nullptr;
    guint registration_ = 0;
    bool owned_ = false;
    std::vector<Notification> received_;
};

}  // namespace zek::test
