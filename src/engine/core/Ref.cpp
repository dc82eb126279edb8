/*
 * Fills and grows the table that redirects Refs during a clone, and turns C++ type names into
 * readable text for errors.
 */
#include "engine/core/Ref.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace refs {
thread_local constinit const RemapTable* tActiveRemap = nullptr;

void RemapTable::Reserve(size_t count) {
    // The size stays a power of two, because probing wraps with a mask: a count of 20 needs 40
    // slots and gets 64.
    size_t slots = 16;
    while (slots < count * 2) slots *= 2; // at most half full: probes stay short
    if (slots > mySlots.size()) Grow(slots);
}

void RemapTable::Add(const RefBlock* source, const std::shared_ptr<RefBlock>* copy) {
    if (!source || !copy) return;
    // Growing before the probe keeps half the slots empty, so the loops here and in Find always
    // reach a free slot.
    if ((myCount + 1) * 2 > mySlots.size()) Grow(std::max<size_t>(16, mySlots.size() * 2));
    for (size_t i = SlotOf(source);; i = (i + 1) & myMask) {
        Slot& slot = mySlots[i];
        if (slot.key == source) return;
        if (!slot.key) {
            slot.key = source;
            slot.value = copy;
            ++myCount;
            return;
        }
    }
}

void RemapTable::Grow(size_t slots) {
    std::vector<Slot> old = std::move(mySlots);
    mySlots.assign(slots, Slot{});
    myMask = slots - 1;
    // With 64 slots the shift is 58, which leaves the top 6 bits of the product as the index.
    myShift = 64 - std::countr_zero(slots);
    myCount = 0;
    // Each key's slot depends on the shift and mask, so entries are added afresh.
    for (Slot& slot : old)
        if (slot.key) Add(slot.key, slot.value);
}

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc; free accepts the null it gives on failure.
    std::free(demangled);
    return out;
}

void ThrowNull(const char* typeName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeName;
    std::free(demangled);
    throw NullReferenceError("empty or destroyed reference to " + name);
}

} // namespace refs
