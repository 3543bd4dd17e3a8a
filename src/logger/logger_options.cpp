/*
 * Reads the arguments from left to right and returns at the first one that settles the outcome:
 * help, version or a fault. Otherwise it fills a LoggerOptions, where an option given twice keeps
 * its last value. Only the broker URL and the interval are checked for content; the other values
 * must just not be empty, and opening or using them is left to the logger.
 */
#include "logger/logger_options.h"

#include <charconv>
#include <string>
#include <string_view>

#include "publish/broker_url.h"
#include "zek6418_version.h"

namespace zek::logger {
namespace {

constexpr std::string_view kProgramName = "zek6418-logger";

constexpr const char* kHelpText =
    "Użycie: zek6418-logger [OPCJA]...\n"
    "\n"
    "Zapisuje pomiary 8-kanałowego termometru PC (port szeregowy, 19200 bit/s, 8N1)\n"
    "bez okna: każdy odebrany rekord trafia do dziennika sesji pomiarowej, tak jak w\n"
    "programie zek6418. Działa do sygnału SIGTERM, SIGINT lub SIGHUP; po odłączeniu\n"
    "termometru czeka na niego i wznawia zapis sam. Zdarzenia wypisuje na standardowe\n"
    "wyjście błędów, po jednym wierszu.\n"
    "\n"
    "Opcje:\n"
    "  --port URZĄDZENIE    używa tego urządzenia (najlepiej ścieżki\n"
    "                       /dev/serial/by-id/...); bez tej opcji szuka termometru\n"
    "                       na portach COM\n"
    "  --config PLIK        plik ustawień (nazwy czujników, progi alarmów)\n"
    "  --journal-dir FOLDER folder dziennika sesji (domyślnie ten sam co zek6418)\n"
    "  --interval SEKUNDY   co tyle sekund prosi termometr o pomiar (liczba\n"
    "                       całkowita, co najwyżej doba); bez tej opcji tylko słucha\n"
    "  --output PLIK        dopisuje też każdy rekord do pliku pomiarów\n"
    "  --mqtt URL           publikuje odczyty w brokerze MQTT (z wykrywaniem w Home\n"
    "                       Assistant); URL: mqtt://[użytkownik[:hasło]@]host[:port]\n"
    "                       albo mqtts://... (TLS); bez tej opcji url z sekcji [mqtt]\n"
    "                       pliku ustawień, a bez niego nic nie publikuje\n"
    "  --influx             wypisuje każdy rekord na standardowe wyjście w formacie\n"
    "                       InfluxDB line protocol (dla inputs.execd Telegrafa)\n"
    "  -h, --help           wypisuje ten opis i kończy działanie\n"
    "      --version        wypisuje wersję programu i kończy działanie\n"
    "\n"
    "Zmienne środowiskowe: ZEK6418_PORTS, ZEK6418_JOURNAL_DIR, ZEK6418_JOURNAL,\n"
    "XDG_DATA_HOME, jak w zek6418 (zobacz zek6418 --help).\n";

// A failed flush, or a write error before it, turns the status into 1, so help sent to a full disk
// does not end as 0.
int Written(std::ostream& stream, int status) {
    return stream.flush() ? status : kExitFailed;
}

// The argument is written straight after `what`, so `what` brings its own separator.
int Refused(std::ostream& err, std::string_view what, std::string_view argument) {
    err << kProgramName << ": " << what << argument << "\n\n" << kHelpText;
    return Written(err, kExitUsage);
}

// The whole text must be one number from 1 to 86400. "60" gives 60; "60s" and "1.5" leave
// characters unread, "+5" and " 5" do not parse, and "0" and "86401" are out of range, so all of
// these give nothing.
std::optional<int> WholeSeconds(std::string_view text) {
    int value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > kMaxIntervalSeconds) return std::nullopt;
    return value;
}

}  // namespace

std::variant<LoggerOptions, int> ReadCommandLine(int argc, const char* const* argv,
                                                 std::ostream& out, std::ostream& err) {
    LoggerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // Arguments before this one have already been checked and those after it are not read:
        // "--help --bogus" prints the help, "--bogus --help" is refused.
        if (argument == "--help" || argument == "-h") {
            out << kHelpText;
            return Written(out, kExitDone);
        }
        if (argument == "--version") {
            out << kProgramName << ' ' << kProgramVersion << '\n';
            return Written(out, kExitDone);
        }
        // Matched as a whole, so "--influx=1" passes this test by and is refused further down as
        // an unknown option.
        if (argument == "--influx") {
            options.influx = true;
            continue;
        }
        // "-p" is named an unknown option, while "file", a lone "-" and an empty argument are
        // named unexpected.
        if (argument.size() < 2 || argument.substr(0, 2) != "--") {
            return argument.size() > 1 && argument.front() == '-'
                       ? Refused(err, "nieznana opcja: ", argument)
                       : Refused(err, "nieoczekiwany argument: ", argument);
        }
        std::string_view name = argument;
        std::optional<std::string_view> value;
        // Split at the first '=', so "--output=a=b.txt" gives the value "a=b.txt". "--port=" gives
        // an empty value, not a missing one: it is refused below and the next argument is not
        // taken in its place.
        if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        const struct {
            std::string_view name;
            std::optional<std::string>* target;
        } textValued[] = {{"--port", &options.port},
                          {"--config", &options.config},
                          {"--journal-dir", &options.journalDir},
                          {"--output", &options.output},
                          {"--mqtt", &options.mqtt}};
        // Stays null for --interval as well as for an unknown name; past the next check, null
        // means --interval.
        std::optional<std::string>* target = nullptr;
        for (const auto& option : textValued) {
            if (option.name == name) target = option.target;
        }
        if (!target && name != "--interval") return Refused(err, "nieznana opcja: ", argument);
        if (!value) {
            if (i + 1 >= argc) return Refused(err, "brak wartości opcji ", name);
            // The next argument is taken whatever it looks like: "--port --influx" makes
            // "--influx" the port. Moving i keeps the loop from reading it again as an option.
            value = argv[++i];
        }
        if (value->empty()) return Refused(err, "pusta wartość opcji ", name);
        // Parsed here only to refuse a bad URL early; the text is what is stored, and it is parsed
        // again when the publisher starts.
        if (target == &options.mqtt) {
            const publish::BrokerUrlParse broker = publish::ParseBrokerUrl(*value);
            if (!broker.url) return Refused(err, "--mqtt: ", broker.error);
        }
        if (target) {
            *target = std::string(*value);
            continue;
        }
        options.intervalSeconds = WholeSeconds(*value);
        if (!options.intervalSeconds) {
            const std::string what = "--interval wymaga liczby całkowitej sekund od 1 do " +
                                     std::to_string(kMaxIntervalSeconds) + ": ";
            return Refused(err, what, *value);
        }
    }
    return options;
}

}  // namespace zek::logger
