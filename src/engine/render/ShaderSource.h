#pragma once
// Reading and compiling shader sources for Shader and ComputeShader.

#include <optional>
#include <string>
#include <string_view>

namespace gfx::shader_source {

/// shaders/NAME in the data folder, with #include "FILE" lines expanded; none when missing.
std::optional<std::string> Load(std::string_view fileName);
/// "#version 310 es", precision and stage defines, then Common.glsl, then the source.
std::string WithPrelude(std::string_view stageDefine, std::string_view source);
/// A compiled shader object, or 0 with the compiler's log written as an error.
unsigned Compile(unsigned type, const std::string& source, std::string_view name);
/// Links the shaders into a program; 0 (and an error logged) when linking fails.
unsigned Link(std::initializer_list<unsigned> shaders, std::string_view name);

} // namespace gfx::shader_source
