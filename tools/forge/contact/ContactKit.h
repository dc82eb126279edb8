/*
 * Draws dressed characters into cairo pictures with OpenGL. Dressed turns an Outfit into a
 * Character, a list of mesh parts with colours, and Pose gives its bone rotations; Renderer::Draw
 * loads the parts, morphs and skins them on the CPU, drops hidden skin and draws each part with
 * its outline, then averages the oversized frame down onto the page that Sheet made. Meshes and
 * textures are cached by file name for the renderer's life. A GL context must be current before a
 * Renderer is constructed, and must stay so while it draws.
 */
#pragma once
// The forge's look for contact sheets, shared by the sheet programs: cel shading with one soft step,
// shade colours per material, an inverted-hull outline, skin tone and eye colour composited from the
// head's masks, and body skin hidden under worn garments.

#include "Loader.h"
#include "Rig.h"
#include "sheets/GlSheet.h"

#include <SDL.h>
#include <cairo.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace contact {

namespace fs = std::filesystem;
using namespace forge;


// The fragment shader compares these as bare numbers, so a changed value must be changed there as
// well.
enum Kind { SKIN = 0, CLOTH = 1, HAIR = 2, FLAT = 3, FACE = 4 };

// In the outline pass `ow` is above zero and pushes each vertex out along its normal in proportion
// to its depth, which keeps the line equally wide on screen: at depth 4, .0011 becomes .0044 m.
// Normals go through mat3(MV) without an inverse transpose, which holds as long as MV only turns
// and moves. V is flipped because pictures are uploaded with their top row first.
inline const char* VS = R"(#version 310 es
layout(location=0) in vec3 p; layout(location=1) in vec3 n; layout(location=2) in vec2 uv;
uniform mat4 MV, P; uniform float ow;
out vec3 N, Q; out vec2 U;
void main() {
  vec3 q = (MV * vec4(p, 1)).xyz; vec3 nn = normalize(mat3(MV) * n);
  if (ow > 0.0) q += nn * ow * q.z;
  Q = q; N = nn; U = vec2(uv.x, 1.0 - uv.y); gl_Position = P * vec4(q, 1);
})";

// Base colour comes first: mask red blends in the skin tint, mask green the iris, and make-up
// layers follow in a fixed order, each covering those before it, with the liner last. The outline
// pass discards fragments that face the viewer, so only the far side of the grown hull shows
// around the figure. The light is fixed in view space, so turning the figure does not turn the
// light. Shading is one step, softened by `w`: cloth passes from shade to light between .34 and
// .42, the face between .23 and .37.
inline const char* FS = R"(#version 310 es
precision highp float;
in vec3 N, Q; in vec2 U;
uniform float ow; uniform int kind; uniform vec3 col, skin, iris, brow, hairLo, hairHi;
uniform sampler2D tBase, tMask, tBrow, tBlush, tLiner, tShadow, tLip, tFreck;
uniform vec3 linerCol, shadowCol, lipCol;
out vec4 o;
void main() {
  vec3 n = normalize(N);
  vec3 a = col;
  vec4 b = texture(tBase, U);
  if (kind == 0) a = mix(b.rgb, skin * b.rgb, texture(tMask, U).r);
  if (kind == 4) {
    vec4 m = texture(tMask, U);
    a = mix(b.rgb, b.rgb * skin, m.r);
    a = mix(a, b.rgb * iris * 1.7, m.g);
    a = mix(a, a * vec3(1.0, .7, .72), texture(tBlush, U).a * .3);
    a = mix(a, a * vec3(.62, .42, .36), texture(tFreck, U).a * .6);
    a = mix(a, shadowCol, texture(tShadow, U).a * .55);
    a = mix(a, lipCol, texture(tLip, U).a * .85);
    a = mix(a, brow, texture(tBrow, U).a * .92);
    a = mix(a, linerCol, texture(tLiner, U).a);
  }
  if (kind == 1) a = col * b.rgb;
  float alpha = 1.0;
  if (kind == 2) { if (b.a < .04) discard; alpha = b.a; a = mix(hairLo, hairHi, b.r); a += b.g * .22 * hairHi; }
  bool sk = kind == 0 || kind == 4;
  if (ow > 0.0) {
    if (dot(n, -normalize(Q)) > 0.05) discard;
    o = vec4(a * (sk ? vec3(.52, .34, .33) : vec3(.40, .35, .42)), 1); return;
  }
  if (kind == 3) { o = vec4(a, 1); return; }
  vec3 L = normalize(vec3(-.52, .42, -.74)), v = -normalize(Q);
  float d = dot(n, L);
  float w = sk ? .07 : .04, th = kind == 4 ? .30 : .38, l = smoothstep(th - w, th + w, d);
  vec3 s = sk ? vec3(.86, .74, .76) : kind == 2 ? vec3(.62, .55, .68) : vec3(.72, .69, .82);
  vec3 r = a * mix(s, vec3(1., .985, .96), l) * (.94 + .08 * max(d, -.2));
  if (sk) r += a * vec3(.04, -.01, -.02) * 4. * l * (1. - l);
  float rim = smoothstep(.62, .72, 1. - max(dot(n, v), 0.)) * smoothstep(.1, .6, dot(n, normalize(vec3(.9, .35, .2))));
  if (!sk) r += .5 * rim * (a * .2 + vec3(.06, .06, .09));
  o = vec4(r, alpha);
})";

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    vec4 At(vec2 uv) const {
        // Takes the nearest texel, with v = 1 at the top row. The clamp catches uv = 1, which
        // would otherwise land one past the end: at width 512, x = 512 becomes 511. The picture
        // must not be empty.
        int x = std::clamp(int(uv.x * float(w)), 0, w - 1), y = std::clamp(int((1 - uv.y) * float(h)), 0, h - 1);
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
};

