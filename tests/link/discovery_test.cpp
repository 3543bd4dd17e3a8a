/*
 * Runs DiscoveryStep against pseudo-terminal pairs listed as COM ports, then compares the ordered
 * calls it makes and the port number it leaves in LinkShared with the expected ones.
 * RecordedActions turns each request into a line of text, so one list comparison checks content
 * and order together. A step probes and takes the reply before it returns, so ProbeAnswerer has to
 * be running on its own thread beforehand.
 */
#include "link/discovery.h"
#include "link/probe_reply.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "link_test_support.h"
#include "support/pty_pair.h"

namespace zek::link {
namespace {

using test::PortList;
using test::PtyPair;
using test::ScopedPorts;
using test::WorkerThread;

const std::string kRecord = "N:0001 Time:12:00:00 T1=+21.5C T2=+21.7C";

// Records what a step asks of the program around it, in order.
class RecordedActions : public DiscoveryActions {
public:
    explicit RecordedActions(LinkShared& shared) : shared_(shared) {}

    // The hook runs after RequestStop, so a test can wait in it for a worker that has already been
    // told to end.
    void StopLinkForNewSearch() override {
        calls.push_back("stop link");
        shared_.RequestStop();
        if (onStopLink) onStopLink();
    }
    // The prefix tells a replaced status from an extended one: the text "  OK" with clear false is
    // logged as "append   OK", with three spaces.
    void ShowStatus(bool clear, const std::string& text) override {
        calls.push_back(std::string(clear ? "show " : "append ") + text);
    }
    void StopScanTimer() override { calls.push_back("stop scan"); }
    void StartScanTimer(int ms) override { calls.push_back("scan in " + std::to_string(ms)); }
    void StartLink() override {
        calls.push_back("start link on COM" + std::to_string(shared_.comPortNumber.load()));
    }

    std::vector<std::string> calls;
    std::function<void()> onStopLink;

private:
    LinkShared& shared_;
};

using Calls = std::vector<std::string>;

// Plays the thermometer: waits for the probe, then answers it once.
class ProbeAnswerer {
public:
    // The thread keeps a reference to device, so the pair must outlive this object; the reply is
    // copied.
    ProbeAnswerer(PtyPair& device, std::string reply)
        : probe_(std::async(std::launch::async, [&device, reply] {
              std::string probe;
              // While no one has the port open the device sees a hang-up, not a wait: it
              // looks again until the search opens the port and probes.
              test::WaitUntil([&] {
                  // Asks only for the bytes still missing: after a lone ">" the next round
                  // requests one, so a probe that arrives split is still put together.
                  probe += device.Receive(kProbeCommand.size() - probe.size(), 100);
                  return probe.size() == kProbeCommand.size();
              });
              if (probe == ">T") device.Send(reply);
              return probe;
          })) {}

    // Blocks until the thread has finished, and may be called only once, since get() gives up the
    // future's result.
    std::string ProbeSeen() { return probe_.get(); }

private:
    std::future<std::string> probe_;
};

class Discovery : public ::testing::Test {
protected:
    void TearDown() override { serial::CComm().ClosePort(); }

