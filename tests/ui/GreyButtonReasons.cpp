// A button greyed inside a window says what it waits for, in its tool tip
// and in the description the accessibility interface gives, and what it
// says is not there: "Execute Calculation" of the GAMESS windows, "Make FMO
// Input" of the FMO panel, "Start / Shift Frame", "Stop" and "Capture All the
// Frames..." of the normal-mode viewer, and the density buttons of the $VEC
// orbital viewer. Once what it waited for is there, it is enabled and says
// nothing. Every grey button and check box of the GAMESS (US) window and of
// the FMO panel, as they open and after the panel's reset, says why.
#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "common/Text.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/panels/ui/FmoPanelWindow.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/GamessPunch.h"
#include "gamess/ui/GamessOptionsWindow.h"
#include "orbitals/ui/VecMOViewerWindow.h"
#include "results/viewers/NormalModeViewer.h"
#include "results/viewers/ui/NormalModeViewerWindow.h"
#include "session/Session.h"

using namespace vx;

namespace {

const char* kGreyButtonWater =
    "HETATM    1  O           0       0.000   0.000   0.117\r\n"
    "HETATM    2  H           0       0.000   0.757  -0.469\r\n"
    "HETATM    3  H           0       0.000  -0.757  -0.469\r\n"
    "CONECT    1    2    3\r\nCONECT    2    1\r\nCONECT    3    1\r\nEND\r\n";

// The tip a grey button shows and the accessible description, which must
// agree; empty when they do not.
QString GreyButtonSays(QWidget* button) {
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(button);
    const QString described = ai ? ai->text(QAccessible::Description) : QString();
    return button->toolTip() == described ? described : QString();
}

// The grey buttons and check boxes of `w` that show and say nothing.
QStringList MuteGreyButtons(QWidget* w) {
    QStringList mute;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->isEnabled() && GreyButtonSays(b).isEmpty())
            mute << b->objectName() + " \"" + b->text() + "\"";
    return mute;
}

}  // namespace

