// Fuzz target: a whole translation of arbitrary source bytes. Any input may be
// rejected with an error report; none may crash, hang or touch memory outside
// the translator's buffers.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "translator/frontend/runtime_error.h"
#include "translator/frontend/translate_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pelorin::markStackBase();
    pelorin::translateText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.src");
    return 0;
}
