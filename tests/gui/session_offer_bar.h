#pragma once
// The main window's offer of a cut-off session as GTK shows it: its bar, its text, and an
// answer given through GTK's own response, as a click on its button gives it.

#include <gtk/gtk.h>

#include <string>

#include <wx/infobar.h>
#include <wx/window.h>

namespace zek::test {

inline wxInfoBar* SessionOfferBar(wxWindow* frame) {
    for (wxWindow* child : frame->GetChildren()) {
        if (auto* bar = dynamic_cast<wxInfoBar*>(child)) return bar;
    }
    return nullptr;
}

inline std::string LabelTextIn(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
    std::string text;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child && text.empty(); child = child->next) {
            text = LabelTextIn(GTK_WIDGET(child->data));
        }
        g_list_free(children);
    }
    return text;
}

// The text of the bar while it is shown; empty while it is not.
inline std::string OfferBarText(wxWindow* frame) {
    wxInfoBar* bar = SessionOfferBar(frame);
    if (!bar || !bar->IsShown()) return {};
    return LabelTextIn(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar->GetHandle())));
}

inline void AnswerOfferBar(wxWindow* frame, int buttonId) {
    gtk_info_bar_response(GTK_INFO_BAR(SessionOfferBar(frame)->GetHandle()), buttonId);
}

}  // namespace zek::test
