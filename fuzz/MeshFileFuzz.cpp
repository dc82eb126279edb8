// A chapter's ".mesh" file: read it, and when it reads, write it again and read that back the same.

#include "Stage.h"
#include "engine/core/Errors.h"
#include "sceneplayer/staging/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::Mesh mesh;
    try {
        if (!MeshFile::Read({data, size}, mesh)) return 0;
    } catch (const FormatError&) {
        return 0;
    }
    std::vector<uint8_t> written = MeshFile::Write(mesh);
    gfx::Mesh again;
    if (!MeshFile::Read(written, again)) __builtin_trap();
    if (MeshFile::Write(again) != written) __builtin_trap(); // what was written reads back as itself
    return 0;
}
