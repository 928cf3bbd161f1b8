// The conversation with the controller: one message at a time, each answered
// by a control character or by one text line, with refusals, holds, retries
// and time-outs.

#include <algorithm>

#include "link/controller_link.h"
#include "link/error_texts.h"
#include "link/frame.h"

namespace varlink {
namespace {

// Reply text is a text of at most 255 characters; more without a line end
// fails the read like any other failing operation.
constexpr std::size_t kMaxText = 255;
struct TextTooLong {};

constexpr int kLineTableSize = 101;

// Reduces a device's error number to the status a caller sees. A number without a case, such as
// errors::stringTooLong for an overlong reply, becomes otherError.
int statusForError(int number) {
    switch (number) {
        case errors::deviceTimeout:
        case errors::deviceFault:
        case errors::deviceIoError:
        case errors::deviceUnavailable:
            return status::deviceError;
        case errors::badFileNumber:
        case errors::fileAlreadyOpen:
            return status::badFileNumber;
        case errors::diskNotReady:
        case errors::diskMediaError:
            return status::diskError;
        default:
            return status::otherError;
    }
}

// A failure in one of these steps ends the transfer with a status. The two polling steps are not
// among them, so a failure there makes trapped throw.
bool isRecoverableStep(int step) {
    return step == steps::sendMessage || step == steps::readAnswer ||
           step == steps::readReplyText || step == steps::discardInput;
}

bool endsWithLineEnd(const std::string& text) {
    return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
}

// The last complete line of the text (which ends with CR LF); earlier lines
// that arrived in the same burst are dropped.
std::string lastCompleteLine(const std::string& text) {
    // The final CR LF is cut off first, or rfind would find that one. The caller must have checked
    // endsWithLineEnd, since size() - 2 wraps round for shorter texts.
    std::string_view body(text.data(), text.size() - 2);
    auto previousEnd = body.rfind("\r\n");
    if (previousEnd == std::string_view::npos) return text;
    return text.substr(previousEnd + 2);
}

// Index 5 and count 10 give 0005000A.
std::string rangePayload(int startIndex, int count) {
    return toHex(static_cast<unsigned>(startIndex), 4) + toHex(static_cast<unsigned>(count), 4);
}

}  // namespace

// Runs one device operation and turns its failure into state: status and exchange.failed are set
// and false comes back, so callers need only leave. If isRecoverableStep rejects the step, the
// state is set as well, but UnrecoverableError is thrown.
template <class Operation>
bool ControllerLink::trapped(int step, Operation&& operation) {
    int number = 0;
    try {
        operation();
        return true;
    } catch (const platform::SerialError& e) {
        number = e.number;
    } catch (const TextTooLong&) {
        number = errors::stringTooLong;
    }
    status = statusForError(number);
    exchange.failed = true;
    if (!isRecoverableStep(step)) throw UnrecoverableError{number, step};
    return false;
}

// Waits until bytes are there (true) or the timer, which the caller has started, expires (false).
// Bytes are looked for first, so input that arrives just at the limit still counts. With the
// polling steps a device failure throws, so false means a time-out.
bool ControllerLink::awaitInput(int step) {
    for (;;) {
        int waiting = 0;
        bool expired = false;
        bool polled = trapped(step, [&] {
            waiting = waitingCount();
            if (waiting > 0) return;
            expired = timer.expired();
            if (!expired) port->waitForInput(timer.untilNextReading());
        });
        if (!polled) return false;
        if (waiting > 0) return true;
        if (expired) return false;
    }
}

// Sends R and the type message, collects lines up to the E line and lets storeValues turn them
// into values. The loop runs a second time only after an EOT to the range request, and then with
// type 20, so there is no third round.
void ControllerLink::readVariables() {
    status = status::success;
    exchange = Exchange{};
    if (!trapped(steps::discardInput, [&] { discardInput(); })) return;
    if (firstIndex < 0 || count < 0) {
        status = status::negativeRange;
        return;
    }
    startIndex = firstIndex;
    fallback = false;
    lineCount = 0;

    for (;;) {
        sendAndWait("R", Awaited::controlCharacter);
        if (exchange.failed) break;
        // Count 0 from index 0 stands for the whole table, which type 20 delivers.
        if (transferType == "80" && count == 0 && startIndex == 0) {
            transferType = "20";
            fallback = true;
        }
        if (transferType == "20") {
            sendAndWait("20\r\n", Awaited::replyLine);
            if (exchange.failed) break;
        } else {
            sendAndWait("80\r\n", Awaited::controlCharacter);
            if (exchange.failed) break;
            sendAndWait("D" + buildFrame(rangePayload(startIndex, count)), Awaited::replyLine);
            if (exchange.endOfData) {
                // The controller cannot serve a range: ask for its whole table.
                status = status::success;
                // startIndex and count stay as they are: with type 20 storeValues skips the first
                // startIndex fields, so index 5 is taken from field 6.
                transferType = "20";
                fallback = true;
                continue;
            }
        }

        // Held apart from status, because receiveLine sets status back to success when a refused
        // line finally arrives well. Reading goes on to the E line, so lines beyond slot 101 are
        // still acknowledged, though not kept.
        int localError = 0;
        while (lineKind != 'E' && !exchange.failed) {
            ++lineCount;
            if (lineCount > kLineTableSize) {
                localError = status::tooManyLines;
            } else {
                replyLines[lineCount] = lastLine;
            }
            receiveLine();
        }
        if (!exchange.failed) {
            if (localError != 0) {
                status = localError;
            } else {
                storeValues();
            }
        }
        break;
    }
    // The fallback holds for one transfer; the next one asks for a range again.
    if (fallback) transferType = "80";
}

// Sends a message until it is answered; NAKs and time-outs draw on the same three retries. NAK,
// silence, silence sends it four times: the NAK leaves 2, and each time-out is counted after the
// next send, leaving 1 and then 0. With Awaited::replyLine it goes out once, because receiveLine
// returns with acknowledged or failed set.
void ControllerLink::sendAndWait(std::string_view text, Awaited awaited) {
    std::string message(text);
    exchange = Exchange{};
    exchange.text = message;
    timer.limit = 3;
    if (!trapped(steps::discardInput, [&] { discardInput(); })) return;

    bool lastWaitExpired = false;
    while (!exchange.acknowledged && !exchange.failed) {
        if (!trapped(steps::sendMessage, [&] { send(message); })) return;
        timer.start();
        if (awaited == Awaited::nothing) {
            exchange.acknowledged = true;
            continue;
        }
        if (lastWaitExpired) {
            --exchange.retriesLeft;
            // A DC3 may have raised the limit to 30 seconds.
            timer.limit = 3;
            if (exchange.retriesLeft == 0) {
                status = status::notAcknowledged;
                exchange.failed = true;
                continue;
            }
        }
        if (awaited == Awaited::replyLine) {
            receiveLine();
            continue;
        }

        lastWaitExpired = false;
        for (;;) {
            if (!awaitInput(steps::pollForAnswer)) {
                lastWaitExpired = true;  // send the message again
                break;
            }
            std::string answer;
            if (!trapped(steps::readAnswer, [&] { answer = readWaiting(waitingCount()); })) {
                return;
            }
            if (answer.empty()) continue;
            char last = answer.back();  // only the last character counts
            if (last == ACK || last == DC1) {
                exchange.acknowledged = true;
            } else if (last == NAK) {
                if (--exchange.retriesLeft == 0) {
                    status = status::refused;
                    exchange.failed = true;
                }
            } else if (last == DC3) {
                timer.start(30);
                continue;
            } else if (last == EOT) {
                exchange.acknowledged = true;
                exchange.endOfData = true;
                exchange.failed = true;
                status = status::endOfTransmission;
            } else {
                continue;  // noise: the timer keeps running
            }
            break;
        }
    }
}

// Collects text until it ends with CR LF, checks its last line and answers ACK or, through
// rejectLine, NAK. It starts its own Exchange, so each line has three tries. lineKind gets the
// first character and lastLine the rest, CR LF included.
void ControllerLink::receiveLine() {
    exchange = Exchange{};

    while (!exchange.acknowledged) {
        if (!endsWithLineEnd(exchange.text)) {
            // The limit applies to each pause in the text, not to the whole line.
            timer.start(3);
            if (!awaitInput(steps::pollForReplyText)) {
                status = status::noReply;
                exchange.failed = true;
                return;
            }
            std::string text;
            bool read = trapped(steps::readReplyText, [&] {
                text = readWaiting(waitingCount());
                if (exchange.text.size() + text.size() > kMaxText) throw TextTooLong{};
            });
            if (!read) return;
            exchange.text += text;
            if (exchange.text.find(EOT) != std::string::npos) {
                status = status::endOfTransmission;
                exchange.failed = true;
                exchange.endOfData = true;
                return;
            }
            continue;
        }

        std::string line = lastCompleteLine(exchange.text);
        lineKind = line[0];
        lastLine = line.substr(1);
        if (lineKind == 'D') {
            checkDataLine();
            if (exchange.failed) {
                rejectLine();
                continue;
            }
        } else if (lineKind != 'E') {
            // Neither a data line nor an end line: refused like a bad data
            // line, and a failure of its own if it is the last copy.
            exchange.failed = true;
            status = status::otherError;
            rejectLine();
            continue;
        }

        // A line that arrives correctly after refused copies leaves no trace
        // of their failed checks.
        if (exchange.retriesLeft < 3) status = status::success;
        sendAndWait(std::string(1, ACK), Awaited::nothing);
        exchange.acknowledged = true;  // ends the exchange that received the line
        return;
    }
}

// Uses up one try. If any are left, it clears the text and flags so that the loop in receiveLine
// waits for the line again. The third refusal sends no NAK and leaves status as the last check set
// it.
void ControllerLink::rejectLine() {
    if (--exchange.retriesLeft == 0) {
        exchange.acknowledged = true;  // the caller returns with `failed` still set
        return;
    }
    trapped(steps::sendMessage, [&] { send(std::string(1, NAK)); });
    exchange.text.clear();
    exchange.failed = false;
    exchange.acknowledged = false;
}

void ControllerLink::checkDataLine() {
    const std::string& line = lastLine;
    int byteCount = line.size() >= 2 ? hexPairValue(line) : -1;
    // 2 digits of byte count, 2 per byte, 2 of checksum and CR LF: byte count 4 needs 2 * 4 + 6 =
    // 14 characters.
    if (static_cast<int>(line.size()) != 2 * byteCount + 6) {
        status = status::badLength;
        exchange.failed = true;
        return;
    }
    if (std::any_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        status = status::highCharacter;
        exchange.failed = true;
        return;
    }
    auto size = static_cast<std::size_t>(byteCount);
    // The checksum covers the data without the byte count: for 01A00000 it is 01 + A0 = A1.
    int received = hexPairValue(std::string_view(line).substr(2 * size + 2, 2));
    std::string computed = frameChecksum(std::string_view(line).substr(2, 2 * size));
    if (hexPairValue(computed) != received) {
        status = status::badChecksum;
        exchange.failed = true;
    }
}

}  // namespace varlink
