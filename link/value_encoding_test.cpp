/*
 * Checks the decoding of single reals and the way storeValues picks values out of collected lines.
 * The decoding is compared with fixed examples and with the simulator's encoder. For storeValues
 * the fixture fills replyLines and lineCount as a transfer would, the test sets transferType,
 * startIndex and count as it needs them, and the results are read back from values, count and
 * status.
 */
#include "link/value_encoding.h"

#include <gtest/gtest.h>

#include "link/controller_link.h"
#include "link/ctrlsim/controller_model.h"
#include "platform/host/serial/simulated_serial.h"

namespace varlink {
namespace {

TEST(DecodeReal, ControllerRealExamples) {
    struct Case {
        const char* field;
        float value;
    };
    // 82C00000: the top bit makes it negative, the exponent is 2 and the mantissa 0.75, giving
    // -0.75 * 4 = -3. 80000000 shows that bit 23 counts as set. 40800000 has exponent 64 - 128 =
    // -64, hence 0.5 * 2^-64.
    for (Case c : {Case{"01800000", 1.0f}, Case{"00800000", 0.5f}, Case{"7F800000", 0.25f},
                   Case{"82C00000", -3.0f}, Case{"80000000", -0.5f}, Case{"00000000", 0.0f},
                   Case{"3FFFFFFF", 0xFFFFFF * 0x1p39f}, Case{"40800000", 0x1p-65f}}) {
        EXPECT_EQ(decodeReal(c.field), c.value) << c.field;
    }
}

TEST(DecodeReal, RoundTripsTheSimulatorsEncoding) {
    for (float v : {1.0f, -1.0f, 3.14159274f, -1234.5f, 1e-10f, 6.5e12f, 0.1f}) {
        EXPECT_EQ(decodeReal(ctrlsim::encodeReal(v)), v) << v;
    }
}

// storeValues on lines as the transfer collected them.
class StoreValues : public ::testing::Test {
  protected:
    StoreValues() : devices_(clock_), link_(devices_, clock_) {}

    // Lines of `perLine` fields holding the values 1, 2, 3 ...
    void collect(int fields, int perLine) {
        std::vector<std::string> line;
        for (int i = 1; i <= fields; ++i) {
            line.push_back(ctrlsim::encodeReal(static_cast<float>(i)));
            if (static_cast<int>(line.size()) == perLine || i == fields) {
                // substr(1) drops the D, as receiveLine does for lastLine; slots count from 1.
                link_.replyLines[++link_.lineCount] = ctrlsim::dataLine(line).substr(1);
                line.clear();
            }
        }
    }

    // link_ is built from devices_ and devices_ from clock_, so they must be declared in this
    // order.
    platform::SimulatedClock clock_;
    platform::SimulatedSerialDevices devices_;
    ControllerLink link_;
};

// Type 80 skips nothing despite startIndex 5; storing stops at index count - 1 = 9, so fields 11
// and 12 are ignored.
TEST_F(StoreValues, RangeAnswerWithMoreFieldsThanWanted) {
    link_.transferType = "80";
    link_.startIndex = 5;
    link_.count = 10;
    collect(12, 4);
    link_.storeValues();
    EXPECT_EQ(link_.status, 0);
    EXPECT_EQ(link_.count, 10);
    EXPECT_EQ(link_.values[0], 1.0f);
    EXPECT_EQ(link_.values[9], 10.0f);
    EXPECT_EQ(link_.values[10], 0.0f);
}

TEST_F(StoreValues, ShortAnswerCorrectsTheCount) {
    link_.transferType = "80";
    link_.startIndex = 5;
    link_.count = 10;
    collect(7, 4);
    link_.storeValues();
    EXPECT_EQ(link_.count, 7);
    EXPECT_EQ(link_.values[6], 7.0f);
}

TEST_F(StoreValues, WholeTableSkipsTheFieldsBeforeTheRange) {
    link_.transferType = "20";
    link_.startIndex = 5;
    link_.count = 10;
    collect(30, 4);
    link_.storeValues();
    EXPECT_EQ(link_.count, 10);
    EXPECT_EQ(link_.values[0], 6.0f);
    EXPECT_EQ(link_.values[9], 15.0f);
}

TEST_F(StoreValues, WholeTableOf399AndOf400) {
    link_.transferType = "20";
    collect(399, 4);
    link_.storeValues();
    EXPECT_EQ(link_.status, 0);
    EXPECT_EQ(link_.count, 399);
    EXPECT_EQ(link_.values[398], 399.0f);

    link_.lineCount = 0;
    // Must be 0 again, or storeValues would take the corrected 399 as the number wanted and stop
    // before field 400.
    link_.count = 0;
    collect(400, 4);
    link_.storeValues();
    EXPECT_EQ(link_.status, status::tableFull);
}

TEST_F(StoreValues, EmptyAnswersAndEmptyLines) {
    link_.transferType = "80";
    link_.count = 3;
    link_.startIndex = 1;
    link_.replyLines[++link_.lineCount] = "0000\r\n";  // byte count 0: no field
    link_.storeValues();
    EXPECT_EQ(link_.count, 0);
}

TEST_F(StoreValues, IncompleteAndMalformedFields) {
    link_.transferType = "80";
    link_.count = 5;
    link_.startIndex = 1;
    // Byte count 6: one whole field and 4 digits that are no value.
    link_.replyLines[++link_.lineCount] =
        "06018000000180"
        "03\r\n";
    link_.storeValues();
    EXPECT_EQ(link_.status, 0);
    EXPECT_EQ(link_.count, 1);

    link_.count = 5;
    link_.lineCount = 0;
    // The small a is not accepted as a digit; storeValues does not look at the checksum.
    link_.replyLines[++link_.lineCount] = "0401800a00xx\r\n";
    link_.storeValues();
    EXPECT_EQ(link_.status, status::otherError);
}

}  // namespace
}  // namespace varlink
