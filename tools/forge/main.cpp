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

/// The catalogue: each shape row in the colourways it is sold in, with its style and first tier.
struct ItemRow {
    const char* shape;
    std::vector<const char*> colours;
    const char* style;
};
const std::vector<ItemRow>& ItemRows() {
    static const std::vector<ItemRow> rows = {
        {"TShirt01", {"Black", "White", "Stripes", "Logo", "Yellow", "Green"}, "BASIC"},
        {"LongSleeveTop01", {"Navy", "Cream", "Stripes", "Red", "Grey"}, "LOUNGE"},
        {"TankTop01", {"White", "Black", "Pink", "Orange", "Floral"}, "BEACH"},
        {"Shirt01", {"White", "Check", "Blue", "Pink", "Black"}, "SMART"},
        {"Hoodie01", {"Grey", "Navy", "Purple", "Black", "Logo"}, "LOUNGE"},
        {"Jacket01", {"Navy", "Black", "Brown", "Green", "Check"}, "FORMAL"},
        {"Jeans01", {"Blue", "Navy", "Black", "Grey", "White"}, "BASIC"},
        {"Trousers01", {"Black", "Grey", "Brown", "Navy", "Cream"}, "SMART"},
        {"Shorts01", {"Cream", "Navy", "Blue", "Floral", "Red"}, "BEACH"},
        {"Skirt01", {"Dots", "Navy", "Red", "Floral", "Check"}, "TRENDY"},
        {"PencilSkirt01", {"Black", "Grey", "Red", "Navy", "Brown"}, "FORMAL"},
        {"Dress01", {"Dots", "Red", "Navy", "Floral", "Yellow", "Green"}, "TRENDY"},
        {"MaxiDress01", {"Floral", "White", "Purple", "Gold", "Black"}, "BEACH"},
        {"Suit01", {"Black", "Navy", "Grey", "Brown", "Check"}, "FORMAL"},
        {"LowTopSneakers01", {"Black", "White", "Red", "Navy", "Green"}, "BASIC"},
        {"HighTopSneakers01", {"White", "Black", "Red", "Yellow", "Purple"}, "TRENDY"},
        {"KneeBoots01", {"Black", "Brown", "Red", "Cream", "Silver"}, "TRENDY"},
        {"AnkleBoots01", {"Brown", "Black", "Grey", "Cream", "Red"}, "SMART"},
        {"HighHeels01", {"Black", "Red", "Gold", "Silver", "Pink"}, "FORMAL"},
        {"Flats01", {"Black", "Brown", "Pink", "Navy", "White"}, "LOUNGE"},
        {"Cap01", {"Navy", "Red", "Black"}, "BASIC"},
        {"Beanie01", {"Grey", "Yellow", "Black"}, "LOUNGE"},
        {"SunHat01", {"Cream", "Brown", "Black"}, "BEACH"},
        {"Glasses01", {"Black", "Gold", "Silver"}, "SMART"},
    };
    return rows;
}
struct ItemOf {
    std::string colour;
    int tier;
};
std::vector<ItemOf> ItemsOf(const std::string& shape) {
    std::vector<ItemOf> out;
    for (const ItemRow& r : ItemRows())
        if (shape == r.shape)
            for (size_t i = 0; i < r.colours.size(); ++i) out.push_back({r.colours[i], int(1 + i % 5)});
    return out;
}

