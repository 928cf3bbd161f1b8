#pragma once
// The link on a simulated line, with the simulator's controller model at the
// far end and a simulated clock: protocol tests run instantly.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/controller_link.h"
#include "link/ctrlsim/controller_model.h"
#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/simulated_serial.h"

namespace varlink::testing {

inline platform::DosDateTime timeOfDay(int second, int hundredths = 0) {
    platform::DosDateTime t;
    t.year = 2024;
    t.hour = 9;
    t.minute = 30;
    t.second = second;
    t.hundredths = hundredths;
    return t;
}

// A controller table holding 0.5, 1, 1.5 ... (value k is (k + 1) / 2).
inline std::vector<float> halves(int size) {
    std::vector<float> table;
    for (int k = 0; k < size; ++k) table.push_back(static_cast<float>(k + 1) / 2);
    return table;
}

class LinkTest : public ::testing::Test {
  protected:
    LinkTest() : clock(timeOfDay(10)), devices(clock), line(devices.line(1)), link(devices, clock) {
        line.lines = platform::modem::cts | platform::modem::dsr | platform::modem::dcd;
    }

    // Puts the controller model at the far end of COM1.
    void attach(ctrlsim::ControllerConfig config) {
        controller = std::make_unique<ctrlsim::ControllerModel>(std::move(config));
        line.onReceive = [this](std::string_view bytes) {
            for (auto& e : controller->receive(bytes)) line.deliver(e.bytes, e.after);
        };
    }

    // Attaches the controller, opens and greets it.
    void connect(ctrlsim::ControllerConfig config) {
        attach(std::move(config));
        link.initialise();
        link.open();
        ASSERT_EQ(link.status, 0);
        link.transferType = "80";
        line.transmitted.clear();
        openedAt = clock.instant();
    }

    void fetch(int firstIndex, int count) {
        link.firstIndex = firstIndex;
        link.count = count;
        link.readVariables();
    }

    // The controller's view of the transfer, without the greeting.
    std::vector<std::string> heard() const {
        std::vector<std::string> log = controller->log();
        std::erase(log, "greeting");
        return log;
    }

    long secondsSinceOpen() const {
        return std::chrono::duration_cast<std::chrono::seconds>(clock.instant() - openedAt).count();
    }

    platform::SimulatedClock clock;
    platform::SimulatedSerialDevices devices;
    platform::SimulatedLine& line;
    ControllerLink link;
    std::unique_ptr<ctrlsim::ControllerModel> controller;
    std::chrono::sys_time<std::chrono::milliseconds> openedAt;
};

}  // namespace varlink::testing
