#pragma once
#include <QOpenGLWidget>

#include "app/Session.h"

namespace vx {

// The main 3D view: a compatibility-profile OpenGL context that draws the
// scene with fixed-function calls.
class MainView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit MainView(Session& s, QWidget* parent = nullptr);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    Session& s_;
};

// The surface format every 3D view uses: compatibility profile, double
// buffered, 24-bit depth.
void SetDefaultGLFormat();

}  // namespace vx
