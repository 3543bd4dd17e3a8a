/*
 * Checks that a typed name ending in one of the two known extensions, in either letter case, gets
 * that of the picked type, while other names stay as typed.
 */
#include "measure/save_file_name.h"

#include <gtest/gtest.h>

namespace zek::measure::test {
namespace {

struct NameCase {
    const char* typed;
    SaveType picked;
    const char* expected;
};

// Only the last extension is replaced: "pomiary.csv.txt" saved as a spreadsheet becomes
// "pomiary.csv.csv".
TEST(SaveFileName, TheExtensionFollowsThePickedTypeAndNothingElseChanges) {
    const NameCase cases[] = {
        {"pomiary.txt", SaveType::Spreadsheet, "pomiary.csv"},
        {"pomiary.csv", SaveType::MeasurementFile, "pomiary.txt"},
        {"POMIARY.TXT", SaveType::Spreadsheet, "POMIARY.csv"},
        {"pomiary.txt", SaveType::MeasurementFile, "pomiary.txt"},
        {"pomiary", SaveType::Spreadsheet, "pomiary"},
        {"pomiary.dat", SaveType::Spreadsheet, "pomiary.dat"},
        {"pomiary.csv.txt", SaveType::Spreadsheet, "pomiary.csv.csv"},
        {".txt", SaveType::Spreadsheet, ".txt"},  // a hidden file's whole name, not an extension
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(NameForType(c.typed, c.picked), c.expected) << c.typed;
    }
}

}  // namespace
}  // namespace zek::measure::test
