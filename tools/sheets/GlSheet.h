#pragma once
// What the contact-sheet programs share to draw with OpenGL ES off screen: a context without a
// visible window, a shader program, and a framebuffer of a given size that they draw into and
// read back.

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace sheets {

/// Opens an OpenGL ES 3.1 context on a small window; false (said on stderr) when there is none.
inline bool OpenContext(const char* program) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* win = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
    if (win && SDL_GL_CreateContext(win)) return true;
    std::fprintf(stderr, "%s: no GL context: %s\n", program, SDL_GetError());
    return false;
}

/// Compiles and links a vertex and a fragment shader; compiler messages go to stderr.
inline GLuint BuildProgram(const char* vertex, const char* fragment) {
    GLuint program = glCreateProgram();
    for (int i = 0; i < 2; ++i) {
        GLuint shader = glCreateShader(i ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
        const char* src = i ? fragment : vertex;
        glShaderSource(shader, 1, &src, nullptr);
        glCompileShader(shader);
        char log[2000];
        GLsizei n = 0;
        glGetShaderInfoLog(shader, 2000, &n, log);
        if (n) std::fprintf(stderr, "%s\n", log);
        glAttachShader(program, shader);
        glDeleteShader(shader); // kept alive by the program
    }
    glLinkProgram(program);
    return program;
}

/// A colour and depth framebuffer, bound, with its viewport set and cleared, for its lifetime.
class Frame {
public:
    Frame(int width, int height, float clearAlpha) : myWidth(width), myHeight(height) {
        glGenFramebuffers(1, &myFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, myFramebuffer);
        glGenRenderbuffers(2, myBuffers);
        for (int i = 0; i < 2; ++i) {
            glBindRenderbuffer(GL_RENDERBUFFER, myBuffers[i]);
            glRenderbufferStorage(GL_RENDERBUFFER, i ? GL_DEPTH_COMPONENT24 : GL_RGBA8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, i ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      myBuffers[i]);
        }
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, clearAlpha);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
    }
    ~Frame() {
        glDeleteRenderbuffers(2, myBuffers);
        glDeleteFramebuffers(1, &myFramebuffer);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    /// The pixels as RGBA, bottom row first.
    std::vector<uint8_t> Read() const {
        std::vector<uint8_t> px(size_t(myWidth) * size_t(myHeight) * 4);
        glReadPixels(0, 0, myWidth, myHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

private:
    int myWidth, myHeight;
    GLuint myFramebuffer = 0, myBuffers[2] = {0, 0};
};

} // namespace sheets
