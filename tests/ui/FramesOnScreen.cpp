// The main view's frames as the X server shows them: the pixels of the
// screen where the view lies are those of the frame read back. Run alone:
// another program's window over the view would change what the screen holds.
#include <QApplication>
#include <QScreen>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

class FramesOnScreen : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    MainView* view() { return w_->View(); }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        vxtest::BuildTwoAtoms(*s_);
    }
    void cleanup() { CloseMainWindow(); }

    void theScreenShowsEachFrameDrawn() {
        // What the X server holds where the view lies is the frame read
        // back: after a first frame, a change of style, a larger window and
        // the window hidden and shown again.
        const auto shown = [&] {
            QApplication::processEvents();
            const QPoint at = view()->mapToGlobal(QPoint(0, 0));
            return view()
                ->screen()
                ->grabWindow(0, at.x(), at.y(), view()->width(), view()->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto check = [&](const char* when) {
            const QImage drawn = vxtest::GrabView(view()).convertToFormat(QImage::Format_RGB32);
            QTRY_VERIFY2_WITH_TIMEOUT(shown() == drawn, when, 10000);
            QVERIFY2(drawn.pixelColor(vxtest::ProjectToView(*s_, view(), 1.5, 0, 0)).green() > 100, when);
        };
        check("first frame");
        w_->ChooseMenuItem("CPK1");
        check("CPK");
        const int narrower = view()->width();
        w_->resize(w_->width() + 120, w_->height() + 90);
        QTRY_VERIFY(view()->width() > narrower);
        check("larger");
        w_->hide();
        QApplication::processEvents();
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
        check("shown again");
    }
};

QTEST_MAIN(FramesOnScreen)
#include "FramesOnScreen.moc"
