// "Point Mutation" on the screen: opened from FMO > "PDB Utilities" (the item
// disabled while it is open), a hydrogenated peptide read with "Load PDB", a
// residue picked, "Execute" saving through the save dialog with the window
// left open, the rotation bar shown in "Edit2", and a tryptophan written that
// the PDB loader reads with its indole ring bonded. Before a file is loaded
// the grey "To" box refuses every write of an assistive tool.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>
#include <functional>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "prep/ProteinHydrogensTestSupport.h"
#include "io/PdbLoader.h"
#include "prep/ui/PointMutationWindow.h"
#include "common/FileText.h"
#include "session/Session.h"

using namespace vx;

class PointMutationWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void loadPickExecuteAndStayOpen() {
        vxtest::ScriptedRun hydrogens;
        const AddHRun h = hydrogens(vxtest::Peptide({{"ALA"}, {"LYS", {}, "A", 45}, {"ALA"}}));
        QCOMPARE(h.Stop, AddHStop::Done);
        const QString input = dir_.filePath("1abc.pdb");
        QVERIFY(vxtest::WriteFile(input, QByteArray::fromStdString(JoinLines(h.Text, "\r\n") + "\r\n")));

        auto* form = vxtest::WindowOpenedBy<TForm119>(*w_, "PointMutation1", "Form119");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Point Mutation"));
        QVERIFY(!w_->Action("PointMutation1")->isEnabled());
        auto* mutate = form->findChild<QComboBox*>("ComboBox1");
        auto* to = form->findChild<QComboBox*>("ComboBox2");
        auto* execute = form->findChild<QAbstractButton*>("Button2");
        QVERIFY(!mutate->isEnabled() && !to->isEnabled() && !execute->isEnabled());
        QCOMPARE(to->count(), 20);
        QVERIFY(form->findChild<QCheckBox*>("CheckBox4")->isChecked());
        QVERIFY(!form->findChild<QCheckBox*>("CheckBox3")->isChecked());

        s_->scripted().fileNames = {input.toStdString()};
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QVERIFY(mutate->isEnabled() && execute->isEnabled());
        QCOMPARE(mutate->count(), 3);
        mutate->setCurrentIndex(1);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("1abc_K45A"));

        // The bar shows its angle; nothing is written until "Execute".
        auto* bar = form->findChild<QScrollBar*>("ScrollBar1");
        QCOMPARE(bar->minimum(), -180);
        QCOMPARE(bar->maximum(), 180);
        bar->setValue(120);
        QCOMPARE(form->findChild<QLineEdit*>("Edit2")->text(), QString("120"));
        QCOMPARE(form->Form.RotNANB, 120);

        // Once the lists are live the "To" box takes an assistive tool's write.
        vxtest::ListTextBox(to)->setText(QAccessible::Value, "GLY");
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("1abc_K45G"));
        to->setCurrentText("TRP");
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("1abc_K45W"));
        const std::string output = dir_.filePath("1abc_K45W.pdb").toStdString();
        s_->scripted().fileNames = {output};
        QTest::mouseClick(execute, Qt::LeftButton);
        QCOMPARE(s_->log.Lines().back(), std::string("*** Point Mutation : Done"));
        QVERIFY(form->isVisible());
        QVERIFY(execute->isEnabled());
        // The indole: every ring atom bonded to two or three ring atoms.
        StringList written;
        QVERIFY(LoadLines(output, written));
        Session loaded{dir_.path().toStdString()};
        loaded.Load.CurrentFileName = output;
        LoadPDB(loaded);
        const Molecule& m = loaded.Mol;
        std::vector<int> ring;  // atom numbers, from 1
        for (int i = 0; i < m.MaxAtmNum; ++i) {
            const std::string n = Trim(m.AtomName[size_t(i)].str());
            if (m.AtomRecordName[size_t(i)] != "TER" &&
                (n == "CG" || n == "CD1" || n == "CD2" || n == "NE1" || n == "CE2" || n == "CE3" || n == "CZ2" ||
                 n == "CZ3" || n == "CH2"))
                ring.push_back(i + 1);
        }
        QCOMPARE(int(ring.size()), 9);
        int ringBonds = 0;
        for (int b = 0; b < m.BondCount; ++b)
            if (std::count(ring.begin(), ring.end(), m.BondList[0][size_t(b)]) &&
                std::count(ring.begin(), ring.end(), m.BondList[1][size_t(b)]))
                ++ringBonds;
        QCOMPARE(ringBonds, 10);

        form->close();
        QVERIFY(w_->Action("PointMutation1")->isEnabled());
    }

    // With no file loaded the lists are grey: whatever an assistive tool
    // writes to the "To" box, by its text box or the list, its text stays,
    // "Execute" stays grey and nothing is mutated.
    void aGreyToBoxRefusesAnAssistiveTool() {
        auto* form = vxtest::WindowOpenedBy<TForm119>(*w_, "PointMutation1", "Form119");
        QVERIFY(form);
        auto* to = form->findChild<QComboBox*>("ComboBox2");
        auto* execute = form->findChild<QAbstractButton*>("Button2");
        QVERIFY(!to->isEnabled() && !execute->isEnabled());
        QAccessibleInterface* box = vxtest::ListTextBox(to);
        QVERIFY(box);
        QVERIFY(box->state().disabled);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(to);
        const std::vector<std::pair<const char*, std::function<void()>>> writes = {
            {"the box's value", [&] { box->setText(QAccessible::Value, "TRP"); }},
            {"inserted text", [&] { box->editableTextInterface()->insertText(0, "T"); }},
            {"replaced text", [&] { box->editableTextInterface()->replaceText(0, 3, "GLY"); }},
            {"deleted text", [&] { box->editableTextInterface()->deleteText(0, 3); }},
            {"the list's value", [&] { list->setText(QAccessible::Value, "TRP"); }},
        };
        for (const auto& [what, write] : writes) {
            write();
            QCoreApplication::processEvents();
            QVERIFY2(to->currentText() == "ALA" && form->Form.To == "ALA", what);
            QVERIFY2(!execute->isEnabled() && !form->Form.Button2Enabled, what);
        }
        QVERIFY(!s_->log.Contains("is not in the file"));
    }
};

QTEST_MAIN(PointMutationWindow)
#include "PointMutationWindow.moc"
