/*
 * Plays the controller's half of the link protocol as a state machine fed byte by byte. handleByte
 * acts on single control characters and gathers other text until CR LF for handleLine, which
 * checks it against the current state. Each accepted message takes one scripted answer, and that
 * answer decides whether the state moves on. A data request prepares its lines in advance; then an
 * ACK brings the next line and a NAK the same one again. Faults spoil only the copy being sent.
 */
#include "link/ctrlsim/controller_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ctrlsim {
namespace {

using std::chrono::milliseconds;

constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char DC1 = 0x11;
constexpr char DC3 = 0x13;
constexpr char EOT = 0x04;

// Stray characters sent before an answer when told to make noise; the real
// answer follows a second later.
constexpr std::string_view kNoise = "?x";
constexpr milliseconds kAfterNoise{1000};

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a text of hexadecimal digit pairs; false when it is not one.
bool parseBytes(std::string_view digits, std::vector<int>& bytes) {
    if (digits.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int high = digitValue(digits[i]);
        int low = digitValue(digits[i + 1]);
        // Pairs before the bad one are already in `bytes`, so its contents mean nothing after a
        // false result.
        if (high < 0 || low < 0) return false;
        bytes.push_back(16 * high + low);
    }
    return true;
}

// Expects a complete line from dataLine with at least one field, since the offsets count on "D",
// two count digits, the data, two checksum digits and CR LF.
std::string withFault(const std::string& line, LineFault fault) {
    std::string faulty = line;
    std::size_t checksumAt = line.size() - 4;
    switch (fault) {
        case LineFault::badChecksum: {
            std::vector<int> checksum;
            parseBytes(std::string_view(line).substr(checksumAt, 2), checksum);
            faulty.replace(checksumAt, 2, hex(static_cast<unsigned>((checksum[0] + 1) % 256), 2));
            break;
        }
        case LineFault::badLength:
            // Index 3 is the first data digit. Count and checksum stay, so the line is one
            // character shorter than its count says.
            faulty.erase(3, 1);
            break;
        case LineFault::highCharacter:
            faulty[3] = static_cast<char>(0xB0);
            break;
        case LineFault::foreignLine:
            faulty[0] = 'X';
            break;
        case LineFault::burst: {
            // Seven characters are not data and a field has eight digits: 23 characters give (23 -
            // 7) / 8 = 2 fields. The decoy is as long as the real line and its checksum of 00 is
            // correct.
            std::size_t fields = (line.size() - 7) / 8;
            faulty = dataLine(std::vector<std::string>(fields, "00000000")) + line;
            break;
        }
    }
    return faulty;
}

}  // namespace

// The first two digits hold the sign in bit 7 and the exponent as a seven-bit two's complement
// number, the other six the mantissa. For -3.0, frexp gives 0.75 and 2; 0.75 * 2^24 is C00000 and
// 80 | 02 is 82, hence "82C00000".
std::string encodeReal(float value) {
    if (value == 0 || !std::isfinite(value)) return "00000000";
    int exponent = 0;
    double fraction = std::frexp(std::fabs(static_cast<double>(value)), &exponent);
    auto mantissa = static_cast<unsigned long>(std::lround(std::ldexp(fraction, 24)));
    if (mantissa == 0x1000000UL) {
        mantissa = 0x800000UL;
        ++exponent;
    }
    // Too large a magnitude becomes the largest field with its sign kept, 3FFFFFFF or BFFFFFFF;
    // too small a one becomes zero below.
    if (exponent > 63) {
        exponent = 63;
        mantissa = 0xFFFFFFUL;
    }
    if (exponent < -64) return "00000000";
    unsigned top = (value < 0 ? 0x80u : 0u) | (static_cast<unsigned>(exponent) & 0x7Fu);
    return hex(top, 2) + hex(static_cast<unsigned>(mantissa), 6);
}

