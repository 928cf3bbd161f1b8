#include "translator/frontend/scanner.h"

#include "platform/host/files/dos_file.h"
#include "translator/frontend/diagnostics.h"
#include "translator/frontend/runtime_error.h"

namespace pelorin {

namespace {

bool isSign(char c) {
    return c == '+' || c == '-';
}

}  // namespace

void Scanner::openSource(const Text& name) {
    std::string text;
    int error = platform::readWholeFile(name, text);
    if (error != 0) ioError(error, "cannot read", name);
    openText(std::move(text), name);
}

void Scanner::openText(std::string text, const Text& name) {
    source = std::move(text);
    sourceName = shortText(name);
    cursor = symbolStart = symbolEnd = mark = 0;
    symbolText = {};
    number_ = kNotInVocabulary;
    numbered_ = true;
    currentChar = at(0);
    textStart_ = kNotScanned;
}

std::size_t Scanner::endOfSymbol(std::size_t position) const {
    // Only called on a symbol: position is inside the text.
    const std::size_t start = position;
    const char first = byteAt(position);
    if (isLetter(first)) {
        ++position;
        while (isLetterOrDigit(byteAt(position))) ++position;
    } else if (isDigit(first) || isSign(first)) {
        ++position;
        while (isDigit(byteAt(position))) ++position;
        if (byteAt(position) == '.') {
            ++position;
            while (isDigit(byteAt(position))) ++position;
        } else if (isLetter(byteAt(position))) {
            fatalScanError(*this, start, "Kesmo-ps-numero --> Numero non corretto ");
        }
    } else {
        ++position;
    }
    return position;
}

void Scanner::scanSymbol() {
    cursor = skipBlanks(cursor);
    if (at(cursor) == kEndMarker) {
        symbolText = {};
        number_ = kNotInVocabulary;
        numbered_ = true;
        textStart_ = kNotScanned;
        return;
    }
    symbolStart = cursor;
    mark = cursor;
    if (textStart_ == cursor) {
        symbolEnd = textEnd_;
        return;
    }
    const std::size_t end = endOfSymbol(cursor);
    symbolText = textOf(cursor, end);
    numbered_ = false;
    symbolEnd = skipBlanks(end);
    textStart_ = symbolStart;
    textEnd_ = symbolEnd;
}

void Scanner::skipChar() {
    if (at(cursor) != kEndMarker) {
        ++cursor;
        while (isBlank(at(cursor))) ++cursor;
    }
    mark = cursor;
    currentChar = at(cursor);
}

std::string_view Scanner::lookAhead() {
    // The symbol at the mark is skipped, the one after it read; symbolStart
    // ends on the last symbol looked at, as a peek there would leave it.
    std::size_t position = skipBlanks(mark);
    if (at(position) != kEndMarker) {
        symbolStart = position;
        position = skipBlanks(endOfSymbol(position));
    }
    mark = position;
    currentChar = at(cursor);
    if (at(position) == kEndMarker) return {};
    symbolStart = position;
    return textOf(position, endOfSymbol(position));
}

void Scanner::resetMark() {
    mark = cursor;
}

Text Scanner::readComment() {
    Text text;
    std::size_t position = cursor + 1;
    for (;;) {
        char c = at(position);
        if (c == '\r' || c == kEndMarker || c == kCtrlZ) break;
        if (text.size() < kMaxTextLength) {  // a longer comment is kept as its first 255
            if (c == '\n') {
                text += "   ";
            } else {
                text.push_back(c);
            }
        }
        ++position;
    }
    if (position > source.size()) position = source.size();
    cursor = position;
    currentChar = at(cursor);
    return shortText(text);
}

}  // namespace pelorin
