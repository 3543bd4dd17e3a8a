#include "chart/classic_locale.h"

namespace zek::chart {

locale_t ClassicLocale() {
    // glibc serves "C" from a built-in object, so this cannot fail; it is
    // made once and kept for the life of the process.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

ScopedClassicLocale::ScopedClassicLocale() : previous_(uselocale(ClassicLocale())) {}

ScopedClassicLocale::~ScopedClassicLocale() { uselocale(previous_); }

}  // namespace zek::chart