inline Image ReadPng(const fs::path& f) {
    Image im;
    cairo_surface_t* s = cairo_image_surface_create_from_png(f.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + f.string());
    im.w = cairo_image_surface_get_width(s);
    im.h = cairo_image_surface_get_height(s);
    // Cairo may pad its rows, so the source is stepped by stride while the copy is packed tightly,
    // as glTexImage2D and At expect.
    int stride = cairo_image_surface_get_stride(s);
    const uint8_t* d = cairo_image_surface_get_data(s);
    im.rgba.resize(size_t(im.w) * size_t(im.h) * 4);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            const uint8_t* p = d + ptrdiff_t(y) * stride + ptrdiff_t(x) * 4;
            uint8_t* q = &im.rgba[(size_t(y) * size_t(im.w) + size_t(x)) * 4];
            int a = p[3];
            // Cairo stores colour multiplied by alpha and in the order blue, green, red; this
            // divides the alpha back out and swaps the order. A stored 64 at alpha 128 becomes
            // 127. Clear pixels turn black, which avoids a division by zero.
            for (int c = 0; c < 3; ++c) q[c] = uint8_t(a ? std::min(255, p[2 - c] * 255 / a) : 0);
            q[3] = uint8_t(a);
        }
    cairo_surface_destroy(s);
    return im;
}

class Textures {
public:
    explicit Textures(fs::path dir) : myDir(std::move(dir)) {}
    GLuint Get(const std::string& name) {
        // No name means no picture: white leaves the colour it is multiplied with unchanged.
        if (name.empty()) return White();
        auto it = myTex.find(name);
        if (it != myTex.end()) return it->second;
        Image im = ReadPng(myDir / name);
        GLuint t;
        glGenTextures(1, &t);
        // Loading binds the new texture to whichever unit is active, so callers must select their
        // unit before they call Get.
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, im.w, im.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, im.rgba.data());
        // Only level 0 is uploaded. The default minifying filter wants mipmaps, and without this
        // line the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return myTex[name] = t;
    }
    GLuint White() {
        if (myWhite) return myWhite;
        uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &myWhite);
        glBindTexture(GL_TEXTURE_2D, myWhite);
        // One texel is a complete mipmap chain by itself, so this texture works with the default
        // filter.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return myWhite;
    }
    // A second cache, kept in main memory for the hide test in Draw. Map nodes do not move, so
    // returned references stay valid when more pictures are loaded.
    const Image& Cpu(const std::string& name) {
        auto it = myCpu.find(name);
        if (it == myCpu.end()) it = myCpu.emplace(name, ReadPng(myDir / name)).first;
        return it->second;
    }

