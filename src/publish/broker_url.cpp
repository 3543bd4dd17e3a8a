/*
 * Takes a broker URL apart into scheme, optional user and password, host and optional port, and
 * writes one back with the password hidden. ParseBrokerUrl cuts each part off the front of the
 * text, so a later step sees only what is left. The first bad part ends the parse with a Polish
 * message and no URL; a port that is not given leaves the number already in the result.
 */
#include "publish/broker_url.h"

#include <charconv>

namespace zek::publish {
namespace {

constexpr std::string_view kPlainScheme = "mqtt://";
constexpr std::string_view kTlsScheme = "mqtts://";

BrokerUrlParse Failure(std::string what) {
    return {std::nullopt, "Niepoprawny adres brokera MQTT: " + std::move(what) + "."};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns each % with its two hex digits into one byte and copies the rest: "a%40b" gives "a@b", as
// 4 * 16 + 0 is 64. A sequence cut short or with another character in it gives nullopt.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must be there: in "ab%4" the % is at 2 and the size is 4, so 2 + 2 >= 4
        // refuses it.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

bool IsHostCharacter(char c) {
    // Compared as unsigned: where char is signed, UTF-8 bytes from 0x80 up are negative and would
    // fail the test against 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte != 0x7F && c != '/' && c != '?' && c != '#' && c != '@' &&
           c != '[' && c != ']';
}

}  // namespace

BrokerUrlParse ParseBrokerUrl(std::string_view text) {
    BrokerUrl url;
    if (text.substr(0, kTlsScheme.size()) == kTlsScheme) {
        url.tls = true;
        url.port = kMqttsPort;
        text.remove_prefix(kTlsScheme.size());
    } else if (text.substr(0, kPlainScheme.size()) == kPlainScheme) {
        text.remove_prefix(kPlainScheme.size());
    } else {
        return Failure("musi zaczynać się od mqtt:// lub mqtts://");
    }

    // The last @ ends the user part, so a plain @ inside a password is accepted: "user:a@b@host"
    // gives the password "a@b".
    if (const std::size_t at = text.rfind('@'); at != std::string_view::npos) {
        const std::string_view userInfo = text.substr(0, at);
        text.remove_prefix(at + 1);
        const std::size_t colon = userInfo.find(':');
        // Split before decoding, so a %3A stays part of the user name. Without a colon, substr up
        // to npos takes the whole text.
        const std::optional<std::string> user = PercentDecoded(userInfo.substr(0, colon));
        if (!user) return Failure("zły znak % w nazwie użytkownika");
        if (user->empty()) return Failure("brak nazwy użytkownika przed @");
        url.user = *user;
        if (colon != std::string_view::npos) {
            url.password = PercentDecoded(userInfo.substr(colon + 1));
            if (!url.password) return Failure("zły znak % w haśle");
        }
    }

    std::optional<std::string_view> port;
    // An IPv6 address has colons of its own, so the brackets show where the port begins:
    // "[::1]:1884" gives the host "::1" and the port "1884".
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return Failure("brak ] po adresie IPv6");
        url.host = std::string(text.substr(1, close - 1));
        text.remove_prefix(close + 1);
        if (!text.empty() && text.front() != ':') return Failure("po adresie IPv6 może stać tylko :port");
        if (!text.empty()) port = text.substr(1);
        for (char c : url.host) {
            if (HexDigit(c) < 0 && c != ':' && c != '.') return Failure("zły znak w adresie IPv6");
        }
    } else {
        // The first colon ends the host. A bare "::1" therefore has an empty host and is refused
        // below.
        const std::size_t colon = text.find(':');
        url.host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) port = text.substr(colon + 1);
        for (char c : url.host) {
            if (!IsHostCharacter(c)) return Failure("zły znak w nazwie hosta (ścieżka, spacja?)");
        }
    }
    if (url.host.empty()) return Failure("brak nazwy hosta");
    if (port) {
        int number = 0;
        const char* last = port->data() + port->size();
        const auto [end, error] = std::from_chars(port->data(), last, number);
        // from_chars stops at the first character that is not a digit, so end must reach last:
        // "1883/x" stops at the slash and is refused. An empty or overflowing number sets error.
        if (error != std::errc() || end != last || number < 1 || number > 65535) {
            return Failure("port musi być liczbą od 1 do 65535");
        }
        url.port = number;
    }
    return {std::move(url), {}};
}

std::string RedactedBrokerUrl(const BrokerUrl& url) {
    std::string text(url.tls ? kTlsScheme : kPlainScheme);
    if (!url.user.empty()) {
        text += url.user;
        // The same three stars stand for every password, an empty one too, so its length does not
        // show.
        if (url.password) text += ":***";
        text += '@';
    }
    // The parser stores an IPv6 host without brackets; they are put back here, so "::1" with port
    // 1883 reads "[::1]:1883".
    const bool ipv6 = url.host.find(':') != std::string::npos;
    text += ipv6 ? "[" + url.host + "]" : url.host;
    text += ':' + std::to_string(url.port);
    return text;
}

}  // namespace zek::publish
