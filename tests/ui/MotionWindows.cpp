// The motion windows in the main window: "Lissajous Motion" turns the view
// from the idle loop until its window closes (also when the view point gets
// locked), and "Spinning Rate" sits under Preferences > "Other Preferences".
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "render/ui/MotionWindows.h"
#include "render/ui/ViewPointControllerWindow.h"

using namespace vx;

// Drives the motion windows through menu items chosen by object name, then checks the session
// state behind them. Each test slot gets its own main window with the same structure loaded, so a
// lock or rate set in one slot starts afresh in the next. Checks on the idle loop or on a window's
// removal poll with QTRY_VERIFY, which keeps events running meanwhile.
class MotionWindows : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(OpenMainWindow(600, 500));
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
    }
    void cleanup() { CloseMainWindow(); }

    void lissajousRunsUntilTheLockClosesIt() {
        w_->ChooseMenuItem("ViewAlong3DLissajousCurve1");
        auto* f = w_->findChild<TForm141*>("Form141");
        QVERIFY(f && f->isVisible());
        QVERIFY(!w_->Action("ViewAlong3DLissajousCurve1")->isEnabled());
        QVERIFY(!w_->Action("SpinAbout1")->isEnabled());
        QVERIFY(w_->IdleRunning());
        QTRY_VERIFY(s_->View.LissajousTime > 0.1);
        // Pausing freezes the curve's time but not the idle loop, which runs on while the window
        // is open.
        f->Button(5)->click();
        QCOMPARE(f->Button(5)->text(), QString("Run"));
        const double t = s_->View.LissajousTime;
        QTest::qWait(50);
        QCOMPARE(s_->View.LissajousTime, t);
        QVERIFY(w_->IdleRunning());

        w_->ChooseMenuItem("ViewController1");
        auto* vp = w_->findChild<TForm84*>("Form84");
        QVERIFY(vp);
        vp->LockBox()->click();
        // findChild also returns hidden windows, so a null result means the form is gone, not just
        // out of sight.
        QTRY_VERIFY(!w_->findChild<TForm141*>("Form141"));
        QVERIFY(!s_->View.AutoRotation);
        QVERIFY(w_->Action("ViewAlong3DLissajousCurve1")->isEnabled());
        QTRY_VERIFY(!w_->IdleRunning());
        // Locked: the item opens nothing.
        w_->ChooseMenuItem("ViewAlong3DLissajousCurve1");
        QVERIFY(!w_->findChild<TForm141*>("Form141"));
    }

    void spinningRateUnderOtherPreferences() {
        QVERIFY(w_->Menu("OtherPreferences1")->actions().contains(w_->Action("SpinningRate1")));
        QVERIFY(!w_->Menu("Utilities1")->actions().contains(w_->Action("SpinningRate1")));
        w_->ChooseMenuItem("SpinningRate1");
        auto* f = w_->findChild<TForm10*>("Form10");
        QVERIFY(f && f->isVisible());
        // The bar counts hundredths of the rate: 30 stands for 0.3, and 90 gives 0.9.
        QCOMPARE(f->Bar()->value(), 30);
        f->Bar()->setValue(90);
        QCOMPARE(s_->Set.spinRate, 0.9);
        QCOMPARE(f->Edit()->text(), QString("0.9"));
        // This button puts back the rate from before the edit, 0.3, and closes the window.
        f->findChild<QPushButton*>("Button2")->click();
        QCOMPARE(s_->Set.spinRate, 0.3);
        QVERIFY(w_->Action("SpinningRate1")->isEnabled());
        QTRY_VERIFY(!w_->findChild<TForm10*>("Form10"));
    }
};

// Q_OBJECT in a .cpp file needs its moc output included below, or the test does not link.
QTEST_MAIN(MotionWindows)
#include "MotionWindows.moc"
