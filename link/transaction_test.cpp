// The transfer against the simulator's controller on a simulated line.

#include <gtest/gtest.h>

#include "link/link_test_fixture.h"

namespace varlink {
namespace {

using namespace std::chrono_literals;
using ctrlsim::Answer;
using ctrlsim::ControllerConfig;
using ctrlsim::LineFault;
using ctrlsim::Message;
using Heard = std::vector<std::string>;

class Transaction : public testing::LinkTest {};

// The table holds (k + 1) / 2 at index k, so index 5 gives 3.0 and a wrong offset shows in the
// values.
ControllerConfig tableOf(int size, int perLine = 4) {
    ControllerConfig config;
    config.table = testing::halves(size);
    config.valuesPerLine = perLine;
    return config;
}

TEST_F(Transaction, RangeOfTenFromIndexFive) {
    connect(tableOf(30));
    fetch(5, 10);
    EXPECT_EQ(link.status, 0);
    EXPECT_EQ(link.count, 10);
    EXPECT_EQ(link.values[0], 3.0f);
    EXPECT_EQ(link.values[9], 7.5f);
    // Ten values at 4 a line make 3 lines (4 + 4 + 2); the E line adds the fourth ACK.
    EXPECT_EQ(link.lineCount, 3);
    EXPECT_EQ(heard(), (Heard{"R", "80", "D040005000A0F", "ACK", "ACK", "ACK", "ACK"}));
    EXPECT_EQ(line.transmitted, "R80\r\nD040005000A0F\r\n\x06\x06\x06\x06");
    EXPECT_EQ(link.transferType, "80");
}

TEST_F(Transaction, WholeTableWhenCountAndIndexAreZero) {
    connect(tableOf(9));
    fetch(0, 0);
    EXPECT_EQ(link.status, 0);
    // storeValues replaces the requested 0 with the number of values that came.
    EXPECT_EQ(link.count, 9);
    EXPECT_EQ(link.values[8], 4.5f);
    EXPECT_EQ(heard(), (Heard{"R", "20", "ACK", "ACK", "ACK", "ACK"}));
    EXPECT_EQ(link.transferType, "80");
}

TEST_F(Transaction, EotAfterTheRangeRequestFallsBackToTheWholeTable) {
    ControllerConfig config = tableOf(30);
    config.answers[Message::range] = {Answer{Answer::eot}};
    connect(config);
    fetch(5, 10);
    EXPECT_EQ(link.status, 0);
    EXPECT_EQ(link.count, 10);
    EXPECT_EQ(link.values[0], 3.0f);  // fields 1 to 5 skipped
    EXPECT_EQ(link.values[9], 7.5f);
    Heard expected{"R", "80", "D040005000A0F", "R", "20"};
    expected.insert(expected.end(), 9, "ACK");  // 8 data lines and the end line
    EXPECT_EQ(heard(), expected);
    EXPECT_EQ(link.transferType, "80");
}

// Takes the retry rules of sendAndWait through the first message. Times are ranges because a limit
// of 3 counts readings of whole seconds and so lasts between 2 and 3 seconds: three expired waits
// take 6 to 9, two take 4 to 6. "NAK then silent" shows that both kinds of failure share the three
// retries and that the last one decides the status.
TEST_F(Transaction, AnswersToTheStartMessage) {
    struct Case {
        const char* name;
        std::deque<Answer> answers;
        int status;
        int startsSent;
        long minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"NAK three times", {{Answer::nak}, {Answer::nak}, {Answer::nak}}, 21, 3, 0, 0},
        {"NAK twice", {{Answer::nak}, {Answer::nak}}, 0, 3, 0, 0},
        {"never", std::deque<Answer>(10, Answer{Answer::silent}), 17, 4, 6, 9},
        {"silent twice", {{Answer::silent}, {Answer::silent}}, 0, 3, 4, 6},
        {"NAK then silent", {{Answer::nak}, {Answer::silent}, {Answer::silent}}, 17, 4, 4, 6},
        {"DC3, DC1 20 s later", {{Answer::hold, 20000ms}}, 0, 1, 20, 21},
        {"noise before the ACK", {{Answer::noise}}, 0, 1, 1, 1},
        {"EOT", {{Answer::eot}}, 19, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerConfig config = tableOf(3);
        config.answers[Message::start] = c.answers;
        connect(config);
        fetch(1, 2);
        EXPECT_EQ(link.status, c.status);
        auto log = heard();
        EXPECT_EQ(std::count(log.begin(), log.end(), "R"), c.startsSent);
        EXPECT_GE(secondsSinceOpen(), c.minSeconds);
        EXPECT_LE(secondsSinceOpen(), c.maxSeconds);
        if (c.status == 0) {
            EXPECT_EQ(link.count, 2);
        }
        // All cases use the same link, so it is closed before the next one connects.
        link.initialised = false;
        link.closePort();
    }
}

// Only an EOT to the range request leads to the fallback; after the 80 message it is a failure, so
// no second R follows.
TEST_F(Transaction, EotToTheTypeRequestEndsTheTransfer) {
    ControllerConfig config = tableOf(3);
    config.answers[Message::rangeType] = {Answer{Answer::eot}};
    connect(config);
    fetch(1, 2);
    EXPECT_EQ(link.status, 19);
    EXPECT_EQ(heard(), (Heard{"R", "80"}));
}

TEST_F(Transaction, HoldLastsUntilAWaitTimesOut) {
    // DC3, then nothing: the PC waits 30 seconds, then sends again with the
    // ordinary 3 seconds (and the controller answers normally).
    ControllerConfig config = tableOf(3);
    // One hour outlasts the 30-second wait, so no DC1 comes in time. The time-out costs one retry,
    // and the second R is answered.
    config.answers[Message::start] = {Answer{Answer::hold, 3600000ms}};
    connect(config);
    fetch(1, 2);
    EXPECT_EQ(link.status, 0);
    EXPECT_GE(secondsSinceOpen(), 29);
    EXPECT_LE(secondsSinceOpen(), 31);
}

// receiveLine gives up with noReply after one wait, and the failed flag it sets also ends the loop
// in sendAndWait.
TEST_F(Transaction, SilenceAfterTheRangeRequest) {
    ControllerConfig config = tableOf(30);
    config.answers[Message::range] = {Answer{Answer::silent}};
    connect(config);
    fetch(5, 10);
    EXPECT_EQ(link.status, 20);
    EXPECT_EQ(heard(), (Heard{"R", "80", "D040005000A0F"}));  // sent once, not repeated
}

// One or two bad copies are refused and a good one follows; the third bad one ends the transfer
// with the status of its check.
TEST_F(Transaction, RefusedDataLines) {
    struct Case {
        LineFault fault;
        int copies;  // unusable copies of line 2 before good ones
        int status;
    };
    const Case cases[] = {
        {LineFault::badChecksum, 1, 0},    {LineFault::badChecksum, 2, 0},
        {LineFault::badChecksum, 3, 18},   {LineFault::badLength, 1, 0},
        {LineFault::badLength, 3, 24},     {LineFault::highCharacter, 1, 0},
        {LineFault::highCharacter, 3, 15}, {LineFault::foreignLine, 2, 0},
        {LineFault::foreignLine, 3, 30},
    };
    for (const Case& c : cases) {
        // The tens give the fault, the units the number of copies.
        SCOPED_TRACE(static_cast<int>(c.fault) * 10 + c.copies);
        ControllerConfig config = tableOf(12);
        config.lineFaults[2] = std::deque<LineFault>(static_cast<std::size_t>(c.copies), c.fault);
        connect(config);
        fetch(0, 12);
        EXPECT_EQ(link.status, c.status);
        auto log = heard();
        long refusals = std::count(log.begin(), log.end(), "NAK");
        // The third bad copy ends the transfer without a NAK, hence 2 at most.
        EXPECT_EQ(refusals, std::min(c.copies, 2));
        if (c.status == 0) {
            EXPECT_EQ(link.count, 12);
            EXPECT_EQ(link.values[4], 2.5f);
        }
        link.initialised = false;
        link.closePort();
    }
}

// Each check overwrites status, so of 24, 15 and 18 the last one stays.
TEST_F(Transaction, LastOfTheRefusedCopiesGivesTheStatus) {
    ControllerConfig config = tableOf(12);
    config.lineFaults[1] = {LineFault::badLength, LineFault::highCharacter, LineFault::badChecksum};
    connect(config);
    fetch(0, 12);
    EXPECT_EQ(link.status, 18);
}

// Decoy and real line arrive as one text; lastCompleteLine drops the first, which is neither
// stored nor answered.
TEST_F(Transaction, OnlyTheLastLineOfABurstCounts) {
    ControllerConfig config = tableOf(12);
    config.lineFaults[2] = {LineFault::burst};
    connect(config);
    fetch(0, 12);
    EXPECT_EQ(link.status, 0);
    EXPECT_EQ(link.values[4], 2.5f);  // not the decoy's 0
    EXPECT_EQ(link.values[7], 4.0f);
}

// One value a line makes 103 data lines; with the E line that is 104 ACKs, though only 101 lines
// are kept and status ends as tooManyLines.
TEST_F(Transaction, MoreThan101LinesAreAllAcknowledged) {
    connect(tableOf(103, 1));
    fetch(0, 0);
    EXPECT_EQ(link.status, 12);
    auto log = heard();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ACK"), 104);
}

// Index 5 lies beyond a table of 3, so the first line is already E; storeValues finds no field and
// turns count from 10 to 0.
TEST_F(Transaction, EndLineOnlyDeliversNothing) {
    connect(tableOf(3));
    fetch(5, 10);
    EXPECT_EQ(link.status, 0);
    EXPECT_EQ(link.lineCount, 0);
    EXPECT_EQ(link.count, 0);
}

// 400 values take 100 lines, which the line table can hold, so it is storeValues that stops, at
// index 399, with tableFull.
TEST_F(Transaction, TableOf400IsTooMuch) {
    connect(tableOf(400));
    fetch(0, 0);
    EXPECT_EQ(link.status, 11);
}

TEST_F(Transaction, NegativeRangeSendsNothing) {
    connect(tableOf(3));
    fetch(-1, 2);
    EXPECT_EQ(link.status, 13);
    fetch(0, -2);
    EXPECT_EQ(link.status, 13);
    EXPECT_EQ(line.transmitted, "");
}

// Follows the numbers through statusForError: 24 and 57 become 14, 52 becomes 5, 71 becomes 6, and
// 69, which has no case, becomes 30.
TEST_F(Transaction, DeviceErrorsBecomeStatusCodes) {
    struct Case {
        const char* name;
        void (*inject)(platform::SimulatedLine&);
        int status;
    };
    const Case cases[] = {
        {"send times out", [](platform::SimulatedLine& l) { l.failNextSend(24); }, 14},
        {"send bad file", [](platform::SimulatedLine& l) { l.failNextSend(52); }, 5},
        {"line error", [](platform::SimulatedLine& l) { l.failNextRead(57); }, 14},
        {"lost characters", [](platform::SimulatedLine& l) { l.failNextRead(69); }, 30},
        {"disk not ready", [](platform::SimulatedLine& l) { l.failNextRead(71); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connect(tableOf(3));
        c.inject(line);
        fetch(1, 2);
        EXPECT_EQ(link.status, c.status);
        link.initialised = false;
        link.closePort();
    }
}

TEST_F(Transaction, FailureWhileDiscardingEndsTheTransferUnsent) {
    connect(tableOf(3));
    // Gives discardInput something to read, so that the failure strikes there and not at the first
    // answer.
    line.deliver("junk");
    line.failNextRead(57);
    fetch(1, 2);
    EXPECT_EQ(link.status, 14);
    EXPECT_EQ(line.transmitted, "");
}

TEST_F(Transaction, FailureWhileReadingReplyText) {
    connect(tableOf(30));
    // `inner` keeps the controller's own handler, which still answers; the failure is armed after
    // the range request, so it hits the read of the reply.
    line.onReceive = [this, inner = line.onReceive](std::string_view bytes) {
        inner(bytes);
        if (bytes.front() == 'D') line.failNextRead(57);
    };
    fetch(5, 10);
    EXPECT_EQ(link.status, 14);
}

TEST_F(Transaction, ReplyTextLongerThanALine) {
    connect(tableOf(30));
    line.onReceive = [this](std::string_view bytes) {
        if (bytes == "R" || bytes == "80\r\n") line.deliver("\x06");
        // 300 characters without a line end exceed the 255 allowed; trapped turns TextTooLong into
        // stringTooLong, and statusForError makes that otherError.
        if (bytes.front() == 'D') line.deliver(std::string(300, '7'));
    };
    fetch(5, 10);
    EXPECT_EQ(link.status, 30);
}

TEST_F(Transaction, UnrecoverableFailureWhileWaiting) {
    connect(tableOf(3));
    // Armed when R goes out, the failure strikes waitingCount inside awaitInput; pollForAnswer is
    // not recoverable, so trapped throws.
    line.onReceive = [this](std::string_view) { line.failNextWaitingCount(57); };
    link.firstIndex = 1;
    link.count = 2;
    try {
        link.readVariables();
        ADD_FAILURE() << "the failure was not reported";
    } catch (const UnrecoverableError& e) {
        EXPECT_EQ(e.number, 57);
        EXPECT_EQ(e.step, steps::pollForAnswer);
    }
}

}  // namespace
}  // namespace varlink
