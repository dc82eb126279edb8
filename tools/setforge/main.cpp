// setforge: builds the game's furnished sets into <data>/Sets/<Name>/ and the hand props into
// <data>/Props/<Name>/.
//   setforge <data folder>

#include "Props.h"
#include "SetFiles.h"
#include "Sets.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: setforge <data folder>\n");
        return 2;
    }
    // An exception from building or writing ends the run with status 1; sets and props written
    // before it stay on disk.
    try {
        // Each builder runs only when its turn comes, so a set is written and released before the
        // next is built.
        for (auto build : {&setforge::BuildClothingBoutique, &setforge::BuildMoorlandRoad, &setforge::BuildCornerCafe,
                           &setforge::BuildCottageParlour, &setforge::BuildHarbourQuay}) {
            setforge::Stage s = build();
            setforge::WriteSet(s, std::string(argv[1]) + "/Sets/" + s.name);
            std::printf("setforge: %s, %zu triangles\n", s.name.c_str(), s.Triangles());
        }
        // The props, by contrast, come as stages from a single call, and each gets its own folder.
        for (const setforge::Stage& p : setforge::BuildProps()) {
            setforge::WriteProp(p, std::string(argv[1]) + "/Props/" + p.name);
            std::printf("setforge: %s, %zu triangles\n", p.name.c_str(), p.Triangles());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setforge: %s\n", e.what());
        return 1;
    }
    return 0;
}
