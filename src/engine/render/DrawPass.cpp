/*
 * Draws the scene for one camera at a time from state gathered once per frame. BeginFrame must run
 * first: it refills the shared light lists and keeps the stats pointer that CountSkinned adds to.
 * RenderCamera then clears the camera's rectangle, picks the lights nearest to it, culls renderers
 * against the frustum and turns each survivor into items, one per sub-mesh and shader pass. The
 * items are sorted, and for each one the render state and uniforms are set before the indexed
 * draw. Uniform values come either from the view and the draw itself or from a chain of property
 * sheets.
 */
#include "engine/render/DrawPass.h"

#include "engine/core/Clock.h"
#include "engine/render/Builtins.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderConventions.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace gfx::detail {
namespace {

// Sizes the light arrays here and caps what SetBuiltin uploads. DrawLights spells out four zero
// entries, so its initialisers have to grow with this number.
constexpr int MAX_LIGHTS = 4;
// Toward the light in view space: left, up and toward the viewer, so that light follows the camera.
constexpr Vec3 CAMERA_LIGHT{-0.52f, 0.42f, -0.74f};
// Stays in use when no directional light exists, together with the direction from CAMERA_LIGHT.
constexpr Vec3 DEFAULT_LIGHT_COLOR{1.f, 0.985f, 0.96f};

struct FrameLights {
    bool hasDirectional = false;
    Vec3 directionalDir{0};
    Vec3 directionalColor = DEFAULT_LIGHT_COLOR;
    // Parallel lists: entry i of both is the same light. Position holds the range in w.
    std::vector<Vec4> pointPosition, pointColor;
} theLights;

// Values shared by every draw of one RenderCamera call. Only the first lightCount light entries
// are real; the rest are zero.
struct ViewValues {
    Mat4 view, proj, viewProj;
    Vec3 cameraPosition;
    Vec4 screen;
    float orthographic;
    Vec3 lightDir, lightColor;
    int lightCount;
    Vec4 lightPosition[MAX_LIGHTS], lightColors[MAX_LIGHTS];
};

// The extra lights that reach one draw, in the camera's order: a light whose range ends short of the
// renderer's bounds would add nothing to any of its pixels, yet every pixel would pay to find that out.
struct DrawLights {
    int count = 0;
    Vec4 position[MAX_LIGHTS] = {Vec4(0), Vec4(0), Vec4(0), Vec4(0)};
    Vec4 color[MAX_LIGHTS] = {Vec4(0), Vec4(0), Vec4(0), Vec4(0)};
};

// One draw call to be. `input` indexes both the inputs and the inputLights of the RenderCamera
// call that built it, and `range` picks the sub-mesh, so an item means nothing outside that call.
struct Item {
    Renderer* renderer;
    Material* material;
    Shader* shader;
    size_t input;
    size_t range;
    int queue;
    int pass;
    float depth;
};

// Planes of the view frustum from the clip matrix, each as (normal, distance), normal pointing inward.
struct Frustum {
    // The normals are not of unit length. Sees only looks at the sign of a sum in which every term
    // carries the same scale, so it needs no normalising; a true distance would.
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        // glm stores columns, so after transposing, t[i] is row i of the clip matrix. A point is
        // inside when -w <= x <= w, and likewise for y and z: w + x >= 0 gives row 3 plus row 0, w
        // - x >= 0 gives row 3 minus row 0.
        Mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // Tests the box corner farthest along each plane's normal. With normal (1,0,0), distance 5 and
    // extents 1, a centre at x = -7 gives -7 + 5 + 1 = -1 and is culled, while x = -5.5 gives 0.5
    // and stays. A box near a frustum corner can pass without being visible, which costs a draw
    // but loses nothing.
    bool Sees(const Bounds& b) const {
        for (const Vec4& p : planes) {
            Vec3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0) return false;
        }
        return true;
    }
};

// The first sheet that holds the id wins, from the most specific to the most general: a global
// therefore beats a shader's default but never a material's own value. Null means that no sheet
// has it.
const PropertyValue* Lookup(int id, const PropertySheet& block, const PropertySheet* own, const Material& material,
                            const Shader& shader) {
    if (auto* v = block.Find(id)) return v;
    if (own)
        if (auto* v = own->Find(id)) return v;
    if (auto* v = material.Find(id)) return v;
    if (auto* v = Shader::Globals().Find(id)) return v;
    return shader.Defaults().Find(id);
}

