#pragma once
// Window ids the program relies on: tool clicks are routed by them.

namespace zek::ui {

enum ToolId : int {
    kToolSearch = 1000,
    kToolTrigger = 1001,
    kToolRefresh = 1002,
    kToolSave = 1003,
    kToolLoad = 1004,
    kToolAbout = 1005,
    kToolSensor1 = 1006,  // sensors 1..8 are kToolSensor1 .. kToolSensor1 + 7
    kToolSensorSettings = 1014,
    // Keyboard commands without a tool of their own.
    kPreviousPage = 1020,
    kNextPage = 1021,
    kAcknowledgeAlarms = 1022,
};

// The items of the chart's menu under the right mouse button.
enum ChartMenuId : int {
    kMenuSaveChartPicture = 1020,
    kMenuCopyChartPicture = 1021,
    // The X axes, in the order of chart::chartAxes, are kMenuChartAxis + their index.
    kMenuChartAxis = 1022,
};

// The buttons of the offer of a cut-off session.
enum SessionOfferId : int {
    kOfferLoadSession = 1030,
    kOfferSkipSession = 1031,
};

}  // namespace zek::ui
