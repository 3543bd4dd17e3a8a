// zek6418-logger: the thermometer's records to the session journal, without a window.

#include <iostream>
#include <variant>

#include "logger/logger_options.h"
#include "logger/service_notifier.h"
#include "logger/stop_signals.h"
#include "logger/thermometer_logger.h"

int main(int argc, char** argv) {
    using namespace zek::logger;
    // Before anything can start a thread: the stop signals stay blocked in every thread.
    StopSignals signals;
    const auto read = ReadCommandLine(argc, argv, std::cout, std::cerr);
    if (const int* status = std::get_if<int>(&read)) return *status;
    if (!signals.ok()) {
        std::cerr << "nie można przechwycić sygnałów zatrzymania\n";
        return kExitFailed;
    }
    ServiceNotifier notifier;
    ThermometerLogger logger(std::get<LoggerOptions>(read), signals, notifier, std::cerr);
    return logger.Run();
}
