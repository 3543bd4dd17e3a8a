#include "publish/broker_url.h"

#include <gtest/gtest.h>

namespace zek::publish {
namespace {

struct GoodUrl {
    const char* text;
    bool tls;
    const char* host;
    int port;
    const char* user;
    std::optional<std::string> password;
    const char* redacted;
};

TEST(BrokerUrl, ReadsEachPartAndRedactsThePassword) {
    const GoodUrl cases[] = {
        {"mqtt://broker.lab", false, "broker.lab", 1883, "", std::nullopt, "mqtt://broker.lab:1883"},
        {"mqtts://broker.lab", true, "broker.lab", 8883, "", std::nullopt, "mqtts://broker.lab:8883"},
        {"mqtt://10.0.0.5:1884", false, "10.0.0.5", 1884, "", std::nullopt, "mqtt://10.0.0.5:1884"},
        {"mqtt://ha@h", false, "h", 1883, "ha", std::nullopt, "mqtt://ha@h:1883"},
        {"mqtts://ha:tajne@h:8884", true, "h", 8884, "ha", "tajne", "mqtts://ha:***@h:8884"},
        // Percent-encoded and bare "@" and ":" in the password; an empty password is one.
        {"mqtt://j%C3%B3zef:p%40ss%3Aw@h", false, "h", 1883, "józef", "p@ss:w",
         "mqtt://józef:***@h:1883"},
        {"mqtt://u:a@b:c@h", false, "h", 1883, "u", "a@b:c", "mqtt://u:***@h:1883"},
        {"mqtt://u:@h", false, "h", 1883, "u", "", "mqtt://u:***@h:1883"},
        {"mqtt://[::1]:1999", false, "::1", 1999, "", std::nullopt, "mqtt://[::1]:1999"},
        {"mqtt://[fe80::1]", false, "fe80::1", 1883, "", std::nullopt, "mqtt://[fe80::1]:1883"},
    };
    for (const GoodUrl& c : cases) {
        SCOPED_TRACE(c.text);
        const BrokerUrlParse parse = ParseBrokerUrl(c.text);
        ASSERT_TRUE(parse.url) << parse.error;
        EXPECT_EQ(parse.url->tls, c.tls);
        EXPECT_EQ(parse.url->host, c.host);
        EXPECT_EQ(parse.url->port, c.port);
        EXPECT_EQ(parse.url->user, c.user);
        EXPECT_EQ(parse.url->password, c.password);
        EXPECT_EQ(RedactedBrokerUrl(*parse.url), c.redacted);
    }
}

TEST(BrokerUrl, RefusesBadUrlsWithoutRepeatingWhatWasWritten) {
    // Each one holds the word "sekret" where a password might be: no message may show it.
    const char* const cases[] = {
        "http://u:sekret@h",
        "MQTT://u:sekret@h",
        "sekret",
        "mqtt://u:sekret@",
        "mqtt://:sekret@h",
        "mqtt://u:sekret%4@h",
        "mqtt://u:sekret%zz@h",
        "mqtt://u%g1:sekret@h",
        "mqtt://u:sekret@h:",
        "mqtt://u:sekret@h:0",
        "mqtt://u:sekret@h:65536",
        "mqtt://u:sekret@h:18x3",
        "mqtt://u:sekret@h:1883/path",
        "mqtt://u:sekret@h/",
        "mqtt://u:sekret@h?x=1",
        "mqtt://u:sekret@bro ker",
        "mqtt://u:sekret@[::1",
        "mqtt://u:sekret@[::1]x",
        "mqtt://u:sekret@[sekret]",
        "mqtt://u:sekret",  // the "@host" forgotten: the "port" is the password
        "mqtt://u:sekret@h:sekret",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const BrokerUrlParse parse = ParseBrokerUrl(text);
        EXPECT_FALSE(parse.url);
        EXPECT_EQ(parse.error.rfind("Niepoprawny adres brokera MQTT: ", 0), 0u) << parse.error;
        EXPECT_EQ(parse.error.find("sekret"), std::string::npos) << parse.error;
    }
}

}  // namespace
}  // namespace zek::publish
