// "Energy/Grad/Geometry Changes during Optimization" on the real GAMESS
// optimisation of divinylbenzene: opened from its menu item, the graph as a
// picture (black squares at the computed points, the red line at the clicked
// step), a click showing the step, playback from the timer and the capture
// series writing one picture per step from the main view.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "gamess/GamessOutput.h"
#include "results/viewers/ui/OptStepViewerWindow.h"
#include "results/viewers/ui/PlotPainter.h"
#include "session/Session.h"

using namespace vx;

// Runs one long scenario in which each stage starts from what the stage before left behind. A
// GAMESS output is copied into the fixture's folder and loaded into the session, and the window is
// then opened on that data. The click on the third row fixes the step that both the pixel checks
// and the playback check rely on, so the stages can't be reordered freely. Expected values come
// from the session's own lists, not from fixed energies.
class OptStepViewerWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void graphStepsPlaybackAndCapture() {
        const auto source = vxtest::SharedData("gamess/dvb_gopt_a.out");
        if (!QFile::exists(QString::fromStdString(source.string()))) QSKIP("gamess/dvb_gopt_a.out is not in the shared data");
        const QString output = dir_.filePath("dvb_gopt_a.out");
        // Works on a copy because the capture series creates its folder beside the output; the
        // shared data stays untouched.
        QVERIFY(QFile::copy(QString::fromStdString(source.string()), output));
        s_->Load.CurrentFileName = output.toStdString();
        LoadGAMESS(*s_);
        w_->MirrorWindows();
        const int steps = int(s_->Gamess.EnergyChangeFiles.size());
        // At least three steps are needed, as the test later clicks the third row and divides by n
        // - 1.
        QVERIFY(steps > 2);

        // QPointer turns null when the window is destroyed, which lets the last checks see that
        // closing also deletes it.
        QPointer<TForm100> form =
            vxtest::WindowOpenedBy<TForm100>(*w_, "SummarizeEnergyChangesDuring1", "Form100");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Energy/Grad/Geometry Changes during Optimization  [ dvb_gopt_a.out ]"));
        QVERIFY(!w_->Action("SummarizeEnergyChangesDuring1")->isEnabled());
        // No direct child may reach outside the form, or a control would be cut off.
        for (QWidget* c : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(form->rect().contains(c->geometry()), qPrintable(c->objectName()));
        auto* list = form->findChild<QListWidget*>("ListBox1");
        QCOMPARE(list->count(), int(s_->Gamess.EnergyChangeList1.size()));
        QCOMPARE(list->item(0)->text(), QString::fromStdString(s_->Gamess.EnergyChangeList1[0]));

        // A click shows step 3.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        // Steps are shown counting from 1, so row index 2 reads "3".
        QCOMPARE(form->findChild<QLineEdit*>("Edit2")->text(), QString("3"));
        QVERIFY(QString::fromStdString(s_->Load.CurrentFileName).endsWith("Opt_3.pdb"));

        // The graph: black squares at the computed points, the red line at step 3.
        const StringList& e = s_->Gamess.EnergyChangeList1;
        const int n = int(e.size());
        // Start values beyond any real energy, so the first entry replaces both.
        double lo = 1e300, hi = -1e300;
        for (const std::string& v : e) {
            lo = std::min(lo, StrToFloatDef(v, 0));
            hi = std::max(hi, StrToFloatDef(v, 0));
        }
        // The computed points share 500 pixels of width: with n = 11 they lie 50 apart, at x = 2,
        // 52, 102 and so on up to 502.
        const int step = int(Round(500.0 / (n - 1)));
        const QImage img = form->PaintBox()->grab().toImage();
        QCOMPARE(img.size(), QSize(525, 405));
        for (int i : {0, n / 2, n - 1}) {
            // Energies scale to 0..400 and are counted up from row 402, so the lowest lies at row
            // 402 and the highest at row 2.
            const int x = i * step + 2, y = int(Round(400 * (StrToFloatDef(e[size_t(i)], 0) - lo) / (hi - lo)));
            // With 4 or 5 points n / 2 is 2, the clicked step.
            if (i == 2) continue;  // under the red line
            // The four corners of a 4 by 4 square reaching from -2 to +1 around the point.
            for (auto [dx, dy] : {std::pair{-2, -2}, {1, 1}, {-2, 1}, {1, -2}})
                QVERIFY2(img.pixelColor(x + dx, 402 - y + dy) == QColor(Qt::black),
                         qPrintable(QString("step %1 at (%2, %3)").arg(i).arg(x + dx).arg(402 - y + dy)));
        }
        for (int y : {0, 150, 404}) QCOMPARE(img.pixelColor(2 * step + 2, y), QColor(255, 0, 0));
        QCOMPARE(img.pixelColor(2 * step + 10, 150), QColor(Qt::white));
        // QImage comparison also looks at the pixel format, hence the conversion first.
        QCOMPARE(img, RenderPlot(s_->Playback.Form100->Paint()).convertToFormat(img.format()));

        // Playback from the timer, quietly.
        form->findChild<QScrollBar*>("ScrollBar2")->setValue(1);
        QTest::mouseClick(form->findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton);
        QVERIFY(s_->Rebuild.QuietReload);
        // Waiting here runs the event loop, without which the playback timer could not fire.
        QTRY_VERIFY(form->findChild<QLineEdit*>("Edit2")->text() != "3");
        QTest::mouseClick(form->findChild<QCheckBox*>("CheckBox1"), Qt::LeftButton);
        QVERIFY(!s_->Rebuild.QuietReload);

        // The capture series: one picture per step into "<output>_Opt".
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        const QDir folder(dir_.filePath("dvb_gopt_a_Opt"));
        // Counted without waiting: the whole series must be written by the time the click returns.
        QCOMPARE(int(folder.entryList({"*.png"}, QDir::Files).size()), steps);
        QCOMPARE(form->findChild<QPushButton*>("Button1")->text(), QString("Capture Screenshots"));
        QVERIFY(form->findChild<QPushButton*>("Button1")->isEnabled());
        QVERIFY(!QImage(folder.filePath(folder.entryList({"*.png"}, QDir::Files).first())).isNull());

        form->close();
        QTRY_VERIFY(!form);
        QVERIFY(w_->Action("SummarizeEnergyChangesDuring1")->isEnabled());
        QVERIFY(w_->Action("AutoZoom1")->isEnabled());
    }
};

QTEST_MAIN(OptStepViewerWindow)
#include "OptStepViewerWindow.moc"
