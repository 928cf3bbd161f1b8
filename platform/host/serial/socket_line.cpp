// A port on a network serial server that passes raw bytes over TCP. Such a
// server reports no modem lines: they read as wired on. The connection is
// made when the port is opened and kept for the run; one that drops makes
// the line silent, as a line that stops answering.

#include <poll.h>

#include "platform/host/serial/byte_stream.h"
#include "platform/host/serial/modem_registers.h"
#include "platform/host/serial/serial_line.h"
#include "platform/host/serial/serial_port.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr auto kConnectLimit = 2000ms;

class SocketLine final : public SerialLine {
  public:
    SocketLine(PortAddress address, StreamConnector connect)
        : address_(std::move(address)), connect_(std::move(connect)) {}

    std::uint8_t modemLines() override { return modem::cts | modem::dsr | modem::dcd; }
    void setOutputLines(std::uint8_t) override {}

    void open(const SerialOptions&) override {
        if (!stream_ || gone_) {
            std::string reason;
            gone_ = false;
            stream_ = connect_(address_.host, address_.port, kConnectLimit, reason);
            if (!stream_) {
                throw SerialError(
                    serial_errors::deviceUnavailable,
                    "socket://" + address_.host + ":" + address_.port + ": " + reason);
            }
        }
        std::string stale;
        if (!stream_->receive(stale)) gone_ = true;  // a new port starts with nothing received
        received_.clear();
    }

    void close() override {}

    void write(std::string_view bytes) override {
        if (stream_ && !gone_ && !stream_->send(bytes)) gone_ = true;
    }

    void read(std::string& into, std::size_t room) override {
        if (stream_ && !gone_ && !stream_->receive(received_)) gone_ = true;
        std::size_t take = std::min(room, received_.size());
        into.append(received_, 0, take);
        received_.erase(0, take);
    }

    int takeLineError() override { return 0; }

    void waitReadable(std::chrono::milliseconds limit) override {
        if (!received_.empty()) return;
        if (!stream_ || gone_) {
            poll(nullptr, 0, static_cast<int>(limit.count()));
            return;
        }
        stream_->waitReadable(limit);
    }

  private:
    PortAddress address_;
    StreamConnector connect_;
    std::unique_ptr<ByteStream> stream_;
    std::string received_;
    bool gone_ = false;
};

}  // namespace

std::unique_ptr<SerialLine> makeSocketLine(PortAddress address, StreamConnector connect) {
    return std::make_unique<SocketLine>(std::move(address), std::move(connect));
}

}  // namespace platform
