// forge: generates the game's characters (rig, bodies, heads, hair, garments) as .glb and PNG into
// the data folder. Deterministic: the same sources always give the same files.
//   forge <data folder>

#include "Figure.h"
#include "GltfCheck.h"
#include "GltfOut.h"
#include "Hair.h"
#include "Head.h"
#include "Rig.h"
#include "Skin.h"
#include "Wardrobe.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

namespace fs = std::filesystem;
using namespace forge;

namespace {

const char* GENDER[2] = {"F", "M"};

void AddShape(Piece& base, const std::string& name, const Piece& changed) {
    Shape s;
    s.name = name;
    for (size_t i = 0; i < base.v.size(); ++i) {
        s.dp.push_back(changed.v[i].p - base.v[i].p);
        s.dn.push_back(changed.v[i].n - base.v[i].n);
    }
    base.shapes.push_back(std::move(s));
}

/// Builds `make` at rest and along each named axis of the look, and keeps the differences as shapes.
Piece WithShapes(const Look& rest, const std::function<Piece(const Figure&)>& make,
                 const std::vector<std::pair<std::string, std::function<void(Look&)>>>& axes) {
    Piece p = make(Figure(rest));
    p.FinishNormals();
    for (auto& [name, change] : axes) {
        Look l = rest;
        change(l);
        Piece q = make(Figure(l));
        q.FinishNormals();
        AddShape(p, name, q);
    }
    Bind(p);
    return p;
}

const std::vector<std::pair<std::string, std::function<void(Look&)>>> VOLUME = {
    {"BodyVolume+", [](Look& l) { l.volume = 1; }},
    {"BodyVolume-", [](Look& l) { l.volume = -1; }},
};

struct Writer {
    fs::path dir;
    std::vector<std::string> written;
    std::mutex lock;
    void Glb(const std::string& name, const Piece& p, const std::vector<MaterialOut>& m) {
        WriteGlb((dir / name).string(), p, m);
        std::lock_guard g(lock);
        written.push_back(name);
    }
    void Png(const std::string& name, const Canvas& c) {
        c.SavePng((dir / name).string());
        std::lock_guard g(lock);
        written.push_back(name);
    }
};

void MakeGender(Writer& w, int gi) {
    float m = float(gi);
    std::string G = GENDER[gi];
    Look rest;
    rest.masculine = m;
    auto volumeNeck = VOLUME;
    volumeNeck.push_back({"Neck_Male", [](Look& l) { l.neckMale = 1; }});

    Piece body = WithShapes(rest, [](const Figure& f) { return f.Body(); }, volumeNeck);
    body.name = std::string(gi ? "MaleBody01" : "FemaleBody01");
    Canvas skin(64, 0, 1, 0, 1, vec4(1));
    w.Png("BodySkin_" + G + ".png", skin);
    w.Glb(body.name + ".glb", body, {{"Skin", "BodySkin_" + G + ".png"}});

    const vec3 IRIS[4] = {Hex(0x5a84a8), Hex(0x4c8c62), Hex(0x7a4a26), Hex(0x6a6a78)};
    for (int e = 0; e < 4; ++e) {
        Piece head = HeadPiece(m, e);
        Bind(head);
        std::string name = "Head_" + G + "_EyeShape0" + std::to_string(e + 1);
        HeadPaint paint = PaintHead(m, e, vec3(.62f));
        w.Png(name + "_Base.png", *paint.base);
        w.Png(name + "_Mask01.png", *paint.masks);
        if (e == 0) {
            w.Png("Eyebrows01_" + G + ".png", *paint.brows);
            w.Png("Lips_" + G + ".png", *paint.lips);
            w.Png("Blush01.png", *paint.blush);
        }
        (void)IRIS;
        w.Glb(name + ".glb", head, {{"Skin", name + "_Base.png"}, {"Eyelashes", "", true, vec4(.1f, .07f, .08f, 1)}});
    }

    Piece hair = HairPiece("ShortHair01", m);
    hair.FinishNormals();
    AddHatShapes(hair);
    Bind(hair);
    w.Glb("ShortHair01_" + G + ".glb", hair, {{"Hair", "HairBase.png", true}});

    const Colourway DEFAULTS[] = {{"Black", Hex(0x2a2a30), Hex(0x3a3a42)},
                                  {"Blue", Hex(0x4c6fa0), Hex(0x4c6fa0)},
                                  {"Black", Hex(0x2c2c34), Hex(0xf2efe8)}};
    Figure fig(rest);
    Piece bare = fig.Body();
    int k = 0;
    for (const GarmentRow& row : GarmentRows()) {
        std::string slot = row.slot;
        auto axes = VOLUME;
        if (slot == "top") axes.push_back({"Neck_Male", [](Look& l) { l.neckMale = 1; }});
        if (slot == "bottom")
            for (auto [n, h] : std::vector<std::pair<const char*, float>>{
                     {"LowTop", .1f}, {"HighTop", .16f}, {"Shin", .3f}, {"Knee", .46f}})
                axes.push_back({n, [h](Look& l) { l.tuck = h; }});
        Piece p = WithShapes(rest, [&row](const Figure& f) { return f.Garment(row); }, axes);
        std::string name = std::string(row.name) + "_" + G;
        const Colourway& c = DEFAULTS[std::min(k++, 2)];
        std::string tex = std::string(row.name) + c.name + ".png";
        if (gi == 0) w.Png(tex, *PaintGarment(row, c));
        w.Png("Hide_" + name + ".png", *PaintHide(fig, bare, row));
        w.Glb(name + ".glb", p, {{row.name, tex}});
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: forge <data folder>\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    Writer w;
    w.dir = fs::path(argv[1]) / "characters";
    fs::create_directories(w.dir);
    try {
        w.Png("HairBase.png", *PaintHairMap());
        auto a = std::async(std::launch::async, [&] { MakeGender(w, 0); });
        MakeGender(w, 1);
        a.get();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forge: %s\n", e.what());
        return 1;
    }
    // Every model must be sound glTF before the game sees it.
    int faults = 0;
    std::sort(w.written.begin(), w.written.end());
    nlohmann::json list = nlohmann::json::array();
    for (const auto& name : w.written) {
        list.push_back("characters/" + name);
        if (fs::path(name).extension() != ".glb") continue;
        GlbSummary s = CheckGlb((w.dir / name).string());
        for (const auto& f : s.faults) std::fprintf(stderr, "forge: %s: %s\n", name.c_str(), f.c_str()), ++faults;
    }
    std::ofstream(w.dir / "AssetList.json") << list.dump(1) << "\n";
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("forge: %zu files in %.2f s\n", w.written.size(), secs);
    return faults ? 1 : 0;
}
