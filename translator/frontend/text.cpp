/*
 * Cuts, upper-cases and formats the translator's byte strings and builds Italian date and time
 * stamps. Stamps are joined from weekdayName, monthName and decimalText. The overloads without
 * arguments only fetch the instant from the stamp clock and pass it on.
 */
#include "translator/frontend/text.h"

#include <array>

namespace pelorin {
Text shortText(std::string_view text) {
    return Text(text.substr(0, kMaxTextLength));
}

Text upperCase(std::string_view text) {
    Text result(text);
    for (char& c : result) c = upperLetter(c);
    return result;
}

Text decimalText(long value) {
    return std::to_string(value);
}

Text weekdayName(int dayNumber) {
    // \xA1 is the accented i of code page 437, a single byte as in every Text.
    static const std::array<const char*, 7> names = {"Domenica",     "Luned\xA1",  "Marted\xA1",
                                                     "Mercoled\xA1", "Gioved\xA1", "Venerd\xA1",
                                                     "Sabato"};
    return (dayNumber >= 0 && dayNumber < 7) ? names[static_cast<std::size_t>(dayNumber)] : "";
}

Text monthName(int monthNumber) {
    static const std::array<const char*, 12> names = {
        "Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
        "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    // Months count from 1, so 12 reads index 11; 0 or 13 gives an empty name, and dateText then
    // keeps both blanks around it.
    return (monthNumber >= 1 && monthNumber <= 12)
               ? names[static_cast<std::size_t>(monthNumber - 1)]
               : "";
}

Text dateText(const platform::DosDateTime& at) {
    return weekdayName(at.weekday) + " " + decimalText(at.day) + " " + monthName(at.month) + " " +
           decimalText(at.year);
}

Text timeText(const platform::DosDateTime& at) {
    return decimalText(at.hour) + ":" + decimalText(at.minute) + ":" + decimalText(at.second);
}

Text dateText() {
    return dateText(platform::stampClock().now());
}

Text timeText() {
    return timeText(platform::stampClock().now());
}

}  // namespace pelorin
