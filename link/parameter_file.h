#pragma once
// rvars.par: the first index and the number of values wanted, as two decimal
// fields separated by a comma, blanks or a line end.

#include <string_view>

namespace varlink {

struct ParameterFields {
    int firstIndex = 0;
    int count = 0;
};

// Reads the first two fields of the file's text. Throws FieldError with
// error 62 when there are fewer than two, 6 when a number (rounded to an
// integer, halves away from zero) lies outside -32768..32767.
ParameterFields readParameterFields(std::string_view text);

struct FieldError {
    int number;
};

}  // namespace varlink
