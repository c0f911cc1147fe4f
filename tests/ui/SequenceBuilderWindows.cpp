// The sequence builders as the user meets them, with fake TINKER programs
// (tests/data/tinker/fake-tinker.sh) that write real TINKER structures:
// Tools > Builders opens each window, a capped tripeptide is composed, built
// and minimised, "Back space" after a C-cap takes both rows away, and a
// B-form strand is built.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <cstdlib>

#include "io/TinkerReader.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "prep/ui/SequenceBuilderWindows.h"
#include "session/JobFolders.h"

using namespace vx;

class SequenceBuilderWindowsTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QString folder_;
    // A file of the TINKER job folder, where the builders' jobs run.
    QString JobPath(const char* name) const { return QString::fromStdString(vx::JobFolder(*s_, vx::JobProgram::TINKER).string()) + name; }

    // A failed check returns from this helper only: the test is marked as failed, but the calling
    // slot goes on with its next line.
    void Click(QWidget* w, const char* button) {
        auto* b = w->findChild<QPushButton*>(button);
        QVERIFY2(b && b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        // The blank and the apostrophe in the name mean that a command line holding this path
        // works only if the path is properly quoted.
        folder_ = dir_.filePath("tinker's bin");
        QVERIFY(QDir().mkpath(folder_));
        for (const char* name : {"protein", "nucleic", "minimize", "optimize"}) {
            const QString to = folder_ + "/" + name;
            // QFile::copy does not overwrite, so a copy left by the previous slot would make the
            // check below fail.
            QFile::remove(to);  // the folder outlives each test
            QVERIFY(QFile::copy(QString::fromStdString(vxtest::TestData("tinker/fake-tinker.sh").string()), to));
            // The owner's execute bit is needed for the copy to be started as a program.
            QFile(to).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        }
        s_->Set.TinkerBase = folder_.toStdString();
        s_->Set.TinkerPrm = folder_.toStdString();
        s_->Set.TinkerPrmName = "amber99.prm";
        s_->Menu.SetEnabled("PeptideSequencer1", true);
        s_->Menu.SetEnabled("NucleotideSequencer1", true);
        w_->MirrorWindows();
    }
    // The variable belongs to the whole process, so without this a later slot would inherit the
    // structure chosen here.
    void cleanup() {
        ::unsetenv("FAKE_TINKER_XYZ");
        CloseMainWindow();
    }

    void buildsAndMinimisesACappedTripeptide() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        auto* f = vxtest::WindowOpenedBy<TForm29>(*w_, "PeptideSequencer1", "Form29");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Polypeptide Builder"));
        QVERIFY(!w_->Action("PeptideSequencer1")->isEnabled());
        QCOMPARE(f->findChild<QLineEdit*>("Edit5")->text(), QString("amber99.prm"));
        QVERIFY(!f->findChild<QPushButton*>("Button22")->isEnabled());
        // The last click adds a cap that takes two rows, which is why three clicks end at five
        // rows, with the residue at row index 2.
        for (const char* b : {"Button26", "Button1", "Button28"}) Click(f, b);
        auto* table = f->findChild<QTableWidget*>("StringGrid1");
        QCOMPARE(table->rowCount(), 5);
        QCOMPARE(table->item(2, 1)->text(), QString("Ala"));
        QCOMPARE(table->item(2, 2)->text(), QString("-57"));
        // Once the chain has its closing cap no residue can be added, and minimising has to wait
        // until something has been built.
        QVERIFY(!f->findChild<QPushButton*>("Button1")->isEnabled());
        QVERIFY(!f->findChild<QPushButton*>("Button31")->isEnabled());
        QTest::keyClicks(f->findChild<QLineEdit*>("Edit4"), "tri");

        ::setenv("FAKE_TINKER_XYZ", vxtest::SharedData("tinker/crambin.xyz").c_str(), 1);
        // The 642 atoms come from the crambin file named above, whatever was composed in the
        // table.
        Click(f, "Button22");
        QCOMPARE(s_->Mol.MaxAtmNum, 642);
        QVERIFY(s_->log.Contains("Protein building has finished."));
        QVERIFY(f->findChild<QPushButton*>("Button31")->isEnabled());
        QVERIFY(f->findChild<QPushButton*>("Button30")->isEnabled());

        ::setenv("FAKE_TINKER_XYZ", vxtest::SharedData("tinker/water.xyz").c_str(), 1);
        // The second job returns water. The drop from 642 atoms to 3 proves that the minimised
        // file was loaded and that the built model was not simply left in place.
        Click(f, "Button31");
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
        // The name typed into Edit4 earlier, "tri", becomes the name of the structure file in the
        // job folder.
        QVERIFY(QFile::exists(JobPath("/Vexil/tri.xyz")));
        QVERIFY(QFile::exists(JobPath("/Vexil-1.xyz")));
        QVERIFY(f->findChild<QPushButton*>("Button31")->isEnabled());

        QPointer<TForm29> alive(f);
        Click(f, "Button23");
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action("PeptideSequencer1")->isEnabled());
    }

    void backSpaceAfterCapRemovesBothRows() {
        auto* f = vxtest::WindowOpenedBy<TForm29>(*w_, "PeptideSequencer1", "Form29");
        QVERIFY(f);
        for (const char* b : {"Button26", "Button1", "Button29"}) Click(f, b);
        auto* table = f->findChild<QTableWidget*>("StringGrid1");
        QCOMPARE(table->rowCount(), 5);
        // One press takes the row count from 5 to 3: the two rows of the cap go together and the
        // residue stays. With the chain open again, building is off and the cap can be chosen once
        // more.
        Click(f, "Button21");
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(2, 1)->text(), QString("Ala"));
        QVERIFY(!f->findChild<QPushButton*>("Button22")->isEnabled());
        QVERIFY(f->findChild<QPushButton*>("Button29")->isEnabled());
        f->close();
    }

    void buildsABFormStrand() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        auto* f = vxtest::WindowOpenedBy<TForm32>(*w_, "NucleotideSequencer1", "Form32");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Polynucleotide Builder"));
        for (const char* b : {"Button5", "Button8", "Button11"}) Click(f, b);
        ::setenv("FAKE_TINKER_XYZ", vxtest::SharedData("tinker/bdna.xyz").c_str(), 1);
        Click(f, "Button12");
        QVERIFY(s_->log.Contains("Polynucleotide building has finished."));
        QVERIFY(s_->Mol.MaxAtmNum > 100);
        QFile deck(JobPath("/deck.txt"));
        QVERIFY(deck.open(QIODevice::ReadOnly));
        // Only the end of the deck is compared: the helix form, then one residue a line, a blank
        // line that closes the sequence, and a last answer. The lines must end in CR LF.
        QVERIFY(deck.readAll().endsWith("\r\nB\r\nDA\r\nDT\r\n\r\nN\r\n"));
        QVERIFY(f->findChild<QPushButton*>("Button13")->isEnabled());
        f->close();
    }
};

QTEST_MAIN(SequenceBuilderWindowsTest)
#include "SequenceBuilderWindows.moc"