DrawLights LightsReaching(const ViewValues& view, const Bounds& b) {
    DrawLights lights;
    for (int i = 0; i < view.lightCount; ++i) {
        Vec3 position(view.lightPosition[i]);
        // Nearest point of the box to the light; a little slack for pixels on the box's faces.
        Vec3 outside = glm::max(glm::abs(position - b.center) - b.extents, Vec3(0));
        // For a light of range 10 the reach is 10.11. A box of extents 1 centred 11 away along one
        // axis lies 10 outside and keeps the light; centred 11.2 away it lies 10.2 outside and
        // loses it. Comparing squares avoids the root.
        float reach = view.lightPosition[i].w * 1.01f + 0.01f;
        if (glm::dot(outside, outside) >= reach * reach) continue;
        lights.position[lights.count] = view.lightPosition[i];
        // The count moves on only after both arrays are written, so the kept lights sit packed at
        // the front and shaders can loop up to LIGHT_COUNT.
        lights.color[lights.count++] = view.lightColors[i];
    }
    return lights;
}

void SetBuiltin(const Shader::Uniform& u, const ViewValues& view, const DrawInput& input, const DrawLights& lights) {
    switch (u.builtin) {
    case builtin::OBJECT_TO_WORLD:
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(input.objectToWorld));
        break;
    case builtin::WORLD_TO_OBJECT: {
        Mat4 inv = glm::inverse(input.objectToWorld);
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(inv));
        break;
    }
    case builtin::NORMAL_TO_WORLD: {
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a
        // scale of (2,1,1) multiplies normals by (0.5,1,1). The result is not of unit length.
        Mat3 n = glm::transpose(glm::inverse(Mat3(input.objectToWorld)));
        glUniformMatrix3fv(u.location, 1, GL_FALSE, glm::value_ptr(n));
        break;
    }
    case builtin::WORLD_TO_VIEW: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(view.view)); break;
    case builtin::VIEW_TO_CLIP: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(view.proj)); break;
    case builtin::WORLD_TO_CLIP: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(view.viewProj)); break;
    case builtin::CAMERA_POSITION: glUniform3fv(u.location, 1, glm::value_ptr(view.cameraPosition)); break;
    case builtin::SCREEN_SIZE: glUniform4fv(u.location, 1, glm::value_ptr(view.screen)); break;
    case builtin::TIME: {
        float t = float(Clock::Time());
        glUniform4f(u.location, t, std::sin(t), std::cos(t), Clock::DeltaTime());
        break;
    }
    case builtin::ORTHOGRAPHIC: glUniform1f(u.location, view.orthographic); break;
    case builtin::MAIN_LIGHT_COLOR: glUniform3fv(u.location, 1, glm::value_ptr(view.lightColor)); break;
    case builtin::MAIN_LIGHT_WORLD_DIR: glUniform3fv(u.location, 1, glm::value_ptr(view.lightDir)); break;
    case builtin::LIGHT_COUNT: glUniform1i(u.location, lights.count); break;
    case builtin::LIGHT_POSITION:
        // A shader array of 2 receives two entries and one of 8 receives four, so the upload never
        // reads past the end of `lights`.
        glUniform4fv(u.location, std::min(u.count, MAX_LIGHTS), glm::value_ptr(lights.position[0]));
        break;
    case builtin::LIGHT_COLOR:
        glUniform4fv(u.location, std::min(u.count, MAX_LIGHTS), glm::value_ptr(lights.color[0]));
        break;
    default: break;
    }
}

