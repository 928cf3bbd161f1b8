#pragma once
// The host terminal as the PC's screen and keyboard. While the emulated program
// runs the terminal is in raw mode; every wait for a key first brings the
// terminal up to date with video memory. The terminal's own state comes back
// when this object goes, when a started program is given the terminal, and on
// SIGTERM, SIGHUP or SIGQUIT. Ctrl-C arrives as the key Ctrl-C; SIGINT from
// elsewhere arrives as Ctrl-Break.

#include <termios.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/emulated/pc/keyboard.h"
#include "platform/emulated/pc/pc.h"
#include "platform/host/terminal/key_decoder.h"
#include "platform/host/terminal/screen_renderer.h"

namespace platform::terminal {

class HostTerminal final : public Keyboard {
  public:
    explicit HostTerminal(Pc& pc);
    ~HostTerminal() override;
    HostTerminal(const HostTerminal&) = delete;
    HostTerminal& operator=(const HostTerminal&) = delete;

    KeyCode readKey() override;
    std::optional<KeyCode> peekKey() override;
    bool waitForKey(std::chrono::steady_clock::time_point deadline) override;

    // Sends what changed on the PC's screen.
    void flush();
    // While a program runs: takes in the keys typed so far (and a resize), and
    // sends what changed on the screen, without waiting.
    void poll();
    // Gives the terminal, in its own modes, to a started program, and takes it
    // back. The screen stays as it is while the program has the terminal.
    void handOver();
    void takeBack();
    // The program has ended: the last screen stays, the prompt goes below it.
    void leave();

  private:
    using Clock = std::chrono::steady_clock;
    // Waits for input or a signal until `deadline` (max: for ever; min: only looks).
    void collectInput(Clock::time_point deadline);
    void write(std::string_view bytes);
    void enterRawMode();
    void restoreModes();

    Pc& pc_;
    ScreenRenderer renderer_;
    KeyDecoder decoder_;
    std::deque<KeyCode> keys_;
    bool inputEnded_ = false;
    bool isTerminal_ = false;
    bool raw_ = false;
    bool left_ = false;
    termios saved_{};
};

}  // namespace platform::terminal
