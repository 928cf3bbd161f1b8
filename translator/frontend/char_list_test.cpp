#include "translator/frontend/char_list.h"

#include <gtest/gtest.h>

#include "translator/frontend/diagnostics.h"

namespace pelorin {
namespace {

std::string charAtCursor(const CharList& list) {
    return list.contents().substr(list.cursorPosition(), 1);
}

TEST(CharList, AppendTextLeavesTheCursorOnTheLastCharacter) {
    CharList list;
    list.appendText("ab");
    EXPECT_EQ(list.contents(), "ab");
    EXPECT_EQ(charAtCursor(list), "b");
    list.appendText("");
    EXPECT_EQ(list.contents(), "ab");
}

TEST(CharList, InsertAfterCursorKeepsTheCursor) {
    CharList list;
    list.appendText("ab");
    list.clear();
    list.appendText("first");  // cleared list: the old chain is forgotten
    list.moveToEnd();
    CharList other;
    other.insertAfterCursor('f');
    other.appendText("");
    other.insertAfterCursor('X');
    other.insertAfterCursor('Y');
    EXPECT_EQ(other.contents(), "fYX");
    EXPECT_EQ(list.contents(), "first");
}

TEST(CharList, AppendListGoesToTheEndNotTheCursor) {
    CharList target;
    target.appendText("ab");
    // Put the cursor on the first character: a fresh list with one character.
    CharList start;
    start.insertAfterCursor('a');
    start.appendText("");
    CharList source;
    source.appendText("XY");
    CharList::appendList(source, start);
    EXPECT_EQ(start.contents(), "aXY");
    EXPECT_EQ(charAtCursor(start), "a");
    start.appendText("-");  // without moveToEnd: lands before the copied text
    EXPECT_EQ(start.contents(), "a-XY");
    start.moveToEnd();
    start.appendText("!");
    EXPECT_EQ(start.contents(), "a-XY!");
    EXPECT_EQ(source.contents(), "XY");
}

TEST(CharList, AppendListIntoAClearedListEndsTheRun) {
    CharList target;
    CharList source;
    source.appendText("x");
    try {
        CharList::appendList(source, target);
        FAIL() << "appendList into an empty list must end the run";
    } catch (const RunEnd& end) {
        EXPECT_EQ(end.exitCode, 2);
    }
}

TEST(CharList, AppendListFromAClearedListChangesNothing) {
    CharList target;
    target.appendText("t");
    CharList source;
    source.appendText("gone");
    source.clear();
    CharList::appendList(source, target);
    EXPECT_EQ(target.contents(), "t");
}

TEST(CharList, ToTextKeepsTheFirst255Characters) {
    CharList list;
    list.appendText(std::string(200, 'a'));
    list.appendText(std::string(100, 'b'));
    Text text = list.toText();
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text, std::string(200, 'a') + std::string(55, 'b'));
}

// Large joined lists are shared between lists; each must still behave as its own copy.
TEST(CharList, SharedTextStaysIndependent) {
    const std::string big(2000, 'z');
    CharList inner;
    inner.appendText(big);
    CharList outer;
    outer.appendText("(");
    CharList::appendList(inner, outer);
    outer.moveToEnd();
    outer.appendText(")");
    inner.appendText("more");
    EXPECT_EQ(outer.contents(), "(" + big + ")");
    EXPECT_EQ(inner.contents(), big + "more");

    // Inserting into the middle of shared text changes only this list.
    CharList middle;
    middle.insertAfterCursor('<');
    CharList::appendList(outer, middle);
    middle.advance();  // onto "("
    middle.advance();  // onto the first z
    middle.insertAfterCursor('!');
    EXPECT_EQ(middle.contents(), "<(z!" + big.substr(1) + ")");
    EXPECT_EQ(outer.contents(), "(" + big + ")");
}

TEST(CharList, DeepNestingCostsLinearWorkAndFreesWithoutRecursion) {
    // 100,000 levels of "(" inner ")": each level joins the one below.
    CharList level;
    level.appendText("x");
    for (int i = 0; i < 100000; ++i) {
        CharList outer;
        outer.appendText("(");
        CharList::appendList(level, outer);
        outer.moveToEnd();
        outer.appendText(")");
        level = outer;
    }
    EXPECT_EQ(level.length(), 200001u);
    EXPECT_EQ(level.toText(), std::string(255, '('));
}

}  // namespace
}  // namespace pelorin
