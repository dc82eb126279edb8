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

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace forge;

namespace {

// The gender index used below: 0 is feminine, 1 is masculine. It picks the file suffix, becomes
// the number `m` that MakeGender hands to the painters, and is the position in two-entry lists
// such as "Templates" and "NormalMaps", so those lists must keep the order F, M.
const char* GENDER[2] = {"F", "M"};

// The names become part of file names, as in BodySkin_F_SkintoneTan.png, and are also the tones'
// catalogue addresses, from which WriteGameCatalogue rebuilds the material names. MakeGender asks
// for "SkintoneMedium" by name when it writes models, so that entry must stay. The position counts
// as well: WriteCatalogue derives a freckle value from it.
const std::pair<const char*, unsigned> TONES[8] = {{"SkintoneVeryLight", 0xfbe2d0},   {"SkintoneLight", 0xf3cfb3},
                                                   {"SkintoneLightMedium", 0xe8b694}, {"SkintoneMedium", 0xd39a74},
                                                   {"SkintoneTan", 0xb0785a},         {"SkintoneBrown", 0x8e5a40},
                                                   {"SkintoneDeep", 0x6c402c},        {"SkintoneVeryDeep", 0x4a2a1e}};

/// A skin painted in white, in one tone: where the mask's red marks skin, the tone multiplies it.
std::unique_ptr<Canvas> Tinted(const Canvas& base, const Canvas& mask, vec3 tone) {
    // The mask is read at the base's byte offsets, so both canvases must have the same size. Four
    // bytes make a pixel, and mk[i] is its red.
    auto px = base.Pixels();
    auto mk = mask.Pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        float k = float(mk[i]) / 255;
        for (int c = 0; c < 3; ++c) {
            float v = float(px[i + size_t(c)]) / 255;
            // With a tone component of 0.5, a channel of 200 becomes 100 where the mask is 255 and
            // stays 200 where it is 0. Rounding keeps that 200 from slipping to 199 through float
            // error. The tone must lie within 0 to 1 for the result to fit a byte. Alpha is not
            // touched.
            px[i + size_t(c)] = uint8_t(std::lround(255 * Mix(v, v * tone[c], k)));
        }
    }
    // The result is a new canvas, so MakeGender can tint the same white base once per tone.
    auto out = std::make_unique<Canvas>(base.Size(), 0, 1, 0, 1, vec4(0));
    out->SetPixels(px);
    return out;
}

// Stores how far each vertex and its normal move from `base` to `changed`. Vertices are paired by
// index, so both pieces must have the same vertices in the same order; a `changed` with fewer
// would be read past its end.
void AddShape(Piece& base, const std::string& name, const Piece& changed) {
    Shape s;
    s.name = name;
    for (size_t i = 0; i < base.v.size(); ++i) {
        s.dp.push_back(changed.v[i].p - base.v[i].p);
        s.dn.push_back(changed.v[i].n - base.v[i].n);
    }
    // Only the list of shapes grows. The base's own vertices stay at rest, so the next shape is
    // measured from the same start.
    base.shapes.push_back(std::move(s));
}

/// Builds `make` at rest and along each named axis of the look, and keeps the differences as shapes.
Piece WithShapes(const Look& rest, const std::function<Piece(const Figure&)>& make,
                 const std::vector<std::pair<std::string, std::function<void(Look&)>>>& axes) {
    // `make` runs once for the rest look and once more per axis, and must give the same vertex
    // count and order each time, whatever the look. A figure that added or dropped vertices with
    // volume or tuck would break the pairing in AddShape.
    Piece p = make(Figure(rest));
    // Normals must be finished here and on `q` below before AddShape runs, since it subtracts them
    // as well as the positions.
    p.FinishNormals();
    for (auto& [name, change] : axes) {
        // A fresh copy of the rest look for each axis keeps the shapes independent: "Neck_Male"
        // holds the neck's change alone, without the volume set by the axis before it.
        Look l = rest;
        change(l);
        Piece q = make(Figure(l));
        q.FinishNormals();
        AddShape(p, name, q);
    }
    // Only the piece that is kept gets bound, once its shapes are in place; the changed pieces
    // serve for their differences and are dropped.
    Bind(p);
    return p;
}

// The fuller and the slimmer figure are two shapes, each with its own differences, so one need not
// mirror the other. Bodies and garments both start from this list and so carry the same shape
// names, which lets clothes follow the body beneath them.
const std::vector<std::pair<std::string, std::function<void(Look&)>>> VOLUME = {
    {"BodyVolume+", [](Look& l) { l.volume = 1; }},
    {"BodyVolume-", [](Look& l) { l.volume = -1; }},
};

// Writes files into one folder and remembers their names for the check and the list at the end of
// main. Three threads use it at once, and the lock covers `written` alone: the files themselves
// are written outside it, so no two threads may write the same name. `extraAssets` is filled
// before the threads start and read after they end.
struct Writer {
    fs::path dir;
    /// Hand-written catalogue entries (the character template, the sets) that join the forged ones.
    nlohmann::json extraAssets = nlohmann::json::array();
    // Names relative to `dir`, with their extension, in whatever order the threads finish. A name
    // is added after its file has been handled, so a writer that throws leaves none behind.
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
    void Json(const std::string& name, const nlohmann::json& j) {
        std::ofstream(dir / name) << j.dump(1) << "\n";
        std::lock_guard g(lock);
        written.push_back(name);
    }
};

