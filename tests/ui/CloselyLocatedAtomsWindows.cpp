// "Closely Located Atoms" and "Highlight Specified Atom" on the screen: the
// viewer shows the reference atom at its centre, the main view boxes the
// reference atom, and the highlighted atom instead while both windows are open.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QtTest>
#include <cmath>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/MainWindow.h"
#include "session/Session.h"
#include "tools/ui/CloselyLocatedAtomsWindows.h"

using namespace vx;

namespace {

// Five atoms in a row with an oxygen (atom 2) in the middle of the first three.
const char* kRow =
    "HETATM    1  C1  MOL     1      -1.500   0.000   0.000\r\n"
    "HETATM    2  O2  MOL     1       0.000   0.000   0.000\r\n"
    "HETATM    3  C3  MOL     1       1.500   0.000   0.000\r\n"
    "HETATM    4  N4  MOL     1       0.000   3.000   0.000\r\n"
    "HETATM    5  C5  MOL     1       0.000  -3.000   0.000\r\n"
    "CONECT    1    2\r\nCONECT    2    1    3\r\nCONECT    3    2\r\nEND\r\n";

bool Green(const QColor& c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }

// Whether the picture has box-green pixels within `r` pixels of `at`.
bool GreenNear(const QImage& img, QPoint at, int r) {
    for (int y = std::max(0, at.y() - r); y < std::min(img.height(), at.y() + r); ++y)
        for (int x = std::max(0, at.x() - r); x < std::min(img.width(), at.x() + r); ++x)
            if (Green(img.pixelColor(x, y))) return true;
    return false;
}

}  // namespace

class CloselyLocatedAtomsWindows : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QWidget* Form(const char* name) {
        for (QWidget* w : w_->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }
    QImage SavedAndRead(const QImage& img, const QString& name) {
        const QString path = dir_.filePath(name);
        return img.save(path, "PNG") ? QImage(path) : QImage();
    }
    QPoint AtomPixel(int atom) {
        const Molecule& m = s_->Mol;
        const size_t a = size_t(atom - 1);
        return vxtest::ProjectToView(*s_, w_->View(), m.AtomX[a], m.AtomY[a], m.AtomZ[a]);
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        CreateApplicationForms(*w_);  // the viewer is made hidden at start
    }
    void cleanup() { CloseMainWindow(); }

    void viewerCentresTheReferenceAndTheMainViewBoxesIt() {
        const QString file = dir_.filePath("row.pdb");
        QVERIFY(vxtest::WriteFile(file, kRow));
        w_->CommandLineWakeUp(file);
        QCOMPARE(s_->Mol.MaxAtmNum, 5);
        w_->ChooseMenuItem("FindCloselyLocatedAtoms1");
        QWidget* form = Form("Form121");
        QVERIFY(form);
        QVERIFY(!w_->Action("FindCloselyLocatedAtoms1")->isEnabled());
        auto* reference = form->findChild<QComboBox*>("ComboBox1");
        reference->setCurrentIndex(1);
        form->findChild<QCheckBox*>("CheckBox1")->setChecked(true);  // Include Bonded Atom(s)
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);  // Find
        QCOMPARE(s_->Tools.Form121->Found, 2);
        auto* viewer = w_->findChild<TForm122*>("Form122");
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isVisible());
        QCOMPARE(form->findChild<QAbstractButton*>("Button3")->text(), QString("Close Viewer"));

        // The reference atom, an oxygen, fills the middle of the viewer's
        // picture (without the labels, which sit on the atoms).
        form->findChild<QCheckBox*>("CheckBox2")->setChecked(false);
        QVERIFY(!s_->Tools.Viewer.ShowLabels);
        const QImage picture = SavedAndRead(viewer->Picture(), "viewer.png");
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.width(), viewer->width() - 16);
        // Most of the pixels around the centre (a specular spot aside) are
        // the oxygen's red.
        const QPoint centre(viewer->width() / 2 - 16, viewer->height() / 2);
        int red = 0;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx) {
                const QColor c = picture.pixelColor(centre + QPoint(dx, dy));
                red += c.red() > 2 * c.green() && c.red() > 2 * c.blue();
            }
        QVERIFY2(red > 60, qPrintable(QString::number(red)));

        // The main view boxes atom 2.
        QImage view = SavedAndRead(vxtest::GrabViewAtWidgetSize(w_->View()), "boxed.png");
        QVERIFY(GreenNear(view, AtomPixel(2), 40));
        QVERIFY(!GreenNear(view, AtomPixel(4), 25));

        // With the highlight window open, its atom is boxed instead.
        w_->ChooseMenuItem("PickOutSpecifiedAtom1");
        QWidget* highlight = Form("Form49");
        QVERIFY(highlight);
        highlight->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(3);
        QCOMPARE(s_->Tools.Form49->ItemIndex, 3);
        view = SavedAndRead(vxtest::GrabViewAtWidgetSize(w_->View()), "highlighted.png");
        QVERIFY(GreenNear(view, AtomPixel(4), 40));
        QVERIFY(!GreenNear(view, AtomPixel(2), 25));

        // A reload closes both and gives the menu items back.
        w_->CommandLineWakeUp(file);
        QTRY_VERIFY(!Form("Form49"));
        QTRY_VERIFY(!Form("Form121"));
        QTRY_VERIFY(!viewer->isVisible());
        QVERIFY(w_->Action("PickOutSpecifiedAtom1")->isEnabled());
        QVERIFY(w_->Action("FindCloselyLocatedAtoms1")->isEnabled());
    }
};

QTEST_MAIN(CloselyLocatedAtomsWindows)
#include "CloselyLocatedAtomsWindows.moc"
