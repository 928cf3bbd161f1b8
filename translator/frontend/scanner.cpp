#include "translator/frontend/scanner.h"

#include <algorithm>

#include "platform/host/files/dos_file.h"
#include "translator/frontend/diagnostics.h"
#include "translator/frontend/runtime_error.h"

namespace pelorin {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

namespace {

bool isSign(char c) {
    return c == '+' || c == '-';
}

}  // namespace

namespace {
Scanner theScanner;
}  // namespace

Scanner& scanner() {
    return theScanner;
}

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
    symbolText.clear();
    currentChar = at(0);
    textStart_ = kNotScanned;
}

void Scanner::readIdentifier(std::size_t& position) {
    const std::size_t start = position;
    while (isLetter(at(position)) || isDigit(at(position))) ++position;
    symbolText.assign(source, start, std::min(position - start, kMaxTextLength));
}

void Scanner::readNumber(std::size_t& position) {
    const std::size_t start = position++;
    while (isDigit(at(position))) ++position;
    if (at(position) == '.') {
        ++position;
        while (isDigit(at(position))) ++position;
    } else if (isLetter(at(position))) {
        fatalScanError(*this, start, "Kesmo-ps-numero --> Numero non corretto ");
    }
    symbolText.assign(source, start, std::min(position - start, kMaxTextLength));
}

void Scanner::peekSymbol() {
    while (isBlank(at(cursor))) ++cursor;
    if (at(cursor) == kEndMarker) {
        symbolText.clear();
        textStart_ = kNotScanned;
        return;
    }
    symbolStart = cursor;
    mark = cursor;
    // The rules peek at a symbol several times before they accept it: the
    // symbol that symbolText already holds is not scanned again.
    if (textStart_ == cursor) {
        symbolEnd = textEnd_;
        return;
    }
    std::size_t position = cursor;
    char first = at(position);
    if (isLetter(first)) {
        readIdentifier(position);
    } else if (isDigit(first) || isSign(first)) {
        readNumber(position);
    } else {
        symbolText.assign(1, first);
        ++position;
    }
    while (isBlank(at(position))) ++position;
    symbolEnd = position;
    textStart_ = symbolStart;
    textEnd_ = symbolEnd;
}

void Scanner::acceptSymbol() {
    peekSymbol();
    if (at(cursor) != kEndMarker) cursor = symbolEnd;
    currentChar = at(cursor);
}

void Scanner::skipChar() {
    if (at(cursor) != kEndMarker) {
        ++cursor;
        while (isBlank(at(cursor))) ++cursor;
    }
    mark = cursor;
    currentChar = at(cursor);
}

Text Scanner::lookAhead() {
    const std::size_t savedCursor = cursor;
    const std::size_t savedEnd = symbolEnd;
    const std::size_t savedTextStart = textStart_;
    const std::size_t savedTextEnd = textEnd_;
    Text savedText = symbolText;
    cursor = mark;
    peekSymbol();
    acceptSymbol();
    peekSymbol();
    mark = cursor;
    Text result = symbolText;
    cursor = savedCursor;
    symbolEnd = savedEnd;
    symbolText = std::move(savedText);
    textStart_ = savedTextStart;
    textEnd_ = savedTextEnd;
    currentChar = at(cursor);
    return result;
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
