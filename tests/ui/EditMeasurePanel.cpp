// The " Edit and Measure Molecule " panel hosted alone, as the local structure
// definer will host it: typed atom numbers run the checked mode on "Execute"
// and the fields are emptied.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/MainWindow.h"
#include "edit/ui/EditMeasurePanel.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Two carbons 1.540 apart on the X axis, so the distance the panel should report can be read
// straight off the coordinates.
const char* kEthane =
    "HETATM    1  C1  ETH     1       0.000   0.000   0.000\r\n"
    "HETATM    2  C2  ETH     1       1.540   0.000   0.000\r\n"
    "CONECT    1    2\r\nCONECT    2    1\r\nEND\r\n";

}  // namespace

class EditMeasurePanelTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test slot and cleanup after it, even when a failed QVERIFY has
    // left the slot early.
    void init() {
        QVERIFY(OpenMainWindow(600, 500));
        CreateApplicationForms(*w_);
    }
    void cleanup() { CloseMainWindow(); }

    void typedAtomsOpenTheModificationPanel() {
        const QString path = dir_.filePath("ethane.pdb");
        QVERIFY(vxtest::WriteFile(path, kEthane));
        w_->CommandLineWakeUp(path);
        s_->Modes.LSVControlOpen = true;
        w_->ChooseMenuItem("MoveGroupAlongBond1");
        s_->Modes.DefinerPanel.ButtonEnabled = true;
        QWidget host;
        // The panel reaches its state through the function passed in, here the definer's
        // ModePanel, and the names passed are the object names that findChild looks up below.
        // `host` owns the panel and lives on the stack, so both are gone at the end of the slot,
        // before cleanup closes the main window.
        auto* panel = new EditMeasurePanel(*w_, [](Session& s) -> ModePanel& { return s.Modes.DefinerPanel; },
                                           {"Edit3", "Edit4", "Edit5", "Edit6"}, "Label18", "Button3", &host);
        host.show();
        QCOMPARE(panel->findChild<QLabel*>("Label18")->text(), QString("Move G. along B."));
        auto* atom1 = panel->findChild<QLineEdit*>("Edit3");
        auto* atom2 = panel->findChild<QLineEdit*>("Edit4");
        QVERIFY(atom1->isEnabled() && atom2->isEnabled());
        // This mode works on two atoms, so the third field stays off.
        QVERIFY(!panel->findChild<QLineEdit*>("Edit5")->isEnabled());
        QTest::keyClicks(atom1, "1");
        QTest::keyClicks(atom2, "2");
        QTest::mouseClick(panel->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QVERIFY(s_->AnglePanel.Visible);
        // 1.540 - 0.000, compared as text, so the dropped trailing zero counts too.
        QCOMPARE(QString::fromStdString(s_->AnglePanel.Edit3), QString("1.54"));
        QVERIFY(atom1->text().isEmpty() && atom2->text().isEmpty());
    }
};

QTEST_MAIN(EditMeasurePanelTest)
#include "EditMeasurePanel.moc"
