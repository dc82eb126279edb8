#pragma once
// A data asset: a shared object that lives outside scenes and is referenced by components and
// services (archives, catalogue entries, value holders). It carries an object name like a scene
// object does, so that logs and the JSON form can name it. Held through std::shared_ptr.

#include "engine/core/Reflect.h"

#include <string>

class DataAsset : public Record {
public:
    const std::string& Name() const { return myName; }
    void SetName(std::string name) { myName = std::move(name); }
    /// The registered type name of the runtime class (nested classes written Outer+Inner).
    std::string TypeName() const { return Types::NameOf(typeid(*this)); }
    /// "name (TypeName)", as components print themselves.
    std::string ToString() const { return myName + " (" + TypeName() + ")"; }

private:
    std::string myName;
};
