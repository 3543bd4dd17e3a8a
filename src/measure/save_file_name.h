#pragma once
// The names the save gives its two file types: the measurement file ".txt" and the
// spreadsheet ".csv". A name's extension follows the type the user picks, and a name never
// carries the other type's contents without the user's word.

#include <string>

namespace zek::measure {

enum class SaveType { MeasurementFile, Spreadsheet };

inline constexpr const char* kMeasurementFileExtension = ".txt";
inline constexpr const char* kSpreadsheetExtension = ".csv";

// Whether `name` ends in `extension`, in any case.
bool HasExtension(const std::string& name, const char* extension);

// The name as typed after the user picked `type` in the dialog: a ".txt" or ".csv" ending
// becomes the type's own; any other name is left as typed.
std::string NameForType(const std::string& name, SaveType type);

}  // namespace zek::measure
