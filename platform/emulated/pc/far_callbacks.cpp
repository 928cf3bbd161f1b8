/*
 * Keeps host routines in a map keyed by segment and offset packed into 32 bits, and sends control
 * either to them or to the attached processor. A call comes back to its caller after the routine
 * or the real code has run; a jump never does, leaving through the processor or by an exception.
 * The key is the exact pair, so two spellings of one physical address are different entries.
 */
#include "platform/emulated/pc/far_callbacks.h"

#include <cstdio>

namespace platform {

std::string formatFarAddress(FarAddress at) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", at.segment, at.offset);
    return text;
}

void FarCallbacks::add(FarAddress at, std::string name, FarCallback routine,
                       RomReturn howItReturns) {
    // An address already taken gets the new routine in place of the old one, and the generation
    // still rises.
    routines_[key(at)] = {std::move(name), std::move(routine), howItReturns};
    ++generation_;
}

std::vector<FarAddress> FarCallbacks::addresses() const {
    std::vector<FarAddress> all;
    all.reserve(routines_.size());
    for (const auto& [where, routine] : routines_)
        all.push_back(FarAddress{static_cast<std::uint16_t>(where >> 16),
                                 static_cast<std::uint16_t>(where & 0xFFFF)});
    return all;
}

FarAddress FarCallbacks::addInRom(std::string name, FarCallback routine, RomReturn howItReturns) {
    FarAddress at{romSegment, nextRomOffset_};
    // Routines stand 16 bytes apart: the first at F000:0100, the next at F000:0110.
    nextRomOffset_ = static_cast<std::uint16_t>(nextRomOffset_ + 0x10);
    add(at, std::move(name), std::move(routine), howItReturns);
    return at;
}

RomReturn FarCallbacks::returnOf(FarAddress at) const {
    auto found = routines_.find(key(at));
    return found == routines_.end() ? RomReturn::none : found->second.howItReturns;
}

std::string FarCallbacks::nameAt(FarAddress at) const {
    auto found = routines_.find(key(at));
    return found == routines_.end() ? std::string{} : found->second.name;
}

void FarCallbacks::call(FarAddress at, Registers& registers) const {
    auto found = routines_.find(key(at));
    if (found != routines_.end()) {
        found->second.call(registers);
        return;
    }
    if (realCode_ == nullptr)
        throw EmulationFault("control passed to " + formatFarAddress(at) +
                             ", where no routine stands");
    realCode_->call(at, registers);
}

void FarCallbacks::jump(FarAddress at, Registers& registers) const {
    auto found = routines_.find(key(at));
    if (found == routines_.end()) {
        if (realCode_ == nullptr)
            throw EmulationFault("control passed to " + formatFarAddress(at) +
                                 ", where no routine stands");
        // This does not return, so the iterator is valid from here on.
        realCode_->jump(at, registers);
    }
    // The routine starts with cs:ip at its own address, which is how an unchanged cs:ip is
    // recognised afterwards.
    registers.cs = at.segment;
    registers.ip = at.offset;
    found->second.call(registers);
    FarAddress next{registers.cs, registers.ip};
    // A changed cs:ip is the routine's way of passing control on. Left alone, or with no processor
    // attached, there is nowhere to go and the fault below is thrown.
    if (next != at && realCode_ != nullptr) realCode_->jump(next, registers);
    throw EmulationFault("the routine " + found->second.name + " at " + formatFarAddress(at) +
                         " returned, but it was entered by a jump");
}

}  // namespace platform
