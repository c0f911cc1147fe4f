// The PDB file tools on the screen: each window opens from its FMO > "PDB
// Utilities" item (disabled while it is open), runs once through the file
// dialogs (a write, a declined overwrite, a cancel) and closes with the item
// enabled again; the two water windows stay open for further runs.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "prep/ui/ContactWaterWindows.h"
#include "prep/ui/PdbToolWindows.h"
#include "common/FileText.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Two models in one small file, each part serving a test. The TER record takes serial 2, so
// dropping that serial moves the second atom from 3 to 2 and its CONECT partner with it. The
// hydrogen name 1HB gives the atom name converter something to change, and model 2 differs from
// model 1 only in x, 2.000 against 1.000, so an extracted file shows which model it came from.
const char* kPdbToolsModels =
    "HEADER    TWO MODELS\r\n"
    "MODEL        1\r\n"
    "ATOM      1  N   ALA A   1       1.000   2.000   3.000\r\n"
    "TER       2      ALA A   1\r\n"
    "ATOM      3 1HB  SER A   2       3.000   4.000   5.000\r\n"
    "CONECT    1    3\r\n"
    "ENDMDL\r\n"
    "MODEL        2\r\n"
    "ATOM      1  N   ALA A   1       2.000   2.000   3.000\r\n"
    "ENDMDL\r\n"
    "END\r\n";

}  // namespace

// Each test opens a window through its menu action, puts the file names and answers that the
// dialogs will return into the session's scripted() lists, clicks the run button, then checks the
// written file, the recorded dialogs and the last log line. The scripted names must be set before
// the click, in the order the dialogs ask: first the file to open, then the file to save. An empty
// name stands for a cancelled dialog.
class PdbToolWindows : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QString input_;

    // ChildOutside gives a null string when nothing is outside; otherwise its text becomes the
    // failure message. A failed check here returns from this helper only, so the calling test is
    // marked failed but runs on.
    void Fits(QWidget* form) {
        const QString outside = vxtest::ChildOutside(form, true);
        QVERIFY2(outside.isNull(), qPrintable(outside));
    }
    // Clicks the run button of a one-shot window and waits for it to close.
    void RunOnce(QWidget* form, const char* item) {
        // QPointer turns null when the widget is destroyed, so the wait below proves the window
        // was deleted and not just hidden. The form pointer must not be used after this helper
        // returns.
        QPointer<QWidget> alive(form);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action(item)->isEnabled());
    }

