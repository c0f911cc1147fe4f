// The 5.5 panel's input options on the screen: "Show FMO Input Options" widens
// the panel to show every option of the table in its box, and "Load Water for
// EFP" loads a water shell through the file dialog and switches PCM off.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "fmo/panels/FmoInputOptions.h"
#include "fmo/panels/ui/FmoPanelWindow.h"
#include "session/Session.h"

using namespace vx;

namespace {

// The molecule the panel is opened on: one water with its oxygen at the origin.
const char* kWater =
    "HETATM    1  O   HOH     1       0.000   0.000   0.000\r\n"
    "HETATM    2  H1  HOH     1       0.957   0.000   0.000\r\n"
    "HETATM    3  H2  HOH     1      -0.240   0.927   0.000\r\n"
    "CONECT    1    2    3\r\n"
    "END\r\n";

// The same water shifted by 9 Angstrom along X (0.957 becomes 9.957, -0.240 becomes 8.760), well
// clear of the first.
const char* kShell =
    "ATOM      1  O   HOH A   1       9.000   0.000   0.000  1.00  0.00           O\r\n"
    "ATOM      2  H1  HOH A   1       9.957   0.000   0.000  1.00  0.00           H\r\n"
    "ATOM      3  H2  HOH A   1       8.760   0.927   0.000  1.00  0.00           H\r\n"
    "END\r\n";

// The caption of the nearest group box holding `w`.
QString BoxOf(QWidget* w) {
    // Starts at the parent, so a group box passed in reports the box around it and not itself. The
    // innermost box wins when boxes are nested.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* g = qobject_cast<QGroupBox*>(p)) return g->title();
    // No group box above `w`; an untitled box gives the same empty string.
    return {};
}

}  // namespace

class FmoInputOptionsWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void optionsInTheirBoxesAndWaterForEfp() {
        const QString path = dir_.filePath("water.pdb");
        QVERIFY(vxtest::WriteFile(path, kWater));
        w_->CommandLineWakeUp(path);
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        panel->findChild<QCheckBox*>("CheckBox1")->click();  // "Show FMO Input Options"
        // The width is polled with events running, so the panel may take a moment to widen.
        QTRY_VERIFY(panel->width() >= s_->Set.F156_W2);
        QVERIFY(panel->findChild<QWidget*>("GroupBox1")->isVisible());

        for (const OptionRow& row : FmoOptionRows55()) {
            auto* w = panel->findChild<QWidget*>(row.Name);
            QVERIFY2(w, row.Name);
            // Box has three cases: a title means a box of its own, an empty string means directly
            // in the large options box, and null means outside that box. In the null case `want`
            // is not used, as only the large box is ruled out.
            const QString want = !row.Box ? QString() : *row.Box ? QString(row.Box) : QString(" FMO Input Options ");
            if (row.Box) QCOMPARE(BoxOf(w), want);
            else QVERIFY2(BoxOf(w) != " FMO Input Options ", row.Name);  // the left half
        }
        // The state before a shell is loaded; loading turns CheckBox18 on and ComboBox1 off, as
        // checked below.
        QVERIFY(!panel->findChild<QWidget*>("CheckBox18")->isEnabled());
        QVERIFY(panel->findChild<QWidget*>("ComboBox1")->isEnabled());

        const QString shell = dir_.filePath("shell.pdb");
        QVERIFY(vxtest::WriteFile(shell, kShell));
        // The answer for the file dialog has to be queued before the click that asks for it.
        s_->scripted().fileNames.push_back(shell.toStdString());
        auto* load = panel->findChild<QAbstractButton*>("Button21");
        QVERIFY(load && load->isEnabled());
        load->click();
        QCOMPARE(load->text(), QString("Reset Water for EFP"));
        // The label shows the file name without its folder.
        QCOMPARE(panel->findChild<QLabel*>("Label35")->text(), QString("shell.pdb"));
        QVERIFY(!panel->findChild<QWidget*>("CheckBox8")->isEnabled());
        QVERIFY(!panel->findChild<QWidget*>("ComboBox1")->isEnabled());
        QVERIFY(panel->findChild<QWidget*>("CheckBox18")->isEnabled());

        panel->close();
        // The closed panel is destroyed, not just hidden, so `panel` must not be used from here
        // on. The retry leaves time for the deletion, and the menu entry must then be available
        // again.
        QTRY_VERIFY(!w_->findChild<TFmoPanelWindow*>("Form156"));
        QVERIFY(s_->Menu.Enabled("FMOInput1"));
    }
};

QTEST_MAIN(FmoInputOptionsWindow)
#include "FmoInputOptionsWindow.moc"
