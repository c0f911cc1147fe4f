#include "render/ui/MainView.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QSurfaceFormat>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "edit/Picking.h"
#include "render/ScenePick.h"
#include "render/ViewControl.h"
#include "render/gl/LabelsGL.h"
#include "render/gl/Scene.h"
#include "render/ui/FramePresenter.h"
#include "render/ui/LabelFont.h"

namespace vx {

void SetDefaultGLFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(0);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    QSurfaceFormat::setDefaultFormat(f);
}

// The native window the main view draws into. It takes no input (the view
// widget under it gets the mouse); an input event that reaches it anyway is
// handed to the view.
class MainViewSurface : public QWindow {
public:
    explicit MainViewSurface(MainView& view) : view_(view) {
        setSurfaceType(QWindow::OpenGLSurface);
        // The application's format, with the depth and alpha a frame needs
        // whatever the application asked for.
        QSurfaceFormat f = QSurfaceFormat::defaultFormat();
        f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        f.setDepthBufferSize(std::max(24, f.depthBufferSize()));
        f.setAlphaBufferSize(8);
        setFormat(f);
        setFlag(Qt::WindowTransparentForInput);
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        // Mapped or uncovered: the window holds no picture until drawn.
        if (isExposed()) view_.RequestFrame();
    }
    bool event(QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel: {
            std::unique_ptr<QEvent> copy(e->clone());
            QCoreApplication::sendEvent(&view_, copy.get());
            return true;
        }
        case QEvent::PlatformSurface:
            // The thread that shows the frames lets go of the native window
            // before it goes.
            if (static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
                view_.StopPresenting();
            return QWindow::event(e);
        default:
            return QWindow::event(e);
        }
    }

private:
    MainView& view_;
};

// The thread that compiles the view's shader programs while a file is read:
// a surface and a context of its own, made on the thread, so that loading
// the renderer (the first context of the process pays for it) overlaps the
// read too. Where the view has a context already the thread's shares objects
// with it; else the view's context, once made, shares with the thread's,
// which lives on until then.
class ProgramsAhead {
public:
    // `view`: the view's context, or null when it is made later (with
    // ShareWith).
    static std::unique_ptr<ProgramsAhead> Start(QOpenGLContext* view, QScreen* screen, const QSurfaceFormat& format,
                                                const Settings& set, const ViewState& v) {
        std::unique_ptr<ProgramsAhead> a(new ProgramsAhead);
        ProgramsAhead* self = a.get();
        a->thread_ = QThread::create([self, view, screen, format, set, v] { self->Run(view, screen, format, set, v); });
        a->thread_->setObjectName("shader compiler");
        a->thread_->start();
        return a;
    }
    ~ProgramsAhead() { Join(); }
    ProgramsAhead(const ProgramsAhead&) = delete;
    ProgramsAhead& operator=(const ProgramsAhead&) = delete;

    // The context to share with while the view's own is created (null when
    // the thread's could not be made); the thread keeps it until Shared.
    QOpenGLContext* ShareWith() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return made_; });
        return own_;
    }
    // The view's context is made (sharing with the thread's, or not at all).
    void Shared() {
        std::lock_guard lock(mutex_);
        shared_ = true;
        changed_.notify_all();
    }
    // Waits for the thread to end; the programs it compiled.
    SceneContext::Programs Finish() {
        Join();
        return std::move(programs_);
    }

