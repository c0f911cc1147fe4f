// Mirror windows: a snapshot drawn as balls and sticks on a context of the
// window's own, turning with the main view, repainted by TMainForm.FormPaint
// after the main view in slot order.
#include <QApplication>
#include <QtTest>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "render/DisplaySnapshot.h"
#include "render/ViewMath.h"
#include "render/ui/MirrorView.h"
#include "session/Session.h"

using namespace vx;

namespace {

// One atom at (2, 0, 0) in a pure red colour.
void BuildOneAtom(Session& s) {
    Molecule& m = s.Mol;
    const int c = s.Elements.IndexOf("C");
    s.Elements.E[size_t(c)].Color = {1, 0, 0, 1};
    m.MaxAtmNum = 1;
    m.AtomElement = {"C"};
    m.AtomX = {2};
    m.AtomY = {0};
    m.AtomZ = {0};
    m.AtomBallRadius = {0.8};
    m.AtomRadius = {0.8};
    m.AtomColor = {&s.Elements.E[size_t(c)].Color};
}

// Records its paints into a shared log.
class CountingPainter : public MirrorPainter {
public:
    CountingPainter(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void PaintMirror() override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

}  // namespace

class MirrorViews : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(600, 500)); }
    void cleanup() { CloseMainWindow(); }

    void FormPaintPaintsThumbnailsThenDisplayWindowsThenViewersInSlotOrder() {
        std::vector<std::string> log;
        MirrorRegistry* r = w_->Mirrors();
        QVERIFY(r);
        CountingPainter v2(log, "viewer 2"), d10(log, "display 10"), d1(log, "display 1"), v1(log, "viewer 1");
        CountingPainter t20(log, "thumbnail 20"), t1(log, "thumbnail 1");
        r->Join(MirrorRegistry::ViewerSlot(2), &v2);
        r->Join(MirrorRegistry::ThumbnailSlot(20), &t20);
        r->Join(MirrorRegistry::DisplaySlot(10), &d10);
        r->Join(MirrorRegistry::ViewerSlot(1), &v1);
        {
            CountingPainter gone(log, "closed");
            r->Join(MirrorRegistry::DisplaySlot(3), &gone);
        }  // a painter that ends leaves its slot
        r->Join(MirrorRegistry::DisplaySlot(1), &d1);
        r->Join(MirrorRegistry::ThumbnailSlot(1), &t1);
        s_->FormPaint();
        QCOMPARE(log, (std::vector<std::string>{"thumbnail 1", "thumbnail 20", "display 1", "display 10", "viewer 1",
                                                "viewer 2"}));
        r->Leave(&v1);
        r->Leave(&t20);
        log.clear();
        s_->FormPaint();
        QCOMPARE(log, (std::vector<std::string>{"thumbnail 1", "display 1", "display 10", "viewer 2"}));
    }

    void SnapshotDrawnCentredInItsElementColourAndTurningWithTheMainView() {
        BuildOneAtom(*s_);
        DisplaySnapshot snap;
        TakeSnapshot(snap, s_->Mol, s_->Elements, SnapRadius::Ball, 2, 0, 0);  // the atom at the origin
        QWidget window;
        window.resize(200, 160);
        auto* view = new MirrorView(*s_, true, &window);
        view->setGeometry(0, 0, 200, 160);
        view->Compose = [&](MirrorFrame& f) {
            f.Snapshot = &snap;
            f.Zoom = 0;
            ListWholeSnapshot(snap, s_->Elements, s_->Set.Bond_Color, false, f.List);
        };
        view->JoinFormPaint(w_->Mirrors(), MirrorRegistry::ViewerSlot(1));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const int before = view->FramesDrawn();
        s_->FormPaint();
        QCOMPARE(view->FramesDrawn(), before + 1);
        QImage img = view->DrawAndRead();
        QVERIFY(!img.isNull());
        const QColor centre = img.pixelColor(img.width() / 2, img.height() / 2);
        // Lit red (the specular highlight whitens the middle somewhat).
        QVERIFY2(centre.red() > 150 && centre.red() > centre.green() + 60 && centre.red() > centre.blue() + 60,
                 qPrintable(centre.name()));
        // A colour edit shows at the next paint.
        s_->Elements.Of("C").Color = {0, 0, 1, 1};
        img = view->DrawAndRead();
        const QColor blue = img.pixelColor(img.width() / 2, img.height() / 2);
        QVERIFY2(blue.blue() > 150 && blue.blue() > blue.red() + 60, qPrintable(blue.name()));

        // The whole snapshot shifted: the atom at (2, 0, 0) appears right of
        // the centre, and left of it once the main view turns by 180 degrees.
        TakeSnapshot(snap, s_->Mol, s_->Elements, SnapRadius::Ball);
        s_->Set.BG_Red = s_->Set.BG_Green = s_->Set.BG_Blue = 0;
        img = view->DrawAndRead();
        auto isAtom = [&](const QImage& im, int x) {
            const QColor c = im.pixelColor(x, im.height() / 2);
            return c.blue() > 60;
        };
        // (2 / 5) / tan(22.5 degrees) / aspect 1.25 = 0.77 of the half width.
        const int w = img.width(), off = int(0.386 * w);
        QVERIFY(isAtom(img, w / 2 + off));
        QVERIFY(!isAtom(img, w / 2 - off));
        QVERIFY(!isAtom(img, w / 2));
        ComposeView(s_->View, TQuaternion{0, 0, 1, 0});
        img = view->DrawAndRead();
        QVERIFY(isAtom(img, w / 2 - off));
        QVERIFY(!isAtom(img, w / 2 + off));

        // A window of zero height draws nothing.
        view->setGeometry(0, 0, 200, 0);
        QApplication::processEvents();
        const int frames = view->FramesDrawn();
        s_->FormPaint();
        QApplication::processEvents();
        QCOMPARE(view->FramesDrawn(), frames);
        QVERIFY(view->DrawAndRead().isNull());
    }
};

QTEST_MAIN(MirrorViews)
#include "MirrorViews.moc"
