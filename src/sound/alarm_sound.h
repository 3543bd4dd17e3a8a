#pragma once
// Plain C++ on libcanberra, no toolkit: the window plays it, and its thread is tested under
// ThreadSanitizer without a display.
//
// The desktop's alarm sound through libcanberra (the sound theme's "alarm-clock-elapsed"),
// played on a thread of its own: opening the sound server can take its time, and the GUI
// thread never waits for it. Where the desktop cannot play it (no sound server or card, no
// sound theme), `unavailable` is called, from that thread, so the caller can ring the
// toolkit's bell instead.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zek::sound {

class AlarmSound {
public:
    explicit AlarmSound(std::function<void()> unavailable);
    // Ends the player's thread; a sound already playing is cut short.
    ~AlarmSound();
    AlarmSound(const AlarmSound&) = delete;
    AlarmSound& operator=(const AlarmSound&) = delete;

    // Returns at once; requests that come while one is still being played are one sound.
    void Play();

private:
    void Run();

    std::function<void()> unavailable_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    // Started at the first sound: most runs never raise an alarm.
    std::thread player_;
};

}  // namespace zek::sound