private:
    fs::path myDir;
    std::map<std::string, GLuint> myTex;
    std::map<std::string, Image> myCpu;
    GLuint myWhite = 0;
};

// Dressed fills this by position, so the order of the members matters.
struct Part {
    std::string file;
    int kind;
    // Blend shape weights in percent, 0 to 100. Names that the mesh lacks are skipped when
    // drawing.
    std::map<std::string, float> shapes;
    std::vector<std::string> hides; // hide textures applied to this part (the body)
    std::string texture;            // the item's "_BaseMap" in place of the file's own
    bool headSpace = false;         // rigid, in head-bone space (glasses)
};

struct Character {
    std::vector<Part> parts;
    // These have no defaults and must be set before drawing; Dressed sets all five.
    vec3 skin, iris, brow, hairLo, hairHi;
    // Make-up layers by file name ("" for none) and their colours.
    std::string brows, blush, liner, shadow, lipstick, freckles;
    vec3 linerCol{.1f}, shadowCol{.5f, .35f, .45f}, lipCol{.75f, .2f, .3f};
    std::vector<quat> pose;
};

// Yaw is in degrees. `span` is the height in metres that fills the picture at distance `dist`, so
// span 2 at dist 4 gives a field of view of about 28 degrees.
struct View {
    float yaw;
    vec3 at;
    float span, dist;
};

class Renderer {
public:
    Renderer(fs::path data) : myDir(data), myTex(data) {
        myProgram = sheets::BuildProgram(VS, FS);
        // Program and vertex array are bound once, here, and Draw relies on that. Code that binds
        // others in between must put these back.
        glUseProgram(myProgram);
        glGenVertexArrays(1, &myVao);
        glBindVertexArray(myVao);
        glGenBuffers(2, myBuf);
    }

    const Loaded& Mesh(const std::string& f) {
        auto it = myMeshes.find(f);
        // Each mesh is loaded on first use. The reference stays valid as the map grows, and Draw
        // holds it while it draws a part.
        if (it == myMeshes.end()) it = myMeshes.emplace(f, LoadGlb((myDir / f).string())).first;
        return it->second;
    }

    /// Draws one character in its own pose.
    void Draw(cairo_t* cr, const Character& c, int x, int y, int w, int h, const View& v) {
        // The single character becomes a cast of one, with its local rotations turned into world
        // matrices.
        Draw(cr, {{&c, Rig::Adult().Posed(c.pose)}}, x, y, w, h, v);
    }

