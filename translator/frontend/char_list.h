#pragma once
// CharList: the translator's text buffer. Every piece of generated text is one.
//
// Behaviour is that of a singly linked chain of characters with an insertion
// cursor: characters go in right after the cursor, appendList copies another
// list to the end. The storage is a persistent rope instead: a list joined into
// another one is shared, not copied, so rules that join the text of nested
// sub-rules into their own do work proportional to what they add, not to what
// they hold. Joined pieces are immutable; later changes to either list never
// show in the other.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "translator/frontend/char_run.h"
#include "translator/frontend/text.h"

namespace pelorin {

class CharList {
  public:
    // head and cursor become none, nonEmpty false.
    void clear();

    // The first character of an empty list becomes head and cursor; otherwise the
    // character goes right after the cursor, which stays where it is.
    void insertAfterCursor(char character);

    // The cursor moves to the next character, if there is one.
    void advance();

    // The cursor moves to the last character (nothing for an empty list).
    void moveToEnd();

    // Each character inserted after the cursor, the cursor following it.
    void appendText(std::string_view text) {
        // The usual case: the cursor ends the list, and the text joins its tail.
        if (nonEmpty_ && cursor_ + 1 == ropeLength_ + tail_.size()) {
            appendToTail(text);
            cursor_ += text.size();
        } else {
            insertText(text, true);
        }
    }

    // Copies every character of `source` after the target's last character; the
    // target's cursor does not move. Ends the run (abortRun) when the target is
    // empty, as joining into a list nobody has started is a fault of the rules.
    static void appendList(const CharList& source, CharList& target);

    // The first 255 characters.
    Text toText() const;

    bool nonEmpty() const { return nonEmpty_; }
    std::size_t length() const;

    // Position of the cursor counted from 0 (only meaningful when nonEmpty).
    std::size_t cursorPosition() const { return cursor_; }

    // Every character from head, in order, as contiguous runs.
    void forEachRun(const std::function<void(std::string_view)>& visit) const;
    // The same, stopping as soon as `visit` answers false.
    void forEachRunUntil(const std::function<bool(std::string_view)>& visit) const;

    // The whole content as one string (tests, small lists).
    std::string contents() const;

    struct Node;

  private:
    void insertText(std::string_view text, bool cursorFollows);
    void appendToTail(std::string_view text) {
        if (tail_.size() + text.size() > tail_.capacity()) growTail(text.size());
        tail_.append(text);
    }
    void growTail(std::size_t adding);
    void freezeTail() const;
    void flattenInto(std::string& out) const;

    // The characters are `rope_` followed by `tail_`. tail_ is owned by this list
    // and grows in place; rope_ is shared and never changed.
    mutable std::shared_ptr<const Node> rope_;
    mutable std::size_t ropeLength_ = 0;
    mutable CharRun tail_;
    std::size_t cursor_ = 0;
    bool nonEmpty_ = false;
};

// The writers turn the line-break marker into a line end: "\n" on the report
// stream, CR LF in files and on the printer.
void writeToReport(const CharList& list);
void writeToFile(const Text& name, const CharList& list);
void writeToPrinter(const CharList& list);

}  // namespace pelorin
