// A window takes the state of its controls however it changes: a click, the
// keyboard, an assistive tool (the accessibility interface) or a program.
// Boxes set through the accessibility interface in three windows decide what
// the next button does ("Apply", "Make", the cube sequence), and controls set
// by code in other windows keep their state through the main window's refresh,
// which writes every window's state back into its controls.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>

#include "session/JobFolders.h"
#include "session/MenuTable.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/ExternalProgramsWindow.h"
#include "inputs/ui/GaussianUtilitiesWindow.h"
#include "inputs/ui/TinkerForceFieldWindow.h"

using namespace vx;

namespace {

// Writes `text` as the value of a text box, as an assistive tool does.
void SetThroughAccessibility(QLineEdit* e, const QString& text) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
    QVERIFY(a);
    a->setText(QAccessible::Value, text);
    QCOMPARE(e->text(), text);
}

// Toggles a check box or radio button, as an assistive tool does.
void ToggleThroughAccessibility(QAbstractButton* b) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    QVERIFY(a && a->actionInterface());
    QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    const bool was = b->isChecked();
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(b->isChecked(), !was);
}

bool Logged(const Session& s, const std::string& part) {
    const auto lines = s.log.Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

class StateFollowsControls : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(800, 600)); }
    void cleanup() { CloseMainWindow(); }

    void assistiveChangesReachTheNextButton() {
        // Preferences > External Programs: the TINKER parameter file set in
        // its box is what "Apply" keeps.
        const QString prm = dir_.filePath("params/oplsaal.prm");
        QVERIFY(QDir().mkpath(dir_.filePath("params")));
        QVERIFY(vxtest::WriteFile(prm, "parameters\n"));
        auto* programs = vxtest::WindowOpenedBy<TForm9>(*w_, "LocationofExternalPrograms1", "Form9");
        QVERIFY(programs);
        SetThroughAccessibility(programs->findChild<QLineEdit*>("Edit4"), prm);
        s_->scripted().messages.clear();
        QTest::mouseClick(programs->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(s_->Set.TinkerPrm, dir_.filePath("params").toStdString());
        QCOMPARE(s_->Set.TinkerPrmName, std::string("oplsaal.prm"));
        for (const std::string& m : s_->scripted().messages)
            QVERIFY2(m.find("Tinker parameter") == std::string::npos, m.c_str());
        programs->close();

        // The TINKER input maker: the force field and the base name chosen
        // that way are what "Make" writes.
        QVERIFY(QDir().mkpath(dir_.filePath("tinker")));
        s_->Set.TinkerBase = dir_.filePath("tinker").toStdString();
        auto* tinker = vxtest::WindowOpenedBy<TForm60>(*w_, "AMBERInputFileMaker1", "Form60");
        QVERIFY(tinker);
        tinker->findChild<QLineEdit*>("Edit1")->setText(
            QString::fromStdString(vxtest::TestData("tinker_dipeptide.pdb").string()));
        tinker->findChild<QLineEdit*>("Edit2")->setText(
            QString::fromStdString(vxtest::TestData("tinker_dipeptide_saved.pdb").string()));
        ToggleThroughAccessibility(tinker->findChild<QRadioButton*>("RadioGroup1_2"));
        auto* make = tinker->findChild<QPushButton*>("Button3");
        QCOMPARE(make->text(), QString("Make TINKER-OPLSAAL Input, bat and key"));
        SetThroughAccessibility(tinker->findChild<QLineEdit*>("Edit3"), "Dipeptide");
        QVERIFY(make->isEnabled());
        QTest::mouseClick(make, Qt::LeftButton);
        QVERIFY(!Logged(*s_, "No job files were written"));
        const QString folder = QString::fromStdString(JobFolder(*s_, vx::JobProgram::TINKER).string());
        QVERIFY(!QFile::exists(folder + "/Oplsaal.xyz"));
        QFile xyz(folder + "/Dipeptide.xyz");
        QVERIFY(xyz.open(QIODevice::ReadOnly));
        QVERIFY(xyz.readLine().contains("TINKER-OPLSAAL input file"));
        tinker->close();

        // Gaussian Utilities: "Generate Sequential Cube MOs" opens the range
        // of orbitals to cube.
        const QString fchk = dir_.filePath("w.fchk");
        QVERIFY(vxtest::WriteFile(fchk, "w\nSP RHF STO-3G\nNumber of basis functions                  I                7\n"));
        auto* utilities = vxtest::WindowOpenedBy<TForm37>(*w_, "GaussianUtilities1", "Form37");
        QVERIFY(utilities);
        s_->scripted().fileNames = {fchk.toStdString()};
        QTest::mouseClick(utilities->findChild<QPushButton*>("Button4"), Qt::LeftButton);
        auto* from = utilities->findChild<QComboBox*>("ComboBox6");
        auto* to = utilities->findChild<QComboBox*>("ComboBox7");
        QVERIFY(!from->isEnabled() && !to->isEnabled());
        ToggleThroughAccessibility(utilities->findChild<QCheckBox*>("CheckBox6"));
        QVERIFY(from->isEnabled() && to->isEnabled());
        QCOMPARE(to->count(), 7);
        QVERIFY(utilities->Form.CheckBox6);
    }

    // Each control set by code keeps its new state when the main window's
    // refresh mirrors every window's state into its controls.
    void controlsSetByCodeSurviveTheRefresh() {
        enum class Set { Text, Toggle };
        struct Row {
            const char* Opener;  // a menu item, or a form name ("Form..")
            const char* FormName;
            const char* Control;
            Set How;
        };
        const Row rows[] = {
            {"Form42", "Form42", "Edit1", Set::Text},
            {"Form42", "Form42", "CheckBox2", Set::Toggle},
            {"IsosurfaceProperties1", "Form26", "RadioButton2", Set::Toggle},
            {"MOProperties", "Form24", "RadioButton2", Set::Toggle},
            {"ShowCaptureScreenButton1", "Form47", "RadioButton2", Set::Toggle},
            {"ShowCaptureScreenButton1", "Form47", "Edit1", Set::Text},
            {"MetaballOption1", "Form164", "CheckBox1", Set::Toggle},
            {"ViewAlong3DLissajousCurve1", "Form141", "Edit1", Set::Text},
            {"Form128", "Form128", "CheckBox1", Set::Toggle},
            {"Form29", "Form29", "RadioButton2", Set::Toggle},
            {"Form32", "Form32", "RadioButton3", Set::Toggle},
            {"FindContactingWater1", "Form131", "Edit1", Set::Text},
            {"AddHydrogenAtomstoPDBData1", "Form112", "CheckBox1", Set::Toggle},
            {"TranslatetoCenter1", "Form129", "ComboBox1", Set::Text},
        };
        // "Isosurface Properties" opens while there is a density grid.
        s_->Orbitals.CubeDensityLoaded = true;
        EnableAsWaitedFor(*s_, "IsosurfaceProperties1");
        QStringList lost;
        for (const Row& r : rows) {
            const QString what = QString("%1 %2").arg(r.FormName, r.Control);
            if (QString(r.Opener).startsWith("Form")) s_->ShowForm(r.Opener);
            else w_->Action(r.Opener)->trigger();
            auto* form = w_->findChild<QWidget*>(r.FormName, Qt::FindDirectChildrenOnly);
            QVERIFY2(form && QTest::qWaitForWindowExposed(form), qPrintable(what));
            QWidget* control = form->findChild<QWidget*>(r.Control);
            QVERIFY2(control, qPrintable(what));
            if (auto* combo = qobject_cast<QComboBox*>(control)) control = combo->lineEdit();
            if (r.How == Set::Text) {
                auto* e = qobject_cast<QLineEdit*>(control);
                QVERIFY2(e, qPrintable(what));
                e->setText("37");
                w_->MirrorWindows();
                if (e->text() != "37") lost << what + " reads \"" + e->text() + "\"";
            } else {
                auto* b = qobject_cast<QAbstractButton*>(control);
                QVERIFY2(b && b->isEnabled(), qPrintable(what));
                const bool on = !b->isChecked();
                b->setChecked(on);
                w_->MirrorWindows();
                if (b->isChecked() != on) lost << what;
            }
            // The next row may open the same window afresh.
            const bool deleted = form->testAttribute(Qt::WA_DeleteOnClose);
            QPointer<QWidget> open(form);
            form->close();
            if (deleted) QTRY_VERIFY(open.isNull());
        }
        QVERIFY2(lost.isEmpty(), qPrintable("lost: " + lost.join(", ")));
    }
};

QTEST_MAIN(StateFollowsControls)
#include "StateFollowsControls.moc"
