#pragma once
// What the program remembers from one run to the next, and how it stands in the settings file:
//
//   [sensor1] … [sensor8]   name=   up to kMaxSensorNameLength characters, empty: no name
//                           shown=  1: the sensor's chart line is on
//                           low=, high=  alarm limits in °C, empty: none
//                           hysteresis=  °C back past a limit that ends its alarm (0.5)
//                           delay=  seconds past a limit before its alarm starts (0)
//   [window]                width=, height=  the window's size in pixels
//                           maximized=  1: maximized
//                           page=  0 the table, 1 the chart
//   [files]                 folder=  where the save and load dialogs open
//   [chart]                 axis=  what the chart's X axis counts, as the chart names it
//                                  (number, clock, elapsed); the chart takes any other
//                                  value for its default
//   [alarms]                sound=  1: an alarm sounds until it is acknowledged
//   [mqtt]                  url=  the broker the logger and the window publish to (may
//                                 hold a password)
//                           cafile=  the CA file for mqtts; empty: the system's store
//                           node=  this thermometer's name in topics; empty: the host name
//
// Flags are 0 or 1, whole numbers are written with the digits alone and the limits with a
// decimal point, whatever the desktop's locale. A limit key left at its default is written
// only when the file already has it, so a file of a user who sets no limits stays short. Keys
// the program does not know stay in the document untouched.

#include <array>
#include <string>
#include <vector>

#include "alarm/sensor_limits.h"
#include "measure/sensor_names.h"
#include "settings/ini_document.h"

namespace zek::settings {

// The largest window side the file may name, far beyond any screen; the window fits it to
// the screen it opens on.
inline constexpr int kMaxWindowSide = 32767;
// The pages, as `page=` numbers them.
inline constexpr int kLastPage = 1;

struct WindowSettings {
    int width = 0;  // 0: the program's own default size
    int height = 0;
    bool maximized = false;
    int page = 0;
};

// Read by the logger and the window; the window never writes them, the document keeps them as
// they are.
struct MqttSettings {
    std::string url;     // empty: no broker
    std::string caFile;
    std::string node;
};

struct Settings {
    measure::SensorNames names;
    std::array<bool, measure::kSensorCount> shown{};
    WindowSettings window;
    std::string folder;  // empty: none remembered
    std::string chartAxis;  // empty: none remembered
    std::array<alarm::SensorLimits, measure::kSensorCount> limits{};
    bool alarmSound = true;
    MqttSettings mqtt;

    friend bool operator==(const Settings& a, const Settings& b) {
        return a.names == b.names && a.shown == b.shown && a.window.width == b.window.width &&
               a.window.height == b.window.height && a.window.maximized == b.window.maximized &&
               a.window.page == b.window.page && a.folder == b.folder &&
               a.chartAxis == b.chartAxis && a.limits == b.limits &&
               a.alarmSound == b.alarmSound && a.mqtt.url == b.mqtt.url &&
               a.mqtt.caFile == b.mqtt.caFile && a.mqtt.node == b.mqtt.node;
    }
};

// The settings the document holds; a key that is missing or bad keeps its default, and each
// bad value adds its line to `problems`.
Settings ReadSettings(const IniDocument& document, std::vector<LineProblem>& problems);

// Puts every setting into `document`, leaving its other lines alone.
void WriteSettings(const Settings& settings, IniDocument& document);

}  // namespace zek::settings