// Count and checksum cover the field bytes only. Two digits hold a count up to 255, so at most 63
// fields of four bytes fit.
std::string dataLine(const std::vector<std::string>& fields) {
    std::string data;
    for (const auto& field : fields) data += field;
    std::vector<int> bytes;
    parseBytes(data, bytes);
    unsigned sum = 0;
    for (int b : bytes) sum += static_cast<unsigned>(b);
    return "D" + hex(static_cast<unsigned>(bytes.size()), 2) + data + hex(sum % 256, 2) + "\r\n";
}

ControllerModel::ControllerModel(ControllerConfig config) : config_(std::move(config)) {
    // With 0 or less, the size test in startAnswer would never match and all values would land in
    // one line.
    if (config_.valuesPerLine < 1) config_.valuesPerLine = 1;
}

std::vector<Emission> ControllerModel::receive(std::string_view bytes) {
    std::vector<Emission> out;
    for (char c : bytes) handleByte(c, out);
    return out;
}

void ControllerModel::handleByte(char c, std::vector<Emission>& out) {
    if (state_ == State::sending) {
        if (c == ACK) {
            log_.push_back("ACK");
            if (current_ == lines_.size()) {  // the end line
                ++transfersEnded_;
                state_ = State::idle;
                return;
            }
            ++current_;
            sendCurrentLine(out);
        } else if (c == NAK) {
            log_.push_back("NAK");
            sendCurrentLine(out);
        } else if (c == 'R') {
            state_ = State::idle;  // the PC starts over
            // The nested call cannot come back here, as the state is now idle. pending_ was
            // emptied before the transfer began, so the R counts as a start message and not as
            // text.
            handleByte(c, out);
        }
        return;
    }
    if (pending_.empty()) {
        if (c == ACK) {
            // The PC greets with two ACKs; the controller greets back.
            if (++greetingAcks_ == 2) {
                greetingAcks_ = 0;
                state_ = State::idle;
                log_.push_back("greeting");
                out.push_back({milliseconds(0), std::string(1, ACK)});
            }
            return;
        }
        // Another character between two ACKs breaks the greeting; the next ACK counts as the first
        // again.
        greetingAcks_ = 0;
        if (c == 'R') {
            log_.push_back("R");
            answerMessage(Message::start, out);
            return;
        }
        if (c == NAK || c == '\r' || c == '\n') return;
    }
    pending_ += c;
    if (pending_.size() >= 2 && pending_.compare(pending_.size() - 2, 2, "\r\n") == 0) {
        std::string line = pending_.substr(0, pending_.size() - 2);
        pending_.clear();
        handleLine(line, out);
    } else if (pending_.size() > 64) {
        log_.push_back("?" + pending_);
        pending_.clear();
    }
}

void ControllerModel::handleLine(const std::string& line, std::vector<Emission>& out) {
    log_.push_back(line);
    if (line == "80" && state_ == State::started) return answerMessage(Message::rangeType, out);
    if (line == "20" && state_ == State::started) return answerMessage(Message::wholeTable, out);
    if (!line.empty() && line[0] == 'D' && state_ == State::rangeAnnounced) {
        std::vector<int> bytes;
        // The size is tested before the bytes are indexed. "D040001000506" holds a count of 4,
        // first index 00 01, 00 05 values, and the checksum 0 + 1 + 0 + 5 = 06, which leaves out
        // the count.
        bool valid = parseBytes(std::string_view(line).substr(1), bytes) && bytes.size() == 6 &&
                     bytes[0] == 4 && (bytes[1] + bytes[2] + bytes[3] + bytes[4]) % 256 == bytes[5];
        if (valid) {
            rangeFirst_ = bytes[1] * 256 + bytes[2];
            rangeCount_ = bytes[3] * 256 + bytes[4];
            return answerMessage(Message::range, out);
        }
    }
    // Marks the entry logged above as unusable. state_ stays as it is, so the PC can send a
    // corrected message.
    log_.back() = "?" + line;
    out.push_back({milliseconds(0), std::string(1, NAK)});
}

