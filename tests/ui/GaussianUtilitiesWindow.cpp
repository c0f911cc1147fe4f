// "Gaussian Utilities" on the screen: Calculations > "Gaussian Utilities"
// opens it (item disabled, every control inside the window), "Execute" waits
// for a loaded file, runs a fake formchk on a loaded checkpoint without
// waiting for it, holds a sequence of cube orbitals to the checkpoint's
// orbitals, and closing the window enables the item again.
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "session/JobFolders.h"
#include "UiTestSupport.h"
#include "inputs/ui/GaussianUtilitiesWindow.h"

using namespace vx;

class GaussianUtilitiesWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm37* Open() { return vxtest::WindowOpenedBy<TForm37>(*w_, "GaussianUtilities1", "Form37"); }

private slots:
    void init() { QVERIFY(OpenMainWindow(800, 600)); }
    void cleanup() { CloseMainWindow(); }

    void opensWithEveryControlInside() {
        auto* form = Open();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Gaussian Utilities"));
        QVERIFY(!w_->Action("GaussianUtilities1")->isEnabled());
        QVERIFY(!form->findChild<QPushButton*>("Button1")->isEnabled());
        QVERIFY(!form->findChild<QComboBox*>("ComboBox4")->isEnabled());
        QVERIFY(form->findChild<QComboBox*>("ComboBox5")->isEnabled());
        QCOMPARE(form->findChild<QComboBox*>("ComboBox7")->count(), 300);
        QCOMPARE(form->findChild<QLineEdit*>("Edit7")->text(), QString("298.15"));
        QVERIFY(form->findChild<QCheckBox*>("CheckBox5")->isChecked());
        const QString outside = vxtest::ChildOutside(form, true);
        QVERIFY2(outside.isNull(), qPrintable(outside));
        QVERIFY(form->width() <= 1600 && form->height() <= 1200);
        // A kind other than an orbital: the density type instead of the orbital.
        form->findChild<QComboBox*>("ComboBox1")->setCurrentText("Density");
        QVERIFY(form->findChild<QComboBox*>("ComboBox4")->isEnabled());
        QVERIFY(!form->findChild<QComboBox*>("ComboBox5")->isEnabled());

        QPointer<TForm37> alive(form);
        form->close();
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action("GaussianUtilities1")->isEnabled());
    }

    void executeWaitsForAFileThenRunsDetached() {
        // A fake formchk in the Gaussian folder that copies its input.
        const QString g = dir_.filePath("g16");
        QVERIFY(QDir().mkpath(g));
        QVERIFY(vxtest::WriteFile(g + "/formchk", "#!/bin/sh\ncp \"$1\" \"$2\"\n"));
        QFile::setPermissions(g + "/formchk", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        s_->Set.Linux = true;
        s_->Set.GaussianBase = g.toStdString();
        const QString chk = dir_.filePath("h2o b.chk");
        QVERIFY(vxtest::WriteFile(chk, "checkpoint"));

        auto* form = Open();
        QVERIFY(form);
        auto* execute = form->findChild<QPushButton*>("Button1");
        QTest::mouseClick(form->findChild<QRadioButton*>("FormChk"), Qt::LeftButton);
        QVERIFY(!execute->isEnabled());
        s_->scripted().fileNames = {chk.toStdString()};
        QTest::mouseClick(form->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("h2o b.chk"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit4")->text(), QString("h2o b.fch"));
        QVERIFY(form->findChild<QRadioButton*>("FormChk")->isChecked());
        QVERIFY(execute->isEnabled());
        QTest::mouseClick(execute, Qt::LeftButton);
        QCOMPARE(s_->log.Lines().end()[-2], std::string("*** FormChk has started ***"));
        QVERIFY(execute->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir_.filePath("h2o b.fch")), 10000);
        // CubeGen without a base name: the message, nothing run.
        QTest::mouseClick(form->findChild<QRadioButton*>("CubeGen"), Qt::LeftButton);
        QVERIFY(execute->isEnabled());
        form->findChild<QLineEdit*>("Edit5")->clear();
        QTest::mouseClick(execute, Qt::LeftButton);
        QCOMPARE(s_->scripted().messages.back(), std::string("Specify base file name of cube MO."));
        form->close();
    }

    // A sequence typed past the checkpoint's orbitals (the "to" of 2 000 000
    // 000 that once froze the window): the lists hold the orbitals, "Execute"
    // names the box and writes no script; within them the script is written.
    void sequenceHeldToTheCheckpointsOrbitals() {
        const QString g = dir_.filePath("g16");
        QVERIFY(QDir().mkpath(g));
        QVERIFY(vxtest::WriteFile(g + "/cubegen", "#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(g + "/cubegen", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        s_->Set.Linux = true;
        s_->Set.GaussianBase = g.toStdString();
        const QString fchk = dir_.filePath("w.fchk");
        QVERIFY(vxtest::WriteFile(fchk, "w\nSP RHF STO-3G\nNumber of basis functions                  I                7\n"));

        auto* form = Open();
        QVERIFY(form);
        s_->scripted().fileNames = {fchk.toStdString()};
        QTest::mouseClick(form->findChild<QPushButton*>("Button4"), Qt::LeftButton);
        QVERIFY(form->findChild<QRadioButton*>("CubeGen")->isChecked());
        QTest::mouseClick(form->findChild<QCheckBox*>("CheckBox6"), Qt::LeftButton);
        auto* to = form->findChild<QComboBox*>("ComboBox7");
        QVERIFY(to->isEnabled());
        QCOMPARE(to->count(), 7);
        QCOMPARE(form->findChild<QComboBox*>("ComboBox6")->count(), 7);
        to->lineEdit()->selectAll();
        QTest::keyClicks(to->lineEdit(), "2000000000");
        auto* execute = form->findChild<QPushButton*>("Button1");
        QTest::mouseClick(execute, Qt::LeftButton);
        QCOMPARE(s_->scripted().messages.back(),
                 std::string("\"to\" takes a whole number from 1 to 7 (it reads \"2000000000\"). The formatted "
                             "checkpoint holds 7 orbitals. Nothing was written or started."));
        QVERIFY(!QFile::exists(g + "/CubeGen.sh"));
        to->lineEdit()->selectAll();
        QTest::keyClicks(to->lineEdit(), "7");
        QTest::mouseClick(execute, Qt::LeftButton);
        {
            const auto lines = s_->log.Lines();
            QVERIFY(std::find(lines.begin(), lines.end(), std::string("*** CubeGen has started ***")) != lines.end());
        }
        QVERIFY(QFile::exists(QString::fromStdString(vx::JobFolder(*s_, vx::JobProgram::Gaussian).string()) + "/CubeGen.sh"));
        form->close();
    }
};

QTEST_MAIN(GaussianUtilitiesWindow)
#include "GaussianUtilitiesWindow.moc"
