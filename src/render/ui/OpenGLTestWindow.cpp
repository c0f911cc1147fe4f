/*
 * Shows the state of two forms in Qt widgets and sends the user's input back to them: a GL view
 * with a zoom bar and a timer for one form, two check boxes and a size bar for the other. Input
 * reaches a form through Run or Guarded; Mirror carries the form's values back with the widgets'
 * signals blocked, so that showing a value is not taken for new input. The view keeps a reference
 * to its window and reads the form and session through it at each paint. The open functions call
 * Form.Open before Mirror, so the first values shown are those of the opened form.
 */
#include "render/ui/OpenGLTestWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "render/gl/OpenGLTestScene.h"

namespace vx {

OpenGLTestView::OpenGLTestView(TForm163& owner, QWidget* parent) : QOpenGLWidget(parent), owner_(owner) {
    setObjectName("OpenGLTestView");
    setMinimumSize(300, 300);
    setMouseTracking(true);
}

OpenGLTestView::~OpenGLTestView() {
    ReleaseGL();
    // The base class destroys the context after this body has run. Without the disconnect,
    // aboutToBeDestroyed could still call ReleaseGL on a view whose own part is already gone.
    if (context()) disconnect(context(), nullptr, this, nullptr);
}

void OpenGLTestView::ReleaseGL() {
    // Both the destructor and the context's signal come here; qo_ is null after the first release,
    // so the quadric is deleted once.
    if (!qo_ || !context()) return;
    makeCurrent();
    gluDeleteQuadric(qo_);
    qo_ = nullptr;
    doneCurrent();
}

void OpenGLTestView::initializeGL() {
    qo_ = InitOpenGLTestContext(owner_.Host().session().Set);
    // The connection is direct because the quadric must be deleted inside the signal, while the
    // context can still be made current. Qt runs initializeGL again for a new context, which then
    // gets its own quadric and connection.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseGL(); }, Qt::DirectConnection);
}

void OpenGLTestView::resizeGL(int w, int h) {
    const qreal dpr = devicePixelRatioF();
    // Qt gives logical pixels and glViewport takes device pixels: at a ratio of 1.5, a width of
    // 301 gives 451.5, rounded to 452.
    w_ = int(std::lround(w * dpr));
    h_ = int(std::lround(h * dpr));
    glViewport(0, 0, w_, h_);
}

void OpenGLTestView::paintGL() {
    if (w_ <= 0 || h_ <= 0) return;
    Session& s = owner_.Host().session();
    owner_.Host().Guarded([&] {
        owner_.Form.PrepareFrame();
        glViewport(0, 0, w_, h_);
        SetOpenGLTestProjection(s, w_, h_);
        DrawOpenGLTestScene(s, owner_.Form, qo_);
    });
    ++frames_;
}

void OpenGLTestView::mouseMoveEvent(QMouseEvent* e) {
    MouseMoveEvent m;
    m.X = int(std::lround(e->position().x()));
    m.Y = int(std::lround(e->position().y()));
    // For a move, button() is always NoButton, so the held buttons come from buttons(). With mouse
    // tracking on, moves also arrive with none held.
    m.Left = e->buttons() & Qt::LeftButton;
    m.Right = e->buttons() & Qt::RightButton;
    m.Shift = e->modifiers() & Qt::ShiftModifier;
    m.Alt = e->modifiers() & Qt::AltModifier;
    bool paint = false;
    owner_.Host().Guarded([&] { paint = owner_.Form.FormMouseMove(m); });
    if (paint) update();
}

void OpenGLTestView::wheelEvent(QWheelEvent* e) {
    const int dy = e->angleDelta().y();
    bool paint = false;
    owner_.Host().Guarded([&] {
        // A delta of -120 counts as wheel down and 120 as wheel up. A purely horizontal turn has
        // dy 0 and calls neither, so paint stays false.
        if (dy < 0) paint = owner_.Form.FormMouseWheelDown();
        else if (dy > 0) paint = owner_.Form.FormMouseWheelUp();
    });
    owner_.Mirror();
    if (paint) update();
    e->accept();
}

TForm163::TForm163(WindowHost& host) : ToolWindow(host, "Form163", "OpenGL Test", QColor()), Form(host.session()) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    view_ = new OpenGLTestView(*this, this);
    bar_ = NewValueBar(Qt::Vertical, this, "ScrollBar1");
    bar_->setAccessibleName("Zoom");
    bar_->setRange(-400, 400);
    row->addWidget(view_, 1);
    row->addWidget(bar_);
    resize(520, 480);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int v) {
        Run([&] { Form.ScrollBar1Change(v); });
        view_->update();
    });
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        Run([&] { Form.Timer1Timer(); });
        view_->update();
    });
    // The first tick needs the event loop and a full interval, while the constructor's caller goes
    // on to open the form.
    timer_->start();
}

void TForm163::Mirror() {
    const QSignalBlocker block(bar_);
    // setValue clamps to -400..400: a Position of 450 would show as 400, and with signals blocked
    // the form would keep its 450.
    bar_->setValue(Form.ScrollBar1.Position);
}

TForm164::TForm164(WindowHost& host)
    : ToolWindow(host, "Form164", "Metaball Options", QColor()), Form(host.session()) {
    auto* top = new QVBoxLayout(this);
    wire_ = new QCheckBox("Wireframe", this);
    wire_->setObjectName("CheckBox1");
    smooth_ = new QCheckBox("Smooth Shading", this);
    smooth_->setObjectName("CheckBox2");
    top->addWidget(wire_);
    top->addWidget(smooth_);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    grid_ = AddBarRow(grid, 0, "Grid Size", 1, 5, [this](int v) { Form.MoveBar(v); });
    grid_.Edit->setReadOnly(true);
    connect(wire_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.CheckBox1Click(on); }); });
    connect(smooth_, &QCheckBox::toggled, this, [this](bool on) { Run([&] { Form.CheckBox2Click(on); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm164::Mirror() {
    const QSignalBlocker b1(wire_), b2(smooth_);
    wire_->setChecked(Form.CheckBox1);
    smooth_->setChecked(Form.CheckBox2);
    MirrorBar(grid_, Form.ScrollBar1);
}

void OpenOpenGLTestWindow(WindowHost& host) {
    auto* w = new TForm163(host);
    host.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

void OpenMetaballOptionsWindow(WindowHost& host) {
    auto* w = new TForm164(host);
    host.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
