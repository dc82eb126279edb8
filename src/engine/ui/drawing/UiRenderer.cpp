/*
 * Turns the trees of canvases into draw lists and paints them with one shader, first into render
 * targets and then over the screen. Each surface keeps its list and GPU buffers with the change
 * stamp and tree hash they were built from; while both and the size match, the buffers are drawn
 * again untouched. A frame runs layout, then the comparison that may ask for a redraw, then Draw,
 * which refreshes the lists, uploads glyph pages and only then renders, because filling a list can
 * add glyphs.
 */
#include "engine/ui/drawing/UiRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderConventions.h"
#include "engine/render/Texture.h"
#include "engine/ui/Changes.h"
#include "engine/ui/drawing/Canvas.h"
#include "engine/ui/drawing/Graphic.h"
#include "engine/ui/drawing/Mask.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/RectTransform.h"
#include "engine/ui/motion/Tween.h"
#include "engine/ui/text/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <functional>

namespace ui {
namespace {

/// GL takes buffer offsets and texture names as pointers.
const void* GlOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset); // NOLINT(performance-no-int-to-ptr)
}


// The shared prelude declares the mesh attributes; the UI's vertex rides on them: position (2 of
// a_Position), uv (a_Uv0), colour (a_Color), shape-local position (2 of a_Normal), shape (a_Tangent),
// and the clip rectangle in a slot meshes leave free.
constexpr const char* VERTEX = R"(
layout(location = 6) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec4 vClip;
void main() {
    vUv = a_Uv0;
    vColor = a_Color;
    vLocal = a_Normal.xy;
    vShape = a_Tangent;
    vClip = aClip;
    gl_Position = vec4(a_Position.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The shape's x and y are half sizes, z the corner radius, and a negative x switches the shape
// off. With w above 0 the edge fades over w units around the outline; at 0 it is smoothed over one
// unit; below 0 only a line inside the edge remains. For w = -2, distance -1 gives full cover, -2
// gives a half and -2.5 gives none. The output is multiplied by its alpha, which the blend
// function in Render relies on.
constexpr const char* FRAGMENT = R"(
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec4 vClip;
out vec4 fragColor;
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
    vec4 c = texture(uTexture, vUv) * vColor;
    if (vShape.x >= 0.0) {
        float d = RoundBox(vLocal, vShape.xy, vShape.z);
        float cover = vShape.w > 0.0 ? 1.0 - smoothstep(-vShape.w * 0.5, vShape.w * 0.5, d)
                                     : clamp(0.5 - d, 0.0, 1.0);
        if (vShape.w < 0.0) cover *= clamp(0.5 + d - vShape.w, 0.0, 1.0);
        c.a *= cover;
    }
    if (c.a <= 0.0) discard;
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

struct Gpu {
    std::shared_ptr<gfx::Shader> shader;
    // The two page vectors run in step with the atlas pages: index i names the same page in all
    // three.
    std::vector<GLuint> pages;
    std::vector<uint64_t> pageVersions;
    GLint screenLoc = -1, textureLoc = -1;
    bool failed = false;
};

/// What one picture needs: the screen's, or a render target's.
struct Surface {
    DrawList list;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t stamp = 0, hash = 0;
    IVec2 size{0};
    // True once the buffers hold the list. Refresh also treats false as a reason to rebuild, so a
    // freed surface fills itself again.
    bool uploaded = false;
};

struct TargetSurface {
    Ref<Canvas> canvas;
    Surface surface;
};

struct State {
    Surface screen;
    std::vector<TargetSurface> targets;
    Gpu gpu;
    bool installed = false;
    size_t drawCalls = 0;
    uint64_t rebuilds = 0;
    uint64_t drawnStamp = 0, drawnHash = 0;
};
State& S() {
    static State s;
    return s;
}

// The context is passed by value, so the alpha and clip an object sets reach its own subtree and
// not its siblings. Groups and masks are settled before a graphic is written, whatever order the
// components stand in. Children follow their parent in the list and so paint over it.
void Walk(Object& o, DrawList& list, DrawContext ctx) {
    if (!o.ActiveInHierarchy()) return;
    for (Component* c : o.Components()) {
        if (!c->IsEnabled()) continue;
        // A group of 0.5 inside one of 0.5 gives 0.25; one that ignores its parents starts again
        // from 1 and gives 0.5.
        if (auto* g = dynamic_cast<CanvasGroup*>(c))
            ctx.alpha = (g->IgnoreParentGroups() ? 1.f : ctx.alpha) * math::Clamp01(g->Alpha());
    }
    if (ctx.alpha <= 0) return;
    RectTransform* rt = o.GetComponent<RectTransform>().Get();
    for (Component* c : o.Components())
        if (dynamic_cast<Mask*>(c) && c->IsEnabled() && rt) ctx.clip = IntersectClip(ctx.clip, rt->WorldRect());
    // An empty intersection has its minimum at or past its maximum, and masks further down can
    // only shrink it more, so the subtree is dropped.
    if (ctx.clip.x >= ctx.clip.z || ctx.clip.y >= ctx.clip.w) return;
    for (Component* c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c);
        if (!g || !c->IsEnabled() || !rt) continue;
        // Cull what lies wholly outside the clip (the rows of a long list).
        Rect r = rt->WorldRect();
        if (r.x > ctx.clip.z || r.y > ctx.clip.w || r.x + r.width < ctx.clip.x || r.y + r.height < ctx.clip.y) {
            // Shadows reach beyond the rectangle; a little margin keeps them.
            const float m = 64;
            // With the clip ending at x = 800, a graphic starting at 850 stays (786 after the
            // margin) and one at 900 goes (836). Only the graphic is skipped: its children may lie
            // elsewhere and are still walked.
            if (r.x - m > ctx.clip.z || r.y - m > ctx.clip.w || r.x + r.width + m < ctx.clip.x ||
                r.y + r.height + m < ctx.clip.y)
                continue;
        }
        g->Populate(list, ctx);
    }
    for (Object* child : o.Children()) Walk(*child, list, ctx);
}

/// A fingerprint of the canvases' objects: transform versions, activity and places in the tree.
uint64_t TreeHash(const std::vector<Canvas*>& canvases) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    std::function<void(const Object&)> walk = [&](const Object& o) {
        mix(reinterpret_cast<uintptr_t>(&o));
        mix(o.TransformVersion());
        for (const Object* c : o.Children())
            if (c->ActiveInHierarchy()) walk(*c);
        // Marks the end of a child list. Without it, A holding B and C would mix the same values
        // as A holding B with C inside B.
        mix(0xFF);
    };
    for (Canvas* c : canvases) {
        mix(uint64_t(int64_t(c->SortingOrder())));
        walk(c->GetObject());
    }
    return h;
}

