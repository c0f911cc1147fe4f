// "Normal Mode of Vibration Viewer" on the GAMESS punch of divinylbenzene
// (with its output for the intensities): opening at mode 1 with the punch's
// labels, calculating, stepping frame by frame, closing; the spectrum window's
// plot as a picture (the band's lowest point, the green marker column) and
// its "Save As Text File"; the displacement arrows in the main view; the bars
// moved by keys and their boxes typed into, reaching the frames made.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QDir>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "gamess/GamessPunch.h"
#include "io/LoadDispatch.h"
#include "render/ui/CaptureWindow.h"
#include "results/viewers/ui/NormalModeViewerWindow.h"
#include "results/viewers/ui/PlotPainter.h"
#include "session/Session.h"

using namespace vx;

class NormalModeViewerWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    template <class W>
    W* ModeChild(QWidget* parent, const char* name) {
        return parent->findChild<W*>(name);
    }
    void ModeClick(QWidget* parent, const char* name) {
        auto* b = ModeChild<QAbstractButton>(parent, name);
        QVERIFY(b && b->isEnabled());
        b->click();
    }
    QString ModeText(QWidget* parent, const char* name) {
        auto* e = ModeChild<QLineEdit>(parent, name);
        return e ? e->text() : QString("<none>");
    }

    // A water molecule from a PDB file, loaded as the program does.
    void LoadWater() {
        const QString pdb = dir_.filePath("water.pdb");
        QVERIFY(SaveLines(pdb.toStdString(), {"HETATM    1  O   HOH     1       0.000   0.000   0.000",
                                              "HETATM    2  H   HOH     1       0.960   0.000   0.000",
                                              "HETATM    3  H   HOH     1      -0.240   0.930   0.000", "END"}));
        s_->Load.CurrentFileName = pdb.toStdString();
        SelectLoadEngine(*s_);
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(800, 700)); }
    void cleanup() { CloseMainWindow(); }

    void punchModesCalculateStepAndClose() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder is absent");
        s_->scripted().fileNames.push_back(vxtest::SharedData("gamess/dvb_ir.dat").string());
        LoadNewGAMESSPunchClick(*s_);
        QVERIFY(!s_->Vib.VibIRIntensity.empty());
        w_->MirrorWindows();
        QPointer<TForm21> v = vxtest::WindowOpenedBy<TForm21>(*w_, "NormalModeViewer1", "Form21");
        QVERIFY(v);
        QCOMPARE(ModeText(v, "Edit1"), QString("1"));
        QCOMPARE(ModeText(v, "Edit2"), QString("15"));
        QCOMPARE(ModeText(v, "Edit3"), QString::fromStdString(FloatToStr(s_->Vib.VibFrequency[0])));
        QCOMPARE(ModeChild<QLabel>(v, "Label9")->text(), QString(kModesIncluded));
        QCOMPARE(ModeChild<QLabel>(v, "Label7")->text(), QString(kPunchIRUnit));
        QVERIFY(!ModeChild<QPushButton>(v, "Button1")->isEnabled());
        QVERIFY(!w_->Action("MoveAtom")->isEnabled());

        ModeClick(v, "Button3");
        QCOMPARE(s_->Frames.NumFrames, 15);
        QCOMPARE(ModeText(v, "Edit10"), QString("1"));
        ModeClick(v, "CheckBox1");
        QVERIFY(ModeChild<QLineEdit>(v, "Edit8")->isEnabled());
        s_->Frames.CurrentFrame = 0;
        ModeClick(v, "Button1");
        QCOMPARE(ModeText(v, "Edit8"), QString("2"));
        QCOMPARE(ModeText(v, "Edit9"), QString("-6"));
        ModeClick(v, "Button1");
        QCOMPARE(ModeText(v, "Edit8"), QString("3"));
        QCOMPARE(ModeText(v, "Edit9"), QString("-5"));
        // Repaints in single-step mode keep the frame.
        w_->View()->repaint();
        QCOMPARE(s_->Frames.CurrentFrame, 2);
        QVERIFY(s_->Frames.MultiFrameMode);

        ModeClick(v, "Button4");
        QTRY_VERIFY(!v || !v->isVisible());
        QVERIFY(!s_->Frames.MultiFrameMode);
        QVERIFY(!s_->Frames.NormalModeViewerOpen);
        QVERIFY(w_->Action("MoveAtom")->isEnabled());
        QVERIFY(w_->Action("NormalModeViewer1")->isEnabled());
    }

    // The bars move by keys and their boxes take typed values, by the
    // keyboard and through the accessibility interface; what they set
    // reaches the frames the view draws. A value outside a bar's range is
    // refused naming the range, and the box shows the value in use again.
    void barsByKeysAndTypedValuesReachTheFrames() {
        LoadWater();
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
        s_->Vib.VibFrequency = {1000, 1500, 2000};
        s_->Vib.VibIRIntensity = {1, 2, 3};
        s_->Vib.VibModeDX = s_->Vib.VibModeDY = s_->Vib.VibModeDZ = {{0.1, 0, 0}, {0, 0.1, 0}, {0, 0, 0.1}};
        QVERIFY(StartNormalModeViewer(*s_));
        s_->ShowForm("Form21");
        QPointer<TForm21> v = w_->findChild<TForm21*>("Form21");
        QVERIFY(v && QTest::qWaitForWindowExposed(v));
        auto* mode = ModeChild<QScrollBar>(v, "ScrollBar1");
        auto* box = ModeChild<QLineEdit>(v, "Edit1");
        QVERIFY(mode->focusPolicy() & Qt::TabFocus);
        QCOMPARE(QAccessible::queryAccessibleInterface(mode)->text(QAccessible::Name), QString("Normal Mode #"));
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), QString("Normal Mode #"));
        // The box of the modes the frames were made for, named by its caption's two lines.
        QCOMPARE(QAccessible::queryAccessibleInterface(ModeChild<QLineEdit>(v, "Edit10"))->text(QAccessible::Name),
                 QString("Normal Mode Current #"));
        QVERIFY(!QAccessible::queryAccessibleInterface(box)->state().readOnly);

        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v));
        mode->setFocus(Qt::TabFocusReason);
        QTest::keyClick(mode, Qt::Key_Right);
        QCOMPARE(ModeText(v, "Edit1"), QString("2"));
        QCOMPARE(ModeText(v, "Edit3"), QString("1500"));
        QTest::keyClick(mode, Qt::Key_End);
        QCOMPARE(ModeText(v, "Edit3"), QString("2000"));
        QTest::keyClick(mode, Qt::Key_Home);
        QCOMPARE(ModeText(v, "Edit1"), QString("1"));

        // Typed: 2 + Enter is mode 2; 7 + Enter is refused and mode 2 stays.
        const auto type = [](QLineEdit* e, const QString& text) {
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Return);
        };
        type(box, "2");
        QCOMPARE(mode->value(), 2);
        QCOMPARE(ModeText(v, "Edit3"), QString("1500"));
        type(box, "7");
        QCOMPARE(ModeText(v, "Edit1"), QString("2"));
        QCOMPARE(mode->value(), 2);
        QVERIFY(!s_->scripted().messages.empty());
        QCOMPARE(QString::fromStdString(s_->scripted().messages.back()),
                 QString("\"Normal Mode #\" takes a whole number from 1 to 3 (it reads \"7\")."));
        // As an assistive tool writes it: 3 is taken at once; 0 is refused
        // after the write has returned.
        mode->setFocus(Qt::TabFocusReason);
        QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, "3");
        QCOMPARE(mode->value(), 3);
        QCOMPARE(ModeText(v, "Edit3"), QString("2000"));
        const size_t refusals = s_->scripted().messages.size();
        QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, "0");
        QCOMPARE(ModeText(v, "Edit1"), QString("3"));
        QTRY_COMPARE(s_->scripted().messages.size(), refusals + 1);

        // The half cycle's frames by keys (odd counts: Right is 2 more), the
        // displacement factor typed; both reach the frames made.
        auto* frames = ModeChild<QScrollBar>(v, "ScrollBar2");
        frames->setFocus(Qt::TabFocusReason);
        QTest::keyClick(frames, Qt::Key_Right);
        QCOMPARE(ModeText(v, "Edit2"), QString("17"));
        type(ModeChild<QLineEdit>(v, "Edit6"), "2.5");
        QCOMPARE(ModeChild<QScrollBar>(v, "ScrollBar3")->value(), 25);
        QCOMPARE(s_->Frames.VibAmplitude, 2.5);
        ModeClick(v, "Button3");
        QCOMPARE(s_->Frames.VibModeIndex, 3);
        QCOMPARE(s_->Frames.NumFrames, 17);
        // The frames drawn: mode 3 moves the third atom only, 2.5 times.
        QCOMPARE(s_->Frames.Mode.Frames, 17);
        QCOMPARE(s_->Frames.Mode.StepX[0], 0.0);
        QVERIFY(qFuzzyCompare(s_->Frames.Mode.StepX[2], 0.25));
    }

    // Twelve modes of the water molecule, mode k at 100 k cm-1 moving atom
    // k % 3 along x, and the viewer open on them.
    TForm21* OpenOnTwelveModes() {
        LoadWater();
        s_->Vib.VibFrequency.clear();
        s_->Vib.VibIRIntensity.clear();
        s_->Vib.VibModeDX = s_->Vib.VibModeDY = s_->Vib.VibModeDZ = {};
        for (int k = 1; k <= 12; ++k) {
            s_->Vib.VibFrequency.push_back(100.0 * k);
            s_->Vib.VibIRIntensity.push_back(k);
            std::vector<double> dx(3, 0.0);
            dx[size_t(k % 3)] = 0.1;
            s_->Vib.VibModeDX.push_back(dx);
            s_->Vib.VibModeDY.push_back(std::vector<double>(3, 0.0));
            s_->Vib.VibModeDZ.push_back(std::vector<double>(3, 0.0));
        }
        if (!StartNormalModeViewer(*s_)) return nullptr;
        s_->ShowForm("Form21");
        auto* v = w_->findChild<TForm21*>("Form21");
        if (!v || !QTest::qWaitForWindowExposed(v)) return nullptr;
        v->activateWindow();
        return QTest::qWaitForWindowActive(v) ? v : nullptr;
    }

    // A typed mode acts once it is complete (Enter, or Tab out of the box).
    // A refused one changes nothing while it is typed nor after: the bar, the
    // box, the mode's frequency and the frames built for the mode stay, by
    // keys and as an assistive tool writes it (refused after its call).
    void refusedTypedModeChangesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("99") << "99";  // the first 9 alone would be mode 9
        QTest::newRow("60") << "60";
        QTest::newRow("7.5") << "7.5";
    }
    void refusedTypedModeChangesNothing() {
        QFETCH(QString, typed);
        QPointer<TForm21> v = OpenOnTwelveModes();
        QVERIFY(v);
        auto* mode = ModeChild<QScrollBar>(v, "ScrollBar1");
        auto* box = ModeChild<QLineEdit>(v, "Edit1");
        vxtest::TypeInto(box, "5", Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        QCOMPARE(mode->value(), 5);
        vxtest::TypeInto(box, "7");
        QCOMPARE(mode->value(), 7);
        ModeClick(v, "Button3");  // frames of mode 7
        QCOMPARE(s_->Frames.VibModeIndex, 7);
        QVERIFY(ModeChild<QPushButton>(v, "Button1")->isEnabled());
        const std::vector<double> stepX = s_->Frames.Mode.StepX;

        const auto unchanged = [&] {
            QCOMPARE(mode->value(), 7);
            QCOMPARE(ModeText(v, "Edit3"), QString("700"));
            QCOMPARE(ModeText(v, "Edit10"), QString("7"));
            QVERIFY(ModeChild<QPushButton>(v, "Button1")->isEnabled());  // the frames still fit
            QCOMPARE(s_->Frames.VibModeIndex, 7);
            QVERIFY(s_->Frames.Mode.StepX == stepX);
        };
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, typed);
        unchanged();
        const size_t said = s_->scripted().messages.size();  // the start's own notes
        QTest::keyClick(box, Qt::Key_Return);
        unchanged();
        QCOMPARE(ModeText(v, "Edit1"), QString("7"));
        QCOMPARE(s_->scripted().messages.size(), said + 1);
        QCOMPARE(QString::fromStdString(s_->scripted().messages.back()),
                 QString("\"Normal Mode #\" takes a whole number from 1 to 12 (it reads \"%1\").").arg(typed));

        // The same text written by an assistive tool: the write returns
        // before any message, and then the refusal follows.
        vxtest::WriteAsAssistiveTool(box, typed);
        QCOMPARE(s_->scripted().messages.size(), said + 1);
        unchanged();
        QCOMPARE(ModeText(v, "Edit1"), QString("7"));
        QTRY_COMPARE(s_->scripted().messages.size(), said + 2);
        unchanged();
    }

    // The boxes that show the chosen mode's values and the mode whose frames
    // are built only show them: read-only to a screen reader, their text
    // kept through typed keys and an assistive tool's write.
    void displayBoxesOnlyShow() {
        QPointer<TForm21> v = OpenOnTwelveModes();
        QVERIFY(v);
        ModeClick(v, "Button3");
        QCOMPARE(ModeText(v, "Edit10"), QString("1"));
        // Frequency, IR Intensity, Raman Intensity, VCD Rotational Strength,
        // "Normal Mode Current #".
        for (const char* name : {"Edit3", "Edit4", "Edit5", "Edit7", "Edit10"})
            vxtest::CheckShowsOnly(ModeChild<QLineEdit>(v, name));
    }

    // The spectrum window's Y-Level: a refused "15" (the "1" alone is in
    // range) leaves the level, its bar and box, and the plot as they were.
    void refusedTypedYLevelChangesNothing() {
        QPointer<TForm21> v = OpenOnTwelveModes();
        QVERIFY(v);
        ModeClick(v, "Button5");
        QTRY_VERIFY(v->Spectrum() && v->Spectrum()->isVisible());
        TForm28* sp = v->Spectrum();
        sp->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sp));
        auto* level = ModeChild<QScrollBar>(sp, "ScrollBar2");
        auto* box = ModeChild<QLineEdit>(sp, "Edit2");
        vxtest::TypeInto(box, "2");
        QCOMPARE(level->value(), 20);
        QCOMPARE(s_->Playback.Form21->Form28->SpectrumYLevel, 2.0);
        const QImage plot = sp->PaintBox()->grab().toImage();

        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, "15");
        QCOMPARE(s_->Playback.Form21->Form28->SpectrumYLevel, 2.0);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(s_->scripted().messages.back()),
                 QString("\"Y-Level\" takes a number from 0 to 10 (it reads \"15\")."));
        const size_t said = s_->scripted().messages.size();
        vxtest::WriteAsAssistiveTool(box, "15");
        QCOMPARE(s_->scripted().messages.size(), said);
        QTRY_COMPARE(s_->scripted().messages.size(), said + 1);
        QCOMPARE(s_->Playback.Form21->Form28->SpectrumYLevel, 2.0);
        QCOMPARE(level->value(), 20);
        QCOMPARE(box->text(), QString("2"));
        QCOMPARE(sp->PaintBox()->grab().toImage(), plot);
    }

    void spectrumPlotPictureAndText() {
        s_->Vib.VibFrequency = {1000};
        s_->Vib.VibIRIntensity = {1.0};
        s_->Vib.VibModeDX = s_->Vib.VibModeDY = s_->Vib.VibModeDZ = {{}};
        QVERIFY(StartNormalModeViewer(*s_));
        s_->ShowForm("Form21");
        QPointer<TForm21> v = w_->findChild<TForm21*>("Form21");
        QVERIFY(v && QTest::qWaitForWindowExposed(v));
        ModeClick(v, "Button5");
        QTRY_VERIFY(v->Spectrum() && v->Spectrum()->isVisible());
        TForm28* sp = v->Spectrum();
        QCOMPARE(sp->windowTitle(), QString("IR Spectrum"));
        // The scaling list, the factor box and the shown mode's frequency
        // each have a name of their own, none the row's above.
        QStringList names;
        for (const char* c : {"ScrollBar1", "ComboBox1", "Edit5", "Edit4"}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(ModeChild<QWidget>(sp, c));
            names << (a ? a->text(QAccessible::Name) : QString());
            QVERIFY2(!names.back().isEmpty(), c);
        }
        QCOMPARE(names.first(), QString("Half Value Width"));
        names.removeDuplicates();
        QCOMPARE(names.size(), 4);
        QVERIFY(!ModeChild<QCheckBox>(sp, "CheckBox3")->isEnabled());
        QVERIFY(!ModeChild<QPushButton>(v, "Button5")->isEnabled());

        const QString png = dir_.filePath("plot.png");
        QVERIFY(sp->PaintBox()->grab().toImage().save(png));
        QImage plot(png);
        QCOMPARE(plot.size(), QSize(842, 500));
        QCOMPARE(plot.pixelColor(640, 475), QColor(Qt::black));
        QCOMPARE(plot.pixelColor(640, 480), QColor(Qt::white));
        QCOMPARE(plot.pixelColor(420, 10), QColor(Qt::black));
        ModeClick(sp, "CheckBox4");
        const QString marked = dir_.filePath("marked.png");
        QVERIFY(sp->PaintBox()->grab().toImage().save(marked));
        plot = QImage(marked);
        for (int y : {12, 200, 475, 488}) QCOMPARE(plot.pixelColor(640, y), QColor(0, 128, 0));
        QCOMPARE(plot.pixelColor(641, 200), QColor(Qt::white));

        const QString ir = dir_.filePath("IR.txt");
        s_->scripted().fileNames.push_back(ir.toStdString());
        ModeClick(sp, "Button1");
        StringList lines;
        QVERIFY(LoadLines(ir.toStdString(), lines));
        QCOMPARE(lines.size(), size_t(840));
        QCOMPARE(QString::fromStdString(lines[199]), QString("1000.00        -454.55"));

        // The close box gives the spectrum button back.
        sp->close();
        QTRY_VERIFY(ModeChild<QPushButton>(v, "Button5")->isEnabled());
        QVERIFY(!v->Spectrum());
    }

    void arrowsInTheMainViewAndTheImageSeries() {
        LoadWater();
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
        // The oxygen moves along +Y, the hydrogens not at all; arrows thick
        // and with long heads, so that a head at a still atom would show.
        s_->Vib.VibFrequency = {1600};
        s_->Vib.VibIRIntensity = {1};
        s_->Vib.VibModeDX = {{0, 0, 0}};
        s_->Vib.VibModeDY = {{0.8, 0, 0}};
        s_->Vib.VibModeDZ = {{0, 0, 0}};
        s_->Set.Arrow.Arrow_Rad = 0.1;
        s_->Set.Arrow.ArrowHead_Rad = 0.2;
        s_->Set.Arrow.ArrowHead_Len = 1.0;
        QVERIFY(StartNormalModeViewer(*s_));
        s_->ShowForm("Form21");
        QPointer<TForm21> v = w_->findChild<TForm21*>("Form21");
        QVERIFY(v && QTest::qWaitForWindowExposed(v));
        ModeChild<QScrollBar>(v, "ScrollBar3")->setValue(30);
        QCOMPARE(ModeText(v, "Edit6"), QString("3"));
        ModeClick(v, "Button3");

        const Molecule& m = s_->Mol;
        const QPoint moving = vxtest::ProjectToView(*s_, w_->View(), m.AtomX[0], m.AtomY[0] + 1.7, m.AtomZ[0]);
        const QPoint still = vxtest::ProjectToView(*s_, w_->View(), m.AtomX[1], m.AtomY[1] + 0.6, m.AtomZ[1]);
        const QImage off = vxtest::GrabViewAtWidgetSize(w_->View());
        const QColor bg = vxtest::BackgroundColor(s_->Set);
        QVERIFY(vxtest::NearColor(off.pixelColor(moving), bg, 2));
        ModeClick(v, "CheckBox2");
        QVERIFY(s_->Scene.ShowVibVectors);
        const QString shot = dir_.filePath("arrows.png");
        QVERIFY(vxtest::GrabViewAtWidgetSize(w_->View()).save(shot));
        const QImage on(shot);
        QVERIFY2(!vxtest::NearColor(on.pixelColor(moving), bg, 10), qPrintable(on.pixelColor(moving).name()));
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                QCOMPARE(on.pixelColor(still + QPoint(dx, dy)), off.pixelColor(still + QPoint(dx, dy)));

        // The image series: 2N - 1 pictures of the cycle in "<file>_Mode-1".
        ModeChild<QScrollBar>(v, "ScrollBar2")->setValue(3);
        ModeClick(v, "Button3");
        ModeClick(v, "Button6");
        QTRY_VERIFY(w_->findChild<TForm47*>("Form47"));
        TForm47* capture = w_->findChild<TForm47*>("Form47");
        const QString folder = dir_.filePath("water_Mode-1");
        QCOMPARE(ModeText(capture, "Edit1"), folder);
        ModeClick(capture, "Button1");
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 13);
        QVERIFY(files.front().startsWith("00.") && files.back().startsWith("12."));
        capture->close();
        QTRY_VERIFY(ModeChild<QPushButton>(v, "Button6")->isEnabled());
        QVERIFY(!s_->Frames.StopFrameByFrame);
    }
};

QTEST_MAIN(NormalModeViewerWindow)
#include "NormalModeViewerWindow.moc"
