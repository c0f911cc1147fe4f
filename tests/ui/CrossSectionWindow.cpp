// "Cross Section Controller" over the benzene HOMO of a $CUBE punch: opened
// from its menu item once the cube orbital viewer has shown the lobes, every
// control in place, the slab as a translucent square in PNG pictures of the
// main view face-on and gone to a line after "View Along" "X", turned 30
// degrees about X and sent to gnuplot, which saves the PostScript map beside
// the data file; the window stays while gnuplot runs and its close ends the
// slab. On a made-up grid the map gnuplot drew shows beside the controller,
// checked as a picture; a later refused run empties it.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "common/Process.h"
#include "common/Units.h"
#include "gamess/GamessCubeOrbitals.h"
#include "orbitals/BenzeneCubePunch.h"
#include "orbitals/ui/CubeMOViewerWindow.h"
#include "results/surfaces/CrossSectionExport.h"
#include "results/surfaces/ui/ContourMapWindow.h"
#include "results/surfaces/ui/CrossSectionWindow.h"

using namespace vx;

class CrossSectionWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    bool loaded_ = false;

    QImage Picture(const char* name) {
        const QString path = dir_.filePath(name);
        if (!vxtest::GrabViewAtWidgetSize(w_->View()).save(path, "PNG")) return {};
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }
    QColor At(const QImage& img, double x, double y, double z) {
        const QPoint q = vxtest::ProjectToView(*s_, w_->View(), x, y, z);
        return img.valid(q) ? img.pixelColor(q) : QColor();
    }
    // The background seen through a white face of opacity `alpha`.
    QColor ThroughSlab(double alpha) {
        const QColor bg = vxtest::BackgroundColor(s_->Set);
        auto mix = [&](double c) { return int(std::lround(255 * (alpha + (1 - alpha) * c))); };
        return QColor(mix(bg.redF()), mix(bg.greenF()), mix(bg.blueF()));
    }

