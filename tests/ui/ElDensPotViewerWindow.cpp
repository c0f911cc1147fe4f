// "ElDens & ElPot Viewer" as the user meets it: with a density and a
// potential grid loaded, Tools > Viewers opens it on the potential with
// every control showing; "Calculate Isosurface and Show" shows the
// potential's isosurface and "Close" returns to ball and stick.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "results/PlaybackState.h"
#include "results/ui/ElDensPotViewerWindow.h"

using namespace vx;

class ElDensPotViewerWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        OrbitalState& o = s_->Orbitals;
        o.CubeNX = o.CubeNY = o.CubeNZ = 6;
        o.CubeStepX = o.CubeStepY = o.CubeStepZ = 0.5;
        o.CubeGrid.assign(216, 0.105);
        o.PotentialGrid.assign(216, -0.105);
        o.CubeDensityLoaded = o.PotentialLoaded = true;
        s_->Menu.SetEnabled("ElDensandElPot1", true);
        w_->MirrorWindows();
    }
    void cleanup() { CloseMainWindow(); }

    void opensCalculatesAndCloses() {
        auto* f = vxtest::WindowOpenedBy<TForm25>(*w_, "ElDensandElPot1", "Form25");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("ElDens & ElPot Viewer"));
        QVERIFY(!w_->Action("ElDensandElPot1")->isEnabled());
        for (QWidget* c : f->findChildren<QWidget*>())
            if (c->isVisible() && !c->objectName().isEmpty())
                QVERIFY2(f->rect().contains(c->mapTo(f, c->rect().bottomRight())), qPrintable(c->objectName()));
        QVERIFY(f->findChild<QRadioButton*>("RadioButton2")->isChecked());
        QVERIFY(!f->findChild<QRadioButton*>("RadioButton1")->isChecked());
        QCOMPARE(f->findChild<QLineEdit*>("Edit1")->text(), QString("0.1"));
        QCOMPARE(f->findChild<QLineEdit*>("Edit2")->text(), QString("0.01"));
        QVERIFY(!f->findChild<QPushButton*>("Button3")->isEnabled());

        f->findChild<QScrollBar*>("ScrollBar1")->setValue(2500);
        QCOMPARE(f->findChild<QLineEdit*>("Edit1")->text(), QString("0.25"));
        QLineEdit* edit1 = f->findChild<QLineEdit*>("Edit1");
        edit1->selectAll();
        QTest::keyClicks(edit1, "0.1");
        QTest::mouseClick(f->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QCOMPARE(s_->Scene.Styles.IsoPotMinusCount, 216);
        QVERIFY(s_->Scene.Styles.ShowIsoPot);
        QVERIFY(s_->Mol.StyleSeeThrough);
        QVERIFY(f->findChild<QPushButton*>("Button1")->isEnabled());

        QPointer<TForm25> alive(f);
        QTest::mouseClick(f->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QVERIFY(s_->Mol.StyleBallAndStick);
        QVERIFY(!s_->Scene.Styles.ShowIsoPot);
        QVERIFY(!s_->Playback.Form25);
        QVERIFY(w_->Action("ElDensandElPot1")->isEnabled());
    }
};

QTEST_MAIN(ElDensPotViewerWindowTest)
#include "ElDensPotViewerWindow.moc"
