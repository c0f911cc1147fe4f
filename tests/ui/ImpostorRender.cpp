// Atoms and bonds drawn by the sphere and cylinder shaders against the
// tessellated fixed-function drawing: a real protein in the solid styles
// shows the same colour at the projected centre of every atom seen there,
// and the two pictures differ only along outlines (the facets of the
// tessellated spheres). Bonds turned between frames are drawn anew.
#include <QtTest>
#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "model/ModelGeometry.h"
#include "render/ViewMath.h"
#include "render/gl/Scene.h"
#include "render/ui/MainView.h"

using namespace vx;

class ImpostorRender : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    MainView* view() { return w_->View(); }

    QImage Frame(bool fixed) {
        view()->Context()->ForceFixedFunction = fixed;
        QImage img = vxtest::GrabView(view());
        view()->Context()->ForceFixedFunction = false;
        return img;
    }

    static int Diff(const QColor& a, const QColor& b) {
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
    }

    // Colours compared up to added white (the highlight): the difference of
    // their hues in degrees; two greys match, a grey and a colour do not.
    static int Hue(const QColor& a, const QColor& b) {
        const bool greyA = a.hsvSaturation() < 40, greyB = b.hsvSaturation() < 40;
        if (greyA || greyB) return greyA == greyB ? 0 : 180;
        const int d = std::abs(a.hsvHue() - b.hsvHue());
        return std::min(d, 360 - d);
    }

    // Whether a is b with white added (each channel raised alike, clipped
    // at 255), within a few levels: a highlight over one colour.
    static bool AddedWhite(const QColor& a, const QColor& b) {
        const int ac[3] = {a.red(), a.green(), a.blue()}, bc[3] = {b.red(), b.green(), b.blue()};
        for (int x = 0; x <= 255; ++x) {
            bool all = true;
            for (int k = 0; k < 3 && all; ++k) all = std::abs(std::min(255, bc[k] + x) - ac[k]) <= 6;
            if (all) return true;
        }
        return false;
    }

    // A style in a perspective or orthographic view at a zoom.
    struct Pass {
        const char* style;
        bool ortho;
        double zoom;
    };
    void Show(const Pass& p) {
        if (p.ortho != w_->Action("OrthographicProjection1")->isChecked())
            w_->ChooseMenuItem("OrthographicProjection1");
        w_->ChooseMenuItem(p.style);
        s_->View.Zoom = p.zoom;
    }

    // Whether the shaders draw the model now loaded (the view tries them at
    // its first frame with a model).
    bool Shaded() {
        vxtest::GrabView(view());
        return view()->Context()->ImpostorsAvailable();
    }

    // Loads a real protein centred and zoomed to the view; the reason to
    // skip when it cannot.
    QString LoadRealProtein() {
        const auto path = vxtest::SharedData("pdb/1DRF.pdb");
        if (!std::filesystem::exists(path)) return "shared data absent";
        s_->Set.AutoZoom = true;
        w_->CommandLineWakeUp(path.c_str());
        MoveToCenter(*s_);
        SetAutoZoom(*s_);
        if (!Shaded()) return "the context offers no shaders";
        return {};
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(640, 520));
    }
    void cleanup() {
        CloseMainWindow();
    }

    void realProteinLooksTheSameBothWays() {
        if (const QString why = LoadRealProtein(); !why.isEmpty()) QSKIP(qPrintable(why));
        QVERIFY(s_->Mol.MaxAtmNum > 1000);
        const double n = std::sqrt(0.9 * 0.9 + 0.3 * 0.3 + 0.25 * 0.25 + 0.1 * 0.1);
        ComposeView(s_->View, {0.9 / n, 0.3 / n, 0.25 / n, 0.1 / n});
        const double zoom = s_->View.Zoom;
        const Molecule& m = s_->Mol;
        // The last pass in an orthographic view, whose eye rays are parallel.
        const std::pair<const char*, bool> passes[] = {
            {"BallAndStick1", false}, {"CPK1", false}, {"Stick1", false}, {"BallAndStick1", true}};
        for (const auto& [style, ortho] : passes) {
            if (ortho != w_->Action("OrthographicProjection1")->isChecked())
                w_->ChooseMenuItem("OrthographicProjection1");
            w_->ChooseMenuItem(style);
            s_->View.Zoom = zoom * (style[0] == 'S' ? 0.3 : 0.6);  // stick atoms are small
            if (ortho) s_->View.Zoom = 14;  // a view 32 A wide
            const QImage shaded = Frame(false), fixed = Frame(true);
            QCOMPARE(shaded.size(), fixed.size());
            const qreal dpr = shaded.devicePixelRatio();
            // Every atom whose own sphere lies under its projected centre.
            int compared = 0;
            for (int i = 0; i < m.MaxAtmNum; ++i) {
                const size_t k = size_t(i);
                const QPoint p = vxtest::ProjectToView(*s_, view(), m.AtomX[k], m.AtomY[k], m.AtomZ[k]);
                if (!view()->rect().adjusted(3, 3, -3, -3).contains(p) || view()->PickAt(p) != i + 1) continue;
                // Large enough that the centre pixel lies well inside the
                // central facets of the tessellated sphere.
                const QPoint rim = vxtest::ProjectToView(*s_, view(), m.AtomX[k] + m.AtomRadius[k], m.AtomY[k], m.AtomZ[k]);
                if ((rim - p).manhattanLength() < 6) continue;
                const QPoint d(int(p.x() * dpr), int(p.y() * dpr));
                // The nearest hue within a pixel: the
                // tessellated sphere's lighting is interpolated from the
                // corners of its facets, which blurs the white specular
                // highlight that the shaders keep sharp.
                int diff = 255;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QColor a = shaded.pixelColor(d), b = fixed.pixelColor(d + QPoint(dx, dy));
                        diff = std::min(diff, AddedWhite(a, b) || AddedWhite(b, a) ? 0 : Hue(a, b));
                    }
                QVERIFY2(diff <= 12, qPrintable(QString("%1: atom %2 at (%3, %4): %5 against %6")
                                                    .arg(style)
                                                    .arg(i + 1)
                                                    .arg(p.x())
                                                    .arg(p.y())
                                                    .arg(shaded.pixelColor(d).name(), fixed.pixelColor(d).name())));
                ++compared;
            }
            QVERIFY2(compared > 50, qPrintable(QString("%1: %2 atoms compared").arg(style).arg(compared)));
            // Differences lie along outlines: few, and each beside a pixel of
            // the fixed picture that differs from its neighbour.
            const QColor bg = vxtest::BackgroundColor(s_->Set);
            int drawn = 0, differ = 0, inside = 0;
            for (int y = 1; y + 1 < fixed.height(); ++y)
                for (int x = 1; x + 1 < fixed.width(); ++x) {
                    const QColor f = fixed.pixelColor(x, y);
                    if (Diff(f, bg) > 2 || Diff(shaded.pixelColor(x, y), bg) > 2) ++drawn;
                    if (Diff(f, shaded.pixelColor(x, y)) <= 24) continue;
                    ++differ;
                    bool edge = false;
                    for (int dy = -1; dy <= 1 && !edge; ++dy)
                        for (int dx = -1; dx <= 1 && !edge; ++dx)
                            edge = Diff(fixed.pixelColor(x + dx, y + dy), f) > 40;
                    if (!edge) ++inside;
                }
            QVERIFY(drawn > 10000);
            QVERIFY2(differ * 100 <= 5 * drawn && inside * 100 <= drawn,
                     qPrintable(QString("%1: %2 of %3 drawn pixels differ, %4 away from outlines")
                                    .arg(style)
                                    .arg(differ)
                                    .arg(drawn)
                                    .arg(inside)));
        }
    }

    // The lengths of bond cylinders inside their atoms' spheres are left out
    // of the drawing: the picture stays the same in every solid style, in
    // perspective and orthographic views and with the near plane cutting
    // through the model.
    void bondEndsInsideAtomsLeaveThePictureAlone() {
        if (const QString why = LoadRealProtein(); !why.isEmpty()) QSKIP(qPrintable(why));
        const double zoom = s_->View.Zoom;
        // The eye just behind the atom nearest the view's axis, whose sphere
        // the near plane then cuts open.
        const Molecule& m = s_->Mol;
        const auto& R = s_->View.ViewRotation;
        double best = 1e300, cut = zoom;
        for (int i = 0; i < m.MaxAtmNum; ++i) {
            const double x = m.AtomX[size_t(i)], y = m.AtomY[size_t(i)], z = m.AtomZ[size_t(i)];
            const double rx = R[0] * x + R[4] * y + R[8] * z - s_->View.ViewShiftX,
                         ry = R[1] * x + R[5] * y + R[9] * z - s_->View.ViewShiftY,
                         rz = R[2] * x + R[6] * y + R[10] * z;
            if (rx * rx + ry * ry < best) {
                best = rx * rx + ry * ry;
                cut = rz - s_->View.EyeDistance + 0.08;
            }
        }
        const Pass passes[] = {{"BallAndStick1", false, zoom * 0.6}, {"CPK1", false, zoom * 0.6},
                               {"Stick1", false, zoom * 0.3},        {"BallAndStick1", false, cut},
                               {"CPK1", false, cut},                 {"BallAndStick1", true, 14}};
        for (const Pass& p : passes) {
            Show(p);
            const QImage trimmed = vxtest::GrabView(view());
            view()->Context()->TrimHiddenBondEnds = false;
            const QImage whole = vxtest::GrabView(view());
            view()->Context()->TrimHiddenBondEnds = true;
            // The same surfaces, lit from ends placed a little differently:
            // colours within rounding, and a surface wins a pixel from
            // another only where the two meet.
            int differ = 0;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const int d = Diff(trimmed.pixelColor(x, y), whole.pixelColor(x, y));
                    differ += d > 2;
                }
            QVERIFY2(differ * 20000 <= whole.width() * whole.height(),
                     qPrintable(QString("%1 at zoom %2: %3 pixels differ").arg(p.style).arg(p.zoom).arg(differ)));
        }
    }

    // Objects a few pixels wide go to the renderer as one triangle each
    // instead of two: the same picture in every solid style, near and far,
    // in perspective and orthographic views.
    void tinyObjectsAsOneTriangleLeaveThePictureAlone() {
        if (const QString why = LoadRealProtein(); !why.isEmpty()) QSKIP(qPrintable(why));
        const double zoom = s_->View.Zoom;
        const Pass passes[] = {{"BallAndStick1", false, zoom * 0.6}, {"CPK1", false, zoom * 0.6},
                               {"Stick1", false, zoom * 0.3},        {"BallAndStick1", false, zoom * 0.15},
                               {"CPK1", false, zoom * 0.15},         {"Stick1", false, zoom * 0.1},
                               {"Stick1", true, 30}};
        const float oneTriangle = view()->Context()->OneTrianglePixels;
        QVERIFY(oneTriangle > 0);
        for (const Pass& p : passes) {
            Show(p);
            const QImage one = vxtest::GrabView(view());
            view()->Context()->OneTrianglePixels = 0;
            const QImage two = vxtest::GrabView(view());
            view()->Context()->OneTrianglePixels = oneTriangle;
            // The same surfaces from fragments placed alike: colours within
            // rounding, and nearly nowhere another surface.
            int differ = 0, drawn = 0;
            const QColor bg = vxtest::BackgroundColor(s_->Set);
            for (int y = 0; y < two.height(); ++y)
                for (int x = 0; x < two.width(); ++x) {
                    differ += Diff(one.pixelColor(x, y), two.pixelColor(x, y)) > 2;
                    drawn += Diff(two.pixelColor(x, y), bg) > 2;
                }
            QVERIFY2(drawn > 2000, qPrintable(QString("%1 at zoom %2: %3 pixels drawn").arg(p.style).arg(p.zoom).arg(drawn)));
            QVERIFY2(differ * 20000 <= two.width() * two.height(),
                     qPrintable(QString("%1 at zoom %2: %3 pixels differ").arg(p.style).arg(p.zoom).arg(differ)));
        }
    }

    // Thin sticks hide few bonds: after a frame whose test hid little, the
    // next frames draw their bonds untested, and the picture stays the one
    // the test gave. Large balls hide many, and their bonds stay tested.
    void bondsDrawnUntestedLeaveThePictureAlone() {
        if (const QString why = LoadRealProtein(); !why.isEmpty()) QSKIP(qPrintable(why));
        const double zoom = s_->View.Zoom;
        const Pass passes[] = {{"Stick1", false, zoom * 0.3}, {"Stick1", true, 30}, {"BallAndStick1", false, zoom * 0.6}};
        for (const Pass& p : passes) {
            Show(p);
            view()->Context()->CylinderPace = {};
            const QImage tested = vxtest::GrabView(view());
            if (p.style[0] == 'B') {
                QVERIFY2(view()->Context()->CylinderPace.Due(), p.style);
                continue;
            }
            QVERIFY2(!view()->Context()->CylinderPace.Due(), p.style);
            QCOMPARE(vxtest::GrabView(view()), tested);
        }
    }

    // Atoms and bonds gathered on several threads draw the picture they draw
    // one by one, pixel for pixel, also as the model turns between frames.
    void atomsAndBondsGatheredTogetherLookAsOneByOne() {
        if (const QString why = LoadRealProtein(); !why.isEmpty()) QSKIP(qPrintable(why));
        const double zoom = s_->View.Zoom;
        for (const char* style : {"BallAndStick1", "Stick1", "CPK1"}) {
            w_->ChooseMenuItem(style);
            s_->View.Zoom = zoom * 0.4;
            for (int turn = 0; turn < 2; ++turn) {
                ComposeView(s_->View, {std::cos(0.3 * turn), std::sin(0.3 * turn), 0, 0});
                view()->Context()->ParallelGatherFrom = 1;
                const QImage together = vxtest::GrabView(view());
                view()->Context()->ParallelGatherFrom = size_t(-1);
                const QImage oneByOne = vxtest::GrabView(view());
                view()->Context()->ParallelGatherFrom = 4096;
                QVERIFY2(together == oneByOne, style);
            }
        }
    }

    // The shaders light as the fixed-function path does: a light with
    // neither diffuse nor specular colour still adds its ambient term, a
    // light behind the model leaves the surfaces facing the eye their
    // ambient colour alone, and a light at a point near the model shines
    // with its highlight.
    void lightsShadeAlike() {
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        if (!Shaded()) QSKIP("the context offers no shaders");
        struct Case {
            const char* what;
            RGBA position, diffuse, specular, ambient;
            int within;  // the tessellated sphere interpolates a highlight
        } cases[] = {
            {"ambient only", {0, 0, 10, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0.9f, 0.9f, 0.9f, 1}, 3},
            {"from behind", {0, 0, -10, 0}, {1, 1, 1, 1}, {0.4f, 0.4f, 0.4f, 1}, {0.5f, 0.4f, 0.3f, 1}, 3},
            {"at a point", {0, 0, 40, 1}, {0.2f, 0.9f, 0.4f, 1}, {0.4f, 0.4f, 0.4f, 1}, {0.1f, 0.1f, 0.1f, 1}, 12},
        };
        for (const Case& c : cases) {
            w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
            const Molecule& m = s_->Mol;
            QVERIFY(m.MaxAtmNum > 0);
            w_->ChooseMenuItem("CPK1");
            const QPoint p = vxtest::ProjectToView(*s_, view(), m.AtomX[0], m.AtomY[0], m.AtomZ[0]);
            const Settings kept = s_->Set;
            const QColor before = vxtest::GrabViewAtWidgetSize(view()).pixelColor(p);
            s_->Set.Light0Position = c.position;
            s_->Set.Light0Diffuse = c.diffuse;
            s_->Set.Light0Specular = c.specular;
            s_->Set.Light0Ambient = c.ambient;
            w_->ApplyLightState();
            const QColor shaded = vxtest::GrabViewAtWidgetSize(view()).pixelColor(p);
            view()->Context()->ForceFixedFunction = true;
            const QColor fixed = vxtest::GrabViewAtWidgetSize(view()).pixelColor(p);
            view()->Context()->ForceFixedFunction = false;
            s_->Set = kept;
            w_->ApplyLightState();
            const QString seen = QString("%1: %2 before, %3 shaded, %4 fixed").arg(c.what, before.name(), shaded.name(), fixed.name());
            QVERIFY2(Diff(before, shaded) > 20, qPrintable(seen));
            QVERIFY2(Diff(shaded, fixed) <= c.within, qPrintable(seen));
            QVERIFY2(Diff(shaded, vxtest::BackgroundColor(s_->Set)) > 20, qPrintable(seen));
        }
    }

    // Bonds whose angles change between two frames of the same model are
    // drawn along their new axes, as a view that starts afresh draws them.
    void turnedBondsAreDrawnAlongTheirNewAxes() {
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        if (!Shaded()) QSKIP("the context offers no shaders");
        Molecule& m = s_->Mol;
        QVERIFY(m.BondCount > 0 && m.BondAngles.size() == 2);
        w_->ChooseMenuItem("Stick1");
        const QImage before = vxtest::GrabView(view());
        for (int b = 0; b < m.BondCount; ++b) m.BondAngles[0][size_t(b)] += 60;
        const QImage turned = vxtest::GrabView(view());
        view()->ReleaseFrameStorage();
        const QImage afresh = vxtest::GrabView(view());
        QVERIFY(turned != before);
        QVERIFY(turned == afresh);
    }
};

QTEST_MAIN(ImpostorRender)
#include "ImpostorRender.moc"
