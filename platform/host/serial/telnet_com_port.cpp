/*
 * Speaks Telnet over a ByteStream the caller owns. Outgoing data and setting values have their IAC
 * bytes doubled; whatever arrives goes from receive through takeIn, a byte-by-byte state machine
 * that sorts it into data_, option replies and answers_ or modemState_. Methods that wait for an
 * answer share awaitUntil, which keeps receiving until a condition holds. The first failed send or
 * receive clears connected_ for good, and sends are skipped from then on, while data already taken
 * in can still be fetched. The setting methods do not look at option states, so calling negotiate
 * before them is left to the caller.
 */
#include "platform/host/serial/telnet_com_port.h"

#include "platform/host/serial/modem_registers.h"

namespace platform::telnet {
namespace {

using SteadyClock = std::chrono::steady_clock;

char byte(std::uint8_t value) {
    return static_cast<char>(value);
}

std::string doubledIac(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        out.push_back(c);
        // The cast matters where char is signed: byte 255 would be -1 there and never equal IAC.
        if (static_cast<std::uint8_t>(c) == IAC) out.push_back(c);
    }
    return out;
}

// COM_PORT_OPTION is accepted on this side only: a server that offers to do it itself with WILL 44
// is refused with DONT.
bool wantedLocally(std::uint8_t option) {
    return option == BINARY || option == SUPPRESS_GO_AHEAD || option == COM_PORT_OPTION;
}

bool wantedRemotely(std::uint8_t option) {
    return option == BINARY || option == SUPPRESS_GO_AHEAD;
}

// Looks up without inserting, so an option never mentioned reads as inactive and leaves no entry
// behind.
OptionState stateOf(const std::map<std::uint8_t, OptionState>& states, std::uint8_t option) {
    auto found = states.find(option);
    return found == states.end() ? OptionState::inactive : found->second;
}

}  // namespace

// Only a reference to the stream is kept, so the stream must outlive the connection.
ComPortConnection::ComPortConnection(ByteStream& stream, std::chrono::milliseconds replyLimit)
    : stream_(stream), replyLimit_(replyLimit) {}

OptionState ComPortConnection::local(std::uint8_t option) const {
    return stateOf(local_, option);
}

OptionState ComPortConnection::remote(std::uint8_t option) const {
    return stateOf(remote_, option);
}

// Keyed by the server's number, not the client's: the answer to setBaudRate is under 101. An
// answer that carried no value gives an empty string, no answer at all gives nullopt.
std::optional<std::string> ComPortConnection::answer(std::uint8_t command) const {
    auto found = answers_.find(command);
    if (found == answers_.end()) return std::nullopt;
    return found->second;
}

void ComPortConnection::negotiate() {
    for (std::uint8_t option : {BINARY, SUPPRESS_GO_AHEAD, COM_PORT_OPTION}) {
        // Marked before sending, so that the server's DO is recognised as the reply to this
        // request and not answered again.
        local_[option] = OptionState::requested;
        sendCommand(WILL, option);
    }
    for (std::uint8_t option : {BINARY, SUPPRESS_GO_AHEAD}) {
        remote_[option] = OptionState::requested;
        sendCommand(DO, option);
    }
    // A refusal also ends the wait for its option, since WONT or DONT moves it from requested to
    // inactive.
    awaitUntil([&] {
        for (const auto* states : {&local_, &remote_}) {
            for (const auto& [option, state] : *states) {
                if (state == OptionState::requested) return false;
            }
        }
        return true;
    });
    // Unanswered requests count as granted: the server is asked as if it had agreed.
    for (auto* states : {&local_, &remote_}) {
        for (auto& [option, state] : *states) {
            if (state == OptionState::requested) state = OptionState::active;
        }
    }
}

