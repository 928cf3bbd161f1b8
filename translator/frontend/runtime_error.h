#pragma once
// Run-time errors of the translator: I/O failures, memory and stack exhaustion.
// Each shows "Runtime error N ..." on the report stream and ends the run with N.

#include <string_view>

namespace pelorin {

inline constexpr int kOutOfMemory = 203;
inline constexpr int kStackOverflow = 202;

[[noreturn]] void runtimeError(int code, std::string_view detail = {});

// Ends the run with run-time error 202 when the stack is nearly used up. The
// recursive rules call it on entry, so nesting never crashes the translator.
void guardStack();

// Marks the stack's base; called once at the start of main (and of each test).
void markStackBase();

}  // namespace pelorin
