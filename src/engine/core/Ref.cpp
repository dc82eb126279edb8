#include "engine/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>

namespace refs {
namespace {
thread_local const RemapTable* tRemap = nullptr;
}

const RemapTable* ActiveRemap() { return tRemap; }

RemapScope::RemapScope(const RemapTable& table) : myPrevious(tRemap) { tRemap = &table; }
RemapScope::~RemapScope() { tRemap = myPrevious; }

std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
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
