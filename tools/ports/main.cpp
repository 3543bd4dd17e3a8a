// zek6418-ports: prints which device is which COM number for the program, in the program's
// own order (ZEK6418_PORTS when set, otherwise the machine's serial devices).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "serial/port_registry.h"

int main() {
    const std::vector<std::string> devices = zek::serial::ComDevices();
    if (std::getenv(zek::serial::kPortsVariable)) {
        std::printf("(from %s)\n", zek::serial::kPortsVariable);
    }
    if (devices.empty()) {
        std::printf("no serial ports found\n");
        return 0;
    }
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (!devices[i].empty()) std::printf("COM%zu  %s\n", i + 1, devices[i].c_str());
    }
    return 0;
}