private slots:
    void contourMapShownBesideTheController();
    void init() {
        QVERIFY(OpenMainWindow(800, 700));
        const auto cube = vxtest::SharedData("cube/benzene-homo.cube");
        loaded_ = std::filesystem::exists(cube);
        if (!loaded_) return;
        const auto punch = std::filesystem::path(dir_.path().toStdString()) / "benzene.pun";
        vxtest::WriteText(punch, vxtest::PunchOfCube(vxtest::SplitLines(vxtest::ReadAll(cube))));
        s_->Load.CurrentFileName = punch.string();
        LoadGamessPunchCubeMO(*s_);
    }
    void cleanup() { CloseMainWindow(); }

    void slabOverTheOrbitalThenContourMap() {
        if (!loaded_) QSKIP("cube/benzene-homo.cube is not in the shared data");
        QVERIFY(!w_->Action("CrossSectionController1")->isEnabled());
        auto* viewer = vxtest::WindowOpenedBy<TCubeMOViewerWindow>(*w_, "CUBEMOViewer1", "Form31");
        QVERIFY(viewer);
        auto* calc = viewer->findChild<QPushButton*>("Button1");
        calc->click();
        QTRY_VERIFY_WITH_TIMEOUT(calc->isEnabled() && s_->Scene.ShowMOLobes, 20000);

        QPointer<TForm33> form = vxtest::WindowOpenedBy<TForm33>(*w_, "CrossSectionController1", "Form33");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Cross Section Controller"));
        QCOMPARE(form->size(), QSize(265, 542));
        QVERIFY(!w_->Action("CrossSectionController1")->isEnabled());
        QVERIFY(s_->Scene.ShowCrossSection);
        // Every control of the window is there, inside it.
        for (int n = 1; n <= 9; ++n) {
            QVERIFY(form->findChild<QScrollBar*>(QString("ScrollBar%1").arg(n)));
            QVERIFY(form->findChild<QLineEdit*>(QString("Edit%1").arg(n)));
        }
        for (int n = 1; n <= 6; ++n) QVERIFY(form->findChild<QRadioButton*>(QString("RadioButton%1").arg(n)));
        for (int n = 1; n <= 5; ++n) QVERIFY(form->findChild<QComboBox*>(QString("ComboBox%1").arg(n)));
        for (const char* b : {"Button1", "Button2", "Button3"}) QVERIFY(form->findChild<QPushButton*>(b));
        QCOMPARE(form->findChild<QCheckBox*>("CheckBox2")->text(), QString("set  pm3d  at  b"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit10")->text(), QString("Vexil"));
        for (QWidget* c : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(form->rect().contains(c->geometry()), qPrintable(c->objectName()));
        for (QLabel* l : form->findChildren<QLabel*>())
            QVERIFY2(l->sizeHint().width() <= l->width() + 1, qPrintable(l->text()));
        // The slab as wide as the cube (55 x 0.333333 bohr, Round(48.5...) = 49) and
        // about two X steps thick.
        QCOMPARE(form->findChild<QLineEdit*>("Edit7")->text(), QString("4.9"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit8")->text(), QString("0.18"));

        // Face-on ("Z"), without the axes: a translucent square over the background.
        w_->Action("ShowCoordinateAxis1")->trigger();
        form->findChild<QRadioButton*>("RadioButton3")->click();
        s_->View.ViewShiftX = s_->View.ViewShiftY = 0;
        s_->View.Zoom += 0.5 * (s_->View.EyeDistance + s_->View.Zoom);  // the whole slab in view
        const double inSlab = 4.3, beyond = 5.6;
        QImage img = Picture("face.png");
        const QColor bg = vxtest::BackgroundColor(s_->Set);
        QVERIFY2(vxtest::NearColor(At(img, inSlab, inSlab, 0), ThroughSlab(0.5), 3),
                 qPrintable(At(img, inSlab, inSlab, 0).name()));
        QVERIFY2(vxtest::NearColor(At(img, -inSlab, inSlab, 0), ThroughSlab(0.5), 3), "corner 0");
        QVERIFY2(vxtest::NearColor(At(img, beyond, beyond, 0), bg, 3), qPrintable(At(img, beyond, beyond, 0).name()));
        // "Transparency" 9: opacity 0.1.
        form->findChild<QScrollBar*>("ScrollBar9")->setValue(9);
        img = Picture("faint.png");
        QVERIFY2(vxtest::NearColor(At(img, inSlab, inSlab, 0), ThroughSlab(0.1), 3),
                 qPrintable(At(img, inSlab, inSlab, 0).name()));
        form->findChild<QScrollBar*>("ScrollBar9")->setValue(5);

        // "View Along" "X": the slab edge-on, the square gone.
        form->findChild<QRadioButton*>("RadioButton1")->click();
        QCOMPARE(s_->View.ViewQuaternion, (TQuaternion{0.707106781, 0, -0.707106781, 0}));
        img = Picture("edge.png");
        for (double z : {1.0, 2.5, -2.5})
            QVERIFY2(vxtest::NearColor(At(img, 0, inSlab, z), bg, 3), qPrintable(At(img, 0, inSlab, z).name()));

        // Turned 30 degrees about X and sent to gnuplot.
        form->findChild<QScrollBar*>("ScrollBar4")->setValue(30);
        QCOMPARE(form->findChild<QLineEdit*>("Edit4")->text(), QString("30"));
        QVERIFY(std::abs(s_->Scene.CrossSectionPlane3[0] - (4.9 * std::sin(kPi / 6) + 0.18 * std::cos(kPi / 6))) <
                1e-9);
        if (FindExecutable("gnuplot").empty()) QSKIP("gnuplot is not installed");
        auto* extract = form->findChild<QPushButton*>("Button1");
        QVERIFY(extract->isEnabled());
        extract->click();
        QTRY_VERIFY_WITH_TIMEOUT(extract->isEnabled(), 30000);
        const std::filesystem::path job = GnuplotJobFolder(*s_);
        QVERIFY(std::filesystem::exists(job / "Vexil.dat"));
        QVERIFY(std::filesystem::file_size(job / "Vexil.ps") > 1000);

        // Not closed while gnuplot runs; closed, the slab goes.
        form->Form.Running = true;
        form->close();
        QApplication::processEvents();
        QVERIFY(form && form->isVisible());
        form->Form.Running = false;
        form->findChild<QPushButton*>("Button3")->click();
        QTRY_VERIFY(!form || !form->isVisible());
        QVERIFY(!s_->Scene.ShowCrossSection);
        QVERIFY(w_->Action("CrossSectionController1")->isEnabled());
        QVERIFY(!w_->Action("ShowCoordinateAxis1")->isChecked());
    }
};

// Colour runs met along a line of a picture: the contour lines crossed.
static int ContourCrossings(const QImage& img, QPoint from, QPoint step, int count) {
    int crossings = 0;
    bool was = false;
    for (int k = 0; k < count; ++k, from += step) {
        const QColor c = img.pixelColor(from);
        const bool line = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80;
        crossings += line && !was;
        was = line;
    }
    return crossings;
}

void CrossSectionWindow::contourMapShownBesideTheController() {
    if (FindExecutable("gnuplot").empty()) QSKIP("gnuplot is not installed");
    w_->CommandLineWakeUp(QString(VEXIL_TEST_DATA) + "/styles_two_waters.pdb");
    QCoreApplication::processEvents();
    QCOMPARE(s_->Mol.MaxAtmNum, 6);
    // 24^3 points over +-4.6 Angstrom holding a peak at the origin twice as
    // wide along X as along Y.
    OrbitalState& o = s_->Orbitals;
    o.CubeNX = o.CubeNY = o.CubeNZ = 24;
    o.CubeOriginX = o.CubeOriginY = o.CubeOriginZ = -8.7;
    o.CubeStepX = o.CubeStepY = o.CubeStepZ = 0.75;
    o.CubeGrid.clear();
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j)
            for (int k = 0; k < 24; ++k) {
                const double x = (-8.7 + 0.75 * i) * kBohrInAngstrom, y = (-8.7 + 0.75 * j) * kBohrInAngstrom;
                o.CubeGrid.push_back(std::exp(-(x * x + 4 * y * y) / 4));
            }
    s_->Scene.ShowMOLobes = false;
    s_->Menu.SetEnabled("CrossSectionController1", true);
    QPointer<TForm33> form = vxtest::WindowOpenedBy<TForm33>(*w_, "CrossSectionController1", "Form33");
    QVERIFY(form);
    auto* extract = form->findChild<QPushButton*>("Button1");
    QVERIFY(extract->isEnabled());
    extract->click();
    QTRY_VERIFY_WITH_TIMEOUT(extract->isEnabled(), 30000);

    auto* map = w_->findChild<TContourMapWindow*>(kContourMapForm);
    QVERIFY(map);
    QVERIFY(QTest::qWaitForWindowExposed(map));
    QCOMPARE(map->windowTitle(), QString("Cross Section Contour Map"));
    // Beside the controller, tops level (just below the main window's menu
    // bar where the controller's top would put it over the bar), on the
    // screen, every control inside.
    const QRect bar(w_->menuBar()->mapToGlobal(QPoint(0, 0)), w_->menuBar()->size());
    QVERIFY(!map->frameGeometry().intersects(bar));
    const QRect level(QPoint(map->frameGeometry().left(), form->frameGeometry().top()), map->frameGeometry().size());
    QCOMPARE(map->frameGeometry().top(), level.intersects(bar) ? bar.bottom() + 1 : form->frameGeometry().top());
    QVERIFY(map->frameGeometry().left() > form->frameGeometry().right());
    QVERIFY(map->screen()->availableGeometry().contains(map->frameGeometry()));
    for (QWidget* c : map->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(map->rect().contains(c->geometry()), qPrintable(c->objectName()));
    const std::filesystem::path job = GnuplotJobFolder(*s_);
    QCOMPARE(map->findChild<QLabel*>("Picture1File")->text(), QString::fromStdString((job / "Vexil.png").string()));
    const StringList& log = s_->log.Lines();
    QVERIFY(std::find(log.begin(), log.end(),
                      "The contour map is shown from \"" + (job / "Vexil.png").string() + "\" and saved as \"" +
                          (job / "Vexil.ps").string() + "\".") != log.end());

    // The map as shown: white round the plot, contour lines of several
    // colours round the peak, more of them crossed going along Y than along
    // X (the peak is narrower along Y), and the wire model drawn.
    auto* picture = map->findChild<QLabel*>("Picture1");
    const QImage img = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(img.save(dir_.filePath("map.png")));
    QCOMPARE(img.size(), QSize(kContourPictureSize, kContourPictureSize));
    QCOMPARE(img.pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(img.pixelColor(kContourPictureSize - 5, 5), QColor(Qt::white));
    const QColor lineColours[] = {QColor(0x94, 0x00, 0xd3), QColor(0x00, 0x9e, 0x73), QColor(0x56, 0xb4, 0xe9),
                                  QColor(0xe6, 0x9f, 0x00), QColor(0xf0, 0xe4, 0x42), QColor(0x00, 0x72, 0xb2),
                                  QColor(0xe5, 0x1e, 0x10)};
    double sx = 0, sy = 0;
    int coloured = 0, kinds = 0;
    for (const QColor& want : lineColours) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (vxtest::NearColor(img.pixelColor(x, y), want, 30)) {
                    ++n, ++coloured;
                    sx += x, sy += y;
                }
        kinds += n >= 20;
    }
    QVERIFY2(kinds >= 5, qPrintable(QString::number(kinds)));
    // The peak, where the rings close round, near the middle of the plot.
    const QPoint centre(int(sx / coloured), int(sy / coloured));
    QVERIFY2(std::abs(centre.x() - kContourPictureSize / 2) < 40 && std::abs(centre.y() - kContourPictureSize / 2) < 40,
             qPrintable(QString("%1,%2").arg(centre.x()).arg(centre.y())));
    const int alongX = ContourCrossings(img, centre - QPoint(80, 0), QPoint(1, 0), 160);
    const int alongY = ContourCrossings(img, centre - QPoint(0, 80), QPoint(0, 1), 160);
    QVERIFY2(alongX >= 6 && alongY >= alongX + 4, qPrintable(QString("%1 %2").arg(alongX).arg(alongY)));
    const QImage wire = map->findChild<QLabel*>("Picture2")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int wirePixels = 0;
    for (int y = 0; y < wire.height(); ++y)
        for (int x = 0; x < wire.width(); ++x) wirePixels += vxtest::NearColor(wire.pixelColor(x, y), lineColours[0], 30);
    QVERIFY2(wirePixels > 40, qPrintable(QString::number(wirePixels)));

    // A later run refused (a file stands in the job folder's place): the
    // window no longer shows the earlier pictures as this run's.
    // (The folder comes back for the tests that follow, which share it.)
    struct Restore {
        std::filesystem::path job;
        ~Restore() {
            std::error_code ec;
            std::filesystem::remove(job, ec);
            std::filesystem::rename(job.string() + ".old", job, ec);
        }
    } restore{job};
    std::filesystem::rename(job, job.string() + ".old");
    vxtest::WriteText(job, "x");
    extract->click();
    QTRY_VERIFY_WITH_TIMEOUT(extract->isEnabled(), 30000);
    QVERIFY(map->isVisible());
    const std::pair<const char*, const char*> panes[] = {
        {"Picture1", "The last extraction drew no contour map; the worksheet says why."},
        {"Picture2", "The last extraction drew no wire model."}};
    for (const auto& [name, text] : panes) {
        auto* pane = map->findChild<QLabel*>(name);
        QVERIFY2(pane->pixmap().isNull(), name);
        QCOMPARE(pane->text(), QString(text));
        QCOMPARE(map->findChild<QLabel*>(QString(name) + "File")->text(), QString());
    }
}

QTEST_MAIN(CrossSectionWindow)
#include "CrossSectionWindow.moc"
