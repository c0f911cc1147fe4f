#include "render/ui/MainView.h"

#include <QSurfaceFormat>

#include "render/gl/Scene.h"

namespace vx {

void SetDefaultGLFormat() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    f.setDepthBufferSize(24);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    QSurfaceFormat::setDefaultFormat(f);
}

MainView::MainView(Session& s, QWidget* parent) : QOpenGLWidget(parent), s_(s) {
    setObjectName("MainView");
    setMinimumSize(200, 200);
}

void MainView::initializeGL() {}

void MainView::paintGL() {
    const qreal dpr = devicePixelRatioF();
    DrawScene(s_, int(width() * dpr), int(height() * dpr));
}

}  // namespace vx
