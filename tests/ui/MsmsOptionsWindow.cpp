// "Molecular Surface Calculation Options" as the user meets it: with MSMS
// where the settings say (a fake that writes real MSMS files), Calculations >
// "MSMS" opens the window with every control showing, "Set Dot Density to 3"
// moves the density, and "Start Calculation" runs the job, reads the surface
// back and closes the window.
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <cstdlib>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "results/surfaces/ui/MsmsOptionsWindow.h"

using namespace vx;

class MsmsOptionsWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        const QString folder = dir_.filePath("m s");
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + "/msms");  // left by the slot before
        QVERIFY(QFile::copy(QString::fromStdString(vxtest::TestData("msms/fake-msms.sh").string()), folder + "/msms"));
        QFile(folder + "/msms").setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        ::setenv("FAKE_MSMS_DATA", vxtest::SharedData("msms").c_str(), 1);
        ::setenv("FAKE_MSMS_MODE", "", 1);
        s_->Set.MsmsBase = folder.toStdString();
        s_->Set.MsmsExeName = "msms";
        w_->CommandLineWakeUp(QString::fromStdString(vxtest::TestData("msms/gly_ter.pdb").string()));
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
    }
    void cleanup() { CloseMainWindow(); }

    void opensPresetsRunsAndCloses() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        auto* f = vxtest::WindowOpenedBy<TForm14>(*w_, "Msms1", "Form14");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("Molecular Surface Calculation Options"));
        QVERIFY(!w_->Action("Msms1")->isEnabled());
        for (QWidget* c : f->findChildren<QWidget*>())
            if (c->isVisible() && !c->objectName().isEmpty())
                QVERIFY2(f->rect().contains(c->mapTo(f, c->rect().bottomRight())), qPrintable(c->objectName()));
        QCOMPARE(f->findChild<QScrollBar*>("ScrollBar2")->value(), 150);
        QTest::mouseClick(f->findChild<QPushButton*>("Button3"), Qt::LeftButton);
        QCOMPARE(f->findChild<QLineEdit*>("Edit1")->text(), QString("3"));
        QCOMPARE(f->findChild<QScrollBar*>("ScrollBar1")->value(), 3);

        QPointer<TForm14> alive(f);
        QTest::mouseClick(f->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(s_->Scene.Styles.PAAVertexCount, 35);
        QVERIFY(s_->log.Contains("SES_Volume :     123.456 Ang**3"));
        QVERIFY(w_->Action("Msms1")->isEnabled());
        QVERIFY(w_->Action("SeeThrough1")->isEnabled());
    }

    // Grey for a missing program, the item's tip names the program file and
    // where to set it; with the program back the tip goes.
    void greyItemNamesTheMissingProgram() {
        const std::string pdb = vxtest::TestData("msms/gly_ter.pdb").string();
        s_->Set.MsmsExeName = "absent msms";
        w_->CommandLineWakeUp(QString::fromStdString(pdb));
        QAction* a = w_->Action("Msms1");
        QVERIFY(!a->isEnabled());
        const QString exe = QString::fromStdString(s_->Set.MsmsBase + "/absent msms");
        QVERIFY2(a->toolTip().contains(exe), qPrintable(a->toolTip()));
        QVERIFY(a->statusTip().contains("Preferences > External Programs"));
        s_->Set.MsmsExeName = "msms";
        w_->CommandLineWakeUp(QString::fromStdString(pdb));
        QVERIFY(a->isEnabled());
        QVERIFY(!a->statusTip().contains(exe));
    }
};

QTEST_MAIN(MsmsOptionsWindowTest)
#include "MsmsOptionsWindow.moc"
