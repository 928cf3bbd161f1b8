// The base protocol: whole messages out of bytes that come in any pieces, and
// header blocks that are wrong dropped without losing the messages after them.
#include "translator/lsp/framing.h"

#include <gtest/gtest.h>

namespace pelorin::lsp {
namespace {

using Kind = MessageReader::Next::Kind;

TEST(Framing, MessagesComeWholeWhateverPiecesTheBytesArriveIn) {
    // The middle message is written by hand to cover what frameMessage never produces: another
    // field first, a lower-case name and blanks around the number.
    const std::string stream = frameMessage("{\"a\":1}") +
                               "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n"
                               "content-length:  7 \r\n\r\n{\"b\":2}" +
                               frameMessage("{\"\xC3\xA8\":3}");
    // Pieces of one byte split the line ends, the field name and the two-byte character; the last
    // size delivers the whole stream at once, so a single feed must yield three messages.
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, stream.size()}) {
        MessageReader reader;
        std::vector<std::string> bodies;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.feed(std::string_view(stream).substr(at, piece));
            // Drains the reader after every feed, since one piece can complete several messages.
            for (auto next = reader.next(); next.kind != Kind::none; next = reader.next()) {
                ASSERT_EQ(next.kind, Kind::message);
                bodies.push_back(next.body);
            }
        }
        EXPECT_EQ(bodies, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}", "{\"\xC3\xA8\":3}"}))
            << piece;
    }
}

TEST(Framing, AHeaderWithoutAUsableLengthIsAFaultAndReadingGoesOn) {
    // In turn: no length field, no digits, a negative number, a line without a colon, and a number
    // too large for 64 bits.
    for (std::string header :
         {"Content-Type: x\r\n\r\n", "Content-Length: seven\r\n\r\n", "Content-Length: -1\r\n\r\n",
          "no colon here\r\n\r\n", "Content-Length: 99999999999999999999\r\n\r\n"}) {
        MessageReader reader;
        reader.feed(header + frameMessage("{}"));
        EXPECT_EQ(reader.next().kind, Kind::fault) << header;
        // The bad header is dropped up to its empty line, so the search finds the good
        // Content-Length at the very front of the buffer.
        const auto next = reader.next();
        EXPECT_EQ(next.kind, Kind::message) << header;
        EXPECT_EQ(next.body, "{}");
    }
}

TEST(Framing, TheBodyOfAHeaderWithoutALengthIsLostWithItAndReadingGoesOnAtTheNextHeader) {
    // A field name in the lost body is no header: no colon follows it.
    for (std::string lost : {"X-Other: 1\r\n\r\n{\"id\":90,\"method\":\"shutdown\"}",
                             "Content-Length: seven\r\n\r\n{\"a\":\"Content-Length\"}",
                             "no colon\r\n\r\n{\"a\":\"content-length\", \"b\":1}"}) {
        // The second form puts Content-Type before the length. That field is skipped along with
        // the lost body, and the message must still come out whole.
        for (std::string next :
             {frameMessage("{\"b\":2}"),
              std::string("Content-Type: x\r\ncontent-length: 7\r\n\r\n{\"b\":2}")}) {
            const std::string stream = lost + next + frameMessage("{}");
            for (std::size_t piece : {std::size_t{1}, std::size_t{3}, stream.size()}) {
                MessageReader reader;
                std::vector<std::string> got;
                for (std::size_t at = 0; at < stream.size(); at += piece) {
                    reader.feed(std::string_view(stream).substr(at, piece));
                    for (auto n = reader.next(); n.kind != Kind::none; n = reader.next()) {
                        // Faults are reduced to one word, so the comparison checks their number
                        // and order but not their wording.
                        got.push_back(n.kind == Kind::fault ? "fault" : n.body);
                    }
                }
                // Exactly one fault is expected: while the reader is lost, the remaining bytes of
                // the body yield none, however finely they are cut.
                EXPECT_EQ(got, (std::vector<std::string>{"fault", "{\"b\":2}", "{}"}))
                    << lost << next << " in pieces of " << piece;
            }
        }
    }
}

TEST(Framing, AFrameCarriesItsLengthInBytes) {
    // The body has 7 characters but 8 bytes, because the accented letter takes two in UTF-8.
    EXPECT_EQ(frameMessage("{\"\xC3\xA8\":1}"), "Content-Length: 8\r\n\r\n{\"\xC3\xA8\":1}");
}

}  // namespace
}  // namespace pelorin::lsp
