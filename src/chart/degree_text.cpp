#include "chart/degree_text.h"

#include <cstdio>

#include "chart/classic_locale.h"

namespace zek::chart {

std::string FormatDegrees(double degrees) {
    const ScopedClassicLocale classic;
    const int length = std::snprintf(nullptr, 0, "%.1f", degrees);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.1f", degrees);
    // A small negative value rounds to a zero that keeps its sign.
    if (!text.empty() && text.front() == '-' &&
        text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace zek::chart
