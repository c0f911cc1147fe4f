#include "render/ui/MainView.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <cmath>

#include "edit/Picking.h"
#include "render/ScenePick.h"
#include "render/ViewControl.h"
#include "render/gl/LabelsGL.h"
#include "render/gl/Scene.h"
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

MainView::MainView(Session& s, QWidget* parent)
    : QOpenGLWidget(parent), s_(s), ctx_(std::make_unique<SceneContext>()) {
    setObjectName("MainView");
    setMinimumSize(200, 200);
    setMouseTracking(true);  // every move updates the last mouse position
    setFocusPolicy(Qt::StrongFocus);
    // The frame buffer keeps its frame between paints, so a frame drawn
    // ahead by DrawNow is what the window shows.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

MainView::~MainView() {
    ReleaseGL();
    if (context()) disconnect(context(), nullptr, this, nullptr);
    ctx_.reset();
}

void MainView::ReleaseGL() {
    if (!ctx_ || !context()) return;
    makeCurrent();
    KillFont(*ctx_);
    ctx_->Release();
    doneCurrent();
}

void MainView::Run(const std::function<void()>& f) {
    if (Guard) Guard(f);
    else f();
}

void MainView::initializeGL() {
    ctx_->InitGL(s_.Set);
    // The glyph lists come first among the context's lists.
    BuildFont(*ctx_, LoadGlyphOutlines(s_.Set.LB_Font));
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGL(); }, Qt::DirectConnection);
}

void MainView::resizeGL(int w, int h) {
    drawnAhead_ = false;  // a new frame buffer holds no frame
    const qreal dpr = devicePixelRatioF();
    const int dw = int(std::lround(w * dpr)), dh = int(std::lround(h * dpr));
    s_.View.FViewport = {0, 0, dw, dh};
    if (dw > 0 && dh > 0) glViewport(0, 0, dw, dh);
    SetProjectionGL(s_.View, dw, dh);
}

void MainView::resizeEvent(QResizeEvent* e) {
    inResize_ = true;
    QOpenGLWidget::resizeEvent(e);
    inResize_ = false;
}

void MainView::paintEvent(QPaintEvent* e) {
    // The base class draws at once inside every resize, before the window
    // shows the result; a paint follows the resize anyway, so the frame is
    // asked for once, merged with that paint.
    if (inResize_) {
        update();
        return;
    }
    // A frame drawn ahead is shown as it is; a grab of the frame buffer
    // (which runs no paint event) always draws afresh.
    composingAhead_ = drawnAhead_;
    QOpenGLWidget::paintEvent(e);
    composingAhead_ = drawnAhead_ = false;
}

void MainView::DrawNow() {
    if (!isVisible() || !context() || !context()->isValid()) {
        update();
        return;
    }
    makeCurrent();
    drawnAhead_ = false;
    paintGL();
    doneCurrent();
    drawnAhead_ = true;
    update();
}

QImage MainView::DrawAndRead() {
    if (!isVisible() || !context() || !context()->isValid()) return {};
    DrawNow();
    const TRectangle& vp = s_.View.FViewport;
    if (vp.Width <= 0 || vp.Height <= 0) return {};
    QImage img(vp.Width, vp.Height, QImage::Format_RGBA8888);
    makeCurrent();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, vp.Width, vp.Height, GL_RGBA, GL_UNSIGNED_BYTE, img.bits());
    doneCurrent();
    // OpenGL rows run bottom up.
    return img.mirrored();
}

void MainView::paintGL() {
    if (composingAhead_) return;
    const TRectangle& vp = s_.View.FViewport;
    if (vp.Width <= 0 || vp.Height <= 0) return;  // empty client area: nothing to draw
    glViewport(0, 0, vp.Width, vp.Height);
    SetProjectionGL(s_.View, vp.Width, vp.Height);
    DrawScene(s_, *ctx_);
    ++frames_;
    emit FrameDrawn();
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
    if (dw <= 0 || dh <= 0) return 0;
    makeCurrent();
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
