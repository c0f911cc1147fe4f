// An orbital's lobes in the main view: divinylbenzene's HOMO evaluated on
// the grid, its lobes extracted and drawn as points seen edge-on to the
// ring, then as a mesh, read back from a PNG of the view.
#include <QImage>
#include <QtTest>
#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "common/Log.h"
#include "gamess/GamessOrbitals.h"
#include "orbitals/MOLobes.h"
#include "orbitals/MinimalBasisMO.h"
#include "render/ViewMath.h"

using namespace vx;

class MOLobesRender : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    MainView* view() { return w_->View(); }

    // The view drawn afresh, through a PNG file, at widget size.
    QImage Picture(const char* name) { return vxtest::ViewPicture(view(), dir_, name); }

    static QColor Colour(const RGBA& c) { return QColor::fromRgbF(c[0], c[1], c[2]); }
    static QColor Blend(const RGBA& c, const QColor& bg) {
        return QColor::fromRgbF(0.7f * c[0] + 0.3f * float(bg.redF()), 0.7f * c[1] + 0.3f * float(bg.greenF()),
                                0.7f * c[2] + 0.3f * float(bg.blueF()));
    }

    bool loaded_ = false;

private slots:
    void init() {
        QVERIFY(OpenMainWindow(800, 700));
        const auto punch = vxtest::SharedData("gamess/dvb_sp.dat");
        loaded_ = std::filesystem::exists(punch);
        if (!loaded_) return;
        s_->Load.CurrentFileName = punch.string();
        LoadGamessPunch4MO(*s_);
        QCOMPARE(s_->Mol.MaxAtmNum, 20);
        // The HOMO (35 doubly occupied orbitals) on the default grid.
        QVERIFY(EvaluateMinimalBasisMO(s_->Orbitals, s_->Mol, 34, 2, 8, s_->log));
        // Edge-on to the ring plane z = 0: model z points up the screen.
        vxtest::ViewEdgeOnToXYPlane(*s_);
    }
    void cleanup() { CloseMainWindow(); }

    void piLobesShowAboveAndBelowTheRing() {
        if (!loaded_) QSKIP("gamess/dvb_sp.dat is not in the shared data");
        SceneState& sc = s_->Scene;
        QVERIFY(ExtractMOLobePoints(s_->Orbitals.MOBoxGrid, "0.03", "0.012", 25, false, sc, s_->log));
        QVERIFY(sc.ShowMOLobes && !sc.ShowMesh);
        QVERIFY(sc.Lobes.LobePlusX.size() > 1000 && sc.Lobes.LobeMinusX.size() > 1000);
        const QImage img = Picture("lobes.png");
        QVERIFY(!img.isNull());
        const QColor plus = Colour(s_->Set.PPhase_Color), minus = Colour(s_->Set.NPhase_Color);
        QVERIFY(vxtest::ProjectToView(*s_, view(), 0, 0, 1).y() < vxtest::ProjectToView(*s_, view(), 0, 0, 0).y());

        // Where the points of only one lobe fall within a pixel of a spot,
        // the spot shows that lobe's colour or something nearer (an atom),
        // never the other lobe's colour.
        const int W = view()->width(), H = view()->height();
        std::vector<int> owner(size_t(W) * size_t(H), 0);  // 1 plus, 2 minus, 3 both
        auto mark = [&](const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                        int lobe) {
            for (size_t p = 0; p < x.size(); ++p) {
                const QPoint q = vxtest::ProjectToView(*s_, view(), x[p], y[p], z[p]);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const int u = q.x() + dx, v = q.y() + dy;
                        if (u >= 0 && v >= 0 && u < W && v < H) owner[size_t(v) * size_t(W) + size_t(u)] |= lobe;
                    }
            }
        };
        mark(sc.Lobes.LobePlusX, sc.Lobes.LobePlusY, sc.Lobes.LobePlusZ, 1);
        mark(sc.Lobes.LobeMinusX, sc.Lobes.LobeMinusY, sc.Lobes.LobeMinusZ, 2);
        const int planeY = vxtest::ProjectToView(*s_, view(), 0, 0, 0).y();
        int shown[2][2] = {{0, 0}, {0, 0}};  // [lobe][above, below]
        int wrong = 0;
        for (int v = 0; v < H; ++v)
            for (int u = 0; u < W; ++u) {
                const QColor c = img.pixelColor(u, v);
                const int lobe = vxtest::NearColor(c, plus, 3) ? 1 : vxtest::NearColor(c, minus, 3) ? 2 : 0;
                if (!lobe) continue;
                const int own = owner[size_t(v) * size_t(W) + size_t(u)];
                if (own == 0 || (own != 3 && own != lobe)) ++wrong;
                if (own == lobe) ++shown[lobe - 1][v < planeY ? 0 : 1];
            }
        QCOMPARE(wrong, 0);
        for (int lobe = 0; lobe < 2; ++lobe)
            for (int side = 0; side < 2; ++side)
                QVERIFY2(shown[lobe][side] > 50, qPrintable(QString("lobe %1 side %2: %3 pixels")
                                                                .arg(lobe).arg(side).arg(shown[lobe][side])));
    }

    void meshIsDrawnAndKeptWhenTheNextCallBuildsNone() {
        if (!loaded_) QSKIP("gamess/dvb_sp.dat is not in the shared data");
        SceneState& sc = s_->Scene;
        QVERIFY(ExtractMOLobePoints(s_->Orbitals.MOBoxGrid, "0.03", "0.012", 25, true, sc, s_->log));
        QVERIFY(sc.ShowMesh && sc.Lobes.MeshPlusCount > 1000 && sc.Lobes.MeshMinusCount > 1000);
        const QImage meshImg = Picture("mesh.png");
        const QColor bg = vxtest::BackgroundColor(s_->Set);
        const QColor plus = Blend(s_->Set.PPhase_Color, bg), minus = Blend(s_->Set.NPhase_Color, bg);
        int plusPixels = 0, minusPixels = 0;
        for (int v = 0; v < meshImg.height(); ++v)
            for (int u = 0; u < meshImg.width(); ++u) {
                plusPixels += vxtest::NearColor(meshImg.pixelColor(u, v), plus, 3);
                minusPixels += vxtest::NearColor(meshImg.pixelColor(u, v), minus, 3);
            }
        QVERIFY2(plusPixels > 200 && minusPixels > 200, qPrintable(QString("%1 %2").arg(plusPixels).arg(minusPixels)));

        // "Mesh surface" off with another isovalue: new points, the old mesh
        // still shown, the same picture.
        const int plusCount = sc.Lobes.MeshPlusCount;
        QVERIFY(ExtractMOLobePoints(s_->Orbitals.MOBoxGrid, "0.02", "0.012", 25, false, sc, s_->log));
        QVERIFY(sc.ShowMesh);
        QCOMPARE(sc.Lobes.MeshPlusCount, plusCount);
        QCOMPARE(Picture("kept.png"), meshImg);
        // The check box cleared: the new points instead.
        sc.ShowMesh = false;
        QVERIFY(Picture("points.png") != meshImg);
    }
};

QTEST_MAIN(MOLobesRender)
#include "MOLobesRender.moc"
