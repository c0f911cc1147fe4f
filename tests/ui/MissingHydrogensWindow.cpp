// "Completion of Missing Hydrogen" on the screen: opened from its menu item,
// "Execute" adds the hydrogens and the view shows them, "Undo" brings the
// bare molecule and its picture back, and closing the window enables the
// item again.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "prep/ui/MissingHydrogensWindow.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Propane's carbons and a water oxygen, as HETATM records.
const char* kBare =
    "HETATM    1  C1  MOL     1      -1.270   0.420   0.000\r\n"
    "HETATM    2  C2  MOL     1       0.000  -0.420   0.000\r\n"
    "HETATM    3  C3  MOL     1       1.270   0.420   0.000\r\n"
    "HETATM    4  O   HOH     2       0.000   2.500   1.000\r\n"
    "CONECT    1    2\r\nCONECT    2    1    3\r\nCONECT    3    2\r\nEND\r\n";

}  // namespace

// Drives the missing-hydrogen window through the real main window, from a file loaded off disk to
// the model's atom count and the drawn picture. Qt Test runs init and cleanup around each test
// slot, so both tests start from a newly opened main window and load the four bare atoms
// themselves.
class MissingHydrogensWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void executeAddsHydrogensAndUndoTakesThemBack() {
        const QString file = dir_.filePath("bare.pdb");
        QVERIFY(vxtest::WriteFile(file, kBare));
        w_->CommandLineWakeUp(file);
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
        // Taken before the window opens, as the reference for both later pictures: the completed
        // one must differ from it, the undone one must equal it.
        const QImage before = vxtest::GrabViewAtWidgetSize(w_->View());

        auto* form = vxtest::WindowOpenedBy<TForm114>(*w_, "CompleteMissingH1", "Form114");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Completion of Missing Hydrogen"));
        QVERIFY(!w_->Action("CompleteMissingH1")->isEnabled());
        auto* check = form->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(check->isEnabled() && check->isChecked());
        QCOMPARE(form->findChild<QLabel*>("Label5")->text(), QString("4"));
        const QString outside = vxtest::ChildOutside(form, false);
        QVERIFY2(outside.isNull(), qPrintable(outside));

        // The run deletes the window, so from the click on, only this guarded pointer may be
        // tested; form itself dangles.
        QPointer<TForm114> alive(form);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        // Retries while events are processed, since the deletion need not be finished when the
        // click returns.
        QTRY_VERIFY(alive.isNull());  // one run closes the window
        QVERIFY(w_->Action("CompleteMissingH1")->isEnabled());
        // Four heavy atoms, then 3, 2 and 3 hydrogens for the CH3-CH2-CH3 chain and 2 for the
        // water oxygen: 14 in all.
        QCOMPARE(s_->Mol.MaxAtmNum, 4 + 3 + 2 + 3 + 2);
        QCOMPARE(w_->Action("Undo1")->text(), QString("Undo -- Complete Missing Hydrogens"));
        const QImage completed = vxtest::GrabViewAtWidgetSize(w_->View());
        QVERIFY(completed != before);

        w_->ChooseMenuItem("Undo1");
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
        QVERIFY(!w_->Action("Undo1")->isEnabled());
        // An exact image comparison, so undo must also leave the orientation, zoom and colours as
        // they were.
        QCOMPARE(vxtest::GrabViewAtWidgetSize(w_->View()), before);
    }

    void closingWithoutARunEnablesTheItem() {
        const QString file = dir_.filePath("bare.pdb");
        QVERIFY(vxtest::WriteFile(file, kBare));
        w_->CommandLineWakeUp(file);
        auto* form = vxtest::WindowOpenedBy<TForm114>(*w_, "CompleteMissingH1", "Form114");
        QVERIFY(form);
        form->close();
        // No events are processed after close(), so the item has to be enabled again within that
        // call.
        QVERIFY(w_->Action("CompleteMissingH1")->isEnabled());
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
    }
};

QTEST_MAIN(MissingHydrogensWindow)
#include "MissingHydrogensWindow.moc"
