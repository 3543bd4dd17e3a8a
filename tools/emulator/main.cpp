// zek6418-emu: a ZEK6418 thermometer on a pseudo-terminal, for tests, benchmarks and demos.

#include <cstdio>

#include "emulator/emulator_options.h"
#include "emulator/thermometer_emulator.h"

int main(int argc, char* argv[]) {
    // A program can be started with argc 0, and argv[0] is then null.
    const char* programName = argc > 0 ? argv[0] : "zek6418-emu";
    const zek::emu::OptionsParseResult parsed = zek::emu::ParseOptions(argc, argv);
    // Must come before the test of options, which are empty for help as well: --help would
    // otherwise end as a usage error with no message.
    if (parsed.helpRequested) {
        std::fputs(zek::emu::UsageText(programName).c_str(), stdout);
        return zek::emu::kExitSuccess;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s (see --help)\n", programName, parsed.error.c_str());
        return zek::emu::kExitUsage;
    }
    zek::emu::ThermometerEmulator emulator(*parsed.options);
    return emulator.Run();
}
