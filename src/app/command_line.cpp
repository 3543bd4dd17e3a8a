/*
 * Answers the command line with the help, the version or a complaint, and gives the exit status
 * for it. AnswerCommandLine first goes through the arguments and only then writes; HelpText builds
 * the one text used both for --help and after a mistake. Each answer passes through Written, so a
 * failed write changes the exit status.
 */
#include "app/command_line.h"

#include <string>
#include <string_view>

#include "measure/journal_file.h"
#include "serial/port_registry.h"
#include "settings/settings_file.h"
#include "ui/zek6418_frame.h"
#include "zek6418_version.h"

namespace zek::app {
namespace {

constexpr std::string_view kProgramName = "zek6418";

struct VariableHelp {
    std::string_view name;
    std::string_view text;  // lines separated by '\n'
};

// The help lists the variables in this order. The names come from the constants of the modules
// they belong to, so a renamed variable is renamed here too.
const VariableHelp kVariables[] = {
    {serial::kPortsVariable,
     "urządzenia portów COM rozdzielone dwukropkami,\n"
     "zamiast portów szeregowych komputera: pierwsze\n"
     "to COM1, puste miejsce to numer COM bez urządzenia"},
    {ui::kSearchOnStartVariable, "ustawiona: szuka termometru zaraz po otwarciu okna"},
    {measure::kJournalDirVariable, "folder dziennika sesji pomiarowych"},
    {measure::kJournalSwitchVariable, "0 wyłącza dziennik sesji"},
    {measure::kDataHomeVariable,
     "bez ZEK6418_JOURNAL_DIR dziennik leży w\n"
     "$XDG_DATA_HOME/zek6418/sesje (gdy nieustawiona:\n"
     "~/.local/share/zek6418/sesje)"},
    {settings::kSettingsFileVariable, "plik ustawień programu"},
    {settings::kConfigHomeVariable,
     "bez ZEK6418_CONFIG ustawienia leżą w\n"
     "$XDG_CONFIG_HOME/zek6418/zek6418.conf (gdy\n"
     "nieustawiona: ~/.config/zek6418/zek6418.conf)"},
};

// Width of the name column in bytes; a longer name would be cut by the resize in HelpText.
constexpr std::size_t kVariableColumn = 25;

std::string HelpText() {
    std::string text =
        "Użycie: zek6418 [OPCJA]\n"
        "\n"
        "Program do 8-kanałowego termometru PC na porcie szeregowym (19200 bit/s,\n"
        "8N1). Wyszukuje termometr na portach COM, pokazuje jego pomiary w tabeli\n"
        "i na wykresie, zapisuje je do pliku pomiarów i wczytuje z niego.\n"
        "Uruchomiony bez opcji otwiera okno programu.\n"
        "\n"
        "Opcje:\n"
        "  -h, --help     wypisuje ten opis i kończy działanie\n"
        "      --version  wypisuje wersję programu i kończy działanie\n"
        "\n"
        "Zmienne środowiskowe:\n";
    // Two spaces before the name plus its column, 27 in all, so that continued lines start under
    // the first one.
    const std::string indent(2 + kVariableColumn, ' ');
    for (const VariableHelp& variable : kVariables) {
        std::string name(variable.name);
        name.resize(kVariableColumn, ' ');
        text += "  " + name;
        std::string_view rest = variable.text;
        // For "a\nb" the first pass adds "a" beside the name, and the second adds the indent and
        // "b". At the last line find gives npos, substr then takes all that is left, and the
        // emptied rest ends the loop.
        for (bool first = true; !rest.empty(); first = false) {
            const std::size_t end = rest.find('\n');
            if (!first) text += indent;
            text += rest.substr(0, end);
            text += '\n';
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    return text;
}

int Written(std::ostream& stream, int status) {
    // Without the flush a buffered write could still fail after the status was chosen, for example
    // on a full disk.
    return stream.flush() ? status : kExitOutputFailed;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    // Every argument is looked at before any is answered: "--version extra" is a mistake of
    // the caller, not a version question.
    bool help = false;
    bool version = false;
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        // A lone "-" or an empty argument counts as an unexpected argument, not as an option.
        const bool option = argument.size() > 1 && argument.front() == '-';
        err << kProgramName << (option ? ": nieznana opcja: " : ": nieoczekiwany argument: ")
            << argument << "\n\n"
            << HelpText();
        // Stops at the first unknown argument, so only that one is named, even when --help came
        // before it.
        return Written(err, kExitUsage);
    }
    // Help wins when both help and version are asked for.
    if (help) {
        out << HelpText();
        return Written(out, kExitAnswered);
    }
    if (version) {
        out << kProgramName << ' ' << kProgramVersion << '\n';
        return Written(out, kExitAnswered);
    }
    return std::nullopt;
}

}  // namespace zek::app
