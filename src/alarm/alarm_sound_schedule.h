#pragma once
// When the alarm sound plays: at once when an alarm nobody has acknowledged is on, then every
// kSoundRepeat until the user acknowledges it, so an unattended alarm keeps calling without
// drowning the room.

#include <chrono>
#include <optional>

#include "alarm/alarm_time.h"

namespace zek::alarm {

inline constexpr std::chrono::seconds kSoundRepeat{10};

class AlarmSoundSchedule {
public:
    // Asked at least once a second: whether the sound plays now. `waiting`: an alarm on still
    // waits for the user's acknowledgement.
    bool SoundNow(bool waiting, AlarmTime now);

private:
    std::optional<AlarmTime> lastSound_;
};

}  // namespace zek::alarm