    /// Draws one or more characters, each with its bones' world matrices given, into one picture
    /// (they hide one another properly).
    void Draw(cairo_t* cr, const std::vector<std::pair<const Character*, std::vector<mat4>>>& cast, int x, int y, int w,
              int h, const View& v) {
        // Draws at three times the width and height, nine samples for each final pixel, to smooth
        // edges and outlines.
        const int K = 3;
        int W = w * K, H = h * K;
        sheets::Frame frame(W, H, 0);
        auto U = [&](const char* n) { return glGetUniformLocation(myProgram, n); };
        // Beyond 3 m the view counts as a full figure, and the camera is raised a little more to
        // look slightly down.
        vec3 eye = v.at + vec3(0, v.dist > 3 ? .3f : .02f, v.dist);
        // Turn the figure about the vertical through the point looked at.
        vec3 pivot(v.at.x, 0, v.at.z);
        mat4 view = glm::lookAtLH(eye, v.at, vec3(0, 1, 0)) * glm::translate(mat4(1), pivot) *
                    glm::rotate(mat4(1), v.yaw * DEG, vec3(0, 1, 0)) * glm::translate(mat4(1), -pivot);
        // The clip range is .2 to 12 m from the eye, so figures must stand within it. The depth
        // convention, -1 to 1, is OpenGL's.
        mat4 proj = glm::perspectiveLH_NO(2 * std::atan(v.span / 2 / v.dist), float(w) / float(h), .2f, 12.0f);
        glUniformMatrix4fv(U("MV"), 1, GL_FALSE, &view[0][0]);
        glUniformMatrix4fv(U("P"), 1, GL_FALSE, &proj[0][0]);
        for (const auto& [who, posed] : cast) {
            const Character& c = *who;
            glUniform3fv(U("skin"), 1, &c.skin.x);
            glUniform3fv(U("iris"), 1, &c.iris.x);
            glUniform3fv(U("brow"), 1, &c.brow.x);
            glUniform3fv(U("hairLo"), 1, &c.hairLo.x);
            glUniform3fv(U("hairHi"), 1, &c.hairHi.x);
            // These unit numbers must match the units that textures are bound to further down.
            glUniform1i(U("tBase"), 0);
            glUniform1i(U("tMask"), 1);
            glUniform1i(U("tBrow"), 2);
            glUniform1i(U("tBlush"), 3);
            glUniform1i(U("tLiner"), 4);
            glUniform1i(U("tShadow"), 5);
            glUniform1i(U("tLip"), 6);
            glUniform1i(U("tFreck"), 7);
            glUniform3fv(U("linerCol"), 1, &c.linerCol.x);
            glUniform3fv(U("shadowCol"), 1, &c.shadowCol.x);
            glUniform3fv(U("lipCol"), 1, &c.lipCol.x);
            const Rig& rig = Rig::Adult();
            std::vector<mat4> skinM(posed.size());
            // Undoing the bind pose before applying the posed one gives a matrix that moves
            // bind-pose vertices directly; for a bone at rest it is the identity. `posed` must be
            // indexed like the rig's bones and be no longer than that list.
            for (size_t i = 0; i < posed.size(); ++i) skinM[i] = posed[i] * glm::inverse(rig.Bones()[i].world);
            for (const Part& part : c.parts) {
                const Loaded& m = Mesh(part.file);
                // Blend shapes, then skinning, on the CPU.
                std::vector<vec3> pos = m.pos, nrm = m.nrm;
                for (auto& [name, weight] : part.shapes) {
                    int s = m.Shape(name);
                    // A missing shape is normal: Dressed hands the same names, such as the body
                    // volume, to many parts.
                    if (s < 0) continue;
                    for (size_t i = 0; i < pos.size(); ++i) {
                        // Shapes add up independently, each scaled from percent. Normals lose
                        // their unit length here and are normalised after skinning.
                        pos[i] += m.shapeDp[size_t(s)][i] * (weight / 100);
                        nrm[i] += m.shapeDn[size_t(s)][i] * (weight / 100);
                    }
                }
                // The attribute offsets below, 0, 12 and 24 bytes, follow this layout and must
                // change with it.
                struct V {
                    vec3 p, n;
                    vec2 uv;
                };
                std::vector<V> verts(pos.size());
                for (size_t i = 0; i < pos.size(); ++i) {
                    // A head-space part follows the posed head directly, without the inverse bind,
                    // because its vertices are already relative to that bone. A mesh without
                    // joints stays where it was modelled, and all others blend up to four bones.
                    mat4 sm(0);
                    // Hair and glasses live in head-bone space (hair's springs rest here).
                    if (m.joints.empty() || part.headSpace)
                        sm = part.headSpace ? posed[size_t(rig.Index("ORG-Head"))] : mat4(1);
                    else
                        for (int k = 0; k < 4; ++k) sm += skinM[m.joints[i][size_t(k)]] * m.weights[i][k];
                    verts[i] = {vec3(sm * vec4(pos[i], 1)), glm::normalize(glm::mat3(sm) * nrm[i]), m.uv[i]};
                }
                glBindBuffer(GL_ARRAY_BUFFER, myBuf[0]);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(V)), verts.data(), GL_STREAM_DRAW);
                glEnableVertexAttribArray(0);
                glEnableVertexAttribArray(1);
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), nullptr);
                glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(12));
                glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(24));
                for (size_t s = 0; s < m.sub.size(); ++s) {
                    std::vector<uint32_t> ix;
                    const auto& src = m.sub[s];
                    for (size_t t = 0; t + 2 < src.size(); t += 3) {
                        bool hidden = false;
                        // A triangle is tested once, at the centre of its UVs, and kept or dropped
                        // whole. That suits the hide pictures, which are painted triangle by
                        // triangle.
                        vec2 c3 = (m.uv[src[t]] + m.uv[src[t + 1]] + m.uv[src[t + 2]]) / 3.0f;
                        for (const auto& h : part.hides)
                            if (myTex.Cpu(h).At(c3).r >= .5f) hidden = true;
                        if (!hidden) ix.insert(ix.end(), {src[t], src[t + 1], src[t + 2]});
                    }
                    // A garment may cover this whole sub-mesh, and then nothing is left to draw.
                    if (ix.empty()) continue;
                    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, myBuf[1]);
                    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ix.size() * 4), ix.data(), GL_STREAM_DRAW);
                    int kind = part.kind;
                    // The second sub-mesh of a head is its lashes. They keep their own texture and
                    // colour and are drawn flat, without shading, make-up or outline.
                    bool lashes = part.kind == FACE && s == 1;
                    if (lashes) kind = FLAT;
                    std::string tex = part.texture.empty() || lashes ? m.textures[s] : part.texture;
                    // Skins are drawn from their untinted pictures: the sheet tints them itself.
                    if (part.kind == SKIN) tex = part.file.find("Male") == 0 ? "BodySkin_M.png" : "BodySkin_F.png";
                    if (part.kind == FACE && !lashes)
                        tex = part.file.find("_M_") != std::string::npos ? "HeadSkin_M.png" : "HeadSkin_F.png";
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, myTex.Get(tex));
                    if (part.kind == SKIN) {
                        glActiveTexture(GL_TEXTURE1);
                        glBindTexture(GL_TEXTURE_2D,
                                      myTex.Get(part.file.find("Male") == 0 ? "BodyMask_M.png" : "BodyMask_F.png"));
                        glActiveTexture(GL_TEXTURE0);
                    }
                    if (part.kind == FACE && !lashes) {
                        std::string g = part.file.find("_M_") != std::string::npos ? "M" : "F";
                        glActiveTexture(GL_TEXTURE1);
                        glBindTexture(GL_TEXTURE_2D, myTex.Get("HeadMask01.png"));
                        // An empty name must not reach Get here: it would return the white
                        // texture, whose full alpha would paint the layer's colour over the whole
                        // face.
                        auto layer = [&](int unit, const std::string& file) {
                            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                            // An empty layer: a clear texture (alpha 0).
                            glBindTexture(GL_TEXTURE_2D, file.empty() ? myTex.Get("Clear.png") : myTex.Get(file));
                        };
                        // Without a choice, brows still get a default, and so does blush on female
                        // heads. The other layers stay clear.
                        layer(2, c.brows.empty() ? "Eyebrows01.png" : c.brows);
                        layer(3, c.blush.empty() && g == "F" ? "Blush01.png" : c.blush);
                        layer(4, c.liner);
                        layer(5, c.shadow);
                        layer(6, c.lipstick);
                        layer(7, c.freckles);
                        glActiveTexture(GL_TEXTURE0);
                    }
                    vec3 col = lashes ? vec3(m.colours[s]) : vec3(1);
                    glUniform3fv(U("col"), 1, &col.x);
                    glUniform1i(U("kind"), kind);
                    // Hair sheets and open hems are seen from both sides, so no face is culled.
                    glDisable(GL_CULL_FACE);
                    glUniform1f(U("ow"), 0);
                    bool beard =
                        part.file.find("Beard") != std::string::npos || part.file.find("Stubble") != std::string::npos;
                    // Beards fade out by alpha. They are blended over what is already drawn, so
                    // the head must come earlier in the parts list, and they write no depth, so
                    // their own overlapping layers do not cut holes in one another. The separate
                    // alpha factors keep an opaque pixel opaque: a + (1 - a) = 1.
                    if (beard) {
                        glEnable(GL_BLEND);
                        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                        glDepthMask(GL_FALSE);
                    }
                    glDrawElements(GL_TRIANGLES, GLsizei(ix.size()), GL_UNSIGNED_INT, nullptr);
                    // Restores the state for the next part, which expects to be opaque and to
                    // write depth.
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                    // The second pass draws the same triangles, grown by `ow`. Flat parts and
                    // beards get no outline.
                    if (kind != FLAT && !beard) {
                        glUniform1f(U("ow"), v.dist > 3 ? .0011f : .0009f);
                        glDrawElements(GL_TRIANGLES, GLsizei(ix.size()), GL_UNSIGNED_INT, nullptr);
                    }
                }
            }
        }
        std::vector<uint8_t> px = frame.Read();
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        uint8_t* d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                for (int ch = 0; ch < 4; ++ch) {
                    int acc = 0;
                    for (int u = 0; u < K; ++u)
                        for (int q = 0; q < K; ++q)
                            acc += px[((size_t(j * K + q) * size_t(W)) + size_t(i * K + u)) * 4 + size_t(ch)];
                    // OpenGL's first row is the bottom one and cairo's is the top one, so rows are
                    // reversed; red and blue trade places for cairo's byte order, and alpha stays
                    // at byte 3.
                    d[(h - 1 - j) * stride + i * 4 + (ch == 3 ? 3 : 2 - ch)] = uint8_t(acc / (K * K));
                }
        // Cairo must be told that its pixels were written directly, or it may paint from stale
        // data.
        cairo_surface_mark_dirty(s);
        cairo_set_source_surface(cr, s, x, y);
        cairo_paint(cr);
        cairo_surface_destroy(s);
    }

