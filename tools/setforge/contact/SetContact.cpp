// setforge_contact: renders the forged sets into contact sheets (PNG) with the look the game gives
// them: one soft cel step for the environment light, banded pools from the brass lamps, shadow
// colours graded up the walls, an inverted-hull outline on furniture, and the sky and street
// paintings unlit behind the windows.
//   setforge_contact <data folder> <output folder>

#include "Sets.h"
#include "Shapes.h"
#include "sheets/GlSheet.h"

#include <SDL.h>
#include <cairo.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace setforge;

namespace {

// Positions arrive already in world space, so V and P are the only matrices. When ow is above zero
// the vertex moves along its smoothed normal by an amount proportional to its view depth, which
// offsets the growth that perspective gives near objects and keeps the outline about equally wide
// near and far. The v coordinate is turned over because the first uploaded picture row lies at v =
// 0: uv.y = 1 samples that row.
const char* VS = R"(#version 310 es
layout(location=0) in vec3 p; layout(location=1) in vec3 n; layout(location=2) in vec2 uv; layout(location=3) in vec3 sn;
uniform mat4 V, P; uniform float ow;
out vec3 N, W, Q; out vec2 U;
void main() {
  vec3 w = p;
  vec4 q = V * vec4(w, 1);
  if (ow > 0.0) { vec3 d = normalize(mat3(V) * sn); q.xyz += d * ow * -q.z; }
  W = w; N = n; Q = q.xyz; U = vec2(uv.x, 1.0 - uv.y); gl_Position = P * q;
})";

const char* FS = R"(#version 310 es
precision highp float;
in vec3 N, W, Q; in vec2 U;
uniform float ow; uniform int unlit; uniform vec4 col; uniform sampler2D tex;
uniform vec3 lightDir, lightCol, ambient, shA, shB, ptIn, ptOut;
uniform float contrast, desat, bulb;
uniform vec3 lp[8]; uniform float li[8], lr[8]; uniform int nl;
out vec4 o;
void main() {
  vec4 b = texture(tex, U) * col;
  if (unlit == 1) { o = b; return; }
  if (unlit == 2) { o = vec4(b.rgb * (0.55 + 0.45 * bulb) + vec3(.15, .1, 0) * bulb, 1); return; }
  if (b.a < 0.5) discard;
  vec3 n = normalize(N);
  if (ow > 0.0) { o = vec4(b.rgb * vec3(.40, .35, .42) * (ambient * 1.2 + lightCol * .4), 1); return; }
  float d = dot(n, -lightDir);
  float l = smoothstep(0.08, 0.16, d);
  vec3 sh = mix(shA, shB, clamp(W.y / 4.0, 0.0, 1.0));
  vec3 light = ambient + sh * 0.55 * (1.0 - l) + lightCol * (0.72 * l + 0.06 * max(d, 0.0));
  vec3 pools = vec3(0);
  for (int i = 0; i < nl; ++i) {
    vec3 to = lp[i] - W; float dist = length(to);
    float f = 1.0 - dist / lr[i];
    float facing = smoothstep(-0.1, 0.15, dot(n, to / dist));
    pools += (ptIn * smoothstep(.58, .62, f) * .3 + ptOut * smoothstep(.22, .28, f) * .28) * li[i] * facing;
  }
  vec3 r = b.rgb * (light + pools);
  float g = dot(r, vec3(.299, .587, .114));
  r = mix(r, vec3(g), desat);
  r = (r - .45) * contrast + .45;
  o = vec4(clamp(r, 0.0, 1.0), 1);
})";

// One uploaded piece of one node. The first four buffers feed shader locations 0 to 3 in order
// (position, normal, uv, smoothed normal) and the fifth holds the indices.
struct Item {
    GLuint vao, vbo[5];
    GLsizei count;
    // Both are indices into the stage's own lists, so neither list may be reordered once items
    // exist.
    int node, material;
};