private:
    ProgramsAhead() = default;
    void Run(QOpenGLContext* view, QScreen* screen, const QSurfaceFormat& format, const Settings& set,
             const ViewState& v) {
        // Asked here: the question itself makes a context, loading the
        // renderer. The view's context is made only once it is answered.
        if (!QOpenGLContext::supportsThreadedOpenGL()) {
            std::lock_guard lock(mutex_);
            made_ = true;
            changed_.notify_all();
            return;
        }
        // A platform offscreen surface (a pbuffer) may be made on any thread.
        auto surface = std::make_unique<QOffscreenSurface>(screen);
        surface->setFormat(format);
        surface->create();
        auto own = std::make_unique<QOpenGLContext>();
        own->setFormat(format);
        own->setScreen(screen);
        if (view) own->setShareContext(view);
        const bool ok = surface->isValid() && own->create();
        {
            std::lock_guard lock(mutex_);
            own_ = ok ? own.get() : nullptr;
            made_ = true;
            changed_.notify_all();
        }
        if (ok && own->makeCurrent(surface.get())) {
            programs_ = CompileProgramsAhead(set, v);
            own->doneCurrent();
        }
        // The objects live while a context of their group does: the view's
        // must share before this one goes.
        if (!view) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return shared_; });
        }
        own.reset();
        surface.reset();
    }
    void Join() {
        if (!thread_) return;
        Shared();  // nothing waits to share any more
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
    QThread* thread_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    QOpenGLContext* own_ = nullptr;
    bool made_ = false;
    bool shared_ = false;
    SceneContext::Programs programs_;
};

MainView::MainView(Session& s, QWidget* parent) : QWidget(parent), s_(s), ctx_(std::make_unique<SceneContext>()) {
    setObjectName("MainView");
    setAccessibleName("3D view of the model");
    setMinimumSize(200, 200);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // every move updates the last mouse position
    // The native window covers the whole widget: nothing to paint below it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    surface_ = new MainViewSurface(*this);
    container_ = QWidget::createWindowContainer(surface_, this);
    container_->setObjectName("MainViewSurface");
    container_->setAttribute(Qt::WA_TransparentForMouseEvents);
    container_->setFocusPolicy(Qt::NoFocus);
    container_->setAcceptDrops(false);  // a drop goes to the main window
}

MainView::~MainView() {
    ahead_.reset();
    ReleaseGL();
    presenter_.reset();
    delete gl_;
    gl_ = nullptr;
    delete offscreen_;
    ctx_.reset();
    // The native window goes while the members its last events reach are
    // still here.
    delete container_;
}

void MainView::ReleaseGL() {
    if (!ctx_ || !gl_ || !surface_->handle() || !MakeContextCurrent()) return;
    presenter_.reset();
    KillFont(*ctx_);
    ctx_->Release();
    gl_->doneCurrent();
}

void MainView::ReleaseFrameStorage() {
    if (ctx_) ctx_->ReleaseFrameStorage();
}

void MainView::Run(const std::function<void()>& f) {
    if (Guard) Guard(f);
    else f();
}

bool MainView::CreateContext() {
    if (gl_) return true;
    gl_ = new QOpenGLContext(this);
    gl_->setFormat(surface_->requestedFormat());
    // The programs compiled ahead are the view's through sharing.
    QOpenGLContext* share = ahead_ ? ahead_->ShareWith() : nullptr;
    gl_->setShareContext(share ? share : QOpenGLContext::globalShareContext());
    const bool made = gl_->create();
    if (ahead_) ahead_->Shared();
    if (!made) {
        delete gl_;
        gl_ = nullptr;
        return false;
    }
    if (ContextMade) ContextMade();
    return true;
}

bool MainView::MakeContextCurrent() {
    if (!surface_->handle()) return false;
    if (!contextSetUp_) {
        if (!CreateContext()) return false;
        if (!gl_->makeCurrent(surface_)) {
            ahead_.reset();  // its context shares with this one
            delete gl_;
            gl_ = nullptr;
            return false;
        }
        contextSetUp_ = true;
        ctx_->InitGL(s_.Set);
        // The glyph lists come first among the context's lists.
        BuildFont(*ctx_, LoadGlyphOutlines(s_.Set.LB_Font));
        if (ContextMade) ContextMade();
        return true;
    }
    return gl_->makeCurrent(presenter_ ? static_cast<QSurface*>(offscreen_) : surface_);
}

void MainView::CompileAhead() {
    if (ahead_ || SceneHasModel(s_) || ctx_->ShadersTried()) return;
    // A view that has no context yet makes it later, sharing with the
    // thread's: the renderer loads on the thread while the file is read.
    // (The thread asks whether contexts may be used on threads, and gives
    // up where not.)
    ahead_ = ProgramsAhead::Start(gl_, surface_->screen(), gl_ ? gl_->format() : surface_->requestedFormat(), s_.Set,
                                  s_.View);
}

