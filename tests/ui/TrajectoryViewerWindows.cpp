// The trajectory and scan viewers as windows: "Gaussian Trajectory Viewer"
// with its "Trajectory Energy Plot", "Gamess MD Trajectory Viewer" with its
// plot, and "PES Scan Data Viewer", opened from their menu items on files
// written for the test. The plots and the profile are checked as pictures
// (curve pixels at computed points, the marker column); playback runs from
// the timer, and loading another structure while a viewer plays closes it
// and leaves the new model alone.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "common/FileText.h"
#include "gamess/GamessMdTrajectory.h"
#include "gamess/PesScanOutput.h"
#include "io/LoadDispatch.h"
#include "results/CheckpointText.h"
#include "results/readers/FormattedCheckpoint.h"
#include "results/TrajectoryText.h"
#include "results/viewers/ui/PesViewerWindow.h"
#include "results/viewers/ui/PlotPainter.h"
#include "results/viewers/ui/TrajectoryViewerWindow.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Every direct child of the window lies inside it.
bool TrajWinFits(QWidget* form) {
    // A direct child's geometry is in the window's own coordinates, so it can be compared with
    // rect(). Hidden children are passed over, and deeper ones are not looked at.
    for (QWidget* c : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && !form->rect().contains(c->geometry())) return false;
    return true;
}

}  // namespace

