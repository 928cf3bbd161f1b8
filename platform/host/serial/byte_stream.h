#pragma once
// A connection that carries bytes both ways (a TCP connection to a network
// serial server, or an in-memory peer in tests).

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class ByteStream {
  public:
    virtual ~ByteStream() = default;
    // Sends all the bytes; false when the connection is gone.
    virtual bool send(std::string_view bytes) = 0;
    // Appends what has arrived, without waiting; false when the connection is
    // gone (what came before its end is appended first).
    virtual bool receive(std::string& into) = 0;
    // Sleeps until something arrives, the connection ends or `limit` passes.
    virtual void waitReadable(std::chrono::milliseconds limit) = 0;
};

// Connects to HOST:PORT (a numeric port), trying each address the name
// resolves to in turn, each for at most `limit`. Null on failure, with
// `reason` saying why (the last address's failure).
std::unique_ptr<ByteStream> connectTcp(const std::string& host, const std::string& port,
                                       std::chrono::milliseconds limit, std::string& reason);

// How a network line reaches its server: connectTcp, or an in-memory peer in tests.
using StreamConnector = std::function<std::unique_ptr<ByteStream>(
    const std::string& host, const std::string& port, std::chrono::milliseconds limit,
    std::string& reason)>;

}  // namespace platform