class GreyButtonReasons : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    void LoadWater() {
        const QString path = dir_.filePath("water.pdb");
        QVERIFY(vxtest::WriteFile(path, kGreyButtonWater));
        w_->CommandLineWakeUp(path);
        QCOMPARE(s_->Mol.MaxAtmNum, 3);
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(800, 700)); }
    void cleanup() { CloseMainWindow(); }

    // In the Linux-WINE mode of a fresh program folder GAMESS (US) is named
    // by a Windows program, and Firefly's program is not there.
    void executeCalculationSaysWhy() {
        LoadWater();
        struct Case {
            const char* item;
            bool exeName;  // grey for the ".exe" name rather than a missing program
        };
        for (const Case c : {Case{"WinGamess1", true}, Case{"Gamess1", false}}) {
            QPointer<TForm12> f = vxtest::WindowOpenedBy<TForm12>(*w_, c.item, "Form12");
            QVERIFY2(f, c.item);
            auto* execute = f->findChild<QAbstractButton*>("Button1");
            QVERIFY(execute);
            QVERIFY2(!execute->isEnabled(), c.item);
            const QString why = GreyButtonSays(execute);
            QCOMPARE(why.toStdString(), s_->Gamess.Form12->Button1.Why);
            QVERIFY2(!why.isEmpty(), c.item);
            const Settings& t = s_->Set;
            if (c.exeName) {
                QVERIFY(s_->Set.Linux && ContainsText(t.WinGamessExeName, ".exe"));
                QVERIFY2(why.contains(QString::fromStdString(t.WinGamessExeName)) && why.contains("Linux-WINE"),
                         qPrintable(why));
            } else {
                const std::string program = InFolder(t.GamessBase, t.GamessExeName);
                QVERIFY(!FileExists(program));
                QVERIFY2(why.contains(QString::fromStdString(program)), qPrintable(why));
            }
            // A preview's edit holds it, and its "Apply" gives it back to
            // what the opening found.
            s_->Gamess.Form12->HoldExecute("Waits for \"Apply\".");
            f->Mirror();
            QCOMPARE(GreyButtonSays(execute), QString("Waits for \"Apply\"."));
            s_->Gamess.Form12->EnableExecute();
            f->Mirror();
            QCOMPARE(GreyButtonSays(execute), why);
            f->close();
            QTRY_VERIFY(!s_->Gamess.Form12 && !w_->findChild<TForm12*>("Form12"));
        }
        // With a Linux program there the button is enabled and says nothing.
        vxtest::WriteText(dir_.filePath("gamess.00.x").toStdString(), "");
        s_->Set.WinGamessBase = dir_.path().toStdString();
        s_->Set.WinGamessExeName = "gamess.00.x";
        QPointer<TForm12> f = vxtest::WindowOpenedBy<TForm12>(*w_, "WinGamess1", "Form12");
        QVERIFY(f);
        auto* execute = f->findChild<QAbstractButton*>("Button1");
        QVERIFY(execute->isEnabled());
        QVERIFY(GreyButtonSays(execute).isEmpty());
    }

    void makeFmoInputSaysWhy() {
        LoadWater();
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        auto* make = panel->findChild<QAbstractButton*>("Button8");
        QVERIFY(make && !make->isEnabled());
        const QString why = GreyButtonSays(make);
        QVERIFY2(why.contains("Find Group Member and Charge in Each Fragment"), qPrintable(why));
        QVERIFY(s_->Fmo.FMO_FragName.empty());  // no fragments of this run
        // The definition makes them; the button is enabled and says nothing.
        auto* reset = panel->findChild<QAbstractButton*>("Button7");
        reset->click();
        s_->Fmo.Panel->Button3.Enabled = true;
        panel->Mirror();
        panel->findChild<QAbstractButton*>("Button3")->click();
        QVERIFY(!s_->Fmo.FMO_FragName.empty());
        QVERIFY(make->isEnabled());
        QVERIFY(GreyButtonSays(make).isEmpty());
    }

    void windowsOpenWithGreyButtonsThatSayWhy() {
        LoadWater();
        struct Grey {
            const char* button;
            const char* says;  // words of its reason
        };
        const auto check = [](QWidget* w, std::initializer_list<Grey> greys) {
            for (const Grey& g : greys) {
                auto* b = w->findChild<QAbstractButton*>(g.button);
                QVERIFY2(b && b->isVisible() && !b->isEnabled(), g.button);
                QVERIFY2(GreyButtonSays(b).contains(g.says), qPrintable(QString(g.button) + ": " + GreyButtonSays(b)));
            }
            QVERIFY2(MuteGreyButtons(w).isEmpty(), qPrintable(MuteGreyButtons(w).join(", ")));
        };
        // GAMESS (US) in the Linux-WINE mode of a fresh program folder: a
        // Windows program, no $CUBE group, no relaxed scan, no SIMOMM layers.
        QPointer<TForm12> gamess = vxtest::WindowOpenedBy<TForm12>(*w_, "WinGamess1", "Form12");
        QVERIFY(gamess);
        check(gamess, {{"Button5", "Firefly"},
                       {"Button9", "Execute Calculation"},
                       {"CheckBox11", "SIMOMM Layers"},
                       {"CheckBox1", "$CUBE"},
                       {"CheckBox2", "$CUBE"},
                       {"CheckBox8", "$CUBE"},
                       {"CheckBox13", "Linux-WINE"}});
        if (QTest::currentTestFailed()) return;
        gamess->close();
        QTRY_VERIFY(!s_->Gamess.Form12);
        // The FMO panel as it opens (the definition waits for both steps
        // before it), then after its reset.
        auto* panel = vxtest::WindowOpenedBy<TFmoPanelWindow>(*w_, "FMOInput1", "Form156");
        QVERIFY(panel);
        check(panel, {{"Button3", "Reset and Find Initial Fractioning Points"},
                      {"Button3", "\"Peptide\""},
                      {"Button4", "Reset and Find Initial Fractioning Points"},
                      {"Button6", "Find Group Member and Charge in Each Fragment"},
                      {"Button8", "Find Group Member and Charge in Each Fragment"}});
        if (QTest::currentTestFailed()) return;
        QTest::mouseClick(panel->findChild<QAbstractButton*>("Button7"), Qt::LeftButton);
        check(panel, {{"Button3", "\"Peptide\""}});
    }

    void startSaysWhy() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder is absent");
        s_->scripted().fileNames.push_back(vxtest::SharedData("gamess/dvb_ir.dat").string());
        LoadNewGAMESSPunchClick(*s_);
        w_->MirrorWindows();
        QPointer<TForm21> v = vxtest::WindowOpenedBy<TForm21>(*w_, "NormalModeViewer1", "Form21");
        QVERIFY(v);
        auto* start = v->findChild<QAbstractButton*>("Button1");
        QVERIFY(start && !start->isEnabled());
        QCOMPARE(GreyButtonSays(start), QString(kStartWaitsForFrames));
        QVERIFY(v->findChild<QLineEdit*>("Edit10")->text().isEmpty());  // no frames built
        // "Stop", the arrows' box and the image series wait for the frames too.
        auto* stop = v->findChild<QAbstractButton*>("Button2");
        auto* arrows = v->findChild<QAbstractButton*>("CheckBox2");
        auto* capture = v->findChild<QAbstractButton*>("Button6");
        for (QAbstractButton* b : {stop, arrows, capture}) {
            QVERIFY(b && !b->isEnabled());
            QCOMPARE(GreyButtonSays(b), QString(kWaitsForFrames));
        }
        v->findChild<QAbstractButton*>("Button3")->click();             // "Calculate animation frames"
        for (QAbstractButton* b : {start, stop, arrows, capture}) {
            QVERIFY(b->isEnabled());
            QVERIFY(GreyButtonSays(b).isEmpty());
        }
        // Another frame count: the frames built no longer fit.
        v->findChild<QScrollBar*>("ScrollBar2")->setValue(3);
        QVERIFY(!start->isEnabled());
        QCOMPARE(GreyButtonSays(start), QString(kStartWaitsForFrames));
        QVERIFY(s_->Frames.NumFrames != 2 * 3 + 1);
    }

    // The density of semi-empirical orbitals is calculated on the grid of a
    // lobe: before one is drawn its button says so, and so does the save
    // button, which waits for a density.
    void densityButtonsSayWhy() {
        w_->CommandLineWakeUp(QString(VEXIL_TEST_DATA) + "/mopac6_closed12.out");
        QCOMPARE(s_->Mol.MaxAtmNum, 6);
        auto* viewer = vxtest::WindowOpenedBy<TVecMOViewerWindow>(*w_, "MolecularOrbitalViewer1", "Form22");
        QVERIFY(viewer);
        auto* density = viewer->findChild<QAbstractButton*>("Button3");
        auto* save = viewer->findChild<QAbstractButton*>("Button4");
        QVERIFY(density && !density->isEnabled() && save && !save->isEnabled());
        QVERIFY2(GreyButtonSays(density).contains("\"Calculate MO Lobe and Show\""), qPrintable(GreyButtonSays(density)));
        QVERIFY2(GreyButtonSays(save).contains("\"Calculate Electron Density with Semiempirical MO\""),
                 qPrintable(GreyButtonSays(save)));
        QTest::mouseClick(viewer->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(density->isEnabled(), 20000);
        QVERIFY(GreyButtonSays(density).isEmpty());
        QTest::mouseClick(density, Qt::LeftButton);
        QTRY_VERIFY(save->isEnabled());
        QVERIFY(GreyButtonSays(save).isEmpty());
    }
};

QTEST_MAIN(GreyButtonReasons)
#include "GreyButtonReasons.moc"