/// The catalogue: each shape row in the colourways it is sold in, with its style and first tier.
struct ItemRow {
    // Must match the name of a garment or headwear row, by which WriteCatalogue finds the slot,
    // and must end in a two-digit number, which ProductTexts cuts off.
    const char* shape;
    // Each is a key for FindColourway and the tail of the item's address, as in TShirt01Black. The
    // order matters: the first colour is the one named in the model file, and the position sets
    // the tier and with it the price.
    std::vector<const char*> colours;
    // One of the keys in the table of ProductTexts; another word there gives the plain ending "to
    // wear".
    const char* style;
};
const std::vector<ItemRow>& ItemRows() {
    // A local static is built once, on the first call, and the language makes that first call
    // thread-safe. This matters because the genders and the item textures are forged in parallel
    // and all come through here.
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
// The colours of one shape with their tiers, which run 1 to 5 and then start again: TShirt01 has
// six colours, so Black is tier 1, Yellow tier 5 and Green tier 1 once more. An unknown shape
// gives an empty list, while MakeGender takes element 0 unasked, so each garment and headwear row
// needs its entry in ItemRows.
std::vector<ItemOf> ItemsOf(const std::string& shape) {
    std::vector<ItemOf> out;
    for (const ItemRow& r : ItemRows())
        if (shape == r.shape)
            for (size_t i = 0; i < r.colours.size(); ++i) out.push_back({r.colours[i], int(1 + i % 5)});
    return out;
}

// Forges what depends on gender: skins, bodies, heads, beards, hair, garments and headwear. `gi`
// must be 0 or 1. Both runs go on at the same time, so a file written here must either carry the
// gender in its name or be written by one run alone, as the `gi == 0` tests below ensure.
void MakeGender(Writer& w, int gi) {
    float m = float(gi);
    std::string G = GENDER[gi];
    Look rest;
    rest.masculine = m;
    auto volumeNeck = VOLUME;
    // The body gets the neck shape too, under the name that tops and one-pieces use further down,
    // so that a collar can move along with the neck.
    volumeNeck.push_back({"Neck_Male", [](Look& l) { l.neckMale = 1; }});

    auto [skin, mask] = PaintBodySkin(m);
    w.Png("BodyMask_" + G + ".png", *mask);
    HeadPaint paint = PaintHead(m);
    w.Png("BodySkin_" + G + ".png", *skin);
    w.Png("HeadSkin_" + G + ".png", *paint.base);
    // The head's mask is saved from the feminine run alone because its name carries no gender. The
    // masculine mask is still painted, and used in memory to tint the masculine head below.
    if (gi == 0) w.Png("HeadMask01.png", *paint.masks);
    // Each tone gives four files per gender: a picture and a material for the body, and the same
    // for the head. Picture and material share a stem, such as HeadSkin_M_SkintoneTan, and the
    // material names its picture by that stem without an extension.
    for (auto [tone, hex] : TONES) {
        std::string t = std::string("_") + G + "_" + tone;
        w.Png("BodySkin" + t + ".png", *Tinted(*skin, *mask, Hex(hex)));
        w.Png("HeadSkin" + t + ".png", *Tinted(*paint.base, *paint.masks, Hex(hex)));
        // Head and body differ in one setting: the head sets its own "_StepThreshold", and the
        // body leaves that to the shader's default.
        nlohmann::json head = {{"Shader", "Toon"},
                               {"Textures", {{"_BaseMap", "characters/HeadSkin" + t}}},
                               {"Ints", {{"_Kind", 1}}},
                               {"Floats", {{"_StepThreshold", .3f}}}};
        nlohmann::json body = {
            {"Shader", "Toon"}, {"Textures", {{"_BaseMap", "characters/BodySkin" + t}}}, {"Ints", {{"_Kind", 1}}}};
        w.Json("HeadSkin" + t + ".json", head);
        w.Json("BodySkin" + t + ".json", body);
    }
    for (int shape = 0; shape < 2; ++shape) {
        Look l = rest;
        l.shape = shape;
        Piece body = WithShapes(l, [](const Figure& f) { return f.Body(); }, volumeNeck);
        // Shape 0 is named FemaleBody01 and shape 1 FemaleBody02. WriteCatalogue spells these
        // names out again for its body shapes, so the two places must change together.
        body.name = std::string(gi ? "MaleBody0" : "FemaleBody0") + char('1' + shape);
        w.Glb(body.name + ".glb", body, {{"Skin", "BodySkin_" + G + "_SkintoneMedium.png"}});
    }

    // The masculine run keeps only the layers with "_M." in their name, as in Stubble01_M.png.
    // Blush01.png has no such mark and is dropped there, which keeps the two threads from writing
    // one file at the same time.
    PaintFaceLayers(m, [&](const std::string& name, const Canvas& c) {
        // Gender-neutral layers are written once.
        if (gi == 0 || name.find("_M.") != std::string::npos) w.Png(name, c);
    });
    for (int e = 0; e < 4; ++e) {
        Piece head = HeadPiece(m, e);
        Bind(head);
        // Eye shape 0 becomes Head_F_EyeShape01. WriteCatalogue lists the heads under these names,
        // and forge_icons loads the one with EyeShape01 as its blank head, so a new name must
        // reach both.
        std::string name = "Head_" + G + "_EyeShape0" + std::to_string(e + 1);
        w.Glb(name + ".glb", head,
              {{"Skin", "HeadSkin_" + G + "_SkintoneMedium.png"}, {"Eyelashes", "", true, vec4(.1f, .07f, .08f, 1)}});
    }

    for (const BeardRow& row : BeardRows()) {
        Piece beard = BeardPiece(row);
        Bind(beard);
        // One picture serves both genders, while the model is written for each.
        if (gi == 0) w.Png(std::string(row.name) + ".png", *PaintBeard(row));
        w.Glb(std::string(row.name) + "_" + G + ".glb", beard, {{"FacialHair", std::string(row.name) + ".png", true}});
    }
    for (const std::string& style : HairStyles()) {
        Piece hair = HairPiece(style, m);
        hair.FinishNormals();
        // The hat shapes are added while the hair still stands where HairPiece built it, and
        // InHeadSpace then moves the finished piece. Unlike bodies and beards, hair is not bound
        // here: forge_icons hangs it from the bone "ORG-Head", and a model left in world space
        // would sit in the wrong place there.
        AddHatShapes(hair);
        InHeadSpace(hair);
        w.Glb(style + "_" + G + ".glb", hair, {{"Hair", "HairBase.png", true}});
    }

    // One figure at rest and its bare body serve all the garments below, where PaintHide takes
    // them together with each row.
    Figure fig(rest);
    Piece bare = fig.Body();
    for (const GarmentRow& row : GarmentRows()) {
        std::string slot = row.slot;
        // A new copy for each garment, so the shapes added for one slot do not leak into the next
        // row.
        auto axes = VOLUME;
        if (slot == "top" || slot == "onepiece") axes.push_back({"Neck_Male", [](Look& l) { l.neckMale = 1; }});
        // Whatever covers the legs gets four tucks named after the shoe types that WriteCatalogue
        // hands out, so a shoe's type picks the shape: knee boots use "Knee", with a tuck of .46.
        // A new shoe type needs its entry here. The height is captured by value because WithShapes
        // calls these functions after this loop's variables are gone.
        if (slot == "bottom" || slot == "onepiece")
            for (auto [n, h] : std::vector<std::pair<const char*, float>>{
                     {"LowTop", .1f}, {"HighTop", .16f}, {"Shin", .3f}, {"Knee", .46f}})
                axes.push_back({n, [h](Look& l) { l.tuck = h; }});
        Piece p = WithShapes(rest, [&row](const Figure& f) { return f.Garment(row); }, axes);
        std::string name = std::string(row.name) + "_" + G;
        // The hide picture is painted per gender, from that gender's own figure, unlike the
        // garment's colours, which main paints once for both.
        w.Png("Hide_" + name + ".png", *PaintHide(fig, bare, row));
        // The file names its first colourway's texture; the game swaps "_BaseMap" per item.
        std::string tex = std::string(row.name) + ItemsOf(row.name)[0].colour + ".png";
        w.Glb(name + ".glb", p, {{row.name, tex}});
    }
    for (const HeadwearRow& row : HeadwearRows()) {
        Piece p = HeadwearPiece(row, m);
        p.FinishNormals();
        // Pieces that are not rigid get a "FaceVolume" shape, which must be added before Bind.
        // Rigid ones get neither the shape nor the binding.
        if (!p.rigid) {
            Shape s;
            s.name = "FaceVolume";
            // Each vertex moves 2% further from a fixed point in the head: one that lies 0.1 away
            // shifts by 0.002. Such an even scaling about a point does not turn the surface, so
            // the normals' differences are zero.
            for (auto& v : p.v) s.dp.push_back((v.p - HeadToWorld(vec3(0, 20, 0))) * .02f), s.dn.push_back(vec3(0));
            p.shapes.push_back(s);
            Bind(p);
        }
        std::string tex = std::string(row.name) + ItemsOf(row.name)[0].colour + ".png";
        w.Glb(std::string(row.name) + "_" + G + ".glb", p, {{row.name, tex, false, vec4(1)}});
    }
}

/// The game's own catalogues of the character's features, in the data folder: "ItemList.json" (items
/// by class) and "AssetList.json" (the files they name). Gradients are written as files of their own.
void WriteGameCatalogue(Writer& w, const nlohmann::json& forged) {
    // Turns the entries gathered by WriteCatalogue into the game's own form. Each entry's label
    // picks its class and the files it needs; naming a file through `asset` also lists it, so that
    // an item and its files reach the two catalogues together.
    nlohmann::json items = nlohmann::json::array(), assets = nlohmann::json::array();
    std::set<std::string> named;
    auto asset = [&](const std::string& file, const char* type) {
        // The address is the file name without its extension: BodySkin_F_SkintoneTan.json is
        // listed as BodySkin_F_SkintoneTan.
        std::string address = file.substr(0, file.rfind('.'));
        // Many items share a file, such as the hairline picture, so a file is listed at its first
        // mention and later ones just get the address back. Files that differ only in their
        // extension share an address, and the type given first stands.
        if (named.insert(address).second)
            assets.push_back({{"Address", address}, {"AssetType", type}, {"AssetPath", "characters/" + address}});
        return address;
    };
    auto gradient = [&](const std::string& address, const nlohmann::json& keys) {
        // The word Gradient is added to the file's name, so the gradient of EyeColorBlue is the
        // asset EyeColorBlueGradient and does not share the item's address.
        w.Json(address + "Gradient.json", {{"Gradient", keys}});
        return asset(address + "Gradient.json", "GradientAsset");
    };
    const std::map<std::string, const char*> LAYERS = {{"freckles", "FrecklesItem"},  {"blush", "BlushItem"},
                                                       {"eyeliner", "EyelinerItem"},  {"eyeshadow", "EyeshadowItem"},
                                                       {"lipstick", "LipstickItem"},  {"eyebrows", "EyebrowsItem"},
                                                       {"eyelashes", "EyelashesItem"}};
    const std::map<std::string, const char*> GRADIENTS = {{"eyecolor", "EyeColorItem"},
                                                          {"eyebrowcolor", "EyebrowsColorItem"},
                                                          {"eyeshadowcolor", "EyeshadowColorItem"},
                                                          {"haircolor", "HairColorItem"}};
    const std::map<std::string, const char*> WEARABLES = {
        {"top", "TopItem"},           {"bottom", "BottomItem"},
        {"onepiece", "OnePieceItem"}, {"shoes", "ShoesItem"},
        {"hat", "HatItem"},           {"glasses", "AccessoriesItem"},
        {"hair", "HairItem"},         {"facialhair", "FacialHairItem"}};
    // A worn thing's template per gender: a descriptor naming its model, its picture and the
    // components the character reads when it puts the thing on.
    auto wearable = [&](const nlohmann::json& entry, nlohmann::json& it, const std::string& label) {
        // An alias is another address for a forged item.
        nlohmann::json f = entry;
        // The target is looked up by address among all the entries, so it must be in `forged`,
        // before or after the alias. HighHeels01 takes everything from HighHeels01Black: model,
        // picture, price and shoe details.
        if (entry.contains("Alias"))
            for (const auto& other : forged)
                if (other.value("Address", "") == entry["Alias"].get<std::string>()) {
                    f = other;
                    // Restoring the alias's own address gives it descriptors and icon names of its
                    // own, although they lead to the target's model and picture.
                    f["Address"] = entry["Address"];
                    f["ProductId"] = entry["Address"];
                }
        // An empty choice, such as HatNone, ends here: it needs no template, icons or price, and
        // counts as a default item.
        if (f.value("IsNone", false)) {
            it["DefaultItem"] = true;
            return;
        }
        // Worn things alone carry this flag into ItemList.json. On shapes, tones and colours it
        // stays in Catalogue.json.
        if (f.value("DefaultItem", false)) it["DefaultItem"] = true;
        std::string address = f["Address"];
        nlohmann::json components = nlohmann::json::object();
        if (label == "shoes")
            components["ShoeEquippable"] = {
                {"myShoeType", f.value("ShoeType", "LowTop")},
                {"myBoneSettings",
                 {{"footDummyAdjRotation", f.value("FootRotation", nlohmann::json::array({0, 0, 0}))},
                  {"toeDummyAdjRotation", f.value("ToeRotation", nlohmann::json::array({0, 0, 0}))}}}};
        if (label == "hat") {
            std::string type = f.value("HatType", "");
            // Anything but "Brimmed" counts as full coverage, including a hat without a type.
            components["Hat"] = {{"myHatType", type == "Brimmed" ? "Rimmed" : "FullCoverage"},
                                 {"myHideHair", f.value("HideHair", false)}};
        }
        if (label == "top" || label == "onepiece") components["Top"] = {{"myHasAdditionalBones", false}};
        // Hair and glasses have kinds of their own. Beards go with the clothes as "Skinned",
        // though they share the hair's shade number below.
        const char* kind = label == "hair" ? "Hair" : label == "glasses" ? "Rigid" : "Skinned";
        // This number goes into the descriptor, from which forge_icons sets the shader's "_Kind".
        int shade = label == "hair" || label == "facialhair" ? 2 : 0;
        // Hair entries carry no picture of their own: every style uses the one map that main
        // writes first. The others name theirs in "BaseMap".
        std::string picture = label == "hair" ? "HairBase.png" : f.value("BaseMap", "");
        for (int g = 0; g < 2; ++g) {
            // For TShirt01Black this pairs the model TShirt01_F.glb with the descriptor
            // TShirt01Black_F.json, so a shape's colours share one model and differ in the
            // picture. The item points at the descriptor, not at the model.
            std::string model = f["Templates"][g], descriptor = address + (g ? "_M" : "_F");
            nlohmann::json d = {{"Template", "Wearable"}, {"Model", model}, {"Texture", picture},
                                {"Kind", kind},           {"Shade", shade}, {"Components", components}};
            w.Json(descriptor + ".json", d);
            it[g ? "AssetAddressMale" : "AssetAddressFemale"] = asset(descriptor + ".json", "TemplateAsset");
            if (f.contains("HideTextures"))
                it[g ? "MeshHideTextureMale" : "MeshHideTextureFemale"] = asset(f["HideTextures"][g], "Texture");
        }
        // Its pictures, drawn by forge_icons from the templates above.
        for (int g = 0; g < 2; ++g) {
            // Icons are listed directly, without `asset`, and do not join `written`: their files
            // are drawn later, by a tool that reads these very descriptors. The address must match
            // the path under which forge_icons saves, Icons/<Address>_F.png.
            std::string icon = "Icons/" + address + (g ? "_M" : "_F");
            assets.push_back({{"Address", icon}, {"AssetType", "Sprite"}, {"AssetPath", "characters/" + icon}});
            it[g ? "IconAddressMale" : "IconAddressFemale"] = icon;
        }
        if (label == "hair" && f.contains("Hairline")) it["HairSkinTextureAddress"] = asset(f["Hairline"], "Texture");
        // Only masculine faces take stubble.
        if (label == "facialhair" && f.contains("Stubbles"))
            it["MaleFacialHairSkinTextureAddress"] = asset(f["Stubbles"][1], "Texture");
        // Only things that are sold have a product id, so hair and beards pass by without price,
        // style or tier.
        if (f.contains("ProductId")) {
            it["ProductId"] = f["ProductId"];
            it["GemPrice"] = f.value("Price", 0);
            it["Style"] = f.value("Style", "ERROR");
            it["Color"] = f["Colors"][0];
            if (f["Colors"].size() > 1) it["Color2"] = f["Colors"][1];
            it["Pattern"] = f.value("Pattern", "ERROR");
            it["Tier"] = "TIER_" + std::to_string(f.value("Tier", 1));
        }
        // These exist just on the slots they describe, so a missing one is left out of the item
        // instead of getting a default.
        for (const char* detail : {"Sleeves", "PantLength", "Heel"})
            if (f.contains(detail)) it[detail] = f[detail];
    };
    const std::map<std::string, const char*> SHAPES = {
        {"nose", "NoseItem"}, {"mouth", "MouthItem"}, {"teeth", "TeethItem"}};
    for (const auto& f : forged) {
        if (!f.contains("Label")) continue;
        std::string label = f["Label"], address = f["Address"];
        nlohmann::json it = {{"Address", address}, {"Labels", {label}}};
        if (f.contains("Weight")) it["Weight"] = f["Weight"];
        if (f.value("IsNone", false)) it["IsNone"] = true;
        if (label == "bodyshape") {
            it["Type"] = "BodyShapeItem";
            it["MeshAddress"] = asset(f["Template"], "GltfModel");
            it["Gender"] = f["Gender"];
        } else if (label == "skintone") {
            it["Type"] = "SkintoneItem";
            for (const char* g : {"F", "M"}) {
                // Despite its name this holds "Female" or "Male" in turn, and so builds both
                // FemaleBodyMaterialAddress and MaleBodyMaterialAddress.
                std::string female = g[0] == 'F' ? "Female" : "Male";
                // The name is put together from the gender and the tone's address, and must match
                // the material files that MakeGender writes.
                it[female + "BodyMaterialAddress"] =
                    asset("BodySkin_" + std::string(g) + "_" + address + ".json", "Material");
                it[female + "HeadMaterialAddress"] =
                    asset("HeadSkin_" + std::string(g) + "_" + address + ".json", "Material");
            }
            // Freckles are the skin a little darker and more saturated.
            it["FreckleOverrideHue"] = false;
            it["FreckleHueOverride"] = 0.05f;
            it["FreckleSaturationAdditive"] = 0.18f;
            it["FreckleValueAdditive"] = -0.22f;
        } else if (label == "headshape") {
            it["Type"] = "HeadShapeItem";
            it["BlendShapeName"] = f["BlendShapeName"];
            it["NormalAddress"] = asset(f["NormalMap"], "Texture");
            it["Gender"] = f["Gender"];
        } else if (label == "eyeshape") {
            it["Type"] = "EyeShapeItem";
            it["FemaleMeshAddress"] = asset(f["Templates"][0], "GltfModel");
            it["MaleMeshAddress"] = asset(f["Templates"][1], "GltfModel");
            it["FemaleNormalAddress"] = asset(f["NormalMaps"][0], "Texture");
            it["MaleNormalAddress"] = asset(f["NormalMaps"][1], "Texture");
        } else if (SHAPES.count(label)) {
            it["Type"] = SHAPES.at(label);
            it["BlendShapeName"] = f["BlendShapeName"];
        } else if (LAYERS.count(label)) {
            it["Type"] = LAYERS.at(label);
            it["TextureAddress"] = f.contains("Texture") ? asset(f["Texture"], "Texture") : "";
        } else if (label.size() > 5 && label.substr(label.size() - 5) == "color" && f.contains("Color")) {
            // The set for eyelashes, blush, eyeliner and lipstick comes here because its entries
            // hold a "Color". Labels such as "eyecolor" end in the same word but hold a
            // "Gradient", so they fail the test above and go on to the branches below.
            it["Type"] = "ColorItem";
            it["Color"] = f["Color"];
        } else if (GRADIENTS.count(label)) {
            it["Type"] = GRADIENTS.at(label);
            it["ColorAddress"] = gradient(address, f["Gradient"]);
        } else if (label == "facialhaircolor") {
            it["Type"] = "FacialHairColorItem";
            // One gradient file serves both the beard's mesh and the stubble on the skin, which
            // keeps the two in the same colour.
            it["MeshColorAddress"] = it["SkinColorAddress"] = gradient(address, f["Gradient"]);
        } else if (WEARABLES.count(label)) {
            it["Type"] = WEARABLES.at(label);
            wearable(f, it, label);
        } else {
            // A label that no table knows drops the entry from both lists, so a new label needs
            // its place in one of the tables above.
            continue;
        }
        // The editor's pictures of a feature, drawn by forge_faces; plain colours are shown as swatches
        // by the editor itself, and worn things have theirs from forge_icons.
        if (!WEARABLES.count(label) && it["Type"] != "ColorItem")
            for (int g = 0; g < 2; ++g) {
                // The None entries of make-up get pictures here too, unlike the None entries of
                // worn things, which return before theirs.
                std::string icon = "Icons/" + address + (g ? "_M" : "_F");
                assets.push_back({{"Address", icon}, {"AssetType", "Sprite"}, {"AssetPath", "characters/" + icon}});
                it[g ? "IconAddressMale" : "IconAddressFemale"] = icon;
            }
        items.push_back(it);
    }
    // These entries are added as they came, without the check for repeats that `asset` makes.
    for (const auto& extra : w.extraAssets) assets.push_back(extra);
    fs::path root = w.dir.parent_path();
    // This goes to the data folder itself, one level above the characters. forge_icons reads it
    // from there, so it can run only after this tool.
    std::ofstream(root / "ItemList.json") << nlohmann::json{{"Items", items}}.dump(1) << "\n";
    std::ofstream(root / "AssetList.json") << nlohmann::json{{"Assets", assets}}.dump(1) << "\n";
}

/// A piece's shop name and line: "Navy Ankle Boots", "A fine pair of navy ankle boots for the office."
std::pair<std::string, std::string> ProductTexts(std::string shape, std::string colour, int tier,
                                                 const std::string& style) {
    // Patterned colourways are named by their pattern.
    if (colour == "Stripes") colour = "Striped";
    else if (colour == "Dots") colour = "Polka-Dot";
    // The name must be at least three characters long: two are cut off, and the last of what
    // remains is read below.
    shape = shape.substr(0, shape.size() - 2); // the shape's number
    std::string words;
    // A space goes before a capital that follows a small letter: LongSleeveTop becomes "Long
    // Sleeve Top". Capitals in a row stay together, which leaves "TShirt" whole for the line after
    // the loop to mend.
    for (size_t i = 0; i < shape.size(); ++i) {
        if (i > 0 && std::isupper(static_cast<unsigned char>(shape[i])) &&
            !std::isupper(static_cast<unsigned char>(shape[i - 1])))
            words += ' ';
        words += shape[i];
    }
    if (words == "TShirt") words = "T-Shirt";
    std::string lower = colour + " " + words;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // A final s means a pair, as in "Ankle Boots", "Jeans" or "Glasses". "Dress" and "Maxi Dress"
    // end in one too and are ruled out.
    bool pair = words.back() == 's' && words != "Dress" && words.find("Dress") == std::string::npos;
    // One word per tier, 1 to 5. The sentence always opens with "A", so a word starting with a
    // vowel would not fit here.
    const char* QUALITY[] = {"simple", "well-made", "fine", "luxurious", "couture"};
    const std::map<std::string, const char*> FOR = {{"BASIC", "for every day"},
                                                    {"LOUNGE", "to take it easy in"},
                                                    {"TRENDY", "with a bold, modern line"},
                                                    {"SMART", "for the office and beyond"},
                                                    {"FORMAL", "for a grand evening"},
                                                    {"BEACH", "for sun and sea"}};
    auto use = FOR.find(style);
    // Brown ankle boots are tier 1 and SMART, so they read "A simple pair of brown ankle boots for
    // the office and beyond." A tier outside 1 to 5 takes the nearest word.
    std::string line = std::string("A ") + QUALITY[std::clamp(tier, 1, 5) - 1] + (pair ? " pair of " : " ") + lower +
                       " " + (use == FOR.end() ? "to wear" : use->second) + ".";
    return {colour + " " + words, line};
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
    // Counts up through the shop's pieces and then goes on through the character's other items, so
    // each numbered entry gets a weight of its own in catalogue order. A row inserted early shifts
    // the weights after it.
    int weight = 0;
    for (const ItemRow& r : ItemRows()) {
        std::string slot = slotOf(r.shape);
        for (const ItemOf& it : ItemsOf(r.shape)) {
            // The address is also the name of the picture main paints for this colour, so the
            // "BaseMap" below finds it by adding ".png".
            std::string address = std::string(r.shape) + it.colour;
            const Colourway& c = FindColourway(it.colour);
            // The price follows from the tier: 40 for tier 1 up to 200 for tier 5. "Templates"
            // lists the feminine model first, as the gender index expects.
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
            // MakeGender paints hide pictures for garment rows only, so hats and glasses must not
            // name one.
            if (slot != "hat" && slot != "glasses")
                item["HideTextures"] = {"Hide_" + std::string(r.shape) + "_F.png",
                                        "Hide_" + std::string(r.shape) + "_M.png"};
            items.push_back(item);
            auto [name, description] = ProductTexts(r.shape, it.colour, it.tier, r.style);
            texts[address + "_Name"] = name;
            texts[address + "_Desc"] = description;
        }
    }
    // Clothing details the game reads per shape.
    for (auto& it : items) {
        std::string shape = it["Templates"][0].get<std::string>();
        // Takes the six characters of "_F.glb" off the model's name, so TShirt01_F.glb gives back
        // the shape TShirt01.
        shape = shape.substr(0, shape.size() - 6);
        for (const GarmentRow& r : GarmentRows()) {
            if (shape != r.name) continue;
            // What a story can ask of a piece: sleeves by where they end on the arm (the shoulder 0,
            // the wrist 2), a bottom's length by its hem's height, a heel by its height.
            if (std::string(r.slot) == "top")
                it["Sleeves"] = r.sleeve <= 0 ? "NONE" : r.sleeve < 1.5f ? "SHORT" : "LONG";
            if (std::string(r.slot) == "bottom")
                it["PantLength"] = r.hem < .2f ? "LONG" : r.hem < .55f ? "MEDIUM" : "SHORT";
            // For shoes, `loose` holds the heel: 0 is flat, .02 is middling, and .03 and above is
            // high.
            if (std::string(r.slot) == "shoes") it["Heel"] = r.loose >= .03f ? "HIGH" : r.loose > 0 ? "MID" : "FLAT";
        }
        for (const GarmentRow& r : GarmentRows())
            if (shape == r.name && std::string(r.slot) == "shoes") {
                // The shoe type names the trouser tuck it needs; heels pitch the foot (degrees about x).
                it["ShoeType"] = r.cut == Cut::Boot      ? (r.hem > .3f ? "Knee" : "Shin")
                                 : r.cut == Cut::HighTop ? "HighTop"
                                                         : "LowTop";
                // The foot and the toes turn opposite ways, in proportion to the heel: a heel of
                // .04 pitches the foot by -36 degrees and the toes by 20. Flat shoes get zeros.
                it["FootRotation"] = {r.loose > 0 ? -r.loose * 900 : 0.0f, 0, 0};
                it["ToeRotation"] = {r.loose > 0 ? r.loose * 500 : 0.0f, 0, 0};
            }
        for (const HeadwearRow& r : HeadwearRows())
            if (shape == r.name && std::string(r.slot) == "hat") {
                it["HatType"] = r.type;
                it["HideHair"] = r.hidesHair;
            }
        std::string a = it["Address"];
        // The outfit a character starts from. The addresses are spelled out here, so renaming one
        // of these shapes or colours would quietly leave its slot without a default garment.
        if (a == "TShirt01Black" || a == "Jeans01Blue" || a == "LowTopSneakers01Black") it["DefaultItem"] = true;
    }
    // Added after the loop above because it has no "Templates", which that loop reads from every
    // entry. It also gets no weight. WriteGameCatalogue fills in the rest from its target.
    items.push_back({{"Address", "HighHeels01"}, {"Label", "shoes"}, {"Alias", "HighHeels01Black"}});
    // The character's other items: shapes, tones, faces, make-up, colours, hair and the None entries.
    auto item = [&](const std::string& label, const std::string& address,
                    nlohmann::json more = nlohmann::json::object()) {
        more["Label"] = label;
        more["Address"] = address;
        more["Weight"] = ++weight;
        items.push_back(more);
    };
    auto none = [&](const std::string& label, const std::string& address) { item(label, address, {{"IsNone", true}}); };
    for (int g = 0; g < 2; ++g)
        for (int k = 1; k <= 2; ++k) {
            std::string n = std::string(g ? "MaleBody0" : "FemaleBody0") + char('0' + k);
            item("bodyshape", n,
                 {{"Gender", g ? "Masculine" : "Feminine"}, {"Template", n + ".glb"}, {"DefaultItem", true}});
        }
    for (int i = 0; i < 8; ++i) {
        vec3 c = Hex(TONES[i].second);
        nlohmann::json base = {c.r, c.g, c.b, 1.0f};
        // The freckle value grows by .05 per tone, from .35 for the lightest to .70 for the
        // darkest. These materials and freckle numbers stay in Catalogue.json; for the game's
        // list, WriteGameCatalogue uses the address and freckle settings of its own.
        item("skintone", TONES[i].first,
             {{"Materials", {{{"_BaseMap", base}}, {{"_BaseMap", base}}, {{"_BaseMap", base}}, {{"_BaseMap", base}}}},
              {"Freckles", {.35f + .05f * float(i), .3f, .25f, .2f}},
              {"DefaultItem", true}});
    }
    for (int g = 0; g < 2; ++g)
        for (int k = 1; k <= 3; ++k) {
            std::string n = std::string(g ? "MaleHeadShape0" : "FemaleHeadShape0") + char('0' + k);
            item("headshape", n,
                 {{"BlendShapeName", n},
                  {"Gender", g ? "Masculine" : "Feminine"},
                  {"NormalMap", g ? "HeadNormal_M.png" : "HeadNormal_F.png"},
                  {"DefaultItem", true}});
        }
    for (int k = 1; k <= 4; ++k) {
        std::string n = "EyeShape0" + std::to_string(k);
        item("eyeshape", n,
             {{"Templates", {"Head_F_" + n + ".glb", "Head_M_" + n + ".glb"}},
              {"NormalMaps", {"EyeNormal_F.png", "EyeNormal_M.png"}},
              {"DefaultItem", true}});
        item("nose", "Nose0" + std::to_string(k),
             {{"BlendShapeName", "Nose0" + std::to_string(k)}, {"DefaultItem", true}});
        item("mouth", "Mouth0" + std::to_string(k),
             {{"BlendShapeName", "Mouth0" + std::to_string(k)}, {"DefaultItem", true}});
        item("eyebrows", "Eyebrows0" + std::to_string(k),
             {{"Texture", "Eyebrows0" + std::to_string(k) + ".png"}, {"DefaultItem", true}});
    }
    for (int k = 1; k <= 3; ++k) {
        std::string s = std::to_string(k);
        item("teeth", "Teeth0" + s, {{"BlendShapeName", "Teeth0" + s}, {"DefaultItem", true}});
        item("eyelashes", "Eyelashes0" + s, {{"Texture", "Eyelashes0" + s + ".png"}, {"DefaultItem", true}});
    }
    for (const char* layer : {"Freckles", "Blush", "Eyeliner", "Eyeshadow", "Lipstick"}) {
        std::string label = layer;
        // The small-letter form is the label that WriteGameCatalogue looks up, while addresses and
        // files keep the capital.
        for (char& ch : label) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        none(label, std::string(layer) + "None");
        for (int k = 1; k <= 3; ++k)
            item(label, std::string(layer) + "0" + std::to_string(k),
                 {{"Texture", std::string(layer) + "0" + std::to_string(k) + ".png"}, {"DefaultItem", true}});
    }
    // Plain colours: four numbers each (alpha included).
    struct ColourSet {
        const char* label;
        const char* prefix;
        std::vector<std::pair<const char*, unsigned>> colours;
    };
    // A label here must end in "color" to be taken as a plain colour later. Prefix and name form
    // the address, so names need to be unique within their set only.
    const std::vector<ColourSet> COLOURS = {
        {"eyelashcolor",
         "EyelashColor",
         {{"Black", 0x141014},
          {"Brown", 0x3a2418},
          {"Navy", 0x1a2240},
          {"Plum", 0x3a1a30},
          {"Grey", 0x4a4a50},
          {"Green", 0x1a3a2a},
          {"Blue", 0x2a4a8a},
          {"Burgundy", 0x4a1420}}},
        {"blushcolor",
         "BlushColor",
         {{"Pink1", 0xf4a8b0},
          {"Pink2", 0xee9aa6},
          {"Pink3", 0xe88a98},
          {"Pink4", 0xe07a8c},
          {"Pink5", 0xd86c80},
          {"Pink6", 0xe8909c},
          {"Peach", 0xf0a080},
          {"Coral", 0xe8786a},
          {"Berry", 0xb04a6a}}},
        {"eyelinercolor",
         "EyelinerColor",
         {{"Black", 0x101014},
          {"Brown", 0x3a2418},
          {"Navy", 0x1a2a5a},
          {"Teal", 0x1a5a5a},
          {"Purple", 0x4a2a6a},
          {"Green", 0x2a5a3a},
          {"Gold", 0x9a7a2a},
          {"White", 0xf0f0f0}}},
        {"lipstickcolor",
         "LipstickColor",
         {{"Red01", 0xc02030},
          {"Red02", 0xa81828},
          {"Red03", 0xb8283c},
          {"Pink01", 0xe06a8a},
          {"Nude01", 0xc88a78},
          {"Berry01", 0x7a2a4a},
          {"Coral01", 0xe8604a},
          {"Plum01", 0x5a1a3a},
          {"Brown01", 0x7a4030}}},
    };
    for (const auto& set : COLOURS)
        for (auto [n, hex] : set.colours) {
            vec3 c = Hex(hex);
            item(set.label, std::string(set.prefix) + n, {{"Color", {c.r, c.g, c.b, 1.0f}}, {"DefaultItem", true}});
        }
    // Gradients: a dark and a light end (eyes, brows, eye shadow, hair, facial hair).
    struct GradientSet {
        const char* label;
        const char* prefix;
        std::vector<std::tuple<const char*, unsigned, unsigned>> colours;
    };
    // Shared by hair and facial hair, so that each hair colour has a matching beard colour under
    // the same name.
    const std::vector<std::tuple<const char*, unsigned, unsigned>> HAIRS = {
        {"Black", 0x141014, 0x3e3238},  {"DarkBrown", 0x2e2019, 0x6a4a36}, {"Brown", 0x4a2a1a, 0xa0603a},
        {"Auburn", 0x5a1e12, 0xc04a28}, {"Blonde", 0x6a4a22, 0xd8b068},    {"Platinum", 0x9a9088, 0xf0ece0},
        {"Grey", 0x3a3036, 0x8a7a86},   {"Red", 0x6a1a12, 0xe05a30},       {"Blue", 0x1a2a5a, 0x4a7ac0},
        {"Pink", 0x8a3a5a, 0xf0a0c0}};
    const std::vector<GradientSet> GRADIENTS = {
        {"eyecolor",
         "EyeColor",
         {{"Blue", 0x2a4a6a, 0x5a84a8},
          {"Green", 0x2a5a3a, 0x4c8c62},
          {"Brown", 0x3a2212, 0x7a4a26},
          {"Hazel", 0x4a3a1a, 0x8a7a3a},
          {"Grey", 0x3a3a48, 0x7a7a88},
          {"Amber", 0x6a3a0a, 0xc08030},
          {"DarkBrown", 0x1a0e08, 0x4a2a16},
          {"Violet", 0x3a2a5a, 0x7a6aa8}}},
        {"eyebrowcolor",
         "EyebrowColor",
         {{"Brown", 0x3a2418, 0x5a3a2a},
          {"Black", 0x101014, 0x2a2228},
          {"DarkBrown", 0x24160e, 0x3a2a22},
          {"Blonde", 0x6a4a2a, 0xa07a4a},
          {"Auburn", 0x5a2414, 0x8a3a22},
          {"Grey", 0x4a4448, 0x7a7478},
          {"Red", 0x6a2414, 0xa0402a},
          {"Platinum", 0x8a8078, 0xc0b8a8}}},
        {"eyeshadowcolor",
         "EyeshadowColor",
         {{"01", 0x8a5a7a, 0xc8a0b8},
          {"02", 0xa07050, 0xd8b090},
          {"03", 0x4a3a5a, 0x8a7aa0},
          {"04", 0x3a5a6a, 0x7aa0b0},
          {"05", 0x6a4a2a, 0xb08a5a},
          {"06", 0x5a2a3a, 0xa05a70},
          {"07", 0x2a4a3a, 0x6a9a7a},
          {"08", 0x8a7a3a, 0xd8c070}}},
        {"haircolor", "HairColor", HAIRS},
        {"facialhaircolor", "FacialHairColor", HAIRS},
    };
    for (const auto& set : GRADIENTS)
        for (auto [n, dark, light] : set.colours) {
            vec3 a = Hex(dark), b = Hex(light);
            // The dark end is the first key and the light end the second; the gradient file keeps
            // that order.
            item(set.label, std::string(set.prefix) + n,
                 {{"Gradient", {{a.r, a.g, a.b, 1.0f}, {b.r, b.g, b.b, 1.0f}}}, {"DefaultItem", true}});
        }
    none("hair", "HairNone");
    for (const std::string& style : HairStyles())
        item("hair", style,
             {{"Templates", {style + "_F.glb", style + "_M.glb"}},
              {"Hairline", "Hairline01.png"},
              {"DefaultItem", true}});
    none("facialhair", "FacialHairNone");
    // Each beard lists the same two stubble pictures, of which WriteGameCatalogue uses the second.
    for (const BeardRow& b : BeardRows())
        item("facialhair", b.name,
             {{"Templates", {std::string(b.name) + "_F.glb", std::string(b.name) + "_M.glb"}},
              {"Stubbles", {"Stubble01_M.png", "Stubble02_M.png"}},
              {"BaseMap", std::string(b.name) + ".png"},
              {"DefaultItem", true}});
    // Tops and bottoms have no None entry, so the game's list offers no empty choice for them.
    for (const char* n : {"OnePieceNone", "ShoesNone", "HatNone", "GlassesNone"})
        none(std::string(n) == "OnePieceNone" ? "onepiece"
             : std::string(n) == "ShoesNone"  ? "shoes"
             : std::string(n) == "HatNone"    ? "hat"
                                              : "glasses",
             n);
    std::ofstream(w.dir / "Catalogue.json") << nlohmann::json{{"Items", items}, {"Products", texts}}.dump(1) << "\n";
    // The clothes' names and descriptions are the game's "Products" texts: a released build shows no
    // piece that lacks them.
    fs::path products = w.dir.parent_path() / "Localization" / "EN" / "Products";
    fs::create_directories(products);
    std::ofstream(products / "Products.json")
        << nlohmann::json{{"name", "Products"}, {"entries", texts}}.dump(4) << "\n";
    {
        // Catalogue.json is written without Writer::Json, so its name is added by hand. The texts
        // lie outside the characters folder and are left off that list.
        std::lock_guard g(w.lock);
        w.written.push_back("Catalogue.json");
    }
    // This comes last because an alias may point at any entry, so the list must be complete.
    WriteGameCatalogue(w, items);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: forge <data folder> [catalogue entries] [clip labels]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    Writer w;
    w.dir = fs::path(argv[1]) / "characters";
    if (argc > 2) {
        std::ifstream in(argv[2]);
        nlohmann::json extra = nlohmann::json::parse(in, nullptr, false);
        // Parsing is told not to throw. A missing or broken file gives a value that is no object,
        // so this one test catches it together with a file of the wrong form.
        if (!extra.is_object() || !extra.contains("Assets") || !extra["Assets"].is_array()) {
            std::fprintf(stderr, "forge: %s holds no \"Assets\" array\n", argv[2]);
            return 1;
        }
        w.extraAssets = extra["Assets"];
    }
    // The acted clips, beside their labels, join the catalogue as clips of the rig.
    if (argc > 3) {
        std::ifstream in(argv[3]);
        nlohmann::json labels = nlohmann::json::parse(in, nullptr, false);
        if (!labels.is_object()) {
            std::fprintf(stderr, "forge: %s holds no clip labels\n", argv[3]);
            return 1;
        }
        // The clips lie in their own folder, so their paths start with Animations and not with
        // characters.
        for (const auto& [name, tags] : labels.items())
            w.extraAssets.push_back(
                {{"Address", name}, {"Labels", tags}, {"AssetType", "Clip"}, {"AssetPath", "Animations/" + name}});
    }
    // The folder must exist before the threads start, as the writers do not create it.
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
                    w.Png(std::string(row.name) + it.colour + ".png",
                          *PaintHeadwear(row.type, FindColourway(it.colour)));
        });
        // The feminine run gets a thread and the masculine one stays on this thread. Should the
        // latter throw, the futures' destructors wait for their threads before the catch below
        // runs, so no thread is left using `w`.
        auto a = std::async(std::launch::async, [&] { MakeGender(w, 0); });
        MakeGender(w, 1);
        // Both calls to get() pass on an exception from their thread, so the catalogue is written
        // only if all the forging succeeded.
        a.get();
        items.get();
        WriteCatalogue(w);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "forge: %s\n", e.what());
        return 1;
    }
    // Every model must be sound glTF before the game sees it.
    int faults = 0;
    // The threads add names in a different order from run to run; sorting makes the list below
    // come out the same each time.
    std::sort(w.written.begin(), w.written.end());
    nlohmann::json list = nlohmann::json::array();
    for (const auto& name : w.written) {
        list.push_back("characters/" + name);
        if (fs::path(name).extension() != ".glb") continue;
        GlbSummary s = CheckGlb((w.dir / name).string());
        // Faults are printed and counted rather than ending the loop, so one run shows them all.
        // The files stay on disk, and the exit code tells the caller.
        for (const auto& f : s.faults) std::fprintf(stderr, "forge: %s: %s\n", name.c_str(), f.c_str()), ++faults;
    }
    // Not the AssetList.json in the data folder's root: this one is a plain array of the paths
    // written, without addresses or types.
    std::ofstream(w.dir / "AssetList.json") << list.dump(1) << "\n";
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("forge: %zu files in %.2f s\n", w.written.size(), secs);
    return faults ? 1 : 0;
}
