#pragma once
// Run-time errors of the translator: I/O failures, memory and stack exhaustion.
// Each shows "Runtime error N ..." on the report stream, is noted for tools
// (findings.h), and ends the run with N.

#include <string_view>

namespace pelorin {

inline constexpr int kOutOfMemory = 203;
inline constexpr int kStackOverflow = 202;

// "Runtime error N: MESSAGE" on the screen; "pelorin: NAME: MESSAGE" for tools.
[[noreturn]] void runtimeError(int code, std::string_view message, std::string_view name = {});

// A file or device operation that failed with DOS error `code`: the action
// ("cannot write"), the name and what the error number means.
[[noreturn]] void ioError(int code, std::string_view action, std::string_view name);

// What a DOS error number means, in a few words ("disk full").
std::string_view dosErrorText(int code);

// Ends the run with run-time error 202 when the stack is nearly used up. The
// recursive rules call it on entry, so nesting never crashes the translator.
void guardStack();

// Marks the stack's base; called once at the start of main (and of each test).
void markStackBase();

}  // namespace pelorin
