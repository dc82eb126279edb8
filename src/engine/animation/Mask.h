#pragma once
// A bone mask for a layer of a mixing graph: the bones that the layer may change, by name, each
// optionally with everything below it. A hand mask lists the hand and its fingers, or the hand with
// its descendants. Masks are shared and never change after they are handed to a graph.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace anim {

class Mask {
public:
    Mask() = default;
    explicit Mask(std::string name) : myName(std::move(name)) {}

    const std::string& Name() const { return myName; }
    /// Lets the layer move this bone, and with `withDescendants` every bone below it.
    Mask& Add(std::string bone, bool withDescendants = false);
    struct Entry {
        std::string bone;
        bool withDescendants = false;
    };
    const std::vector<Entry>& Entries() const { return myEntries; }
    bool Names(std::string_view bone) const;

private:
    std::string myName;
    std::vector<Entry> myEntries;
};

using MaskPtr = std::shared_ptr<const Mask>;

} // namespace anim
