/*
 * Turns shader files into GL programs. Load reads a file through Expand, which pastes in its
 * includes; WithPrelude puts the version, precision and stage define in front; Compile and Link
 * turn the text into GL objects. File errors come back as an empty optional and GL errors as 0, so
 * a caller must check each step before the next.
 */
#include "engine/render/ShaderSource.h"

#include "engine/core/Log.h"
#include "engine/render/GlInternal.h"
#include "engine/render/Graphics.h"

#include <fstream>
#include <sstream>

namespace gfx::shader_source {
namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Calls itself for each include line, so nested includes end up in one text. The depth limit stops
// files that include each other, and names with ".." are refused so that paths stay below the
// shaders folder. A failed include fails the whole file.
std::optional<std::string> Expand(std::string_view fileName, int depth) {
    if (depth > 8 || fileName.find("..") != std::string_view::npos) return std::nullopt;
    auto text = ReadFile(Graphics::DataFolder() + "/shaders/" + std::string(fileName));
    if (!text) return std::nullopt;
    std::string out;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        auto p = line.find("#include \"");
        // Only blanks may stand before the directive, so an include behind "//" stays plain text.
        if (p != std::string::npos && line.find_first_not_of(" \t") == p) {
            auto q = line.find('"', p + 10);
            // The searched text is 10 characters long, so p + 10 is the first letter of the file
            // name. Without a closing quote the rest of the line is taken.
            std::string inner = line.substr(p + 10, q == std::string::npos ? std::string::npos : q - p - 10);
            auto included = Expand(inner, depth + 1);
            if (!included) {
                Log::Error("Shader", "Load", "{} includes {}, which is missing", fileName, inner);
                return std::nullopt;
            }
            out += *included;
            out += "\n";
        } else {
            out += line;
            out += "\n";
        }
    }
    return out;
}

} // namespace

std::optional<std::string> Load(std::string_view fileName) { return Expand(fileName, 0); }

std::string WithPrelude(std::string_view stageDefine, std::string_view source) {
    // Read once, at the first call; later edits to the file show only after a restart.
    static const std::string common = Load("Common.glsl").value_or("");
    std::string s = "#version 310 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    s += "#define ";
    s += stageDefine;
    s += " 1\n";
    // Kernels get no prelude beyond the version: they share nothing with the draw pass.
    if (stageDefine != "COMPUTE") s += common;
    else s += "precision highp image2D;\n";
    // Restarts line numbering, so that lines in the compiler's log count from the start of the
    // source and not of the prelude. Expanded includes still count as lines.
    s += "\n#line 1\n";
    s += source;
    return s;
}

unsigned Compile(unsigned type, const std::string& source, std::string_view name) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096] = {0};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        const char* stage = type == GL_VERTEX_SHADER ? "vertex" : type == GL_FRAGMENT_SHADER ? "fragment" : "compute";
        Log::Error("Shader", "Compile", "{} ({}): {}", name, stage, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned Link(std::initializer_list<unsigned> shaders, std::string_view name) {
    GLuint program = glCreateProgram();
    for (unsigned s : shaders) glAttachShader(program, s);
    glLinkProgram(program);
    // A shader that is still attached is only marked here and goes away with the program. The
    // shaders are used up even when linking fails, so callers must not use them again.
    for (unsigned s : shaders) glDeleteShader(s);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {0};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Shader", "Link", "{}: {}", name, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace gfx::shader_source
