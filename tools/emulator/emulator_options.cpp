/*
 * Turns the command line into an EmulatorOptions and writes the usage text, both from one table of
 * options. ParseOptions walks the arguments from left to right, looks each one up in the table and
 * lets that row's function check the value and store it in a shared Draft. A returned text is an
 * error and ends the parse. Once the arguments are used up, Finish makes the checks that span
 * several options and builds the temperature profiles. A row added to the table is thereby both
 * parsed and listed in the help.
 */
#include "emulator/emulator_options.h"

#include <charconv>
#include <limits>

namespace zek::emu {
namespace {

constexpr std::uint64_t kMaxMilliseconds = 24ull * 60 * 60 * 1000;
constexpr std::uint64_t kMaxSplitBytes = 4096;
constexpr std::uint64_t kMaxBurst = 1000;
// Doubles as a mark for "no upper bound": RangeError then names the lower limit only.
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// The options as read so far; the profiles are built at the end, once the seed is known.
struct Draft {
    EmulatorOptions options;
    // Kept as raw text, since a --seed further along the command line still changes the default
    // curves it is combined with.
    std::optional<std::string> profileList;
};

using Apply = std::optional<std::string> (*)(std::string_view value, Draft& draft);

struct OptionSpec {
    std::string_view name;
    std::string_view valueName;  // empty for a flag
    std::string_view help;
    // Returns an error text, or nothing when the value was stored. A plain function pointer, so
    // the rows' lambdas cannot capture and must pass their results through the Draft.
    Apply apply;
};

std::optional<std::uint64_t> ParseWhole(std::string_view text, std::uint64_t min,
                                        std::uint64_t max) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    // from_chars takes no sign, blank or prefix for an unsigned type and reports overflow through
    // status. It stops without an error at the first non-digit, so "10ms" is caught only by stop
    // != end.
    if (text.empty() || status != std::errc() || stop != end || value < min || value > max)
        return std::nullopt;
    return value;
}

std::string RangeError(std::string_view option, std::uint64_t min, std::uint64_t max) {
    std::string text = std::string(option) + " needs a whole number from " + std::to_string(min);
    if (max != kUnbounded) text += " to " + std::to_string(max);
    return text;
}

// Reads a whole number into `target` or says what was wrong.
template <typename Target, typename Convert>
std::optional<std::string> ReadWhole(std::string_view option, std::string_view value,
                                     std::uint64_t min, std::uint64_t max, Target& target,
                                     Convert convert) {
    const std::optional<std::uint64_t> number = ParseWhole(value, min, max);
    if (!number) return RangeError(option, min, max);
    // Reached only with a number in range, so a refused value leaves the target as it was.
    // Assigning to an optional target also marks the option as given.
    target = convert(*number);
    return std::nullopt;
}

constexpr auto kAsIs = [](std::uint64_t n) { return n; };
constexpr auto kAsSize = [](std::uint64_t n) { return static_cast<std::size_t>(n); };
constexpr auto kAsMilliseconds = [](std::uint64_t n) {
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(n));
};

// The help lists the rows in this order. When an option is repeated, the later value replaces the
// earlier one: "--burst 2 --burst 5" leaves 5. Only --no-number adds up.
const OptionSpec kOptions[] = {
    {"--interval", "MS",
     "also send a record unasked every MS milliseconds (0, the default: only on request)",
     [](std::string_view v, Draft& d) {
         return ReadWhole("--interval", v, 0, kMaxMilliseconds, d.options.interval,
                          kAsMilliseconds);
     }},
    {"--full-rate", "",
     "stream records back to back at the 19200-baud line rate, about 1920 bytes/s "
     "(takes the place of --interval)",
     [](std::string_view, Draft& d) -> std::optional<std::string> {
         // Leaves interval untouched, so both settings can be present in the result.
         d.options.fullRate = true;
         return std::nullopt;
     }},
    {"--count", "N",
     "stop after N records have been sent (exit status 0 once the reader has taken them)",
     [](std::string_view v, Draft& d) {
         return ReadWhole("--count", v, 1, kUnbounded, d.options.count, kAsIs);
     }},
    {"--profile", "LIST",
     "temperature curves of T1 to T8, comma-separated, one item per sensor: const:VALUE, "
     "ramp:START:STEP, sine:CENTRE:AMPLITUDE:PERIOD[:PHASE] (period and phase in records), "
     "noise:CENTRE:AMPLITUDE; an empty item keeps the default curve",
     [](std::string_view v, Draft& d) -> std::optional<std::string> {
         d.profileList = std::string(v);
         return std::nullopt;
     }},
    {"--seed", "N",
     "seed of the noise profiles, the default curves' phases and --garbage (default 6418)",
     [](std::string_view v, Draft& d) {
         return ReadWhole("--seed", v, 0, kUnbounded, d.options.seed, kAsIs);
     }},
    {"--no-number", "K",
     "sensor K (1..8) reports dashes instead of a number; may be given more than once",
     [](std::string_view v, Draft& d) -> std::optional<std::string> {
         const std::optional<std::uint64_t> sensor = ParseWhole(v, 1, kSensorCount);
         if (!sensor) return RangeError("--no-number", 1, kSensorCount);
         // Sensors count from 1, bits from 0: "--no-number 3" sets bit 2. The range check above
         // also keeps set() from throwing.
         d.options.withoutNumber.set(static_cast<std::size_t>(*sensor - 1));
         return std::nullopt;
     }},
    {"--silent", "", "open the port but never answer or send anything",
     [](std::string_view, Draft& d) -> std::optional<std::string> {
         d.options.silent = true;
         return std::nullopt;
     }},
    {"--split", "N", "write each record in pieces of N bytes, a few milliseconds apart",
     [](std::string_view v, Draft& d) {
         // Starts at 1 because a stored 0 means unsplit records, which is what leaving the option
         // out gives.
         return ReadWhole("--split", v, 1, kMaxSplitBytes, d.options.splitBytes, kAsSize);
     }},
    {"--burst", "K", "send K records in a single write for every request or tick",
     [](std::string_view v, Draft& d) {
         return ReadWhole("--burst", v, 1, kMaxBurst, d.options.burst, kAsSize);
     }},
    {"--garbage", "",
     "put a run of random bytes after each record: lower-case letters, digits, spaces and "
     "'.-+#' only, so no record label, no 'C' and no upper-case letter ever appears in it",
     [](std::string_view, Draft& d) -> std::optional<std::string> {
         d.options.garbage = true;
         return std::nullopt;
     }},
    {"--link", "PATH",
     "keep a symbolic link PATH to the current port (replaced atomically, removed on exit)",
     [](std::string_view v, Draft& d) -> std::optional<std::string> {
         // An empty path stands for "no link" in the options, so "--link=" would otherwise be
         // accepted and do nothing.
         if (v.empty()) return std::string("--link needs a path");
         d.options.linkPath = std::string(v);
         return std::nullopt;
     }},
    {"--vanish-after", "N", "after N records close the port, as if the device were unplugged",
     [](std::string_view v, Draft& d) {
         return ReadWhole("--vanish-after", v, 1, kUnbounded, d.options.vanishAfter, kAsIs);
     }},
    {"--return-after", "MS",
     "with --vanish-after: MS milliseconds later open a new port, print its path, "
     "re-point --link to it and go on",
     [](std::string_view v, Draft& d) {
         // Zero is allowed here: the optional tells "return after 0 ms" from an option that was
         // not given.
         return ReadWhole("--return-after", v, 0, kMaxMilliseconds, d.options.returnAfter,
                          kAsMilliseconds);
     }},
};

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Checks that need all options at once.
std::optional<std::string> Finish(Draft& draft) {
    EmulatorOptions& options = draft.options;
    // Checked here and not in the row, because --return-after may come before --vanish-after.
    if (options.returnAfter && !options.vanishAfter)
        return std::string("--return-after needs --vanish-after");
    options.profiles = DefaultProfiles(options.seed);
    if (draft.profileList) {
        // The default curves just built from the final seed go in as the base for the list, so
        // this must follow the line that sets them.
        ProfileParseResult parsed = ParseProfiles(*draft.profileList, options.profiles);
        if (!parsed.profiles) return "--profile: " + parsed.error;
        options.profiles = *parsed.profiles;
    }
    return std::nullopt;
}

