#pragma once

#include <locale.h>

namespace zek::chart {

// The "C" locale. Cell texts carry numbers with a "." whatever the user's
// desktop writes (a Polish one uses ","), and the chart prints them the same way.
locale_t ClassicLocale();

// Switches the calling thread to the "C" locale while it lives; other
// threads, and the process-wide locale, are left alone.
class ScopedClassicLocale {
public:
    ScopedClassicLocale();
    ~ScopedClassicLocale();
    ScopedClassicLocale(const ScopedClassicLocale&) = delete;
    ScopedClassicLocale& operator=(const ScopedClassicLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace zek::chart
