#pragma once
// "OpenGL Test" (TForm163): metaballs and test objects on a context of the
// window's own, animated by a 1000 ms timer, with a zoom bar; and "Metaball
// Options" (TForm164).
#include <QCheckBox>
#include <QOpenGLWidget>
#include <QScrollBar>
#include <QTimer>

#include "render/OpenGLTestForm.h"
#include "render/gl/GlHeaders.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm163;

// The drawing surface of the test window.
class OpenGLTestView : public QOpenGLWidget {
    Q_OBJECT
public:
    OpenGLTestView(TForm163& owner, QWidget* parent);
    ~OpenGLTestView() override;
    int FramesDrawn() const { return frames_; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void ReleaseGL();
    TForm163& owner_;
    GLUquadric* qo_ = nullptr;
    int w_ = 0, h_ = 0;
    int frames_ = 0;
};

class TForm163 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm163(WindowHost& host);
    OpenGLTestForm Form;
    OpenGLTestView* View() const { return view_; }
    QTimer* Timer1() const { return timer_; }
    void Mirror() override;
    WindowHost& Host() { return host_; }

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    friend class OpenGLTestView;
    OpenGLTestView* view_ = nullptr;
    QScrollBar* bar_ = nullptr;
    QTimer* timer_ = nullptr;
};

class TForm164 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm164(WindowHost& host);
    MetaballOptionsForm Form;
    void Mirror() override;

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    QCheckBox* wire_ = nullptr;
    QCheckBox* smooth_ = nullptr;
    BarRow grid_;
};

// TMainForm.OpenGLTest1Click and TMainForm.MetaballOption1Click.
void OpenOpenGLTestWindow(WindowHost& host);
void OpenMetaballOptionsWindow(WindowHost& host);

}  // namespace vx
