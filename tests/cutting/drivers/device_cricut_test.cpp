// The legacy Cricut driver: runs that cannot start, sending with acknowledgements, the status
// query, and the bounded waits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cutting/catalogue/cutter_cricut.h"
#include "cutting/drivers/device_cricut.h"
#include "tests/support/cut_rig.h"

namespace {

using tarnix::cutting::CricutCommand;
using tarnix::test::CutRig;
using tarnix::test::five_points;

// A link whose reader answers from the writes it sees, on the writing thread.
class FakeLink : public tarnix::cutting::CricutLink {
public:
    FakeLink(CQB_VemoDeviceCricut& device, std::vector<std::vector<std::uint8_t>>& writes)
        : device_(device), writes_(writes) {}
    bool WriteByte(std::uint8_t byte) override {
        writes_.push_back({byte});
        pending_.push_back(byte);
        if (answer) {
            const std::vector<std::uint8_t> reply = answer(pending_);
            if (!reply.empty()) {
                pending_.clear();
                device_.ReceiveBytes(reply.data(), reply.size());
            }
        }
        return true;
    }
    // Given the bytes since the last answer; a reply to send, or nothing yet.
    std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> answer;

private:
    CQB_VemoDeviceCricut& device_;
    std::vector<std::vector<std::uint8_t>>& writes_;
    std::vector<std::uint8_t> pending_;
};

class CricutDriverTest : public ::testing::Test {
protected:
    FakeLink* attach() {
        auto link = std::make_unique<FakeLink>(device, writes);
        FakeLink* raw = link.get();
        device.SetLink(std::move(link));
        return raw;
    }

    CutRig rig;
    CQB_VemoDeviceCricut device;
    std::vector<std::vector<std::uint8_t>> writes;
};

TEST_F(CricutDriverTest, RunWithoutALinkEndsNotFound) {
    device.SetSleeper(&rig.sleeper);
    CQB_VemoCutJob* job = rig.add_job(five_points());
    EXPECT_FALSE(rig.run(device, job));
    EXPECT_EQ(device.errorCode, 19);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(device.cutter, device.GetOwnCutter());
    ASSERT_FALSE(rig.progress.messages.empty());
    EXPECT_EQ(rig.progress.messages.front(), 157);
}

TEST_F(CricutDriverTest, RunToAFileIsRefusedWithoutTouchingIt) {
    device.SetSleeper(&rig.sleeper);
    rig.temp.write("out.plt", "keep");
    rig.temp.write("out.txt", "keep too");
    const CQB_FilePath path(rig.temp.wat("out.txt"));
    device.SetOutputPath(&path);
    CQB_VemoCutJob* job = rig.add_job(five_points());
    EXPECT_FALSE(rig.run(device, job));
    EXPECT_EQ(device.errorCode, 1);
    EXPECT_EQ(rig.temp.read("out.plt"), "keep");
    EXPECT_EQ(rig.temp.read("out.txt"), "keep too");
}

TEST_F(CricutDriverTest, SendCommandsWritesBytesOneByOneAndTakesEachAckWhole) {
    device.SetSleeper(&rig.sleeper);
    FakeLink* link = attach();
    // Commands of three bytes; each is answered with a length byte 3 and two bytes.
    link->answer = [](const std::vector<std::uint8_t>& seen) {
        return seen.size() == 3 ? std::vector<std::uint8_t>{3, 0xAA, 0xBB}
                                : std::vector<std::uint8_t>{};
    };
    device.commands = {{2, {1, 2, 3}}, {3, {4, 5, 6}}, {4, {7, 8, 9}}};
    EXPECT_TRUE(device.SendCommands(&rig.progress));
    ASSERT_EQ(writes.size(), 9u);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        ASSERT_EQ(writes[i].size(), 1u);
        EXPECT_EQ(writes[i][0], i + 1);
    }
    EXPECT_EQ(rig.progress.steps, 3);
    EXPECT_EQ(device.QueuedReplyBytes(), 0u);
    EXPECT_EQ(device.errorCode, 0);
}

