// Overlays and labels in the main view as the user meets them: an axis and a
// label read back from the frame, a click on a label that picks nothing, and
// the "Arrow Properties" and "Label Properties" windows driven by their
// controls.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <cmath>

#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "render/ViewMath.h"
#include "render/gl/Scene.h"
#include "render/ui/ArrowPropertiesWindow.h"
#include "render/ui/LabelFont.h"
#include "render/ui/LabelPropertiesWindow.h"
#include "render/ui/MainView.h"

using namespace vx;

namespace {

// Checks overlays by reading pixels of the rendered frame and by asking the view which atom lies
// under a pixel, where 0 means none. Model points are projected to widget pixels first, so each
// check looks where the current view puts the object. The property window tests work through the
// session instead: moving a bar must change the setting at once, and the way the window is closed
// decides whether the change stays. Every test starts with a new main window and two atoms.
bool Yellow(const QColor& c) { return c.red() > 180 && c.green() > 180 && c.blue() < 90; }
// Thresholds leave room for blending at line edges, where the pure colour is not reached.
bool Cyan(const QColor& c) { return c.red() < 60 && c.green() > 200 && c.blue() > 200; }

}  // namespace

class OverlayRender : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    MainView* view() { return w_->View(); }

    // The widget pixel of a model point at the current view.
    QPoint Project(double x, double y, double z) { return vxtest::ProjectToView(*s_, view(), x, y, z); }

    // At widget size one image pixel matches one widget pixel, so points from Project can index
    // the image directly.
    QImage Frame() { return vxtest::GrabViewAtWidgetSize(view()); }

    // The yellow pixels in a logical rectangle.
    QList<QPoint> YellowPixels(const QImage& img, QRect r) {
        // Pixels outside the image are skipped, so a rectangle may reach over the edge of the
        // view.
        QList<QPoint> out;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (img.rect().contains(x, y) && Yellow(img.pixelColor(x, y))) out << QPoint(x, y);
        return out;
    }

    // Where the label of atom 1 lies: from its start (offset from the atom)
    // one em up and a few em to the right.
    QRect LabelBox() {
        // Atom 1 sits at x = -1.5. With LB_Size 0.8 the box runs from 0.1 left of the label start
        // to 1.6 right of it, and from 0.96 above to 0.24 below. The upper left corner comes
        // first, as QRect expects, which means the larger model y.
        const Settings& t = s_->Set;
        const double x0 = -1.5 + t.Label.LB_dX, y0 = t.Label.LB_dY, z0 = t.Label.LB_dZ;
        return QRect(Project(x0 - 0.1, y0 + 1.2 * t.Label.LB_Size, z0), Project(x0 + 2 * t.Label.LB_Size, y0 - 0.3 * t.Label.LB_Size, z0));
    }

