// "TINKER-AMBER/CHARMM/OPLSAAL Input File Maker" on the screen: Tools >
// "TINKER-MM Input File Maker" opens it (item disabled, Make disabled until
// both files exist, every control inside the window); choosing CHARMM27 sets
// the base name and the caption; Make writes the three files into the TINKER
// folder and the worksheet ends with "Done."; Close enables the item again.
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "session/JobFolders.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "inputs/ui/TinkerForceFieldWindow.h"

using namespace vx;

// Walks once through the life of the input maker's window, from the menu item to its closing,
// using the buttons and keys a user would use. The output folder is set in the session before the
// window opens, and the two structure files come in by different ways, one from a scripted file
// dialog and one typed. The force field chosen then decides the caption of the Make button and the
// names of the files looked for on disk.
class TinkerForceFieldWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm60* Open() { return vxtest::WindowOpenedBy<TForm60>(*w_, "AMBERInputFileMaker1", "Form60"); }

private slots:
    void init() { QVERIFY(OpenMainWindow(800, 600)); }
    void cleanup() { CloseMainWindow(); }

    void chooseMakeAndClose() {
        QVERIFY(QDir().mkpath(dir_.filePath("tinker")));
        // The folder exists and is set before Make is clicked, so the job files land in the test's
        // temporary folder.
        s_->Set.TinkerBase = dir_.filePath("tinker").toStdString();
        s_->Set.TinkerPrm = "/opt/tinker/params";
        auto* form = Open();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("TINKER-AMBER/CHARMM/OPLSAAL Input File Maker"));
        QVERIFY(!w_->Action("AMBERInputFileMaker1")->isEnabled());
        auto* make = form->findChild<QPushButton*>("Button3");
        QCOMPARE(make->text(), QString("Make TINKER-AMBER Input, bat and key"));
        QVERIFY(!make->isEnabled());
        QVERIFY(form->findChild<QRadioButton*>("RadioGroup1_0")->isChecked());
        QVERIFY(form->findChild<QRadioButton*>("RadioGroup2_0")->isChecked());
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("Amber"));
        // A null string means that no child lies outside; otherwise the text becomes the failure
        // message.
        const QString outside = vxtest::ChildOutside(form, true);
        QVERIFY2(outside.isNull(), qPrintable(outside));
        QVERIFY(form->width() <= 1600 && form->height() <= 1200);

        const QString one = QString::fromStdString(vxtest::TestData("tinker_dipeptide.pdb").string());
        const QString two = QString::fromStdString(vxtest::TestData("tinker_dipeptide_saved.pdb").string());
        s_->scripted().fileNames = {one.toStdString()};
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), one);
        // One of the two files is not enough to enable Make.
        QVERIFY(!make->isEnabled());
        // Typed key by key, so the button has to follow the box's own changes and not just the
        // file dialog.
        QTest::keyClicks(form->findChild<QLineEdit*>("Edit2"), two);
        QVERIFY(make->isEnabled());

        QTest::mouseClick(form->findChild<QRadioButton*>("RadioGroup1_1"), Qt::LeftButton);
        QCOMPARE(make->text(), QString("Make TINKER-CHARMM Input, bat and key"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("Charmm"));
        QTest::mouseClick(make, Qt::LeftButton);
        QCOMPARE(s_->log.Lines().back(), std::string("Done."));
        // The names start with the base name that choosing CHARMM put into Edit3.
        for (const char* name : {"Charmm.xyz", "Charmm.key", "Charmm.sh"})
            QVERIFY2(QFile::exists(QString::fromStdString(vx::JobFolder(*s_, vx::JobProgram::TINKER).string()) + "/" + name), name);
        QVERIFY(make->isEnabled());

        // Turns null when the window is deleted. That may happen some turns of the event loop
        // after the click, hence the wait, and the plain pointer must not be used afterwards.
        QPointer<TForm60> alive(form);
        QTest::mouseClick(form->findChild<QPushButton*>("Button4"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action("AMBERInputFileMaker1")->isEnabled());
    }
};

QTEST_MAIN(TinkerForceFieldWindow)
#include "TinkerForceFieldWindow.moc"
