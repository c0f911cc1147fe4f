// FMO > "Local Structure Viewers" > "# 1" to "# 4" as the user meets them:
// the viewer opens with the local structure definer, shows atom 1 at its
// centre in its element colour, turns the main view when dragged, and writes
// its place to MultiDisp.ini when it closes; loading a model closes them.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "common/IniFile.h"
#include "render/LocalStructureViewers.h"
#include "render/ui/LocalStructureViewerWindow.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Three atoms on the X axis, atom 1 (oxygen, pure green) at x = 4.
void BuildThreeAtoms(Session& s) {
    // The atom arrays run in parallel and need MaxAtmNum entries each; atom n is at index n - 1.
    Molecule& m = s.Mol;
    // Pure colours let the tests tell the elements apart by comparing channels.
    s.Elements.Of("O").Color = {0, 1, 0, 1};
    s.Elements.Of("C").Color = {1, 0, 0, 1};
    m.MaxAtmNum = 3;
    m.AtomSerial = {1, 2, 3};
    m.AtomElement = {"O", "C", "C"};
    // The atoms are 4 apart with ball radius 0.6, leaving 2.8 between surfaces, so no ball covers
    // another. Atom 1 is off the origin, so a viewer showing it in the middle must really have
    // centred on it.
    m.AtomX = {4, 0, -4};
    m.AtomY = {0, 0, 0};
    m.AtomZ = {0, 0, 0};
    m.AtomBallRadius = {0.6, 0.6, 0.6};
    m.AtomRadius = m.AtomBallRadius;
    // These are pointers into s.Elements, not copies, so the element table has to outlive the
    // molecule's use of them.
    m.AtomColor = {&s.Elements.Of("O").Color, &s.Elements.Of("C").Color, &s.Elements.Of("C").Color};
    m.FragMarkA.assign(3, "");
}

}  // namespace