// Option help, wrapped to fit a terminal and indented below the option's name.
std::string WrapHelp(std::string_view help) {
    constexpr std::size_t kWidth = 78;
    constexpr std::string_view kIndent = "      ";
    std::string text;
    std::string line(kIndent);
    while (!help.empty()) {
        const std::size_t space = help.find(' ');
        const std::string_view word = help.substr(0, space);
        // The test for npos is needed: npos + 1 wraps to 0, substr would return the whole text
        // again and the loop would never end.
        help = space == std::string_view::npos ? std::string_view() : help.substr(space + 1);
        // Counts the joining space: a line of 70 still takes a word of 7 (78), but not one of 8.
        // The first test keeps an overlong word from leaving a blank line before it; such a word
        // stands unbroken on its own line.
        if (line.size() > kIndent.size() && line.size() + 1 + word.size() > kWidth) {
            text += line + "\n";
            line = kIndent;
        }
        if (line.size() > kIndent.size()) line += ' ';
        line += word;
    }
    return text + line + "\n";
}

}  // namespace

OptionsParseResult ParseOptions(int argc, const char* const argv[]) {
    Draft draft;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=' only, so "--link=a=b" gives the path "a=b".
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            inlineValue = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        // Answered at once, before Finish and before later arguments are looked at; an error in an
        // earlier argument is still reported instead.
        if (argument == "--help" || argument == "-h") return {std::nullopt, true, {}};
        const OptionSpec* option = FindOption(argument);
        if (option == nullptr) return {std::nullopt, false, "unknown option " + std::string(argv[i])};

        std::string_view value;
        if (option->valueName.empty()) {
            // Tests for the '=' and not for text after it, so "--silent=" is refused too.
            if (inlineValue)
                return {std::nullopt, false, std::string(argument) + " takes no value"};
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc) {
            // Takes the next argument as it stands, even with leading dashes, and steps past it so
            // the loop does not read it as an option.
            value = argv[++i];
        } else {
            return {std::nullopt, false, std::string(argument) + " needs a value"};
        }
        if (std::optional<std::string> error = option->apply(value, draft))
            return {std::nullopt, false, *error};
    }
    if (std::optional<std::string> error = Finish(draft)) return {std::nullopt, false, *error};
    return {draft.options, false, {}};
}

std::string UsageText(std::string_view programName) {
    std::string text =
        "Usage: " + std::string(programName) +
        " [OPTION]...\n"
        "Emulates a ZEK6418 8-channel thermometer on a pseudo-terminal. The first line on\n"
        "standard output is the port's path. The device answers \">T\" (probe) and \">T\" NUL\n"
        "(measurement request) with one measurement record. SIGTERM or SIGINT end it.\n\n";
    for (const OptionSpec& option : kOptions) {
        std::string head = "  " + std::string(option.name);
        if (!option.valueName.empty()) head += " " + std::string(option.valueName);
        text += head + "\n" + WrapHelp(option.help);
    }
    // Added by hand, as ParseOptions handles --help before the table lookup and it has no row.
    text += "  --help\n" + WrapHelp("show this text");
    return text;
}

}  // namespace zek::emu
