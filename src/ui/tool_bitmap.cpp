#include "ui/tool_bitmap.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace zek::ui {
namespace {

constexpr int kPlaceholderSize = 24;

wxBitmap Placeholder() {
    wxBitmap bitmap(kPlaceholderSize, kPlaceholderSize);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, kPlaceholderSize, kPlaceholderSize);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxArrayString SearchFolders() {
    wxArrayString folders;
    folders.Add(wxGetCwd());
    const wxString programFolder =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    folders.Add(programFolder);
    // An installed program finds its data beside bin/, wherever the tree was installed to.
    folders.Add(programFolder + "/../share/zek6418");
#ifdef ZEK_DATA_DIR
    folders.Add(wxString::FromUTF8(ZEK_DATA_DIR));
#endif
    return folders;
}

}  // namespace

wxBitmap LoadToolBitmap(const wxString& relativePath) {
    for (const wxString& folder : SearchFolders()) {
        const wxFileName candidate(folder + wxFILE_SEP_PATH + relativePath);
        if (!candidate.FileExists()) continue;
        // The image handlers may not be registered yet: the window is built before its first
        // activation registers them, and BMP is the one format that needs none.
        wxLogNull quiet;
        wxBitmap bitmap(candidate.GetFullPath(), wxBITMAP_TYPE_ANY);
        if (bitmap.IsOk()) return bitmap;
    }
    return Placeholder();
}

}  // namespace zek::ui
