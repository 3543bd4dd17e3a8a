#include "logger/thermometer_logger.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "measure/journal_folder_check.h"
#include "measure/measurement_file.h"
#include "measure/record_parser.h"
#include "chart/record_values.h"
#include "publish/broker_url.h"
#include "publish/line_protocol.h"
#include "publish/configured_publisher.h"
#include "serial/port_registry.h"
#include "settings/settings_file.h"

namespace zek::logger {
namespace {

// The search's first COM number; with --port the device is the only one, COM1.
constexpr int kFirstPort = 1;
// A stop waits this long at most for the worker to give the port back.
constexpr std::chrono::milliseconds kWorkerStopBound{1000};
// The close waits this long at most for the last records to reach the --output file.
constexpr std::chrono::milliseconds kOutputCloseBound{1000};
// The stop waits this long at most for the broker to acknowledge "offline"; with the two
// bounds above the logger still ends well within the service manager's patience.
constexpr std::chrono::milliseconds kPublisherStopBound{1000};

}  // namespace

ThermometerLogger::ThermometerLogger(const LoggerOptions& options, StopSignals& signals,
                                     ServiceNotifier& notifier, std::ostream& log)
    : options_(options),
      signals_(signals),
      notifier_(notifier),
      log_(log),
      place_(options.journalDir ? measure::JournalPlace{true, *options.journalDir}
                                : measure::JournalPlaceFromEnvironment()),
      recorder_([this] { return place_; }),
      alarms_(recorder_, [this](const std::string& line) { Log(line); },
              [this](std::size_t sensor, bool on) {
                  if (publisher_) publish::SetAlarmState(*publisher_, sensor, on);
              }) {}

ThermometerLogger::~ThermometerLogger() { StopWorker(); }

int ThermometerLogger::Run() {
    if (const auto failed = Prepare()) return *failed;
    notifier_.Ready();
    if (const auto period = notifier_.WatchdogPeriod()) nextWatchdog_ = Clock::now() + *period;
    if (options_.port) {
        link_.comPortNumber.store(kFirstPort);
        Log("czekam na urządzenie " + *options_.port);
        StartLink();
    } else {
        BeginSearch(Clock::now());
    }
    for (;;) {
        pollfd watched{signals_.fd(), POLLIN, 0};
        const int ready = ::poll(&watched, 1, link::kReceiveTickMs);
        if (ready < 0 && errno != EINTR) {
            Log(std::string("błąd oczekiwania na zdarzenia: ") + std::strerror(errno));
            Shutdown(0);
            return kExitFailed;
        }
        if (ready > 0) {
            if (const int signal = signals_.Take()) {
                Shutdown(signal);
                return kExitDone;
            }
        }
        Tick(Clock::now());
    }
}

std::optional<int> ThermometerLogger::Prepare() {
    if (place_.enabled) {
        if (!measure::MakeJournalFolder(place_.folder) ||
            ::access(place_.folder.c_str(), W_OK | X_OK) != 0) {
            Log("nie można użyć folderu dziennika sesji " + place_.folder + ": " +
                std::strerror(errno));
            return kExitFailed;
        }
        // As the window does: rows in a folder others may change are never the user's own.
        const measure::FolderCheck check = measure::CheckJournalFolder(place_.folder);
        if (!check.ok()) {
            Log("nie można użyć folderu dziennika sesji " + check.path + ": " +
                measure::TrustReason(check.trust));
            return kExitFailed;
        }
        Log("dziennik sesji w folderze " + place_.folder);
    } else {
        Log("dziennik sesji wyłączony (ZEK6418_JOURNAL=0)");
    }
    if (options_.output) {
        // Tried at once, so a wrong path is said before the first record, not after it.
        const measure::CreatedJournal opened = OpenForAppending(*options_.output);
        if (!opened.ok()) {
            Log("nie można otworzyć pliku pomiarów " + *options_.output + ": " +
                std::strerror(opened.systemError));
            return kExitFailed;
        }
        ::close(opened.fd);
        output_ = OutputWriter(*options_.output);
        Log("rekordy dopisywane też do pliku " + *options_.output);
    }
    LoadSettings();
    if (const auto failed = StartPublisher()) return failed;
    // --port names the one device: the port registry then holds it alone, as COM1, so the
    // worker opens it again by the same path whatever it points to after a replug.
    if (options_.port && ::setenv(serial::kPortsVariable, options_.port->c_str(), 1) != 0) {
        Log(std::string("nie można ustawić portu: ") + std::strerror(errno));
        return kExitFailed;
    }
    return std::nullopt;
}

// The names, alarm limits and broker, before the first record: the file is read once. A file
// that cannot be read is no reason not to measure: the logger then measures without them.
void ThermometerLogger::LoadSettings() {
    const std::string path =
        options_.config ? *options_.config : settings::SettingsPathFromEnvironment();
    if (path.empty()) {
        Log("brak pliku ustawień (nie ustawiono HOME): pomiary bez nazw czujników i alarmów");
        return;
    }
    const settings::LoadedSettings loaded = settings::LoadSettingsFile(path);
    if (loaded.unreadable) {
        Log("nie można odczytać pliku ustawień " + path + ": " +
            std::strerror(loaded.systemError) + "; pomiary bez nazw czujników i alarmów");
        return;
    }
    if (loaded.original.empty() && ::access(path.c_str(), F_OK) != 0) {
        Log("brak pliku ustawień " + path + ": pomiary bez nazw czujników i alarmów");
        return;
    }
    settings_ = loaded.settings;
    Log("plik ustawień: " + path);
    for (const settings::LineProblem& problem : loaded.problems) {
        Log("plik ustawień " + path + ", wiersz " + std::to_string(problem.line) + ": " +
            settings::LineFaultText(problem.fault) + "; pominięty");
    }
    if (const auto warning = publish::SettingsPasswordWarning(settings_.mqtt.url, path)) {
        Log(*warning);
    }
    alarms_.Configure(settings_);
}

std::optional<int> ThermometerLogger::StartPublisher() {
    node_ = publish::ConfiguredNodeName(settings_.mqtt);
    const std::string url = options_.mqtt ? *options_.mqtt : settings_.mqtt.url;
    if (url.empty()) return std::nullopt;
    const publish::BrokerUrlParse broker = publish::ParseBrokerUrl(url);
    if (!broker.url) {
        Log("[mqtt] url: " + broker.error);
        return kExitUsage;
    }
    publish::PublisherSettings publishing = publish::ConfiguredPublisher(
        *broker.url, settings_.mqtt, settings_.names, settings_.limits);
    publishing.onConnectionChange = [this](const publish::ConnectionChange& change) {
        const std::lock_guard<std::mutex> lock(connectionMutex_);
        connectionLines_.push_back(change.message);
    };
    publish::PublisherStart started = publish::MqttPublisher::Start(std::move(publishing));
    if (!started.publisher) {
        Log(started.error);
        return kExitFailed;
    }
    publisher_ = std::move(started.publisher);
    // Off at the start; from here on each change comes from the alarms' state change.
    publish::SetAlarmStates(*publisher_, alarms_.States());
    Log(publish::PublishingLine(*broker.url, node_));
    return std::nullopt;
}

void ThermometerLogger::Tick(Clock::time_point now) {
    if (nextSearchStep_ && now >= *nextSearchStep_) {
        nextSearchStep_.reset();
        link::DiscoveryStep(link_, *this);
        // The step armed no next step and started no link: no port answered.
        if (!nextSearchStep_ && !worker_) {
            if (!searchFoundNothing_) {
                Log("nie znaleziono termometru na portach COM; szukam dalej co 2 s");
                searchFoundNothing_ = true;
            }
            nextSearch_ = now + kRetryPeriod;
        }
    }
    if (nextSearch_ && now >= *nextSearch_) BeginSearch(now);
    ProcessReceived();
    LogConnectionChanges();
    WatchPort(now);
    alarms_.Tick(now);
    if (nextTrigger_ && now >= *nextTrigger_) {
        if (portSeenOpen_) link_.QueueTrigger();
        nextTrigger_ = now + std::chrono::seconds(*options_.intervalSeconds);
    }
    if (nextWatchdog_ && now >= *nextWatchdog_) {
        notifier_.WatchdogAlive();
        nextWatchdog_ = now + *notifier_.WatchdogPeriod();
    }
}

void ThermometerLogger::BeginSearch(Clock::time_point when) {
    nextSearch_.reset();
    link_.comPortNumber.store(kFirstPort);
    nextSearchStep_ = when;
}

void ThermometerLogger::WatchPort(Clock::time_point now) {
    if (!worker_) return;
    const bool open = link_.portOpen.load() != 0;
    if (open == portSeenOpen_) return;
    portSeenOpen_ = open;
    if (open) {
        nextSearch_.reset();
        searchFoundNothing_ = false;
        Log((everOpen_ ? "urządzenie znów dostępne: " : "port otwarty: ") + PortName());
        everOpen_ = true;
        alarms_.PortOpened(now);
        if (options_.intervalSeconds) nextTrigger_ = now;
        return;
    }
    Log("utracono urządzenie " + PortName() + "; ponowna próba co 2 s");
    nextTrigger_.reset();
    // Without --port the device may come back under another name: after a retry period
    // without it, the ports are searched again (unless it is back under the same name first).
    if (!options_.port) nextSearch_ = now + kRetryPeriod;
}

void ThermometerLogger::ProcessReceived() {
    if (!worker_) return;
    const std::uint64_t storedBefore = table_.RecordsStored();
    link_.TakePending([this](std::string_view pending) {
        return measure::ParsePending(pending, table_).consumed;
    });
    const auto records = static_cast<std::size_t>(table_.RecordsStored() - storedBefore);
    if (records > 0) HandOver(records);
    ReportFaults();
}

void ThermometerLogger::HandOver(std::size_t records) {
    // The one place new records go on from: the journal, the alarms, the --output file, the
    // publisher and standard output.
    recorder_.RecordsStored(table_, records);
    alarms_.RecordsStored(table_, records, Clock::now());
    if (output_) {
        std::string bytes = output_->SpareBuffer();
        measure::AppendLatestRecords(table_, records, bytes);
        output_->Append(*options_.output, std::move(bytes), std::time(nullptr));
    }
    PublishLatest(records);
    // The records are on their way to disk; the table only needs to hold a tick's worth, so
    // it is emptied before it grows (the window's table grows to 65,534 rows).
    if (table_.RowCount() >= measure::MeasurementTable::kInitialRows) table_.ClearTable();
}

void ThermometerLogger::PublishLatest(std::size_t records) {
    if (!publisher_ && !options_.influx) return;
    // The computer's clock at reception: the thermometer's own time field has no date.
    const auto received = std::chrono::system_clock::now();
    const std::vector<std::string> names(settings_.names.begin(), settings_.names.end());
    for (const auto& values : chart::LatestRecordValues(table_, records)) {
        // Only hands the record over; the publisher's own thread does the network.
        if (publisher_) publisher_->PublishRecord(values);
        if (options_.influx) {
            std::cout << publish::InfluxRecord(node_, names, values, received) << std::flush;
        }
    }
}

void ThermometerLogger::LogConnectionChanges() {
    std::vector<std::string> lines;
    {
        const std::lock_guard<std::mutex> lock(connectionMutex_);
        lines.swap(connectionLines_);
    }
    for (const std::string& line : lines) Log(line);
}

void ThermometerLogger::ReportFaults() {
    if (const auto fault = recorder_.TakeFault()) {
        Log("nie można zapisywać dziennika sesji pomiarowej " + fault->path + ": " +
            measure::FaultReason(*fault) + "; pomiary tej sesji nie trafiają do dziennika");
    }
    if (const auto fault = output_ ? output_->TakeFault() : std::nullopt) {
        Log("nie można dopisywać do pliku pomiarów " + *options_.output + ": " +
            measure::FaultReason(*fault) + "; dziennik sesji jest nadal zapisywany");
    }
}

void ThermometerLogger::StopWorker() {
    if (!worker_) return;
    link_.StopAndWait(kWorkerStopBound);
    if (workerThread_.joinable()) workerThread_.join();
    worker_.reset();
    portSeenOpen_ = false;
}

void ThermometerLogger::Shutdown(int signal) {
    notifier_.Stopping();
    if (signal != 0) Log(std::string("koniec pracy na sygnał ") + StopSignalName(signal));
    ProcessReceived();
    if (publisher_) {
        publisher_->Stop(kPublisherStopBound);
        LogConnectionChanges();
    }
    // The worker closes the port, which gets its former settings back.
    StopWorker();
    recorder_.Close();
    if (output_) output_->Shutdown(kOutputCloseBound);
    ReportFaults();
}

void ThermometerLogger::Log(const std::string& line) { log_ << line << std::endl; }

std::string ThermometerLogger::PortName() const {
    if (options_.port) return *options_.port;
    const int number = link_.comPortNumber.load();
    const auto path = serial::ComDevicePath(number);
    return "COM" + std::to_string(number) + (path ? " (" + *path + ")" : std::string());
}

void ThermometerLogger::StopLinkForNewSearch() {
    ProcessReceived();
    recorder_.EndSession();
    StopWorker();
}

void ThermometerLogger::ShowStatus(bool, const std::string&) {
    // The window's status field; the logger says what it found once StartLink runs.
}

void ThermometerLogger::StopScanTimer() { nextSearchStep_.reset(); }

void ThermometerLogger::StartScanTimer(int ms) {
    nextSearchStep_ = Clock::now() + std::chrono::milliseconds(ms);
}

void ThermometerLogger::StartLink() {
    link_.PrepareLink();
    if (!options_.port) Log("znaleziono termometr: " + PortName());
    // --port: the device is tried again every retry period after a loss. A found port is
    // tried again as often as the window does, so a device back under the same name resumes
    // before the next search (a search's probe would cost the records it discards).
    const int reopenPauseMs =
        options_.port ? static_cast<int>(kRetryPeriod.count()) : link::kReopenPauseMs;
    worker_ = std::make_unique<link::ReceiveWorker>(link_, reopenPauseMs);
    workerThread_ = std::thread([worker = worker_.get()] { worker->Run([] { return false; }); });
}

}  // namespace zek::logger