void ComPortConnection::setLine(const SerialOptions& options) {
    auto speed = static_cast<std::uint32_t>(options.speed);
    // Four bytes, highest first, whatever the host's byte order: 4800 is 0x12C0 and goes out as 00
    // 00 12 C0.
    std::string baud{
        byte(static_cast<std::uint8_t>(speed >> 24)), byte(static_cast<std::uint8_t>(speed >> 16)),
        byte(static_cast<std::uint8_t>(speed >> 8)), byte(static_cast<std::uint8_t>(speed))};
    sendComPort(com::setBaudRate, baud);
    sendComPort(com::setDataSize,
                std::string(1, byte(static_cast<std::uint8_t>(options.dataBits))));
    std::uint8_t parity = 1;  // none
    // Any letter not listed here keeps the value 1.
    switch (options.parity) {
        case 'O':
            parity = 2;
            break;
        case 'E':
            parity = 3;
            break;
        case 'M':
            parity = 4;
            break;
        case 'S':
            parity = 5;
            break;
    }
    sendComPort(com::setParity, std::string(1, byte(parity)));
    sendComPort(com::setStopSize, std::string(1, byte(options.stopBits == 2 ? 2 : 1)));
    sendComPort(com::setControl, std::string(1, byte(com::noFlowControl)));
}

void ComPortConnection::setOutputLines(std::uint8_t control) {
    // Each message carries one control value, so the two lines need two messages. Both are sent on
    // every call, changed or not.
    sendComPort(com::setControl,
                std::string(1, byte((control & modem::dtr) ? com::dtrOn : com::dtrOff)));
    sendComPort(com::setControl,
                std::string(1, byte((control & modem::rts) ? com::rtsOn : com::rtsOff)));
}

void ComPortConnection::askForModemState() {
    sendComPort(com::setModemStateMask, std::string(1, byte(modem::cts | modem::dsr | modem::dcd)));
}

// The server may purge after it has passed on data sent behind the request,
// and so drop the controller's answer to it: nothing goes on until the server
// has answered. A server that leaves a purge unanswered is not waited for again.
void ComPortConnection::purgeReceived() {
    constexpr std::uint8_t answer = com::purgeData + com::serverOffset;
    // An answer left from an earlier purge would end the wait below at once.
    answers_.erase(answer);
    sendComPort(com::purgeData, std::string(1, byte(com::purgeReceived)));
    // The request itself still goes out; only the wait is skipped.
    if (!answersPurge_) return;
    awaitUntil([&] { return answers_.count(answer) > 0; });
    if (answers_.count(answer) == 0) answersPurge_ = false;
}

bool ComPortConnection::sendData(std::string_view bytes) {
    if (connected_ && !stream_.send(doubledIac(bytes))) connected_ = false;
    return connected_;
}

void ComPortConnection::receive() {
    if (!connected_) return;
    std::string arrived;
    // Bytes that came before the close may be in `arrived` even when this fails, so they are
    // parsed all the same. With connected_ already false, option requests among them get no reply.
    if (!stream_.receive(arrived)) connected_ = false;
    takeIn(arrived);
}

void ComPortConnection::waitReadable(std::chrono::milliseconds limit) {
    if (!connected_) {
        stream_.waitReadable(limit);  // sleeps the wait out
        return;
    }
    stream_.waitReadable(limit);
    receive();
}

void ComPortConnection::awaitModemState() {
    // The state is never cleared once known, so later calls return after one receive. On a timeout
    // modemState() stays empty.
    awaitUntil([&] { return modemState_.has_value(); });
}

std::string ComPortConnection::takeData(std::size_t most) {
    // substr stops at the end of the data, so `most` may exceed what is waiting; the erase then
    // uses the length really taken.
    std::string out = data_.substr(0, most);
    data_.erase(0, out.size());
    return out;
}

template <class Done>
void ComPortConnection::awaitUntil(Done&& done) {
    // One deadline for the whole wait: unrelated traffic wakes the loop but does not extend it.
    // The outcome is not returned, so callers look at the state themselves.
    auto deadline = SteadyClock::now() + replyLimit_;
    receive();
    while (connected_ && !done()) {
        // Rounded up, so that a last 0.4 ms becomes a wait of 1 ms and not a busy loop of zero
        // waits.
        auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (rest.count() <= 0) return;
        stream_.waitReadable(rest);
        receive();
    }
}

void ComPortConnection::sendCommand(std::uint8_t verb, std::uint8_t option) {
    if (connected_ && !stream_.send(std::string{byte(IAC), byte(verb), byte(option)})) {
        connected_ = false;
    }
}

