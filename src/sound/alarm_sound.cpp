/*
 * Plays the alarm sound on a worker thread that the first Play call starts and the destructor
 * joins. Play only sets a flag under the mutex and wakes the worker; Run clears the flag, releases
 * the mutex and does the slow work, calling `unavailable_` if no sound could be started.
 */
#include "sound/alarm_sound.h"

#include <canberra.h>

#include <utility>

#include "zek6418_version.h"

namespace zek::sound {
namespace {

// The freedesktop sound theme's names: the alarm's own sound, or where a theme lacks it, the
// warning every theme has.
constexpr const char* kAlarmSoundId = "alarm-clock-elapsed";
constexpr const char* kWarningSoundId = "dialog-warning";
constexpr const char* kSoundDescription = "Alarm temperatury";

// One context for the thread's life; null when libcanberra cannot make one.
struct SoundContext {
    ca_context* context = nullptr;
    SoundContext() {
        if (ca_context_create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        // Property lists in libcanberra calls end with a null pointer.
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, kProductName, nullptr);
    }
    ~SoundContext() {
        if (context) ca_context_destroy(context);
    }
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;

    bool Play() {
        if (!context) return false;
        // Tries the ids in order and stops at the first one accepted.
        for (const char* id : {kAlarmSoundId, kWarningSoundId}) {
            if (ca_context_play(context, 0, CA_PROP_EVENT_ID, id, CA_PROP_EVENT_DESCRIPTION,
                                kSoundDescription, nullptr) == CA_SUCCESS) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

AlarmSound::AlarmSound(std::function<void()> unavailable) : unavailable_(std::move(unavailable)) {}

AlarmSound::~AlarmSound() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // Not joinable when Play was never called. Otherwise this waits for a callback in progress, so
    // `unavailable_` must not wait for the thread that destroys the object.
    if (player_.joinable()) player_.join();
}

void AlarmSound::Play() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        requested_ = true;
        if (!player_.joinable()) player_ = std::thread(&AlarmSound::Run, this);
    }
    wake_.notify_one();
}

void AlarmSound::Run() {
    // Created and destroyed on the worker, before the mutex is taken, so a slow start does not
    // hold up Play.
    SoundContext sound;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The predicate also catches a request made before the worker first waits, whose
        // notification would otherwise be lost.
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) return;
        // Cleared before playing, so a request arriving meanwhile is kept for another round;
        // several such requests make one.
        requested_ = false;
        lock.unlock();
        // Runs without the mutex, so the callback may itself call Play.
        if (!sound.Play()) unavailable_();
        lock.lock();
    }
}

}  // namespace zek::sound