void MainView::TakeProgramsAhead() {
    if (!ahead_) return;
    ctx_->AdoptPrograms(ahead_->Finish());
    ahead_.reset();
}

void MainView::StartPresenting() {
    if (!SceneHasModel(s_)) return;
    presenterTried_ = true;
    // The view's context moves off the window (the presenting thread's
    // context draws there) onto a surface that it never draws into.
    if (!offscreen_) {
        offscreen_ = new QOffscreenSurface(surface_->screen());
        offscreen_->setFormat(gl_->format());
        offscreen_->create();
    }
    if (offscreen_->isValid() && gl_->makeCurrent(offscreen_))
        presenter_ = FramePresenter::Create(*gl_, *surface_, [this] {
            QMetaObject::invokeMethod(this, [this] { emit frameSwapped(); }, Qt::QueuedConnection);
        });
    if (!presenter_) gl_->makeCurrent(surface_);
}

void MainView::StopPresenting() {
    if (!presenter_) return;
    gl_->makeCurrent(offscreen_);
    presenter_.reset();
    presenterTried_ = false;  // the next frame on the screen starts it again
}

void MainView::makeCurrent() { MakeContextCurrent(); }

void MainView::doneCurrent() {
    if (gl_) gl_->doneCurrent();
}

void MainView::UpdateViewport() {
    const qreal dpr = devicePixelRatioF();
    s_.View.FViewport = {0, 0, int(std::lround(width() * dpr)), int(std::lround(height() * dpr))};
}

void MainView::resizeEvent(QResizeEvent*) {
    container_->setGeometry(rect());
    UpdateViewport();
    // The window's picture no longer fits: one frame after the resize.
    RequestFrame();
}

void MainView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The container showed the native window first: the context is made
    // now, so that what it offers is known before the first frame, and the
    // thread that shows the frames starts (with a model to show).
    if (MakeContextCurrent() && !presenter_ && !presenterTried_) StartPresenting();
}

void MainView::paintEvent(QPaintEvent*) { RequestFrame(); }

void MainView::RequestFrame() {
    framePending_ = true;
    if (frameQueued_) return;
    frameQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            frameQueued_ = false;
            if (framePending_ && isVisible() && surface_->isExposed()) DrawFrame(nullptr, QImage::Format_RGBA8888);
        },
        Qt::QueuedConnection);
}

bool MainView::DrawFrame(QImage* read, QImage::Format format) {
    if (!isVisible()) return false;
    UpdateViewport();  // a change of screen changes the device pixels
    const TRectangle vp = s_.View.FViewport;
    if (vp.Width <= 0 || vp.Height <= 0) return false;  // empty client area: nothing to draw
    if (!MakeContextCurrent()) return false;
    framePending_ = false;
    const bool shown = surface_->isExposed();
    // The frames of a model go through the presenting thread, so that a
    // turn of the model gathers each frame while the one before is finished
    // and shown; an empty view clears the window and swaps it itself.
    if (shown && !presenter_ && !presenterTried_) StartPresenting();
    bool presented = false;
    if (presenter_) {
        presented = presenter_->Begin(vp.Width, vp.Height);
        if (!presented) {
            StopPresenting();
            presenterTried_ = true;
            if (!MakeContextCurrent()) return false;
        }
    }
    // The first frame of a model takes the programs compiled while its
    // file was read (an empty frame leaves them to it).
    if (ahead_ && SceneHasModel(s_)) TakeProgramsAhead();
    glViewport(0, 0, vp.Width, vp.Height);
    SetProjectionGL(s_.View, vp.Width, vp.Height);
    DrawScene(s_, *ctx_);
    ++frames_;
    if (read) {
        QImage img(vp.Width, vp.Height, format);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, vp.Width, vp.Height, GL_RGBA, GL_UNSIGNED_BYTE, img.bits());
        if (format == QImage::Format_RGBX8888)  // opaque: the alpha the frame left is not kept
            for (int y = 0; y < vp.Height; ++y) {
                uchar* row = img.scanLine(y);
                for (int x = 0; x < vp.Width; ++x) row[4 * x + 3] = 255;
            }
        // OpenGL rows run bottom up.
        *read = img.mirrored();
    }
    if (presented) presenter_->End(shown);
    else if (shown) gl_->swapBuffers(surface_);
    if (!shown) framePending_ = true;  // drawn for reading: the screen still wants it
    emit FrameDrawn();
    // The presenting thread tells of its swaps itself.
    if (shown && !presented) emit frameSwapped();
    return true;
}

