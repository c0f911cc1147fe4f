// The idle loop in the window: choosing a "Spin About" item starts a timer
// that turns the view one step per drawn frame; choosing it again stops it.
#include <QAction>
#include <QApplication>
#include <QtTest>

#include "TestSupport.h"
#include "app/ui/MainWindow.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

class SpinAndCapture : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<Session> s_;
    std::unique_ptr<TMainForm> w_;

private slots:
    void init() {
        s_ = std::make_unique<Session>(dir_.path().toStdString());
        w_ = std::make_unique<TMainForm>(*s_, nullptr, false);
        w_->resize(700, 600);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        QVERIFY(s_->Mol.MaxAtmNum > 0);
    }
    void cleanup() {
        w_.reset();
        s_.reset();
    }

    void spinRunsOnePassPerFrameUntilChosenAgain() {
        QVERIFY(!w_->IdleRunning());
        QTRY_VERIFY(w_->View()->FramesDrawn() >= 1);
        w_->Action("AutoRotationaboutY1")->trigger();
        QVERIFY(w_->Action("AutoRotationaboutY1")->isChecked());
        QVERIFY(w_->IdleRunning());
        QTRY_VERIFY(w_->IdlePasses() >= 10);
        w_->Action("AutoRotationaboutY1")->trigger();
        QVERIFY(!w_->Action("AutoRotationaboutY1")->isChecked());
        QTRY_VERIFY(!w_->IdleRunning());
        const int passes = w_->IdlePasses();
        const int frames = w_->View()->FramesDrawn();
        // Every pass turned the view by one step and drew it.
        QCOMPARE(s_->View.SpinAngle, passes * s_->Set.spinRate);
        QVERIFY(frames >= passes);
        // Stopped: no more passes, no more turning.
        const auto held = s_->View.ViewRotation;
        for (int k = 0; k < 5; ++k) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
        QCOMPARE(w_->IdlePasses(), passes);
        QVERIFY(s_->View.ViewRotation == held);
    }
};

QTEST_MAIN(SpinAndCapture)
#include "SpinAndCapture.moc"
