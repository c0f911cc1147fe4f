// "View Point Controller" in the window: opened from its item, it turns the
// view, follows the main zoom bar, refills its read-outs at every frame, and
// "Lock View Point" disables the main window's bars and "Auto Zoom" until the
// window closes.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "render/ui/ViewPointControllerWindow.h"

using namespace vx;

class ViewPointController : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm84* Window() { return w_->findChild<TForm84*>("Form84"); }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(600, 500));
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        QVERIFY(s_->Mol.MaxAtmNum > 0);
    }
    void cleanup() { CloseMainWindow(); }

    void setLockAndClose() {
        w_->ChooseMenuItem("ViewController1");
        TForm84* f = Window();
        QVERIFY(f && f->isVisible());
        QVERIFY(!w_->Action("ViewController1")->isEnabled());
        QCOMPARE(f->Edit(1)->text(), QString("1"));
        // The read-outs follow the frame drawn after opening.
        QTRY_COMPARE(f->Edit(11)->text(), QString("0.5774"));

        // Typed X = 25 and "Set": bar 1 at its end, X = 20 applied.
        f->Edit(1)->setFocus();
        f->Edit(1)->selectAll();
        QTest::keyClicks(f->Edit(1), "25");
        f->findChild<QPushButton*>("Button2")->click();
        QCOMPARE(f->Bar(1)->value(), 200);
        QCOMPARE(f->Edit(1)->text(), QString("20"));
        QTRY_COMPARE(f->Edit(9)->text(), QString("0.9975"));

        // The zoom bars move together.
        w_->ScrollBar1()->setValue(33);
        QCOMPARE(f->Bar(4)->value(), 33);
        QCOMPARE(f->Edit(4)->text(), QString("33"));

        f->LockBox()->click();
        QVERIFY(s_->View.ViewPointLock);
        QVERIFY(!w_->ScrollBar1()->isEnabled());
        QVERIFY(!w_->ScrollBar2()->isEnabled());
        QVERIFY(!w_->Action("AutoZoom1")->isEnabled());
        QVERIFY(!f->Bar(1)->isEnabled());
        QVERIFY(!f->findChild<QPushButton*>("Button1")->isEnabled());

        f->close();
        QVERIFY(!s_->View.ViewPointLock);
        QVERIFY(!s_->Anim.ViewControllerOpen);
        QVERIFY(w_->ScrollBar1()->isEnabled());
        QVERIFY(w_->Action("AutoZoom1")->isEnabled());
        QVERIFY(w_->Action("ViewController1")->isEnabled());
        QTRY_VERIFY(!Window());
    }
};

QTEST_MAIN(ViewPointController)
#include "ViewPointController.moc"
