// Frames the main view draws: the first picture after a load named on the
// command line costs one frame, a mouse move that changes nothing draws
// none, a drag draws, and a repaint request draws at once.
#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

#include "TestSupport.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "render/ui/MainView.h"

using namespace vx;

class FrameCount : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<Session> s_;
    std::unique_ptr<TMainForm> w_;

    MainView* view() { return w_->View(); }

    void SendMove(QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), view()->mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(view(), &e);
    }

    // Lets every pending paint run.
    static void Settle() {
        for (int k = 0; k < 5; ++k) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }

private slots:
    void init() {
        s_ = std::make_unique<Session>(dir_.path().toStdString());
        w_ = std::make_unique<TMainForm>(*s_, nullptr, false);
        w_->resize(700, 600);
    }
    void cleanup() {
        w_.reset();
        s_.reset();
    }

    void loadNamedOnTheCommandLineCostsOneFrame() {
        // As the program starts: the load, then the window shows.
        s_->Set.AutoZoom = true;
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        QVERIFY(s_->Mol.MaxAtmNum > 0);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        Settle();
        QCOMPARE(view()->FramesDrawn(), 1);
    }

    void moveWithoutButtonDrawsNoFrame() {
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        Settle();
        const int frames = view()->FramesDrawn();
        QVERIFY(frames >= 1);
        for (int k = 0; k < 10; ++k) SendMove(QPoint(100 + 7 * k, 120 + 3 * k), Qt::NoButton);
        Settle();
        QCOMPARE(view()->FramesDrawn(), frames);
        QCOMPARE(s_->View.LastMousePos.X, 163);  // the moves were seen
        // A drag turns the view and draws; the requests of one burst merge.
        const auto before = s_->View.ViewRotation;
        for (int k = 0; k < 5; ++k) SendMove(QPoint(170 + 10 * k, 150), Qt::LeftButton);
        Settle();
        QVERIFY(s_->View.ViewRotation != before);
        QVERIFY(view()->FramesDrawn() > frames);
        QVERIFY(view()->FramesDrawn() <= frames + 5);
    }

    void repaintRequestDrawsAtOnce() {
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        Settle();
        // Each request draws before it returns, with no event processed.
        const int frames = view()->FramesDrawn();
        s_->FormPaint();
        QCOMPARE(view()->FramesDrawn(), frames + 1);
        s_->FormPaint();
        QCOMPARE(view()->FramesDrawn(), frames + 2);
        // A hidden view draws nothing until it shows.
        w_->hide();
        s_->FormPaint();
        QCOMPARE(view()->FramesDrawn(), frames + 2);
    }
};

QTEST_MAIN(FrameCount)
#include "FrameCount.moc"
