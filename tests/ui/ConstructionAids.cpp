// The construction aids as a user meets them: a tetrahedron of four atom
// numbers drawn translucent over the background, the Box Drawer's red edges
// in ball and stick and in wire; the worksheet's Show and Erase, and Quit.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WorksheetWindow.h"
#include "render/ui/ConstructionAidWindows.h"
#include "render/ui/MainView.h"

using namespace vx;

namespace {

// Four carbon atoms too far apart to bond.
const char* kFourAtoms =
    "HETATM    1  C1  UNK     1      -2.500  -2.000   0.000  1.00  0.00           C\r\n"
    "HETATM    2  C2  UNK     1       2.500  -2.000   0.000  1.00  0.00           C\r\n"
    "HETATM    3  C3  UNK     1       0.000   2.500   0.000  1.00  0.00           C\r\n"
    "HETATM    4  C4  UNK     1       0.000   0.000  -2.500  1.00  0.00           C\r\n"
    "END\r\n";

// One colour channel of a translucent face over what lies under it, all as fractions. Face 1 over
// 0.2 at alpha 0.5 gives 0.6; a second such face over that result gives 0.8.
double Blend(double face, double under, double alpha) { return alpha * face + (1 - alpha) * under; }

// The wanted channels are fractions from 0 to 1, the tolerance is in steps of 255. For r = 0.5 the
// target is 127.5, so a tolerance of 3 accepts red from 125 to 130.
bool NearRgb(const QColor& c, double r, double g, double b, int tol) {
    return std::abs(c.red() - r * 255) <= tol && std::abs(c.green() - g * 255) <= tol &&
           std::abs(c.blue() - b * 255) <= tol;
}

}  // namespace

// The tests drive the window through its menu items and through controls found by object name,
// then read pixels of a grabbed frame where model coordinates project to.
class ConstructionAids : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QImage Frame() { return vxtest::GrabViewAtWidgetSize(w_->View()); }
    // The result holds for the view as it stands at the call; a stored point goes stale once the
    // view turns or zooms.
    QPoint Project(double x, double y, double z) { return vxtest::ProjectToView(*s_, w_->View(), x, y, z); }
    // A reddish pixel within a pixel or two of p.
    bool RedNear(const QImage& img, QPoint p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = img.pixelColor(p + QPoint(dx, dy));
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    }