Answer ControllerModel::nextAnswer(Message message) {
    auto& queue = config_.answers[message];
    if (queue.empty()) return Answer{};
    Answer answer = queue.front();
    queue.pop_front();
    return answer;
}

// A NAK or silence leaves state_ alone, so the same message is accepted when the PC repeats it.
// After EOT only a new R leads on to a transfer.
void ControllerModel::answerMessage(Message message, std::vector<Emission>& out) {
    Answer answer = nextAnswer(message);
    milliseconds delay{0};
    switch (answer.kind) {
        case Answer::nak:
            out.push_back({delay, std::string(1, NAK)});
            return;
        case Answer::silent:
            return;
        case Answer::eot:
            out.push_back({delay, std::string(1, EOT)});
            state_ = State::idle;
            return;
        case Answer::hold:
            out.push_back({delay, std::string(1, DC3)});
            delay = answer.holdFor;
            break;
        case Answer::noise:
            out.push_back({delay, std::string(kNoise)});
            delay = kAfterNoise;
            break;
        case Answer::normal:
            break;
    }
    // A hold is released with DC1, which completes the exchange like ACK.
    char done = answer.kind == Answer::hold ? DC1 : ACK;
    switch (message) {
        case Message::start:
            state_ = State::started;
            out.push_back({delay, std::string(1, done)});
            break;
        case Message::rangeType:
            state_ = State::rangeAnnounced;
            out.push_back({delay, std::string(1, done)});
            break;
        case Message::range: {
            // Data requests get no ACK, because the first line is itself the answer; only a hold
            // puts a DC1 before it.
            if (answer.kind == Answer::hold) out.push_back({delay, std::string(1, DC1)});
            std::vector<Emission> lines;
            startAnswer(rangeFirst_, rangeCount_, lines);
            for (auto& e : lines) out.push_back({delay + e.after, e.bytes, e.inOneBurst});
            break;
        }
        case Message::wholeTable: {
            if (answer.kind == Answer::hold) out.push_back({delay, std::string(1, DC1)});
            std::vector<Emission> lines;
            startAnswer(0, static_cast<int>(config_.table.size()), lines);
            for (auto& e : lines) out.push_back({delay + e.after, e.bytes, e.inOneBurst});
            break;
        }
    }
}

void ControllerModel::startAnswer(int first, int count, std::vector<Emission>& out) {
    lines_.clear();
    // Cuts the range at the table's end: 5 values from index 1 of a table of 3 give indices 1 and
    // 2. A range starting past the end leaves no lines, and the end line goes out at once.
    int end = std::min<int>(first + count, static_cast<int>(config_.table.size()));
    std::vector<std::string> fields;
    for (int i = first; i < end; ++i) {
        fields.push_back(encodeReal(config_.table[static_cast<std::size_t>(i)]));
        if (static_cast<int>(fields.size()) == config_.valuesPerLine || i + 1 == end) {
            lines_.push_back(dataLine(fields));
            fields.clear();
        }
    }
    current_ = 0;
    state_ = State::sending;
    sendCurrentLine(out);
}

void ControllerModel::sendCurrentLine(std::vector<Emission>& out) {
    if (current_ == lines_.size()) {
        out.push_back({milliseconds(0), "E\r\n"});
        return;
    }
    std::string line = lines_[current_];
    // Each sending of a line takes one fault from its queue, repeats included. Queues are not
    // refilled, so a later transfer meets only the faults that are left.
    auto& faults = config_.lineFaults[static_cast<int>(current_) + 1];
    bool burst = false;
    if (!faults.empty()) {
        burst = faults.front() == LineFault::burst;
        line = withFault(line, faults.front());
        faults.pop_front();
    }
    out.push_back({milliseconds(0), line, burst});
}

}  // namespace ctrlsim