TEST_F(CricutDriverTest, SkipAndNoAckCodes) {
    device.SetSleeper(&rig.sleeper);
    FakeLink* link = attach();
    // Only the code 2 command is answered; code 6 waits for nothing.
    link->answer = [](const std::vector<std::uint8_t>& seen) {
        return seen == std::vector<std::uint8_t>{0x20} ? std::vector<std::uint8_t>{1}
                                                       : std::vector<std::uint8_t>{};
    };
    device.ackTimeoutMs = 50;
    // Code 9 is replaced by the command after it.
    device.commands = {{9, {0x90}}, {2, {0x20}}, {6, {0x60}}};
    EXPECT_TRUE(device.SendCommands(&rig.progress));
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][0], 0x20);
    EXPECT_EQ(writes[1][0], 0x60);
    EXPECT_EQ(rig.progress.steps, 2);
}

TEST_F(CricutDriverTest, CancelSendsTheLastCommandWithoutWaiting) {
    device.SetSleeper(&rig.sleeper);
    FakeLink* link = attach();
    // The first command is answered, and the cut is cancelled meanwhile.
    link->answer = [this](const std::vector<std::uint8_t>& seen) {
        rig.progress.cancel = true;
        return seen.size() == 1 ? std::vector<std::uint8_t>{1} : std::vector<std::uint8_t>{};
    };
    device.commands = {{2, {0x21}}, {3, {0x31}}, {4, {0x41}}};
    EXPECT_TRUE(device.SendCommands(&rig.progress));
    EXPECT_EQ(device.errorCode, 6);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0][0], 0x21);
    EXPECT_EQ(writes[1][0], 0x41);
    EXPECT_EQ(rig.progress.steps, 1);
    EXPECT_EQ(rig.sleeper.pauses, (std::vector<std::uint32_t>{10, 200, 200}));
}

TEST_F(CricutDriverTest, SilentLinkStopsAfterTheBoundedWait) {
    device.SetSleeper(&rig.sleeper);
    attach();
    device.ackTimeoutMs = 50;
    device.commands = {{2, {1, 2}}, {3, {3, 4}}};
    EXPECT_FALSE(device.SendCommands(&rig.progress));
    EXPECT_EQ(device.errorCode, 1);
    EXPECT_EQ(writes.size(), 2u);
    EXPECT_EQ(rig.progress.steps, 0);
    EXPECT_EQ(tarnix::cutting::kCricutAckTimeoutMs, 5000u);
    EXPECT_EQ(tarnix::cutting::kCricutStatusTimeoutMs, 3000u);
}

TEST_F(CricutDriverTest, StatusReply) {
    struct Case {
        std::vector<std::uint8_t> reply;
        bool answered;
        bool mat;
    };
    const Case cases[] = {
        {{4, 0, 0, 0, 1}, true, true}, {{4, 0, 0, 1, 0}, true, false}, {{0}, false, false},
        {{3, 0, 0, 1}, false, false},  {{11}, false, false},
    };
    for (const Case& c : cases) {
        writes.clear();
        FakeLink* link = attach();
        link->answer = [&c](const std::vector<std::uint8_t>& seen) {
            const std::vector<std::uint8_t> query{4, 20, 0, 0, 0};
            return seen.size() >= 5 && std::equal(query.begin(), query.end(), seen.end() - 5)
                       ? c.reply
                       : std::vector<std::uint8_t>{};
        };
        device.SetSleeper(&rig.sleeper);
        device.statusTimeoutMs = 50;
        device.matLoaded = !c.mat;
        EXPECT_EQ(device.CheckStatus(), c.answered);
        if (c.answered) {
            EXPECT_EQ(device.matLoaded, c.mat);
        }
        EXPECT_FALSE(device.statusTimedOut);
        ASSERT_EQ(writes.size(), 10u);
        EXPECT_EQ(writes[1][0], 33);
        EXPECT_EQ(writes[6][0], 20);
    }
}

TEST_F(CricutDriverTest, StatusCheckBeforeCodeOneTimesOut) {
    device.SetSleeper(&rig.sleeper);
    attach();
    device.statusTimeoutMs = 50;
    device.commands = {{1, {0x10}}};
    EXPECT_FALSE(device.SendCommands(&rig.progress));
    EXPECT_EQ(device.errorCode, 1);
    EXPECT_TRUE(device.statusTimedOut);
}

}  // namespace
