// A downloaded chapter archive: open it, list it, and read every entry under a small limit.

#include "Stage.h"
#include "engine/io/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t LIMIT = 1 << 20;
    std::string error;
    auto zip = io::ZipArchive::FromBytes(std::string(fuzz::Text(data, size)), &error);
    if (!zip) return 0;
    for (const io::ZipArchive::Entry& entry : zip->Entries()) {
        if (!zip->Has(entry.name)) __builtin_trap(); // a listed entry must be found by its own name
        auto bytes = zip->Read(entry.name, LIMIT, &error);
        if (bytes && bytes->size() != entry.size) __builtin_trap(); // a read entry has its stated size
    }
    return 0;
}
