#pragma once
// Tests' network serial server in memory: it records what the client sent and
// hands out what the test queued, one chunk per receive, so that a test
// decides where reads split and what arrives only while the client waits.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/host/serial/byte_stream.h"
#include "platform/host/serial/telnet_com_port.h"

namespace platform::testing {

class MemoryStream final : public ByteStream {
  public:
    bool send(std::string_view bytes) override {
        if (closed) return false;
        sent += bytes;
        if (onSend) onSend(bytes);
        return true;
    }
    bool receive(std::string& into) override {
        if (!chunks.empty()) {
            into += chunks.front();
            chunks.pop_front();
        }
        return !(closed && chunks.empty());
    }
    // What is `arriving` comes during a wait with nothing else to receive,
    // one chunk per wait.
    void waitReadable(std::chrono::milliseconds limit) override {
        waits.push_back(limit);
        if (!chunks.empty()) return;
        if (arriving.empty()) {
            std::this_thread::sleep_for(limit);
            return;
        }
        chunks.push_back(arriving.front());
        arriving.pop_front();
    }

    // Answers as a willing server: each option asked for is granted, each
    // COM-port command is answered with its value.
    void answerEverything() {
        onSend = [this](std::string_view bytes) {
            using namespace telnet;
            auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
            if (bytes.size() == 3 && at(0) == IAC && (at(1) == DO || at(1) == WILL)) {
                char grant = static_cast<char>(at(1) == DO ? WILL : DO);
                chunks.push_back({static_cast<char>(IAC), grant, bytes[2]});
            } else if (bytes.size() >= 6 && at(0) == IAC && at(1) == SB &&
                       at(2) == COM_PORT_OPTION) {
                std::string answer(bytes);
                answer[3] = static_cast<char>(at(3) + com::serverOffset);
                chunks.push_back(answer);
            }
        };
    }

    std::string sent;
    std::deque<std::string> chunks;
    std::deque<std::string> arriving;
    std::vector<std::chrono::milliseconds> waits;
    std::function<void(std::string_view)> onSend;
    bool closed = false;
};

// A connector that reaches `server` whatever the address.
inline StreamConnector connectorTo(MemoryStream& server) {
    struct Handle final : ByteStream {
        explicit Handle(MemoryStream& s) : server(s) {}
        bool send(std::string_view bytes) override { return server.send(bytes); }
        bool receive(std::string& into) override { return server.receive(into); }
        void waitReadable(std::chrono::milliseconds limit) override { server.waitReadable(limit); }
        MemoryStream& server;
    };
    return [&server](const std::string&, const std::string&, std::chrono::milliseconds,
                     std::string&) -> std::unique_ptr<ByteStream> {
        return std::make_unique<Handle>(server);
    };
}

// A COM-port subnegotiation with this body, as it goes over the wire.
inline std::string comPortMessage(std::initializer_list<int> body) {
    using namespace telnet;
    std::string out{static_cast<char>(IAC), static_cast<char>(SB),
                    static_cast<char>(COM_PORT_OPTION)};
    for (int b : body) out.push_back(static_cast<char>(b));
    return out + std::string{static_cast<char>(IAC), static_cast<char>(SE)};
}

}  // namespace platform::testing
