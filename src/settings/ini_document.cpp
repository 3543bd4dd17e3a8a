/*
 * Keeps an INI file as a list of its lines, so that changing one setting leaves the text of the
 * others alone. Parse notes for each line its section and, for a setting, the key and where the
 * value starts; Get and Set search those fields, and Serialize joins the texts again. Faulty lines
 * are reported but kept, so a later save does not lose them.
 */
#include "settings/ini_document.h"

#include <string>
#include <utility>

#include "measure/sensor_names.h"
#include "settings/utf8_text.h"

namespace zek::settings {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Only whole lines are comments: in "a=1 ; x" the value is "1 ; x".
bool IsComment(std::string_view trimmed) {
    return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// "[ a ]" gives "a"; "[]" gives an empty name, the same section as the lines before the first
// header.
std::optional<std::string_view> SectionName(std::string_view trimmed) {
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
    return Trimmed(trimmed.substr(1, trimmed.size() - 2));
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes, std::vector<LineProblem>& problems) {
    IniDocument document;
    // Some editors begin a UTF-8 file with a byte-order mark; it is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::string section;
    std::size_t number = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        // Without a final line feed the rest is the last line; with one, no empty line is added
        // after it.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        ++number;

        // Starts with the section in force and no key, and blank, comment and faulty lines stay
        // that way.
        Line line{std::string(text), section, {}, 0};
        const std::string_view trimmed = Trimmed(text);
        if (!IsUtf8(text)) {
            problems.push_back({number, LineFault::kNotUtf8});
        } else if (trimmed.empty() || IsComment(trimmed)) {
        } else if (const auto name = SectionName(trimmed)) {
            section = std::string(*name);
            // The header belongs to the section it opens; Set relies on this to find a section
            // without keys.
            line.section = section;
        } else if (const std::size_t equals = text.find('=');
                   equals != std::string_view::npos && !Trimmed(text.substr(0, equals)).empty()) {
            line.key = std::string(Trimmed(text.substr(0, equals)));
            // For " a = 5" the key is "a" and the value starts at index 4; Get trims the blanks
            // around it.
            line.valueStart = equals + 1;
        } else {
            problems.push_back({number, LineFault::kNotAKey});
        }
        document.lines_.push_back(std::move(line));
    }
    return document;
}

std::optional<IniValue> IniDocument::Get(std::string_view section, std::string_view key) const {
    std::optional<IniValue> found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (!line.key.empty() && line.section == section && line.key == key) {
            // The search goes on after a match: the last of several equal keys wins, and Set
            // replaces that same one.
            found = IniValue{Trimmed(std::string_view(line.text).substr(line.valueStart)), i + 1};
        }
    }
    return found;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> sectionEnd;  // after the section's last key or its header
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.section != section) continue;
        if (!line.key.empty()) {
            if (line.key == key) keyLine = i;
            // Blank lines and comments after the last key stay behind the insertion point: with
            // lines "[a]", "x=1", "", "[b]", a new key of section a goes in at index 2, before the
            // empty line.
            sectionEnd = i + 1;
        } else if (SectionName(Trimmed(line.text))) {
            sectionEnd = i + 1;
        }
    }
    // A value runs to the end of its line, so a line break inside it would cut it.
    std::string text = std::string(key) + "=" + std::string(value);
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    Line line{std::move(text), std::string(section), std::string(key), key.size() + 1};
    if (keyLine) {
        lines_[*keyLine] = std::move(line);
        return;
    }
    if (!sectionEnd) {
        if (!lines_.empty() && !Trimmed(lines_.back().text).empty()) {
            lines_.push_back({{}, lines_.back().section, {}, 0});
        }
        lines_.push_back({"[" + std::string(section) + "]", std::string(section), {}, 0});
        sectionEnd = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), std::move(line));
}

// Each line ends in a single line feed, so CRLF endings and a leading byte-order mark are not
// written back.
std::string IniDocument::Serialize() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += '\n';
    }
    return bytes;
}

// Parse itself reports only the first two faults. The length named in the text comes from the
// constant, so it follows a change of it.
std::string LineFaultText(LineFault fault) {
    switch (fault) {
        case LineFault::kNotUtf8:
            return "tekst nie jest zapisany w UTF-8";
        case LineFault::kNotAKey:
            return "to nie jest ustawienie klucz=wartość ani sekcja";
        case LineFault::kNotANumber:
            return "wartość nie jest liczbą z dozwolonego zakresu";
        case LineFault::kNameTooLong:
            return "nazwa czujnika dłuższa niż " + std::to_string(measure::kMaxSensorNameLength) +
                   " znaki";
        case LineFault::kBadLimits:
            return "granice alarmu nie pasują do siebie (dolna poniżej górnej, histereza "
                   "nieujemna i mniejsza niż różnica granic, opóźnienie nieujemne)";
    }
    return {};
}

}  // namespace zek::settings
