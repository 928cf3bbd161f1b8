#pragma once
// The controller link: the one record through which varlink opens the serial
// line to the robot controller, asks it for a block of variables and collects
// their values.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "link/seconds_timer.h"
#include "platform/host/clock/clock.h"
#include "platform/host/serial/serial_port.h"

namespace varlink {

// Status codes left in ControllerLink::status.
namespace status {
inline constexpr int success = 0;
inline constexpr int notOpened = 1;  // also: record already initialised
inline constexpr int badFileNumber = 5;
inline constexpr int diskError = 6;
inline constexpr int tableFull = 11;
inline constexpr int tooManyLines = 12;
inline constexpr int negativeRange = 13;
inline constexpr int deviceError = 14;
inline constexpr int highCharacter = 15;
inline constexpr int notAcknowledged = 17;
inline constexpr int badChecksum = 18;
inline constexpr int endOfTransmission = 19;
inline constexpr int noReply = 20;
inline constexpr int refused = 21;
inline constexpr int badLength = 24;
inline constexpr int otherError = 30;
}  // namespace status

// Step numbers of the link's operations, as the unrecoverable-error screen
// shows them. A failure at one of the first four is recovered by the transfer.
namespace steps {
inline constexpr int sendMessage = 8170;
inline constexpr int readAnswer = 8480;
inline constexpr int readReplyText = 9630;
inline constexpr int discardInput = 15540;
inline constexpr int pollForAnswer = 8420;
inline constexpr int pollForReplyText = 9600;
}  // namespace steps

// A failure in the transfer that the link cannot recover from; the run shows
// the unrecoverable-error screen for it.
struct UnrecoverableError {
    int number;  // error number
    int step;    // step number of the failing operation
};

inline constexpr char ACK = 0x06;
inline constexpr char NAK = 0x15;
inline constexpr char DC1 = 0x11;
inline constexpr char DC3 = 0x13;
inline constexpr char EOT = 0x04;

// What sendAndWait waits for after sending its message.
enum class Awaited {
    controlCharacter,  // ACK or DC1 (NAK, DC3 and EOT are answered as the protocol says)
    replyLine,         // a data or end line, received by receiveLine
    nothing,           // the message is sent and the exchange is done
};

struct Exchange {
    bool acknowledged = false;  // the answer came, or the exchange gave up waiting for a better one
    bool failed = false;        // the exchange failed; `status` says why
    bool endOfData = false;     // the controller sent EOT
    int retriesLeft = 3;
    std::string text;  // the message being sent; in receiveLine the text received so far
};

struct ControllerLink {
    ControllerLink(platform::SerialDevices& serialDevices, platform::Clock& dosClock)
        : devices(&serialDevices), clock(&dosClock), timer(dosClock) {}

    // The PC's services the link uses.
    platform::SerialDevices* devices;
    platform::Clock* clock;

    // The run flow's fields.
    bool initialised = false;
    int status = 0;
    int firstIndex = 0;
    int count = 0;
    std::string transferType;
    std::array<float, 401> values{};

    // Line set-up.
    std::string portName;
    std::uint16_t modemControlPort = 0;
    std::uint16_t modemStatusPort = 0;
    std::unique_ptr<platform::SerialPort> port;
    std::string openFailure;  // why open() left the port closed, for the user

    // The exchange in progress; each sendAndWait and receiveLine starts a
    // fresh one. The ACK of a reply line is an exchange of its own, nested in
    // the one that received the line.
    Exchange exchange;
    SecondsTimer timer;
    // The last reply line received.
    char lineKind = 0;
    std::string lastLine;
    std::array<std::string, 102> replyLines;  // 1 to 101
    int lineCount = 0;
    int startIndex = 0;
    bool fallback = false;

    // Value fields.
    int skipCount = 0;
    int fieldNumber = 0;
    int valueIndex = -1;

    // Run flow.
    void initialise();
    void open();
    void readVariables();

    // The serial line. These throw platform::SerialError when the port fails.
    void closePort();
    void send(std::string_view text);
    int waitingCount();
    std::string readWaiting(int n);
    void discardInput();

    // The protocol.
    void sendAndWait(std::string_view text, Awaited awaited);
    void receiveLine();
    void rejectLine();
    void checkDataLine();

    // Value encoding.
    void storeValues();

  private:
    bool greetController();
    // Waits until a character is waiting or the timer has expired; false when
    // it expired. `step` names the waiting for the error trap.
    bool awaitInput(int step);
    // Runs a port operation of the transfer under the error trap: false when
    // it failed, with `status` and `failed` set. A failure at a step that the
    // transfer cannot recover from throws UnrecoverableError.
    template <class Operation>
    bool trapped(int step, Operation&& operation);
};

}  // namespace varlink
