// The geometry tools from the menus: two conformations loaded through the
// comparison window, fitted by "RMS Fit by Quaternion Method", and the second
// drawn on the first's pixels.
#include <QAbstractButton>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QtTest>
#include <cmath>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Four carbons, not in one plane; the second file holds them turned a
// quarter about z and moved 6 Angstrom along x.
const char* kFirst =
    "HETATM    1  C1  MOL     1       0.000   0.000   0.000\r\n"
    "HETATM    2  C2  MOL     1       1.540   0.000   0.000\r\n"
    "HETATM    3  C3  MOL     1       2.050   1.450   0.000\r\n"
    "HETATM    4  C4  MOL     1       3.590   1.450   1.000\r\n"
    "CONECT    1    2\r\nCONECT    2    1    3\r\nCONECT    3    2    4\r\nCONECT    4    3\r\nEND\r\n";
// Each atom is the first file's with (x, y) taken to (6 - y, x) and z kept: C3 at (2.050, 1.450)
// becomes (4.550, 2.050). Being a pure turn and shift with no mirroring, it lets a rigid fit lay
// the two exactly on each other; changing one coordinate here without its partner above would
// break the pixel comparison.
const char* kSecond =
    "HETATM    1  C1  MOL     1       6.000   0.000   0.000\r\n"
    "HETATM    2  C2  MOL     1       6.000   1.540   0.000\r\n"
    "HETATM    3  C3  MOL     1       4.550   2.050   0.000\r\n"
    "HETATM    4  C4  MOL     1       4.550   3.590   1.000\r\n"
    "CONECT    1    2\r\nCONECT    2    1    3\r\nCONECT    3    2    4\r\nCONECT    4    3\r\nEND\r\n";

}  // namespace

// Works at two levels: the atom coordinates held by the session, projected to view pixels, and the
// picture actually drawn, read at those same pixels. Agreement of both shows that the fit moved
// the atoms and that the view was redrawn.
class GeometryToolsWindows : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QWidget* Form(const char* name) {
        // Only visible direct children of the main window count, so a hidden window of the same
        // name is passed over; with none shown the result is null, which the caller has to check.
        for (QWidget* w : w_->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // The view as a PNG file, read back.
    QImage Picture(const QString& name) {
        const QString path = dir_.filePath(name);
        // A failed save gives a null image instead of a stale or partial one.
        if (!vxtest::GrabViewAtWidgetSize(w_->View()).save(path, "PNG")) return {};
        return QImage(path);
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void fittedSecondMoleculeCoversTheFirst() {
        const QString a = dir_.filePath("first.pdb"), b = dir_.filePath("second.pdb");
        QVERIFY(vxtest::WriteFile(a, kFirst));
        QVERIFY(vxtest::WriteFile(b, kSecond));
        w_->ChooseMenuItem("LoadTwoFilesforGeometryComparison1");
        QWidget* form = Form("Form111");
        QVERIFY(form);
        // The order of the drop matters: the checks below take atoms 0 to 3 as the first file's
        // and 4 to 7 as the second's, so atom k pairs with k + 4.
        vxtest::DropFiles(form, {a, b});
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(s_->Mol.MaxAtmNum, 8);
        QVERIFY(w_->Action("LeastSquaresFit1")->isEnabled());
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button3"), Qt::LeftButton);  // Close

        // A reference, not a copy, so that the reads after the fit see the moved coordinates.
        const Molecule& m = s_->Mol;
        const QColor bg = vxtest::BackgroundColor(s_->Set);
        // Taken before the fit, because the second molecule's first atom leaves this place. The
        // pixel must be drawn on now, or finding it empty afterwards would prove nothing.
        const QPoint before = vxtest::ProjectToView(*s_, w_->View(), m.AtomX[4], m.AtomY[4], m.AtomZ[4]);
        const QImage apart = Picture("apart.png");
        QVERIFY(!vxtest::NearColor(apart.pixelColor(before), bg, 10));

        w_->ChooseMenuItem("LeastSquaresFit1");
        QVERIFY(s_->log.Contains("The 2nd molecule has been rotated to minimize RMSD."));
        const QImage fitted = Picture("fitted.png");
        QVERIFY(vxtest::NearColor(fitted.pixelColor(before), bg, 10));  // the old place is empty
        for (int i = 0; i < 4; ++i) {
            const size_t k = size_t(i);
            const QPoint one = vxtest::ProjectToView(*s_, w_->View(), m.AtomX[k], m.AtomY[k], m.AtomZ[k]);
            const QPoint two = vxtest::ProjectToView(*s_, w_->View(), m.AtomX[k + 4], m.AtomY[k + 4], m.AtomZ[k + 4]);
            // One pixel of difference, in x or y but not both, is allowed for rounding.
            QVERIFY((one - two).manhattanLength() <= 1);
            // Two atoms could coincide where nothing is drawn, so the shared pixel must also
            // differ from the background.
            QVERIFY(!vxtest::NearColor(fitted.pixelColor(two), bg, 10));
        }
    }
};

QTEST_MAIN(GeometryToolsWindows)
#include "GeometryToolsWindows.moc"
