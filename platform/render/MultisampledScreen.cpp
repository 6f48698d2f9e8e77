/*
 * Keeps one multisampled framebuffer for the screen and blits it down into the window's
 * framebuffer. A frame calls Prepare first, draws into the name it returns, then calls
 * ResolveInto. Prepare binds nothing when it reuses the buffer, so the caller has to bind the
 * result. A failure in either step goes through Refuse, which frees the GL objects and makes
 * Prepare return 0 until a different sample count is asked for.
 */
#include "platform/render/MultisampledScreen.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

#include <algorithm>
#include <string>

namespace pf {
namespace {

// The colour format of the window's framebuffer: a resolving blit needs the same one on both sides.
GLenum WindowColorFormat(GLuint windowFbo) {
    GLint alpha = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, windowFbo);
#ifdef __EMSCRIPTEN__
    // OpenGL ES names the default framebuffer's colour buffer GL_BACK, where desktop OpenGL wants
    // GL_BACK_LEFT; a framebuffer object uses its first attachment on both.
    const GLenum attachment = windowFbo ? GL_COLOR_ATTACHMENT0 : GL_BACK;
#else
    const GLenum attachment = windowFbo ? GL_COLOR_ATTACHMENT0 : GL_BACK_LEFT;
#endif
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    return alpha > 0 ? GL_RGBA8 : GL_RGB8;
}

// Empties the error queue so that a later glGetError reports only the calls in between. The count
// is bounded because a lost context may go on returning an error.
void DrainErrors() {
    for (int guard = 0; guard < 64 && glGetError() != GL_NO_ERROR; ++guard) {}
}

}  // namespace

uint32_t MultisampledScreen::Prepare(int width, int height, int samples, uint32_t windowFbo) {
    // Compares with the count asked for, not the one granted: asking for 8 where the driver allows
    // 4 keeps asked_ at 8 and samples_ at 4, so the next frame still reuses the buffer.
    if (samples != asked_) {
        Release();
        asked_ = samples;
        refused_ = false;
    }
    if (samples <= 0 || refused_ || width <= 0 || height <= 0) {
        if (fbo_) Release();
        return 0;
    }
    if (fbo_ && width == width_ && height == height_) return fbo_;
    Release();
    DrainErrors();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(samples, int(most));
    if (samples_ <= 0) {
        Refuse("the driver has no multisampled framebuffers");
        return 0;
    }
    const GLenum format = WindowColorFormat(windowFbo);
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFbo);
    // The status alone is not enough, since a failed storage allocation may show up only as a GL
    // error.
    if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        Refuse(("its framebuffer is incomplete, status " + std::to_string(status)).c_str());
        return 0;
    }
    width_ = width;
    height_ = height;
    checkedBlit_ = false;
    return fbo_;
}

void MultisampledScreen::ResolveInto(uint32_t windowFbo) {
    if (!fbo_) return;
    if (!checkedBlit_) DrainErrors();
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by the scissor box
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, windowFbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFbo);
    // glGetError can stall the driver, so only the first blit after a rebuild is checked.
    if (checkedBlit_) return;
    checkedBlit_ = true;
    if (glGetError() != GL_NO_ERROR) Refuse("the window does not take its resolving blit");
}

void MultisampledScreen::Refuse(const char* what) {
    Log::Error(std::string("render: no ") + std::to_string(asked_) + "x multisampling (" + what +
               "); the window is drawn into directly");
    Release();
    refused_ = true;
}

void MultisampledScreen::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace pf
