/*
 * Turns the parameter text into two integers: readParameterFields asks one FieldReader twice for
 * the next field and passes each result through toInteger. The reader carries its position from
 * one call to the next, so the second field starts where the first left off. Faults leave as
 * FieldError, and the first field is read and range-checked in full before the second is looked
 * at.
 */
#include "link/parameter_file.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "link/error_texts.h"

namespace varlink {
namespace {

constexpr char kEndOfFile = 0x1A;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads fields one after the other. A line end is CR, CR LF, or LF alone (the
// host's own line end).
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // After the number, anything up to a comma, blank or line end is skipped, then blanks and at
    // most one separator are consumed. In "5 ,  10" the comma still belongs to the 5; in "5,," the
    // second comma ends an empty field worth 0.
    double next() {
        skipBlanks();
        if (atEnd()) throw FieldError{errors::inputPastEnd};
        double value = readNumber();
        while (!atEnd() && !isTerminator(peek())) ++at_;
        skipBlanks();
        if (!atEnd() && peek() == ',') {
            ++at_;
        } else if (!atEnd() && peek() == '\r') {
            ++at_;
            if (!atEnd() && peek() == '\n') ++at_;
        } else if (!atEnd() && peek() == '\n') {
            ++at_;
        }
        return value;
    }

  private:
    bool atEnd() const { return at_ >= text_.size() || text_[at_] == kEndOfFile; }
    char peek() const { return text_[at_]; }
    static bool isTerminator(char c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; }
    void skipBlanks() {
        while (!atEnd() && peek() == ' ') ++at_;
    }

    // Sign, digits, point and fraction, exponent: as far as they go.
    double readNumber() {
        std::size_t start = at_;
        auto digitsHere = [&] {
            while (!atEnd() && isDigit(peek())) ++at_;
        };
        if (!atEnd() && (peek() == '+' || peek() == '-')) ++at_;
        std::size_t mantissaStart = at_;
        digitsHere();
        if (!atEnd() && peek() == '.') {
            ++at_;
            digitsHere();
        }
        std::string_view mantissa = text_.substr(mantissaStart, at_ - mantissaStart);
        if (mantissa.find_first_of("0123456789") == std::string_view::npos) return 0;
        std::size_t end = at_;
        if (!atEnd() && (peek() == 'E' || peek() == 'e')) {
            std::size_t exponentStart = at_++;
            if (!atEnd() && (peek() == '+' || peek() == '-')) ++at_;
            std::size_t digitsStart = at_;
            digitsHere();
            // An E without digits is not part of the number: "1e,2" backs up to the e, and strtod
            // gets just "1".
            end = at_ > digitsStart ? at_ : exponentStart;
            at_ = end;
        }
        std::string number(text_.substr(start, end - start));
        return std::strtod(number.c_str(), nullptr);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

int toInteger(double value) {
    double rounded = std::round(value);  // halves away from zero
    // Rounding comes first: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and is an
    // overflow. The negated test also rejects NaN.
    if (!(rounded >= -32768 && rounded <= 32767)) throw FieldError{errors::overflow};
    return static_cast<int>(rounded);
}

}  // namespace

ParameterFields readParameterFields(std::string_view text) {
    FieldReader reader(text);
    ParameterFields fields;
    fields.firstIndex = toInteger(reader.next());
    fields.count = toInteger(reader.next());
    return fields;
}

}  // namespace varlink
