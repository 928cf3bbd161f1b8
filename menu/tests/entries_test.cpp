/*
 * Types keys into the menu's three entries and compares the stored bytes, or the echo on the
 * screen, with what should remain. The parameterized cases run a whole menu session from choice 6
 * to choice 0 and then read the entries from the menu object, which outlives the run. A separate
 * test looks at the screen and counts bells while the keys are still being read.
 */
#include <gtest/gtest.h>

#include "menu/tests/menu_machine.h"

namespace toolmenu::testing {
namespace {

// A template because the three entries differ in width; the returned text includes the closing
// "$".
template <std::size_t cells>
std::string cellsOf(const Entry<cells>& entry) {
    return std::string(entry.bytes.begin(), entry.bytes.end());
}

struct EditCase {
    const char* name;
    const char* keys;  // after the menu shows; choice 0 ends each case
    const char* first;
    const char* second;
    const char* third;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class EntryEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(EntryEditing, KeepsTypedCharactersBlankPaddedAndEnterAloneKeepsTheValue) {
    const EditCase& c = GetParam();
    MenuMachine machine;
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    machine.keys.type(c.keys);
    machine.keys.type("0\r");
    EXPECT_EQ(machine.run(), 0);
    EXPECT_EQ(cellsOf(machine.menu->firstEntry), c.first);
    EXPECT_EQ(cellsOf(machine.menu->secondEntry), c.second);
    EXPECT_EQ(cellsOf(machine.menu->thirdEntry), c.third);
}

// The entries hold 15, 11 and 2 cells before the "$", and the last cell stays blank. In
// LengthLimits the 17 typed letters are therefore cut to 14, the 13 characters to 10 and "89" to
// "8".
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryEditing,
    ::testing::Values(EditCase{"StartBlank", "", "               $", "           $", "  $"},
                      EditCase{"TwoOverSix", "6\rabcdef\r\r\r6\rxy\r\r\r", "xy             $",
                               "           $", "  $"},
                      EditCase{"EnterAloneKeeps", "6\rabcdef\rsecond\r7\r6\r\r\r\r",
                               "abcdef         $", "second     $", "7 $"},
                      EditCase{"LengthLimits", "6\rABCDEFGHIJKLMNOPQ\r0123456789XYZ\r89\r",
                               "ABCDEFGHIJKLMN $", "0123456789 $", "8 $"},
                      EditCase{"BackspaceTakesBack", "6\rabc\b\bX\r\r\r", "aX             $",
                               "           $", "  $"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EntryEditing, EchoesAtColumn40AndRingsWhenFull) {
    MenuMachine machine;
    int bells = 0;
    machine.pc.bell = [&] { ++bells; };
    machine.writeFile(2, "MSGMENU.TXT", testMessageFile());
    std::string atThird;  // the first entry as typed
    int reads = 0;
    machine.keys.beforeRead = [&] {
        // Reads 1 and 2 are the choice and its Enter, 3 and 4 the letters, so at read 5 both have
        // been echoed.
        if (++reads == 5) atThird = machine.text(5, 40, 5);  // "ab" typed, Enter next
    };
    // The second entry is skipped with Enter. The third takes "8" and is full, so "9" rings the
    // one bell expected.
    machine.keys.type("6\rab\r\r89\r0\r");
    EXPECT_EQ(machine.run(), 0);
    EXPECT_EQ(atThird, "ab   ");
    EXPECT_EQ(bells, 1);
}

}  // namespace
}  // namespace toolmenu::testing