void MainView::DrawNow() {
    // A view not on the screen owes the frame to its next exposure.
    if (!isVisible() || !surface_->isExposed()) {
        framePending_ = true;
        return;
    }
    DrawFrame(nullptr, QImage::Format_RGBA8888);
}

QImage MainView::DrawAndRead() {
    QImage img;
    if (!DrawFrame(&img, QImage::Format_RGBA8888)) return {};
    return img;
}

QImage MainView::grabFramebuffer() {
    QImage img;
    if (!DrawFrame(&img, QImage::Format_RGBX8888)) return {};
    img.setDevicePixelRatio(devicePixelRatioF());
    return img;
}

int MainView::PickAt(QPoint pos) {
    const qreal dpr = devicePixelRatioF();
    const int dw = int(std::lround(width() * dpr)), dh = int(std::lround(height() * dpr));
    if (dw <= 0 || dh <= 0) return 0;
    const PickFont font{&ctx_->GlyphTriangles, &ctx_->GlyphAdvance};
    const int x = int(std::lround(pos.x() * dpr)), y = int(std::lround(pos.y() * dpr));
    return GetPickHit(s_, [&] { return ScenePickName(s_, x, y, dw, dh, ctx_->FontListBase ? font : PickFont{}); });
}

int MainView::SelectionPassPickAt(QPoint pos, std::vector<std::pair<int, uint32_t>>* records) {
    const qreal dpr = devicePixelRatioF();
    const int dw = int(std::lround(width() * dpr)), dh = int(std::lround(height() * dpr));
    if (dw <= 0 || dh <= 0 || !MakeContextCurrent()) return 0;
    const int hit = GetSelectBufferHit(s_, *ctx_, int(std::lround(pos.x() * dpr)), int(std::lround(pos.y() * dpr)),
                                       dw, dh, records);
    doneCurrent();
    return hit;
}

void MainView::FormClick(QPoint pos) {
    const int hit = PickAt(pos);
    const bool atoms = s_.Menu.Enabled("FMOInput1") || s_.View.PickAtomsNotBonds;
    if (atoms) AtomPicked(s_, hit);
}

void MainView::mouseMoveEvent(QMouseEvent* e) {
    Run([&] {
        MouseMoveEvent m;
        m.X = int(std::lround(e->position().x()));
        m.Y = int(std::lround(e->position().y()));
        m.LeftHeldNow = QGuiApplication::mouseButtons() & Qt::LeftButton;
        m.Left = e->buttons() & Qt::LeftButton;
        m.Right = e->buttons() & Qt::RightButton;
        m.Shift = e->modifiers() & Qt::ShiftModifier;
        m.Alt = e->modifiers() & Qt::AltModifier;
        FormMouseMove(s_, m);
        if (ViewChanged) ViewChanged();
    });
}

void MainView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed_ = true;
}

void MainView::mouseReleaseEvent(QMouseEvent* e) {
    Run([&] {
        // The click comes before the release, so a click that ends a drag
        // still sees the button held and picks nothing.
        if (e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint()))
            FormClick(e->position().toPoint());
        pressed_ = false;
        FormMouseUp(s_);
        // A click may have shown or hidden an edit window.
        if (ViewChanged) ViewChanged();
    });
}

void MainView::wheelEvent(QWheelEvent* e) {
    Run([&] {
        const int dy = e->angleDelta().y();
        if (dy < 0) FormMouseWheelDown(s_);
        else if (dy > 0) FormMouseWheelUp(s_);
        if (ViewChanged) ViewChanged();
    });
    e->accept();
}

}  // namespace vx
