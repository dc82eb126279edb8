#include "engine/render/ComputeShader.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/render/GlInternal.h"
#include "engine/render/ShaderSource.h"

#include <glm/gtc/type_ptr.hpp>
#include <sstream>
#include <unordered_map>

namespace gfx {

// What Dispatch needs to know about one linked program, gathered once in FromSource. It owns the
// program and shares ownership of the textures and buffers set on it, so they stay alive between
// dispatches.
struct ComputeShader::Kernel {
    std::string name;
    GLuint program = 0;
    struct Slot {
        int id;
        GLint location;
        GLenum type;
        // Array length as the program reports it, 1 for a plain uniform.
        int count;
        int unit; // image unit or texture unit
    };
    std::vector<Slot> uniforms;
    std::unordered_map<int, GLuint> bufferBindings; // block name id -> binding point
    std::unordered_map<int, std::shared_ptr<Texture>> textures;
    std::unordered_map<int, std::shared_ptr<GraphicsBuffer>> buffers;
    ~Kernel() { gl::Delete(gl::Kind::Program, program); }
};

namespace {

std::unordered_map<std::string, std::shared_ptr<ComputeShader>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<ComputeShader>> cache;
    return cache;
}

// Other image types, such as 3D or array images, are not recognised and get no unit.
bool IsImage(GLenum type) { return type == GL_IMAGE_2D || type == GL_INT_IMAGE_2D || type == GL_UNSIGNED_INT_IMAGE_2D; }

} // namespace

ComputeShader::~ComputeShader() = default;

std::shared_ptr<ComputeShader> ComputeShader::Find(std::string_view name) {
    auto it = Cache().find(std::string(name));
    if (it != Cache().end()) return it->second;
    auto source = shader_source::Load(std::string(name) + ".comp");
    std::shared_ptr<ComputeShader> shader;
    if (!source) Log::Error("ComputeShader", "Find", "no kernels named '{}' in the data folder", name);
    else shader = FromSource(std::string(name), *source);
    Cache()[std::string(name)] = shader; // failures too: asking again does not log again
    return shader;
}

// Each kernel compiles the full source again with its own main, since a GLSL program has a single
// entry point. One kernel that fails to compile or link fails the whole shader.
std::shared_ptr<ComputeShader> ComputeShader::FromSource(std::string name, std::string_view source) {
    std::shared_ptr<ComputeShader> shader(new ComputeShader());
    shader->myName = name;
    std::istringstream lines{std::string(source)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string hash, key, kernel;
        words >> hash >> key >> kernel;
        if (hash != "#pragma" || key != "kernel" || kernel.empty()) continue;
        // The #line directive restarts the count, so compiler messages give line numbers of the
        // source and not of the text put before it.
        std::string text = "layout(local_size_x = 8, local_size_y = 8) in;\n#line 1\n" + std::string(source) +
                           "\nvoid main() { " + kernel + "(); }\n";
        unsigned cs =
            shader_source::Compile(GL_COMPUTE_SHADER, shader_source::WithPrelude("COMPUTE", text), name + "/" + kernel);
        if (!cs) return nullptr;
        unsigned program = shader_source::Link({cs}, name + "/" + kernel);
        if (!program) return nullptr;
        auto k = std::make_unique<Kernel>();
        k->name = kernel;
        k->program = program;
        // glUniform1i below writes to the program in use, so this one has to be current first.
        glUseProgram(program);
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        int nextUnit = 0;
        for (GLint i = 0; i < count; ++i) {
            char buffer[256];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(program, GLuint(i), sizeof buffer, &length, &size, &type, buffer);
            std::string uniform(buffer, size_t(length));
            // GL reports an array as "weights[0]"; cutting at the bracket lets callers set it as
            // "weights".
            if (auto b = uniform.find('['); b != std::string::npos) uniform.resize(b);
            GLint location = glGetUniformLocation(program, uniform.c_str());
            // Members of uniform and storage blocks have no location and are not set one by one.
            if (location < 0) continue;
            int unit = -1;
            if (IsImage(type)) {
                glGetUniformiv(program, location, &unit); // from the source's layout(binding = N)
            } else if (type == GL_SAMPLER_2D) {
                // Samplers are numbered from 0 in the order GL lists them. Image units are a
                // separate set, so the numbers may overlap.
                unit = nextUnit++;
                glUniform1i(location, unit);
            }
            k->uniforms.push_back({PropertyId(uniform), location, type, size, unit});
        }
        GLint blocks = 0;
        glGetProgramInterfaceiv(program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
        for (GLint b = 0; b < blocks; ++b) {
            char buffer[256];
            GLsizei length = 0;
            glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, GLuint(b), sizeof buffer, &length, buffer);
            GLenum property = GL_BUFFER_BINDING;
            GLint binding = 0;
            glGetProgramResourceiv(program, GL_SHADER_STORAGE_BLOCK, GLuint(b), 1, &property, 1, nullptr, &binding);
            // The binding point comes from the program, so callers address a buffer by its block
            // name.
            k->bufferBindings[PropertyId(std::string_view(buffer, size_t(length)))] = GLuint(binding);
        }
        shader->myKernels.push_back(std::move(k));
    }
    if (shader->myKernels.empty()) {
        Log::Error("ComputeShader", "FromSource", "{} names no kernel (#pragma kernel NAME)", name);
        return nullptr;
    }
    return shader;
}

void ComputeShader::ClearCache() { Cache().clear(); }

int ComputeShader::FindKernel(std::string_view kernel) const {
    for (size_t i = 0; i < myKernels.size(); ++i)
        if (myKernels[i]->name == kernel) return int(i);
    return -1;
}

