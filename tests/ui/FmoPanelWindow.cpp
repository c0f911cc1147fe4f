// The FMO control panel as the user meets it: two waters loaded, the FMO menu
// item opens the panel of the configured version, "Reset and Find Initial
// Fractioning Points" marks the points and enables the definition buttons,
// expert mode with "Define Domain", "Find Group Member and Charge in Each
// Fragment" defines the fragments and widens the panel, "Cancel" takes
// everything back, and a new load closes an open panel; on propanal two
// typed atom numbers and "Define" set a bond fractioning point (a carbonyl
// carbon refused with its box), and the definition goes out to a ".def" file
// and comes back after "Reset" through the file dialog; on the B-DNA
// dodecamer "Nucleotide" marks the phosphate cuts and the definition follows;
// "Make FMO Input" on a methyl radical asks first and writes only on Yes.
// The arrow keys move the choice of a radio set, which Tab stops at once.
// After a definition every control Tab reaches has a name of its own.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "fmo/panels/ui/FmoPanelWindow.h"
#include "render/Overlays.h"
#include "session/Session.h"

using namespace vx;

namespace {

const char* kWaters =
    "HETATM    1  O   HOH     1       0.000   0.000   0.000\r\n"
    "HETATM    2  H1  HOH     1       0.957   0.000   0.000\r\n"
    "HETATM    3  H2  HOH     1      -0.240   0.927   0.000\r\n"
    "HETATM    4  O   HOH     2       5.000   0.000   0.000\r\n"
    "HETATM    5  H1  HOH     2       5.957   0.000   0.000\r\n"
    "HETATM    6  H2  HOH     2       4.760   0.927   0.000\r\n"
    "CONECT    1    2    3\r\n"
    "CONECT    2    1\r\n"
    "CONECT    3    1\r\n"
    "CONECT    4    5    6\r\n"
    "CONECT    5    4\r\n"
    "CONECT    6    4\r\n"
    "END\r\n";

// Propanal: C1 and C2 sp3, C3 the carbonyl carbon.
const char* kPropanal =
    "HETATM    1  C1  LIG     1       0.000   0.000   0.000\r\n"
    "HETATM    2  C2  LIG     1       1.530   0.000   0.000\r\n"
    "HETATM    3  C3  LIG     1       2.040   1.440   0.000\r\n"
    "HETATM    4  O4  LIG     1       1.350   2.430   0.000\r\n"
    "HETATM    5  H5  LIG     1       3.130   1.550   0.000\r\n"
    "HETATM    6  H6  LIG     1      -0.360   1.030   0.000\r\n"
    "HETATM    7  H7  LIG     1      -0.360  -0.510   0.890\r\n"
    "HETATM    8  H8  LIG     1      -0.360  -0.510  -0.890\r\n"
    "HETATM    9  H9  LIG     1       1.890  -0.510   0.890\r\n"
    "HETATM   10  H10 LIG     1       1.890  -0.510  -0.890\r\n"
    "CONECT    1    2    6    7    8\r\n"
    "CONECT    2    1    3    9   10\r\n"
    "CONECT    3    2    4    5\r\n"
    "CONECT    4    3\r\n"
    "CONECT    5    3\r\n"
    "CONECT    6    1\r\n"
    "CONECT    7    1\r\n"
    "CONECT    8    1\r\n"
    "CONECT    9    2\r\n"
    "CONECT   10    2\r\n"
    "END\r\n";

// A water and a methyl radical (9 electrons, an odd singlet fragment).
const char* kWaterAndMethyl =
    "HETATM    1  O   HOH     1       0.000   0.000   0.000\r\n"
    "HETATM    2  H1  HOH     1       0.957   0.000   0.000\r\n"
    "HETATM    3  H2  HOH     1      -0.240   0.927   0.000\r\n"
    "HETATM    4  C   MET     2       5.000   0.000   0.000\r\n"
    "HETATM    5  H1  MET     2       6.080   0.000   0.000\r\n"
    "HETATM    6  H2  MET     2       4.460   0.935   0.000\r\n"
    "HETATM    7  H3  MET     2       4.460  -0.935   0.000\r\n"
    "CONECT    4    5    6    7\r\n"
    "CONECT    5    4\r\n"
    "CONECT    6    4\r\n"
    "CONECT    7    4\r\n"
    "CONECT    1    2    3\r\n"
    "CONECT    2    1\r\n"
    "CONECT    3    1\r\n"
    "END\r\n";

}  // namespace

class FmoPanelWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    static void Press(QWidget* w, const char* name) {
        auto* b = w->findChild<QAbstractButton*>(name);
        QVERIFY(b);
        QVERIFY2(b->isEnabled(), name);
        b->click();
    }
    static bool Enabled(QWidget* w, const char* name) {
        auto* c = w->findChild<QWidget*>(name);
        return c && c->isEnabled();
    }
    void Load() {
        const QString path = dir_.filePath("waters.pdb");
        QVERIFY(vxtest::WriteFile(path, kWaters));
        w_->CommandLineWakeUp(path);
        QCOMPARE(s_->Mol.MaxAtmNum, 6);
    }

    // The model of `text` loaded from `name`, the 5.5 panel opened and reset.
    void ResetOn(const char* name, const char* text, int atoms, TFmoPanelWindow*& panel) {
        const QString path = dir_.filePath(name);
        QVERIFY(vxtest::WriteFile(path, text));
        w_->CommandLineWakeUp(path);
        QCOMPARE(s_->Mol.MaxAtmNum, atoms);
        panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        Press(panel, "Button7");  // "Reset and Find Initial Fractioning Points"
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        Load();
    }
    void cleanup() { CloseMainWindow(); }

    void resetDefineDomainAndCancel() {
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        QCOMPARE(panel->windowTitle(), QString("FMO 5.5 (Gamess)  Control Panel "));
        QVERIFY(s_->Windows.FMOPanelOpen);
        QVERIFY(!s_->Menu.Enabled("FMOInput1"));
        // The configured size is where it starts; every control shows.
        QVERIFY(panel->width() >= s_->Set.F156_W1);
        QVERIFY(!panel->findChild<QWidget*>("GroupBox1")->isVisible());
        QVERIFY(!Enabled(panel, "Button4") && !Enabled(panel, "Button3") && Enabled(panel, "Button7"));

        Press(panel, "Button7");  // "Reset and Find Initial Fractioning Points"
        QVERIFY(s_->log.Contains("Number of FMO Initial Fragment : 2"));
        QCOMPARE(s_->Mol.FragMarkC, (std::vector<std::string>{"C", "", "", "C", "", ""}));
        QVERIFY(Enabled(panel, "Button4") && Enabled(panel, "Edit3") && !Enabled(panel, "Button3"));
        QVERIFY(s_->PickConsumers.EchoPickToFMOPanel);

        Press(panel, "CheckBox10");  // "Expert Mode"
        QVERIFY(Enabled(panel, "Button23") && Enabled(panel, "ComboBox19"));
        Press(panel, "Button23");  // "Define Domain": domains end at the marked atoms 1 and 4
        QCOMPARE(s_->log.Lines().back(), std::string("NumDom : 3"));
        QCOMPARE(s_->Fmo.Panel->DomList.back(), (StringList{"5", "6"}));

        Press(panel, "Button2");  // "Cancel"
        QTRY_VERIFY(!w_->findChild<TFmoPanelWindow*>("Form156"));
        QCOMPARE(s_->Mol.FragMarkC, std::vector<std::string>(6));
        QVERIFY(s_->Menu.Enabled("FMOInput1"));
        QVERIFY(!s_->Windows.FMOPanelOpen && !s_->Fmo.Panel);
        QVERIFY(s_->Ini("WinPos.ini").ValueExists("Form156", "F156_T"));
    }

    void theDefinitionEnablesTheInputAndWidensThePanel() {
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        Press(panel, "Button7");
        QVERIFY(!Enabled(panel, "Button8"));
        // No finder: the definition goes on without fractioning points.
        s_->Fmo.Panel->Button3.Enabled = true;
        panel->Mirror();
        Press(panel, "Button3");  // "Find Group Member and Charge in Each Fragment"
        QVERIFY(s_->log.Contains("### No Fractioning Point Defined ###"));
        QVERIFY(s_->log.Contains("*** Number of Fragment :  2"));
        QCOMPARE(s_->log.Lines().back(), std::string("Find Group Member and Charge in Each Fragment : Done"));
        QCOMPARE(s_->Fmo.FMO_FragName, (std::vector<std::string>{"HOH1", "HOH2"}));
        QVERIFY(Enabled(panel, "Button8") && Enabled(panel, "Button3") && Enabled(panel, "Button7"));
        QVERIFY(panel->findChild<QCheckBox*>("CheckBox1")->isChecked());
        QTRY_VERIFY(panel->width() >= s_->Set.F156_W2);
        QVERIFY(panel->findChild<QWidget*>("GroupBox1")->isVisible());
        QVERIFY(s_->Menu.Enabled("FindNeighboringFragments1"));
    }

    // The option rules reach the widgets: "cc-pVTZ" takes "AFO" with expert
    // mode, a DFTB set greys the method lists and offers "UFF".
    void optionRulesShowInTheWidgets() {
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        const auto choose = [&](const char* name, int index) {
            auto* box = panel->findChild<QComboBox*>(name);
            QVERIFY2(box, name);
            box->setCurrentIndex(index);
        };
        choose("ComboBox5", 8);  // "cc-pVTZ"
        QTRY_VERIFY(panel->findChild<QRadioButton*>("RadioGroup5_1")->isChecked());
        QVERIFY(!panel->findChild<QRadioButton*>("RadioGroup5_0")->isChecked());
        QVERIFY(panel->findChild<QCheckBox*>("CheckBox10")->isChecked());
        QVERIFY(Enabled(panel, "ComboBox19"));

        choose("ComboBox34", 1);  // "3OB-3-1"
        for (const char* name : {"ComboBox4", "ComboBox5", "ComboBox15", "ComboBox21", "ComboBox22", "ComboBox28"})
            QTRY_VERIFY2(!Enabled(panel, name), name);
        auto* dispersion = panel->findChild<QComboBox*>("ComboBox18");
        QCOMPARE(dispersion->itemText(dispersion->count() - 1), QString("UFF"));
        QCOMPARE(dispersion->currentText(), QString("None"));
    }

    // "by clicking" Atoms / Bond is a set of radio buttons to a screen
    // reader and the keyboard: Tab stops once in it, the arrow keys move the
    // choice, and the form and the picking follow.
    void arrowKeysMoveTheChoiceOfARadioSet() {
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        Press(panel, "Button7");  // "Reset and Find Initial Fractioning Points"
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel));
        auto* atoms = panel->findChild<QRadioButton*>("RadioGroup4_0");
        auto* bond = panel->findChild<QRadioButton*>("RadioGroup4_1");
        QVERIFY(atoms && bond && atoms->isEnabled() && atoms->isChecked());
        for (QRadioButton* r : {atoms, bond})
            QCOMPARE(QAccessible::queryAccessibleInterface(r)->role(), QAccessible::RadioButton);

        atoms->setFocus(Qt::TabFocusReason);
        QTest::keyClick(atoms, Qt::Key_Right);
        QTRY_VERIFY(bond->isChecked());
        QVERIFY(!atoms->isChecked() && bond->hasFocus());
        QCOMPARE(s_->Fmo.Panel->RadioGroup4.ItemIndex, 1);
        QVERIFY(!s_->View.PickAtomsNotBonds);
        // One Tab stop for the set: Tab leaves it, Shift+Tab comes back to the choice.
        QTest::keyClick(bond, Qt::Key_Tab);
        QWidget* next = panel->focusWidget();
        QVERIFY(next && next != atoms && next != bond);
        QTest::keyClick(next, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(panel->focusWidget(), bond);

        QTest::keyClick(bond, Qt::Key_Left);
        QTRY_VERIFY(atoms->isChecked());
        QVERIFY(!bond->isChecked());
        QCOMPARE(s_->Fmo.Panel->RadioGroup4.ItemIndex, 0);
        QVERIFY(s_->View.PickAtomsNotBonds);
    }

    void theFourVersionsOpenTheirOwnPanel() {
        const struct {
            const char* item;
            const char* form;
        } versions[] = {{"UseFMO41GUI1", "Form140"}, {"UseFMO53GUI1", "Form103"}, {"UseFMO54GUI1", "Form154"}};
        for (const auto& v : versions) {
            w_->ChooseMenuItem(v.item);
            auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", v.form);
            QVERIFY2(panel, v.form);
            Press(panel, "Button7");
            QVERIFY(s_->log.Contains("Number of FMO Initial Fragment : 2"));
            panel->close();
            QTRY_VERIFY(!w_->findChild<TFmoPanelWindow*>(v.form));
            QVERIFY(s_->Menu.Enabled("FMOInput1"));
        }
    }

    // After "Reset", "Peptide" and "Find Group Member and Charge in Each
    // Fragment", pressed through the accessibility interface, a screen reader
    // hears a name of its own for every control Tab reaches (the "Define" and
    // "Undefine" of the bond and of the non-bonded fractioning points among
    // them), on the panel of each version.
    void namesApartAfterTheDefinition() {
        const struct {
            const char* item;
            const char* form;
        } versions[] = {{"UseFMO55GUI1", "Form156"}, {"UseFMO54GUI1", "Form154"}, {"UseFMO53GUI1", "Form103"},
                        {"UseFMO41GUI1", "Form140"}};
        for (const auto& v : versions) {
            w_->ChooseMenuItem(v.item);
            auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", v.form);
            QVERIFY2(panel, v.form);
            // Each press waits for the button the last one enabled.
            for (const char* name : {"Button7", "Button4", "Button3"}) {
                auto* b = panel->findChild<QAbstractButton*>(name);
                QVERIFY(b);
                QTRY_VERIFY2(b->isEnabled(), name);
                QAccessible::queryAccessibleInterface(b)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
            }
            QTRY_COMPARE(s_->log.Lines().back(), std::string("Find Group Member and Charge in Each Fragment : Done"));
            QMap<QString, QStringList> named;
            for (QWidget* c : panel->findChildren<QWidget*>())
                if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy())
                    named[QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).simplified()]
                        << c->objectName();
            QVERIFY2(!named.contains(""), qPrintable(named.value("").join(", ")));
            for (auto it = named.cbegin(); it != named.cend(); ++it)
                QVERIFY2(it.value().size() == 1, qPrintable(QString(v.form) + ": \"" + it.key() + "\" names " +
                                                             it.value().join(", ")));
            QVERIFY(Enabled(panel, "Button10") && Enabled(panel, "Button16"));
            panel->close();
            QTRY_VERIFY(!w_->findChild<TFmoPanelWindow*>(v.form));
        }
    }

    // The 4.1 panel: "AFO" checks "Expert Mode", the panel grows to its
    // expert height and shows the non-bonded fractioning points.
    void afoShowsTheNonBondedPointsOnTheFourOnePanel() {
        w_->ChooseMenuItem("UseFMO41GUI1");
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form140");
        QVERIFY(panel);
        auto* group = panel->findChild<QGroupBox*>("GroupBox10");
        QVERIFY(group);
        QVERIFY(!group->isVisible());
        Press(panel, "RadioGroup5_1");  // "AFO"
        QTRY_VERIFY(group->isVisible());
        QCOMPARE(group->title(), QString(" Manual Definition of Non-Bonded Fractioning Points "));
        QVERIFY(panel->findChild<QCheckBox*>("CheckBox10")->isChecked());
        QTRY_COMPARE(panel->height(), s_->Set.F140_H2);
        QVERIFY(!Enabled(panel, "CheckBox2"));
        QCOMPARE(s_->log.Lines().back(), "FMO Control Panel       F140_W1 : " + std::to_string(panel->width()) +
                                             "        F140_H2 : " + std::to_string(panel->height()));
        panel->close();
    }

    void typedDefineAndTheDefinitionFile() {
        TFmoPanelWindow* panel = nullptr;
        ResetOn("propanal.pdb", kPropanal, 10, panel);
        QVERIFY(panel);
        auto* bda = panel->findChild<QLineEdit*>("Edit3");
        auto* baa = panel->findChild<QLineEdit*>("Edit4");
        QVERIFY(bda && baa);
        const auto type = [&](const char* a, const char* b) {
            bda->clear();
            QTest::keyClicks(bda, a);
            baa->clear();
            QTest::keyClicks(baa, b);
        };
        // The carbonyl carbon as BDA: the box, no line, no marks.
        const size_t shown = s_->scripted().messages.size();
        type("3", "2");
        Press(panel, "Button10");  // "Define"
        QCOMPARE(s_->scripted().messages.size(), shown + 1);
        QCOMPARE(s_->scripted().messages.back(),
                 std::string("WARNING: Specified fractioning points are invalid.\r\nBond Detached Atom should be sp3 carbon."));
        QVERIFY(!s_->log.Contains("New Fractioning Points : 3 - 2"));
        QCOMPARE(s_->Mol.FragMarkA[1] + s_->Mol.FragMarkA[2], std::string());
        // The sp3 carbon: marked, logged, the definition enabled.
        type("2", "3");
        Press(panel, "Button10");
        QVERIFY(s_->log.Contains("New Fractioning Points : 2 - 3"));
        QCOMPARE(s_->Mol.FragMarkA[1] + s_->Mol.FragMarkA[2], std::string("AB"));
        QCOMPARE(s_->scripted().messages.size(), shown + 1);
        Press(panel, "Button3");  // "Find Group Member and Charge in Each Fragment"
        QCOMPARE(s_->Fmo.NumFrag, 2);
        const std::vector<StringList> fragments = s_->Fmo.FMO_Frag;

        // Out to a file through the dialog, then "Reset" and back in.
        const QString def = dir_.filePath("propanal.def");
        s_->scripted().fileNames = {def.toStdString()};
        Press(panel, "Button6");  // "Save As Def. File"
        QVERIFY(s_->scripted().dialogs.back().starts_with("Save As FMO Fractioning Point Definition File|"));
        const auto contents = [&] {
            QFile file(def);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray written = contents();
        QVERIFY(written.contains("[Bond Fractioning Point] : format 2I10\r\n         2         3\r\n\r\n"));
        // Saved again over it with another name, the question answered "No": the file stays.
        const std::string name = s_->Fmo.FMO_FragName[0];
        s_->Fmo.FMO_FragName[0] = "Other";
        s_->scripted().fileNames = {def.toStdString()};
        Press(panel, "Button6");
        QCOMPARE(s_->scripted().questions.back(), std::string("propanal.def already exists. Overwrite?"));
        QCOMPARE(contents(), written);
        s_->Fmo.FMO_FragName[0] = name;
        Press(panel, "Button7");  // "Reset and Find Initial Fractioning Points"
        QCOMPARE(s_->Mol.FragMarkA[1] + s_->Mol.FragMarkA[2], std::string());
        QVERIFY(!Enabled(panel, "Button3"));
        s_->scripted().fileNames = {def.toStdString()};
        Press(panel, "Button5");  // "Load Def. File"
        QVERIFY(s_->scripted().dialogs.back().starts_with("Load FMO Fractioning Point Definition File|"));
        QCOMPARE(s_->Mol.FragMarkA[1] + s_->Mol.FragMarkA[2], std::string("AB"));
        QVERIFY(Enabled(panel, "Button3"));
        Press(panel, "Button3");
        QCOMPARE(s_->Fmo.FMO_Frag, fragments);

        // A residue sequence file names itself under the button.
        const QString rsq = dir_.filePath("propanal.rsq");
        QVERIFY(vxtest::WriteFile(rsq, "    1  LIG    1\r\n"));
        s_->scripted().fileNames = {rsq.toStdString()};
        Press(panel, "Button20");  // "Load RSQ File"
        QTRY_COMPARE(panel->findChild<QLabel*>("Label31")->text(), QString("propanal.rsq"));
    }

    void nucleotideThenTheDefinition() {
        const auto path = vxtest::SharedData("pdb/bdna.pdb");
        if (!std::filesystem::exists(path)) QSKIP("shared data absent");
        w_->CommandLineWakeUp(QString::fromStdString(path.string()));
        QVERIFY(s_->Mol.MaxAtmNum > 700);
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        QVERIFY(panel->findChild<QCheckBox*>("CheckBox25") && panel->findChild<QCheckBox*>("CheckBox6"));
        Press(panel, "Button7");  // "Reset and Find Initial Fractioning Points"
        Press(panel, "Button1");  // "Nucleotide"
        QVERIFY(s_->log.Contains("*** 22 Fractioning Points : Found"));
        QVERIFY(Enabled(panel, "Button3") && Enabled(panel, "Button1") && Enabled(panel, "Button14"));
        // 22 red and 22 yellow boxes in the view.
        int red = 0, yellow = 0;
        for (const LineVertex& v : FractioningPointMarks(*s_)) {
            if (v.Color[0] == 1 && v.Color[1] == 0) ++red;
            if (v.Color[0] == 1 && v.Color[1] == 1) ++yellow;
        }
        QCOMPARE(red, 22 * 24);
        QCOMPARE(yellow, 22 * 24);
        Press(panel, "Button3");  // "Find Group Member and Charge in Each Fragment"
        QCOMPARE(s_->Fmo.NumFrag, 24);
        QVERIFY(Enabled(panel, "Button8"));
    }

    // "Make FMO Input" on an odd-electron fragment: the box first; No leaves
    // no file, Yes writes the deck.
    void anOddElectronFragmentAsksBeforeTheDeck() {
        TFmoPanelWindow* panel = nullptr;
        ResetOn("methyl.pdb", kWaterAndMethyl, 7, panel);
        QVERIFY(panel);
        Press(panel, "Button14");  // "Skip"
        Press(panel, "Button3");   // "Find Group Member and Charge in Each Fragment"
        QVERIFY(s_->log.Contains("Fragment  #2  :  [ 9 Electrons ] Charge=0 Multiplicity=1"));
        const QString deck = dir_.filePath("methyl.inp");
        for (const bool yes : {false, true}) {
            s_->scripted().questions.clear();
            s_->scripted().fileNames = {deck.toStdString()};
            s_->scripted().answers = {yes ? Answer::Yes : Answer::No};
            Press(panel, "Button8");  // "Make FMO Input"
            QCOMPARE(s_->scripted().questions.size(), size_t(1));
            QVERIFY(s_->scripted().questions[0].starts_with("GAMESS will stop on this input: the electrons of 1 "
                                                            "fragment do not fit"));
            QCOMPARE(QFile::exists(deck), yes);
        }
        QCOMPARE(s_->log.Lines().back(), std::string("Make FMO Input : Done"));
    }

    void aNewLoadClosesThePanel() {
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        Press(panel, "Button7");
        Load();
        QTRY_VERIFY(!w_->findChild<TFmoPanelWindow*>("Form156"));
        QVERIFY(!s_->Windows.FMOPanelOpen && !s_->Fmo.Panel);
        QVERIFY(s_->Menu.Enabled("FMOInput1"));
    }
};

QTEST_MAIN(FmoPanelWindow)
#include "FmoPanelWindow.moc"
