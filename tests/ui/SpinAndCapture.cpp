// The idle loop in the window: choosing a "Spin About" item starts a timer
// that turns the view one step per drawn frame; choosing it again stops it.
// "Screenshot Capture" saves the view's picture as PNG or BMP.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "render/ui/CaptureWindow.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

// Drives a real main window through its actions and reads the results back from the session, the
// view's counters and the files on disk. Each test gets a new Session and TMainForm from init(),
// with a two-chain structure loaded, while the temporary folder is the same for the whole run.
// File dialogs and questions are answered from lists in scripted(), which must be set before the
// click that needs them. The capture button acts in two ways: with the view at rest it saves one
// picture, and during a spin it starts a series that runs on after the click returns.
class SpinAndCapture : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Declared before the window because TMainForm is built on a reference to the session: members
    // are destroyed in reverse order, so the window goes first.
    std::unique_ptr<Session> s_;
    std::unique_ptr<TMainForm> w_;

    // "Capture and Save" of the "Screenshot Capture" window while nothing spins.
    void Shot() {
        // A capture window left open by an earlier shot is used again; the menu item is chosen
        // when there is none.
        if (!w_->findChild<TForm47*>("Form47")) w_->ChooseMenuItem("ShowCaptureScreenButton1");
        auto* f = w_->findChild<TForm47*>("Form47");
        QVERIFY(f);
        f->CaptureButton()->click();
    }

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
        // Read once the loop has stopped, so that the counts and the angle belong together. At a
        // rate of 0.3, ten passes make an angle of 3.0; QCOMPARE allows doubles a small rounding
        // difference, which a sum of many steps needs.
        const int passes = w_->IdlePasses();
        const int frames = w_->View()->FramesDrawn();
        // Every pass turned the view by one step and drew it.
        QCOMPARE(s_->View.SpinAngle, passes * s_->Set.spinRate);
        // Frames drawn before the spin, at least the one waited for above, count here too, so
        // there may be more frames than passes.
        QVERIFY(frames >= passes);
        // Stopped: no more passes, no more turning.
        const auto held = s_->View.ViewRotation;
        // About 50 ms of event handling gives a timer that was still running the chance to fire
        // and be noticed.
        for (int k = 0; k < 5; ++k) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
        QCOMPARE(w_->IdlePasses(), passes);
        QVERIFY(s_->View.ViewRotation == held);
    }

    void screenshotSavesTheViewAsPngOrBitmap() {
        s_->Set.BG_Red = s_->Set.BG_Green = s_->Set.BG_Blue = 0;
        s_->FormPaint();
        QTRY_VERIFY(w_->View()->FramesDrawn() >= 1);
        MainView* view = w_->View();
        const QImage frame = view->grabFramebuffer();
        const double dpr = view->devicePixelRatioF();
        // Three logical pixels in device pixels: 3 at a ratio of 1, 5 at 1.5 (4.5 rounded up), 6
        // at 2.
        const int margin = int(std::lround(3 * dpr));
        // The first atom's projected centre, in device pixels of the view.
        const Molecule& m = s_->Mol;
        const QPoint p = vxtest::ProjectToView(*s_, view, m.AtomX[0], m.AtomY[0], m.AtomZ[0]);
        const QPoint d(int(std::lround(p.x() * dpr)), int(std::lround(p.y() * dpr)));
        const QColor atom = frame.pixelColor(d);
        // The sampled spot must stand out from the background, or the colour comparison with the
        // saved picture would also pass on an empty one.
        QVERIFY2(!vxtest::NearColor(atom, vxtest::BackgroundColor(s_->Set), 30), qPrintable(atom.name()));

        QTemporaryDir shots;
        struct Case {
            bool png;
            const char* file;
            const char* title;
            const char* format;
        } cases[] = {{true, "shot.png", "Save As PNG", "PNG"}, {false, "shot.bmp", "Save As Bitmap", "BMP"}};
        for (const Case& c : cases) {
            s_->Set.asPNG = c.png;
            const QString path = shots.filePath(c.file);
            s_->scripted().fileNames = {path.toStdString()};
            // Emptied so that entry 0 is the dialog of this case and not of the one before.
            s_->scripted().dialogs.clear();
            Shot();
            QVERIFY(s_->scripted().dialogs.at(0).rfind(c.title, 0) == 0);
            QImageReader reader(path);
            QCOMPARE(reader.format().toUpper(), QByteArray(c.format));
            const QImage saved = reader.read();
            // The picture loses the margin on the left and on the right but just once in height.
            // At a ratio of 1, a 400 x 300 frame is saved as 394 x 297.
            QCOMPARE(saved.size(), QSize(frame.width() - 2 * margin, frame.height() - margin));
            // Cutting the left margin shifts the picture, so view pixel (100, 80) is found at (97,
            // 80) at a ratio of 1. The row stays the same, which places the cut in height at the
            // bottom.
            QVERIFY2(vxtest::NearColor(saved.pixelColor(d - QPoint(margin, 0)), atom, 2),
                     qPrintable(saved.pixelColor(d - QPoint(margin, 0)).name() + " " + atom.name()));
        }

        // An existing file: "No" keeps it as it was, "Yes" writes it over.
        s_->Set.asPNG = true;
        const QString path = shots.filePath("shot.png");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        s_->scripted().fileNames = {path.toStdString()};
        s_->scripted().answers = {Answer::No};
        Shot();
        QCOMPARE(s_->scripted().questions.back(), std::string("shot.png already exists. Overwrite?"));
        // Three bytes are the "old" written above, so the refused overwrite did not touch the
        // file.
        QCOMPARE(QFileInfo(path).size(), qint64(3));
        s_->scripted().fileNames = {path.toStdString()};
        s_->scripted().answers = {Answer::Yes};
        Shot();
        QCOMPARE(QImage(path).size(), QSize(frame.width() - 2 * margin, frame.height() - margin));
        // A cancelled dialog writes nothing.
        s_->scripted().fileNames.clear();
        Shot();
        // The two files are shot.png and shot.bmp from the cases above; overwriting added none.
        QCOMPARE(QDir(shots.path()).entryList(QDir::Files).size(), qsizetype(2));
    }

    void rotationSeriesWritesNumberedFramesOfTheWholeView() {
        // The frames go into the folder named by the structure file.
        const QString pdb = dir_.filePath("spin.pdb");
        // Working on a copy keeps the frames inside the temporary folder, since their folder lies
        // beside the structure file.
        QVERIFY(QFile::copy(QString::fromStdString(vxtest::TestData("styles_two_chains.pdb")), pdb));
        w_->CommandLineWakeUp(pdb);
        const QDir folder(dir_.filePath("spin"));
        // The spin has to be on before the capture button is clicked, as that is what makes the
        // click start a series.
        w_->Action("AutoRotationaboutY1")->trigger();
        w_->ChooseMenuItem("ShowCaptureScreenButton1");
        auto* f = w_->findChild<TForm47*>("Form47");
        QVERIFY(f);
        QCOMPARE(f->Folder()->text(), dir_.filePath("spin"));
        QCOMPARE(f->Frames()->currentText(), QString("50"));
        f->CaptureButton()->click();
        QVERIFY(!f->CaptureButton()->isEnabled());
        // During the series the view turns by 1.0 per step; the user's rate, 0.3, has to be back
        // when it ends.
        QCOMPARE(s_->Set.spinRate, 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(!s_->Anim.CaptureRotSeries, 60000);
        QCOMPARE(s_->Set.spinRate, 0.3);
        QVERIFY(f->CaptureButton()->isEnabled());
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        // Fifty frames are numbered from 00 to 49. The leading zero makes the order by name the
        // order of the frames.
        QCOMPARE(files.size(), qsizetype(50));
        QCOMPARE(files.front(), QString("00.png"));
        QCOMPARE(files.back(), QString("49.png"));
        // A frame is the whole view in device pixels.
        const QImage frame(folder.filePath("17.png"));
        // No margin is cut here, unlike in a single screenshot. At a ratio of 1.5, a view 401 wide
        // gives a frame of 602 (601.5 rounded up).
        const double dpr = w_->View()->devicePixelRatioF();
        QCOMPARE(frame.size(), QSize(int(std::lround(w_->View()->width() * dpr)),
                                     int(std::lround(w_->View()->height() * dpr))));
        QVERIFY(QImage(folder.filePath("00.png")) != QImage(folder.filePath("25.png")));  // the view turned

        // "as Bitmap" and a typed count.
        f->AsBitmap()->click();
        QVERIFY(!s_->Set.asPNG);
        f->Frames()->setEditText("3");
        f->CaptureButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!s_->Anim.CaptureRotSeries, 60000);
        QVERIFY(QImageReader(folder.filePath("2.bmp")).format().toUpper() == "BMP");
        // The 50 PNG files of the first series are still in the folder, hence the filter. With
        // three frames the last is plain "2.bmp", without a leading zero.
        QCOMPARE(folder.entryList({"*.bmp"}, QDir::Files).size(), qsizetype(3));
    }
};

QTEST_MAIN(SpinAndCapture)
#include "SpinAndCapture.moc"
