#pragma once
// Pictures of a window as the user sees it: read back from the X server through a client
// device context, and compared pixel by pixel.

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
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

}  // namespace zek::test
