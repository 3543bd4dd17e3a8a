#pragma once
// An INI document kept line by line, so that writing it back changes only the values set and
// keeps every comment, unknown key and blank line where the user put them.
//
// A comment is a whole line starting with ';' or '#' (after leading blanks); "[name]" opens a
// section; "key=value" sets a key: key and value without their surrounding blanks, the value
// running to the end of its line (a ';' or '#' in it is part of it). A line ends at "\n" (a
// "\r" before it is dropped); a byte-order mark before the first line is passed over.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zek::settings {

// Why a line could not be read.
enum class LineFault {
    kNotUtf8,       // the line's bytes are no UTF-8 text
    kNotAKey,       // neither blank, a comment, a section nor "key=value"
    kNotANumber,    // a value that must be a number in its range
    kNameTooLong,   // a sensor name over the longest allowed
    kBadLimits,     // alarm limits that cannot go together (FindLimitsProblems)
};

// Why, in words for the user (UTF-8).
std::string LineFaultText(LineFault fault);

struct LineProblem {
    std::size_t line = 0;  // counted from 1
    LineFault fault = LineFault::kNotAKey;
    friend bool operator==(const LineProblem& a, const LineProblem& b) {
        return a.line == b.line && a.fault == b.fault;
    }
};

// A key's value and the line it stands on, for a message about it.
struct IniValue {
    std::string_view text;
    std::size_t line = 0;
};

class IniDocument {
public:
    // Reads `bytes`; every line that is not UTF-8 or no key is reported and kept as it is.
    static IniDocument Parse(std::string_view bytes, std::vector<LineProblem>& problems);

    // The value of `key` in `section`; the last one when the key stands there more than once.
    std::optional<IniValue> Get(std::string_view section, std::string_view key) const;
    // Gives `key` in `section` this value (a line break in it becomes a space): on its line when it has one, else on a new line at
    // the end of the section, else in a new section at the end of the document.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Serialize() const;

private:
    struct Line {
        std::string text;     // as read, or as Set wrote it
        std::string section;  // the section the line stands in
        std::string key;      // empty unless a key line
        std::size_t valueStart = 0;
    };
    std::vector<Line> lines_;
};

}  // namespace zek::settings