// A camera: the field of view is vertical and in degrees, and eye and at are in world space by the
// time Draw reads them.
struct Shot {
    const char* name;
    vec3 eye, at;
    float fov;
};

GLuint Texture(const Picture& p) {
    GLuint t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.w, p.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // The minifying filter below reads mipmaps, so without this call the texture would be
    // incomplete and would not sample its picture.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

// Uploads a stage's geometry once and then draws it from any camera at any time of day. It keeps a
// reference to the stage, which must outlive it, and needs a current GL context from construction
// on. Time edits the stage's active flags and picks the lighting; Draw reads both, so Time comes
// first.
class Renderer {
public:
    explicit Renderer(Stage& s) : myStage(s) {
        myProgram = sheets::BuildProgram(VS, FS);
        // A single white texel lets untextured materials share the shader, since white times col
        // is col. It needs no mipmap call because one texel is already the full chain.
        uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &myWhite);
        glBindTexture(GL_TEXTURE_2D, myWhite);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // Pictures are keyed by file name, and Draw looks them up by the material's texture name,
        // so the two must be spelled alike.
        for (const auto& p : s.pictures) myTex[p.file] = Texture(p);
        for (size_t i = 0; i < s.nodes.size(); ++i) {
            // The world matrix is baked into the vertices here. Moving a node or adding a piece
            // afterwards does not change what is drawn; materials and visibility are still read at
            // each Draw.
            mat4 w = s.World(int(i));
            for (const auto& [mat, piece] : s.nodes[i].pieces) Upload(piece, w, int(i), mat);
        }
    }

    // Leaves active only the sky and the card whose position in its list equals the table's entry
    // for t. If the sky entry is 1, skies[1] is turned on and the others off. The value t must be
    // a valid index for both tables and for the stage's lighting.
    void Time(int t) {
        myTime = t;
        for (size_t i = 0; i < myStage.skies.size(); ++i)
            myStage.nodes[size_t(myStage.Find(myStage.skies[i]))].active = int(i) == SKY_OF_TIME[size_t(t)];
        for (size_t i = 0; i < myStage.cards.size(); ++i)
            myStage.nodes[size_t(myStage.Find(myStage.cards[i]))].active = int(i) == CARD_OF_TIME[size_t(t)];
    }

    void Draw(cairo_t* cr, double x, double y, double w, double h, const Shot& shot) {
        // The scene is rendered at twice the tile size and painted back at half scale, which
        // smooths edges: a 360 by 640 tile is drawn as 720 by 1280 pixels.
        int W = int(w * 2), H = int(h * 2);
        // The frame binds its framebuffer and clears it on construction, so it has to exist before
        // the drawing calls and live until its pixels are read.
        sheets::Frame frame(W, H, 1);
        glEnable(GL_CULL_FACE);
        glUseProgram(myProgram);
        // The engine's mathematics is left-handed, so views keep +X to the right and the engine's
        // clockwise front faces stay clockwise on screen.
        mat4 V = glm::lookAt(shot.eye, shot.at, vec3(0, 1, 0));
        glFrontFace(GL_CW);
        mat4 P = glm::perspective(shot.fov * DEG, float(W) / float(H), 0.05f, 250.0f);
        glUniformMatrix4fv(Loc("V"), 1, GL_FALSE, &V[0][0]);
        glUniformMatrix4fv(Loc("P"), 1, GL_FALSE, &P[0][0]);
        const LightSettings& l = myStage.lighting[size_t(myTime)];
        // Pitch about X is applied first, then yaw about Y, to a light that shines along +Z when
        // unrotated. A pitch of 90 with no yaw gives (0, -1, 0), straight down. The shader negates
        // this direction to compare it with normals.
        mat4 R = glm::rotate(glm::rotate(mat4(1), l.lightRotation.y * DEG, vec3(0, 1, 0)), l.lightRotation.x * DEG,
                             vec3(1, 0, 0));
        vec3 dir = glm::normalize(vec3(R * vec4(0, 0, 1, 0)));
        glUniform3fv(Loc("lightDir"), 1, &dir.x);
        vec3 lc = l.lightColor * l.lightIntensity;
        glUniform3fv(Loc("lightCol"), 1, &lc.x);
        glUniform3fv(Loc("ambient"), 1, &l.ambientColor.x);
        glUniform3fv(Loc("shA"), 1, &l.environmentShadowA.x);
        glUniform3fv(Loc("shB"), 1, &l.environmentShadowB.x);
        glUniform3fv(Loc("ptIn"), 1, &l.environmentPointLightInner.x);
        glUniform3fv(Loc("ptOut"), 1, &l.environmentPointLightOuter.x);
        glUniform1f(Loc("contrast"), l.contrast);
        glUniform1f(Loc("desat"), l.desaturate);
        // The mean lamp intensity drives the glow of the bulb material: lamps at 1 and 0.5 give
        // 0.75.
        float mean = 0;
        std::vector<vec3> lp;
        std::vector<float> li, lr;
        for (size_t i = 0; i < myStage.additionalLights.size(); ++i) {
            int n = myStage.Find(myStage.additionalLights[i]);
            lp.push_back(vec3(myStage.World(n)[3]));
            // A time of day may list fewer intensities than the set has lamps; the remaining lamps
            // burn at 1.
            float k = i < l.additionalLightIntensity.size() ? l.additionalLightIntensity[i] : 1;
            li.push_back(k);
            // Each name in additionalLights must belong to a node that carries a light, because
            // the node's light index is used directly.
            lr.push_back(myStage.lights[size_t(myStage.nodes[size_t(n)].light)].range);
            mean += k / float(myStage.additionalLights.size());
        }
        glUniform1f(Loc("bulb"), std::min(mean, 1.0f));
        // The shader loops over nl entries of arrays sized for eight, so a set's lamp list has to
        // stay within eight.
        glUniform1i(Loc("nl"), int(lp.size()));
        // With no lamps there is no first element to point at, and nl = 0 already makes the shader
        // skip its loop.
        if (!lp.empty()) {
            glUniform3fv(Loc("lp"), GLsizei(lp.size()), &lp[0].x);
            glUniform1fv(Loc("li"), GLsizei(li.size()), li.data());
            glUniform1fv(Loc("lr"), GLsizei(lr.size()), lr.data());
        }
        // Opaque pieces go first to fill the depth buffer, so that outlines are hidden behind them
        // and the paintings blend over finished colours. Within a pass, items keep their upload
        // order, which is the order of the stage's nodes.
        for (int pass = 0; pass < 3; ++pass) {
            // 0: opaque, 1: outlines, 2: blended paintings (far to near: they are few and ordered).
            for (const auto& it : myItems) {
                const Material& m = myStage.materials[size_t(it.material)];
                if (!myStage.Shown(it.node)) continue;
                if (pass == 0 && m.blend) continue;
                if (pass == 1 && (!m.outline || m.shading != Shading::Lit)) continue;
                if (pass == 2 && !m.blend) continue;
                // The outline pass keeps only the hull's back faces, so its near side cannot cover
                // the object it surrounds.
                glCullFace(pass == 1 ? GL_FRONT : GL_BACK);
                if (pass == 2) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                } else glDisable(GL_BLEND);
                // The width is a fraction of view depth: at depth 5 a vertex moves 0.008 units. A
                // value above zero also switches the fragment shader to the outline colour.
                glUniform1f(Loc("ow"), pass == 1 ? 0.0016f : 0.0f);
                // The glow is chosen by the material name "Bulb", and only for materials that are
                // not lit; renaming that material would make it a plain unlit surface.
                glUniform1i(Loc("unlit"), m.shading == Shading::Lit ? 0 : m.name == "Bulb" ? 2 : 1);
                glUniform4fv(Loc("col"), 1, &m.colour.x);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, m.texture.empty() ? myWhite : myTex[m.texture]);
                glUniform1i(Loc("tex"), 0);
                glBindVertexArray(it.vao);
                glDrawElements(GL_TRIANGLES, it.count, GL_UNSIGNED_INT, nullptr);
            }
        }
        std::vector<uint8_t> px = frame.Read();
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
        uint8_t* d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int yy = 0; yy < H; ++yy)
            for (int xx = 0; xx < W; ++xx) {
                // GL returns the bottom row first and cairo stores the top row first, so row 0 of
                // the surface is read from row H - 1.
                const uint8_t* p = &px[size_t(((H - 1 - yy) * W + xx) * 4)];
                uint8_t* q = d + ptrdiff_t(yy) * stride + ptrdiff_t(xx) * 4;
                // Cairo's RGB24 is a 32-bit word whose bytes lie as blue, green, red, unused on a
                // little-endian machine, hence the swap of red and blue.
                q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
            }
        // Cairo has to be told that its pixels were written directly, or it may paint from stale
        // data.
        cairo_surface_mark_dirty(s);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, s, 0, 0);
        // The filter belongs to the current source pattern, so it can only be set after the
        // surface has become the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }

