#pragma once
// Ref<T> is the one way to hold an object or a component. It reads as empty once its target is
// destroyed, and dereferencing an empty Ref throws NullReferenceError.
//
// While an object tree is being cloned a remap table is active: copying a Ref whose target lies
// inside the tree yields a Ref to the copy, while a Ref to anything outside keeps its target. This
// is what lets a component's copy constructor serve as its clone.

#include "engine/core/Errors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class Object;
class Component;

/// The control block that an object or component shares with every Ref to it.
struct RefBlock {
    Object* object = nullptr;       // set when the target is an Object
    Component* component = nullptr; // set when the target is a Component
    bool alive = false;
    /// Tasks that belong to a component pin its memory, so that a destroyed component's task can
    /// unwind (and its scope guards write to members) before the memory goes.
    int pins = 0;
};

namespace refs {

/// The control blocks of a tree being cloned, each with the block of its copy. Open addressing on
/// the block's address: a clone looks up every Ref that the copied components hold, and a node
/// table would cost an allocation per entry and a cache miss per lookup. The table points at the
/// copies' owners, which the clone keeps for as long as the table is in force: holding a share of
/// each would touch every block once more to let it go.
class RemapTable {
public:
    /// Room for `count` entries without growing.
    void Reserve(size_t count);
    /// Maps `source` to the block held by `copy`; a block added twice keeps its first copy.
    void Add(const RefBlock* source, const std::shared_ptr<RefBlock>* copy);
    const std::shared_ptr<RefBlock>* Find(const RefBlock* source) const {
        if (myCount == 0) return nullptr;
        for (size_t i = SlotOf(source);; i = (i + 1) & myMask) {
            const Slot& slot = mySlots[i];
            if (slot.key == source) return slot.value;
            if (!slot.key) return nullptr;
        }
    }
    size_t Size() const { return myCount; }

private:
    struct Slot {
        const RefBlock* key = nullptr;
        const std::shared_ptr<RefBlock>* value = nullptr;
    };
    size_t SlotOf(const RefBlock* block) const {
        // Blocks are 16-byte aligned heap addresses: multiply out the low bits, keep the high ones.
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(block)) * 0x9E3779B97F4A7C15ull) >> myShift) & myMask;
    }
    void Grow(size_t slots);

    std::vector<Slot> mySlots;
    size_t myMask = 0;
    size_t myCount = 0;
    int myShift = 64;
};

/// The table in force on this thread, or null outside a clone. Read by every copy of a Ref, so it
/// is a plain thread-local rather than a call.
extern thread_local constinit const RemapTable* tActiveRemap;
inline const RemapTable* ActiveRemap() { return tActiveRemap; }

/// Installs a remap table for the lifetime of the scope.
class RemapScope {
public:
    explicit RemapScope(const RemapTable& table) : myPrevious(tActiveRemap) { tActiveRemap = &table; }
    ~RemapScope() { tActiveRemap = myPrevious; }
    RemapScope(const RemapScope&) = delete;
    RemapScope& operator=(const RemapScope&) = delete;

private:
    const RemapTable* myPrevious;
};

inline std::shared_ptr<RefBlock> Remapped(const std::shared_ptr<RefBlock>& block) {
    if (const RemapTable* table = tActiveRemap; table && block)
        if (const std::shared_ptr<RefBlock>* copy = table->Find(block.get())) return *copy;
    return block;
}

[[noreturn]] void ThrowNull(const char* typeName);
std::string TypeNameOf(const std::type_info& type);

} // namespace refs

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const Ref& other) : myBlock(refs::Remapped(other.myBlock)) {}
    Ref(Ref&& other) noexcept : myBlock(std::move(other.myBlock)) {}
    Ref& operator=(const Ref& other) {
        myBlock = refs::Remapped(other.myBlock);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        myBlock = std::move(other.myBlock);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        myBlock.reset();
        return *this;
    }

    /// Upcast from a Ref to a derived class.
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : myBlock(refs::Remapped(other.Block())) {}

    /// Builds a Ref from a control block; used by Object and Component.
    explicit Ref(std::shared_ptr<RefBlock> block) : myBlock(std::move(block)) {}

    /// The target, or null when empty or destroyed.
    T* Get() const {
        if (!myBlock || !myBlock->alive) return nullptr;
        if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<Component, T>) {
            return static_cast<T*>(myBlock->component);
        } else if constexpr (std::is_same_v<Object, T>) {
            return myBlock->object;
        } else {
            // An interface: reached from the component through a cross-cast.
            return dynamic_cast<T*>(myBlock->component);
        }
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    T& Checked() const {
        T* p = Get();
        if (!p) refs::ThrowNull(typeid(T).name());
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    /// Refs are equal when they name the same target; two empty Refs are equal, and so is an empty
    /// Ref and one whose target has been destroyed.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        const void* a = Get() ? myBlock.get() : nullptr;
        const void* b = other.Get() ? other.Block().get() : nullptr;
        return a == b;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// Cast to a derived class; empty when the target is not a U.
    template <typename U>
    Ref<U> As() const {
        if (!Get()) return {};
        if constexpr (std::is_base_of_v<Component, U>) {
            if (!dynamic_cast<U*>(myBlock->component)) return {};
        }
        return Ref<U>(myBlock);
    }

    const std::shared_ptr<RefBlock>& Block() const { return myBlock; }
    void Reset() { myBlock.reset(); }

private:
    std::shared_ptr<RefBlock> myBlock;
};

template <typename T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const noexcept { return std::hash<const void*>()(r.Block().get()); }
};
