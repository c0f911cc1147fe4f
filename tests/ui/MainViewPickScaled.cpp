// Picking on a screen with two device pixels per logical pixel: a click at an
// atom's projected centre (in logical pixels) picks that atom.
#include <QApplication>
#include <QtTest>
#include <cmath>

#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "render/ViewMath.h"
#include "render/ui/MainView.h"

using namespace vx;

// The runner doubles the screen scale before any window exists; the single test then fills the
// session's molecule by hand, repaints, and compares PickAt's one-based atom numbers with pixels
// it projects itself.
class MainViewPickScaled : public QObject {
    Q_OBJECT
private slots:
    void picksAtDevicePixels() {
        QTemporaryDir dir;
        Session s(dir.path().toStdString());
        TMainForm w(s, nullptr, false);
        w.resize(500, 400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // With a ratio of 1, logical and device pixels coincide and the picks below could not tell
        // them apart.
        QCOMPARE(w.View()->devicePixelRatioF(), 2.0);

        Molecule& m = s.Mol;
        const int c = s.Elements.IndexOf("C");
        m.MaxAtmNum = 3;
        m.AtomX = {-1.2, 0, 1.2};
        m.AtomY = {0.8, 0, -0.8};
        m.AtomZ = {0, 0, 0};
        m.AtomRadius = {0.25, 0.25, 0.25};
        // The colours are pointers into the session's element table, not copies.
        m.AtomColor = {&s.Elements.E[size_t(c)].Color, &s.Elements.E[size_t(c)].Color,
                       &s.Elements.E[size_t(c)].Color};
        w.View()->repaint();

        // Logical pixel of a model point at the identity view.
        const double wv = w.View()->width(), hv = w.View()->height();
        // Degrees times pi/360 is half the angle in radians: 45 degrees would give f = 2.414. All
        // atoms have z = 0, so one depth serves them.
        const double f = 1 / std::tan(s.View.FieldOfViewY * kPi / 360), depth = s.View.EyeDistance;
        auto project = [&](double x, double y) {
            return QPoint(int(std::lround((f / (wv / hv) * x / depth + 1) / 2 * wv)),
                          int(std::lround((1 - f * y / depth) / 2 * hv)));
        };
        QCOMPARE(w.View()->PickAt(project(-1.2, 0.8)), 1);
        QCOMPARE(w.View()->PickAt(project(0, 0)), 2);
        QCOMPARE(w.View()->PickAt(project(1.2, -0.8)), 3);
        // This corner mirrors atom 1 and holds no atom, hence 0.
        QCOMPARE(w.View()->PickAt(project(1.2, 0.8)), 0);
    }
};

static int RunMainViewPickScaledTest(int argc, char** argv) {
    // Qt reads this variable while constructing the application, so it must be set first.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    MainViewPickScaled t;
    return QTest::qExec(&t, argc, argv);
}
VEXIL_UI_TEST_RUNNER(RunMainViewPickScaledTest)

#include "MainViewPickScaled.moc"
