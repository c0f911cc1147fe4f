// The "$VEC/Molecular Orbital Viewer" over divinylbenzene's punch: opened
// from its menu item at the HOMO, "Calculate MO Lobe and Show" run on its
// worker, the pi lobes read back from PNG pictures of the main view as
// points, mesh and marbled spheres, and "Close" taking them away.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "gamess/GamessOrbitals.h"
#include "orbitals/ui/VecMOViewerWindow.h"
#include "render/ViewMath.h"
#include "render/gl/Scene.h"

using namespace vx;

class VecMOViewerRender : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    MainView* view() { return w_->View(); }

    QImage Picture(const char* name) { return vxtest::ViewPicture(view(), dir_, name); }

    bool loaded_ = false;

    // Opens the viewer through its menu item, presses "Calculate MO Lobe and
    // Show" and waits until the lobes are shown and the button is back.
    bool OpenViewerAndCalculate() {
        auto* w = vxtest::WindowOpenedBy<TVecMOViewerWindow>(*w_, "MolecularOrbitalViewer1", "Form22");
        if (!w) return false;
        auto* calc = w->findChild<QPushButton*>("Button1");
        calc->click();
        return QTest::qWaitFor([&] { return calc->isEnabled() && s_->Scene.ShowMOLobes; }, 20000);
    }

    // The viewer opened by its menu item and made the active window.
    TVecMOViewerWindow* OpenActiveViewer() {
        auto* w = vxtest::WindowOpenedBy<TVecMOViewerWindow>(*w_, "MolecularOrbitalViewer1", "Form22");
        if (!w) return nullptr;
        w->activateWindow();
        return QTest::qWaitForWindowActive(w) ? w : nullptr;
    }

    static int PixelsDiffer(const QImage& a, const QImage& b) {
        int differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
        return differ;
    }

    // The share of the projected spots whose pixel has the lobe's dominant
    // hue and is not the background: red for the positive phase colour
    // (1, 0, 0.5), blue for the negative one (0, 0, 0.5).
    double HueShare(const QImage& img, const std::vector<std::array<double, 3>>& spots, bool positive) {
        const QColor bg = vxtest::BackgroundColor(s_->Set);
        int hit = 0, seen = 0;
        for (const auto& p : spots) {
            const QPoint q = vxtest::ProjectToView(*s_, view(), p[0], p[1], p[2]);
            if (!img.rect().contains(q)) continue;
            ++seen;
            const QColor c = img.pixelColor(q);
            if (vxtest::NearColor(c, bg, 8)) continue;
            hit += positive ? c.red() > c.blue() && c.red() > c.green()
                            : c.blue() > c.red() + 10 && c.blue() > c.green() + 10;
        }
        return seen ? double(hit) / seen : 0;
    }

    using Spots = std::vector<std::array<double, 3>>;
    std::array<Spots, 2> FrontSpots(const std::array<Spots, 2>& lobes) {
        return vxtest::FrontLobeSpots(*s_, view(), lobes);
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(800, 700));
        const auto punch = vxtest::SharedData("gamess/dvb_sp.dat");
        loaded_ = std::filesystem::exists(punch);
        if (!loaded_) return;
        s_->Load.CurrentFileName = punch.string();
        LoadGamessPunch4MO(*s_);
        // Edge-on to the ring plane z = 0: model z points up the screen.
        vxtest::ViewEdgeOnToXYPlane(*s_);
    }
    void cleanup() { CloseMainWindow(); }

    void homoLobesAsPointsMeshAndSpheresThenClosed() {
        if (!loaded_) QSKIP("gamess/dvb_sp.dat is not in the shared data");
        auto* w = vxtest::WindowOpenedBy<TVecMOViewerWindow>(*w_, "MolecularOrbitalViewer1", "Form22");
        QVERIFY(w);
        QCOMPARE(w->findChild<QLineEdit*>("Edit1")->text(), QString("35"));
        QCOMPARE(w->findChild<QLineEdit*>("Edit4")->text(), QString("-0.1494"));
        QCOMPARE(w->findChild<QLineEdit*>("Edit5")->text(), QString("BG"));
        QVERIFY(!w_->Action("MolecularOrbitalViewer1")->isEnabled());

        auto* calc = w->findChild<QPushButton*>("Button1");
        auto* point2 = w->findChild<QCheckBox*>("CheckBox2");
        auto* marbled = w->findChild<QCheckBox*>("CheckBox1");
        auto* mesh = w->findChild<QCheckBox*>("CheckBox3");
        QVERIFY(mesh->isChecked());
        calc->click();
        QTRY_VERIFY_WITH_TIMEOUT(calc->isEnabled() && s_->Scene.ShowMOLobes, 20000);
        const LobeSet& l = s_->Scene.Lobes;
        QVERIFY(l.PlusPoints() > 1000 && l.MeshPlusCount > 1000 && s_->Scene.ShowMesh);
        QVERIFY(!w->findChild<QPushButton*>("Button3")->isEnabled());  // not a semi-empirical set

        // Mesh: the segments' midpoints in their phase hue.
        std::vector<std::array<double, 3>> plusMid, minusMid;
        for (int k = 0; k < l.MeshPlusCount; k += 7)
            plusMid.push_back({(l.MeshPlusX[0][k] + l.MeshPlusX[1][k]) / 2, (l.MeshPlusY[0][k] + l.MeshPlusY[1][k]) / 2,
                               (l.MeshPlusZ[0][k] + l.MeshPlusZ[1][k]) / 2});
        for (int k = 0; k < l.MeshMinusCount; k += 7)
            minusMid.push_back({(l.MeshMinusX[0][k] + l.MeshMinusX[1][k]) / 2,
                                (l.MeshMinusY[0][k] + l.MeshMinusY[1][k]) / 2,
                                (l.MeshMinusZ[0][k] + l.MeshMinusZ[1][k]) / 2});
        const QImage meshImg = Picture("mesh.png");
        const auto mid = FrontSpots({plusMid, minusMid});
        QVERIFY(mid[0].size() > 100 && mid[1].size() > 100);
        QVERIFY2(HueShare(meshImg, mid[0], true) > 0.9, qPrintable(QString::number(HueShare(meshImg, mid[0], true))));
        QVERIFY2(HueShare(meshImg, mid[1], false) > 0.9, qPrintable(QString::number(HueShare(meshImg, mid[1], false))));

        // Points of size 2: where the points of one lobe alone fall within
        // a pixel, never the other lobe's colour; many pixels of each.
        mesh->click();
        point2->click();
        QVERIFY(!s_->Scene.ShowMesh && s_->Scene.ShowLobeMinus);
        const QImage img = Picture("points.png");
        const QColor plus = QColor::fromRgbF(s_->Set.PPhase_Color[0], s_->Set.PPhase_Color[1], s_->Set.PPhase_Color[2]);
        const QColor minus = QColor::fromRgbF(s_->Set.NPhase_Color[0], s_->Set.NPhase_Color[1], s_->Set.NPhase_Color[2]);
        const int W = view()->width(), H = view()->height();
        std::vector<int> owner(size_t(W) * size_t(H), 0);
        auto mark = [&](const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z, int lobe) {
            for (size_t p = 0; p < x.size(); ++p) {
                const QPoint q = vxtest::ProjectToView(*s_, view(), x[p], y[p], z[p]);
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const int u = q.x() + dx, v = q.y() + dy;
                        if (u >= 0 && v >= 0 && u < W && v < H) owner[size_t(v) * size_t(W) + size_t(u)] |= lobe;
                    }
            }
        };
        mark(l.LobePlusX, l.LobePlusY, l.LobePlusZ, 1);
        mark(l.LobeMinusX, l.LobeMinusY, l.LobeMinusZ, 2);
        int wrong = 0, shown[2] = {0, 0};
        for (int v = 0; v < H; ++v)
            for (int u = 0; u < W; ++u) {
                const QColor c = img.pixelColor(u, v);
                const int lobe = vxtest::NearColor(c, plus, 3) ? 1 : vxtest::NearColor(c, minus, 3) ? 2 : 0;
                if (!lobe) continue;
                const int own = owner[size_t(v) * size_t(W) + size_t(u)];
                if (own == 0 || (own != 3 && own != lobe)) ++wrong;
                if (own == lobe) ++shown[lobe - 1];
            }
        QCOMPARE(wrong, 0);
        QVERIFY2(shown[0] > 500 && shown[1] > 500, qPrintable(QString("%1 %2").arg(shown[0]).arg(shown[1])));

        // Marbled: the two boxes disabled, each lobe's points in its hue.
        marbled->click();
        QVERIFY(s_->Scene.ShowLobePlus && !point2->isEnabled() && !mesh->isEnabled());
        std::vector<std::array<double, 3>> plusPts, minusPts;
        for (size_t p = 0; p < l.PlusPoints(); p += 5) plusPts.push_back({l.LobePlusX[p], l.LobePlusY[p], l.LobePlusZ[p]});
        for (size_t p = 0; p < l.MinusPoints(); p += 5)
            minusPts.push_back({l.LobeMinusX[p], l.LobeMinusY[p], l.LobeMinusZ[p]});
        const QImage marbledImg = Picture("marbled.png");
        const auto front = FrontSpots({plusPts, minusPts});
        QVERIFY(front[0].size() > 100 && front[1].size() > 100);
        QVERIFY2(HueShare(marbledImg, front[0], true) > 0.9,
                 qPrintable(QString::number(HueShare(marbledImg, front[0], true))));
        QVERIFY2(HueShare(marbledImg, front[1], false) > 0.9,
                 qPrintable(QString::number(HueShare(marbledImg, front[1], false))));

        // "Close": the window goes and the lobes with it.
        w->findChild<QPushButton*>("Button2")->click();
        QTRY_VERIFY(!w_->findChild<TVecMOViewerWindow*>("Form22"));
        QVERIFY(!s_->Scene.ShowMOLobes && !s_->Scene.ShowLobePlus && !s_->Scene.ShowMesh);
        QVERIFY(w_->Action("MolecularOrbitalViewer1")->isEnabled());
        const QImage closed = Picture("closed.png");
        QVERIFY(HueShare(closed, front[0], true) < 0.05 && HueShare(closed, front[1], false) < 0.05);
    }

    // The frame drawn with only the lobe points that can change a pixel
    // equals, pixel for pixel, the frame with all of them, edge-on and
    // turned, as points of both sizes.
    // The orbital's number, symmetry and energy and the mesh criterion only
    // show values.
    void displayBoxesOnlyShow() {
        if (!loaded_) QSKIP("gamess/dvb_sp.dat is not in the shared data");
        TVecMOViewerWindow* w = OpenActiveViewer();
        QVERIFY(w);
        for (const char* name : {"Edit1", "Edit4", "Edit5", "Edit6"}) {
            vxtest::CheckShowsOnly(w->findChild<QLineEdit*>(name));
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(w->findChild<QLineEdit*>("Edit5")->text(), QString("BG"));
    }

    // The isosurface value and thickness typed by keys move nothing until
    // "Calculate MO Lobe and Show" takes them; then their bars agree with them.
    void isosurfaceBarsFollowWhatCalculateTakes() {
        if (!loaded_) QSKIP("gamess/dvb_sp.dat is not in the shared data");
        TVecMOViewerWindow* w = OpenActiveViewer();
        QVERIFY(w);
        auto* iso = w->findChild<QScrollBar*>("ScrollBar2");
        auto* thickness = w->findChild<QScrollBar*>("ScrollBar3");
        QCOMPARE(iso->value(), 30);
        vxtest::TypeInto(w->findChild<QLineEdit*>("Edit2"), "0.05");
        vxtest::TypeInto(w->findChild<QLineEdit*>("Edit3"), "0.0205");
        QCOMPARE(iso->value(), 30);
        auto* calc = w->findChild<QPushButton*>("Button1");
        calc->click();
        QTRY_VERIFY_WITH_TIMEOUT(calc->isEnabled() && s_->Scene.ShowMOLobes, 20000);
        QCOMPARE(iso->value(), 50);
        QCOMPARE(w->findChild<QLineEdit*>("Edit2")->text(), QString("0.05"));
        QCOMPARE(thickness->value(), 20);  // 20.5 steps: the even one
        QCOMPARE(w->findChild<QLineEdit*>("Edit3")->text(), QString("0.0205"));
        // The bar moved from there runs from the value shown.
        iso->setFocus(Qt::TabFocusReason);
        QTest::keyClick(iso, Qt::Key_Right);
        QCOMPARE(w->findChild<QLineEdit*>("Edit2")->text(), QString("0.051"));
    }

    void leavingOutHiddenLobesKeepsEveryPixel() {
        if (!loaded_) QSKIP("gamess/dvb_sp.dat is not in the shared data");
        QVERIFY(OpenViewerAndCalculate());
        SceneContext& ctx = *view()->Context();
        const LobeSet& l = s_->Scene.Lobes;
        const TQuaternion edgeOn = s_->View.ViewQuaternion;
        const TQuaternion turned = {0.8, 0.36, 0.48, 0.0};
        struct Style {
            const char* name;
            bool size2;
            TQuaternion view;
        } styles[] = {{"points", false, edgeOn},
                      {"points size 2", true, edgeOn},
                      {"points turned", false, turned},
                      {"points size 2 turned", true, turned}};
        s_->Scene.ShowMesh = false;
        for (const Style& st : styles) {
            s_->Scene.ShowLobeMinus = st.size2;
            s_->View.ViewQuaternion = st.view;
            Qrot(s_->View.ViewRotation, s_->View.ViewQuaternion);
            ctx.CullHiddenLobes = false;
            const QImage all = vxtest::GrabView(view());
            ctx.CullHiddenLobes = true;
            const QImage culled = vxtest::GrabView(view());
            const auto& kept = ctx.LobeCache.Kept;
            QVERIFY2(kept.size() == 2, st.name);
            const size_t drawn = kept[0].size() + kept[1].size(), total = l.PlusPoints() + l.MinusPoints();
            QVERIFY2(drawn < total && drawn > 0, qPrintable(QString("%1: %2 of %3").arg(st.name).arg(drawn).arg(total)));
            QVERIFY2(!all.isNull() && all.size() == culled.size(), st.name);
            const int differ = PixelsDiffer(all, culled);
            QVERIFY2(differ == 0, qPrintable(QString("%1: %2 pixels differ").arg(st.name).arg(differ)));
        }
        ctx.CullHiddenLobes = true;
    }

    // Marbled lobes drawn from the buffer of their centres give the frame
    // that one atom sphere per lobe point gives, pixel for pixel, edge-on
    // and turned; and both phase colours show.
    void bufferedMarbledLobesKeepEveryPixel() {
        if (!loaded_) QSKIP("gamess/dvb_sp.dat is not in the shared data");
        QVERIFY(OpenViewerAndCalculate());
        SceneContext& ctx = *view()->Context();
        vxtest::GrabView(view());  // the first frame with a model tries the shaders
        if (!ctx.ImpostorsAvailable()) QSKIP("the context has no sphere shaders");
        const LobeSet& l = s_->Scene.Lobes;
        QVERIFY(l.PlusPoints() > 0 && l.MinusPoints() > 0);
        s_->Scene.ShowMesh = false;
        s_->Scene.ShowLobePlus = true;
        const QColor plus = QColor::fromRgbF(s_->Set.PPhase_Color[0], s_->Set.PPhase_Color[1], s_->Set.PPhase_Color[2]);
        const QColor minus = QColor::fromRgbF(s_->Set.NPhase_Color[0], s_->Set.NPhase_Color[1], s_->Set.NPhase_Color[2]);
        for (const TQuaternion& turn : {s_->View.ViewQuaternion, TQuaternion{0.8, 0.36, 0.48, 0.0}}) {
            s_->View.ViewQuaternion = turn;
            Qrot(s_->View.ViewRotation, s_->View.ViewQuaternion);
            ctx.BufferLobeSpheres = false;
            const QImage each = vxtest::GrabView(view());
            ctx.BufferLobeSpheres = true;
            const QImage buffered = vxtest::GrabView(view());
            QVERIFY(ctx.LobeCache.Spheres != 0 && ctx.LobeCache.SphereGeneration == l.Generation);
            QVERIFY(!each.isNull() && each.size() == buffered.size());
            const int differ = PixelsDiffer(each, buffered);
            int plusHue = 0, minusHue = 0;
            for (int y = 0; y < each.height(); ++y)
                for (int x = 0; x < each.width(); ++x) {
                    const QRgb p = buffered.pixel(x, y);
                    const int hue = QColor(p).hue();
                    if (QColor(p).saturation() > 60 && hue >= 0) {
                        plusHue += std::abs(hue - plus.hue()) < 15;
                        minusHue += std::abs(hue - minus.hue()) < 15;
                    }
                }
            QVERIFY2(differ == 0, qPrintable(QString("%1 pixels differ").arg(differ)));
            QVERIFY2(plusHue > 50 && minusHue > 50, qPrintable(QString("%1 and %2 lobe pixels").arg(plusHue).arg(minusHue)));
        }
        ctx.BufferLobeSpheres = true;
        s_->Scene.ShowLobePlus = false;
    }
};

QTEST_MAIN(VecMOViewerRender)
#include "VecMOViewerRender.moc"
