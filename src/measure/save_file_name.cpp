/*
 * Compares and swaps file name endings, ignoring case.
 */
#include "measure/save_file_name.h"

#include <cstring>
#include <strings.h>

namespace zek::measure {

bool HasExtension(const std::string& name, const char* extension) {
    const std::size_t length = std::strlen(extension);
    // A name made up of the extension alone, such as ".txt", does not count.
    return name.size() > length &&
           ::strcasecmp(name.c_str() + name.size() - length, extension) == 0;
}

std::string NameForType(const std::string& name, SaveType type) {
    const char* wanted =
        type == SaveType::Spreadsheet ? kSpreadsheetExtension : kMeasurementFileExtension;
    const char* other =
        type == SaveType::Spreadsheet ? kMeasurementFileExtension : kSpreadsheetExtension;
    if (!HasExtension(name, other)) return name;
    // For a measurement file, "a.CSV" becomes "a.txt"; only the last ending is replaced.
    return name.substr(0, name.size() - std::strlen(other)) + wanted;
}

}  // namespace zek::measure
