// A port on a network serial server that speaks the Telnet COM-port option:
// the server's port takes the line settings and DTR/RTS, and reports the
// controller's lines.
//
// The connection is made when the port is first used (the PC raises DTR and
// RTS before anything else) and kept for the run, like the host's descriptor
// of a device. A connection that drops makes the line silent: the protocol
// above then fails as on a line that stops answering.

#include <poll.h>

#include "platform/host/serial/byte_stream.h"
#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/serial_line.h"
#include "platform/host/serial/serial_port.h"
#include "platform/host/serial/telnet_com_port.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto kConnectLimit = 2000ms;

class Rfc2217Line final : public SerialLine {
  public:
    Rfc2217Line(PortAddress address, StreamConnector connect)
        : address_(std::move(address)), connect_(std::move(connect)) {}

    std::uint8_t modemLines() override {
        if (!connection_ && !triedToConnect_) tryToConnect();
        if (!connection_) throw SerialError(serial_errors::deviceUnavailable, failure_);
        if (!connection_->connected()) return 0;  // dropped: a dead line
        connection_->receive();
        // The server's first report answers the mask; one that sends none is
        // waited for once.
        if (!connection_->modemState() && !awaitedModemState_) {
            awaitedModemState_ = true;
            connection_->awaitModemState();
        }
        std::uint8_t state = connection_->modemState().value_or(0);
        return static_cast<std::uint8_t>(state &
                                         (modem::cts | modem::dsr | modem::ri | modem::dcd));
    }

    // The first use connects, and connecting sets the lines.
    void setOutputLines(std::uint8_t control) override {
        control_ = control;
        if (!connection_ && !triedToConnect_) {
            tryToConnect();
        } else if (connection_) {
            connection_->setOutputLines(control);
        }
    }

    void open(const SerialOptions& options) override {
        if (!connection_ || !connection_->connected()) connect();
        connection_->setLine(options);
        // A freshly opened port starts with nothing received.
        connection_->purgeReceived();
        connection_->receive();
        connection_->takeData(connection_->dataWaiting());
    }

    void close() override {}  // the connection stays, as the device's lines do

    void write(std::string_view bytes) override {
        if (connection_) connection_->sendData(bytes);  // a dropped connection swallows it
    }

    void read(std::string& into, std::size_t room) override {
        if (!connection_) return;
        connection_->receive();
        into += connection_->takeData(room);
    }

    int takeLineError() override { return 0; }

    void discardPending() override {
        if (connection_) connection_->purgeReceived();
    }

    void waitReadable(std::chrono::milliseconds limit) override {
        if (!connection_) {
            poll(nullptr, 0, static_cast<int>(limit.count()));
            return;
        }
        if (connection_->dataWaiting() > 0) return;
        connection_->waitReadable(limit);
    }

    // NOTIFY-MODEMSTATE comes on the socket: wait there, whatever data is
    // already waiting, and take in what arrives.
    void waitForLineChange(std::chrono::milliseconds limit) override {
        if (!connection_) {
            SerialLine::waitForLineChange(limit);
            return;
        }
        connection_->waitReadable(limit);
    }

  private:
    std::string name() const { return "rfc2217://" + address_.host + ":" + address_.port; }

    void tryToConnect() {
        try {
            connect();
        } catch (const SerialError& e) {
            failure_ = e.what();  // opening the port tries again
        }
    }

    void connect() {
        triedToConnect_ = true;
        connection_.reset();
        std::string reason;
        stream_ = connect_(address_.host, address_.port, kConnectLimit, reason);
        if (!stream_) throw SerialError(serial_errors::deviceUnavailable, name() + ": " + reason);
        connection_ = std::make_unique<telnet::ComPortConnection>(*stream_);
        awaitedModemState_ = false;
        connection_->negotiate();
        connection_->setOutputLines(control_);
        connection_->askForModemState();
        if (!connection_->connected()) {
            connection_.reset();
            throw SerialError(serial_errors::deviceUnavailable,
                              name() + ": the server closed the connection");
        }
    }

    PortAddress address_;
    StreamConnector connect_;
    std::unique_ptr<ByteStream> stream_;
    std::unique_ptr<telnet::ComPortConnection> connection_;
    bool triedToConnect_ = false;
    bool awaitedModemState_ = false;
    std::uint8_t control_ = 0;
    std::string failure_;
};

}  // namespace

std::unique_ptr<SerialLine> makeRfc2217Line(PortAddress address, StreamConnector connect) {
    return std::make_unique<Rfc2217Line>(std::move(address), std::move(connect));
}

}  // namespace platform