void SetUniforms(const Shader& shader, const Material& material, const PropertySheet& block, const PropertySheet* own,
                 const ViewValues& view, const DrawInput& input, const DrawLights& lights) {
    for (const Shader::Uniform& u : shader.Uniforms()) {
        // Built-ins skip the property lookup, so no sheet can override them.
        if (u.builtin >= 0) {
            SetBuiltin(u, view, input, lights);
            continue;
        }
        const PropertyValue* v = Lookup(u.id, block, own, material, shader);
        // Uniforms belong to the program and outlive a draw. One without a value is still written,
        // or it would keep what the previous item with this shader left there.
        static const PropertyValue zero{};
        const PropertyValue& p = v ? *v : zero;
        const float* f = glm::value_ptr(p.vector);
        switch (u.type) {
        case GL_FLOAT: glUniform1f(u.location, p.vector.x); break;
        case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, f); break;
        case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, f); break;
        case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, f); break;
        // Integers and booleans travel as floats and are cut toward zero: 2.7 becomes 2, and a
        // boolean of 0.5 becomes false.
        case GL_INT:
        case GL_BOOL: glUniform1i(u.location, int(p.vector.x)); break;
        case GL_INT_VEC2: glUniform2i(u.location, int(p.vector.x), int(p.vector.y)); break;
        case GL_INT_VEC3: glUniform3i(u.location, int(p.vector.x), int(p.vector.y), int(p.vector.z)); break;
        case GL_INT_VEC4:
            glUniform4i(u.location, int(p.vector.x), int(p.vector.y), int(p.vector.z), int(p.vector.w));
            break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(p.matrix)); break;
        case GL_SAMPLER_2D: {
            Texture* t = p.texture.get();
            // A sampler without a texture gets a neutral one, flat for normal maps and white
            // otherwise, instead of whatever was last bound to the unit.
            if (!t) t = u.normalMap ? Texture::FlatNormal().get() : Texture::White().get();
            glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
            glBindTexture(GL_TEXTURE_2D, t->Handle());
            break;
        }
        default: break;
        }
    }
}

} // namespace

namespace {
// Not owned, and null until the first BeginFrame; until then CountSkinned counts nothing.
RenderStats* theStats = nullptr;
}

void DrawPass::CountSkinned() {
    if (theStats) ++theStats->skinnedRenderers;
}

void DrawPass::BeginFrame(RenderStats& stats) {
    theStats = &stats;
    theLights = {};
    for (const Ref<Light>& ref : Light::All()) {
        const Light& l = *ref;
        Vec3 color = Vec3(l.GetColor().r, l.GetColor().g, l.GetColor().b) * l.Intensity();
        if (l.Type() == LightType::Directional) {
            // The first directional light in Light::All() wins; later ones are ignored rather than
            // treated as point lights.
            if (theLights.hasDirectional) continue;
            theLights.hasDirectional = true;
            // A directional light shines along its forward axis; shaders want the way toward it.
            theLights.directionalDir = -l.GetObject().Forward();
            theLights.directionalColor = color;
        } else {
            // Every light that is not directional ends up here, whatever its type.
            theLights.pointPosition.push_back(Vec4(l.GetObject().Position(), l.Range()));
            theLights.pointColor.push_back(Vec4(color, 1));
        }
    }
}

