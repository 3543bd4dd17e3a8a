#pragma once
// Pictures of the window as the user sees it: read back from the X server through a client
// device context, kept as docs/journey-*.png, and compared pixel by pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/window.h>

namespace zek::test {

// The pixels the window shows right now.
inline wxImage ReadBackWindow(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC copy(bitmap);
        wxClientDC screen(window);
        copy.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return bitmap.ConvertToImage();
}

// The window once the toolkit has drawn what it still owes (after a dialog closed, a page
// turned, a scroll).
inline wxImage CaptureWindow(wxWindow* window) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop && loop->Pending()) loop->Dispatch();
    window->Update();
    return ReadBackWindow(window);
}

// Stores the picture as journey-<name>.png in the build's screenshot folder (copied by hand
// to docs/ when the README's pictures are to change).
inline void KeepScreenshot(const wxImage& picture, const std::string& name) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxFileName::Mkdir(ZEK_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString path = wxString::FromUTF8(ZEK_SCREENSHOT_DIR "/journey-" + name + ".png");
    EXPECT_TRUE(picture.IsOk() && picture.SaveFile(path, wxBITMAP_TYPE_PNG)) << path.utf8_str();
}

inline long DifferingPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return static_cast<long>(a.GetWidth()) * a.GetHeight();
    const unsigned char* pa = a.GetData();
    const unsigned char* pb = b.GetData();
    long differing = 0;
    for (long i = 0, n = static_cast<long>(a.GetWidth()) * a.GetHeight(); i < n; ++i) {
        if (pa[3 * i] != pb[3 * i] || pa[3 * i + 1] != pb[3 * i + 1] ||
            pa[3 * i + 2] != pb[3 * i + 2]) {
            ++differing;
        }
    }
    return differing;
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
