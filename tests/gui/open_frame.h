/*
 * Makes inherited GUIFrame controls public through using-declarations, so tests read the window's
 * own pointers rather than copies that could go stale. A control absent from the list keeps its
 * original access and needs its own line before a test can name it.
 */
#pragma once
// The main window with its controls opened to the tests.

#include "ui/zek6418_frame.h"

namespace zek::test {

class OpenFrame : public ZEK6418Frame {
public:
    explicit OpenFrame(wxWindow* parent) : ZEK6418Frame(parent) {}
    using GUIFrame::m_alarmStatusText;
    using GUIFrame::m_autoRefreshButton;
    using GUIFrame::m_autoRefreshText;
    using GUIFrame::m_chartPanel;
    using GUIFrame::m_comStatusText;
    using GUIFrame::m_graphicPage;
    using GUIFrame::m_loadGauge;
    using GUIFrame::m_mainToolBar;
    using GUIFrame::m_measurementGrid;
    using GUIFrame::m_modeNotebook;
    using GUIFrame::m_portSettingsText;
    using GUIFrame::m_publishStatusText;
    using GUIFrame::m_sensorToolBar;
    using GUIFrame::m_textPage;
    using GUIFrame::m_titleText;
};

}  // namespace zek::test