// The tests open viewers through the menu and compare the window, its menu item and the session's
// state. Menu items and form names count viewers from 1, while LSVRanges and LocalViewers count
// from 0, so viewer 3 is index 2.
class LocalStructureViewers : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    LocalStructureViewerWindow* Open(int n) {
        w_->ChooseMenuItem(QString("LocalStructureViewer%1").arg(n));
        // The newest window of that name (a closed one may await its deletion).
        LocalStructureViewerWindow* v = nullptr;
        for (auto* c : w_->findChildren<LocalStructureViewerWindow*>(LocalViewerFormName(n)))
            if (c->isVisible()) v = c;
        // Null stands for both "no visible window" and "not on screen in time", so callers check
        // the result before using it.
        return v && QTest::qWaitForWindowExposed(v) ? v : nullptr;
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(600, 500));
        BuildThreeAtoms(*s_);
        // On a black background, coloured pixels can only come from what the viewer draws.
        s_->Set.BG_Red = s_->Set.BG_Green = s_->Set.BG_Blue = 0;
    }
    void cleanup() { CloseMainWindow(); }

    void ViewerOneShowsAtomOneCentredInItsColour() {
        s_->log.Clear();
        auto* v = Open(1);
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QString("Local Structure Viewer 1"));
        // The item stays disabled while its viewer is open, so the menu can't open a second one
        // with the same number.
        QVERIFY(!w_->Action("LocalStructureViewer1")->isEnabled());
        QVERIFY(s_->Fmo.LSVRanges[0].Open);
        QCOMPARE(v->ScrollBar1()->maximum(), 400);
        QVERIFY(w_->findChild<QWidget*>("Form105"));
        QVERIFY(s_->Modes.LSVControlOpen);
        const QImage img = v->View()->DrawAndRead();
        QVERIFY(!img.isNull());
        const QColor c = img.pixelColor(img.width() / 2, img.height() / 2);
        // Compares channels with a margin instead of an exact colour, to allow for shading: (80,
        // 200, 80) passes, while white and (0, 140, 0) fail.
        QVERIFY2(c.green() > 150 && c.green() > c.red() + 60 && c.green() > c.blue() + 60, qPrintable(c.name()));
        // Only atom 1: nothing of the red atoms anywhere on the middle row.
        for (int x = 0; x < img.width(); x += 4) {
            // The other two atoms share atom 1's y and z, so the middle row is where they would
            // appear. Every fourth pixel is enough for a ball wider than that.
            const QColor p = img.pixelColor(x, img.height() / 2);
            QVERIFY2(!(p.red() > 100 && p.red() > p.green() + 60), qPrintable(QString::number(x)));
        }
        // "Show Numeric Labels": the label "1" in the label colour (yellow).
        auto yellow = [](const QImage& im) {
            int k = 0;
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x) {
                    const QColor p = im.pixelColor(x, y);
                    // Adds 1 for a yellow pixel and 0 otherwise. Pure green or pure red atoms
                    // never count, since both channels must exceed 150.
                    k += p.red() > 150 && p.green() > 150 && p.blue() < 80;
                }
            return k;
        };
        // The definer opened with the viewer turns the labels on.
        QVERIFY(s_->Scene.LocalViewerShowsSelection);
        QVERIFY(yellow(img) > 0);
        // The picture above was taken with labels on; the next one is drawn afresh with them off
        // and must hold no yellow at all.
        s_->Scene.LocalViewerShowsSelection = false;
        QCOMPARE(yellow(v->View()->DrawAndRead()), 0);
        // The main view's paint repaints the viewer.
        const int frames = v->View()->FramesDrawn();
        s_->FormPaint();
        QCOMPARE(v->View()->FramesDrawn(), frames + 1);
    }

    void DragInAViewerTurnsTheMainViewTwoDegrees() {
        auto* v = Open(2);
        QVERIFY(v);
        QCOMPARE(v->ScrollBar1()->maximum(), 100);
        MirrorView* view = v->View();
        const QPoint a(100, 100), b(110, 100);
        // A move with no button held puts the pointer at a, so the drag is measured from there: 10
        // pixels to b for 2 degrees, or 0.2 degrees a pixel.
        QMouseEvent move0(QEvent::MouseMove, a, view->mapToGlobal(a), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move0);
        const int mainFrames = w_->View()->FramesDrawn();
        // In a move event the held button goes into the buttons argument, and the button argument
        // stays NoButton. sendEvent delivers at once, so the checks need no event loop.
        QMouseEvent move1(QEvent::MouseMove, b, view->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move1);
        // The first component of a unit quaternion is the cosine of half the angle: for 2 degrees
        // it is cos 1° = 0.99985, and acos doubled gives 2 again. The min guards against rounding
        // above 1, where acos would return NaN.
        const double angle = 2 * std::acos(std::min(1.0, s_->View.ViewQuaternion[0])) * 180 / 3.14159265358979;
        QVERIFY2(std::fabs(angle - 2.0) < 1e-6, qPrintable(QString::number(angle)));
        QVERIFY(w_->View()->FramesDrawn() > mainFrames);
    }

    void WheelMovesTheViewersOwnBarUnlessLocked() {
        auto* v = Open(3);
        QVERIFY(v);
        MirrorView* view = v->View();
        const QPointF at(60, 60);
        auto wheel = [&](int dy) {
            // Qt counts wheel angles in eighths of a degree, so 120 is one notch of a common
            // mouse.
            QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &e);
        };
        wheel(-120);
        wheel(-120);
        // Two notches move the bar from 0 to 2, one step each, and the zoom follows the bar's
        // value.
        QCOMPARE(v->ScrollBar1()->value(), 2);
        QCOMPARE(s_->Scene.LocalViewers[2].ViewerZoom, 2.0);
        QCOMPARE(s_->View.Zoom, 0.0);  // the main view keeps its zoom
        // The lock sits in the main view's state, yet it must stop the wheel in the viewer as
        // well.
        s_->View.ViewPointLock = true;
        wheel(-120);
        QCOMPARE(v->ScrollBar1()->value(), 2);
        v->ScrollBar1()->setValue(100);  // the bar still zooms
        QCOMPARE(s_->Scene.LocalViewers[2].ViewerZoom, 100.0);
    }

    void CloseWritesThePlaceAndResetsTheRange() {
        auto* v = Open(1);
        QVERIFY(v);
        // Set away from 1 so that the reset checked after closing can be seen.
        s_->Fmo.LSVRanges[0].LastAtom = 3;
        v->move(40, 30);
        QApplication::processEvents();
        // Taken before close, after which v may no longer be used. It is the frame's rectangle
        // that gets saved and restored.
        const QRect g = v->frameGeometry();
        v->close();
        QApplication::processEvents();
        QVERIFY(!s_->Fmo.LSVRanges[0].Open);
        QCOMPARE(s_->Fmo.LSVRanges[0].LastAtom, 1);
        QVERIFY(w_->Action("LocalStructureViewer1")->isEnabled());
        const ViewerPlace p = ReadLocalViewerPlace(s_->Ini("MultiDisp.ini"), 1);
        QCOMPARE(p.Left, g.left());
        QCOMPARE(p.Top, g.top());
        QCOMPARE(p.Width, g.width());
        // Opened again where it was closed.
        v = Open(1);
        QVERIFY(v);
        QCOMPARE(v->frameGeometry().topLeft(), g.topLeft());
    }

    void CloseLsvClosesEveryOpenViewer() {
        QVERIFY(Open(1));
        // Viewers 1 and 3 leave a gap at 2, so the closing must not stop at the first viewer that
        // isn't open.
        QVERIFY(Open(3));
        s_->windows().CloseLocalStructureWindows();
        QApplication::processEvents();
        QVERIFY(!s_->Fmo.LSVRanges[0].Open);
        QVERIFY(!s_->Fmo.LSVRanges[2].Open);
        // findChild would return a hidden window too, so the viewers must be gone from the main
        // window, not just out of sight.
        QVERIFY(!w_->findChild<LocalStructureViewerWindow*>("Form104"));
        QVERIFY(!w_->findChild<LocalStructureViewerWindow*>("Form107"));
        // The registry slots must be empty as well, so that it keeps no pointer to a closed
        // viewer.
        QVERIFY(!w_->Mirrors()->At(MirrorRegistry::ViewerSlot(1)));
        QVERIFY(!w_->Mirrors()->At(MirrorRegistry::ViewerSlot(3)));
    }

    void ResidueSequenceViewerOpensFromItsItem() {
        // Enabled by hand first, so that the last check proves that opening the window disabled
        // it.
        s_->Menu.SetEnabled("HighlightPDBResidue", true);
        s_->log.Clear();
        w_->ChooseMenuItem("HighlightPDBResidue");
        QVERIFY(w_->findChild<QWidget*>("Form102"));
        // The log was cleared just before the choice, so only messages from this opening are
        // searched.
        QVERIFY(s_->log.Text().find("not built yet") == std::string::npos);
        QVERIFY(s_->Scene.ResidueHighlightActive);
        QVERIFY(!s_->Menu.Enabled("HighlightPDBResidue"));
    }
};

QTEST_MAIN(LocalStructureViewers)
#include "LocalStructureViewers.moc"
