#pragma once
#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QOpenGLContext;
class QThread;
class QWindow;

namespace vx {

// Shows a view's frames from a thread of its own. The view's context draws
// each frame into one of three frame buffers and goes straight on to the
// next; the thread waits for the renderer to finish the frame, copies it
// into the window's back buffer and swaps. Under a software renderer the wait for the
// last pixels and the copy to the X server then no longer hold up the
// gathering of the next frame, which runs meanwhile on the cores the
// rasteriser leaves free.
class FramePresenter {
public:
    // Made with the view's context current on a surface other than `window`
    // (which must be on the screen); null where the context lacks frame
    // buffer objects or sync objects, or the platform draws from one thread
    // only. `swapped` runs on the presenting thread after each swap.
    static std::unique_ptr<FramePresenter> Create(QOpenGLContext& view, QWindow& window, std::function<void()> swapped);
    // Drops the frames not yet shown, stops the thread and, with the view's
    // context current, deletes the frame buffers.
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Binds a frame buffer of `width` x `height` device pixels for the next
    // frame, waiting while the thread still shows the frame it held; false
    // when no complete frame buffer of that size could be made.
    bool Begin(int width, int height);
    // Ends the frame drawn since Begin: hands it to the thread when `show`
    // (else it stays where it is). Drawing goes to the default frame buffer
    // again; reading stays with the frame until the next Begin.
    void End(bool show);

private:
    FramePresenter() = default;
    void Run();

    static constexpr int kTargets = 3;
    struct Target {
        unsigned Frame = 0, Colour = 0;  // the view's context's names
        int Width = 0, Height = 0;
        bool Held = false;          // with the thread, to be shown
        void* Released = nullptr;   // GLsync: the thread's copy of it is done
    };
    struct Job {
        int Slot;
        void* Fence;  // GLsync: the frame is drawn
        unsigned Colour;
        int Width, Height;
    };

    QOpenGLContext* view_ = nullptr;
    QOpenGLContext* own_ = nullptr;  // the thread's context, current on the window there
    QWindow* window_ = nullptr;
    QThread* thread_ = nullptr;
    std::function<void()> swapped_;
    std::array<Target, kTargets> targets_;
    // One depth buffer serves every target: only the view's context draws
    // into it, one frame after the other.
    unsigned depth_ = 0;
    int depthWidth_ = 0, depthHeight_ = 0;
    int current_ = -1;  // the target bound by Begin
    int next_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<Job, kTargets> jobs_{};  // a ring: the frames waiting, oldest first
    int firstJob_ = 0, jobCount_ = 0;
    bool stop_ = false;
};

}  // namespace vx
