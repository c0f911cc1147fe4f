// The "Angle / Length Modification Panel" driven as a user does: on butane,
// "Rotate Group Around Bond", clicks on C2 and C3, the angle bar moved by 60:
// the dihedral C1-C2-C3-C4 changes by 60 degrees; "Cancel" puts it back.
#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <cmath>

#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/MainWindow.h"
#include "edit/Measurements.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Butane, gauche: the dihedral C1-C2-C3-C4 is about 60 degrees.
const char* kButane =
    "HETATM    1  C1  BUT     1      -1.900   1.000   0.900\r\n"
    "HETATM    2  C2  BUT     1      -0.770   0.000   0.000\r\n"
    "HETATM    3  C3  BUT     1       0.770   0.000   0.000\r\n"
    "HETATM    4  C4  BUT     1       1.900   1.000   0.000\r\n"
    "CONECT    1    2\r\nCONECT    2    1    3\r\nCONECT    3    2    4\r\nCONECT    4    3\r\nEND\r\n";

// Atom numbers count from 1 as in the PDB text, the coordinate arrays from 0. There is no range
// check: a must lie in 1..MaxAtmNum, since 0 would wrap to a huge size_t index.
Point3 At(const Session& s, int a) {
    const size_t i = size_t(a - 1);
    return {s.Mol.AtomX[i], s.Mol.AtomY[i], s.Mol.AtomZ[i]};
}

double Dihedral(const Session& s) { return DihedralDegrees(At(s, 1), At(s, 2), At(s, 3), At(s, 4)); }

}  // namespace

class GroupEditPanel : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    void Click(int a) {
        // The position is read from the model at each call, so a click lands on the atom where it
        // is now, even after a rotation.
        const Point3 p = At(*s_, a);
        w_->View()->repaint();
        QTest::mouseClick(w_->View(), Qt::LeftButton, Qt::NoModifier, vxtest::ProjectToView(*s_, w_->View(), p.x, p.y, p.z));
    }

private slots:
    void init() {
        // A failed QVERIFY returns from init() at once, so the forms are created only on a window
        // that opened.
        QVERIFY(OpenMainWindow(700, 600));
        CreateApplicationForms(*w_);
    }
    void cleanup() { CloseMainWindow(); }

    void rotatingAboutC2C3TurnsTheDihedralAndCancelRestoresIt() {
        const QString path = dir_.filePath("butane.pdb");
        QVERIFY(vxtest::WriteFile(path, kButane));
        w_->CommandLineWakeUp(path);
        // Dihedral() reads atoms 1 to 4 unchecked, so the count must hold before the first call.
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
        QWidget* panel = w_->findChild<QWidget*>("Form17");
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());  // created hidden at start
        const double before = Dihedral(*s_);

        w_->ChooseMenuItem("RotateGroupAroundBond1");
        Click(2);
        Click(3);
        QVERIFY(panel->isVisible());
        auto* angle = panel->findChild<QScrollBar*>("ScrollBar1");
        QVERIFY(angle->isEnabled());
        QVERIFY(!panel->findChild<QScrollBar*>("ScrollBar2")->isEnabled());
        // setValue() emits valueChanged before it returns, so the fields and coordinates can be
        // checked without running the event loop. A value outside the bar's range would be
        // clamped.
        angle->setValue(60);
        QCOMPARE(panel->findChild<QLineEdit*>("Edit1")->text(), QString("60"));
        QCOMPARE(panel->findChild<QLineEdit*>("Edit3")->text(), QString(" ------"));
        double change = Dihedral(*s_) - before;
        // Brings the difference into -180..180: from 150 to -150 degrees gives -300, which becomes
        // 60.
        if (change > 180) change -= 360;
        if (change < -180) change += 360;
        // The outer fabs accepts a turn in either direction; only its size is tested.
        QVERIFY2(std::fabs(std::fabs(change) - 60) < 1e-6, qPrintable(QString::number(change)));

        QTest::mouseClick(panel->findChild<QAbstractButton*>("Button2"), Qt::LeftButton);  // Cancel
        QVERIFY(!panel->isVisible());
        QVERIFY(std::fabs(Dihedral(*s_) - before) < 1e-6);
    }
};

QTEST_MAIN(GroupEditPanel)
#include "GroupEditPanel.moc"