private slots:
    // Qt Test calls this before every test function, so each one starts with a new main window and
    // a newly written two.pdb.
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        input_ = dir_.filePath("two.pdb");
        QVERIFY(vxtest::WriteFile(input_, kPdbToolsModels));
    }
    void cleanup() { CloseMainWindow(); }

    void serialToolsWriteOrDecline() {
        const char* item = "DeleteTERrecordserialnumberandRenumber1";
        auto* ter = vxtest::WindowOpenedBy<TForm136>(*w_, item, "Form136");
        QVERIFY(ter);
        QCOMPARE(ter->windowTitle(), QString("Delete TER Serial Number"));
        QVERIFY(!w_->Action(item)->isEnabled());
        Fits(ter);
        QVERIFY(ter->findChild<QCheckBox*>("CheckBox1")->isChecked());
        auto* suffix = ter->findChild<QLineEdit*>("Edit1");
        QCOMPARE(suffix->text(), QString("_R"));
        // The default suffix is replaced by typing, so the save dialog must propose two_X.pdb.
        // That name in the recorded dialog shows that the edited text was used.
        suffix->clear();
        QTest::keyClicks(suffix, "_X");
        const std::string out = dir_.filePath("two_X.pdb").toStdString();
        s_->scripted().fileNames = {input_.toStdString(), out};
        RunOnce(ter, item);
        QCOMPARE(s_->scripted().dialogs.back(), "Save As PDB|" + out);
        StringList written;
        QVERIFY(LoadLines(out, written));
        // LoadLines gives lines without their line ends, counted from 0 at HEADER, so index 3 is
        // the TER record. Only its six-character record name is left.
        QCOMPARE(written[3], std::string("TER   "));
        QCOMPARE(written[4], std::string("ATOM      2 1HB  SER A   2       3.000   4.000   5.000"));
        // The bond must follow the renumbered atom: old serial 3 is now 2, so "1 3" becomes "1 2".
        QCOMPARE(written[5], std::string("CONECT    1    2"));

        // "Make Serial Number Serial" over an existing file, the overwrite declined.
        item = "MakeSerialNumberSerial1";
        auto* serial = vxtest::WindowOpenedBy<TForm139>(*w_, item, "Form139");
        QVERIFY(serial);
        Fits(serial);
        QCOMPARE(serial->findChild<QLineEdit*>("Edit1")->text(), QString("_S"));
        const QString taken = dir_.filePath("two_S.pdb");
        QVERIFY(vxtest::WriteFile(taken, "keep"));
        // The scripted save name is a file that already exists, which brings up the overwrite
        // question. The answer No must leave its content "keep" as it was, and the log must not
        // end in "Done.".
        s_->scripted().fileNames = {input_.toStdString(), taken.toStdString()};
        s_->scripted().answers = {Answer::No};
        RunOnce(serial, item);
        QCOMPARE(s_->scripted().questions.back(), std::string("two_S.pdb already exists. Overwrite?"));
        QCOMPARE(vxtest::ReadAll(taken.toStdString()), std::string("keep"));
        QVERIFY(s_->log.Lines().back() != "Done.");
    }

    void extractModelWritesEachModel() {
        const char* item = "ExtractMODEL1";
        auto* form = vxtest::WindowOpenedBy<TForm135>(*w_, item, "Form135");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Extract MODEL"));
        Fits(form);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("_M"));
        // One name is enough, for the open dialog: the outputs are named from the input, the
        // suffix and the model number, as in two_M2.pdb.
        s_->scripted().fileNames = {input_.toStdString()};
        RunOnce(form, item);
        // ReadAll keeps the line ends, so this compares the whole file: the atom line of model 2
        // alone, without MODEL, ENDMDL or END.
        QCOMPARE(vxtest::ReadAll(dir_.filePath("two_M2.pdb").toStdString()),
                 std::string("ATOM      1  N   ALA A   1       2.000   2.000   3.000\r\n"));
        QVERIFY(QFile::exists(dir_.filePath("two_M1.pdb")));
        QCOMPARE(s_->log.Lines().back(), std::string("Done."));
    }

    void translateBarsAndCancelledSave() {
        const char* item = "TranslatetoCenter1";
        QCOMPARE(w_->Action(item)->text(), QString("Translate to Center ( + Offset )"));
        auto* form = vxtest::WindowOpenedBy<TForm129>(*w_, item, "Form129");
        QVERIFY(form);
        Fits(form);
        auto* range = form->findChild<QComboBox*>("ComboBox1");
        QCOMPARE(range->currentText(), QString("10"));
        range->setCurrentIndex(0);  // "1": steps of 0.1
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the test emits it to make the window react.
        emit range->activated(0);
        QCOMPARE(range->currentText(), QString("1"));
        form->findChild<QScrollBar*>("ScrollBar1")->setValue(3);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("0.3"));
        // Choosing the range on one combo box rescales the other bars too: 10 steps of 0.1 reach
        // the chosen range of 1.
        QCOMPARE(form->findChild<QScrollBar*>("ScrollBar2")->maximum(), 10);
        // The input opens, then the save dialog is cancelled. The window still closes, and the
        // dialog has already recorded the proposed name, built from the three offsets 0.3, 0 and
        // 0.
        s_->scripted().fileNames = {input_.toStdString(), ""};
        RunOnce(form, item);
        QCOMPARE(s_->log.Lines().back(), std::string("Canceled."));
        QCOMPARE(s_->scripted().dialogs.back(),
                 "Save As PDB|" + dir_.filePath("two_T_0.3_0_0.pdb").toStdString());
        // A new window starts again from offsets 0.
        auto* again = vxtest::WindowOpenedBy<TForm129>(*w_, item, "Form129");
        QVERIFY(again);
        QCOMPARE(again->findChild<QLineEdit*>("Edit1")->text(), QString("0"));
        again->close();
        // Checked without waiting, so closing the window must enable the item at once and not on a
        // later event.
        QVERIFY(w_->Action(item)->isEnabled());
    }

    void xleapCancelledOpenLogsNothing() {
        const char* item = "PDBAtomNameFieldConverterforXleapAMBER1";
        auto* form = vxtest::WindowOpenedBy<TForm130>(*w_, item, "Form130");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("PDB Atom Name Converter (for Xleap/AMBER)"));
        Fits(form);
        const size_t lines = s_->log.Count();
        // Here the open dialog itself is cancelled. Unlike a cancelled save, which logs
        // "Canceled.", this must add no line at all, yet the window closes all the same.
        s_->scripted().fileNames = {""};
        RunOnce(form, item);
        QCOMPARE(s_->log.Count(), lines);
        // A second opening converts the file.
        form = vxtest::WindowOpenedBy<TForm130>(*w_, item, "Form130");
        QVERIFY(form);
        const std::string out = dir_.filePath("two_CX.pdb").toStdString();
        s_->scripted().fileNames = {input_.toStdString(), out};
        RunOnce(form, item);
        StringList written;
        QVERIFY(LoadLines(out, written));
        // Only the atom name changes, from 1HB to 2HB; serial 3 stays, as this tool does not
        // renumber.
        QCOMPARE(written[4], std::string("ATOM      3 2HB  SER A   2       3.000   4.000   5.000"));
    }

    void contactWatersStayOpenForFurtherRuns() {
        const QString prot = dir_.filePath("prot.pdb"), wat = dir_.filePath("wat.pdb");
        QVERIFY(vxtest::WriteFile(prot, "ATOM      1  N   ALA A   1       0.000   0.000   0.000\r\n"));
        // With the protein atom at the origin, the first water lies at distances 2.0, 2.5 and
        // about 2.55, and the nearest atom of the second at 9.0. A limit of 3.5 therefore finds
        // the first water only.
        QVERIFY(vxtest::WriteFile(wat, "ATOM      1  OW  SOL     1       2.000   0.000   0.000\r\n"
                                       "ATOM      2  HW1 SOL     1       2.500   0.000   0.000\r\n"
                                       "ATOM      3  HW2 SOL     1       2.500   0.500   0.000\r\n"
                                       "ATOM      4  OW  SOL     2       9.000   0.000   0.000\r\n"
                                       "ATOM      5  HW1 SOL     2       9.500   0.000   0.000\r\n"
                                       "ATOM      6  HW2 SOL     2       9.500   0.500   0.000\r\n"));
        const char* item = "FindContactingWater1";
        auto* form = vxtest::WindowOpenedBy<TForm131>(*w_, item, "Form131");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Find Contacting Waters"));
        QVERIFY(!w_->Action(item)->isEnabled());
        Fits(form);
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("5"));
        // The bar counts in tenths, so 35 reads as 3.5.
        form->findChild<QScrollBar*>("ScrollBar1")->setValue(35);
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("3.5"));
        QTest::keyClicks(form->findChild<QLineEdit*>("Edit1"), prot);
        s_->scripted().fileNames = {wat.toStdString()};
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button2"), Qt::LeftButton);  // Browse PDB2
        QCOMPARE(form->findChild<QLineEdit*>("Edit2")->text(), wat);
        const std::string out = dir_.filePath("found.pdb").toStdString();
        s_->scripted().fileNames = {out};
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button3"), Qt::LeftButton);
        // The recorded name is the proposal, made from the PDB1 name and the distance; the file
        // itself goes to the scripted found.pdb.
        QCOMPARE(s_->scripted().dialogs.back(), "Save As PDB|" + dir_.filePath("prot_ContactWat_3.5A.pdb").toStdString());
        StringList written;
        QVERIFY(LoadLines(out, written));
        // Three lines are the three atoms of the near water, with no END record after them.
        QCOMPARE(written.size(), size_t(3));
        // Two waters: the label after the second reads "30% done".
        QCOMPARE(form->findChild<QLabel*>("Label8")->text(), QString("30% done"));
        QVERIFY(form->isVisible() && form->findChild<QAbstractButton*>("Button3")->isEnabled());
        QPointer<QWidget> alive(form);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button4"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action(item)->isEnabled());

        // The multi-job window: unequal lists warn and run nothing.
        item = "FindContactingWatersMultiJobMode1";
        auto* multi = vxtest::WindowOpenedBy<TForm132>(*w_, item, "Form132");
        QVERIFY(multi);
        Fits(multi);
        // Dropped files go to the list that the radio buttons select, PDB1 at first. The same path
        // given twice stays as two rows, which makes the lists unequal.
        multi->Form.DropFiles({prot.toStdString(), prot.toStdString()});
        multi->findChild<QAbstractButton*>("RadioButton2")->click();
        QCOMPARE(multi->findChild<QAbstractButton*>("Button3")->text(), QString("Delete Selected Item(s) in PDB2"));
        multi->Form.DropFiles({wat.toStdString()});
        // The files were dropped on Form directly, not through the widgets, so Mirror has to run
        // before the list box is read.
        multi->Mirror();
        QCOMPARE(multi->findChild<QListWidget*>("ListBox1")->count(), 2);
        // Serves twice: the count must not change when the run is refused, and it is then the
        // index of the first line the next run logs.
        const size_t lines = s_->log.Count();
        QTest::mouseClick(multi->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(s_->scripted().messages.back(),
                 std::string("WARNING: The number of files in PDB1 and PDB2 are different."));
        QCOMPARE(s_->log.Count(), lines);
        // One PDB1 row removed: one job, its save dialog in the PDB1 folder.
        multi->findChild<QAbstractButton*>("RadioButton1")->click();
        multi->findChild<QListWidget*>("ListBox1")->item(1)->setSelected(true);
        QTest::mouseClick(multi->findChild<QAbstractButton*>("Button3"), Qt::LeftButton);
        s_->scripted().fileNames = {""};
        QTest::mouseClick(multi->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(s_->log.Lines()[lines], std::string("Finding contacting water...  [Job 1]"));
        QCOMPARE(s_->log.Lines().back(), std::string("Canceled."));
        QVERIFY(multi->isVisible());
        multi->close();
        QVERIFY(w_->Action(item)->isEnabled());
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PdbToolWindows)
#include "PdbToolWindows.moc"
