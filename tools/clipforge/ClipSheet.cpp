// clipforge_sheet: contact sheets of the acted clips, each on a forged, dressed character at three
// moments (start, middle, end), front and three-quarter, with close-ups of the face.
//   clipforge_sheet <data folder> <output folder> [clip name...]

#include "Repertoire.h"

// The forge's sheet supplies the look (shaders, textures, a dressed character); its program entry is
// renamed away so that this one stands alone.
#define main forge_contact_main
#include "contact/ContactSheet.cpp"
#undef main

namespace {

// The forge's renderer with the skeleton's world matrices given from outside (the clips move the
// hips, which a rotation pose cannot).
class PoseRenderer {
public:
    PoseRenderer(fs::path data) : myDir(data), myTex(data) {
        myProgram = glCreateProgram();
        for (int i = 0; i < 2; ++i) {
            GLuint s = glCreateShader(i ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
            const char* src = i ? FS : VS;
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            char log[2000];
            GLsizei n = 0;
            glGetShaderInfoLog(s, 2000, &n, log);
            if (n) std::fprintf(stderr, "%s\n", log);
            glAttachShader(myProgram, s);
        }
        glLinkProgram(myProgram);
        glUseProgram(myProgram);
        glGenVertexArrays(1, &myVao);
        glBindVertexArray(myVao);
        glGenBuffers(2, myBuf);
    }

    const Loaded& Mesh(const std::string& f) {
        auto it = myMeshes.find(f);
        if (it == myMeshes.end()) it = myMeshes.emplace(f, LoadGlb((myDir / f).string())).first;
        return it->second;
    }

    /// Draws one or more posed characters into one picture (they hide one another properly).
    void Draw(cairo_t* cr, const std::vector<std::pair<const Character*, std::vector<mat4>>>& cast, int x, int y, int w, int h,
              const View& v) {
        const int K = 3;
        int W = w * K, H = h * K;
        GLuint fb, rb[2];
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glGenRenderbuffers(2, rb);
        for (int i = 0; i < 2; ++i) {
            glBindRenderbuffer(GL_RENDERBUFFER, rb[i]);
            glRenderbufferStorage(GL_RENDERBUFFER, i ? GL_DEPTH_COMPONENT24 : GL_RGBA8, W, H);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, i ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[i]);
        }
        glViewport(0, 0, W, H);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        auto U = [&](const char* n) { return glGetUniformLocation(myProgram, n); };
        vec3 eye = v.at + vec3(0, v.dist > 3 ? .3f : .02f, v.dist);
        // Turn the figure about the vertical through the point looked at.
        vec3 pivot(v.at.x, 0, v.at.z);
        mat4 view = glm::lookAtLH(eye, v.at, vec3(0, 1, 0)) * glm::translate(mat4(1), pivot) *
                    glm::rotate(mat4(1), v.yaw * DEG, vec3(0, 1, 0)) * glm::translate(mat4(1), -pivot);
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
        for (size_t i = 0; i < posed.size(); ++i) skinM[i] = posed[i] * glm::inverse(rig.Bones()[i].world);
        for (const Part& part : c.parts) {
            const Loaded& m = Mesh(part.file);
            // Blend shapes, then skinning, on the CPU.
            std::vector<vec3> pos = m.pos, nrm = m.nrm;
            for (auto& [name, weight] : part.shapes) {
                int s = m.Shape(name);
                if (s < 0) continue;
                for (size_t i = 0; i < pos.size(); ++i) {
                    pos[i] += m.shapeDp[size_t(s)][i] * (weight / 100);
                    nrm[i] += m.shapeDn[size_t(s)][i] * (weight / 100);
                }
            }
            struct V {
                vec3 p, n;
                vec2 uv;
            };
            std::vector<V> verts(pos.size());
            for (size_t i = 0; i < pos.size(); ++i) {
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
                    vec2 c3 = (m.uv[src[t]] + m.uv[src[t + 1]] + m.uv[src[t + 2]]) / 3.0f;
                    for (const auto& h : part.hides)
                        if (myTex.Cpu(h).At(c3).r >= .5f) hidden = true;
                    if (!hidden) ix.insert(ix.end(), {src[t], src[t + 1], src[t + 2]});
                }
                if (ix.empty()) continue;
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, myBuf[1]);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ix.size() * 4), ix.data(), GL_STREAM_DRAW);
                int kind = part.kind;
                bool lashes = part.kind == FACE && s == 1;
                if (lashes) kind = FLAT;
                std::string tex = part.texture.empty() || lashes ? m.textures[s] : part.texture;
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, myTex.Get(tex));
                if (part.kind == SKIN) {
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, myTex.Get(part.file.find("Male") == 0 ? "BodyMask_M.png" : "BodyMask_F.png"));
                    glActiveTexture(GL_TEXTURE0);
                }
                if (part.kind == FACE && !lashes) {
                    std::string base = tex.substr(0, tex.size() - 9); // strip "_Base.png"
                    std::string g = part.file.find("_M_") != std::string::npos ? "M" : "F";
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, myTex.Get(base + "_Mask01.png"));
                    auto layer = [&](int unit, const std::string& file) {
                        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                        // An empty layer: a clear texture (alpha 0).
                        glBindTexture(GL_TEXTURE_2D, file.empty() ? myTex.Get("Clear.png") : myTex.Get(file));
                    };
                    layer(2, c.brows.empty() ? "Eyebrows01_" + g + ".png" : c.brows);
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
                glDisable(GL_CULL_FACE);
                glUniform1f(U("ow"), 0);
                bool beard = part.file.find("Beard") != std::string::npos || part.file.find("Stubble") != std::string::npos;
                if (beard) {
                    glEnable(GL_BLEND);
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                }
                glDrawElements(GL_TRIANGLES, GLsizei(ix.size()), GL_UNSIGNED_INT, nullptr);
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                if (kind != FLAT && !beard) {
                    glUniform1f(U("ow"), v.dist > 3 ? .0011f : .0009f);
                    glDrawElements(GL_TRIANGLES, GLsizei(ix.size()), GL_UNSIGNED_INT, nullptr);
                }
            }
        }
        }
        std::vector<uint8_t> px(size_t(W) * size_t(H) * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        uint8_t* d = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                for (int ch = 0; ch < 4; ++ch) {
                    int acc = 0;
                    for (int u = 0; u < K; ++u)
                        for (int q = 0; q < K; ++q) acc += px[((size_t(j * K + q) * size_t(W)) + size_t(i * K + u)) * 4 + size_t(ch)];
                    d[(h - 1 - j) * stride + i * 4 + (ch == 3 ? 3 : 2 - ch)] = uint8_t(acc / (K * K));
                }
        cairo_surface_mark_dirty(s);
        cairo_set_source_surface(cr, s, x, y);
        cairo_paint(cr);
        cairo_surface_destroy(s);
        glDeleteRenderbuffers(2, rb);
        glDeleteFramebuffers(1, &fb);
    }

