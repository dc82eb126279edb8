#pragma once
// Catalogue entries. Every entry has an address (its exact, case-sensitive identifier), lower-case
// labels, the type name of its asset and a grouping path. LoadableAsset adds where the built-in
// resource store holds the asset; LoadableItem is the base of every clothing and feature item.

#include "engine/core/Task.h"
#include "foundation/core/DataAsset.h"

#include <optional>
#include <string>
#include <vector>

enum class EHumanPartGender { Feminine = 0, Masculine = 1 };
enum class ELabelFilter { AND = 0, OR = 1 };

class Loadable : public DataAsset {
public:
    std::string Address;
    std::vector<std::string> Labels;
    std::string AssetType;
    std::string UIPath;

    /// Whether Labels holds the label lower-cased (the files hold every label in lower case).
    virtual bool HasLabel(std::string_view label) const;
    /// The same for a label that is lower case already.
    bool HasLowerLabel(std::string_view lowered) const;

    static void Describe(Type<Loadable>& type);
};

class LoadableAsset : public Loadable {
public:
    std::string AssetGuid;
    std::string AssetPath; // relative to the resource store's root, without extension

    static void Describe(Type<LoadableAsset>& type);
};

class LoadableItem : public Loadable {
public:
    bool IsNone = false;
    bool IsNoChange = false;
    bool Hide = false;
    std::string IconAddressFemale;
    std::string IconAddressMale;
    float Weight = 0;
    std::string FriendlyName; // filled by the item's Init, never read from the file
    std::string Description;

    /// Called once after the fields are read; item classes fill their names and prices here.
    virtual std::optional<Task<>> Init() { return std::nullopt; }
    const std::string& GetIconAddress() const { return IconAddressFemale; }
    const std::string& GetIconAddress(EHumanPartGender gender) const {
        return gender == EHumanPartGender::Masculine ? IconAddressMale : IconAddressFemale;
    }

    static void Describe(Type<LoadableItem>& type);
};

std::string ToLower(std::string_view text);
