// Frames the main view draws: the first picture after a load named on the
// command line shows the model, drawn for the size the window is placed at,
// and costs one frame (one more only where the window system asks for the
// picture again), a mouse move that changes nothing draws none, a drag
// draws, and a repaint request draws at once.
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "render/ui/MainView.h"

using namespace vx;

// Counts what the window system asks of the main window once its view has
// drawn a frame: exposures of its windows and paints of the view.
class WindowSystemNotices : public QObject {
public:
    WindowSystemNotices(QWidget* main, MainView* view) : main_(main), view_(view) {
        qApp->installEventFilter(this);
        connect(view, &MainView::FrameDrawn, this, [this] { drawn_ = true; });
    }
    ~WindowSystemNotices() override { qApp->removeEventFilter(this); }
    int AfterFirstFrame() const { return count_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (drawn_ && (IsMainWindowExposed(o, e) || (o == view_ && e->type() == QEvent::Paint))) ++count_;
        return false;
    }

private:
    bool IsMainWindowExposed(QObject* o, QEvent* e) const {
        if (e->type() != QEvent::Expose) return false;
        for (auto* w = qobject_cast<QWindow*>(o); w; w = w->parent())
            if (w == main_->windowHandle()) return true;
        return false;
    }
    QWidget* main_;
    MainView* view_;
    bool drawn_ = false;
    int count_ = 0;
};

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
        // As the program starts: the load, then the window shows. The load
        // draws nothing while the window is hidden, and the first frame
        // shows the model (no empty frame comes before it).
        s_->Set.AutoZoom = true;
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        QVERIFY(s_->Mol.MaxAtmNum > 0);
        QCOMPARE(view()->FramesDrawn(), 0);
        std::vector<int> atomsAtFrame;
        connect(view(), &MainView::FrameDrawn, this, [&] { atomsAtFrame.push_back(s_->Mol.MaxAtmNum); });
        // The X server tells a window that shows that its picture is wanted
        // once or twice (the map and its exposure), and when the second
        // notice comes after the first frame, the picture is drawn again.
        // Every frame past the first answers such a notice.
        WindowSystemNotices notices(w_.get(), view());
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        QTRY_VERIFY(view()->FramesDrawn() >= 1);
        Settle();
        QCOMPARE(atomsAtFrame.front(), s_->Mol.MaxAtmNum);
        QVERIFY2(view()->FramesDrawn() <= 1 + notices.AfterFirstFrame(),
                 qPrintable(QString("%1 frames for %2 notices after the first")
                                .arg(view()->FramesDrawn())
                                .arg(notices.AfterFirstFrame())));
        // At rest the view draws nothing more.
        const int frames = view()->FramesDrawn();
        const int seen = notices.AfterFirstFrame();
        Settle();
        if (notices.AfterFirstFrame() == seen) QCOMPARE(view()->FramesDrawn(), frames);
    }

    void firstFrameIsDrawnForThePlacedSize() {
        // A main window kept in Vexil.ini taller than the screen shrinks to
        // it as it first shows: the first picture the screen shows, a model
        // named on the command line, fills the view to its top rows (no band
        // of the taller window's picture left there).
        w_.reset();
        s_.reset();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(vxtest::WriteFile(dir_.filePath("Vexil.ini"),
                                  QString("[PositionAndSize]\r\nMFLeft=%1\r\nMFTop=%2\r\nMFWidth=1100\r\nMFHeight=%3\r\n")
                                      .arg(area.left()).arg(area.top()).arg(area.height() + 32)
                                      .toLatin1()));
        s_ = std::make_unique<Session>(dir_.path().toStdString());
        w_ = std::make_unique<TMainForm>(*s_, nullptr, false);
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        QImage top;
        connect(view(), &MainView::frameSwapped, this, [&] {
            if (!top.isNull()) return;
            const QPoint at = view()->mapToGlobal(QPoint(0, 0));
            top = view()->screen()->grabWindow(0, at.x(), at.y(), view()->width(), 40).toImage();
        });
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        QTRY_VERIFY(!top.isNull());
        QCOMPARE(w_->height(), area.height());
        const QColor background = vxtest::BackgroundColor(s_->Set);
        for (const int y : {0, 15, 31, 39})
            for (const int x : {2, top.width() - 3})
                QVERIFY2(vxtest::NearColor(top.pixelColor(x, y), background, 8),
                         qPrintable(QString("(%1, %2) is %3").arg(x).arg(y).arg(top.pixelColor(x, y).name())));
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