private:
    fs::path myDir;
    Textures myTex;
    std::map<std::string, Loaded> myMeshes;
    GLuint myProgram = 0, myVao = 0, myBuf[2] = {0, 0};
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clipforge_sheet <data folder> <output folder> [clip...]\n");
        return 2;
    }
    fs::path data = fs::path(argv[1]) / "characters", out = argv[2];
    fs::create_directories(out);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* win = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
    if (!win || !SDL_GL_CreateContext(win)) {
        std::fprintf(stderr, "clipforge_sheet: no GL context: %s\n", SDL_GetError());
        return 1;
    }
    try {
        PoseRenderer r(data);
        Character f = Dressed(0, 0, Hex(0xe8b694)), m = Dressed(1, 0, Hex(0x8e5a40));
        auto takes = clipforge::Repertoire();
        const int distance = Rig::Adult().Index("EXT-Distance");
        for (const auto& take : takes) {
            bool wanted = argc == 3;
            for (int i = 3; i < argc; ++i) wanted |= take.Name() == argv[i];
            // A partner's clip is drawn with its leader's.
            if (!wanted || (take.Name().back() == 'B' && take.Name().find("Paired") == 0)) continue;
            const clipforge::Take* partner = nullptr;
            if (take.IsPaired())
                for (const auto& other : takes)
                    if (other.Name() == take.Name().substr(0, take.Name().size() - 1) + "B") partner = &other;
            bool feminine = take.Name().find("Pose") != std::string::npos || take.Name().find("Talk") == std::string::npos;
            Character lead = feminine ? f : m, follow = feminine ? m : f;
            auto posedAt = [](const clipforge::Take& t, float time, Character& c) {
                clipforge::Stance s = t.At(time);
                auto w = clipforge::FaceWeights(s.face);
                for (size_t i = 0; i < w.size(); ++i) c.parts[1].shapes[clipforge::FaceShapes()[i]] = w[i];
                return clipforge::WorldOf(clipforge::Solve(s));
            };
            Sheet(out / (take.Name() + ".png"), 1500, 1100, [&](cairo_t* c) {
                float times[3] = {take.Length() * .22f, take.Length() * .5f, take.Length()};
                if (take.IsLooping()) times[0] = 0;
                for (int k = 0; k < 3; ++k) {
                    Character a = lead, b = follow;
                    auto posed = posedAt(take, times[k], a);
                    std::vector<std::pair<const Character*, std::vector<mat4>>> cast = {{&a, posed}};
                    if (partner) {
                        auto other = posedAt(*partner, times[k], b);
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