// FindKernel gives -1 for an unknown name, and passing that on ends in this exception.
ComputeShader::Kernel& ComputeShader::At(int kernel) {
    if (kernel < 0 || size_t(kernel) >= myKernels.size())
        throw OutOfRangeError(fmt::format("{} has no kernel {}", myName, kernel));
    return *myKernels[size_t(kernel)];
}

void ComputeShader::SetFloats(std::string_view name, std::span<const float> values) {
    // Replaces an earlier array of the same name and holds for later dispatches of every kernel.
    myArrays[PropertyId(name)] = std::vector<float>(values.begin(), values.end());
}

void ComputeShader::SetVectors(std::string_view name, std::span<const Vec4> values) {
    auto& a = myArrays[PropertyId(name)];
    a.clear();
    // Flattened to four floats per vector, so 3 vectors become 12 values; Dispatch divides by 4 to
    // get the count back.
    for (const Vec4& v : values) a.insert(a.end(), {v.x, v.y, v.z, v.w});
}

void ComputeShader::SetTexture(int kernel, std::string_view name, std::shared_ptr<Texture> texture) {
    At(kernel).textures[PropertyId(name)] = std::move(texture);
}

void ComputeShader::SetBuffer(int kernel, std::string_view name, std::shared_ptr<GraphicsBuffer> buffer) {
    At(kernel).buffers[PropertyId(name)] = std::move(buffer);
}

// Sets all of the kernel's state anew, so values changed since the last dispatch take effect. An
// invalid kernel index throws before any GL call.
void ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
    Kernel& k = At(kernel);
    glUseProgram(k.program);
    for (const Kernel::Slot& u : k.uniforms) {
        if (IsImage(u.type) || u.type == GL_SAMPLER_2D) {
            auto it = k.textures.find(u.id);
            // A texture that was never set, or set to null, reads as black instead of stopping the
            // dispatch.
            Texture* t = it != k.textures.end() && it->second ? it->second.get() : Texture::Black().get();
            if (IsImage(u.type)) {
                if (t->Format() == TextureFormat::R8) {
                    Log::Error("ComputeShader", "Dispatch", "{}: image {} must be RGBA8 or RGBA16F", myName,
                               PropertyName(u.id));
                    // Skips just this binding; the other uniforms are still set and the kernel
                    // still runs.
                    continue;
                }
                GLenum format = t->Format() == TextureFormat::RGBA16F ? GL_RGBA16F : GL_RGBA8;
                glBindImageTexture(GLuint(u.unit), t->Handle(), 0, GL_FALSE, 0, GL_READ_WRITE, format);
            } else {
                glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
                glBindTexture(GL_TEXTURE_2D, t->Handle());
            }
            continue;
        }
        // An array set under this name wins over a single value. At most the declared length is
        // written: 12 floats for a uniform of 8 write 8, and 5 write only the first 5.
        if (auto a = myArrays.find(u.id); a != myArrays.end()) {
            const auto& f = a->second;
            if (u.type == GL_FLOAT) glUniform1fv(u.location, std::min(u.count, int(f.size())), f.data());
            else if (u.type == GL_FLOAT_VEC4) glUniform4fv(u.location, std::min(u.count, int(f.size() / 4)), f.data());
            continue;
        }
        const PropertyValue* v = myValues.Find(u.id);
        // GL keeps uniform values in the program between uses, so an unset uniform is written with
        // a default value rather than left at an older one.
        static const PropertyValue zero{};
        const PropertyValue& p = v ? *v : zero;
        switch (u.type) {
        case GL_FLOAT: glUniform1f(u.location, p.vector.x); break;
        // The pointer leads to the x of a four-component vector, and the call reads as many
        // components as it needs.
        case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, glm::value_ptr(p.vector)); break;
        case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, glm::value_ptr(p.vector)); break;
        case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, glm::value_ptr(p.vector)); break;
        case GL_INT:
        // Integers are stored as floats, so fractions are cut off (2.9 becomes 2), and whole
        // numbers are exact only up to 16777216.
        case GL_BOOL: glUniform1i(u.location, int(p.vector.x)); break;
        case GL_INT_VEC2: glUniform2i(u.location, int(p.vector.x), int(p.vector.y)); break;
        case GL_INT_VEC3: glUniform3i(u.location, int(p.vector.x), int(p.vector.y), int(p.vector.z)); break;
        case GL_INT_VEC4:
            glUniform4i(u.location, int(p.vector.x), int(p.vector.y), int(p.vector.z), int(p.vector.w));
            break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(p.matrix)); break;
        default: break;
        }
    }
    for (auto& [id, binding] : k.bufferBindings) {
        auto it = k.buffers.find(id);
        if (it == k.buffers.end() || !it->second) {
            Log::Error("ComputeShader", "Dispatch", "{}/{}: buffer {} is not set", myName, k.name, PropertyName(id));
            return;
        }
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, it->second->Handle());
    }
    // Counts are groups of 8 by 8 invocations, so a 256 by 256 image takes 32 by 32. Zero or less
    // in x or y runs nothing, while z is raised to at least 1.
    glDispatchCompute(GLuint(std::max(groupsX, 0)), GLuint(std::max(groupsY, 0)), GLuint(std::max(groupsZ, 1)));
    // Image and buffer writes from shaders are not ordered with later GL commands by themselves;
    // the barrier makes them visible to whatever reads them next.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    // The loop may have left another unit active, so unit 0 is selected again for code that binds
    // textures next.
    glActiveTexture(GL_TEXTURE0);
}

} // namespace gfx