private:
    fs::path myDir;
    Textures myTex;
    std::map<std::string, Loaded> myMeshes;
    GLuint myProgram = 0, myVao = 0, myBuf[2] = {0, 0};
};

// Makes a page of w by h pixels, fills it with a vertical gradient and lets `f` draw on it before
// it is saved. The cairo context is destroyed on return, so `f` must not keep it.
inline void Sheet(const fs::path& file, int w, int h, const std::function<void(cairo_t*)>& f) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* c = cairo_create(s);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, .84, .85, .93);
    cairo_pattern_add_color_stop_rgb(g, 1, .98, .91, .88);
    cairo_set_source(c, g);
    cairo_paint(c);
    cairo_pattern_destroy(g);
    f(c);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_destroy(c);
    cairo_surface_destroy(s);
    std::printf("wrote %s\n", file.c_str());
}

/// What a character wears: item addresses as "<Shape><Colour>", empty for nothing.
struct Outfit {
    // The defaults dress a character in top, bottom and shoes. Setting `onepiece` does not clear
    // the first two, so a caller who wants a dress alone must empty them.
    std::string top = "TShirt01Black", bottom = "Jeans01Blue", onepiece, shoes = "LowTopSneakers01Black", hat, glasses;
    std::string hair = "ShortHair01";
    std::string beard;
};

