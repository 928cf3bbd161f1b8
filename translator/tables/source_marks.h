#pragma once
// Where a translation met the program's names, in the order it met them: the
// program's head, the subroutines' heads and ends, the labels it defines, and
// the uses of names (calls, jumps, names read as values). Tools that show the
// program as the translator read it (the language server) take the places
// from here instead of reading the text again.
//
// Kept only while `recording` is set: a run of the command line pays one test
// for each place and keeps nothing.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "translator/frontend/text.h"

namespace pelorin {

enum class MarkKind : std::uint8_t {
    program,          // the program's name
    subroutineBegin,  // the SUBR that opens a subroutine
    subroutine,       // the subroutine's name
    parameter,        // a parameter in the subroutine's head
    subroutineEnd,    // the ENDSUBR that closes it
    label,            // where a label is defined
    call,             // the name of a call
    jump,             // the label a GOTO or an ANDGOTO jumps to
    name,             // a name read as a value: assigned, compared, moved to, an operand
};

struct SourceMark {
    std::size_t position = 0;  // the first character of the word
    Text name;                 // the word as it stands in the source
    MarkKind kind = MarkKind::name;
};

struct SourceMarks {
    bool recording = false;
    std::vector<SourceMark> marks;

    void note(MarkKind kind, std::size_t position, std::string_view name) {
        if (recording) [[unlikely]]
            record(kind, position, name);
    }
    // A word read as a value (an argument, a port, a time): a name mark when
    // the word is a name, nothing when it is a number or a sign.
    void noteValue(std::size_t position, std::string_view word) {
        if (recording) [[unlikely]]
            recordValue(position, word);
    }

  private:
    void record(MarkKind kind, std::size_t position, std::string_view name);
    void recordValue(std::size_t position, std::string_view word);
};

// The marks of the current translation; buildTables empties the list and
// leaves `recording` as it is.
extern SourceMarks sourceMarks;

}  // namespace pelorin
