#pragma once
// Where the readings go: the broker named by `mqtt://[user[:password]@]host[:port]` or
// `mqtts://…` (TLS). The password stays inside BrokerUrl: neither an error nor the redacted
// form for logs ever holds it.

#include <optional>
#include <string>
#include <string_view>

namespace zek::publish {

constexpr int kMqttPort = 1883;
constexpr int kMqttsPort = 8883;

struct BrokerUrl {
    bool tls = false;
    std::string host;  // an IPv6 address without its brackets
    int port = kMqttPort;
    std::string user;  // empty: anonymous
    std::optional<std::string> password;
};

// The URL, or a Polish message saying what is wrong with it (never quoting the URL).
struct BrokerUrlParse {
    std::optional<BrokerUrl> url;
    std::string error;
};

// User and password are percent-decoded; "@" may also stand unencoded in the password, as the
// last "@" ends the user part.
BrokerUrlParse ParseBrokerUrl(std::string_view text);

// The URL for logs and messages: the password, when there is one, as "***".
std::string RedactedBrokerUrl(const BrokerUrl& url);

}  // namespace zek::publish
