// "Add Hydrogen Atoms to Protein PDB" on the screen: opened from FMO > "PDB
// Utilities" (the item disabled while it is open), its boxes, one run through
// the file dialogs that writes the hydrogenated file beside the input, the
// window closed afterwards with the item enabled again, and the shown
// molecule and its file name untouched.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "prep/ProteinHydrogensTestSupport.h"
#include "prep/ui/AddHydrogenWindow.h"
#include "common/FileText.h"
#include "session/Session.h"

using namespace vx;

namespace {

const char* kShown =
    "HETATM    1  C1  MOL     1      -1.270   0.420   0.000\r\n"
    "HETATM    2  C2  MOL     1       0.000  -0.420   0.000\r\n"
    "CONECT    1    2\r\nCONECT    2    1\r\nEND\r\n";

}  // namespace

class AddHydrogenWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void oneRunWritesTheFileAndCloses() {
        const QString shown = dir_.filePath("shown.pdb");
        QVERIFY(vxtest::WriteFile(shown, kShown));
        w_->CommandLineWakeUp(shown);
        QCOMPARE(s_->Mol.MaxAtmNum, 2);
        QByteArray protein;
        for (const std::string& l : vxtest::Peptide({{"GLY"}, {"ALA"}, {"LYS"}})) protein += l + "\n";
        const QString input = dir_.filePath("prot.pdb");
        QVERIFY(vxtest::WriteFile(input, protein));

        auto* form = vxtest::WindowOpenedBy<TForm112>(*w_, "AddHydrogenAtomstoPDBData1", "Form112");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Add Hydrogen Atoms to Protein PDB"));
        QVERIFY(!w_->Action("AddHydrogenAtomstoPDBData1")->isEnabled());
        QCOMPARE(form->findChild<QLabel*>("Label1")->text(),
                 QString("Added hydrogens will be written in ATOM  record format."));
        const QString outside = vxtest::ChildOutside(form, false);
        QVERIFY2(outside.isNull(), qPrintable(outside));
        const auto box = [&](int n) { return form->findChild<QCheckBox*>(QString("CheckBox%1").arg(n)); };
        QVERIFY(box(1)->isChecked() && !box(2)->isChecked() && !box(4)->isEnabled() && box(8)->isEnabled());
        // "Protonate Asp and Glu" enables its "Ask One by One"; unchecking
        // "Protonate Lys" disables and clears its own.
        box(3)->click();
        QVERIFY(box(4)->isEnabled());
        box(8)->click();
        QVERIFY(box(8)->isChecked());
        box(7)->click();
        QVERIFY(!box(8)->isEnabled() && !box(8)->isChecked());

        const std::string output = dir_.filePath("prot_H.pdb").toStdString();
        s_->scripted().fileNames = {input.toStdString(), output};
        QPointer<TForm112> alive(form);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());  // one run closes the window
        QVERIFY(w_->Action("AddHydrogenAtomstoPDBData1")->isEnabled());
        QCOMPARE(s_->log.Lines().back(), std::string("Done."));
        StringList written;
        QVERIFY(LoadLines(output, written));
        // LYS 3 is neutral: two hydrogens on NZ.
        const std::vector<std::string> lys = vxtest::HydrogenNames(written, "3");
        QCOMPARE(lys.back(), std::string("2HZ"));
        QCOMPARE(s_->Load.CurrentFileName, shown.toStdString());
        QCOMPARE(s_->Mol.MaxAtmNum, 2);
    }

    void closingWithoutARunEnablesTheItem() {
        auto* form = vxtest::WindowOpenedBy<TForm112>(*w_, "AddHydrogenAtomstoPDBData1", "Form112");
        QVERIFY(form);
        form->close();
        QVERIFY(w_->Action("AddHydrogenAtomstoPDBData1")->isEnabled());
        QVERIFY(s_->log.Lines().empty() || s_->log.Lines().back() != "Done.");
    }
};

QTEST_MAIN(AddHydrogenWindow)
#include "AddHydrogenWindow.moc"
