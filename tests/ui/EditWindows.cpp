// The windows of the edit modes: "Move Atom" bars move the picked atom and
// its bonds, "Cancel" puts it back; "Change Atom" gives an atom a typed
// symbol; a click in the view with "Delete Atom" chosen in the edit tool box
// deletes the atom under the cursor.
#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <cmath>

#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/MainWindow.h"
#include "edit/Picking.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Methane, the carbon at the origin, hydrogen 2 on +X.
const char* kMethane =
    "HETATM    1  C   MOL     1       0.000   0.000   0.000  1.00  0.00           C\r\n"
    "HETATM    2  H   MOL     1       1.090   0.000   0.000  1.00  0.00           H\r\n"
    "HETATM    3  H   MOL     1      -0.363   1.028   0.000  1.00  0.00           H\r\n"
    "HETATM    4  H   MOL     1      -0.363  -0.514   0.890  1.00  0.00           H\r\n"
    "HETATM    5  H   MOL     1      -0.363  -0.514  -0.890  1.00  0.00           H\r\n"
    "CONECT    1    2    3    4    5\r\n"
    "CONECT    2    1\r\nCONECT    3    1\r\nCONECT    4    1\r\nCONECT    5    1\r\nEND\r\n";

// Index of the bond between atoms `a` and `b`, given by their numbers from 1, or -1 if there is
// none. A bond may be stored in either order, so both are tried; the index also fits BondLength.
int BondOf(const Session& s, int a, int b) {
    for (int k = 0; k < s.Mol.BondCount; ++k) {
        const int p = s.Mol.BondList[0][size_t(k)], q = s.Mol.BondList[1][size_t(k)];
        if ((p == a && q == b) || (p == b && q == a)) return k;
    }
    return -1;
}

}  // namespace

// Each test builds its own Session and then its window. The window is declared second and so
// destroyed first, while the session it refers to still exists. Only the temporary folder is
// shared, and methane.pdb is written afresh each time.
class EditWindows : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A main window with the start-up windows and methane loaded.
    std::unique_ptr<TMainForm> Open(Session& s) {
        auto w = std::make_unique<TMainForm>(s, nullptr, false);
        CreateApplicationForms(*w);
        w->resize(700, 600);
        w->show();
        // QVERIFY returns without a value and cannot be used in a function that returns the
        // window. qFail records the failure instead, and the code carries on from here.
        if (!QTest::qWaitForWindowExposed(w.get())) QTest::qFail("the main window was not shown", __FILE__, __LINE__);
        const QString pdb = dir_.filePath("methane.pdb");
        QFile f(pdb);
        f.open(QIODevice::WriteOnly);
        f.write(kMethane);
        // Closing flushes the buffered text to disk; the loader opens the file by name and could
        // otherwise find it empty or cut short.
        f.close();
        w->CommandLineWakeUp(pdb);
        return w;
    }

    // Searches the whole tree below `form` by object name and type. The result is null when either
    // does not match, and callers use it unchecked.
    template <class T>
    T* Child(QWidget* form, const char* name) {
        return form->findChild<T*>(name);
    }

    // A click on atom `a` at its projected centre.
    void Click(TMainForm& w, const Session& s, int a) {
        // Atom numbers start at 1, the coordinate arrays at 0: atom 2 is AtomX[1].
        const size_t i = size_t(a - 1);
        // repaint() draws at once, where update() would wait for the event loop, so a move made
        // just before is on the screen when the click arrives.
        w.View()->repaint();
        QTest::mouseClick(w.View(), Qt::LeftButton, Qt::NoModifier,
                          vxtest::ProjectToView(s, w.View(), s.Mol.AtomX[i], s.Mol.AtomY[i], s.Mol.AtomZ[i]));
    }

