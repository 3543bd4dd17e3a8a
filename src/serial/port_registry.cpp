#include "serial/port_registry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include <libserialport.h>

namespace zek::serial {
namespace {

std::vector<std::string> SplitPortList(std::string_view list) {
    std::vector<std::string> paths;
    if (list.empty()) return paths;
    for (;;) {
        const auto colon = list.find(':');
        paths.emplace_back(list.substr(0, colon));
        if (colon == std::string_view::npos) return paths;
        list.remove_prefix(colon + 1);
    }
}

// libserialport is asked for the list only: it knows which device nodes have hardware
// behind them, but it refuses pseudo-terminals, so it cannot be the port layer itself.
std::vector<std::string> SystemDevices() {
    std::vector<std::string> paths;
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK) return paths;
    for (sp_port** port = ports; *port != nullptr; ++port) {
        if (const char* name = sp_get_port_name(*port)) paths.emplace_back(name);
    }
    sp_free_port_list(ports);
    SortComDevices(paths);
    return paths;
}

int DeviceGroup(std::string_view path) {
    constexpr std::string_view kGroupPrefixes[] = {"/dev/ttyUSB", "/dev/ttyACM"};
    int group = 0;
    for (const auto prefix : kGroupPrefixes) {
        if (path.substr(0, prefix.size()) == prefix) return group;
        ++group;
    }
    return group;
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The run of digits at the start of `text`, without leading zeros; `text` moves past it.
std::string_view TakeNumber(std::string_view& text) {
    std::size_t end = 0;
    while (end < text.size() && IsDigit(text[end])) ++end;
    std::string_view number = text.substr(0, end);
    text.remove_prefix(end);
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    return number;
}

// Compares text character by character and runs of digits by their value.
int NaturalCompare(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            const auto numberA = TakeNumber(a);
            const auto numberB = TakeNumber(b);
            // Without leading zeros, the longer number is the larger one.
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size() ? -1 : 1;
            if (const int order = numberA.compare(numberB); order != 0) return order;
            continue;
        }
        const auto charA = static_cast<unsigned char>(a.front());
        const auto charB = static_cast<unsigned char>(b.front());
        if (charA != charB) return charA < charB ? -1 : 1;
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    return a.empty() ? (b.empty() ? 0 : -1) : 1;
}

}  // namespace

void SortComDevices(std::vector<std::string>& paths) {
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        const int groupA = DeviceGroup(a);
        const int groupB = DeviceGroup(b);
        if (groupA != groupB) return groupA < groupB;
        if (const int order = NaturalCompare(a, b); order != 0) return order < 0;
        return a < b;  // "ttyS01" and "ttyS1" still get a fixed order
    });
}

std::vector<std::string> ComDevices() {
    if (const char* named = std::getenv(kPortsVariable)) return SplitPortList(named);
    return SystemDevices();
}

std::optional<std::string> ComDevicePath(int number) {
    const auto devices = ComDevices();
    if (number < 1 || static_cast<std::size_t>(number) > devices.size()) return std::nullopt;
    const std::string& path = devices[static_cast<std::size_t>(number) - 1];
    if (path.empty()) return std::nullopt;
    return path;
}

}  // namespace zek::serial
