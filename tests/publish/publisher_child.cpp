// A process that publishes and is then killed by a test: the broker must send its last will.
// Usage: publisher_child PORT NODE. Prints "connected" once the broker has it.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "publish/broker_url.h"
#include "publish/mqtt_publisher.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    zek::publish::PublisherSettings settings;
    settings.broker = *zek::publish::ParseBrokerUrl(std::string("mqtt://127.0.0.1:") + argv[1]).url;
    settings.node = argv[2];
    settings.sensors.resize(8);
    settings.onConnectionChange = [](const zek::publish::ConnectionChange& change) {
        if (change.connected) {
            std::puts("connected");
            std::fflush(stdout);
        }
    };
    const zek::publish::PublisherStart start = zek::publish::MqttPublisher::Start(settings);
    if (!start.publisher) return 1;
    for (;;) ::pause();
}