// Each test writes or picks its data files, loads them through the program's readers, opens the
// viewer from its menu item and then compares three things: the controls, the form state in
// s_->Playback and the pixels of the grabbed plot. The helpers load a model first where the data
// lies over one, and call MirrorWindows() after loading so that the window catches up with the
// session. Viewers are held in QPointer because closing deletes them, and a null pointer is how
// the tests see that.
class TrajectoryViewerWindows : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    void Read(void (*reader)(Session&), const QString& path) {
        // The path is given both as the answer to a file dialog and as the current file name, so
        // the reader finds it either way.
        s_->scripted().fileNames.push_back(path.toStdString());
        s_->Load.CurrentFileName = path.toStdString();
        reader(*s_);
        w_->MirrorWindows();
    }

    // Water from a checkpoint and a 12-step trajectory over it: NKE 0.01 s,
    // EKE 0.004 (s mod 2), PE -76 - 0.002 s, TE -75.9.
    QPointer<TrajectoryViewerWindow> OpenGaussian() {
        const QString m = dir_.filePath("m.fchk"), t = dir_.filePath("t.fchk");
        // A file that cannot be written ends in a null pointer, which the caller's QVERIFY(form)
        // turns into a failure.
        if (!vxtest::WriteFile(m, QByteArray::fromStdString(
                                      vxtest::FchkGeometry({8, 1, 1}, {0, 0, 0, 1.8, 0, 0, 0, 1.8, 0}))))
            return nullptr;
        Read(LoadGaussianFChk4Geometry, m);
        if (!vxtest::WriteFile(t, QByteArray::fromStdString(vxtest::FchkPathText(vxtest::WaterTrajectory(12)))))
            return nullptr;
        Read(LoadGaussianFChk4Trajectory, t);
        return vxtest::WindowOpenedBy<TrajectoryViewerWindow>(*w_, "ADMPBOMDTrajectoryViewer1", "Form50");
    }

    QPointer<TrajectoryViewerWindow> OpenMd(int steps) {
        const QString path = dir_.filePath("w.trj");
        // With 41 steps the scroll bar later runs from 0 to 40. As in OpenGaussian(), a failed
        // write gives a null pointer.
        if (!SaveLines(path.toStdString(), vxtest::MdTrajectoryLines(vxtest::BreathingWater(steps)))) return nullptr;
        s_->Load.CurrentFileName = path.toStdString();
        LoadGamessMdFile(*s_);
        w_->MirrorWindows();
        return vxtest::WindowOpenedBy<TrajectoryViewerWindow>(*w_, "GamessMDTrajectoryViewer1", "Form157");
    }

    void LoadOther() {
        // Two atoms in place of the three of water, so a change of model shows in the atom count.
        const QString other = dir_.filePath("co.xyz");
        QVERIFY(vxtest::WriteFile(other, "2\n\nC 0 0 0\nO 1.2 0 0\n"));
        s_->scripted().fileNames.push_back(other.toStdString());
        s_->Load.CurrentFileName = other.toStdString();
        SelectLoadEngine(*s_);
        w_->MirrorWindows();
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void gaussianStepPlotAndSave() {
        QPointer<TrajectoryViewerWindow> form = OpenGaussian();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Gaussian Trajectory Viewer"));
        QVERIFY(TrajWinFits(form));
        QVERIFY(!w_->Action("ADMPBOMDTrajectoryViewer1")->isEnabled());
        auto* bar = form->findChild<QScrollBar*>("ScrollBar1");
        // This viewer counts its steps from 1, whereas the arrays count from 0.
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 12);
        QCOMPARE(form->findChild<QLineEdit*>("Edit7")->text(), QString("0.5"));
        // Bar position 10 is s = 9 in the test data: the time is 9 x 0.5 = 4.5, NKE is 0.01 x 9 =
        // 0.09, and the model takes its coordinates from TrajZ[9].
        bar->setValue(10);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("10"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit2")->text(), QString("4.5"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("0.09"));
        QCOMPARE(s_->Mol.AtomZ[0], s_->Traj.TrajZ[9][0]);

        QTest::mouseClick(form->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QPointer<TrajectoryPlotWindow> plot = form->Plot();
        QVERIFY(plot);
        QVERIFY(QTest::qWaitForWindowExposed(plot));
        QCOMPARE(plot->windowTitle(), QString("Trajectory Energy Plot"));
        QVERIFY(TrajWinFits(plot));
        QVERIFY(!form->findChild<QPushButton*>("Button2")->isEnabled());
        QVERIFY(plot->findChild<QRadioButton*>()->parentWidget()->findChildren<QRadioButton*>().last()->isChecked());
        // Two curves left: NKE (red) and PE (green).
        QTest::mouseClick(plot->findChild<QCheckBox*>("CheckBox2"), Qt::LeftButton);
        QTest::mouseClick(plot->findChild<QCheckBox*>("CheckBox4"), Qt::LeftButton);
        bar->setValue(6);
        TrajectoryViewerForm* f = s_->Playback.Form50.get();
        QVERIFY(f && f->Plot);
        // Twelve steps make 11 intervals; at 36 pixels each they take 396 of the picture's 401
        // columns. Bar position 6 is the fifth interval's end, so the marker stands at 5 x 36 =
        // 180.
        QCOMPARE(f->Plot->td, 36);
        QCOMPARE(f->Plot->TimeLine, 180);
        const QImage img = plot->PaintBox()->grab().toImage();
        QCOMPARE(img.size(), QSize(401, 260));
        // Step 5 is left out because the marker column covers its point.
        for (int i : {2, 4, 9}) {
            QCOMPARE(img.pixelColor(i * 36, f->Plot->Y[0][size_t(i)]), QColor(255, 0, 0));
            QCOMPARE(img.pixelColor(i * 36, f->Plot->Y[2][size_t(i)]), QColor(0, 128, 0));
        }
        // NKE runs from 0 to 0.11 over the twelve steps. Step 2 has 0.02, and 250 x 0.02 / 0.11 =
        // 45.45 rounds to 45, which puts the point at y = 210.
        QCOMPARE(f->Plot->Y[0][2], 255 - int(Round(250 * 0.02 / 0.11)));
        for (int y : {30, 230}) QCOMPARE(img.pixelColor(180, y), QColor(128, 0, 0));
        // Column 400 is the last of 401, the right edge of the frame.
        QCOMPARE(img.pixelColor(400, 100), QColor(Qt::black));
        // QImage's comparison fails on differing pixel formats, so the rendered plot is converted
        // to the format of the grabbed one first.
        QCOMPARE(img, RenderPlot(f->Plot->Paint()).convertToFormat(img.format()));

        QTest::mouseClick(plot->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        // All four energies are saved with one line per step, including the two whose curves were
        // switched off above.
        for (const char* name : {"Traj_NKE.txt", "Traj_EKE.txt", "Traj_PE.txt", "Traj_TE.txt"}) {
            StringList lines;
            QVERIFY(LoadLines(dir_.filePath(QString("Work/") + name).toStdString(), lines));
            QCOMPARE(lines.size(), size_t(12));
        }
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(!form);
        // The plot window is not closed by the test; it has to go together with its viewer.
        QVERIFY(!plot);
        QVERIFY(w_->Action("ADMPBOMDTrajectoryViewer1")->isEnabled());
    }

    void mdPlotOpensBareThenShowsKinetic() {
        QPointer<TrajectoryViewerWindow> form = OpenMd(41);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Gamess MD Trajectory Viewer"));
        QVERIFY(TrajWinFits(form));
        auto* bar = form->findChild<QScrollBar*>("ScrollBar1");
        // Unlike the Gaussian viewer this one counts from 0, so 41 steps end at 40.
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 40);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("0"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit5")->text(), QString("300"));
        QTest::mouseClick(form->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QPointer<TrajectoryPlotWindow> plot = form->Plot();
        QVERIFY(plot);
        QVERIFY(QTest::qWaitForWindowExposed(plot));
        QCOMPARE(plot->windowTitle(), QString("Form158"));
        bar->setValue(20);
        TrajectoryViewerForm* f = s_->Playback.Form157.get();
        QVERIFY(f && f->Plot);
        // Forty intervals of 10 pixels span the plot, so step 20 is at x = 200.
        QCOMPARE(f->Plot->TimeLine, 200);
        // Frame and marker only.
        QImage img = plot->PaintBox()->grab().toImage();
        QCOMPARE(img.pixelColor(200, 100), QColor(128, 0, 0));
        // The place is taken from Y[1] while the box is still off, so the points must be there
        // before the curve is shown. White means that nothing is drawn at step 3 yet.
        QCOMPARE(img.pixelColor(10 * 3, f->Plot->Y[1][3]), QColor(Qt::white));
        QTest::mouseClick(plot->findChild<QCheckBox*>("CheckBox2"), Qt::LeftButton);
        img = plot->PaintBox()->grab().toImage();
        // The same place at step 3, x = 30, is now blue, and so are steps 1 and 7.
        for (int i : {1, 3, 7}) QCOMPARE(img.pixelColor(10 * i, f->Plot->Y[1][size_t(i)]), QColor(0, 0, 255));
    }

    void mdPlaysAndAnotherStructureClosesIt() {
        QPointer<TrajectoryViewerWindow> form = OpenMd(6);
        QVERIFY(form);
        QTest::mouseClick(form->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QPointer<TrajectoryPlotWindow> plot = form->Plot();
        QVERIFY(plot);
        form->findChild<QScrollBar*>("ScrollBar2")->setValue(1);
        QCOMPARE(form->findChild<QLineEdit*>("Edit6")->text(), QString("0.1"));
        // CheckBox2 can be used once CheckBox1 is on, which also starts the playback.
        QVERIFY(!form->findChild<QCheckBox*>("CheckBox2")->isEnabled());
        QTest::mouseClick(form->findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton);
        QVERIFY(form->findChild<QCheckBox*>("CheckBox2")->isEnabled());
        auto* bar = form->findChild<QScrollBar*>("ScrollBar1");
        // Nothing in the test moves the bar after the click, so a value other than 0 shows that
        // the timer is stepping.
        QTRY_VERIFY(bar->value() != 0);

        LoadOther();
        // Closing may finish some turns of the event loop after the load. The bar belongs to the
        // viewer and must not be touched from here on.
        QTRY_VERIFY(!form);
        QVERIFY(!plot);
        // Copied after the viewer is gone. A late step would write water's coordinates over the
        // new model, and the comparison after the wait would show it.
        const std::vector<double> x(s_->Mol.AtomX.begin(), s_->Mol.AtomX.begin() + 2);
        QTest::qWait(300);  // no tick of the closed viewer reaches the model
        QCOMPARE(s_->Mol.MaxAtmNum, 2);
        QCOMPARE(s_->Mol.BondCount, 1);
        QCOMPARE(std::vector<double>(s_->Mol.AtomX.begin(), s_->Mol.AtomX.begin() + 2), x);
    }

    void pesProfileAndMarker() {
        s_->Set.onlySymUnique = false;
        const QString xyz = dir_.filePath("w.xyz");
        // The water model is loaded first, and the scan output is then read on top of it by its
        // own loader.
        QVERIFY(vxtest::WriteFile(xyz, "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n"));
        s_->Load.CurrentFileName = xyz.toStdString();
        SelectLoadEngine(*s_);
        s_->Load.CurrentFileName = vxtest::TestData("firefly_pes_scan.out").string();
        LoadGAMESS_PESScan(*s_);
        w_->MirrorWindows();
        QPointer<TForm87> form = vxtest::WindowOpenedBy<TForm87>(*w_, "PESScanViewer1", "Form87");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("PES Scan Data Viewer"));
        QVERIFY(TrajWinFits(form));
        QVERIFY(s_->Frames.PESViewerOpen);
        auto* bar = form->findChild<QScrollBar*>("ScrollBar1");
        QCOMPARE(bar->maximum(), 5);
        // Positions count from 1, so 3 is the third point, at x = 5 + 2 x 72 = 149.
        bar->setValue(3);
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("0.0000000000"));
        // Points at x 5, 77, 149, 221, 293 and y 60, 180, 240, 240, 0.
        const QImage img = form->PaintBox()->grab().toImage();
        QCOMPARE(img.size(), QSize(300, 240));
        // Points 1, 2 and 5 are checked. The third and fourth have y = 240, one row below the last
        // of the 240 rows, so no pixel shows them.
        QCOMPARE(img.pixelColor(5, 60), QColor(Qt::black));
        QCOMPARE(img.pixelColor(77, 180), QColor(Qt::black));
        QCOMPARE(img.pixelColor(293, 0), QColor(Qt::black));
        QCOMPARE(img.pixelColor(41, 120), QColor(Qt::black));  // halfway along the first segment
        for (int y : {10, 100, 200}) QCOMPARE(img.pixelColor(149, y), QColor(255, 0, 0));
        // White right beside the marker shows that it ends at column 149.
        QCOMPARE(img.pixelColor(150, 100), QColor(Qt::white));
        QCOMPARE(img, RenderPlot(s_->Playback.Form87->Paint()).convertToFormat(img.format()));
        bar->setValue(2);
        // The marker follows the bar to the second point, x = 77. Row 100 is clear of the curve,
        // which passes that column at y = 180.
        QCOMPARE(form->PaintBox()->grab().toImage().pixelColor(77, 100), QColor(255, 0, 0));

        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(!form);
        // The flag set on opening has to be cleared again, and the menu item must be ready for
        // another use.
        QVERIFY(!s_->Frames.PESViewerOpen);
        QVERIFY(w_->Action("PESScanViewer1")->isEnabled());
    }
};

QTEST_MAIN(TrajectoryViewerWindows)
#include "TrajectoryViewerWindows.moc"
