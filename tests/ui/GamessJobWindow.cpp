// A waited GAMESS job from the options dialog: the window keeps handling
// events while the job runs, the dialog refuses to close, and the model is
// the job's geometry afterwards.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "gamess/GamessJobRunner.h"
#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/ui/GamessOptionsWindow.h"
#include "session/Session.h"

using namespace vx;

// Runs one job end to end, with a shell script standing in for the real program. The test writes
// the script, its canned output and a starting molecule to a temporary folder, loads the molecule,
// opens the dialog and puts its own handler behind Button1. A 50 ms timer running across the click
// counts ticks and tries to close the dialog during the job. The log, the geometry and the
// dialog's closing are checked after the click returns.
class GamessJobWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void waitedJobKeepsTheWindowsResponsive() {
        const std::string home = dir_.path().toStdString();
        const std::string job = home + "/ff job";
        QVERIFY(QDir().mkpath(QString::fromStdString(job)));
        // A water output of two geometries; the fake program takes a second.
        std::string out = " EXECUTION OF GAMESS BEGUN\n";
        // The two geometries differ only in the oxygen's z, 0.1173 and then 0.1200, so the final
        // check can tell the last one from the first.
        for (double z : {0.1173, 0.1200})
            out += " COORDINATES OF ALL ATOMS ARE (ANGS)\n   ATOM   CHARGE       X              Y              Z\n"
                   " ------------------------------------------------------------\n"
                   " O           8.0   0.0000000000   0.0000000000   " + FormatFixed(z, 12, 10) + "\n"
                   " H           1.0   0.0000000000   0.7572000000  -0.4692000000\n"
                   " H           1.0   0.0000000000  -0.7572000000  -0.4692000000\n\n";
        QVERIFY(WriteWholeFileAtomic(home + "/water.out", out + " EXECUTION OF GAMESS TERMINATED NORMALLY\n"));
        QVERIFY(WriteWholeFileAtomic(job + "/firefly", "#!/bin/bash\nsleep 1\ncat \"" + home + "/water.out\"\n"));
        QFile::setPermissions(QString::fromStdString(job + "/firefly"), QFileDevice::ReadOwner |
                                                                           QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The oxygen starts at z = 0, so a z of 0.12 afterwards can only have come from the job's
        // output.
        QVERIFY(WriteWholeFileAtomic(home + "/w.xyz", "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n"));

        Session s(home);
        TMainForm w(s, nullptr, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CommandLineWakeUp(dir_.filePath("w.xyz"));
        QCOMPARE(s.Mol.MaxAtmNum, 3);
        s.Set.GamessBase = job;
        s.Set.GamessExeName = "firefly";
        w.Action("Gamess1")->trigger();
        auto* f = w.findChild<TForm12*>("Form12");
        QVERIFY(f);
        f->findChild<QLineEdit*>("Edit7")->setText("water");
        s.Gamess.Form12->Edit7.Text = "water";
        s.Gamess.Form12->ComboBox4.SelectText("OPTIMIZE");
        // The deck: the run type as the composer sets it, a stand-in file.
        s.Gamess.Button1Click = [](Session& s) {
            RunGamessJob(s, [](Session& s) {
                s.Gamess.RunTypeOptimize = true;
                return SaveLines(UnixFolder(s.Set.GamessBase) + "/INPUT", {" $CONTRL $END"});
            });
        };

        int ticks = 0;
        bool closeRefused = false;
        QTimer timer;
        // Closing is tried only while JobRunning is set, and no more once one refusal is seen: the
        // dialog and the session's Form12 must both outlive close().
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            if (s.Gamess.JobRunning && !closeRefused) {
                f->close();
                closeRefused = w.findChild<TForm12*>("Form12") != nullptr && s.Gamess.Form12 != nullptr;
            }
        });
        timer.start(50);
        // No event loop runs between start() and stop() except inside this click, so a tick
        // counted proves that events were handled while the click waited for the job.
        QTest::mouseClick(f->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        timer.stop();
        QVERIFY(ticks > 0);
        QVERIFY(closeRefused);
        QVERIFY(s.log.Contains("Calculation has finished."));
        QCOMPARE(s.Mol.MaxAtmNum, 3);
        // Reading the first geometry would miss by 0.0027, far beyond the 1e-9 allowed.
        QVERIFY(std::abs(s.Mol.StationaryZ.empty() ? s.Mol.LongZ[0] - 0.12 : s.Mol.StationaryZ[0] - 0.12) < 1e-9);
        // The dialog closed after the job.
        for (int i = 0; i < 50 && w.findChild<TForm12*>("Form12"); ++i) QTest::qWait(20);
        // The loop above waits at most 50 x 20 ms, about a second, for the dialog to go.
        QVERIFY(!w.findChild<TForm12*>("Form12"));
    }
};

QTEST_MAIN(GamessJobWindow)
#include "GamessJobWindow.moc"