/// Splits an address into its shape (files) and the full address (texture).
inline std::string ShapeOf(const std::string& address) {
    // Cuts just after the first "01": "TShirt01Black" gives "TShirt01". The address must contain
    // it.
    size_t i = address.find("01");
    return address.substr(0, i + 2);
}

// Volume is signed and runs from -1 to 1: .5 sets "BodyVolume+" to 50, -.25 sets "BodyVolume-" to
// 25, and 0 sets neither.
inline Character Dressed(int gender, float volume, vec3 skin, const Outfit& o = Outfit()) {
    std::string G = gender ? "M" : "F";
    Character c;
    c.skin = skin;
    c.iris = gender ? Hex(0x5a84a8) : Hex(0x4c8c62);
    c.brow = gender ? Hex(0x3a2a22) : Hex(0x5a3a2a);
    c.hairLo = gender ? Hex(0x2e2019) : Hex(0x4a2a1a);
    c.hairHi = gender ? Hex(0x6a4a36) : Hex(0xa0603a);
    std::map<std::string, float> vol;
    if (volume > 0) vol["BodyVolume+"] = volume * 100;
    if (volume < 0) vol["BodyVolume-"] = -volume * 100;
    // Gives each part the same body volume, so clothes grow and shrink with the body beneath them.
    // The male neck shape is added only to parts that ask for it.
    auto with = [&](std::map<std::string, float> s, bool neck) {
        for (auto& [k, w] : vol) s[k] = w;
        if (neck && gender) s["Neck_Male"] = 100;
        return s;
    };
    std::vector<std::string> hides;
    std::vector<Part> worn;
    // Tall shoes change the legwear: the chosen shape is set on bottoms and one-pieces, so that
    // their legs go with the boot's height. Low shoes leave it empty.
    std::string tuck;
    if (o.shoes.find("KneeBoots") == 0) tuck = "Knee";
    if (o.shoes.find("HighTop") == 0) tuck = "HighTop";
    if (o.shoes.find("AnkleBoots") == 0) tuck = "Shin";
    // Iterating over addresses lets the loop tell the slots apart by pointer, even when two hold
    // the same text.
    for (const std::string* a : {&o.top, &o.bottom, &o.onepiece, &o.shoes}) {
        if (a->empty()) continue;
        std::string shape = ShapeOf(*a);
        hides.push_back("Hide_" + shape + "_" + G + ".png");
        auto s = with({}, a == &o.top || a == &o.onepiece);
        if (!tuck.empty() && (a == &o.bottom || a == &o.onepiece)) s[tuck] = 100;
        worn.push_back({shape + "_" + G + ".glb", CLOTH, s, {}, *a + ".png"});
    }
    // The body comes after the loop because it needs the hide pictures of everything worn.
    c.parts.push_back({gender ? "MaleBody01.glb" : "FemaleBody01.glb", SKIN, with({}, true), hides});
    auto headShapes = with({{"MouthClosed", 100}, {"Smile_L", 100}, {"Smile_R", 100}}, true);
    // The head takes the fuller shape but not the slimmer one, so a negative volume leaves the
    // face as it is.
    headShapes.erase("BodyVolume-");
    c.parts.push_back({"Head_" + G + "_EyeShape01.glb", FACE, headShapes, {}});
    std::map<std::string, float> hairShapes;
    if (o.hat.find("Cap") == 0) hairShapes["RimmedHat"] = 100;
    if (o.hat.find("SunHat") == 0) hairShapes["RimmedHat"] = 100;
    // A beanie replaces the hair altogether; caps and sun hats keep it, in the shape set above.
    // Hair is placed in head-bone space, so it follows the head rigidly.
    if (o.hat.find("Beanie") != 0) c.parts.push_back({o.hair + "_" + G + ".glb", HAIR, hairShapes, {}, "", true});
    if (!o.beard.empty()) {
        // A beard follows the face's shapes except the two smiles.
        auto bs = headShapes;
        bs.erase("Smile_L");
        bs.erase("Smile_R");
        c.parts.push_back({o.beard + "_" + G + ".glb", HAIR, bs, {}});
    }
    for (auto& p : worn) c.parts.push_back(p);
    if (!o.hat.empty()) c.parts.push_back({ShapeOf(o.hat) + "_" + G + ".glb", CLOTH, {}, {}, o.hat + ".png"});
    if (!o.glasses.empty())
        c.parts.push_back({ShapeOf(o.glasses) + "_" + G + ".glb", FLAT, {}, {}, o.glasses + ".png", true});
    return c;
}

// Turns rows of bone name and Euler degrees into one rotation for each bone, identity where no row
// names it. A later row for the same bone replaces the earlier one.
inline std::vector<quat> Pose(const std::vector<std::pair<std::string, vec3>>& rows) {
    const Rig& rig = Rig::Adult();
    std::vector<quat> q(rig.Bones().size(), quat(1, 0, 0, 0));
    for (auto& [name, e] : rows)
        q[size_t(rig.Index(name))] = glm::angleAxis(e.x * DEG, vec3(1, 0, 0)) *
                                     glm::angleAxis(e.y * DEG, vec3(0, 1, 0)) *
                                     glm::angleAxis(e.z * DEG, vec3(0, 0, 1));
    return q;
}

} // namespace contact
