/*
 * Runs a libmosquitto client whose own thread hands each arriving message to a callback, which
 * stores it under a mutex and wakes whoever waits; the test's thread reads the same list under the
 * same mutex. Messages stay in order of arrival and none is removed, so a wait also sees what came
 * earlier. If connecting fails, nothing arrives and a wait for a message runs its full bound, so
 * subscribed() is worth checking first.
 */
#pragma once
// A libmosquitto client that subscribes to everything on a test's broker and keeps what
// arrives, for the test to wait on.

#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zek::test {

struct MqttMessage {
    std::string topic;
    std::string payload;
    // Set when the broker delivers a stored message to the new subscription, not on one published
    // while it stands.
    bool retained = false;
    std::chrono::steady_clock::time_point arrived;
};

class MqttSubscriber {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kBound{30000};

    // Connects to 127.0.0.1:`port` and subscribes to `filter`; subscribed() tells whether the
    // broker confirmed it in time.
    explicit MqttSubscriber(int port, const std::string& filter = "#") {
        mosquitto_lib_init();
        // Without a client id the library makes a random one, which requires a clean session.
        // `this` comes back as `self` in the callbacks, so the object has to stay at its address.
        client_ = mosquitto_new(nullptr, true, this);
        if (client_ == nullptr) return;
        mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
            auto& subscriber = *static_cast<MqttSubscriber*>(self);
            std::lock_guard<std::mutex> lock(subscriber.mutex_);
            subscriber.subscribed_ = true;
            subscriber.changed_.notify_all();
        });
        mosquitto_message_callback_set(
            client_, [](mosquitto*, void* self, const mosquitto_message* message) {
                auto& subscriber = *static_cast<MqttSubscriber*>(self);
                // The library frees the message after the callback returns, so everything is
                // copied. The payload goes by its length, as it may hold zero bytes.
                MqttMessage kept{message->topic,
                                 std::string(static_cast<const char*>(message->payload),
                                             static_cast<std::size_t>(message->payloadlen)),
                                 message->retain, Clock::now()};
                std::lock_guard<std::mutex> lock(subscriber.mutex_);
                subscriber.messages_.push_back(std::move(kept));
                subscriber.changed_.notify_all();
            });
        if (mosquitto_connect(client_, "127.0.0.1", port, 60) != MOSQ_ERR_SUCCESS) return;
        if (mosquitto_subscribe(client_, nullptr, filter.c_str(), 1) != MOSQ_ERR_SUCCESS) return;
        if (mosquitto_loop_start(client_) != MOSQ_ERR_SUCCESS) return;
        looping_ = true;
        // The confirmation is read by the thread just started, so a wait placed any earlier would
        // only time out.
        WaitUntil([this] { return subscribed_; });
    }

    ~MqttSubscriber() {
        if (client_ == nullptr) return;
        // Disconnecting first lets the thread finish, since loop_stop without force waits for it.
        // After that no callback can touch the members about to be destroyed.
        mosquitto_disconnect(client_);
        if (looping_) mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }
    MqttSubscriber(const MqttSubscriber&) = delete;
    MqttSubscriber& operator=(const MqttSubscriber&) = delete;

    bool subscribed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return subscribed_;
    }

    std::vector<MqttMessage> Messages() {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

    // The last message on `topic` so far.
    std::optional<MqttMessage> Last(const std::string& topic) {
        std::lock_guard<std::mutex> lock(mutex_);
        return LastLocked(topic);
    }

    // Waits, at most `bound`, until the last message on `topic` carries `payload`.
    bool WaitForPayload(const std::string& topic, const std::string& payload,
                        std::chrono::milliseconds bound = kBound) {
        // Just the newest message counts: after "1" and then "2", a wait for "1" goes on.
        return WaitUntil(
            [&] {
                const std::optional<MqttMessage> last = LastLocked(topic);
                return last && last->payload == payload;
            },
            bound);
    }

    // Waits, at most `bound`, until every topic in `topics` got a message.
    bool WaitForTopics(const std::vector<std::string>& topics,
                       std::chrono::milliseconds bound = kBound) {
        // Topics are compared as whole strings, without wildcards; an empty list is satisfied at
        // once.
        return WaitUntil(
            [&] {
                for (const std::string& topic : topics) {
                    if (!LastLocked(topic)) return false;
                }
                return true;
            },
            bound);
    }

private:
    // Called with `mutex_` held.
    std::optional<MqttMessage> LastLocked(const std::string& topic) const {
        for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
            if (it->topic == topic) return *it;
        }
        return std::nullopt;
    }

    // `done` is checked before sleeping and again at each wake, with `mutex_` held. It must
    // therefore use LastLocked() and not Last(), which would lock the same mutex twice.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = kBound) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, bound, done);
    }

    mosquitto* client_ = nullptr;
    bool looping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool subscribed_ = false;
    std::vector<MqttMessage> messages_;
};

}  // namespace zek::test
