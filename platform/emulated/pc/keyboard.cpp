/*
 * Serves key codes from a queue that the test fills, with hooks to act while the program waits.
 */
#include "platform/emulated/pc/keyboard.h"

#include "platform/emulated/pc/far_callbacks.h"

namespace platform {

void ScriptedKeyboard::type(std::string_view characters) {
    for (char c : characters) keys_.push_back(static_cast<std::uint8_t>(c));
}

KeyCode ScriptedKeyboard::readKey() {
    // The hook runs before the empty check, so a key it types is read now.
    beforeRead();
    if (keys_.empty()) {
        // The count never resets: 100 reads get Ctrl-Break, the next throws.
        if (++readsPastEnd_ > 100) throw EmulationFault("the program keeps reading past its keys");
        return ctrlBreakKey;
    }
    KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
}

std::optional<KeyCode> ScriptedKeyboard::peekKey() {
    if (keys_.empty()) return std::nullopt;
    return keys_.front();
}

bool ScriptedKeyboard::waitForKey(std::chrono::steady_clock::time_point) {
    whileWaiting();
    return !keys_.empty();
}

}  // namespace platform