private slots:
    void moveAtomBarsMoveTheAtomAndCancelPutsItBack() {
        Session s(dir_.path().toStdString());
        auto w = Open(s);
        QCOMPARE(s.Mol.MaxAtmNum, 5);
        QWidget* form = w->findChild<QWidget*>("Form19");
        QVERIFY(form);
        QVERIFY(!form->isVisible());  // created hidden at start
        w->ChooseMenuItem("MoveAtom");
        Click(*w, s, 2);
        QVERIFY(form->isVisible());
        QVERIFY(s.Menu.Checked("ShowCoordinateAxis1"));

        auto* barX = Child<QScrollBar>(form, "ScrollBar1");
        auto* editX = Child<QLineEdit>(form, "Edit1");
        barX->setValue(150);
        // A bar step is 0.01 Angstrom: 1.090 + 150 * 0.01 = 2.59. Edit1 shows the shift, 1.5, not
        // the coordinate.
        QVERIFY(std::fabs(s.Mol.AtomX[1] - 2.59) < 1e-9);
        QCOMPARE(editX->text(), QString("1.5"));
        const int b = BondOf(s, 1, 2);
        QVERIFY(b >= 0);
        // The carbon is at the origin and the hydrogen still on the X axis, so the bond length
        // equals the new X. This must be checked before the Y bar moves the atom off the axis.
        QVERIFY(std::fabs(s.Mol.BondLength[size_t(b)] - 2.59) < 1e-9);
        Child<QScrollBar>(form, "ScrollBar2")->setValue(-30);
        QVERIFY(std::fabs(s.Mol.AtomY[1] + 0.3) < 1e-9);

        QTest::mouseClick(Child<QAbstractButton>(form, "Button2"), Qt::LeftButton);  // Cancel
        // Cancel has to undo both bars and recompute the bond length, not just the last change.
        QVERIFY(std::fabs(s.Mol.AtomX[1] - 1.09) < 1e-9);
        QVERIFY(std::fabs(s.Mol.AtomY[1]) < 1e-9);
        QVERIFY(std::fabs(s.Mol.BondLength[size_t(b)] - 1.09) < 1e-9);
        QVERIFY(!form->isVisible());
        QCOMPARE(barX->value(), 0);
        QVERIFY(!s.Menu.Checked("ShowCoordinateAxis1"));
    }

    void anotherPickZeroesTheBarsAndApplyAllowsAFurtherMove() {
        Session s(dir_.path().toStdString());
        auto w = Open(s);
        QWidget* form = w->findChild<QWidget*>("Form19");
        w->ChooseMenuItem("MoveAtom");
        Click(*w, s, 2);
        auto* barX = Child<QScrollBar>(form, "ScrollBar1");
        barX->setValue(100);
        Click(*w, s, 3);  // another atom during the move
        // Picking atom 3 resets the bar without that reset counting as a move; otherwise atom 2
        // would slide back to 1.09 and fail the check below, which expects 1.09 + 1.00 = 2.09.
        QCOMPARE(barX->value(), 0);
        QCOMPARE(Child<QLineEdit>(form, "Edit1")->text(), QString("0.0"));
        QVERIFY(std::fabs(s.Mol.AtomX[1] - 2.09) < 1e-9);  // atom 2 stays where it was moved
        barX->setValue(-100);
        // Atom 3 starts at X = -0.363, and -100 steps take off 1.00.
        QVERIFY(std::fabs(s.Mol.AtomX[2] + 1.363) < 1e-9);  // the bars now move atom 3

        QTest::mouseClick(Child<QAbstractButton>(form, "Button1"), Qt::LeftButton);  // Apply
        QVERIFY(!form->isVisible());
        // The menu item is not chosen again: Apply hides the window but leaves the mode on, so a
        // click alone reopens it.
        Click(*w, s, 3);
        QVERIFY(form->isVisible());
        barX->setValue(-200);
        // -1.363 - 2.00 = -3.363. Counting from the place in the file would give -2.363, and a bar
        // left at -100 by Apply would move the atom only 1 Angstrom further.
        QVERIFY(std::fabs(s.Mol.AtomX[2] + 3.363) < 1e-9);  // 2 Angstrom more from the applied place
    }

    void closeBoxAfterAMoveInvalidatesTheStoredCoordinates() {
        Session s(dir_.path().toStdString());
        auto w = Open(s);
        QWidget* form = w->findChild<QWidget*>("Form19");
        w->ChooseMenuItem("MoveAtom");
        Click(*w, s, 2);
        Child<QScrollBar>(form, "ScrollBar3")->setValue(50);
        // Set by hand after the move, so that closing the window is what has to clear them.
        s.Mol.LongCoordsValid = s.Mol.HasStationaryPoint = true;
        form->close();
        QVERIFY(!form->isVisible());
        QVERIFY(!s.Mol.LongCoordsValid);
        QVERIFY(!s.Mol.HasStationaryPoint);
        QVERIFY(w->findChild<QWidget*>("Form19"));  // hidden, not freed
    }

    void changeAtomGivesTheTypedSymbolAndCancelEndsTheMode() {
        Session s(dir_.path().toStdString());
        auto w = Open(s);
        QWidget* form = w->findChild<QWidget*>("Form13");
        QVERIFY(form && !form->isVisible());
        w->ChooseMenuItem("ChangeAtom");
        Click(*w, s, 1);
        QVERIFY(form->isVisible());
        QVERIFY(Child<QAbstractButton>(form, "RadioButton2")->isChecked());  // "C"

        // Set by hand, together with Undo, to show that Apply resets both.
        s.Mol.FirstMaxAtmNum = 3;  // a two-molecule state
        s.Menu.SetEnabled("Undo1", true);
        QTest::mouseClick(Child<QAbstractButton>(form, "RadioButton12"), Qt::LeftButton);
        QTest::keyClicks(Child<QLineEdit>(form, "Edit1"), "fe");
        QTest::mouseClick(Child<QAbstractButton>(form, "Button1"), Qt::LeftButton);  // Apply
        // The symbol is kept as typed, in lower case. It therefore does not get the radius of "Fe"
        // but that of "X", and the check that the two radii differ keeps the comparison
        // meaningful.
        QCOMPARE(s.Mol.AtomElement[0], std::string("fe"));
        QCOMPARE(s.Mol.AtomBallRadius[0], s.Elements.Of("X").Ball);
        QVERIFY(s.Mol.AtomBallRadius[0] != s.Elements.Of("Fe").Ball);
        QVERIFY(!s.Menu.Enabled("Undo1"));
        QCOMPARE(s.Mol.FirstMaxAtmNum, 0);
        QVERIFY(!form->isVisible());
        // rfind with position 0 tests for a prefix. The atom number fills five columns, then a
        // blank and the new symbol, so the PDB record must have been rewritten along with the
        // arrays.
        QVERIFY(s.Mol.AtomRecordList[0].rfind("HETATM    1 fe", 0) == 0);
        QVERIFY(s.Menu.Checked("ChangeAtom"));  // Apply keeps the mode

        // Cancel is tried on an untouched atom, so the element check at the end shows that nothing
        // was applied on the way out.
        Click(*w, s, 2);
        QVERIFY(form->isVisible());
        QTest::mouseClick(Child<QAbstractButton>(form, "Button2"), Qt::LeftButton);  // Cancel
        QVERIFY(!s.Menu.Checked("ChangeAtom"));
        QVERIFY(!form->isVisible());
        QCOMPARE(s.Mol.AtomElement[1], std::string("H"));
    }

    void toolBoxDeleteAtomThenAClickOnAHydrogen() {
        Session s(dir_.path().toStdString());
        auto w = Open(s);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->ChooseMenuItem("ShowEditToolBox1");
        QWidget* box = w->findChild<QWidget*>("Form41");
        QVERIFY(box && box->isVisible());
        // The menu item is disabled while the tool box is open and comes back when it is closed,
        // as checked at the end.
        QVERIFY(!s.Menu.Enabled("ShowEditToolBox1"));
        QTest::mouseClick(Child<QAbstractButton>(box, "Entry1"), Qt::LeftButton);  // "Delete Atom"
        QVERIFY(s.Menu.Checked("DeleteAtom"));
        w->View()->repaint();
        QTest::mouseClick(w->View(), Qt::LeftButton, Qt::NoModifier,
                          vxtest::ProjectToView(s, w->View(), s.Mol.AtomX[1], s.Mol.AtomY[1], s.Mol.AtomZ[1]));
        // One hydrogen of the five atoms is gone; the undo caption names the step that can be
        // taken back.
        QCOMPARE(s.Mol.MaxAtmNum, 4);
        QCOMPARE(s.Menu["Undo1"].Caption, std::string("Undo -- Delete Atom"));
        box->close();
        QVERIFY(s.Menu.Enabled("ShowEditToolBox1"));
    }
};

// The test class is declared in this source file, so its moc output has to be included here for
// the slots to be found.
QTEST_MAIN(EditWindows)
#include "EditWindows.moc"
