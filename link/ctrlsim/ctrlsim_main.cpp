// ctrlsim: plays the robot controller on a serial line, for trying varlink
// without a robot. Ends on SIGINT or SIGTERM, or after one transfer with --once.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/ctrlsim/controller_model.h"
#include "link/ctrlsim/ctrlsim_options.h"
#include "link/ctrlsim/serial_transport.h"
#include "robot_tools/version.h"

namespace ctrlsim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

volatile sig_atomic_t stopRequested = 0;
void requestStop(int) {
    stopRequested = 1;
}

std::string visible(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        auto code = static_cast<unsigned char>(c);
        switch (code) {
            case 0x06:
                text += "<ACK>";
                break;
            case 0x15:
                text += "<NAK>";
                break;
            case 0x11:
                text += "<DC1>";
                break;
            case 0x13:
                text += "<DC3>";
                break;
            case 0x04:
                text += "<EOT>";
                break;
            case '\r':
                text += "<CR>";
                break;
            case '\n':
                text += "<LF>";
                break;
            default:
                if (code < 32 || code > 126) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "<%02X>", code);
                    text += hex;
                } else {
                    text += c;
                }
        }
    }
    return text;
}

// One trace line per message or data line, as the simulator sees it.
void trace(std::string_view direction, std::string_view bytes) {
    std::cerr << "ctrlsim: " << direction << " " << visible(bytes) << "\n";
}

// What the controller is still to send, each piece not before its time, and
// with pacing no faster than the line rate.
class Sender {
  public:
    Sender(int fd, nanoseconds characterTime, bool tracing)
        : fd_(fd), characterTime_(characterTime), tracing_(tracing) {}

    void schedule(Clock::time_point due, Emission emission) {
        auto at = queue_.end();
        while (at != queue_.begin() && std::prev(at)->due > due) --at;
        queue_.insert(at, {due, std::move(emission.bytes), emission.inOneBurst});
    }

    bool idle() const { return queue_.empty(); }

    // Sends what is due now; returns how long to sleep before the next piece
    // (-1: nothing left).
    int sendDue() {
        for (;;) {
            if (queue_.empty()) return -1;
            auto now = Clock::now();
            Piece& piece = queue_.front();
            // A character reaches the PC when its last bit has crossed the line;
            // a burst when its last character has.
            auto start = std::max(piece.due, lineFreeAt_);
            auto firstDue = start + characterTime_ * static_cast<long>(
                                                         piece.inOneBurst ? piece.bytes.size() : 1);
            if (firstDue > now) return millisecondsUntil(firstDue, now);
            std::size_t fits = piece.bytes.size();
            if (characterTime_.count() > 0 && !piece.inOneBurst) {
                fits = std::min(fits, static_cast<std::size_t>((now - start) / characterTime_));
            }
            ssize_t written = write(fd_, piece.bytes.data(), fits);
            if (written < 0) {
                if (errno == EAGAIN || errno == EINTR) return 5;
                throw std::runtime_error("ctrlsim: the line failed");
            }
            auto sent = static_cast<std::size_t>(written);
            traceSent(piece.bytes.substr(0, sent));
            sentCount += sent;
            lineFreeAt_ = start + characterTime_ * static_cast<long>(sent);
            piece.bytes.erase(0, sent);
            if (piece.bytes.empty()) {
                queue_.pop_front();
                traceSent({}, true);
            }
        }
    }

    std::size_t sentCount = 0;

  private:
    struct Piece {
        Clock::time_point due;
        std::string bytes;
        bool inOneBurst;
    };

    static int millisecondsUntil(Clock::time_point at, Clock::time_point now) {
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(at - now).count();
        return static_cast<int>(std::max<long long>(wait, 1));
    }

    // Collects what was sent into lines: one trace line per line end, and
    // one for what a finished piece leaves.
    void traceSent(std::string_view bytes, bool pieceEnded = false) {
        if (!tracing_) return;
        traced_ += bytes;
        for (auto end = traced_.find('\n'); end != std::string::npos; end = traced_.find('\n')) {
            trace("->", std::string_view(traced_).substr(0, end + 1));
            traced_.erase(0, end + 1);
        }
        if (pieceEnded && !traced_.empty()) {
            trace("->", traced_);
            traced_.clear();
        }
    }

    int fd_;
    nanoseconds characterTime_;
    bool tracing_;
    std::deque<Piece> queue_;
    Clock::time_point lineFreeAt_{};
    std::string traced_;
};

int serve(const SimulatorOptions& options) {
    Transport transport =
        options.device.empty() ? openPseudoTerminal() : openSerialDevice(options.device);
    std::cout << transport.name << std::endl;
    std::cerr << "ctrlsim: controller with " << options.controller.table.size() << " values on "
              << transport.name << "\n";

    nanoseconds characterTime{0};
    if (options.paced) characterTime = nanoseconds(11'000'000'000LL / options.baud);
    ControllerModel controller(options.controller);
    Sender sender(transport.fd, characterTime, options.trace);
    std::size_t receivedCount = 0;
    std::size_t traced = 0;  // entries of the controller's log traced so far

    while (!stopRequested) {
        int timeout = sender.sendDue();
        if (timeout < 0) timeout = 500;  // look at the stop request now and then
        if (options.once && controller.transferEnded() && sender.idle()) break;
        pollfd watch{transport.fd, POLLIN, 0};
        int ready = poll(&watch, 1, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        if (!(watch.revents & POLLIN)) {
            poll(nullptr, 0, 100);  // a real device without its far end: wait, do not spin
            continue;
        }
        char buffer[512];
        ssize_t got = read(transport.fd, buffer, sizeof buffer);
        if (got <= 0) continue;
        std::string_view bytes(buffer, static_cast<std::size_t>(got));
        receivedCount += bytes.size();
        // Received characters took their line time to arrive; the answer
        // cannot start before.
        auto arrived = Clock::now() + characterTime * static_cast<long>(bytes.size());
        auto emissions = controller.receive(bytes);
        // The controller's log has one entry per message or control character.
        while (options.trace && traced < controller.log().size()) {
            trace("<-", controller.log()[traced++]);
        }
        for (auto& emission : emissions) {
            auto due = arrived + emission.after;
            sender.schedule(due, std::move(emission));
        }
    }
    std::cerr << "ctrlsim: received " << receivedCount << ", sent " << sender.sentCount
              << " characters, " << controller.transfersEnded() << " transfers\n";
    closeTransport(transport);
    return 0;
}

}  // namespace
}  // namespace ctrlsim

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const auto& argument : arguments) {
        if (argument == "--version") {
            std::cout << "ctrlsim " << robot_tools::version << std::endl;
            return std::cout ? 0 : 1;
        }
        if (argument == "--help" || argument == "-h") {
            std::cout << ctrlsim::kUsage;
            return 0;
        }
    }
    struct sigaction action {};
    action.sa_handler = ctrlsim::requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    try {
        return ctrlsim::serve(ctrlsim::parseOptions(arguments));
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        if (dynamic_cast<const std::invalid_argument*>(&e) != nullptr) std::cerr << ctrlsim::kUsage;
        return 2;
    }
}
