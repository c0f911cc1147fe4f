// "Simple Optimization of FMO Fragment" with a stand-in GAMESS (US): "Abort
// Next Job" is usable while a job runs and stops the series after it, and
// closing the window during a job hides it at once and stops after the job.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "fmo/local/FragmentOptimiser.h"
#include "fmo/local/ui/FragmentOptimiserWindow.h"
#include "session/Session.h"

using namespace vx;

// Runs a three-fragment series against a shell script that plays GAMESS and interrupts it during
// the first job, once with the abort button and once by closing the window. Each test builds its
// own session and main window, fills them through Prepare, and opens the form. The click that
// starts the series returns only when the series is over, so a timer set going beforehand does the
// interrupting from inside that click. The script's run counter tells the timer when a job is
// under way, and afterwards tells the test how many jobs were started.
class FragmentOptimiserWindow : public QObject {
    Q_OBJECT

    // Three waters, one fragment each; the stand-in takes a second a job and
    // counts its runs in "runs".
    static void Prepare(Session& s, TMainForm& w, const std::string& home) {
        const std::string job = home + "/gamess";
        QVERIFY(QDir().mkpath(QString::fromStdString(job)));
        QVERIFY(WriteWholeFileAtomic(home + "/w.xyz", "9\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n"
                                                      "O 9 0 0\nH 9.96 0 0\nH 8.76 0.93 0\n"
                                                      "O 18 0 0\nH 18.96 0 0\nH 17.76 0.93 0\n"));
        QVERIFY(WriteWholeFileAtomic(job + "/gamess.00.x", ""));
        // The counter is written before the sleep, so a count of 1 already shows while the first
        // job still has about a second to run.
        QVERIFY(WriteWholeFileAtomic(job + "/rungms",
                                     "#!/bin/bash\nn=$(( $(cat runs 2>/dev/null || echo 0) + 1 )); echo $n > runs\n"
                                     "sleep 1\necho ' EXECUTION OF GAMESS TERMINATED NORMALLY'\n"));
        QFile::setPermissions(QString::fromStdString(job + "/rungms"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The model comes first because the fragment lists below refer to its atoms by number,
        // counted from 1: three per water, 1 to 9 in all.
        w.CommandLineWakeUp(QString::fromStdString(home + "/w.xyz"));
        QCOMPARE(s.Mol.MaxAtmNum, 9);
        s.Set.Linux = true;
        s.Set.WinGamessBase = job;
        s.Set.WinGamessExeName = "gamess.00.x";
        s.Fmo.FMO_Frag = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
        s.Fmo.NumFrag = 3;
        s.Fmo.FMO_Charge = {0, 0, 0};
        s.Mol.FragMarkA.assign(9, "");
        s.Scene.LSVFragmentMode = true;
        s.Fmo.LSVRanges[0].Open = true;
    }

    // Before the first job there is no counter file, which reads as 0 runs.
    static int Runs(const std::string& home) {
        std::string t;
        return ReadWholeFile(home + "/gamess/runs", t) ? std::stoi(t) : 0;
    }

    // Keeps just the messages about a stopped series, so other boxes shown during the run don't
    // upset the counts.
    static std::vector<std::string> StopMessages(Session& s) {
        std::vector<std::string> r;
        for (const auto& m : s.scripted().messages)
            if (m.starts_with("Optimization has stopped")) r.push_back(m);
        return r;
    }

    // Shared by both tests; each works in a subdirectory of its own, so its run counter starts
    // from nothing.
    QTemporaryDir dir_;

private slots:
    void abortWhileAJobRuns() {
        const std::string home = dir_.path().toStdString() + "/abort";
        QVERIFY(QDir().mkpath(QString::fromStdString(home)));
        Session s(home);
        TMainForm w(s, nullptr, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Prepare(s, w, home);
        s.ShowForm("Form150");
        auto* f = w.findChild<TForm150*>("Form150");
        QVERIFY(f);
        auto* execute = f->findChild<QPushButton*>("Button4");
        auto* abort = f->findChild<QPushButton*>("Button5");
        QVERIFY(execute->isEnabled());
        QVERIFY(!abort->isEnabled());
        f->findChild<QRadioButton*>("RadioGroup2_2")->click();

        // The timer's function only records what it saw; the checks wait until the click has
        // returned, since a failed QVERIFY inside it would leave just that function.
        bool executeOffDuringJob = false, clicked = false;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (!clicked && Runs(home) == 1 && abort->isEnabled()) {
                // Read before the abort click, so it shows the state during an undisturbed job.
                executeOffDuringJob = !execute->isEnabled();
                clicked = true;
                QTest::mouseClick(abort, Qt::LeftButton);
            }
        });
        timer.start(50);
        QTest::mouseClick(execute, Qt::LeftButton);
        timer.stop();
        QVERIFY(clicked);
        QVERIFY(executeOffDuringJob);
        // One run out of three fragments: the running job finished and the second never started.
        QCOMPARE(Runs(home), 1);
        const auto stops = StopMessages(s);
        QCOMPARE(stops.size(), size_t(1));
        QVERIFY(stops[0].starts_with("Optimization has stopped at Fragment #1\r\n"));
        QVERIFY(execute->isEnabled());
        QVERIFY(!abort->isEnabled());
    }

    void closingDuringAJobStopsAfterIt() {
        const std::string home = dir_.path().toStdString() + "/close";
        QVERIFY(QDir().mkpath(QString::fromStdString(home)));
        Session s(home);
        TMainForm w(s, nullptr, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Prepare(s, w, home);
        s.ShowForm("Form150");
        auto* f = w.findChild<TForm150*>("Form150");
        QVERIFY(f);
        f->findChild<QRadioButton*>("RadioGroup2_2")->click();
        bool closed = false, hidden = false;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (!closed && Runs(home) == 1) {
                closed = true;
                f->close();
                // Read straight after close(), while the job is still running.
                hidden = !f->isVisible();
            }
        });
        timer.start(50);
        QTest::mouseClick(f->findChild<QPushButton*>("Button4"), Qt::LeftButton);
        timer.stop();
        QVERIFY(closed);
        QVERIFY(hidden);
        QCOMPARE(Runs(home), 1);
        QVERIFY(StopMessages(s).empty());
        QVERIFY(!s.Fmo.Form150);
        // The form object may outlive the click, so its deletion gets up to 50 waits of 20 ms,
        // about a second; f is not used again after the click.
        for (int i = 0; i < 50 && w.findChild<TForm150*>("Form150"); ++i) QTest::qWait(20);
        QVERIFY(!w.findChild<TForm150*>("Form150"));
    }
};

QTEST_MAIN(FragmentOptimiserWindow)
#include "FragmentOptimiserWindow.moc"