private slots:
    // Qt Test runs this before each test and skips the test if a check here fails, so the tests
    // can index atoms 0 to 3 freely.
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        const QString pdb = dir_.filePath("four.pdb");
        QVERIFY(vxtest::WriteFile(pdb, kFourAtoms));
        w_->CommandLineWakeUp(pdb);
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
    }
    // Also runs after a failed test, and after the quit test, where the window is already hidden.
    void cleanup() {
        CloseMainWindow();
    }

    void tetrahedronIsTranslucent() {
        const Molecule& m = s_->Mol;
        // Inside face 1-2-3, away from the atoms' spheres.
        const QPoint inside = Project((m.AtomX[0] + m.AtomX[1] + m.AtomX[2]) / 3, (m.AtomY[0] + m.AtomY[1] + m.AtomY[2]) / 3,
                                      (m.AtomZ[0] + m.AtomZ[1] + m.AtomZ[2]) / 3);
        // The sampled pixel must show bare background first, as the blends below are computed from
        // it.
        const QColor bg = Frame().pixelColor(inside);
        QVERIFY(NearRgb(bg, s_->Set.BG_Red, s_->Set.BG_Green, s_->Set.BG_Blue, 3));

        // Atom 4 lies behind face 1-2-3: clicked, it is picked until the face covers it.
        const QPoint atom4 = Project(m.AtomX[3], m.AtomY[3], m.AtomZ[3]);
        // The picture is dropped; the call only has the view drawn before the pick.
        Frame();
        QCOMPARE(w_->View()->PickAt(atom4), 4);

        w_->ChooseMenuItem("TetrahedronDrawer1");
        auto* form = w_->findChild<TForm155*>("Form155");
        QVERIFY(form && form->isVisible());
        QVERIFY(!w_->Action("TetrahedronDrawer1")->isEnabled());
        for (int k = 1; k <= 4; ++k)
            form->findChild<QComboBox*>(QString("ComboBox%1").arg(k))->setCurrentText(QString::number(k));
        // Button2 stays disabled until Button1 has been clicked, so the two clicks must come in
        // this order.
        QVERIFY(!form->findChild<QPushButton*>("Button2")->isEnabled());
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QVERIFY(form->findChild<QPushButton*>("Button2")->isEnabled());
        QTest::mouseClick(form->findChild<QPushButton*>("Button2"), Qt::LeftButton);

        // One or two faces over the background, each blended at the opacity.
        const Settings& t = s_->Set;
        const double a = t.TH_al;
        const QColor c = Frame().pixelColor(inside);
        const double br = bg.redF(), bgG = bg.greenF(), bb = bg.blueF();
        // A line of sight through a tetrahedron meets a front and a back face, and the check
        // accepts one or both in the blend. At an opacity of 0.4 the background keeps a share of
        // 0.6 under one face and 0.36 under two.
        const bool one = NearRgb(c, Blend(t.TH_red, br, a), Blend(t.TH_green, bgG, a), Blend(t.TH_blue, bb, a), 6);
        const bool two = NearRgb(c, Blend(t.TH_red, Blend(t.TH_red, br, a), a),
                                 Blend(t.TH_green, Blend(t.TH_green, bgG, a), a),
                                 Blend(t.TH_blue, Blend(t.TH_blue, bb, a), a), 6);
        QVERIFY2(one || two, qPrintable(c.name() + " over " + bg.name()));
        // Atom numbers start at 1, so 0 means that no atom was picked.
        QCOMPARE(w_->View()->PickAt(atom4), 0);

        form->close();
        QVERIFY(w_->Action("TetrahedronDrawer1")->isEnabled());
        // The view has not moved, so the pixel must return to exactly its earlier colour.
        QCOMPARE(Frame().pixelColor(inside), bg);
    }

    void boxEdgesInBallAndStickAndWire() {
        w_->ChooseMenuItem("BoxDrawer1");
        auto* form = w_->findChild<TForm165*>("Form165");
        QVERIFY(form && form->isVisible());
        // A 4 A cube about the origin.
        for (int n = 4; n <= 6; ++n) form->findChild<QScrollBar*>(QString("ScrollBar%1").arg(n))->setValue(40);
        // The scroll bars count tenths of an Angstrom: 40 gives 4.0, which puts the cube's corners
        // at -2 and 2 on each axis.
        QCOMPARE(s_->Scene.BoxEdgeZ, 4.0);
        const QPoint edge = Project(0, -2, 2);  // middle of the edge of corners 0 and 1
        QVERIFY(RedNear(Frame(), edge));
        w_->ChooseMenuItem("Wire1");
        QVERIFY(s_->Mol.StyleWire);
        QVERIFY(RedNear(Frame(), edge));
        form->close();
        // With the box gone the same pixels must lose their red, which shows that the red came
        // from its edge.
        QVERIFY(!RedNear(Frame(), edge));
    }

    void worksheetEraseAndShow() {
        // Text must be present beforehand, or the empty worksheet after the erase would prove
        // nothing.
        QVERIFY(!w_->Worksheet()->Text().isEmpty());
        w_->ChooseMenuItem("EraseWorksheet");
        QVERIFY(w_->Worksheet()->Text().isEmpty());
        w_->Worksheet()->hide();
        w_->ChooseMenuItem("ShowWorksheet");
        QVERIFY(w_->Worksheet()->isVisible());
    }

    void quitInTheMacModeKeepsTheLinuxKey() {
        vxtest::WriteText(dir_.filePath("Vexil.ini").toStdString(), "[AppControl]\r\nLinux=0\r\n");
        s_->Set.WineskinApp = true;
        // The session's value now differs from the Linux=0 in the file, so a quit that saved this
        // key would change the file compared below.
        s_->Set.Linux = true;
        s_->Set.PDB = "/data/pdb";
        w_->ChooseMenuItem("Quit1");
        QVERIFY(!w_->isVisible());
        QCOMPARE(vxtest::ReadAll(dir_.filePath("Vexil.ini").toStdString()), std::string("[AppControl]\r\nLinux=0\r\n"));
        QVERIFY(vxtest::ReadAll(dir_.filePath("CurrDir.ini").toStdString()).find("PDB=/data/pdb") != std::string::npos);
    }
};

QTEST_MAIN(ConstructionAids)
#include "ConstructionAids.moc"
