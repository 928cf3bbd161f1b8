#pragma once
// The Telnet connection to a network serial server with the COM-port control
// option: option negotiation, the server's port settings and modem lines,
// and the data stream with Telnet's commands taken out and IAC doubled.
//
// Waits for the server's answers are bounded: a server that never answers
// an option or a setting costs at most `replyLimit` and the connection goes
// on as asked.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/serial/byte_stream.h"
#include "platform/host/serial/serial_options.h"

namespace platform::telnet {

inline constexpr std::uint8_t IAC = 255;
inline constexpr std::uint8_t DONT = 254;
inline constexpr std::uint8_t DO = 253;
inline constexpr std::uint8_t WONT = 252;
inline constexpr std::uint8_t WILL = 251;
inline constexpr std::uint8_t SB = 250;
inline constexpr std::uint8_t SE = 240;

inline constexpr std::uint8_t BINARY = 0;
inline constexpr std::uint8_t SUPPRESS_GO_AHEAD = 3;
inline constexpr std::uint8_t COM_PORT_OPTION = 44;

// COM-port commands from the client; the server answers each with its
// number plus 100.
namespace com {
inline constexpr std::uint8_t setBaudRate = 1;
inline constexpr std::uint8_t setDataSize = 2;
inline constexpr std::uint8_t setParity = 3;
inline constexpr std::uint8_t setStopSize = 4;
inline constexpr std::uint8_t setControl = 5;
inline constexpr std::uint8_t notifyModemState = 7;
inline constexpr std::uint8_t setModemStateMask = 11;
inline constexpr std::uint8_t purgeData = 12;
inline constexpr std::uint8_t serverOffset = 100;

// SET-CONTROL values.
inline constexpr std::uint8_t noFlowControl = 1;
inline constexpr std::uint8_t dtrOn = 8;
inline constexpr std::uint8_t dtrOff = 9;
inline constexpr std::uint8_t rtsOn = 11;
inline constexpr std::uint8_t rtsOff = 12;
// PURGE-DATA value: the server's buffer of what the port received.
inline constexpr std::uint8_t purgeReceived = 1;
}  // namespace com

// An option's state on one side of the connection.
enum class OptionState { inactive, requested, active };

class ComPortConnection {
  public:
    explicit ComPortConnection(ByteStream& stream,
                               std::chrono::milliseconds replyLimit = std::chrono::seconds(2));

    // Asks for BINARY both ways, SUPPRESS-GO-AHEAD both ways and the
    // COM-port option, and waits for the answers.
    void negotiate();

    // The port settings: speed, data size, parity, stop bits, no flow control.
    void setLine(const SerialOptions& options);
    // DTR and RTS, from the modem control register's bits.
    void setOutputLines(std::uint8_t control);
    // Asks for NOTIFY-MODEMSTATE on CTS, DSR and DCD changes.
    void askForModemState();
    // Makes the server drop what the port received and has not passed on,
    // and waits for its answer (once at most the reply limit); data that has
    // arrived here stays to be taken.
    void purgeReceived();

    // Sends data (IAC doubled); false when the connection is gone.
    bool sendData(std::string_view bytes);
    // Takes in what has arrived, without waiting: Telnet commands are acted
    // on, data collects for takeData.
    void receive();
    // Sleeps until something arrives or `limit` passes, then takes it in.
    void waitReadable(std::chrono::milliseconds limit);
    // Takes in what arrives until the modem state is known or the reply limit passes.
    void awaitModemState();

    std::size_t dataWaiting() const { return data_.size(); }
    std::string takeData(std::size_t most);

    bool connected() const { return connected_; }
    OptionState local(std::uint8_t option) const;   // what this side does
    OptionState remote(std::uint8_t option) const;  // what the server does
    // The last NOTIFY-MODEMSTATE (modem status register layout), if any.
    std::optional<std::uint8_t> modemState() const { return modemState_; }
    // The value of the server's last answer to a COM-port command.
    std::optional<std::string> answer(std::uint8_t command) const;

  private:
    enum class Parse { data, command, option, subnegotiation, subnegotiationCommand };

    void sendCommand(std::uint8_t verb, std::uint8_t option);
    void sendComPort(std::uint8_t command, std::string_view value);
    void takeIn(std::string_view bytes);
    void optionReceived(std::uint8_t verb, std::uint8_t option);
    void subnegotiationReceived(const std::string& body);
    template <class Done>
    void awaitUntil(Done&& done);

    ByteStream& stream_;
    std::chrono::milliseconds replyLimit_;
    bool connected_ = true;
    bool answersPurge_ = true;  // until a purge goes unanswered
    std::map<std::uint8_t, OptionState> local_;
    std::map<std::uint8_t, OptionState> remote_;
    std::map<std::uint8_t, std::string> answers_;
    std::optional<std::uint8_t> modemState_;
    Parse parse_ = Parse::data;
    std::uint8_t verb_ = 0;
    std::string subnegotiation_;
    std::string data_;
};

}  // namespace platform::telnet
