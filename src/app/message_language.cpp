#include "app/message_language.h"

#include <libintl.h>

#include <clocale>

namespace zek::app {

namespace {
// The message domain of the C library's own texts (strerror and the like).
constexpr const char* kCLibraryDomain = "libc";
constexpr const char* kMessageCodeset = "UTF-8";
}  // namespace

void UseDesktopLanguageForMessages() {
    std::setlocale(LC_MESSAGES, "");
    // The character type stays "C", whose codeset is ASCII: translated texts would come
    // transliterated. The program takes every system text as UTF-8, so asks for that.
    bind_textdomain_codeset(kCLibraryDomain, kMessageCodeset);
}

}  // namespace zek::app