void CollectCanvases(DrawList& list, const std::vector<Canvas*>& canvases) {
    list.Clear();
    for (Canvas* c : canvases) Walk(c->GetObject(), list, DrawContext{});
    list.Finish();
}

bool EnsureGpu(Gpu& g) {
    if (g.shader) return true;
    // A failed compile is remembered, so the error is logged once and later frames return early
    // instead of compiling again.
    if (g.failed) return false;
    g.shader = gfx::Shader::FromSource("UI", VERTEX, FRAGMENT);
    if (!g.shader) {
        g.failed = true;
        Log::Error("UiRenderer", "Draw", "the UI shader does not compile");
        return false;
    }
    g.screenLoc = g.shader->Location("uScreen");
    g.textureLoc = g.shader->Location("uTexture");
    return true;
}

void EnsureBuffers(Surface& f) {
    if (f.vao) return;
    glGenVertexArrays(1, &f.vao);
    glGenBuffers(1, &f.vbo);
    glGenBuffers(1, &f.ibo);
    // The vertex array records the index buffer binding and, for each attribute, the array buffer
    // bound at that moment, so both are bound before the attributes are described.
    glBindVertexArray(f.vao);
    glBindBuffer(GL_ARRAY_BUFFER, f.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, f.ibo);
    auto stride = GLsizei(sizeof(UiVertex));
    auto at = [](size_t offset) { return GlOffset(offset); };
    auto attrib = [&](GLuint loc, GLint n, GLenum type, GLboolean norm, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm, stride, at(offset));
    };
    attrib(gfx::attrib::POSITION, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
    attrib(gfx::attrib::UV0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
    attrib(gfx::attrib::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
    attrib(gfx::attrib::NORMAL, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local));
    attrib(gfx::attrib::TANGENT, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shape));
    attrib(gfx::attrib::BONE_INDICES, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, clip));
    // Attributes the UI leaves out read as constants, not as a stale mesh's stream.
    glDisableVertexAttribArray(gfx::attrib::UV1);
    glBindVertexArray(0);
}