private:
    // An unknown or unused uniform yields -1, which the glUniform calls silently ignore, so a
    // misspelled name shows up only in the picture.
    GLint Loc(const char* n) { return glGetUniformLocation(myProgram, n); }

    // Turns a mesh into world-space buffers and adds one item. The mesh needs one normal per
    // position, because both are walked with the same index.
    void Upload(const setforge::Mesh& m, const mat4& w, int node, int mat) {
        // The inverse transpose keeps normals perpendicular to their surfaces when a node is
        // scaled unevenly; the plain matrix would tilt them.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(w)));
        std::vector<vec3> pos, nrm, smooth;
        for (vec3 p : m.pos) pos.push_back(vec3(w * vec4(p, 1)));
        for (vec3 n : m.nrm) nrm.push_back(glm::normalize(nm * n));
        // The outline follows normals averaged over coincident corners, so hulls stay closed.
        std::map<std::tuple<int, int, int>, vec3> sum;
        // Corners count as coincident when they round to the same cell of a 1/500 unit grid:
        // 0.1234 and 0.1236 both give 62.
        auto key = [](vec3 p) {
            return std::tuple{int(std::lround(p.x * 500)), int(std::lround(p.y * 500)), int(std::lround(p.z * 500))};
        };
        for (size_t i = 0; i < pos.size(); ++i) sum[key(pos[i])] += nrm[i];
        // The tiny offset keeps the sum from being exactly zero where opposite normals cancel, as
        // normalizing zero gives NaN.
        for (vec3 p : pos) smooth.push_back(glm::normalize(sum[key(p)] + vec3(1e-6f)));
        Item it{};
        it.node = node;
        it.material = mat;
        it.count = GLsizei(m.idx.size());
        glGenVertexArrays(1, &it.vao);
        glBindVertexArray(it.vao);
        glGenBuffers(5, it.vbo);
        // The attribute pointer records whichever array buffer is bound at that moment, so the
        // bind has to precede it, with the item's vertex array already bound.
        auto Attr = [&](int i, const void* data, size_t bytes, int comps) {
            glBindBuffer(GL_ARRAY_BUFFER, it.vbo[i]);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
            glEnableVertexAttribArray(GLuint(i));
            glVertexAttribPointer(GLuint(i), comps, GL_FLOAT, GL_FALSE, 0, nullptr);
        };
        Attr(0, pos.data(), pos.size() * 12, 3);
        Attr(1, nrm.data(), nrm.size() * 12, 3);
        Attr(2, m.uv.data(), m.uv.size() * 8, 2);
        Attr(3, smooth.data(), smooth.size() * 12, 3);
        // This binding is stored in the vertex array, so Draw needs to bind only that to get the
        // indices as well.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, it.vbo[4]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.idx.size() * 4), m.idx.data(), GL_STATIC_DRAW);
        myItems.push_back(it);
    }

    Stage& myStage;
    GLuint myProgram = 0, myWhite = 0;
    std::map<std::string, GLuint> myTex;
    std::vector<Item> myItems;
    // Index into the stage's lighting, used until the first call of Time.
    int myTime = 2;
};

