#pragma once
// Names the test's pseudo-terminals to the program through ZEK6418_PORTS for the life of
// the object, and puts the variable back as it was afterwards. Tests never reach the
// machine's own ports this way.

#include <cstdlib>
#include <optional>
#include <string>

#include "serial/port_registry.h"

namespace zek::test {

class ScopedPorts {
public:
    explicit ScopedPorts(const std::string& value) {
        if (const char* old = std::getenv(serial::kPortsVariable)) previous_ = old;
        Set(value);
    }
    ~ScopedPorts() {
        if (previous_) {
            Set(*previous_);
        } else {
            unsetenv(serial::kPortsVariable);
        }
    }
    ScopedPorts(const ScopedPorts&) = delete;
    ScopedPorts& operator=(const ScopedPorts&) = delete;

    void Set(const std::string& value) { setenv(serial::kPortsVariable, value.c_str(), 1); }

private:
    std::optional<std::string> previous_;
};

}  // namespace zek::test
