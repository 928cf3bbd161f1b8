/*
 * Turns the simulator's command line into the options that serve runs with, including the table of
 * values and the scripted misbehaviour. parseOptions walks the arguments once, and its small
 * lambdas fetch an option's value and append answers or faults to the controller's queues. Order
 * therefore matters: repeated options for one message or line take effect one after the other. Bad
 * input ends in fail, whose exception main reports together with the usage text.
 */
#include "link/ctrlsim/ctrlsim_options.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ctrlsim {

// The defaults are written out here as text and must be kept in step with the code, such as the 20
// at the end of parseOptions.
const char* const kUsage =
    "usage: ctrlsim [options] [device]\n"
    "Plays the robot controller on a serial device, or on a pseudo-terminal of its\n"
    "own whose path it prints as the first line of its output.\n"
    "  --table FILE         values to serve (numbers separated by blanks, commas, lines)\n"
    "  --generate N         serve N generated values: (k+1)/4, negative for odd k (default 20)\n"
    "  --per-line K         values per data line (default 4)\n"
    "  --baud B             pace the output at B bit/s, 11 bits a character (default 4800)\n"
    "  --fast               do not pace the output\n"
    "  --once               end after the first completed transfer\n"
    "  --trace              show every message and answer on standard error\n"
    "Misbehaving; MSG is R, 80, range or 20, and faults of one MSG apply in order:\n"
    "  --nak MSG[=N]        refuse MSG with NAK N times (default 1)\n"
    "  --silent MSG[=N]     leave MSG unanswered N times (default 1)\n"
    "  --eot MSG            answer MSG with EOT\n"
    "  --hold MSG=SECONDS   answer MSG with DC3, then DC1 SECONDS later\n"
    "  --noise MSG          send stray characters, then the answer a second later\n"
    "Data lines, counted from 1 in each answer; N copies of the line are spoiled:\n"
    "  --bad-checksum LINE[=N]  --bad-length LINE[=N]  --high-char LINE[=N]\n"
    "  --foreign-line LINE[=N]  (starts with X)  --burst LINE  (a decoy line first)\n";

namespace {

// main prints the usage text only for std::invalid_argument, so the exception type matters.
[[noreturn]] void fail(const std::string& message) {
    throw std::invalid_argument(message);
}

// Both limits are allowed values. The whole text must be the number: "4x" stops before its end,
// and an empty text or one too large for an int sets `error`.
int number(const std::string& text, const std::string& option, int low, int high) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        fail("ctrlsim: bad number '" + text + "' for " + option);
    }
    return value;
}

Message messageNamed(const std::string& name, const std::string& option) {
    if (name == "R") return Message::start;
    if (name == "80") return Message::rangeType;
    if (name == "range") return Message::range;
    if (name == "20") return Message::wholeTable;
    fail("ctrlsim: " + option + " wants R, 80, range or 20, not '" + name + "'");
}

// "NAME=VALUE" or "NAME" (VALUE then `fallback`).
std::pair<std::string, std::string> split(const std::string& text, const std::string& fallback) {
    // Splits at the first "=": "R=3" gives "R" and "3", while "R=" gives an empty value, not the
    // fallback, and number refuses that.
    auto equals = text.find('=');
    if (equals == std::string::npos) return {text, fallback};
    return {text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace

std::vector<float> generatedTable(int size) {
    std::vector<float> table;
    for (int k = 0; k < size; ++k) {
        // Gives 0.25, -0.5, 0.75, -1 and so on, so a value shows its place in the table.
        float value = static_cast<float>(k + 1) / 4;
        table.push_back(k % 2 == 1 ? -value : value);
    }
    return table;
}

std::vector<float> readTable(std::istream& in) {
    std::vector<float> table;
    std::string line;
    while (std::getline(in, line)) {
        // Without a "#", find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        for (char& c : line) {
            if (c == ',' || c == '\r' || c == '\t') c = ' ';
        }
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            std::size_t used = 0;
            float value = 0;
            try {
                value = std::stof(word, &used);
            } catch (const std::exception&) {
                // No word from the stream is empty, so a count of 0 fails the test below.
                used = 0;
            }
            // Catches "1.5x", where stof stops after three characters, and "inf" or "nan", which
            // stof accepts.
            if (used != word.size() || !std::isfinite(value)) {
                fail("ctrlsim: '" + word + "' in the table is not a number");
            }
            table.push_back(value);
        }
    }
    return table;
}

