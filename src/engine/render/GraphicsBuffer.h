#pragma once
// A block of GPU memory: storage buffers for kernels (ramps, tables, results) or plain vertex data.
// Sizes are fixed at creation; SetData writes, GetData reads back (main thread).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gfx {

enum class BufferKind { Storage, Vertex, Index };

class GraphicsBuffer {
public:
    /// `count` elements of `stride` bytes, zeroed.
    GraphicsBuffer(BufferKind kind, size_t count, size_t stride);
    ~GraphicsBuffer();
    GraphicsBuffer(const GraphicsBuffer&) = delete;
    GraphicsBuffer& operator=(const GraphicsBuffer&) = delete;

    BufferKind Kind() const { return myKind; }
    size_t Count() const { return myCount; }
    size_t Stride() const { return myStride; }
    size_t Bytes() const { return myCount * myStride; }

    /// Writes bytes at a byte offset; throws ArgumentError past the end.
    void SetBytes(const void* data, size_t bytes, size_t offset = 0);
    template <typename T>
    void SetData(std::span<const T> values, size_t firstElement = 0) {
        SetBytes(values.data(), values.size_bytes(), firstElement * myStride);
    }
    template <typename T>
    void SetData(const std::vector<T>& values, size_t firstElement = 0) {
        SetData(std::span<const T>(values), firstElement);
    }
    void GetBytes(void* out, size_t bytes, size_t offset = 0) const;
    template <typename T>
    std::vector<T> GetData() const {
        std::vector<T> out(Bytes() / sizeof(T));
        GetBytes(out.data(), out.size() * sizeof(T));
        return out;
    }

    uint32_t Handle() const { return myHandle; }

private:
    unsigned Target() const;
    BufferKind myKind;
    size_t myCount, myStride;
    uint32_t myHandle = 0;
};

using GraphicsBufferPtr = std::shared_ptr<GraphicsBuffer>;

} // namespace gfx
