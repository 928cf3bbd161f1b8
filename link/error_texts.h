#pragma once
// The error numbers of device and file operations, and their texts.

#include <string_view>

#include "platform/host/files/dos_error.h"

namespace varlink {

namespace errors {
inline constexpr int overflow = 6;
inline constexpr int stringTooLong = 15;
inline constexpr int deviceTimeout = 24;
inline constexpr int deviceFault = 25;
inline constexpr int badFileNumber = 52;
inline constexpr int fileNotFound = 53;
inline constexpr int fileAlreadyOpen = 55;
inline constexpr int deviceIoError = 57;
inline constexpr int diskFull = 61;
inline constexpr int inputPastEnd = 62;
inline constexpr int badFileName = 64;
inline constexpr int tooManyFiles = 67;
inline constexpr int deviceUnavailable = 68;
inline constexpr int bufferOverflow = 69;
inline constexpr int diskWriteProtect = 70;
inline constexpr int diskNotReady = 71;
inline constexpr int diskMediaError = 72;
inline constexpr int pathFileAccessError = 75;
}  // namespace errors

// "Device Timeout" for 24 ..., "Unprintable error" for numbers without a text.
std::string_view errorText(int number);

// The error number of a failed file operation. When DOS refuses the file
// (access denied: a read-only file or folder, a folder in the file's place)
// the number is 70, the refusal that has a text above; every other failure
// keeps the platform's number.
int fileErrorNumber(const platform::FileError& error);

}  // namespace varlink
