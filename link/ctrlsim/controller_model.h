#pragma once
// The robot controller as the simulator plays it: a table of values, and the
// answers to the PC's messages, with faults that can be switched on to make it
// misbehave. It knows nothing of time or devices: it turns what it receives
// into what it sends, each piece with a delay after the receipt.

#include <chrono>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ctrlsim {

// The PC's messages.
enum class Message { start, rangeType, range, wholeTable };  // "R", "80", "D...", "20"

// How one copy of a message is answered.
struct Answer {
    enum Kind { normal, nak, silent, eot, hold, noise } kind = normal;
    std::chrono::milliseconds holdFor{0};  // hold: DC3 now, DC1 after this
};

// How one copy of a data line is sent.
enum class LineFault {
    badChecksum,    // checksum one off
    badLength,      // one digit of data missing
    highCharacter,  // a data digit replaced by a character above 127
    burst,          // a decoy line of zeros and the real line in one burst
    foreignLine,    // the line starts with "X" instead of "D"
};

struct ControllerConfig {
    std::vector<float> table;
    int valuesPerLine = 4;
    // Answers for the successive copies of each message; once used up, the
    // controller answers normally.
    std::map<Message, std::deque<Answer>> answers;
    // Faults for the successive copies of data line n (counted from 1 in
    // each answer).
    std::map<int, std::deque<LineFault>> lineFaults;
};

struct Emission {
    std::chrono::milliseconds after;  // after the receipt that caused it
    std::string bytes;
    // The bytes reach the PC together, as one burst (paced, they are held
    // back until the last of them has crossed the line).
    bool inOneBurst = false;
};

class ControllerModel {
  public:
    explicit ControllerModel(ControllerConfig config);

    std::vector<Emission> receive(std::string_view bytes);

    // The end line of a transfer has been acknowledged.
    bool transferEnded() const { return transfersEnded_ > 0; }
    int transfersEnded() const { return transfersEnded_; }

    // What the controller made of its input, one entry per message or
    // control character: "R", "80", "D040005000A0F", "20", "ACK", "NAK",
    // "greeting", and "?..." for input it could not use.
    const std::vector<std::string>& log() const { return log_; }

  private:
    enum class State { idle, started, rangeAnnounced, sending };

    void handleByte(char c, std::vector<Emission>& out);
    void handleLine(const std::string& line, std::vector<Emission>& out);
    void answerMessage(Message message, std::vector<Emission>& out);
    void startAnswer(int first, int count, std::vector<Emission>& out);
    void sendCurrentLine(std::vector<Emission>& out);
    Answer nextAnswer(Message message);

    ControllerConfig config_;
    State state_ = State::idle;
    std::string pending_;
    int greetingAcks_ = 0;
    std::vector<std::string> lines_;  // data lines of the answer being sent
    std::size_t current_ = 0;         // index into lines_; lines_.size() is the end line
    int rangeFirst_ = 0;
    int rangeCount_ = 0;
    int transfersEnded_ = 0;
    std::vector<std::string> log_;
};

// The controller's 8-digit field of a value (the nearest value it can hold).
std::string encodeReal(float value);

// A data line: "D", byte count, the fields, checksum, CR LF.
std::string dataLine(const std::vector<std::string>& fields);

}  // namespace ctrlsim
