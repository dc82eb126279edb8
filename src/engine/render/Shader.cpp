#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/Builtins.h"
#include "engine/render/GlInternal.h"
#include "engine/render/ShaderConventions.h"
#include "engine/render/ShaderSource.h"

#include <sstream>
#include <unordered_map>

namespace gfx {
namespace {

// Holds strong references, so a cached program lives at least until ClearCache; a null entry marks
// a name that failed.
std::unordered_map<std::string, std::shared_ptr<Shader>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Shader>> cache;
    return cache;
}

} // namespace

PropertySheet& Shader::Globals() {
    static PropertySheet globals;
    return globals;
}

Shader::~Shader() { gl::Delete(gl::Kind::Program, myProgram); }

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& cache = Cache();
    auto it = cache.find(std::string(name));
    if (it != cache.end()) return it->second;
    auto vertex = shader_source::Load(std::string(name) + ".vert");
    auto fragment = shader_source::Load(std::string(name) + ".frag");
    std::shared_ptr<Shader> shader;
    if (!vertex || !fragment) Log::Error("Shader", "Find", "no shader named '{}' in the data folder", name);
    else shader = Build(std::string(name), *vertex, *fragment);
    // A failure is remembered too, so that a frame that asks again does not log again.
    cache[std::string(name)] = shader;
    return shader;
}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string_view vertex, std::string_view fragment) {
    return Build(std::move(name), vertex, fragment);
}

// Failed names are forgotten too, so the next Find tries them again.
void Shader::ClearCache() { Cache().clear(); }

std::shared_ptr<Shader> Shader::Build(std::string name, std::string_view vertex, std::string_view fragment) {
    using namespace shader_source;
    unsigned vs = Compile(GL_VERTEX_SHADER, WithPrelude("VERTEX", vertex), name);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, WithPrelude("FRAGMENT", fragment), name);
    // One stage may have compiled while the other failed, so the good one is freed here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    // Locations are fixed by convention, whether or not the source says so.
    const std::pair<unsigned, const char*> attributes[] = {
        {attrib::POSITION, "a_Position"}, {attrib::NORMAL, "a_Normal"}, {attrib::TANGENT, "a_Tangent"},
        {attrib::UV0, "a_Uv0"},           {attrib::UV1, "a_Uv1"},       {attrib::COLOR, "a_Color"},
    };
    // Takes effect only at link time, so it must come before glLinkProgram.
    for (auto& [location, attribute] : attributes) glBindAttribLocation(program, location, attribute);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096] = {0};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Shader", "Link", "{}: {}", name, log);
        glDeleteProgram(program);
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Shader> shader(new Shader());
    shader->myName = std::move(name);
    shader->myProgram = program;
    shader->ReadPragmas(fragment);
    shader->ReadUniforms();
    return shader;
}

void Shader::ReadPragmas(std::string_view source) {
    std::istringstream lines{std::string(source)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string hash, key, value;
        words >> hash;
        if (hash != "#pragma") continue;
        words >> key >> value;
        if (key == "hv_queue") myQueue = std::atoi(value.c_str());
        else if (key == "hv_blend")
            myState.blend = value == "alpha"           ? BlendMode::Alpha
                            : value == "premultiplied" ? BlendMode::Premultiplied
                            : value == "additive"      ? BlendMode::Additive
                                                       : BlendMode::Off;
        else if (key == "hv_cull")
            myState.cull = value == "front" ? CullMode::Front : value == "off" ? CullMode::Off : CullMode::Back;
        else if (key == "hv_zwrite") myState.zWrite = value != "off";
        else if (key == "hv_ztest") myState.zTest = value != "off";
        else if (key == "hv_pass") myNextPass = value;
        else if (key == "hv_default") {
            Vec4 parsed(0);
            for (int i = 0; i < 4 && words >> parsed[i]; ++i) {}
            myDefaults.SetVector(value, parsed);
        }
    }
}

void Shader::ReadUniforms() {
    GLint count = 0;
    glGetProgramiv(myProgram, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the current program, so this one must be in use before sampler units
    // are set.
    glUseProgram(myProgram);
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        char nameBuffer[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(myProgram, GLuint(i), sizeof nameBuffer, &length, &size, &type, nameBuffer);
        std::string uniformName(nameBuffer, size_t(length));
        // GL lists an array as `name[0]`; cutting at the bracket leaves the plain name, so its
        // property id matches the one a setter gets.
        if (auto bracket = uniformName.find('['); bracket != std::string::npos) uniformName.resize(bracket);
        Uniform u;
        u.location = glGetUniformLocation(myProgram, uniformName.c_str());
        if (u.location < 0) continue; // inside a uniform block
        u.id = PropertyId(uniformName);
        u.type = type;
        u.count = size;
        for (int b = 0; b < builtin::COUNT; ++b)
            if (uniformName == builtin::NAMES[b]) u.builtin = b;
        if (type == GL_SAMPLER_2D) {
            // Samplers get units 0, 1, 2 in the order GL lists them. The program keeps the value,
            // so setting it once is enough.
            u.unit = nextUnit++;
            glUniform1i(u.location, u.unit);
            // Judged by the name alone, and case matters.
            u.normalMap =
                uniformName.find("Normal") != std::string::npos || uniformName.find("Bump") != std::string::npos;
        }
        myUniforms.push_back(u);
    }
}

// Asks GL on each call and does not use the table from ReadUniforms.
int Shader::Location(std::string_view uniform) const {
    return glGetUniformLocation(myProgram, std::string(uniform).c_str());
}

// The weak reference keeps two shaders that name each other from holding each other alive. Once
// the next shader is gone, Find is asked for it again; if it failed to load, each call goes to
// Find, which answers null from the cache.
std::shared_ptr<Shader> Shader::NextPass() const {
    if (myNextPass.empty()) return nullptr;
    if (auto next = myNext.lock()) return next;
    auto next = Find(myNextPass);
    myNext = next;
    return next;
}

void Shader::Use() const { glUseProgram(myProgram); }

} // namespace gfx
