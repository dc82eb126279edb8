/*
 * Manages the framebuffers around a colour texture. Create and Handle both go through
 * DrawFramebuffer, which builds what is missing on first use and afterwards returns at once. With
 * one sample, drawing goes straight into the texture; with more, it goes into a second,
 * multisampled framebuffer, and Resolve must run before the texture shows the result. Methods that
 * bind a framebuffer put the previous one back before they return.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/GlInternal.h"

#include <algorithm>

namespace gfx {

// Samples are held to 1..8, so 0 becomes 1 and 16 becomes 8.
RenderTexture::RenderTexture(int width, int height, bool depth, int samples, TextureFormat format)
    : Texture(width, height, format, false, false), myDepth(depth), mySamples(std::clamp(samples, 1, 8)) {
    myWrap = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() { DestroyTargets(); }

void RenderTexture::Create() { DrawFramebuffer(); }

bool RenderTexture::CanCreate(TextureFormat format, bool randomWrite, int width, int height) {
    if (!gl::ContextAlive()) return false;
    GLenum internal = format == TextureFormat::RGBA16F ? GL_RGBA16F : format == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
    // Half floats are drawable only where the device says so; bytes always are.
    if (format == TextureFormat::RGBA16F && !epoxy_has_gl_extension("GL_EXT_color_buffer_half_float") &&
        !epoxy_has_gl_extension("GL_EXT_color_buffer_float"))
        return false;
    // Only four-channel formats can be written by kernels here.
    if (randomWrite && format == TextureFormat::R8) return false;
    // Empties the GL error queue, so that the checks below see only errors of this probe.
    while (glGetError() != GL_NO_ERROR) {}
    GLint previousTexture = 0, previousFbo = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
    GLuint texture = 0, fbo = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Immutable storage, because OpenGL ES accepts no other kind for image binding.
    glTexStorage2D(GL_TEXTURE_2D, 1, internal, width, height);
    bool made = glGetError() == GL_NO_ERROR;
    if (made) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        made = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (made && randomWrite) {
        glBindImageTexture(0, texture, 0, GL_FALSE, 0, GL_WRITE_ONLY, internal);
        made = glGetError() == GL_NO_ERROR;
        glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_WRITE_ONLY, internal);
    }
    // Deleting a bound object would reset its binding to 0, so the earlier bindings go back first.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFbo));
    glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
    if (fbo) glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &texture);
    return made;
}

size_t RenderTexture::GpuBytes() const {
    // Widening before the multiplication keeps large sizes from overflowing int.
    size_t pixels = size_t(myWidth) * size_t(myHeight), bytes = Texture::GpuBytes();
    if (myDepthBuffer) bytes += pixels * 4;
    if (myMsaaColor) bytes += pixels * BytesPerPixel() * size_t(mySamples);
    // Depth with stencil takes 4 bytes a sample: 256x256 at 4 samples adds 1,048,576 bytes.
    if (myMsaaDepth) bytes += pixels * 4 * size_t(mySamples);
    return bytes;
}

void RenderTexture::Release() {
    DestroyTargets();
    DestroyGpu();
}

// Builds the framebuffers along with the texture, so that a target sampled before anything is
// drawn into it has been cleared.
uint32_t RenderTexture::Handle() {
    DrawFramebuffer();
    return Texture::Handle();
}

uint32_t RenderTexture::DrawFramebuffer() {
    // Both must exist: a framebuffer whose texture is gone is torn down and built anew.
    if (myFbo && myHandle) return mySamples > 1 ? myMsaaFbo : myFbo;
    DestroyTargets();
    // The base version is named because the override calls this method and would recurse.
    GLuint texture = Texture::Handle();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &myFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, myFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // With multisampling the depth buffer belongs to the multisampled framebuffer, as this one
    // only receives resolved colour.
    if (myDepth && mySamples == 1) {
        glGenRenderbuffers(1, &myDepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, myDepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, myWidth, myHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, myDepthBuffer);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("RenderTexture", "Create", "target '{}' of {}x{} is incomplete", myName, myWidth, myHeight);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (mySamples > 1) {
        // Chosen from the texture's own format, because OpenGL ES resolves only between matching
        // formats.
        GLenum internal = myFormat == TextureFormat::RGBA16F ? GL_RGBA16F
                          : myFormat == TextureFormat::R8    ? GL_R8
                                                             : GL_RGBA8;
        glGenFramebuffers(1, &myMsaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, myMsaaFbo);
        glGenRenderbuffers(1, &myMsaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, myMsaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, mySamples, internal, myWidth, myHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, myMsaaColor);
        if (myDepth) {
            glGenRenderbuffers(1, &myMsaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, myMsaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, mySamples, GL_DEPTH24_STENCIL8, myWidth, myHeight);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, myMsaaDepth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("RenderTexture", "Create", "multisampled target '{}' is incomplete", myName);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return mySamples > 1 ? myMsaaFbo : myFbo;
}

// Does nothing before the target is first created. Only colour is copied; depth stays in the
// multisampled buffer. Both rectangles are the same, as the blit resolves samples but does not
// scale.
void RenderTexture::Resolve() {
    if (mySamples <= 1 || !myMsaaFbo) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, myMsaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, myFbo);
    glBlitFramebuffer(0, 0, myWidth, myHeight, 0, 0, myWidth, myHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void RenderTexture::DestroyTargets() {
    for (GLuint fbo : {myFbo, myMsaaFbo}) gl::Delete(gl::Kind::Framebuffer, fbo);
    for (GLuint rb : {myDepthBuffer, myMsaaColor, myMsaaDepth}) gl::Delete(gl::Kind::Renderbuffer, rb);
    // Zeroed names make DrawFramebuffer rebuild and GpuBytes stop counting these buffers.
    myFbo = myMsaaFbo = myDepthBuffer = myMsaaColor = myMsaaDepth = 0;
}

} // namespace gfx
