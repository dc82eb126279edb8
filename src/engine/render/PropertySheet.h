#pragma once
// Named shader values: what a material holds, what a renderer's property block overrides, and what the
// global shader values are. Names are interned once (PropertyId) so that draws compare integers.

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

class Texture;

/// The integer for a property name; the same name always gives the same id.
int PropertyId(std::string_view name);
const std::string& PropertyName(int id);

enum class PropertyKind { Float, Int, Color, Vector, Matrix, Texture };

struct PropertyValue {
    PropertyKind kind = PropertyKind::Float;
    Vec4 vector{0}; // float in x, int in x (as a float), colour and vector in xyzw
    Mat4 matrix{1};
    std::shared_ptr<Texture> texture;
};

class PropertySheet {
public:
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyId(name), value); }
    void SetInt(std::string_view name, int value) { SetInt(PropertyId(name), value); }
    void SetColor(std::string_view name, Color value) { SetColor(PropertyId(name), value); }
    void SetVector(std::string_view name, Vec4 value) { SetVector(PropertyId(name), value); }
    void SetMatrix(std::string_view name, const Mat4& value) { SetMatrix(PropertyId(name), value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        SetTexture(PropertyId(name), std::move(value));
    }
    void SetFloat(int id, float value);
    void SetInt(int id, int value);
    void SetColor(int id, Color value);
    void SetVector(int id, Vec4 value);
    void SetMatrix(int id, const Mat4& value);
    void SetTexture(int id, std::shared_ptr<Texture> value);

    /// Reads answer 0, black, zero or null when the value was never set.
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    Mat4 GetMatrix(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(PropertyId(name)) != nullptr; }

    const PropertyValue* Find(int id) const;
    bool Empty() const { return myValues.empty(); }
    void Clear() { myValues.clear(); }
    /// Changes with every set, so that holders can tell when to refresh what they derived.
    uint64_t Version() const { return myVersion; }
    const std::vector<std::pair<int, PropertyValue>>& Values() const { return myValues; }

private:
    PropertyValue& Slot(int id, PropertyKind kind);
    std::vector<std::pair<int, PropertyValue>> myValues;
    uint64_t myVersion = 0;
};

/// What a renderer overrides on top of its materials.
using PropertyBlock = PropertySheet;

} // namespace gfx
