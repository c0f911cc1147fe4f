// The pick found on the CPU against the selection pass of OpenGL, at many
// points over a real protein: every solid style, zoomed out and in, with
// atom labels and the coordinate axes in front of the model, atoms and
// bonds. Both must name the same atom, bond or nothing at every point.
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "render/ViewMath.h"
#include "render/gl/LabelsGL.h"
#include "render/gl/Scene.h"
#include "render/ui/LabelFont.h"
#include "render/ui/MainView.h"
#include <QOffscreenSurface>
#include <QOpenGLContext>

using namespace vx;

// The selection pass on a context of its own at the view's size. The
// software renderer keeps memory from every pass in selection mode (tens of
// megabytes for a protein), so the comparison draws coarse spheres and
// labels only some atoms.
class ReferencePicker {
public:
    int Pick(Session& s, QWidget* view, QPoint p, std::vector<std::pair<int, uint32_t>>* records) {
        if (!gl_) Renew(s);
        gl_->makeCurrent(&surface_);
        const qreal dpr = view->devicePixelRatioF();
        const int w = int(std::lround(view->width() * dpr)), h = int(std::lround(view->height() * dpr));
        const int hit =
            GetSelectBufferHit(s, *ctx_, int(std::lround(p.x() * dpr)), int(std::lround(p.y() * dpr)), w, h, records);
        gl_->doneCurrent();
        return hit;
    }
    ~ReferencePicker() { Release(); }

private:
    void Release() {
        if (!gl_) return;
        gl_->makeCurrent(&surface_);
        KillFont(*ctx_);
        ctx_->Release();
        gl_->doneCurrent();
        ctx_.reset();
        gl_.reset();
    }
    void Renew(Session& s) {
        Release();
        if (!surface_.isValid()) surface_.create();
        gl_ = std::make_unique<QOpenGLContext>();
        QVERIFY(gl_->create());
        gl_->makeCurrent(&surface_);
        ctx_ = std::make_unique<SceneContext>();
        ctx_->InitGL(s.Set);
        BuildFont(*ctx_, LoadGlyphOutlines(s.Set.LB_Font));
        gl_->doneCurrent();
    }
    QOffscreenSurface surface_;
    std::unique_ptr<QOpenGLContext> gl_;
    std::unique_ptr<SceneContext> ctx_;
};

class PickWithoutDrawing : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    ReferencePicker reference_;

    MainView* view() { return w_->View(); }

    // Points over the view: half near projected atom centres (around the
    // edges of spheres and where they overlap), half anywhere.
    std::vector<QPoint> Points(int count, unsigned seed) {
        std::mt19937 rng(seed);
        const Molecule& m = s_->Mol;
        std::uniform_int_distribution<int> atom(0, m.MaxAtmNum - 1), dx(-12, 12), wx(0, view()->width() - 1),
            wy(0, view()->height() - 1);
        std::vector<QPoint> p;
        for (int k = 0; k < count; ++k) {
            if (k % 2 == 0) {
                const size_t i = size_t(atom(rng));
                p.push_back(vxtest::ProjectToView(*s_, view(), m.AtomX[i], m.AtomY[i], m.AtomZ[i]) +
                            QPoint(dx(rng), dx(rng)));
            } else {
                p.push_back(QPoint(wx(rng), wy(rng)));
            }
        }
        return p;
    }

    // Compares both picks at the points; returns how many named something,
    // -1 at the first difference. The selection pass keeps depths in single
    // precision, so two objects whose nearest points in the pick box lie
    // within a few units of its last place tie there or not by rounding:
    // only at such a tie in the pass's own records may the names differ.
    int Compare(const std::vector<QPoint>& points, const char* what) {
        int named = 0;
        std::vector<std::pair<int, uint32_t>> records;
        for (const QPoint& p : points) {
            const int cpu = view()->PickAt(p);
            const int gl = reference_.Pick(*s_, view(), p, &records);
            if (cpu != gl) {
                auto depthOf = [&](int name) -> int64_t {
                    for (const auto& [n, d] : records)
                        if (n == name) return d;
                    return -1;
                };
                const int64_t a = depthOf(cpu), b = depthOf(gl);
                const bool tie = a >= 0 && b >= 0 && std::llabs(a - b) <= 4 * 256;  // four single-precision steps
                qWarning("%s: at (%d, %d) the CPU picks %d (depth %lld), the selection pass %d (depth %lld)", what,
                         p.x(), p.y(), cpu, (long long)a, gl, (long long)b);
                if (!tie) return -1;
            }
            if (cpu) ++named;
        }
        return named;
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(640, 480));
    }
    void cleanup() {
        CloseMainWindow();
    }

    void samePickAsTheSelectionPass() {
        const auto path = vxtest::SharedData("pdb/1orc.pdb");
        if (!std::filesystem::exists(path)) QSKIP("shared data absent");
        s_->Set.AutoZoom = true;
        w_->CommandLineWakeUp(path.c_str());
        QVERIFY(s_->Mol.MaxAtmNum > 400);
        // Every fourth atom labelled.
        for (size_t i = 0; i < s_->Mol.AtomVisible.size(); ++i) s_->Mol.AtomVisible[i] = i % 4 == 0;
        w_->ChooseMenuItem("ShowAtomSymbols1");
        w_->ChooseMenuItem("ShowCoordinateAxis1");
        QVERIFY(s_->Menu.Checked("ShowAtomSymbols1") && s_->Menu.Checked("ShowCoordinateAxis1"));
        // Turned, so that no axis of the model lies along the view.
        const double n = std::sqrt(0.9 * 0.9 + 0.3 * 0.3 + 0.25 * 0.25 + 0.1 * 0.1);
        ComposeView(s_->View, {0.9 / n, 0.3 / n, 0.25 / n, 0.1 / n});
        const double zoomedOut = s_->View.Zoom;
        unsigned seed = 1;
        for (const char* style : {"BallAndStick1", "CPK1", "Stick1"}) {
            w_->ChooseMenuItem(style);
            s_->Set.SphereSlices = s_->Set.SphereStacks = 8;
            // Zoomed out (the whole model) and in (atoms large).
            for (double zoom : {zoomedOut, zoomedOut * 0.3}) {
                s_->View.Zoom = zoom;
                const int named = Compare(Points(50, seed++), style);
                QVERIFY2(named > 5, qPrintable(QString("%1 at zoom %2: %3 named").arg(style).arg(zoom).arg(named)));
            }
        }
        // Bonds, as an FMO panel picks them.
        w_->ChooseMenuItem("BallAndStick1");
        s_->Set.SphereSlices = s_->Set.SphereStacks = 8;
        s_->Menu.SetEnabled("FMOInput1", false);
        s_->View.PickAtomsNotBonds = false;
        s_->View.Zoom = zoomedOut * 0.3;
        QVERIFY(Compare(Points(60, seed++), "bonds") > 10);
    }
};

QTEST_MAIN(PickWithoutDrawing)
#include "PickWithoutDrawing.moc"
