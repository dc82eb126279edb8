// clipforge: acts the game's character clips and writes each as <folder>/<ClipName>.glb, with
// Labels.json giving each clip's catalogue labels (lower case: human, solo or paired and a, idle,
// and the pose family).
//   clipforge <output folder>

#include "ClipFile.h"
#include "Repertoire.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: clipforge <output folder>\n");
        return 2;
    }
    try {
        std::filesystem::path out = argv[1];
        std::filesystem::create_directories(out);
        int n = 0;
        nlohmann::ordered_json labels = nlohmann::ordered_json::object();
        for (const auto& take : clipforge::Repertoire()) {
            clipforge::WriteClip(take.Bake(), (out / (take.Name() + ".glb")).string());
            const std::string& name = take.Name();
            bool paired = name.rfind("Paired", 0) == 0;
            auto& l = labels[name] = {"human", name.rfind("Sitting", 0) == 0 ? "sitting" : "standing"};
            if (paired) l.push_back("paired");
            if (take.IsPaired()) l.push_back("a");
            if (!paired && take.IsLooping() && name.find("Idle") != std::string::npos) l.push_back("idle");
            else if (!paired) l.push_back("solo");
            ++n;
        }
        std::ofstream(out / "Labels.json") << labels.dump(1) << "\n";
        std::printf("clipforge: %d clips\n", n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clipforge: %s\n", e.what());
        return 1;
    }
    return 0;
}