// The y coordinate is the text's baseline, not its top.
void Label(cairo_t* c, double x, double y, const std::string& text) {
    cairo_select_font_face(c, "serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(c, 22);
    cairo_set_source_rgb(c, 0.97, 0.94, 0.87);
    cairo_move_to(c, x, y);
    cairo_show_text(c, text.c_str());
}

// Lays out one column per time and one row per shot, and writes the grid as a PNG.
void Sheet(Renderer& r, const fs::path& file, const std::vector<int>& times, const std::vector<Shot>& shots) {
    const double TW = 360, TH = 640, PAD = 12, TOP = 36;
    int cols = int(times.size()), rows = int(shots.size());
    // Three times and two shots give 3 * 372 + 12 = 1128 by 2 * 688 + 12 = 1388 pixels.
    int w = int(cols * (TW + PAD) + PAD), h = int(rows * (TH + PAD + TOP) + PAD);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* c = cairo_create(s);
    cairo_set_source_rgb(c, 0x08 / 255.0, 0x16 / 255.0, 0x18 / 255.0);
    cairo_paint(c);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // The y coordinate skips the label strip: the second row's picture starts at 12 + 688
            // + 36 = 736, and its label sits 10 above that.
            double x = PAD + col * (TW + PAD), y = PAD + row * (TH + PAD + TOP) + TOP;
            r.Time(times[size_t(col)]);
            r.Draw(c, x, y, TW, TH, shots[size_t(row)]);
            Label(c, x, y - 10, std::string(TIMES[size_t(times[size_t(col)])]) + ", " + shots[size_t(row)].name);
        }
    cairo_surface_write_to_png(s, file.c_str());
    cairo_destroy(c);
    cairo_surface_destroy(s);
}

