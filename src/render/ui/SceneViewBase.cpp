#include "render/ui/SceneViewBase.h"

#include <QOpenGLContext>
#include <cmath>

#include "render/gl/LabelsGL.h"
#include "render/gl/Scene.h"

namespace vx {

SceneViewBase::SceneViewBase(QWidget* parent) : QOpenGLWidget(parent), ctx_(std::make_unique<SceneContext>()) {
    setMouseTracking(true);  // every move updates the last mouse position
    // The frame buffer keeps its frame between paints, so a frame drawn
    // ahead by DrawNow is what the window shows.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

SceneViewBase::~SceneViewBase() {
    ReleaseGL();
    if (context()) disconnect(context(), nullptr, this, nullptr);
    ctx_.reset();
}

void SceneViewBase::ReleaseGL() {
    if (!ctx_ || !context()) return;
    makeCurrent();
    KillFont(*ctx_);
    ctx_->Release();
    doneCurrent();
}

void SceneViewBase::ReleaseFrameStorage() {
    if (ctx_) ctx_->ReleaseFrameStorage();
}

void SceneViewBase::ReleaseWithContext() {
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGL(); }, Qt::DirectConnection);
}

void SceneViewBase::Run(const std::function<void()>& f) {
    if (Guard) Guard(f);
    else f();
}

void SceneViewBase::resizeEvent(QResizeEvent* e) {
    inResize_ = true;
    QOpenGLWidget::resizeEvent(e);
    inResize_ = false;
}

void SceneViewBase::paintEvent(QPaintEvent* e) {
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

bool SceneViewBase::HasLiveContext() const { return isVisible() && context() && context()->isValid(); }

void SceneViewBase::DrawAhead() {
    if (!HasLiveContext()) {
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

QImage SceneViewBase::ReadFrame(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    QImage img(w, h, QImage::Format_RGBA8888);
    makeCurrent();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.bits());
    doneCurrent();
    // OpenGL rows run bottom up.
    return img.mirrored();
}

QSize SceneViewBase::DevicePixels(int w, int h) const {
    const qreal dpr = devicePixelRatioF();
    return {int(std::lround(w * dpr)), int(std::lround(h * dpr))};
}

}  // namespace vx
