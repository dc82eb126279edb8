// clipforge: acts the game's character clips and writes each as <folder>/<ClipName>.glb.
//   clipforge <output folder>

#include "ClipFile.h"
#include "Repertoire.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: clipforge <output folder>\n");
        return 2;
    }
    try {
        std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        int n = 0;
        for (const auto& take : clipforge::Repertoire()) {
            clipforge::WriteClip(take.Bake(), (out / (take.Name() + ".glb")).string());
            ++n;
        }
        std::printf("clipforge: %d clips\n", n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clipforge: %s\n", e.what());
        return 1;
    }
    return 0;
}
