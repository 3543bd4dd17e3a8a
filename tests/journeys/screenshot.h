#pragma once
// Pictures of the window as the user sees it (support/window_picture.h), kept as
// docs/journey-*.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>

#include "support/window_picture.h"

namespace zek::test {

// Stores the picture as journey-<name>.png in the build's screenshot folder (copied by hand
// to docs/ when the README's pictures are to change).
inline void KeepScreenshot(const wxImage& picture, const std::string& name) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxFileName::Mkdir(ZEK_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = wxString::FromUTF8(ZEK_SCREENSHOT_DIR "/journey-" + name + ".png");
    EXPECT_TRUE(picture.IsOk() && picture.SaveFile(path, wxBITMAP_TYPE_PNG)) << path.utf8_str();
}

// Pixels within `tolerance` of `rgb` in every channel: a line's colour survives the toolkit's
// edge smoothing in the middle of the line, not at its rim.
inline long PixelsNear(const wxImage& picture, unsigned long rgb, int tolerance) {
    const int want[3] = {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                         static_cast<int>(rgb & 0xFF)};
    const unsigned char* p = picture.GetData();
    long near = 0;
    for (long i = 0, n = static_cast<long>(picture.GetWidth()) * picture.GetHeight(); i < n; ++i) {
        bool close = true;
        for (int k = 0; k < 3; ++k) close = close && std::abs(p[3 * i + k] - want[k]) <= tolerance;
        if (close) ++near;
    }
    return near;
}

}  // namespace zek::test
