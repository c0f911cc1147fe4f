// "OpenGL Test" and "Metaball Options" as the user meets them: the metaballs
// move from one timer tick to the next, a drag in the test window turns the
// main view, the view-point lock stops it, and the options change the picture.
#include <QAction>
#include <QCheckBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>
#include <cmath>

#include "UiTestSupport.h"
#include "render/ui/OpenGLTestWindow.h"

using namespace vx;

class OpenGLTestWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm163* OpenTest() {
        w_->Action("OpenGLTest1")->trigger();
        auto* f = w_->findChild<TForm163*>("Form163");
        if (!f || !QTest::qWaitForWindowExposed(f)) return nullptr;
        return f;
    }
    // A move over the test view with the left button held.
    static void Drag(TForm163* f, QPoint to) {
        QMouseEvent e(QEvent::MouseMove, QPointF(to), f->View()->mapToGlobal(QPointF(to)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->View(), &e);
    }
    double Turned() const { return 2 * std::acos(std::min(1.0, s_->View.ViewQuaternion[0])) * 180 / M_PI; }

private slots:
    void init() { QVERIFY(OpenMainWindow(500, 400)); }
    void cleanup() { CloseMainWindow(); }

    void framesMoveWithTheClock() {
        TForm163* f = OpenTest();
        QVERIFY(f);
        QVERIFY(!w_->Action("OpenGLTest1")->isEnabled());
        QCOMPARE(f->Timer1()->interval(), 1000);
        // The clock may already have ticked while the window came up: wait
        // for the tick after the first picture.
        const int shown = f->Form.ElapsedTime;
        const QImage first = f->View()->grabFramebuffer();
        QTRY_VERIFY_WITH_TIMEOUT(f->Form.ElapsedTime > shown, 5000);
        const QImage second = f->View()->grabFramebuffer();
        QCOMPARE(first.size(), second.size());
        QVERIFY(first != second);
        f->close();
        QVERIFY(w_->Action("OpenGLTest1")->isEnabled());
    }

    void dragTurnsTheMainViewUnlessLocked() {
        TForm163* f = OpenTest();
        QVERIFY(f);
        f->Timer1()->stop();
        s_->View.LastMousePos = {100, 100};
        Drag(f, {110, 100});
        QVERIFY(std::fabs(Turned() - 2.0) < 1e-9);
        const auto held = s_->View.ViewQuaternion;
        s_->View.ViewPointLock = true;
        Drag(f, {140, 130});
        QCOMPARE(s_->View.ViewQuaternion, held);
        QWheelEvent wheel(QPointF(50, 50), f->View()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f->View(), &wheel);
        QCOMPARE(s_->Scene.GLTest.GLTestZoom, 0.0);
    }

    void optionsSwitchWireframeAndGridSize() {
        TForm163* f = OpenTest();
        QVERIFY(f);
        f->Timer1()->stop();
        const QImage wire = f->View()->grabFramebuffer();
        w_->Action("MetaballOption1")->trigger();
        auto* o = w_->findChild<TForm164*>("Form164");
        QVERIFY(o && QTest::qWaitForWindowExposed(o));
        QVERIFY(!w_->Action("MetaballOption1")->isEnabled());
        auto* wireframe = o->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(wireframe->isChecked());
        QTest::mouseClick(wireframe, Qt::LeftButton, {}, QPoint(8, wireframe->height() / 2));  // on the box
        QVERIFY(!s_->Scene.GLTest.GLTestOption1);
        const QImage filled = f->View()->grabFramebuffer();
        QVERIFY(filled != wire);
        o->findChild<QScrollBar*>("ScrollBar1")->setValue(5);
        QCOMPARE(s_->Scene.GLTest.GLTestAngle, 5);
        f->View()->grabFramebuffer();
        QCOMPARE(f->Form.Field.GridSize(), 5);
        o->close();
        QVERIFY(w_->Action("MetaballOption1")->isEnabled());
    }
};

QTEST_MAIN(OpenGLTestWindow)
#include "OpenGLTestWindow.moc"
