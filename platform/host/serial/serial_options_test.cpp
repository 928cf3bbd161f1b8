/*
 * Checks the option parser on a full text, on a sparse one that leans on the defaults, and on
 * texts it must refuse with the right error number.
 */
#include "platform/host/serial/serial_options.h"

#include <gtest/gtest.h>

#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

TEST(SerialOptions, ControllerSettings) {
    SerialOptions o = parseSerialDeviceText("COM1:4800,E,7,2,CS2000,DS2000,CD2000");
    EXPECT_EQ(o.com, 1);
    EXPECT_EQ(o.speed, 4800);
    EXPECT_EQ(o.parity, 'E');
    EXPECT_EQ(o.dataBits, 7);
    EXPECT_EQ(o.stopBits, 2);
    EXPECT_EQ(o.ctsTimeoutMs, 2000);
    EXPECT_EQ(o.dsrTimeoutMs, 2000);
    EXPECT_EQ(o.dcdTimeoutMs, 2000);
}

TEST(SerialOptions, DefaultsAndOrder) {
    // Lower case, empty speed and stop-bits fields, and keys out of the usual order. DS is left
    // out, so it keeps 1000.
    SerialOptions o = parseSerialDeviceText("com2:,N,8,,CD100,CS0");
    EXPECT_EQ(o.com, 2);
    EXPECT_EQ(o.speed, 300);
    EXPECT_EQ(o.parity, 'N');
    EXPECT_EQ(o.dataBits, 8);
    EXPECT_EQ(o.stopBits, 1);
    EXPECT_EQ(o.ctsTimeoutMs, 0);
    EXPECT_EQ(o.dsrTimeoutMs, 1000);
    EXPECT_EQ(o.dcdTimeoutMs, 100);
}

TEST(SerialOptions, RejectsBadText) {
    struct Case {
        const char* text;
        int error;
    };
    // An unknown port gives 68 even with options after it; a bad field after a valid port gives
    // 64.
    for (Case c : {Case{"COM3:4800", 68}, Case{"LPT1:", 68}, Case{"COM1:4801", 64},
                   Case{"COM1:4800,X", 64}, Case{"COM1:4800,E,9", 64}, Case{"COM1:4800,E,7,3", 64},
                   Case{"COM1:4800,E,7,2,XX5", 64}, Case{"COM1:4800,E,7,2,CS-1", 64}}) {
        try {
            parseSerialDeviceText(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const SerialError& e) {
            EXPECT_EQ(e.number, c.error) << c.text;
        }
    }
}

}  // namespace
}  // namespace platform
