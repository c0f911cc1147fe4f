// The "$CUBE/Molecular Orbital Viewer" over the benzene HOMO tabulated in a
// $CUBE punch: opened from its menu item with its opening values,
// "Calculate MO Lobe and Show" run on its worker, the lobes read back from
// PNG pictures of the main view as points and as mesh, and "Close" taking
// them away.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "gamess/GamessCubeOrbitals.h"
#include "orbitals/BenzeneCubePunch.h"
#include "orbitals/ui/CubeMOViewerWindow.h"
#include "render/ViewMath.h"

using namespace vx;

class CubeMOViewerRender : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    MainView* view() { return w_->View(); }

    QImage Picture(const char* name) { return vxtest::ViewPicture(view(), dir_, name); }

    bool loaded_ = false;
    using Spots = std::vector<std::array<double, 3>>;

    std::array<Spots, 2> FrontSpots(const std::array<Spots, 2>& lobes) {
        return vxtest::FrontLobeSpots(*s_, view(), lobes);
    }

    // The share of the spots with a pixel of `colour` within one pixel of
    // their projection (a point lands on the pixel its centre rounds to).
    double ColourShare(const QImage& img, const Spots& spots, const QColor& colour) {
        int hit = 0;
        for (const auto& p : spots) {
            const QPoint q = vxtest::ProjectToView(*s_, view(), p[0], p[1], p[2]);
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx)
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    found = vxtest::NearColor(img.pixelColor(q.x() + dx, q.y() + dy), colour, 3);
            hit += found;
        }
        return spots.empty() ? 0 : double(hit) / double(spots.size());
    }

    // The share of the spots near a pixel of the lobe's dominant hue that is
    // not the background: red for the positive phase colour (1, 0, 0.5),
    // blue for the negative one (0, 0, 0.5); mesh lines are shaded.
    double HueShare(const QImage& img, const Spots& spots, bool positive) {
        const QColor bg = vxtest::BackgroundColor(s_->Set);
        int hit = 0;
        for (const auto& p : spots) {
            // A one-pixel line passes the projected midpoint within a pixel.
            const QPoint q = vxtest::ProjectToView(*s_, view(), p[0], p[1], p[2]);
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx)
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    const QColor c = img.pixelColor(q.x() + dx, q.y() + dy);
                    if (vxtest::NearColor(c, bg, 8)) continue;
                    found = positive ? c.red() > c.blue() && c.red() > c.green()
                                     : c.blue() > c.red() + 10 && c.blue() > c.green() + 10;
                }
            hit += found;
        }
        return spots.empty() ? 0 : double(hit) / double(spots.size());
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(800, 700));
        const auto cube = vxtest::SharedData("cube/benzene-homo.cube");
        loaded_ = std::filesystem::exists(cube);
        if (!loaded_) return;
        const auto punch = std::filesystem::path(dir_.path().toStdString()) / "benzene.pun";
        vxtest::WriteText(punch, vxtest::PunchOfCube(vxtest::SplitLines(vxtest::ReadAll(cube))));
        s_->Load.CurrentFileName = punch.string();
        LoadGamessPunchCubeMO(*s_);
        // Edge-on to the ring plane z = 0: model z points up the screen.
        vxtest::ViewEdgeOnToXYPlane(*s_);
    }
    void cleanup() { CloseMainWindow(); }

    void isosurfaceBarsFollowWhatCalculateTakes() {
        if (!loaded_) QSKIP("cube/benzene-homo.cube is not in the shared data");
        auto* w = vxtest::WindowOpenedBy<TCubeMOViewerWindow>(*w_, "CUBEMOViewer1", "Form31");
        QVERIFY(w);
        auto* iso = w->findChild<QScrollBar*>("ScrollBar2");
        auto* thickness = w->findChild<QScrollBar*>("ScrollBar3");
        QCOMPARE(iso->value(), 3);
        QCOMPARE(thickness->value(), 4);
        vxtest::TypeInto(w->findChild<QLineEdit*>("Edit2"), "0.0052");
        vxtest::TypeInto(w->findChild<QLineEdit*>("Edit5"), "0.6");
        auto* calc = w->findChild<QPushButton*>("Button1");
        calc->click();
        QTRY_VERIFY_WITH_TIMEOUT(calc->isEnabled() && s_->Scene.ShowMOLobes, 20000);
        QCOMPARE(iso->value(), 5);
        QCOMPARE(w->findChild<QLineEdit*>("Edit2")->text(), QString("0.0052"));
        QCOMPARE(thickness->value(), 6);
        QCOMPARE(w->findChild<QLineEdit*>("Edit5")->text(), QString("0.6"));
    }

    void homoLobesAsPointsAndMeshThenClosed() {
        if (!loaded_) QSKIP("cube/benzene-homo.cube is not in the shared data");
        auto* w = vxtest::WindowOpenedBy<TCubeMOViewerWindow>(*w_, "CUBEMOViewer1", "Form31");
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(307, 503));
        QCOMPARE(w->findChild<QComboBox*>("ComboBox1")->currentText(), QString("21"));
        QCOMPARE(w->findChild<QLineEdit*>("Edit1")->text(), QString("0.006"));
        QCOMPARE(w->findChild<QLineEdit*>("Edit2")->text(), QString("0.003"));
        QCOMPARE(w->findChild<QLineEdit*>("Edit5")->text(), QString("0.4"));
        QVERIFY(w->findChild<QRadioButton*>("RadioButton1")->isChecked());
        QVERIFY(!w->findChild<QLineEdit*>("Edit6")->isEnabled());
        QVERIFY(!w_->Action("CUBEMOViewer1")->isEnabled());

        auto* calc = w->findChild<QPushButton*>("Button1");
        auto* mesh = w->findChild<QCheckBox*>("CheckBox3");
        QVERIFY(mesh->isChecked());
        calc->click();
        QTRY_VERIFY_WITH_TIMEOUT(calc->isEnabled() && s_->Scene.ShowMOLobes, 20000);
        const LobeSet& l = s_->Scene.Lobes;
        QCOMPARE(int(l.PlusPoints()), 1684);
        QCOMPARE(l.MeshMinusCount, 11919);
        QVERIFY(w_->Action("CrossSectionController1")->isEnabled());
        const QColor plus = QColor::fromRgbF(s_->Set.PPhase_Color[0], s_->Set.PPhase_Color[1], s_->Set.PPhase_Color[2]);
        const QColor minus = QColor::fromRgbF(s_->Set.NPhase_Color[0], s_->Set.NPhase_Color[1], s_->Set.NPhase_Color[2]);

        // Mesh: the segments' midpoints in their phase colour.
        Spots plusMid, minusMid;
        for (int k = 0; k < l.MeshPlusCount; k += 5)
            plusMid.push_back({(l.MeshPlusX[0][k] + l.MeshPlusX[1][k]) / 2, (l.MeshPlusY[0][k] + l.MeshPlusY[1][k]) / 2,
                               (l.MeshPlusZ[0][k] + l.MeshPlusZ[1][k]) / 2});
        for (int k = 0; k < l.MeshMinusCount; k += 5)
            minusMid.push_back({(l.MeshMinusX[0][k] + l.MeshMinusX[1][k]) / 2,
                                (l.MeshMinusY[0][k] + l.MeshMinusY[1][k]) / 2,
                                (l.MeshMinusZ[0][k] + l.MeshMinusZ[1][k]) / 2});
        const QImage meshImg = Picture("mesh.png");
        const auto mid = FrontSpots({plusMid, minusMid});
        QVERIFY(mid[0].size() > 50 && mid[1].size() > 50);
        QVERIFY2(HueShare(meshImg, mid[0], true) > 0.9, qPrintable(QString::number(HueShare(meshImg, mid[0], true))));
        QVERIFY2(HueShare(meshImg, mid[1], false) > 0.9, qPrintable(QString::number(HueShare(meshImg, mid[1], false))));

        // Points: the front-most points of each lobe in its phase colour.
        mesh->click();
        QVERIFY(!s_->Scene.ShowMesh);
        Spots plusPts, minusPts;
        for (size_t p = 0; p < l.PlusPoints(); ++p) plusPts.push_back({l.LobePlusX[p], l.LobePlusY[p], l.LobePlusZ[p]});
        for (size_t p = 0; p < l.MinusPoints(); ++p)
            minusPts.push_back({l.LobeMinusX[p], l.LobeMinusY[p], l.LobeMinusZ[p]});
        const QImage img = Picture("points.png");
        const auto front = FrontSpots({plusPts, minusPts});
        QVERIFY(front[0].size() > 50 && front[1].size() > 50);
        QVERIFY2(ColourShare(img, front[0], plus) > 0.95, qPrintable(QString::number(ColourShare(img, front[0], plus))));
        QVERIFY2(ColourShare(img, front[1], minus) > 0.95, qPrintable(QString::number(ColourShare(img, front[1], minus))));

        // "Close": the window goes and the lobes with it.
        w->findChild<QPushButton*>("Button2")->click();
        QTRY_VERIFY(!w_->findChild<TCubeMOViewerWindow*>("Form31"));
        QVERIFY(!s_->Scene.ShowMOLobes && !s_->Scene.ShowMesh);
        QVERIFY(w_->Action("CUBEMOViewer1")->isEnabled());
        const QImage closed = Picture("closed.png");
        QVERIFY(ColourShare(closed, front[0], plus) < 0.05 && ColourShare(closed, front[1], minus) < 0.05);
    }
};

QTEST_MAIN(CubeMOViewerRender)
#include "CubeMOViewerRender.moc"
