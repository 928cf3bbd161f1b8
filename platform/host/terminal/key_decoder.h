#pragma once
// Turns the bytes a terminal sends for key presses into PC keys: UTF-8 text
// into code page 437 characters, Enter, Backspace and Ctrl-C into their PC
// codes, the escape sequences of cursor and function keys into extended keys
// (character 0 and the key's scan code).

#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/pc/keyboard.h"

namespace platform::terminal {

class KeyDecoder {
  public:
    // The keys in `bytes`; an incomplete UTF-8 character at the end waits for
    // the next bytes. An Escape at the end of the bytes is the Escape key.
    std::vector<KeyCode> decode(std::string_view bytes);

  private:
    std::string pending_;
};

// The code page 437 byte that shows `codePoint`, or 0 when there is none.
std::uint8_t cp437FromUnicode(char32_t codePoint);

}  // namespace platform::terminal
