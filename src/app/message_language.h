#pragma once
// The desktop's language, for messages only.

namespace zek::app {

// System error texts (and GTK's own dialog labels) follow the user's desktop language, taken
// from the environment (LC_ALL, LC_MESSAGES, LANG) for LC_MESSAGES alone. Every other part of
// the locale stays "C": numbers are read and printed with "." whatever the desktop writes.
void UseDesktopLanguageForMessages();

}  // namespace zek::app