/// Faceless stand-ins, 1.68 m tall, on some of the set's marks, so that sheets show the scale
/// characters have there (the sets carry no figures).
void StandIns(Stage& s, const std::vector<std::string>& marks) {
    s.materials.push_back({"StandIn", "", vec4(Hex(0xB4C7BE), 1), Shading::Lit, true, false});
    s.materials.push_back({"StandInDark", "", vec4(Hex(0x46534F), 1), Shading::Lit, true, false});
    for (const auto& m : marks) {
        int f = s.Add("StandIn_" + m, s.Find(m));
        // Profile points are radius and height. The parts overlap (the lower body ends at 0.9, the
        // torso starts at 0.86 and ends at 1.48, the head starts at 1.46), so no gap shows between
        // them.
        s.Put(f, "StandInDark", Lathe({{0.001f, 0}, {0.13f, 0}, {0.15f, 0.5f}, {0.17f, 0.9f}, {0.001f, 0.9f}}, 16));
        s.Put(f, "StandIn",
              Lathe({{0.001f, 0.86f},
                     {0.16f, 0.86f},
                     {0.14f, 1.05f},
                     {0.2f, 1.35f},
                     {0.08f, 1.44f},
                     {0.05f, 1.48f},
                     {0.001f, 1.48f}},
                    16));
        s.Put(f, "StandIn",
              Lathe({{0.001f, 1.46f}, {0.07f, 1.48f}, {0.1f, 1.56f}, {0.09f, 1.65f}, {0.05f, 1.69f}, {0.001f, 1.7f}},
                    14));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: setforge_contact <output folder>\n");
        return 2;
    }
    fs::path out = argv[1];
    fs::create_directories(out);
    // Renderer creates GL objects in its constructor, so the context must be open before the loop
    // below.
    if (!sheets::OpenContext("setforge_contact")) return 1;
    // Each set framed from its centre mark: a wide shot of the whole set and a medium two-shot.
    struct Framing {
        Stage (*build)();
        // These are offsets from the set's centre mark and are moved there before use.
        Shot wide, medium;
        std::vector<Shot> sides; // looks at the furniture the front shots miss, in the set's space
    };
    // Entries that leave out the side shots get an empty list, and no sides sheet is written for
    // them.
    const Framing SETS[] = {
        {&BuildClothingBoutique,
         {"wide", {0.4f, 1.8f, -4.6f}, {0, 1.5f, 1.8f}, 62},
         {"medium", {0.15f, 1.5f, -4.1f}, {0, 1.25f, 0.2f}, 38},
         {{"mirror side", {1.6f, 1.6f, -0.6f}, {-3.0f, 1.3f, 1.6f}, 58},
          {"counter side", {-1.4f, 1.6f, -0.8f}, {3.0f, 1.2f, 2.2f}, 58}}},
        {&BuildMoorlandRoad,
         {"wide", {0.6f, 2.2f, -7.5f}, {0, 1.4f, 6}, 60},
         {"medium", {0.2f, 1.5f, -4.0f}, {0, 1.2f, 0}, 38}},
        {&BuildCornerCafe,
         {"wide", {0.3f, 1.8f, -4.6f}, {0, 1.4f, 1.8f}, 62},
         {"medium", {0.15f, 1.5f, -4.1f}, {0, 1.25f, 0.2f}, 38},
         {{"window side", {1.4f, 1.6f, -0.8f}, {-2.8f, 1.1f, 2.6f}, 58},
          {"counter side", {-1.4f, 1.6f, -0.8f}, {2.8f, 1.2f, 2.2f}, 58}}},
        {&BuildCottageParlour,
         {"wide", {0.3f, 1.7f, -4.5f}, {0, 1.3f, 1.8f}, 62},
         {"medium", {0.15f, 1.5f, -4.1f}, {0, 1.25f, 0.2f}, 38},
         {{"fire side", {1.4f, 1.5f, -0.8f}, {-3.0f, 1.1f, 1.6f}, 58},
          {"bookcase side", {-1.4f, 1.5f, -0.8f}, {3.0f, 1.1f, 1.4f}, 58}}},
        {&BuildHarbourQuay,
         {"wide", {0.6f, 2.2f, -7.5f}, {0, 1.4f, 6}, 60},
         {"medium", {0.2f, 1.5f, -4.0f}, {0, 1.2f, 0}, 38}},
    };
    for (const Framing& f : SETS) {
        Stage s = f.build();
        // The figures must be added before the renderer uploads the geometry. The set needs at
        // least four marks for marks[3].
        StandIns(s, {"Mark_Left", "Mark_Right", s.marks[3]});
        Renderer r(s);
        // The fourth column of a world matrix is the node's position.
        vec3 c = vec3(s.World(s.Find("Mark_Centre"))[3]);
        std::vector<Shot> shots;
        // The shots are copied because the table is constant; eye and target move together, which
        // keeps the viewing direction.
        for (Shot shot : {f.wide, f.medium}) {
            shot.eye += c;
            shot.at += c;
            shots.push_back(shot);
        }
        // This sheet and the next split times 0 to 7 between them: three get both shots, the other
        // five only the wide one.
        Sheet(r, out / (s.name + "_contact.png"), {2, 4, 5}, shots);
        Sheet(r, out / (s.name + "_times.png"), {0, 1, 3, 6, 7}, {shots[0]});
        if (!f.sides.empty()) Sheet(r, out / (s.name + "_sides.png"), {2, 5}, f.sides);
    }
    SDL_Quit();
    return 0;
}
