// The main window as the user meets it: the worksheet banner, a two-atom
// model drawn in the solid styles and read back pixel by pixel, picking by a
// click at an atom's projected centre, drags, the wheel, the scroll bars and
// the menu.
#include <QAction>
#include <QFile>
#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <stdexcept>

#include "UiTestSupport.h"
#include "app/Banner.h"
#include "app/MemoryPolicy.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WorksheetWindow.h"
#include "render/gl/Scene.h"
#include "render/ViewMath.h"
#include "render/gl/GlHeaders.h"
#include "render/ui/MainView.h"

using namespace vx;

class MainViewRender : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    MainView* view() { return w_->View(); }

    // The widget pixel of a model point at the current view.
    QPoint Project(double x, double y, double z) { return vxtest::ProjectToView(*s_, view(), x, y, z); }

    QColor Pixel(const QImage& img, QPoint p) {
        const qreal dpr = img.devicePixelRatio();
        return img.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
    }

    // The pixel now in the view's frame buffer, without drawing again.
    QColor ReadBack(QPoint p) {
        view()->makeCurrent();
        const qreal dpr = view()->devicePixelRatioF();
        GLubyte px[4] = {0, 0, 0, 0};
        glReadPixels(GLint(p.x() * dpr), GLint((view()->height() - p.y()) * dpr), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        view()->doneCurrent();
        return QColor(px[0], px[1], px[2]);
    }

    QImage Frame() { return vxtest::GrabView(view()); }

    QColor Background() { return vxtest::BackgroundColor(s_->Set); }

    static bool Near(const QColor& a, const QColor& b) { return vxtest::NearColor(a, b, 2); }

    void SendMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), view()->mapToGlobal(QPointF(p)), Qt::NoButton, buttons, mods);
        QApplication::sendEvent(view(), &e);
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        vxtest::BuildTwoAtoms(*s_);
    }
    void cleanup() {
        CloseMainWindow();
    }

    void worksheetShowsTheBanner() {
        const QStringList lines = w_->Worksheet()->Text().split('\n');
        QVERIFY(lines.size() >= 10);
        QCOMPARE(lines[0], QString("###  Vexil 25.1.2.64  (64bit Linux-WINE mode)  ###"));
        QVERIFY(lines[1].startsWith("<< ") && lines[1].endsWith(" >>"));
        const QString proverb = lines[1].mid(3, lines[1].size() - 6);
        bool known = false;
        for (const char* p : kProverbs) known = known || proverb == QString::fromUtf8(p);
        QVERIFY2(known, qPrintable(proverb));
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[3], QString("##############     mouse drag options     ###############"));
        QCOMPARE(lines[4], QString(" with SHIFT key pressed :    Z-axis rotation"));
        QCOMPARE(lines[5], QString(" with ALT key pressed :   translation in the monitor plane"));
        QCOMPARE(lines[6], QString(" Right mouse drag :   rotation with a sensitivity of 1/10"));
        QCOMPARE(lines[7], QString("#################################################"));
        QCOMPARE(lines[8], QString("Windows/Linux-WINE mode is toggled by Preferences Menu"));
        QCOMPARE(lines[9], QString(" "));
        QCOMPARE(w_->Worksheet()->windowTitle(), QString("Vexil's Worksheet"));
        for (const char* sub : {"PDB", "PDB/OptResults", "PDB/IRCResults"}) QVERIFY(QDir(dir_.filePath(sub)).exists());
    }

    void rendersAtomsBondAndBackground() {
        const QImage img = Frame();
        const QColor left = Pixel(img, Project(-1.5, 0, 0)), right = Pixel(img, Project(1.5, 0, 0));
        QVERIFY2(left.red() > 200 && left.red() - left.green() > 100 && left.red() - left.blue() > 100,
                 qPrintable(left.name()));
        QVERIFY2(right.green() > 200 && right.green() - right.red() > 100, qPrintable(right.name()));
        // The bond is drawn between them, grey.
        const QColor mid = Pixel(img, Project(0, 0, 0));
        QVERIFY2(!Near(mid, Background()) && std::abs(mid.red() - mid.green()) < 30, qPrintable(mid.name()));
        // Elsewhere the background.
        QVERIFY(Near(Pixel(img, Project(0, 1.2, 0)), Background()));
        QVERIFY(Near(Pixel(img, QPoint(5, 5)), Background()));
    }

    void eyeInsideAnAtomSeesItsInside() {
        // The eye at the centre of atom 1: the sphere around it still hides
        // the background (its back faces are drawn when the near plane cuts it).
        s_->View.ViewShiftX = -1.5;
        s_->View.Zoom = -s_->View.EyeDistance;
        const QImage img = Frame();
        const QPoint centre(view()->width() / 2, view()->height() / 2);
        QVERIFY2(!Near(Pixel(img, centre), Background()), qPrintable(Pixel(img, centre).name()));
        QVERIFY(!Near(Pixel(img, QPoint(5, 5)), Background()));
    }

    void stylesChangeTheRadii() {
        const QPoint rim = Project(-1.5 - 0.7, 0, 0);  // inside the CPK sphere, outside the ball
        QVERIFY(Near(Pixel(Frame(), rim), Background()));
        w_->ChooseMenuItem("CPK1");
        QVERIFY(s_->Mol.StyleCPK);
        QVERIFY(w_->Action("CPK1")->isChecked());
        QVERIFY(!w_->Action("BallAndStick1")->isChecked());
        QVERIFY(Pixel(Frame(), rim).red() > 100);
        w_->ChooseMenuItem("Stick1");
        QVERIFY(s_->Mol.StyleStick);
        QVERIFY(!w_->Action("CPK1")->isChecked());
        QVERIFY(Near(Pixel(Frame(), Project(-1.5, 0.3, 0)), Background()));  // stick radius 0.16
        w_->ChooseMenuItem("BallAndStick1");
        QVERIFY(Near(Pixel(Frame(), rim), Background()));
    }

    // A view that starts empty clears its window and swaps it itself: it
    // compiles no shader and runs no presenting thread until a model comes,
    // and then draws the model with both.
    void emptyViewTriesNoShadersUntilAModelComes() {
        CloseMainWindow();
        QVERIFY(OpenMainWindow(700, 600));
        QTRY_VERIFY(view()->FramesDrawn() > 0);
        const QImage empty = Frame();
        for (const QPoint p : {QPoint(5, 5), QPoint(view()->width() / 2, view()->height() / 2),
                               QPoint(view()->width() - 5, view()->height() - 5)})
            QVERIFY2(Near(Pixel(empty, p), Background()), qPrintable(Pixel(empty, p).name()));
        QVERIFY(!view()->Context()->ShadersTried());
        QVERIFY(!view()->Presenting());

        vxtest::BuildTwoAtoms(*s_);
        const QImage img = Frame();
        QVERIFY(Pixel(img, Project(-1.5, 0, 0)).red() > 200);
        QVERIFY(Pixel(img, Project(1.5, 0, 0)).green() > 200);
        QVERIFY(view()->Context()->ShadersTried());
        QVERIFY(view()->Presenting() || !QOpenGLContext::supportsThreadedOpenGL());
    }

    // A file that comes with the start (read before the window shows) or is
    // dropped on the empty view has the shaders compiled while it is read:
    // the first frame of its atoms finds them made and compiles none itself.
    void aFileReadIntoTheEmptyViewFindsItsShadersMadeAtItsFirstFrame() {
        const QString file = dir_.filePath("two.pdb");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("HETATM    1  O   MOL A   1      -1.500   0.000   0.000  1.00  0.00           O\n"
                    "HETATM    2  N   MOL A   1       1.500   0.000   0.000  1.00  0.00           N\n"
                    "END\n");
        }
        for (const bool atStart : {true, false}) {
            CloseMainWindow();
            if (atStart) {
                s_ = std::make_unique<vx::Session>(dir_.path().toStdString());
                w_ = std::make_unique<vx::TMainForm>(*s_, nullptr, false);
                w_->resize(700, 600);
                w_->CommandLineWakeUp(file);
                QVERIFY(s_->Mol.MaxAtmNum == 2);
                // Read, the window not yet shown: no frame has taken them.
                QVERIFY(view()->CompilingAhead());
                QCOMPARE(view()->FramesDrawn(), 0);
                w_->show();
                QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
                QTRY_VERIFY(view()->FramesDrawn() > 0);
            } else {
                QVERIFY(OpenMainWindow(700, 600));
                QTRY_VERIFY(view()->FramesDrawn() > 0);
                QVERIFY(!view()->Context()->ShadersTried());
                vxtest::DropFiles(w_.get(), {file});  // read and drawn at once
                QVERIFY(s_->Mol.MaxAtmNum == 2);
            }
            QVERIFY(!view()->CompilingAhead());
            QVERIFY(view()->Context()->ShadersTried());
            QCOMPARE(view()->Context()->ProgramsLinked(), 0);
            if (!qEnvironmentVariableIsSet("VEXIL_FIXED_FUNCTION"))
                QVERIFY(view()->Context()->ImpostorsAvailable());
            const QImage img = Frame();
            QVERIFY2(Pixel(img, Project(-1.5, 0, 0)).red() > 200, atStart ? "at the start" : "dropped");
            QCOMPARE(view()->Context()->ProgramsLinked(), 0);
        }
    }

    void framesUnchangedOnceTheShaderCompilerCodeAndFrameStorageAreLetGo() {
        const QImage before = Frame();
        const bool gathered = view()->Context()->ImpostorsAvailable();
        if (gathered) QVERIFY(view()->Context()->FrameStorageBytes() > 0);
        vx::LetGoOfCodePages(vx::kShaderCompilerLibrary);
        w_->View()->ReleaseFrameStorage();
        // The storage itself goes, not only what it held.
        QCOMPARE(view()->Context()->FrameStorageBytes(), size_t(0));
        vx::GiveBackFreedMemory();
        QCOMPARE(Frame(), before);
        // Other styles want shaders of their own, compiled after it was let go.
        w_->ChooseMenuItem("CPK1");
        QVERIFY(Pixel(Frame(), Project(-1.5 - 0.7, 0, 0)).red() > 100);
        vx::LetGoOfCodePages(vx::kShaderCompilerLibrary);
        w_->View()->ReleaseFrameStorage();
        w_->ChooseMenuItem("BallAndStick1");
        QCOMPARE(Frame(), before);
    }

    void picksTheAtomUnderTheCursor() {
        Frame();
        const QColor before = ReadBack(Project(1.5, 0, 0)), beforeBg = ReadBack(QPoint(5, 5));
        QVERIFY(before.green() > 200);
        QCOMPARE(view()->PickAt(Project(1.5, 0, 0)), 2);
        QCOMPARE(view()->PickAt(Project(-1.5, 0, 0)), 1);
        QCOMPARE(view()->PickAt(Project(-1.5, 0.3, 0)), 1);
        QCOMPARE(view()->PickAt(Project(0, 1.5, 0)), 0);
        QCOMPARE(view()->PickAt(Project(0, 0, 0)), 0);  // the bond carries no atom's name
        QVERIFY(!s_->View.PickingPass);
        // The pick pass leaves the visible frame as it was.
        QCOMPARE(ReadBack(Project(1.5, 0, 0)), before);
        QCOMPARE(ReadBack(QPoint(5, 5)), beforeBg);
        // While an FMO panel picks bonds, the bond is named by its number.
        s_->Menu.SetEnabled("FMOInput1", false);
        s_->View.PickAtomsNotBonds = false;
        QCOMPARE(view()->PickAt(Project(0, 0, 0)), 1);
        QCOMPARE(view()->PickAt(Project(0, 1.0, 0)), 0);
        s_->View.PickAtomsNotBonds = true;
        QCOMPARE(view()->PickAt(Project(0, 0, 0)), 0);
        s_->Menu.SetEnabled("FMOInput1", true);
        // A click that ends a drag picks nothing.
        s_->View.MouseButtonDown = true;
        QCOMPARE(view()->PickAt(Project(1.5, 0, 0)), 0);
        s_->View.MouseButtonDown = false;
        // A click runs the pick and releases the button state.
        QTest::mouseClick(view(), Qt::LeftButton, Qt::NoModifier, Project(1.5, 0, 0));
        QVERIFY(!s_->View.MouseButtonDown);
    }

    void dragWheelAndBarsTurnAndZoom() {
        const QPoint p0(200, 200);
        SendMove(p0, Qt::NoButton);
        SendMove(p0 + QPoint(10, 0), Qt::LeftButton);
        QVERIFY(std::fabs(2 * std::acos(s_->View.ViewQuaternion[0]) * 180 / kPi - 2.0) < 1e-9);
        QVERIFY(s_->View.ViewQuaternion[2] > 0);

        QWheelEvent down(QPointF(p0), view()->mapToGlobal(QPointF(p0)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &down);
        QCOMPARE(s_->View.Zoom, 1.0);
        QCOMPARE(w_->ScrollBar1()->value(), 1);
        QCOMPARE(w_->ScrollBar1()->toolTip(), QString("Zoom : 1"));

        w_->ChooseMenuItem("ViewalongZAxis1");
        QCOMPARE(s_->View.ViewQuaternion, (TQuaternion{1, 0, 0, 0}));
        w_->ScrollBar2()->setValue(30);
        QVERIFY(std::fabs(2 * std::acos(s_->View.ViewQuaternion[0]) * 180 / kPi - 30) < 1e-9);
        QCOMPARE(w_->ScrollBar2()->toolTip(), QString("H : 30"));
        w_->ChooseMenuItem("ViewalongXAxis1");
        QCOMPARE(w_->ScrollBar2()->value(), 0);
        // Viewed along X, both atoms lie on the view axis: the nearer one
        // (at +1.5) hides the other.
        const QImage img = Frame();
        const QPoint centre(view()->width() / 2, view()->height() / 2);
        QVERIFY(Pixel(img, centre).green() > 200);
        // Both atoms lie under the cursor: the nearer one is picked.
        QCOMPARE(view()->PickAt(centre), 2);
        w_->ChooseMenuItem("ViewalongXAxis1");
        w_->ScrollBar2()->setValue(180);  // turned half round, atom 1 is the nearer
        QCOMPARE(view()->PickAt(centre), 1);
    }

    void orthographicProjectionFromTheMenu() {
        w_->ScrollBar1()->setValue(-50);
        QCOMPARE(s_->View.Zoom, -50.0);
        w_->ChooseMenuItem("OrthographicProjection1");
        QVERIFY(w_->Action("OrthographicProjection1")->isChecked());
        QVERIFY(s_->View.OrthoProjection);
        QCOMPARE(w_->ScrollBar1()->value(), 0);
        QCOMPARE(s_->log.Lines().back(), std::string("###  Orthographic Projection  ###"));
        QCOMPARE(w_->Worksheet()->Memo1()->palette().color(QPalette::Base), QColor(255, 251, 240));
        QVERIFY(!Near(Pixel(Frame(), QPoint(view()->width() / 2, view()->height() / 2)), Background()));
        w_->ChooseMenuItem("OrthographicProjection1");
        QVERIFY(!s_->View.OrthoProjection);
        QCOMPARE(w_->Worksheet()->Memo1()->palette().color(QPalette::Base), QColor(255, 255, 255));
    }

    void menuMirrorsTheSessionState() {
        s_->Menu.SetEnabled("Undo1", true);
        s_->Menu.SetCaption("Undo1", "Undo -- Delete Atom");
        QVERIFY(w_->Action("Undo1")->isEnabled());
        QCOMPARE(w_->Action("Undo1")->text(), QString("Undo -- Delete Atom"));
        w_->Action("Verbose1")->trigger();
        QVERIFY(s_->Verbose());
        QVERIFY(w_->Action("Verbose1")->isChecked());
        QCOMPARE(w_->Action("New1")->text(), QString("Load New PDB File ( *.pdb )"));
    }

    void exceptionsAreCaughtAndDroppedWhenOff() {
        s_->Set.ExceptionMessage = "On";  // only "ON" and "on" show a message
        w_->Guarded([] { throw std::runtime_error("bad number"); });
        QCOMPARE(w_->LastException(), QString("bad number"));
        QVERIFY(w_->isVisible());
    }
};

QTEST_MAIN(MainViewRender)
#include "MainViewRender.moc"
