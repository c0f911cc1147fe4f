#include "render/ui/FramePresenter.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QThread>
#include <QWindow>
#include <cstdint>
#include <future>

namespace vx {

namespace {

bool CanPresentInThread(QOpenGLContext& c) {
    if (!QOpenGLContext::supportsThreadedOpenGL() || c.isOpenGLES()) return false;
    const auto v = c.format().version();
    const bool fbo = v >= qMakePair(3, 0) || c.hasExtension("GL_ARB_framebuffer_object");
    const bool sync = v >= qMakePair(3, 2) || c.hasExtension("GL_ARB_sync");
    return fbo && sync;
}

// Waits until the commands before `fence` are done (in whatever context
// they were given) and deletes it.
void WaitAndDelete(QOpenGLExtraFunctions& gl, GLsync fence) {
    if (!fence) return;
    while (gl.glClientWaitSync(fence, 0, 1000000000ull) == GL_TIMEOUT_EXPIRED) {
    }
    gl.glDeleteSync(fence);
}

// The functions of the context current on this thread.
QOpenGLExtraFunctions& Current() { return *QOpenGLContext::currentContext()->extraFunctions(); }

}  // namespace

std::unique_ptr<FramePresenter> FramePresenter::Create(QOpenGLContext& view, QWindow& window,
                                                       std::function<void()> swapped) {
    if (!window.handle() || !CanPresentInThread(view)) return nullptr;
    std::unique_ptr<FramePresenter> p(new FramePresenter);
    p->view_ = &view;
    p->window_ = &window;
    p->swapped_ = std::move(swapped);
    p->own_ = new QOpenGLContext;
    p->own_->setFormat(window.format());
    p->own_->setShareContext(&view);
    p->own_->setScreen(window.screen());
    if (!p->own_->create()) {
        delete p->own_;
        p->own_ = nullptr;
        return nullptr;
    }
    auto madeCurrent = std::make_shared<std::promise<bool>>();
    std::future<bool> ready = madeCurrent->get_future();
    FramePresenter* self = p.get();
    p->thread_ = QThread::create([self, madeCurrent] {
        const bool ok = self->own_->makeCurrent(self->window_);
        madeCurrent->set_value(ok);
        if (ok) self->Run();
        if (ok) self->own_->doneCurrent();
        delete self->own_;
        self->own_ = nullptr;
    });
    p->thread_->setObjectName("frame presenter");
    p->own_->moveToThread(p->thread_);
    p->thread_->start();
    if (!ready.get()) return nullptr;  // the destructor joins the thread
    return p;
}

FramePresenter::~FramePresenter() {
    if (thread_) {
        {
            std::lock_guard<std::mutex> l(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_->wait();
        delete thread_;
    }
    delete own_;  // only when the thread never ran
    // Without the view's context current its objects go with it.
    if (QOpenGLContext::currentContext() != view_) return;
    QOpenGLExtraFunctions& gl = Current();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (Target& t : targets_) {
        WaitAndDelete(gl, static_cast<GLsync>(t.Released));
        if (t.Frame) gl.glDeleteFramebuffers(1, &t.Frame);
        if (t.Colour) gl.glDeleteTextures(1, &t.Colour);
    }
    if (depth_) gl.glDeleteRenderbuffers(1, &depth_);
}

bool FramePresenter::Begin(int width, int height) {
    QOpenGLExtraFunctions& gl = Current();
    const int k = next_;
    Target& t = targets_[size_t(k)];
    void* released = nullptr;
    {
        std::unique_lock<std::mutex> l(mutex_);
        changed_.wait(l, [&] { return !t.Held; });
        released = t.Released;
        t.Released = nullptr;
    }
    // The thread's copy of this target is done before the frame overwrites it.
    WaitAndDelete(gl, static_cast<GLsync>(released));
    if (!depth_) gl.glGenRenderbuffers(1, &depth_);
    if (depthWidth_ != width || depthHeight_ != height) {
        gl.glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
        depthWidth_ = width;
        depthHeight_ = height;
    }
    if (!t.Frame) {
        gl.glGenFramebuffers(1, &t.Frame);
        gl.glGenTextures(1, &t.Colour);
    }
    gl.glBindFramebuffer(GL_FRAMEBUFFER, t.Frame);
    if (t.Width != width || t.Height != height) {
        // Bytes in the window's order (blue, green, red, alpha) where the
        // renderer offers them; the first copy (Run) makes a texture alike.
        GLint bound = 0;
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        gl.glBindTexture(GL_TEXTURE_2D, t.Colour);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        gl.glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.Colour, 0);
        t.Width = width;
        t.Height = height;
    }
    // Attached at every frame: the depth buffer may have been given new
    // storage since this target last drew.
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        t.Width = t.Height = 0;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    current_ = k;
    return true;
}

void FramePresenter::End(bool show) {
    if (current_ < 0) return;
    QOpenGLExtraFunctions& gl = Current();
    Target& t = targets_[size_t(current_)];
    if (show) {
        GLsync drawn = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        gl.glFlush();  // the fence and the frame before it go to the renderer
        {
            std::lock_guard<std::mutex> l(mutex_);
            t.Held = true;
            // Each waiting frame holds a target: the ring never overflows.
            jobs_[size_t((firstJob_ + jobCount_++) % kTargets)] = {current_, drawn, t.Colour, t.Width, t.Height};
        }
        changed_.notify_all();
        next_ = (current_ + 1) % kTargets;
    }
    // Reads (of the view's context, until the next frame) still see it.
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    current_ = -1;
}

void FramePresenter::Run() {
    QOpenGLExtraFunctions& gl = *own_->extraFunctions();
    std::array<GLuint, kTargets> read{};
    gl.glGenFramebuffers(kTargets, read.data());
    const GLuint window = own_->defaultFramebufferObject();
    {
        // A first copy, of a few pixels from a texture like the frames',
        // has the renderer make its code for the copy now, while the view
        // draws its first frame, rather than when that frame is shown.
        GLuint texture = 0;
        const uint8_t pixels[3 * 3 * 4] = {};
        gl.glGenTextures(1, &texture);
        gl.glBindTexture(GL_TEXTURE_2D, texture);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, read[0]);
        gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
        gl.glBlitFramebuffer(0, 0, 3, 3, 0, 0, 3, 3, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.glFinish();
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, window);
        gl.glDeleteTextures(1, &texture);
    }
    for (;;) {
        Job j{};
        {
            std::unique_lock<std::mutex> l(mutex_);
            changed_.wait(l, [&] { return stop_ || jobCount_ > 0; });
            if (stop_) break;
            j = jobs_[size_t(firstJob_)];
            firstJob_ = (firstJob_ + 1) % kTargets;
            --jobCount_;
        }
        WaitAndDelete(gl, static_cast<GLsync>(j.Fence));
        // Attached afresh each time: the view's context may have given the
        // texture new storage since.
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, read[size_t(j.Slot)]);
        gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, j.Colour, 0);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
        gl.glBlitFramebuffer(0, 0, j.Width, j.Height, 0, 0, j.Width, j.Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, window);
        GLsync copied = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        own_->swapBuffers(window_);
        {
            std::lock_guard<std::mutex> l(mutex_);
            targets_[size_t(j.Slot)].Held = false;
            targets_[size_t(j.Slot)].Released = copied;
        }
        changed_.notify_all();
        if (swapped_) swapped_();
    }
    // Frames not shown: their targets go back as they are.
    std::lock_guard<std::mutex> l(mutex_);
    for (; jobCount_ > 0; --jobCount_, firstJob_ = (firstJob_ + 1) % kTargets) {
        const Job& j = jobs_[size_t(firstJob_)];
        gl.glDeleteSync(static_cast<GLsync>(j.Fence));
        targets_[size_t(j.Slot)].Held = false;
    }
    gl.glDeleteFramebuffers(kTargets, read.data());
}

}  // namespace vx
