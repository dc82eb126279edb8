#pragma once
// The JSON field serializer: writes an object's streamed fields into a JSON object, and fills an
// existing object from one, by reflection. Catalogue entries, character records, sets, story graph
// nodes and their components all travel this way. Reading is lenient in the ways the stored files
// rely on (0 reads as true for a boolean, 3.9 as 3 for an integer, enums by name ignoring case or
// by number, a colour without alpha has alpha 0); what cannot be read at all throws, and the
// fields filled before the failure keep their new values.

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/io/Json.h"

class JSONLoader {
public:
    static void SerializeFieldsToJSON(const Component* obj, Json& jsObj);
    static void SerializeFieldsToJSON(const Record* obj, Json& jsObj);
    template <typename T>
        requires(!std::is_pointer_v<T> && !std::is_base_of_v<Record, T> && !std::is_base_of_v<Component, T>)
    static void SerializeFieldsToJSON(const T& obj, Json& jsObj) {
        Write(Types::Of<T>(), const_cast<T*>(&obj), nullptr, jsObj);
    }

    static void SerializeJSONToFields(const Json& jsObj, Component* obj);
    static void SerializeJSONToFields(const Json& jsObj, Record* obj);
    template <typename T>
        requires(!std::is_pointer_v<T> && !std::is_base_of_v<Record, T> && !std::is_base_of_v<Component, T>)
    static void SerializeJSONToFields(const Json& jsObj, T& obj) {
        Read(jsObj, Types::Of<T>(), &obj);
    }

    /// The untyped core: `object` points to an instance of exactly `type`; `engineName` is the
    /// object name of an engine object (a component or a data asset), else null.
    static void Write(const TypeInfo& type, void* object, const std::string* engineName, Json& jsObj);
    static void Read(const Json& jsObj, const TypeInfo& type, void* object);
};