private slots:
    // Qt Test calls this before each test function and cleanup() after it, so settings changed by
    // one test are not meant to reach the next.
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        vxtest::BuildTwoAtoms(*s_);
    }
    void cleanup() {
        CloseMainWindow();
    }

    void contextHasTheLabelFont() {
        QVERIFY(view()->Context()->FontListBase != 0);
        // A face that is not installed: fontconfig's substitute gives outlines.
        const GlyphOutlineSet f = LoadGlyphOutlines("No Such Face 7f3e");
        // The substitute must have a real shape for 'A' and a plausible width, while a control
        // character such as the line feed has no outline.
        QVERIFY(!f.Glyphs['A'].Contours.empty());
        QVERIFY(f.Glyphs['A'].Advance > 0.3 && f.Glyphs['A'].Advance < 1.2);
        QVERIFY(f.Glyphs['\n'].Contours.empty());
    }

    void dipoleArrowDrawsWhenCheckedAndLoaded() {
        SceneState& sc = s_->Scene;
        // Raises the arrow to y = 1, clear of the atoms at y = 0, so the pixel tested at (1, 1, 0)
        // shows either the shaft or the background.
        sc.DipoleOriginY = 1.0;
        sc.DipoleLength = 2.0;
        sc.DipoleAngle1 = 90;  // from +Z down to +X
        sc.DipoleAngle2 = 0;
        s_->Gamess.DipoleX = 2.0;
        s_->Gamess.DipoleLoaded = true;
        s_->Set.Arrow.Arrow_Rad = 0.1;
        const QPoint shaft = Project(1.0, 1.0, 0);
        // Read while the dipole is already loaded but before the menu item is checked, so the
        // later difference is due to the check mark.
        const QColor bg = Frame().pixelColor(shaft);
        s_->Menu.SetEnabled("ShowDipoleMoment1", true);
        s_->Menu.SetChecked("ShowDipoleMoment1", true);
        const QColor c = Frame().pixelColor(shaft);
        QVERIFY2(c != bg && c.green() > c.blue(), qPrintable(c.name()));
        QCOMPARE(view()->PickAt(shaft), 0);
        // The menu item stays checked here: without loaded data it must draw nothing.
        s_->Gamess.DipoleLoaded = false;
        QCOMPARE(Frame().pixelColor(shaft), bg);
    }

    void axesDrawAndPickNothing() {
        // A point on the Y axis well above the atoms, so neither the colour nor the pick can come
        // from an atom.
        const QPoint onY = Project(0, 1.5, 0);
        QVERIFY(!Cyan(Frame().pixelColor(onY)));
        w_->ChooseMenuItem("ShowCoordinateAxis1");
        QVERIFY(w_->Action("ShowCoordinateAxis1")->isChecked());
        const QImage img = Frame();
        bool cyan = false;
        // Rounding in the projection can put the thin vertical line one pixel to the side, so the
        // neighbours left and right count too.
        for (int dx = -1; dx <= 1; ++dx) cyan = cyan || Cyan(img.pixelColor(onY + QPoint(dx, 0)));
        QVERIFY2(cyan, qPrintable(img.pixelColor(onY).name()));
        QCOMPARE(view()->PickAt(onY), 0);
        // The X axis runs through the atoms: a click on an atom still picks it.
        QCOMPARE(view()->PickAt(Project(-1.5, 0, 0)), 1);
        w_->ChooseMenuItem("ShowCoordinateAxis1");
        QVERIFY(!Cyan(Frame().pixelColor(onY)));
    }

    void labelDrawsBesideItsAtomAndHidesItFromClicks() {
        // Large enough for the glyph to give plenty of yellow pixels and to reach over atom 1,
        // which the pick check below needs.
        s_->Set.Label.LB_Size = 0.8;
        // The box must hold no yellow before the label is switched on, or the later count would
        // prove nothing.
        QVERIFY(YellowPixels(Frame(), LabelBox()).isEmpty());
        w_->ChooseMenuItem("ShowAtomSymbols1");
        QVERIFY(w_->Action("ShowAtomSymbols1")->isChecked());
        const QImage img = Frame();
        const QList<QPoint> label = YellowPixels(img, LabelBox());
        QVERIFY2(label.size() > 30, qPrintable(QString::number(label.size())));
        // Nothing yellow far from the atoms.
        QVERIFY(YellowPixels(img, QRect(Project(-2.2, -0.6, 0), Project(1.0, -1.2, 0))).isEmpty());

        // A label pixel over atom 1: the label lies nearer, carries no atom's
        // name, and the click picks nothing; without the label, the atom.
        const QPoint centre = Project(-1.5, 0, 0);
        // Takes the label pixel closest to the atom's centre by Manhattan distance, so the same
        // pixel hits the atom once the label is off. front() is valid because more than 30 pixels
        // were just required.
        QPoint best = label.front();
        for (const QPoint& p : label)
            if ((p - centre).manhattanLength() < (best - centre).manhattanLength()) best = p;
        QCOMPARE(view()->PickAt(best), 0);
        w_->ChooseMenuItem("ShowAtomSymbols1");
        QCOMPARE(view()->PickAt(best), 1);

        // Only labelled atoms carry a label.
        w_->ChooseMenuItem("ShowAtomSymbols1");
        // Switches off the label of atom 1 alone; the menu item stays checked.
        s_->Mol.AtomVisible = {false, true};
        QVERIFY(YellowPixels(Frame(), LabelBox()).isEmpty());
    }

    void arrowPropertiesWindow() {
        // Set before opening, because the window's bars are compared with this value as soon as it
        // appears.
        s_->Set.Arrow.Arrow_Rad = 0.03;
        w_->ChooseMenuItem("ArrowProperties1");
        auto* f = w_->findChild<TForm35*>("Form35");
        QVERIFY(f);
        QVERIFY(f->isVisible());
        QVERIFY(!w_->Action("ArrowProperties1")->isEnabled());
        QCOMPARE(f->Bar(1)->value(), 57);
        // Bar 4 counts hundredths, so 0.03 stands at 3; bar 10 holds the magnifier in whole units,
        // so 1 stands at 1.
        QCOMPARE(f->Bar(4)->value(), 3);
        QCOMPARE(f->Edit(4)->text(), QString("0.03"));
        QCOMPARE(f->Bar(10)->value(), 1);
        QCOMPARE(f->Edit(10)->text(), QString("1"));

        const int paints = s_->RepaintCount;
        // Moves by a page step as a click in the bar's trough would. The step size is not assumed:
        // the radius only has to grow and the edit has to show the same number.
        f->Bar(4)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QVERIFY(s_->Set.Arrow.Arrow_Rad > 0.03);
        QCOMPARE(f->Edit(4)->text().toStdString(), FloatToStrForTest(s_->Set.Arrow.Arrow_Rad));
        f->Bar(10)->setValue(12);
        QCOMPARE(s_->Gamess.DipoleMagnifier, 12.0);
        QCOMPARE(f->Edit(10)->text(), QString("12"));
        QVERIFY(s_->RepaintCount > paints);

        QTest::mouseClick(f->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
        // The window goes away through the event loop, so its absence is waited for.
        QTRY_VERIFY(!w_->findChild<TForm35*>("Form35"));
        QCOMPARE(s_->Set.Arrow.Arrow_Rad, 0.03);
        // The magnifier is kept with the GAMESS data and not with the arrow settings, yet Cancel
        // must restore it as well.
        QCOMPARE(s_->Gamess.DipoleMagnifier, 1.0);
        QVERIFY(w_->Action("ArrowProperties1")->isEnabled());

        // "Apply" keeps the values.
        w_->ChooseMenuItem("ArrowProperties1");
        // Looked up again, since the earlier pointer refers to a window already destroyed.
        f = w_->findChild<TForm35*>("Form35");
        QVERIFY(f);
        f->Bar(9)->setValue(150);
        QTest::mouseClick(f->findChild<QPushButton*>("Apply"), Qt::LeftButton);
        QTRY_VERIFY(!w_->findChild<TForm35*>("Form35"));
        QCOMPARE(s_->Set.Arrow.ArrowHead_Len, 1.5);
        QVERIFY(w_->Action("ArrowProperties1")->isEnabled());
    }

    void labelPropertiesWindow() {
        s_->Set.Label.LB_Size = 0.2;
        // With only atom 2 labelled, both combo boxes must open on "2": they give the first and
        // last atom of the labelled range.
        s_->Mol.AtomVisible = {false, true};
        w_->ChooseMenuItem("LabelProperties1");
        auto* f = w_->findChild<TForm56*>("Form56");
        QVERIFY(f);
        QVERIFY(!w_->Action("LabelProperties1")->isEnabled());
        QCOMPARE(f->Bar(7)->value(), 20);
        QCOMPARE(f->Edit(7)->text(), QString("0.2"));
        QCOMPARE(f->Bar(3)->value(), 0);
        QCOMPARE(f->Edit(1)->text(), QString("100"));
        QCOMPARE(f->ComboBox1()->count(), 2);
        QCOMPARE(f->ComboBox1()->currentText(), QString("2"));
        QCOMPARE(f->ComboBox2()->currentText(), QString("2"));

        f->Bar(7)->setValue(45);
        QCOMPARE(s_->Set.Label.LB_Size, 0.45);
        QCOMPARE(f->Edit(7)->text(), QString("0.45"));
        // Offsets may be negative: -20 hundredths give -0.2.
        f->Bar(4)->setValue(-20);
        QCOMPARE(s_->Set.Label.LB_dX, -0.2);
        // Index 0 moves the start of the range to atom 1 while the end stays at 2, so both atoms
        // become labelled.
        f->ComboBox1()->setCurrentIndex(0);
        QCOMPARE(s_->Mol.AtomVisible, (std::vector<bool>{true, true}));

        QTest::mouseClick(f->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
        QTRY_VERIFY(!w_->findChild<TForm56*>("Form56"));
        QCOMPARE(s_->Set.Label.LB_Size, 0.2);
        // The test never sets this offset before opening; 0.1 is the value the session starts
        // with.
        QCOMPARE(s_->Set.Label.LB_dX, 0.1);
        QCOMPARE(s_->Mol.AtomVisible, (std::vector<bool>{false, true}));
        QVERIFY(w_->Action("LabelProperties1")->isEnabled());

        // The close box keeps the values.
        w_->ChooseMenuItem("LabelProperties1");
        f = w_->findChild<TForm56*>("Form56");
        QVERIFY(f);
        // Colour bars count in percent, so 30 gives a red of 0.3. Unlike Cancel, closing must
        // leave it there.
        f->Bar(1)->setValue(30);
        f->close();
        QTRY_VERIFY(!w_->findChild<TForm56*>("Form56"));
        QCOMPARE(s_->Set.Label.LB_Red, 0.3);
        QVERIFY(w_->Action("LabelProperties1")->isEnabled());
    }

private:
    static std::string FloatToStrForTest(double v);
};

#include "common/Text.h"
// Formats with FloatToStr, so the expected text follows the program's own number format and not
// that of the C++ library.
std::string OverlayRender::FloatToStrForTest(double v) { return FloatToStr(v); }

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_MAIN(OverlayRender)
#include "OverlayRender.moc"
