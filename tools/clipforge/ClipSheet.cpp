// clipforge_sheet: contact sheets of the acted clips, each on a forged, dressed character at three
// moments (start, middle, end), front and three-quarter, with close-ups of the face.
//   clipforge_sheet <data folder> <output folder> [clip name...]

#include "Repertoire.h"

#include "contact/ContactKit.h"

using namespace contact;

// Returns 2 for missing arguments, 1 when the drawing context cannot be opened or an exception
// ends the drawing, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clipforge_sheet <data folder> <output folder> [clip...]\n");
        return 2;
    }
    fs::path data = fs::path(argv[1]) / "characters", out = argv[2];
    fs::create_directories(out);
    if (!sheets::OpenContext("clipforge_sheet")) return 1;
    try {
        Renderer r(data);
        Character f = Dressed(0, 0, Hex(0xe8b694)), m = Dressed(1, 0, Hex(0x8e5a40));
        auto takes = clipforge::Repertoire();
        const int distance = Rig::Adult().Index("EXT-Distance");
        for (const auto& take : takes) {
            // Without clip names every take is wanted. A paired B take gets no sheet of its own
            // even when named, so ask for PairedHug01A to see PairedHug01B.
            bool wanted = argc == 3;
            for (int i = 3; i < argc; ++i) wanted |= take.Name() == argv[i];
            // A partner's clip is drawn with its leader's.
            if (!wanted || (take.Name().back() == 'B' && take.Name().find("Paired") == 0)) continue;
            // Points into takes, which must not change while the sheet is drawn. The partner is
            // found by name: PairedHug01A loses its last letter and gains a B.
            const clipforge::Take* partner = nullptr;
            if (take.IsPaired())
                for (const auto& other : takes)
                    if (other.Name() == take.Name().substr(0, take.Name().size() - 1) + "B") partner = &other;
            // Only a name with Talk and without Pose gives the lead to m, as with StandingTalk01;
            // the other takes are led by f.
            bool feminine =
                take.Name().find("Pose") != std::string::npos || take.Name().find("Talk") == std::string::npos;
            Character lead = feminine ? f : m, follow = feminine ? m : f;
            // Solves one moment of a take into bone matrices. The face weights are written into
            // the character passed in, so callers hand over a copy made for that moment.
            auto posedAt = [](const clipforge::Take& t, float time, Character& c) {
                clipforge::Stance s = t.At(time);
                auto w = clipforge::FaceWeights(s.face);
                for (size_t i = 0; i < w.size(); ++i) c.parts[1].shapes[clipforge::FaceShapes()[i]] = w[i];
                return clipforge::WorldOf(clipforge::Solve(s));
            };
            // Three columns of 500 make the width of 1500; 800 for the figures and 300 for the
            // face make the height of 1100.
            Sheet(out / (take.Name() + ".png"), 1500, 1100, [&](cairo_t* c) {
                // The first moment lies at 22 % because a take that does not loop starts in its
                // resting stance, which shows little of the acting.
                float times[3] = {take.Length() * .22f, take.Length() * .5f, take.Length()};
                if (take.IsLooping()) times[0] = 0;
                for (int k = 0; k < 3; ++k) {
                    Character a = lead, b = follow;
                    auto posed = posedAt(take, times[k], a);
                    std::vector<std::pair<const Character*, std::vector<mat4>>> cast = {{&a, posed}};
                    if (partner) {
                        auto other = posedAt(*partner, times[k], b);
                        // The partner was solved about its own origin. Multiplying by the leader's
                        // marker from the left moves and turns the whole figure to its place
                        // before the leader.
                        mat4 marker = posed[size_t(distance)];
                        for (auto& m4 : other) m4 = marker * m4;
                        cast.push_back({&b, other});
                    }
                    if (partner) {
                        // One wide three-quarter view of the couple, turned about the point between them.
                        float between = posed[size_t(distance)][3].z * .5f;
                        r.Draw(c, cast, k * 500, 0, 500, 800, {62, vec3(0, .98f, between), 2.3f, 5});
                    } else {
                        r.Draw(c, cast, k * 500, 0, 250, 800, {0, vec3(0, .98f, 0), 2.3f, 5});
                        r.Draw(c, cast, k * 500 + 250, 0, 250, 800, {-40, vec3(0, .98f, 0), 2.3f, 5});
                    }
                    // The head's place comes from the posed bone, so the close-up follows a seated
                    // or leaning figure. In a pair only the leader gets one.
                    vec3 head = vec3(posed[size_t(Rig::Adult().Index("ORG-Head"))][3]) + vec3(0, .08f, 0);
                    r.Draw(c, {{&a, posed}}, k * 500 + 100, 800, 300, 300, {0, head, .36f, 1.3f});
                }
            });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clipforge_sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
