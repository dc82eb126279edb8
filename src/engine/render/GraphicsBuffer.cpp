/*
 * Allocates a zero-filled OpenGL buffer of fixed size and copies byte ranges in and out by binding
 * it to the target its kind selects. Its calls need a current GL context.
 */
#include "engine/render/GraphicsBuffer.h"

#include "engine/core/Errors.h"
#include "engine/render/GlInternal.h"

#include <cstring>
#include <string>

namespace gfx {

GraphicsBuffer::GraphicsBuffer(BufferKind kind, size_t count, size_t stride)
    : myKind(kind), myCount(count), myStride(stride) {
    // Exactly 1 GiB still passes; rejecting zero sizes here means no GL buffer is created for
    // them.
    if (count == 0 || stride == 0 || count * stride > (size_t(1) << 30))
        throw ArgumentError("buffer of " + std::to_string(count) + " x " + std::to_string(stride) + " bytes");
    std::vector<uint8_t> zeros(Bytes());
    glGenBuffers(1, &myHandle);
    glBindBuffer(Target(), myHandle);
    glBufferData(Target(), GLsizeiptr(Bytes()), zeros.data(), GL_DYNAMIC_DRAW);
}

GraphicsBuffer::~GraphicsBuffer() { gl::Delete(gl::Kind::Buffer, myHandle); }

unsigned GraphicsBuffer::Target() const {
    switch (myKind) {
    case BufferKind::Vertex: return GL_ARRAY_BUFFER;
    case BufferKind::Index: return GL_ELEMENT_ARRAY_BUFFER;
    case BufferKind::Storage: break;
    }
    return GL_SHADER_STORAGE_BUFFER;
}

void GraphicsBuffer::SetBytes(const void* data, size_t bytes, size_t offset) {
    // With 64 bytes, 16 at offset 48 fit, while 17 throw before GL is touched.
    if (offset + bytes > Bytes()) throw ArgumentError("write past the end of a buffer");
    // The index binding belongs to the bound vertex array, so binding this buffer there would
    // replace that array's own.
    if (myKind == BufferKind::Index) glBindVertexArray(0); // keep vertex arrays' index bindings untouched
    glBindBuffer(Target(), myHandle);
    glBufferSubData(Target(), GLintptr(offset), GLsizeiptr(bytes), data);
}

void GraphicsBuffer::GetBytes(void* out, size_t bytes, size_t offset) const {
    if (offset + bytes > Bytes()) throw ArgumentError("read past the end of a buffer");
    // Makes earlier shader writes to the buffer visible to the mapping below.
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    glBindBuffer(Target(), myHandle);
    void* mapped = glMapBufferRange(Target(), GLintptr(offset), GLsizeiptr(bytes), GL_MAP_READ_BIT);
    if (mapped) std::memcpy(out, mapped, bytes);
    glUnmapBuffer(Target());
}

} // namespace gfx
