// The simulator's controller on its own: what it answers to what.

#include "link/ctrlsim/controller_model.h"

#include <gtest/gtest.h>

namespace ctrlsim {
namespace {

using namespace std::chrono_literals;

// Joins the bytes and drops delays and burst flags; tests that depend on those look at the
// emissions themselves.
std::string sent(const std::vector<Emission>& emissions) {
    std::string all;
    for (const auto& e : emissions) all += e.bytes;
    return all;
}

ControllerConfig threeValues() {
    ControllerConfig config;
    config.table = {1.0f, 0.5f, -3.0f};
    config.valuesPerLine = 2;
    return config;
}

TEST(ControllerModel, EncodesTheControllerReal) {
    EXPECT_EQ(encodeReal(1.0f), "01800000");
    EXPECT_EQ(encodeReal(0.5f), "00800000");
    // 0.25 is 0.5 * 2^-1, and -1 in seven bits is 7F.
    EXPECT_EQ(encodeReal(0.25f), "7F800000");
    EXPECT_EQ(encodeReal(-3.0f), "82C00000");
    EXPECT_EQ(encodeReal(0.0f), "00000000");
    EXPECT_EQ(dataLine({"01800000"}), "D040180000081\r\n");
}

// The request asks for 5 values from index 1, but the table ends after index 2, so one line with
// two values answers it.
TEST(ControllerModel, RangeTransfer) {
    ControllerModel controller(threeValues());
    EXPECT_EQ(sent(controller.receive("\x06\x06")), "\x06");
    EXPECT_EQ(sent(controller.receive("R")), "\x06");
    EXPECT_EQ(sent(controller.receive("80\r\n")), "\x06");
    // Values 1 and 2 in one line: bytes 00 80 00 00 82 C0 00 00, sum C2.
    EXPECT_EQ(sent(controller.receive("D040001000506\r\n")),
              "D0800800000"
              "82C00000C2\r\n");
    EXPECT_EQ(sent(controller.receive("\x15")),
              "D0800800000"
              "82C00000C2\r\n");  // again
    // The only data line is acknowledged, which brings the end line. The transfer counts as ended
    // only when that is acknowledged too.
    EXPECT_EQ(sent(controller.receive("\x06")), "E\r\n");
    EXPECT_FALSE(controller.transferEnded());
    EXPECT_EQ(sent(controller.receive("\x06")), "");
    EXPECT_TRUE(controller.transferEnded());
}

TEST(ControllerModel, RefusesABadRangeRequestAndMessagesOutOfOrder) {
    ControllerModel controller(threeValues());
    EXPECT_EQ(sent(controller.receive("80\r\n")), "\x15");  // no start message yet
    controller.receive("R");
    controller.receive("80\r\n");
    // The data bytes add up to 00 + 01 + 00 + 05 = 06, not 0B.
    EXPECT_EQ(sent(controller.receive("D04000100050B\r\n")), "\x15");  // checksum
    EXPECT_EQ(controller.log().back(), "?D04000100050B");
}

// Each R takes the next scripted answer, whether or not the one before it was accepted.
TEST(ControllerModel, ScriptedAnswersAreUsedUpInOrder) {
    ControllerConfig config = threeValues();
    config.answers[Message::start] = {Answer{Answer::nak}, Answer{Answer::hold, 20s},
                                      Answer{Answer::silent}};
    ControllerModel controller(config);
    EXPECT_EQ(sent(controller.receive("R")), "\x15");
    auto held = controller.receive("R");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].bytes, "\x13");
    EXPECT_EQ(held[1].bytes, "\x11");
    EXPECT_EQ(held[1].after, 20s);
    EXPECT_EQ(sent(controller.receive("R")), "");
    // The queue is empty now, so the answer is a plain ACK.
    EXPECT_EQ(sent(controller.receive("R")), "\x06");
}

TEST(ControllerModel, WholeTableAndLineFaults) {
    ControllerConfig config = threeValues();
    config.lineFaults[1] = {LineFault::badChecksum, LineFault::burst};
    ControllerModel controller(config);
    controller.receive("R");
    // The checksum of 01 80 00 00 00 80 00 00 is 01; the first copy has 02.
    EXPECT_EQ(sent(controller.receive("20\r\n")), "D08018000000080000002\r\n");
    auto burst = controller.receive("\x15");
    EXPECT_EQ(sent(burst),
              "D080000000000000000"
              "00\r\nD08018000000080000001\r\n");
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_TRUE(burst[0].inOneBurst);
    // Both faults are used up, so the third copy is the good line.
    EXPECT_EQ(sent(controller.receive("\x15")), "D08018000000080000001\r\n");
    // The last value fills a line alone: 82 + C0 is 142, and modulo 256 leaves 42.
    EXPECT_EQ(sent(controller.receive("\x06")), "D0482C0000042\r\n");
}

}  // namespace
}  // namespace ctrlsim
