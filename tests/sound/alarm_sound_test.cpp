// The alarm sound's player: where the desktop cannot play the sound it says so (the window then
// rings the toolkit's bell), it never holds up its caller, and it ends cleanly.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "sound/alarm_sound.h"

namespace zek::sound {
namespace {

constexpr std::chrono::seconds kWaitLimit{20};

class AlarmSoundTest : public testing::Test {
protected:
    // A sound driver that does not exist: every machine is one that cannot play.
    void SetUp() override { ::setenv("CANBERRA_DRIVER", "zek6418-tests-play-no-sound", 1); }
    void TearDown() override { ::unsetenv("CANBERRA_DRIVER"); }

    void Unavailable() {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++unavailable_;
        told_.notify_all();
    }
    // Waits until the player said `count` times that it cannot play.
    bool WaitForUnavailable(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return told_.wait_for(lock, kWaitLimit, [&] { return unavailable_ >= count; });
    }
    int Unavailables() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return unavailable_;
    }

    std::mutex mutex_;
    std::condition_variable told_;
    int unavailable_ = 0;
};

TEST_F(AlarmSoundTest, ADesktopThatCannotPlayItAsksForTheBellEachTime) {
    {
        AlarmSound sound([this] { Unavailable(); });
        sound.Play();
        EXPECT_TRUE(WaitForUnavailable(1));
        sound.Play();
        EXPECT_TRUE(WaitForUnavailable(2));
    }
    EXPECT_EQ(Unavailables(), 2);
}

TEST_F(AlarmSoundTest, APlayerNeverPlayedOrEndingRightAfterAPlayEndsCleanly) {
    { AlarmSound unused([this] { Unavailable(); }); }
    EXPECT_EQ(Unavailables(), 0);
    {
        AlarmSound sound([this] { Unavailable(); });
        sound.Play();
    }
    EXPECT_LE(Unavailables(), 1);
}

}  // namespace
}  // namespace zek::sound
