#include "render/ui/MainView.h"

#include <QGuiApplication>
#include <QMouseEvent>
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

MainView::MainView(Session& s, QWidget* parent) : SceneViewBase(parent), s_(s) {
    setObjectName("MainView");
    setMinimumSize(200, 200);
    setFocusPolicy(Qt::StrongFocus);
}

MainView::~MainView() = default;

void MainView::initializeGL() {
    ctx_->InitGL(s_.Set);
    // The glyph lists come first among the context's lists.
    BuildFont(*ctx_, LoadGlyphOutlines(s_.Set.LB_Font));
    ReleaseWithContext();
}

void MainView::resizeGL(int w, int h) {
    ForgetAhead();  // a new frame buffer holds no frame
    const QSize d = DevicePixels(w, h);
    s_.View.FViewport = {0, 0, d.width(), d.height()};
    if (d.width() > 0 && d.height() > 0) glViewport(0, 0, d.width(), d.height());
    SetProjectionGL(s_.View, d.width(), d.height());
}

void MainView::DrawNow() { DrawAhead(); }

QImage MainView::DrawAndRead() {
    if (!HasLiveContext()) return {};
    DrawNow();
    const TRectangle& vp = s_.View.FViewport;
    return ReadFrame(vp.Width, vp.Height);
}

void MainView::paintGL() {
    if (ComposingAhead()) return;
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
    const QSize d = DevicePixels(width(), height());
    const int dw = d.width(), dh = d.height();
    if (dw <= 0 || dh <= 0) return 0;
    const PickFont font{&ctx_->GlyphTriangles, &ctx_->GlyphAdvance};
    const int x = int(std::lround(pos.x() * dpr)), y = int(std::lround(pos.y() * dpr));
    return GetPickHit(s_, [&] { return ScenePickName(s_, x, y, dw, dh, ctx_->FontListBase ? font : PickFont{}); });
}

int MainView::SelectionPassPickAt(QPoint pos, std::vector<std::pair<int, uint32_t>>* records) {
    const qreal dpr = devicePixelRatioF();
    const QSize d = DevicePixels(width(), height());
    const int dw = d.width(), dh = d.height();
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