void FreeBuffers(Surface& f) {
    if (f.vao) glDeleteVertexArrays(1, &f.vao);
    if (f.vbo) glDeleteBuffers(1, &f.vbo);
    if (f.ibo) glDeleteBuffers(1, &f.ibo);
    f.vao = f.vbo = f.ibo = 0;
    f.uploaded = false;
}

void UploadPages(Gpu& g) {
    const auto& pages = GlyphAtlas::Pages();
    while (g.pages.size() < pages.size()) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, GlyphAtlas::PAGE_SIZE, GlyphAtlas::PAGE_SIZE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g.pages.push_back(t);
        g.pageVersions.push_back(0);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (g.pageVersions[i] == pages[i].version) continue;
        glBindTexture(GL_TEXTURE_2D, g.pages[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Page rows run from the top and so do their uvs: upload as stored.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::PAGE_SIZE, GlyphAtlas::PAGE_SIZE, GL_RGBA, GL_UNSIGNED_BYTE,
                        pages[i].rgba.data());
        g.pageVersions[i] = pages[i].version;
    }
}

void LayoutPass() {
    if (gfx::Graphics::IsStarted()) Canvas::SetScreenSize(gfx::Graphics::FramebufferSize());
    LayoutRebuilder::RebuildIfChanged();
}

/// After the layout: a changed canvas asks for the frame to be drawn.
void LayoutAndAsk() {
    LayoutPass();
    if (gfx::Graphics::IsStarted() && UiRenderer::NeedsRedraw()) gfx::Graphics::RequestRedraw();
}

} // namespace

void UiRenderer::Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    Engine::AddSystem(FramePhase::Layout, &LayoutAndAsk, 0);
    // A picture drawn outside the frame (a capture) lays out what changed since the Layout phase first.
    gfx::Graphics::AddOverlay(
        [] {
            LayoutPass();
            Draw();
        },
        DRAW_ORDER);
    EventSystem::Install();
    Tween::Install();
}

void UiRenderer::Collect(DrawList& list) { CollectCanvases(list, Canvas::Sorted()); }

bool UiRenderer::NeedsRedraw() {
    auto& s = S();
    // The stamp catches what Changes is told of; the hash catches moved, switched or reparented
    // objects, which are read from the tree itself.
    return s.drawnStamp != Changes::VisualStamp() || s.drawnHash != TreeHash(Canvas::Sorted());
}

namespace {

/// Rebuilds the surface's list when its canvases changed; answers whether it did.
bool Refresh(Surface& f, const std::vector<Canvas*>& canvases, IVec2 size) {
    uint64_t stamp = Changes::VisualStamp();
    uint64_t hash = TreeHash(canvases);
    if (f.uploaded && stamp == f.stamp && hash == f.hash && size == f.size) return false;
    CollectCanvases(f.list, canvases);
    // Populating can load glyphs and fonts; what it changed is part of this picture.
    f.stamp = Changes::VisualStamp();
    f.hash = hash;
    f.size = size;
    f.uploaded = false;
    ++S().rebuilds;
    return true;
}

size_t Render(Surface& f, IVec2 size) {
    Gpu& g = S().gpu;
    EnsureBuffers(f);
    glBindVertexArray(f.vao);
    if (!f.uploaded) {
        glBindBuffer(GL_ARRAY_BUFFER, f.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.list.Vertices().size() * sizeof(UiVertex)), f.list.Vertices().data(),
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, f.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(f.list.Indices().size() * sizeof(uint32_t)),
                     f.list.Indices().data(), GL_DYNAMIC_DRAW);
        f.uploaded = true;
    }
    size_t calls = 0;
    if (!f.list.Batches().empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // The shader has already multiplied the colour by alpha, so the source factor is one.
        // Half-transparent white, for instance, arrives as 0.5 and adds half of what lies below.
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        g.shader->Use();
        // Positions are in pixels of this surface: on one 800 wide, x = 400 becomes 0 in clip
        // space and x = 800 becomes 1.
        glUniform2f(g.screenLoc, float(size.x), float(size.y));
        glUniform1i(g.textureLoc, 0);
        glActiveTexture(GL_TEXTURE0);
        for (const DrawBatch& b : f.list.Batches()) {
            GLuint tex = 0;
            // A batch uses its own texture if it has one, else its atlas page; a page number with
            // no texture behind it leaves 0 bound.
            if (b.texture.external) tex = const_cast<gfx::Texture*>(b.texture.external)->Handle();
            else if (size_t(b.texture.atlasPage) < g.pages.size()) tex = g.pages[size_t(b.texture.atlasPage)];
            glBindTexture(GL_TEXTURE_2D, tex);
            glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                           GlOffset(size_t(b.firstIndex) * sizeof(uint32_t)));
            ++calls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    return calls;
}

} // namespace

