#include "alarm/alarm_sound_schedule.h"

namespace zek::alarm {

bool AlarmSoundSchedule::SoundNow(bool waiting, AlarmTime now) {
    if (!waiting) {
        // The next alarm is news again: it sounds at once.
        lastSound_.reset();
        return false;
    }
    if (lastSound_ && now - *lastSound_ < kSoundRepeat) return false;
    lastSound_ = now;
    return true;
}

}  // namespace zek::alarm