void MakeGender(Writer& w, int gi) {
    float m = float(gi);
    std::string G = GENDER[gi];
    Look rest;
    rest.masculine = m;
    auto volumeNeck = VOLUME;
    volumeNeck.push_back({"Neck_Male", [](Look& l) { l.neckMale = 1; }});

    auto [skin, mask] = PaintBodySkin(m);
    w.Png("BodySkin_" + G + ".png", *skin);
    w.Png("BodyMask_" + G + ".png", *mask);
    for (int shape = 0; shape < 2; ++shape) {
        Look l = rest;
        l.shape = shape;
        Piece body = WithShapes(l, [](const Figure& f) { return f.Body(); }, volumeNeck);
        body.name = std::string(gi ? "MaleBody0" : "FemaleBody0") + char('1' + shape);
        w.Glb(body.name + ".glb", body, {{"Skin", "BodySkin_" + G + ".png"}});
    }

    PaintFaceLayers(m, [&](const std::string& name, const Canvas& c) {
        // Gender-neutral layers are written once.
        if (gi == 0 || name.find("_M.") != std::string::npos) w.Png(name, c);
    });
    const vec3 IRIS[4] = {Hex(0x5a84a8), Hex(0x4c8c62), Hex(0x7a4a26), Hex(0x6a6a78)};
    for (int e = 0; e < 4; ++e) {
        Piece head = HeadPiece(m, e);
        Bind(head);
        std::string name = "Head_" + G + "_EyeShape0" + std::to_string(e + 1);
        HeadPaint paint = PaintHead(m, e, vec3(.62f));
        w.Png(name + "_Base.png", *paint.base);
        w.Png(name + "_Mask01.png", *paint.masks);
        if (e == 0) {
            w.Png("Lips_" + G + ".png", *paint.lips);
        }
        (void)IRIS;
        w.Glb(name + ".glb", head, {{"Skin", name + "_Base.png"}, {"Eyelashes", "", true, vec4(.1f, .07f, .08f, 1)}});
    }

    for (const BeardRow& row : BeardRows()) {
        Piece beard = BeardPiece(row);
        Bind(beard);
        if (gi == 0) w.Png(std::string(row.name) + ".png", *PaintBeard(row));
        w.Glb(std::string(row.name) + "_" + G + ".glb", beard, {{"FacialHair", std::string(row.name) + ".png", true}});
    }
    for (const std::string& style : HairStyles()) {
        Piece hair = HairPiece(style, m);
        hair.FinishNormals();
        AddHatShapes(hair);
        Bind(hair);
        w.Glb(style + "_" + G + ".glb", hair, {{"Hair", "HairBase.png", true}});
    }

    Figure fig(rest);
    Piece bare = fig.Body();
    for (const GarmentRow& row : GarmentRows()) {
        std::string slot = row.slot;
        auto axes = VOLUME;
        if (slot == "top" || slot == "onepiece") axes.push_back({"Neck_Male", [](Look& l) { l.neckMale = 1; }});
        if (slot == "bottom" || slot == "onepiece")
            for (auto [n, h] : std::vector<std::pair<const char*, float>>{{"LowTop", .1f}, {"HighTop", .16f}, {"Shin", .3f}, {"Knee", .46f}})
                axes.push_back({n, [h](Look& l) { l.tuck = h; }});
        Piece p = WithShapes(rest, [&row](const Figure& f) { return f.Garment(row); }, axes);
        std::string name = std::string(row.name) + "_" + G;
        w.Png("Hide_" + name + ".png", *PaintHide(fig, bare, row));
        // The file names its first colourway's texture; the game swaps "_BaseMap" per item.
        std::string tex = std::string(row.name) + ItemsOf(row.name)[0].colour + ".png";
        w.Glb(name + ".glb", p, {{row.name, tex}});
    }
    for (const HeadwearRow& row : HeadwearRows()) {
        Piece p = HeadwearPiece(row, m);
        p.FinishNormals();
        if (!p.rigid) {
            Shape s;
            s.name = "FaceVolume";
            for (auto& v : p.v) s.dp.push_back((v.p - HeadToWorld(vec3(0, 20, 0))) * .02f), s.dn.push_back(vec3(0));
            p.shapes.push_back(s);
            Bind(p);
        }
        std::string tex = std::string(row.name) + ItemsOf(row.name)[0].colour + ".png";
        w.Glb(std::string(row.name) + "_" + G + ".glb", p, {{row.name, tex, false, vec4(1)}});
    }
}

void WriteCatalogue(Writer& w) {
    nlohmann::json items = nlohmann::json::array(), texts = nlohmann::json::object();
    auto slotOf = [](const std::string& shape) -> std::string {
        for (const GarmentRow& r : GarmentRows())
            if (shape == r.name) return r.slot;
        for (const HeadwearRow& r : HeadwearRows())
            if (shape == r.name) return r.slot;
        return "";
    };
    int weight = 0;
    for (const ItemRow& r : ItemRows()) {
        std::string slot = slotOf(r.shape);
        for (const ItemOf& it : ItemsOf(r.shape)) {
            std::string address = std::string(r.shape) + it.colour;
            const Colourway& c = FindColourway(it.colour);
            nlohmann::json item = {{"Address", address},
                                   {"Label", slot},
                                   {"ProductId", address},
                                   {"Price", it.tier * 40},
                                   {"Tier", it.tier},
                                   {"Style", r.style},
                                   {"Colors", {c.colour}},
                                   {"Pattern", PatternKey(c.pattern)},
                                   {"Weight", ++weight},
                                   {"BaseMap", address + ".png"},
                                   {"Templates", {std::string(r.shape) + "_F.glb", std::string(r.shape) + "_M.glb"}}};
            if (slot != "hat" && slot != "glasses")
                item["HideTextures"] = {"Hide_" + std::string(r.shape) + "_F.png", "Hide_" + std::string(r.shape) + "_M.png"};
            items.push_back(item);
            std::string nice = std::string(it.colour) + " " + std::string(r.shape).substr(0, std::string(r.shape).size() - 2);
            texts[address + "_Name"] = nice;
            texts[address + "_Desc"] = std::string("A ") + (it.tier >= 4 ? "luxurious " : it.tier >= 2 ? "well-made " : "simple ") + nice + ".";
        }
    }
    std::ofstream(w.dir / "Catalogue.json") << nlohmann::json{{"Items", items}, {"Products", texts}}.dump(1) << "\n";
    std::lock_guard g(w.lock);
    w.written.push_back("Catalogue.json");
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
        w.Png("Clear.png", Canvas(4, 0, 1, 0, 1, vec4(1, 1, 1, 0)));
        // Item textures are shared by both genders: their UV layouts agree.
        auto items = std::async(std::launch::async, [&] {
            for (const GarmentRow& row : GarmentRows())
                for (const ItemOf& it : ItemsOf(row.name))
                    w.Png(std::string(row.name) + it.colour + ".png", *PaintGarment(row, FindColourway(it.colour)));
            for (const HeadwearRow& row : HeadwearRows())
                for (const ItemOf& it : ItemsOf(row.name))
                    w.Png(std::string(row.name) + it.colour + ".png", *PaintHeadwear(row.type, FindColourway(it.colour)));
        });
        auto a = std::async(std::launch::async, [&] { MakeGender(w, 0); });
        MakeGender(w, 1);
        a.get();
        items.get();
        WriteCatalogue(w);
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