void DrawPass::RenderCamera(Camera& camera, IVec2 targetSize, RenderStats& stats) {
    Rect vp = camera.Viewport();
    int x = int(vp.x * float(targetSize.x) + 0.5f), y = int(vp.y * float(targetSize.y) + 0.5f);
    int w = camera.PixelWidth(), h = camera.PixelHeight();
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this keeps one camera's clear out of
    // another's part of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // Clears obey the write masks too: after a draw that had turned depth writes off, the depth
    // clear would do nothing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.Clear() == ClearMode::Color) {
        Color c = camera.Background();
        glClearColor(c.r, c.g, c.b, c.a);
        glClearDepthf(1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (camera.Clear() == ClearMode::Depth) {
        glClearDepthf(1.f);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    ViewValues view;
    view.view = camera.WorldToView();
    view.proj = camera.ViewToClip();
    view.viewProj = view.proj * view.view;
    const Object& camObject = camera.GetObject();
    view.cameraPosition = camObject.Position();
    view.screen = Vec4(float(w), float(h), 1.f / float(w), 1.f / float(h));
    view.orthographic = camera.Orthographic() ? 1.f : 0.f;
    view.lightDir =
        theLights.hasDirectional ? theLights.directionalDir : camObject.Rotation() * math::Normalize(CAMERA_LIGHT);
    view.lightColor = theLights.directionalColor;
    // The extra lights nearest to the camera reach the shaders.
    std::vector<size_t> order(theLights.pointPosition.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto distance = [&](size_t i) { return glm::distance(Vec3(theLights.pointPosition[i]), view.cameraPosition); };
    // Ties keep the order of BeginFrame. With six extra lights the two farthest from the camera
    // reach no draw at all, even one right beside them.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance(a) < distance(b); });
    view.lightCount = std::min(int(order.size()), MAX_LIGHTS);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        view.lightPosition[i] = i < view.lightCount ? theLights.pointPosition[order[size_t(i)]] : Vec4(0);
        view.lightColors[i] = i < view.lightCount ? theLights.pointColor[order[size_t(i)]] : Vec4(0);
    }

    Frustum frustum(view.viewProj);
    Vec3 forward = camObject.Forward();
    uint32_t mask = camera.CullingMask();
    uint64_t frame = Graphics::FrameIndex();

    std::vector<DrawInput> inputs;
    std::vector<DrawLights> inputLights;
    std::vector<Item> items;
    inputs.reserve(Renderer::Enabled().size());
    inputLights.reserve(Renderer::Enabled().size());
    for (Renderer* r : Renderer::Enabled()) {
        if (!r->IsActiveAndEnabled()) continue;
        const Object& o = r->GetObject();
        if (!(mask & layers::Mask(o.Layer()))) continue;
        DrawInput input;
        bool prepared = false;
        // These renderers are prepared even when the frustum test then rejects them; `prepared`
        // stops a second PrepareDraw for the same camera.
        if (r->DrawsOffscreen()) {
            if (!r->PrepareDraw(input) || !input.mesh) continue;
            prepared = true;
        }
        Bounds b = r->WorldBounds();
        if (!frustum.Sees(b)) {
            ++stats.culled;
            continue;
        }
        if (!prepared && (!r->PrepareDraw(input) || !input.mesh)) continue;
        r->myLastDrawnFrame = frame;
        size_t inputIndex = inputs.size();
        inputs.push_back(input);
        inputLights.push_back(LightsReaching(view, b));
        // Measured along the viewing axis to the centre of the bounds, not as a straight distance.
        // All sub-meshes of a renderer share it.
        float depth = glm::dot(b.center - view.cameraPosition, forward);
        const auto& materials = r->Materials();
        // A sub-mesh without a material slot is not drawn, and surplus materials are ignored.
        for (size_t s = 0; s < input.mesh->ranges.size() && s < materials.size(); ++s) {
            Material* m = materials[s].get();
            if (!m || !m->GetShader()) continue;
            int pass = 0;
            // Follows the chain of next passes for at most four, so a chain that loops still ends.
            for (Shader* sh = m->GetShader().get(); sh && pass < 4; ++pass) {
                items.push_back({r, m, sh, inputIndex, s, m->RenderQueue(), pass, depth});
                auto next = sh->NextPass();
                sh = next.get();
            }
        }
    }

    // Opaque: by queue, then pass (outlines after what they outline), then program, then near to far.
    // Transparent: by queue, then far to near, then sorting order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Looking at `a` alone is enough, since both queues are equal here.
        bool transparent = a.queue > queue::LAST_OPAQUE;
        if (transparent) {
            if (a.depth != b.depth) return a.depth > b.depth;
            if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
                return a.renderer->SortingOrder() < b.renderer->SortingOrder();
            return a.pass < b.pass;
        }
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.shader != b.shader) return a.shader < b.shader;
        return a.depth < b.depth;
    });

    // These values are context state, not part of a vertex array, so setting them once serves
    // every draw below.
    SetAttributeDefaults();
    const Shader* current = nullptr;
    for (const Item& it : items) {
        const DrawInput& input = inputs[it.input];
        if (it.shader != current) {
            it.shader->Use();
            current = it.shader;
        }
        // Applied for every item, even with an unchanged program, because `flip` can differ
        // between renderers that share a shader.
        it.shader->State().Apply(input.flip);
        SetUniforms(*it.shader, *it.material, it.renderer->GetPropertyBlock(), it.renderer->OwnProperties(), view,
                    input, inputLights[it.input]);
        const GpuMesh::Range& range = input.mesh->ranges[it.range];
        if (range.count == 0) continue;
        glBindVertexArray(input.vao);
        // With an index buffer bound through the vertex array, the pointer argument is read as a
        // byte offset into it.
        glDrawElements(range.mode, range.count, input.mesh->indexType, reinterpret_cast<const void*>(range.offset));
        ++stats.drawCalls;
        stats.triangles += range.triangles;
    }
    glBindVertexArray(0);
    // Binding samplers may have left another texture unit active.
    glActiveTexture(GL_TEXTURE0);
}

} // namespace gfx::detail
