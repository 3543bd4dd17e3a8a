#pragma once
// The pages of the main window's notebook, in the order the window adds them.

namespace zek::program {

enum NotebookPage : int {
    kTextPage = 0,     // "Tryb Tekstowy": the table
    kGraphicPage = 1,  // "Tryb Graficzny": the chart
};

}  // namespace zek::program
