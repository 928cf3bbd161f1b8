#pragma once
// The keyboard as the BIOS keyboard service (INT 16h) reports it: each key is a
// scan code in the high byte and a character in the low byte (0 for keys that
// have no character).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

using KeyCode = std::uint16_t;

// What the BIOS puts into the buffer for Ctrl-Break. The host keyboard also
// reports it when its input ends, so that a program waiting for keys ends.
inline constexpr KeyCode ctrlBreakKey = 0x0000;
inline constexpr std::uint8_t ctrlC = 0x03;

inline std::uint8_t keyCharacter(KeyCode key) {
    return static_cast<std::uint8_t>(key & 0xFF);
}

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Waits for the next key and takes it (function 00h).
    virtual KeyCode readKey() = 0;
    // The next key if one is waiting, left in the buffer (function 01h).
    virtual std::optional<KeyCode> peekKey() = 0;
    // Waits on the host until a key waits or `deadline` passes, whichever comes
    // first, and says whether one waits: a program that polls for keys idles
    // here instead of running flat out.
    virtual bool waitForKey(std::chrono::steady_clock::time_point deadline) = 0;
};

// Keys typed in advance, for tests. When they run out the keyboard reports
// Ctrl-Break; a program that keeps reading after that is stopped by a fault.
class ScriptedKeyboard final : public Keyboard {
  public:
    void type(std::string_view characters);
    void press(KeyCode key) { keys_.push_back(key); }
    // Called before every read, while the program waits, so that a test can
    // look at the screen the user would see.
    std::function<void()> beforeRead = [] {};
    // Called at every bounded wait, which answers at once: a test can count the
    // waits and type a key from here.
    std::function<void()> whileWaiting = [] {};

    KeyCode readKey() override;
    std::optional<KeyCode> peekKey() override;
    bool waitForKey(std::chrono::steady_clock::time_point deadline) override;

  private:
    std::deque<KeyCode> keys_;
    int readsPastEnd_ = 0;
};

}  // namespace platform
