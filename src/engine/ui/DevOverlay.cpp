/*
 * Draws Dear ImGui panels through a small GL renderer of its own, with all state in the one State
 * that S() hands out. Install hooks Draw into the graphics overlays; a visible Draw makes sure the
 * GL objects exist (Ready), passes device input to ImGui (Feed), runs the panels between NewFrame
 * and Render, then uploads and draws the resulting lists. Ready's work waits for the first visible
 * Draw, so panels can be added earlier. Shutdown releases the GL objects and the context.
 */
#include "engine/ui/DevOverlay.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderConventions.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <vector>

namespace ui {
namespace {

/// GL takes buffer offsets and texture names as pointers.
const void* GlOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset); // NOLINT(performance-no-int-to-ptr)
}


// Maps ImGui's pixels to clip space: on a 1080x1920 screen (0, 0) goes to (-1, 1), the top left,
// and (1080, 1920) to (1, -1).
constexpr const char* VERTEX = R"(
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = a_Uv0;
    vColor = a_Color;
    // ImGui counts y from the top.
    gl_Position = vec4(a_Position.x / uScreen.x * 2.0 - 1.0, 1.0 - a_Position.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
constexpr const char* FRAGMENT = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

struct Panel {
    int id;
    std::string name;
    std::function<void()> draw;
};

struct State {
    ImGuiContext* context = nullptr;
    std::shared_ptr<gfx::Shader> shader;
    GLuint vao = 0, vbo = 0, ibo = 0, font = 0;
    GLint screenLoc = -1, textureLoc = -1;
    std::vector<Panel> panels;
    int nextId = 1;
    // A shader that did not compile sets failed, so that Ready neither retries nor logs it every
    // frame.
    bool visible = false, installed = false, wantsPointer = false, failed = false;
};
State& S() {
    static State s;
    return s;
}

struct KeyName {
    ImGuiKey key;
    const char* name;
};
// A key's index in this table is its slot in ImGui's KeysDown: Ready writes the index to KeyMap
// and Feed fills the same slot, so both must walk the table alike.
constexpr KeyName KEYS[] = {{ImGuiKey_Tab, "Tab"},
                            {ImGuiKey_LeftArrow, "Left"},
                            {ImGuiKey_RightArrow, "Right"},
                            {ImGuiKey_UpArrow, "Up"},
                            {ImGuiKey_DownArrow, "Down"},
                            {ImGuiKey_Home, "Home"},
                            {ImGuiKey_End, "End"},
                            {ImGuiKey_Delete, "Delete"},
                            {ImGuiKey_Backspace, "Backspace"},
                            {ImGuiKey_Enter, "Return"},
                            {ImGuiKey_Escape, "Escape"},
                            {ImGuiKey_A, "A"},
                            {ImGuiKey_C, "C"},
                            {ImGuiKey_V, "V"},
                            {ImGuiKey_X, "X"}};

// Builds the context, font texture and buffers on first use; later calls answer at once because
// s.context is set. Needs a current GL context.
bool Ready() {
    auto& s = S();
    if (s.context) return true;
    if (s.failed) return false;
    s.shader = gfx::Shader::FromSource("DevOverlay", VERTEX, FRAGMENT);
    if (!s.shader) {
        s.failed = true;
        Log::Error("DevOverlay", "Draw", "the overlay shader does not compile");
        return false;
    }
    s.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(s.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written to disk
    io.BackendRendererName = "halvarmoor-gles3";
    // Lets ImGui give commands their own vertex offset, which 16-bit indices need once a list
    // passes 65,536 vertices. Render must therefore pass VtxOffset to the draw.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    for (int i = 0; i < int(std::size(KEYS)); ++i) io.KeyMap[KEYS[i].key] = i;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(2);
    io.FontGlobalScale = 2;

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &s.font);
    glBindTexture(GL_TEXTURE_2D, s.font);
    // Only level 0 is uploaded; the default minifying filter wants mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    io.Fonts->SetTexID(const_cast<void*>(GlOffset(s.font)));

    s.screenLoc = s.shader->Location("uScreen");
    s.textureLoc = s.shader->Location("uTexture");
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    // The vertex array records the index buffer bound here and, for each attribute, the vertex
    // buffer bound when its pointer is set. Render refills those same buffers, so the layout is
    // described only once.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    auto stride = GLsizei(sizeof(ImDrawVert));
    glEnableVertexAttribArray(gfx::attrib::POSITION);
    glVertexAttribPointer(gfx::attrib::POSITION, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(gfx::attrib::UV0);
    glVertexAttribPointer(gfx::attrib::UV0, 2, GL_FLOAT, GL_FALSE, stride, GlOffset(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(gfx::attrib::COLOR);
    glVertexAttribPointer(gfx::attrib::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          GlOffset(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

void Feed(ImGuiIO& io, IVec2 size) {
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    // ImGui needs time to move forward between frames; a delta of zero becomes 0.0001 s.
    io.DeltaTime = std::max(1e-4f, Clock::UnscaledDeltaTime());
    Vec2 p = device::Input::PointerPosition();
    io.MousePos = ImVec2(p.x, float(size.y) - p.y); // the device counts y from the bottom
    // A press that starts and ends within one frame may no longer be held, so the went-down test
    // keeps a quick tap visible to ImGui.
    io.MouseDown[0] = device::Input::PointerHeld() || device::Input::PointerWentDown();
    Vec2 wheel = device::Input::Wheel();
    io.MouseWheel = wheel.y;
    io.MouseWheelH = wheel.x;
    for (int i = 0; i < int(std::size(KEYS)); ++i) io.KeysDown[i] = device::Input::KeyHeld(KEYS[i].name);
    io.KeyCtrl = device::Input::KeyHeld("Left Ctrl") || device::Input::KeyHeld("Right Ctrl");
    io.KeyShift = device::Input::KeyHeld("Left Shift") || device::Input::KeyHeld("Right Shift");
    if (!device::Input::Text().empty()) io.AddInputCharactersUTF8(device::Input::Text().c_str());
}

void Render(ImDrawData* data, IVec2 size) {
    auto& s = S();
    gfx::Graphics::BindScreen();
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while the alpha channel adds up coverage: 0.5 drawn over an
    // opaque 1 gives 0.5 + 1 * 0.5 = 1, so the screen stays opaque under a translucent panel.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    s.shader->Use();
    glUniform2f(s.screenLoc, float(size.x), float(size.y));
    glUniform1i(s.textureLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.vao);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * int(sizeof(ImDrawVert))), list->VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * int(sizeof(ImDrawIdx))),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            ImVec4 c = cmd.ClipRect;
            // Empty or inverted clips are skipped, as glScissor refuses negative sizes. It also
            // counts from the bottom left: on a 1920-high screen a clip from y 100 to 300 starts
            // at 1920 - 300 = 1620 and is 200 high.
            if (c.z <= c.x || c.w <= c.y) continue;
            glScissor(int(c.x), int(float(size.y) - c.w), int(c.z - c.x), int(c.w - c.y));
            glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<uintptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices but GL wants bytes: with 2-byte indices, 300 becomes 600.
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     GlOffset(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)), GLint(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

} // namespace

void DevOverlay::Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    gfx::Graphics::AddOverlay(&Draw, DRAW_ORDER);
}

bool DevOverlay::IsVisible() { return S().visible; }
void DevOverlay::SetVisible(bool visible) {
    // Hiding asks for a redraw too, since a frame without the panels has to replace the one
    // showing them.
    if (S().visible != visible) gfx::Graphics::RequestRedraw();
    S().visible = visible;
}

int DevOverlay::AddPanel(std::string name, std::function<void()> draw) {
    auto& s = S();
    int id = s.nextId++;
    s.panels.push_back({id, std::move(name), std::move(draw)});
    return id;
}

void DevOverlay::RemovePanel(int id) {
    std::erase_if(S().panels, [id](const Panel& p) { return p.id == id; });
}

int DevOverlay::AddTextPanel(std::string name, std::function<std::string()> lines) {
    // Copied before name is moved into AddPanel. ImGui tells windows apart by title, so two text
    // panels of one name share a window.
    std::string title = name;
    return AddPanel(std::move(name), [title, lines = std::move(lines)] {
        ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_FirstUseEver);
        ImGui::Begin(title.c_str());
        std::string text = lines();
        ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
        ImGui::End();
    });
}

bool DevOverlay::WantsPointer() { return S().visible && S().wantsPointer; }

void DevOverlay::Draw() {
    auto& s = S();
    // Cleared first, so that an early return leaves no stale claim on the pointer.
    s.wantsPointer = false;
    if (!s.visible || !Ready()) return;
    ImGui::SetCurrentContext(s.context);
    IVec2 size = gfx::Graphics::FramebufferSize();
    ImGuiIO& io = ImGui::GetIO();
    Feed(io, size);
    ImGui::NewFrame();
    // A copy, because a panel may add or remove panels while it draws, which would upset a loop
    // over the live vector; such changes show from the next frame.
    auto panels = s.panels;
    for (auto& p : panels) {
        try {
            p.draw();
        } catch (const std::exception& e) {
            Log::Exception("DevOverlay panel " + p.name, e);
        }
    }
    ImGui::Render();
    s.wantsPointer = io.WantCaptureMouse;
    Render(ImGui::GetDrawData(), size);
    // Its panels are live: while shown, every frame draws.
    gfx::Graphics::RequestRedraw();
}

void DevOverlay::Shutdown() {
    auto& s = S();
    if (s.context) ImGui::DestroyContext(s.context);
    if (s.font) glDeleteTextures(1, &s.font);
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
    if (s.ibo) glDeleteBuffers(1, &s.ibo);
    s.context = nullptr;
    // With the names zeroed and the context null, a second Shutdown finds nothing to free and a
    // later visible Draw makes Ready build everything again.
    s.font = s.vao = s.vbo = s.ibo = 0;
    s.shader.reset();
}

} // namespace ui
