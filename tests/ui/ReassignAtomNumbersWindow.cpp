// Utilities > "Reassign Atom Numbers": the window opens from the menu with
// "Numeric Labels" checked, atoms clicked in the view fill its table in click
// order, and "Reassign Atom #" reloads the model in the new order under the
// same file name; closing the window unchecks the labels again.
#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "edit/ui/ReassignAtomNumbersWindow.h"
#include "session/Session.h"

using namespace vx;

class ReassignAtomNumbersWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // Clicks the visible part of an atom: its centre, or beside it where its
    // number label covers the centre (a label in front hides the atom from
    // the pick). False when no pixel near it picks it.
    bool Click(int atom) {
        const Molecule& m = s_->Mol;
        const size_t i = size_t(atom - 1);
        w_->View()->repaint();
        const QPoint c = vxtest::ProjectToView(*s_, w_->View(), m.AtomX[i], m.AtomY[i], m.AtomZ[i]);
        for (const QPoint d : {QPoint(0, 0), QPoint(-3, 0), QPoint(0, 3), QPoint(3, 0), QPoint(0, -3), QPoint(-5, 5),
                               QPoint(5, 5), QPoint(-5, -5), QPoint(5, -5)})
            if (w_->View()->PickAt(c + d) == atom) {
                QTest::mouseClick(w_->View(), Qt::LeftButton, Qt::NoModifier, c + d);
                return true;
            }
        return false;
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void clickedAtomsComeFirstInClickOrder() {
        const QString pdb = dir_.filePath("three.pdb");
        QVERIFY(vxtest::WriteFile(pdb,
                                  "HETATM    1  C   MOL     1      -2.000   0.000   0.000\r\n"
                                  "HETATM    2  O   MOL     1       0.000   0.000   0.000\r\n"
                                  "HETATM    3  N   MOL     1       2.000   0.000   0.000\r\n"
                                  "END\r\n"));
        w_->CommandLineWakeUp(pdb);
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
        const QString title = w_->windowTitle();

        auto* form = vxtest::WindowOpenedBy<TForm63>(*w_, "ReassignAtomNumbers", "Form63");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Reassign Atom Numbers"));  // what a screen reader names it
        QVERIFY(w_->Action("ShowAtomNumber1")->isChecked());
        QVERIFY(!w_->Action("ReassignAtomNumbers")->isEnabled());
        auto* grid = form->findChild<QTableWidget*>("StringGrid1");
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 3);

        // Atom 3, then atom 1: they become 1 and 2, the one not clicked 3.
        QVERIFY(Click(3));
        QVERIFY(Click(1));
        QCOMPARE(grid->item(2, 0)->text(), QString("1"));
        QCOMPARE(grid->item(0, 0)->text(), QString("2"));
        QCOMPARE(grid->item(1, 0)->text(), QString());
        auto* button = form->findChild<QPushButton*>("Button1");
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);

        const Molecule& m = s_->Mol;
        QCOMPARE(m.MaxAtmNum, 3);
        QCOMPARE(QString::fromStdString(m.AtomElement[0] + m.AtomElement[1] + m.AtomElement[2]), QString("NCO"));
        QCOMPARE(m.AtomX[0], 2.0);
        QCOMPARE(m.AtomX[1], -2.0);
        QCOMPARE(QString::fromStdString(s_->Load.CurrentFileName), pdb);
        QCOMPARE(w_->windowTitle(), title);
        // The table is emptied for the next round; the labels stay while the window is open.
        QCOMPARE(grid->item(2, 0)->text(), QString());
        QVERIFY(form->isVisible());
        QVERIFY(w_->Action("ShowAtomNumber1")->isChecked());

        form->close();
        QTRY_VERIFY(!w_->Action("ShowAtomNumber1")->isChecked());
        QVERIFY(w_->Action("ReassignAtomNumbers")->isEnabled());
    }
};

QTEST_MAIN(ReassignAtomNumbersWindow)
#include "ReassignAtomNumbersWindow.moc"