SimulatorOptions parseOptions(const std::vector<std::string>& arguments) {
    SimulatorOptions options;
    // A separate flag, because an empty table can be intended: --generate 0 must not bring back
    // the default table.
    bool haveTable = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) fail("ctrlsim: " + option + " wants a value");
            // Moves `i` on to the value, so the loop skips it and arguments[i] then names the
            // value. `option` still refers to the option itself.
            return arguments[++i];
        };
        auto& answers = options.controller.answers;
        auto& lineFaults = options.controller.lineFaults;
        auto addLineFault = [&](LineFault fault, bool counted) {
            auto [lineText, copies] = split(value(), "1");
            int line = number(lineText, option, 1, 100000);
            int n = counted ? number(copies, option, 1, 1000) : 1;
            for (int k = 0; k < n; ++k) lineFaults[line].push_back(fault);
        };
        auto addAnswers = [&](Answer::Kind kind) {
            auto [name, times] = split(value(), "1");
            Message message = messageNamed(name, option);
            int n = number(times, option, 1, 1000000);
            for (int k = 0; k < n; ++k) answers[message].push_back(Answer{kind});
        };

        if (option == "--table") {
            std::ifstream in(value());
            if (!in) fail("ctrlsim: cannot read " + arguments[i]);
            options.controller.table = readTable(in);
            haveTable = true;
        } else if (option == "--generate") {
            options.controller.table = generatedTable(number(value(), option, 0, 100000));
            haveTable = true;
        } else if (option == "--per-line") {
            // A data line gives its byte count in two hexadecimal digits; 60 values make 240
            // bytes, or F0.
            options.controller.valuesPerLine = number(value(), option, 1, 60);
        } else if (option == "--baud") {
            // serve divides by this, so it must not be 0. At 4800 bit/s a character of 11 bits
            // takes about 2.29 ms.
            options.baud = number(value(), option, 50, 1000000);
        } else if (option == "--fast") {
            options.paced = false;
        } else if (option == "--once") {
            options.once = true;
        } else if (option == "--trace") {
            options.trace = true;
        } else if (option == "--nak") {
            addAnswers(Answer::nak);
        } else if (option == "--silent") {
            addAnswers(Answer::silent);
        } else if (option == "--eot") {
            answers[messageNamed(value(), option)].push_back(Answer{Answer::eot});
        } else if (option == "--noise") {
            answers[messageNamed(value(), option)].push_back(Answer{Answer::noise});
        } else if (option == "--hold") {
            // The empty fallback makes number refuse a --hold without seconds.
            auto [name, seconds] = split(value(), "");
            Answer hold{Answer::hold};
            hold.holdFor = std::chrono::seconds(number(seconds, option, 0, 3600));
            answers[messageNamed(name, option)].push_back(hold);
        } else if (option == "--bad-checksum") {
            addLineFault(LineFault::badChecksum, true);
        } else if (option == "--bad-length") {
            addLineFault(LineFault::badLength, true);
        } else if (option == "--high-char") {
            addLineFault(LineFault::highCharacter, true);
        } else if (option == "--foreign-line") {
            addLineFault(LineFault::foreignLine, true);
        } else if (option == "--burst") {
            addLineFault(LineFault::burst, false);
        } else if (!option.empty() && option[0] == '-') {
            // Comes after the known options, so whatever else starts with "-" is refused here and
            // not taken for a device.
            fail("ctrlsim: unknown option " + option);
        } else if (options.device.empty()) {
            options.device = option;
        } else {
            fail("ctrlsim: more than one device given");
        }
    }
    if (!haveTable) options.controller.table = generatedTable(20);
    return options;
}

}  // namespace ctrlsim
