#include "render/ui/MirrorView.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <cmath>

#include "render/gl/LabelsGL.h"
#include "render/gl/MirrorScene.h"
#include "render/ui/LabelFont.h"

namespace vx {

MirrorView::MirrorView(Session& s, bool labels, QWidget* parent)
    : QOpenGLWidget(parent), s_(s), labels_(labels), ctx_(std::make_unique<SceneContext>()) {
    setObjectName("MirrorView");
    setMouseTracking(true);  // every move updates the shared last mouse position
    // The frame buffer keeps its frame between paints, so a frame drawn
    // ahead by DrawNow is what the window shows.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

MirrorView::~MirrorView() {
    LeaveFormPaint();
    ReleaseGL();
    if (context()) disconnect(context(), nullptr, this, nullptr);
    ctx_.reset();
}

void MirrorView::JoinFormPaint(MirrorRegistry* registry, int slot) {
    if (registry) registry->Join(slot, this);
}

void MirrorView::LeaveFormPaint() {
    if (Registry()) Registry()->Leave(this);
}

void MirrorView::ReleaseGL() {
    if (!ctx_ || !context()) return;
    makeCurrent();
    KillFont(*ctx_);
    ctx_->Release();
    doneCurrent();
}

void MirrorView::Run(const std::function<void()>& f) {
    if (Guard) Guard(f);
    else f();
}

void MirrorView::initializeGL() {
    if (labels_) BuildFont(*ctx_, LoadGlyphOutlines(s_.Set.LB_Font));
    InitMirrorGL(*ctx_, s_.Set);
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGL(); }, Qt::DirectConnection);
}

void MirrorView::resizeGL(int w, int h) {
    drawnAhead_ = false;
    const qreal dpr = devicePixelRatioF();
    w_ = int(std::lround(w * dpr));
    h_ = int(std::lround(h * dpr));
    if (w_ > 0 && h_ > 0) glViewport(0, 0, w_, h_);
}

void MirrorView::resizeEvent(QResizeEvent* e) {
    inResize_ = true;
    QOpenGLWidget::resizeEvent(e);
    inResize_ = false;
}

void MirrorView::paintEvent(QPaintEvent* e) {
    if (inResize_) {
        update();
        return;
    }
    composingAhead_ = drawnAhead_;
    QOpenGLWidget::paintEvent(e);
    composingAhead_ = drawnAhead_ = false;
}

void MirrorView::paintGL() {
    if (composingAhead_) return;
    const qreal dpr = devicePixelRatioF();
    w_ = int(std::lround(width() * dpr));
    h_ = int(std::lround(height() * dpr));
    if (w_ <= 0 || h_ <= 0) return;  // an empty window draws nothing
    Run([&] {
        frame_.Snapshot = nullptr;
        frame_.Zoom = 0;
        frame_.List.Clear();
        if (Compose) Compose(frame_);
        glViewport(0, 0, w_, h_);
        SetMirrorProjection(s_.View.OrthoProjection, frame_.Zoom, w_, h_);
        static const DisplaySnapshot kEmpty;
        if (!frame_.Snapshot) frame_.List.Clear();
        DrawMirrorScene(*ctx_, s_.Set, s_.View, frame_.Zoom, frame_.Snapshot ? *frame_.Snapshot : kEmpty,
                        frame_.List);
    });
    ++frames_;
}

void MirrorView::DrawNow() {
    if (width() <= 0 || height() <= 0) return;  // nothing to draw, nothing to show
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

QImage MirrorView::DrawAndRead() {
    if (!isVisible() || !context() || !context()->isValid()) return {};
    DrawNow();
    const qreal dpr = devicePixelRatioF();
    w_ = int(std::lround(width() * dpr));
    h_ = int(std::lround(height() * dpr));
    if (w_ <= 0 || h_ <= 0) return {};
    QImage img(w_, h_, QImage::Format_RGBA8888);
    makeCurrent();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, img.bits());
    doneCurrent();
    return img.mirrored();
}

void MirrorView::mouseMoveEvent(QMouseEvent* e) {
    if (MouseMoved) Run([&] { MouseMoved(e); });
}

void MirrorView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed_ = true;
}

void MirrorView::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click && Clicked) Run([&] { Clicked(e); });
}

void MirrorView::wheelEvent(QWheelEvent* e) {
    if (Wheel) Run([&] { Wheel(e); });
    e->accept();
}

}  // namespace vx