    LinkShared shared;
    RecordedActions actions{shared};
};

// The two absent ports come first, so silent is COM3 and thermometer is COM4. The first step
// passes COM1 and COM2 without a status, gets no answer on COM3 and leaves 4 for the second step,
// which starts past port 1 and does not stop the link again.
TEST_F(Discovery, ThermometerFoundAfterAbsentAndSilentPorts) {
    PtyPair silent;
    PtyPair thermometer;
    ASSERT_TRUE(silent.ok() && thermometer.ok());
    ScopedPorts ports(PortList(2, silent.slavePath() + ":" + thermometer.slavePath()));
    shared.comPortNumber = 1;

    DiscoveryStep(shared, actions);

    EXPECT_EQ(actions.calls, (Calls{"stop link", "show COM3", "stop scan", "scan in 110"}));
    EXPECT_EQ(shared.comPortNumber.load(), 4);
    EXPECT_EQ(silent.Receive(3, 1000), ">T") << "the probe is two bytes, no NUL";

    actions.calls.clear();
    ProbeAnswerer answerer(thermometer, kRecord);
    DiscoveryStep(shared, actions);

    EXPECT_EQ(answerer.ProbeSeen(), ">T");
    EXPECT_EQ(actions.calls, (Calls{"show COM4", "append   OK", "start link on COM4"}));
    EXPECT_EQ(shared.comPortNumber.load(), 4);
    EXPECT_FALSE(serial::comHandle().IsOpen()) << "the worker opens the port for itself";
}

TEST_F(Discovery, NoPortAtAll) {
    const std::string noSuchDevice = "/nonexistent/zek6418-com";
    std::string list = noSuchDevice;
    // Entry 1 is already in the list, so the loop adds entries 2 to kLastSearchedPort. One step
    // runs through them all and starts no scan timer.
    for (int port = 2; port <= kLastSearchedPort; ++port) list += ":" + noSuchDevice;
    ScopedPorts ports(list);
    shared.comPortNumber = 1;

    DiscoveryStep(shared, actions);

    EXPECT_EQ(actions.calls, (Calls{"stop link", std::string("show ") + kStatusNotFound}));
    EXPECT_EQ(shared.comPortNumber.load(), kLastSearchedPort + 1);
}

// The device is COM254. Noise makes the first step leave 255 and still schedule a scan; the second
// finds the number past the range and only reports that nothing was found.
TEST_F(Discovery, LastPortFailingEndsTheSearchAtTheNextStep) {
    PtyPair device;
    ASSERT_TRUE(device.ok());
    ScopedPorts ports(PortList(kLastSearchedPort - 1, device.slavePath()));
    shared.comPortNumber = kLastSearchedPort;
    ProbeAnswerer answerer(device, "no thermometer here, just noise");

    DiscoveryStep(shared, actions);
    answerer.ProbeSeen();
    DiscoveryStep(shared, actions);

    EXPECT_EQ(actions.calls, (Calls{"show COM254", "stop scan", "scan in 110",
                                    std::string("show ") + kStatusNotFound}));
    EXPECT_EQ(shared.comPortNumber.load(), kLastSearchedPort + 1);
}

// Replies at least 20 bytes long, so that the probe never waits out its time.
struct ReplyCase {
    const char* name;
    std::string reply;
    bool found;
};

class DiscoveryReply : public Discovery, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(DiscoveryReply, DecidesWhetherTheSearchEnds) {
    PtyPair device;
    ASSERT_TRUE(device.ok());
    ScopedPorts ports(device.slavePath());
    shared.comPortNumber = 1;
    ProbeAnswerer answerer(device, GetParam().reply);

    DiscoveryStep(shared, actions);

    EXPECT_EQ(answerer.ProbeSeen(), ">T");
    const Calls found{"stop link", "show COM1", "append   OK", "start link on COM1"};
    const Calls passedOver{"stop link", "show COM1", "stop scan", "scan in 110"};
    EXPECT_EQ(actions.calls, GetParam().found ? found : passedOver);
    EXPECT_EQ(shared.comPortNumber.load(), GetParam().found ? 1 : 2);
}

// The label's case matters: "TIME" ends the search, "Time:" alone does not. The last reply puts
// T1= at offset 20, just behind twenty filler bytes, and is passed over.
INSTANTIATE_TEST_SUITE_P(
    Replies, DiscoveryReply,
    ::testing::Values(ReplyCase{"Record", kRecord, true},
                      ReplyCase{"UpperCaseTime", "TIME 12:00:00 ......", true},
                      ReplyCase{"RecordTimeLabelOnly", "Time: 12:00:00 ......", false},
                      ReplyCase{"LabelAfterByte20", std::string(20, '.') + "T1=+21.5C", false}),
    [](const ::testing::TestParamInfo<ReplyCase>& replyCase) { return replyCase.param.name; });

// A search started while a link runs stops the worker first and finds the port it held.
TEST_F(Discovery, NewSearchTakesThePortBackFromTheRunningWorker) {
    PtyPair device;
    ASSERT_TRUE(device.ok());
    ScopedPorts ports(device.slavePath());
    shared.comPortNumber = 1;
    shared.PrepareLink();
    WorkerThread worker(shared);
    ASSERT_TRUE(test::WaitUntil([this] { return shared.linkActive.load() == 1; }));
    actions.onStopLink = [&worker] { ASSERT_TRUE(worker.WaitEnded()); };
    ProbeAnswerer answerer(device, kRecord);

    DiscoveryStep(shared, actions);

    EXPECT_EQ(answerer.ProbeSeen(), ">T");
    EXPECT_EQ(actions.calls,
              (Calls{"stop link", "show COM1", "append   OK", "start link on COM1"}));
    // StartLink only records the request here, so nothing sets the flag again after the stop.
    EXPECT_EQ(shared.linkActive.load(), 0);
}

}  // namespace
}  // namespace zek::link
