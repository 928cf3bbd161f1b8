#pragma once
// How varlink writes numbers on the screen and in rvars.dat.

#include <string>

namespace varlink {

// Sign character (blank or "-"), the digits, one blank: 17 gives " 17 ".
std::string formatInteger(long value);

// Sign character (blank or "-", zero is " 0"), then the magnitude rounded to
// 7 significant digits in fixed notation, or in scientific notation when fixed
// would need more than 7 digits or more than 7 places after the point:
// 0.25 gives " .25", 12345678 gives " 1.234568E+07".
std::string formatReal(double value);

// Appends blanks up to the next column that is a multiple of 14 (at least one).
void padToNextZone(std::string& line);

}  // namespace varlink