void ComPortConnection::sendComPort(std::uint8_t command, std::string_view value) {
    // Only the value is doubled, as the framing IACs must stay single. Data size 7 gives 255 250
    // 44 2 7 255 240.
    std::string message{byte(IAC), byte(SB), byte(COM_PORT_OPTION), byte(command)};
    message += doubledIac(value);
    message += byte(IAC);
    message += byte(SE);
    if (connected_ && !stream_.send(message)) connected_ = false;
}

// Every byte from the server passes here, in the order it came; a command
// split between two reads continues where the last read stopped.
void ComPortConnection::takeIn(std::string_view bytes) {
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        switch (parse_) {
            case Parse::data:
                if (b == IAC) {
                    parse_ = Parse::command;
                } else {
                    data_.push_back(c);
                }
                break;
            case Parse::command:
                if (b == IAC) {
                    data_.push_back(c);
                    parse_ = Parse::data;
                } else if (b == WILL || b == WONT || b == DO || b == DONT) {
                    verb_ = b;
                    parse_ = Parse::option;
                } else if (b == SB) {
                    // Drops the body of the previous subnegotiation, which stays in the buffer
                    // after use.
                    subnegotiation_.clear();
                    parse_ = Parse::subnegotiation;
                } else {
                    parse_ = Parse::data;  // NOP, GA and the rest mean nothing here
                }
                break;
            case Parse::option:
                // May send a reply from inside the parse. That only writes to the stream and never
                // receives, so takeIn is not entered again.
                optionReceived(verb_, b);
                parse_ = Parse::data;
                break;
            case Parse::subnegotiation:
                if (b == IAC) {
                    parse_ = Parse::subnegotiationCommand;
                } else {
                    subnegotiation_.push_back(c);
                }
                break;
            case Parse::subnegotiationCommand:
                // A doubled IAC is one 255 inside the body. SE completes the body; any other
                // command byte abandons it unread and returns to data.
                if (b == IAC) {
                    subnegotiation_.push_back(c);
                    parse_ = Parse::subnegotiation;
                } else {
                    if (b == SE) subnegotiationReceived(subnegotiation_);
                    parse_ = Parse::data;
                }
                break;
        }
    }
}

// The one place where the server's WILL, WONT, DO and DONT are answered: an
// option we asked for becomes active without an answer, one the server
// offers is answered once, one we do not support is refused.
void ComPortConnection::optionReceived(std::uint8_t verb, std::uint8_t option) {
    // DO and DONT speak of what this side does, WILL and WONT of what the server does. DO BINARY
    // therefore changes local_ and is agreed to with WILL; WILL BINARY changes remote_ and is
    // agreed to with DO.
    bool mine = verb == DO || verb == DONT;
    bool enable = verb == DO || verb == WILL;
    auto& states = mine ? local_ : remote_;
    bool wanted = mine ? wantedLocally(option) : wantedRemotely(option);
    OptionState before = stateOf(states, option);
    std::uint8_t agree = mine ? WILL : DO;
    std::uint8_t refuse = mine ? WONT : DONT;
    if (enable && wanted) {
        states[option] = OptionState::active;
        // A state of requested means this is the reply to our own request, and active means a
        // repeat. Answering either could set both sides confirming each other without end.
        if (before == OptionState::inactive) sendCommand(agree, option);
    } else if (enable) {
        // The state is not recorded, so a repeated offer is refused each time.
        sendCommand(refuse, option);
    } else {
        states[option] = OptionState::inactive;
        // Only a change is confirmed: from requested this is the server's refusal, and from
        // inactive it is a repeat.
        if (before == OptionState::active) sendCommand(refuse, option);
    }
}

void ComPortConnection::subnegotiationReceived(const std::string& body) {
    // The body holds the option, the command and then the value: 44, 107, 0x30 is a modem state of
    // 0x30. Bodies too short for a command, or for another option, are ignored.
    if (body.size() < 2 || static_cast<std::uint8_t>(body[0]) != COM_PORT_OPTION) return;
    auto command = static_cast<std::uint8_t>(body[1]);
    std::string value = body.substr(2);
    answers_[command] = value;
    // A notification without a value is kept as an answer but leaves the last known modem state in
    // place.
    if (command == com::notifyModemState + com::serverOffset && !value.empty()) {
        modemState_ = static_cast<std::uint8_t>(value[0]);
    }
}

}  // namespace platform::telnet
