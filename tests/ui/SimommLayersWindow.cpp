// The SIMOMM layer window as the user meets it: four atoms loaded, the
// GAMESS (US) dialog open, Calculations > "SIMOMM Layers", every atom made
// high, "Low" checked and two atoms clicked in the main view, "Apply": the
// high-layer list holds the other two and the dialog's "SIMOMM" box is ticked.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "gamess/ui/GamessOptionsWindow.h"
#include "gamess/ui/SimommLayersWindow.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

namespace {

const char* kChain =
    "HETATM    1  C1  CHN     1      -4.500   0.000   0.000\r\n"
    "HETATM    2  C2  CHN     1      -1.500   0.000   0.000\r\n"
    "HETATM    3  C3  CHN     1       1.500   0.000   0.000\r\n"
    "HETATM    4  C4  CHN     1       4.500   0.000   0.000\r\n"
    "END\r\n";

}  // namespace

class SimommLayersWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT


private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        const QString path = dir_.filePath("chain.pdb");
        QVERIFY(vxtest::WriteFile(path, kChain));
        w_->CommandLineWakeUp(path);
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
    }
    void cleanup() { CloseMainWindow(); }

    void twoAtomsClickedInLowLeaveTheOtherTwoInTheList() {
        auto* dialog = vxtest::WindowOpenedBy<TForm12>(*w_, "WinGamess1", "Form12");
        QVERIFY(dialog);
        auto* simomm = dialog->findChild<QCheckBox*>("CheckBox11");
        QVERIFY(simomm && !simomm->isChecked() && !simomm->isEnabled());

        auto* form = vxtest::WindowOpenedBy<TForm101>(*w_, "SIMOMMLayers1", "Form101");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("SIMOMM Layers Specification"));
        QVERIFY(form->findChild<QRadioButton*>("RadioButton1")->isChecked());
        QVERIFY(s_->Scene.SimommPickMode && s_->PickConsumers.SimommPickMode);
        // Chosen again: the same window in front.
        w_->ChooseMenuItem("SIMOMMLayers1");
        QCOMPARE(w_->findChildren<TForm101*>("Form101").size(), qsizetype(1));

        vxtest::PressButton(form, "Button2");  // "Reset All to High Layer"
        QCOMPARE(s_->Mol.SimommLayer, (std::vector<std::string>(4, "H")));
        vxtest::PressButton(form, "RadioButton2");  // "Low"
        QVERIFY(form->findChild<QRadioButton*>("RadioButton2")->isChecked());
        ClickAtom(2);
        ClickAtom(4);
        QCOMPARE(s_->Mol.SimommLayer, (std::vector<std::string>{"H", "L", "H", "L"}));

        vxtest::PressButton(form, "Button3");  // "Apply"
        QCOMPARE(s_->Mol.SimommMMAtomList, (StringList{"1,3"}));
        QTRY_VERIFY(!w_->findChild<TForm101*>("Form101"));
        QVERIFY(!s_->Scene.SimommPickMode && !s_->PickConsumers.SimommPickMode);
        QVERIFY(simomm->isEnabled() && simomm->isChecked());

        // A click after the window closed marks nothing.
        ClickAtom(1);
        QCOMPARE(s_->Mol.SimommLayer[0], std::string("H"));
    }

    void cancelPutsTheMarksBack() {
        auto* form = vxtest::WindowOpenedBy<TForm101>(*w_, "SIMOMMLayers1", "Form101");
        QVERIFY(form);
        ClickAtom(3);
        QCOMPARE(s_->Mol.SimommLayer, (std::vector<std::string>{"L", "L", "H", "L"}));
        vxtest::PressButton(form, "Button4");  // "Cancel"
        QTRY_VERIFY(!w_->findChild<TForm101*>("Form101"));
        QCOMPARE(s_->Mol.SimommLayer, (std::vector<std::string>(4, "L")));
        QVERIFY(s_->Mol.SimommMMAtomList.empty());
    }
};

QTEST_MAIN(SimommLayersWindow)
#include "SimommLayersWindow.moc"