void UiRenderer::Draw() {
    auto& s = S();
    if (!EnsureGpu(s.gpu)) return;

    // Canvases drawn into targets first, so that the screen can show them.
    auto targeted = Canvas::Targeted();
    // Entries whose canvas is gone, inactive or without a target go first, and their buffers are
    // freed here because the surface has no destructor to do it.
    std::erase_if(s.targets, [&](TargetSurface& t) {
        bool gone = !t.canvas || !t.canvas->Target() || !t.canvas->IsActiveAndEnabled();
        if (gone) FreeBuffers(t.surface);
        return gone;
    });
    // The pairs hold the canvas, not its surface: growing the targets vector below can move the
    // surfaces and leave pointers to them dangling.
    std::vector<std::pair<Canvas*, bool>> toDraw;
    for (Canvas* c : targeted) {
        TargetSurface* ts = nullptr;
        for (auto& t : s.targets)
            if (t.canvas.Get() == c) ts = &t;
        if (!ts) ts = &s.targets.emplace_back(TargetSurface{c->Self<Canvas>(), {}});
        // A released target comes back cleared and must be drawn again.
        bool lost = !c->Target()->IsCreated();
        bool rebuilt = Refresh(ts->surface, {c}, c->SurfaceSize());
        // An unchanged canvas keeps the picture already in its target, so it is drawn only after a
        // rebuild, a lost target or a missing upload.
        toDraw.emplace_back(c, rebuilt || lost || !ts->surface.uploaded);
    }
    IVec2 screen = Canvas::ScreenSize();
    auto screens = Canvas::Sorted();
    // The screen's list is filled before anything is rendered, so that the page upload below
    // covers its new glyphs too.
    Refresh(s.screen, screens, screen);
    s.drawnStamp = s.screen.stamp;
    s.drawnHash = s.screen.hash;

    UploadPages(s.gpu);
    for (auto& [c, draw] : toDraw) {
        if (!draw) continue;
        gfx::RenderTexture& rt = *c->Target();
        IVec2 size = c->SurfaceSize();
        glBindFramebuffer(GL_FRAMEBUFFER, rt.DrawFramebuffer());
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        for (auto& t : s.targets)
            if (t.canvas.Get() == c) Render(t.surface, size);
        rt.Resolve();
    }
    // The target loop leaves its framebuffer bound. The screen is not cleared here, so the UI
    // lands on top of the cameras' picture.
    gfx::Graphics::BindScreen();
    // Counts the screen only; calls made for render targets are not added.
    s.drawCalls = Render(s.screen, screen);
}

size_t UiRenderer::LastDrawCalls() { return S().drawCalls; }
size_t UiRenderer::LastGraphicCount() { return S().screen.list.GraphicCount(); }
uint64_t UiRenderer::RebuildCount() { return S().rebuilds; }

// Deletes the GL objects and returns the GPU bookkeeping to its empty state, forgetting a failed
// compile as well. The systems stay installed, so a later Draw builds everything anew.
void UiRenderer::Shutdown() {
    auto& s = S();
    FreeBuffers(s.screen);
    for (auto& t : s.targets) FreeBuffers(t.surface);
    s.targets.clear();
    Gpu& g = s.gpu;
    if (!g.pages.empty()) glDeleteTextures(GLsizei(g.pages.size()), g.pages.data());
    g = Gpu{};
}

} // namespace ui
