// The MO multi display over a $CUBE punch of four orbitals: "Calculate All MO
// Lobes and Show in Multi Display" opening one captioned thumbnail per
// orbital at its stored place, the thumbnails' pictures (lobe colours where
// the slot's points project, the model turning with the main view), a click
// bringing slot 2 into the main view, the saved pictures, MultiMO.ini after
// the viewer closes, and a closed thumbnail left unpainted.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "common/IniFile.h"
#include "gamess/GamessCubeOrbitals.h"
#include "orbitals/MultiMODisplay.h"
#include "orbitals/ui/CubeMOViewerWindow.h"
#include "orbitals/ui/MOThumbnailWindow.h"
#include "render/ui/MirrorView.h"

using namespace vx;

namespace {

constexpr int kN = 20, kOrbitals = 4;
constexpr double kStep = 0.4, kOrigin = -3.8;  // bohr

// Orbital m: a positive blob at x = -3 bohr and a negative one at x = +3,
// both at y = 0.5 m bohr; a carbon at the origin, a hydrogen 1.6 Angstrom up
// the y axis.
double Value(int m, double x, double y, double z) {
    const double dy = y - 0.5 * m;
    auto blob = [&](double cx) { return std::exp(-((x - cx) * (x - cx) + dy * dy + z * z) / 4); };
    return 0.01 * (blob(-3) - blob(3));
}

std::string Punch() {
    char line[160];
    std::string t = " $DATA\ntwo atoms\nC1       0\n";
    const double atoms[2][4] = {{6, 0, 0, 0}, {1, 0, 1.6, 0}};
    for (const auto& a : atoms) {
        std::snprintf(line, sizeof line, "%-10s%5.1f%18.10f%18.10f%18.10f\n   STO     3\n        \n",
                      a[0] == 6 ? "C" : "H", a[0], a[1], a[2], a[3]);
        t += line;
    }
    t += " $END\n $CUBE\n molecular orbitals\n Orbitals # ";
    for (int m = 0; m < kOrbitals; ++m) {
        std::snprintf(line, sizeof line, "%5d", 5 + m);
        t += line;
    }
    std::snprintf(line, sizeof line, "\n%4d%13.6f%13.6f%13.6f\n", 2, kOrigin, kOrigin, kOrigin);
    t += line;
    for (int a = 0; a < 3; ++a) {
        std::snprintf(line, sizeof line, "%4d%11.6f%11.6f%11.6f\n", kN, a == 0 ? kStep : 0.0, a == 1 ? kStep : 0.0,
                      a == 2 ? kStep : 0.0);
        t += line;
    }
    for (const auto& a : atoms) {
        std::snprintf(line, sizeof line, "%4d%10.4f%13.6f%13.6f%13.6f\n", int(a[0]), a[0], a[1] / 0.529177249,
                      a[2] / 0.529177249, a[3] / 0.529177249);
        t += line;
    }
    for (int a = 0; a < kN; ++a)
        for (int b = 0; b < kN; ++b) {
            int on = 0;
            for (int c = 0; c < kN; ++c)
                for (int m = 0; m < kOrbitals; ++m) {
                    std::snprintf(line, sizeof line, "%13.5E",
                                  Value(m, kOrigin + a * kStep, kOrigin + b * kStep, kOrigin + c * kStep));
                    t += line;
                    if (++on % 6 == 0) t += "\n";
                }
            if (on % 6 != 0) t += "\n";
        }
    return t + " $END\n";
}

QColor Rgb(const RGBA& c) { return QColor::fromRgbF(c[0], c[1], c[2]); }

}  // namespace

class MOThumbnails : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TCubeMOViewerWindow* viewer_ = nullptr;

    TMOThumbnailWindow* Thumb(int n) {
        for (auto* w : w_->findChildren<TMOThumbnailWindow*>(QString::fromStdString(ThumbnailFormName(n))))
            if (w->isVisible()) return w;
        return nullptr;
    }
    CubeMOViewer* Form() { return HeldCubeMOViewer(*s_); }

    // Where a model point lands in a thumbnail (widget pixels): the eye at
    // Zoom + 5 on the turned view axis, 45 degrees, no shift.
    QPoint InThumb(const QWidget* v, double x, double y, double z) {
        const auto& R = s_->View.ViewRotation;
        const double rx = R[0] * x + R[4] * y + R[8] * z, ry = R[1] * x + R[5] * y + R[9] * z,
                     rz = R[2] * x + R[6] * y + R[10] * z;
        const double f = 1 / std::tan(M_PI / 8), depth = s_->View.Zoom + 5 - rz;
        const double wv = v->width(), hv = v->height();
        return QPoint(int(std::lround((f / (wv / hv) * rx / depth + 1) / 2 * wv)),
                      int(std::lround((1 - f * ry / depth) / 2 * hv)));
    }
    QImage Picture(TMOThumbnailWindow* t) {
        QImage img = t->View()->DrawAndRead();
        img.setDevicePixelRatio(1);
        return img.scaled(t->View()->size()).convertToFormat(QImage::Format_RGB32);
    }
    // The share of a lobe's points with a pixel of `colour` within one pixel.
    double Share(const QImage& img, const QWidget* v, const std::vector<double>& X, const std::vector<double>& Y,
                 const std::vector<double>& Z, const QColor& colour) {
        int hit = 0, seen = 0;
        for (size_t i = 0; i < X.size(); ++i) {
            const QPoint q = InThumb(v, X[i], Y[i], Z[i]);
            if (q.x() < 1 || q.y() < 1 || q.x() >= img.width() - 1 || q.y() >= img.height() - 1) continue;
            ++seen;
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx)
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    found = vxtest::NearColor(img.pixelColor(q.x() + dx, q.y() + dy), colour, 3);
            hit += found;
        }
        return seen ? double(hit) / seen : 0;
    }
    bool Bright(const QColor& c) { return c.red() > 120 && c.green() > 120 && c.blue() > 120; }

    // Runs the multi display from its button and waits for its end.
    bool Run() {
        viewer_->findChild<QPushButton*>("Button3")->click();
        return QTest::qWaitFor([&] { return Form() && !Form()->Running && Form()->Button3Enabled; }, 20000);
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        const auto punch = std::filesystem::path(dir_.path().toStdString()) / "pair.pun";
        vxtest::WriteText(punch, Punch());
        // Slot 2 stored away from the default place.
        vxtest::WriteText(s_->Ini(kMultiMOIni).FileName(), "[MO2]\r\nMO2_T=300\r\nMO2_L=500\r\nMO2_W=200\r\nMO2_H=190\r\n");
        s_->Load.CurrentFileName = punch.string();
        LoadGamessPunchCubeMO(*s_);
        QCOMPARE(s_->Orbitals.CubeMOIndex.size(), size_t(kOrbitals));
        s_->View.ViewShiftX = s_->View.ViewShiftY = 0;
        s_->View.Zoom = 0;
        viewer_ = vxtest::WindowOpenedBy<TCubeMOViewerWindow>(*w_, "CUBEMOViewer1", "Form31");
        QVERIFY(viewer_);
    }
    void cleanup() {
        viewer_ = nullptr;
        CloseMainWindow();
    }

    void aRunOpensOneThumbnailPerOrbitalThatDrawsItsSlot() {
        viewer_->findChild<QCheckBox*>("CheckBox3")->setChecked(false);  // points
        QVERIFY(Run());
        for (int n = 1; n <= kOrbitals; ++n) {
            TMOThumbnailWindow* t = Thumb(n);
            QVERIFY2(t, qPrintable(QString("thumbnail %1").arg(n)));
            QCOMPARE(t->windowTitle(), QString("MO_%1").arg(4 + n));
            QCOMPARE(t->parentWidget(), static_cast<QWidget*>(viewer_));
            const ThumbRect& p = s_->Orbitals.MultiMOPlacement[size_t(n - 1)];
            QCOMPARE(t->frameGeometry().topLeft(), QPoint(p.Left, p.Top));
        }
        QCOMPARE(Thumb(2)->frameGeometry().topLeft(), QPoint(500, 300));
        QVERIFY(!Thumb(5));

        // Thumbnail 3's picture: its slot's lobes in the phase colours.
        TMOThumbnailWindow* t3 = Thumb(3);
        const LobeSet& slot = s_->Scene.MultiMOLobes[2];
        QVERIFY(slot.PlusPoints() > 50 && slot.MinusPoints() > 50);
        const QImage img = Picture(t3);
        QVERIFY(!img.isNull());
        QVERIFY(Share(img, t3->View(), slot.LobePlusX, slot.LobePlusY, slot.LobePlusZ, Rgb(s_->Set.PPhase_Color)) > 0.9);
        QVERIFY(Share(img, t3->View(), slot.LobeMinusX, slot.LobeMinusY, slot.LobeMinusZ, Rgb(s_->Set.NPhase_Color)) >
                0.9);
        // ... whatever the main view shows.
        s_->Scene.ShowMOLobes = false;
        QVERIFY(Share(Picture(t3), t3->View(), slot.LobePlusX, slot.LobePlusY, slot.LobePlusZ,
                      Rgb(s_->Set.PPhase_Color)) > 0.9);

        // Turning the main view turns the thumbnails: the hydrogen above
        // the carbon goes below it, in the main view and in every thumbnail.
        const Molecule& m = s_->Mol;
        const double hx = m.AtomX[1], hy = m.AtomY[1], hz = m.AtomZ[1];
        QPoint up[kOrbitals + 1];
        for (int n = 1; n <= kOrbitals; ++n) {
            up[n] = InThumb(Thumb(n)->View(), hx, hy, hz);
            QVERIFY(up[n].y() < Thumb(n)->View()->height() / 2 - 10);
            QVERIFY(Bright(Picture(Thumb(n)).pixelColor(up[n])));
        }
        QVERIFY(vxtest::ProjectToView(*s_, w_->View(), hx, hy, hz).y() < w_->View()->height() / 2);
        s_->View.ViewRotation = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // half a turn about z
        s_->FormPaint();
        for (int n = 1; n <= kOrbitals; ++n) {
            const QPoint down = InThumb(Thumb(n)->View(), hx, hy, hz);
            QVERIFY(down.y() > Thumb(n)->View()->height() / 2 + 10);
            const QImage p = Picture(Thumb(n));
            QVERIFY2(Bright(p.pixelColor(down)), qPrintable(QString("thumbnail %1").arg(n)));
            QVERIFY(!Bright(p.pixelColor(up[n])));
        }
        QVERIFY(vxtest::ProjectToView(*s_, w_->View(), hx, hy, hz).y() > w_->View()->height() / 2);
    }

    void aClickShowsSlotTwoInTheMainView() {
        QVERIFY(Run());
        TMOThumbnailWindow* t2 = Thumb(2);
        QVERIFY(t2);
        QTest::mouseClick(t2->View(), Qt::LeftButton, {}, t2->View()->rect().center());
        const LobeSet& main = s_->Scene.Lobes;
        const LobeSet& slot = s_->Scene.MultiMOLobes[1];
        QVERIFY(main.LobePlusX == slot.LobePlusX && main.LobePlusY == slot.LobePlusY && main.LobePlusZ == slot.LobePlusZ);
        QVERIFY(main.LobeMinusX == slot.LobeMinusX && main.LobeMinusZ == slot.LobeMinusZ);
        QCOMPARE(main.MeshPlusCount, slot.MeshPlusCount);
        QCOMPARE(main.MeshMinusCount, slot.MeshMinusCount);
        for (int e = 0; e < 2; ++e)
            for (int k = 0; k < main.MeshPlusCount; ++k)
                QCOMPARE(main.MeshPlusX[size_t(e)][size_t(k)], slot.MeshPlusX[size_t(e)][size_t(k)]);
        QTRY_COMPARE(w_->windowTitle(), t2->windowTitle());
    }

    void picturesAreSavedAndTheLayoutIsKept() {
        const QString folder = dir_.filePath("shots");
        viewer_->findChild<QCheckBox*>("CheckBox4")->setChecked(true);
        auto* edit7 = viewer_->findChild<QLineEdit*>("Edit7");
        QVERIFY(edit7->isEnabled());
        edit7->setText(folder);
        emit edit7->textEdited(folder);
        QVERIFY(Run());
        const QSize view = w_->View()->grabFramebuffer().size();
        for (int n = 1; n <= kOrbitals; ++n) {
            const QImage shot(folder + QString("/MO_%1.png").arg(4 + n), "PNG");
            QVERIFY2(!shot.isNull(), qPrintable(QString("MO_%1.png").arg(4 + n)));
            QCOMPARE(shot.size(), view);
        }

        // A closed thumbnail is no longer painted by the main view's repaint.
        TMOThumbnailWindow* t1 = Thumb(1);
        TMOThumbnailWindow* t4 = Thumb(4);
        t4->move(600, 420);
        QTRY_COMPARE(s_->Orbitals.MultiMOThumbs[3].Place.Left, 600);
        t1->close();
        QVERIFY(!s_->Scene.MultiMOOpen[0]);
        const int closedFrames = t1->View()->FramesDrawn(), openFrames = t4->View()->FramesDrawn();
        s_->FormPaint();
        QApplication::processEvents();
        QCOMPARE(t1->View()->FramesDrawn(), closedFrames);
        QVERIFY(t4->View()->FramesDrawn() > openFrames);

        viewer_->close();
        QTRY_VERIFY(!HeldCubeMOViewer(*s_));
        const IniFile ini(s_->Ini(kMultiMOIni).FileName());
        QCOMPARE(ini.ReadSections().size(), size_t(20));
        QCOMPARE(ini.ReadInteger("MO4", "MO4_L", -1), 600);
        QCOMPARE(ini.ReadInteger("MO4", "MO4_T", -1), 420);
        QCOMPARE(ini.ReadInteger("MO2", "MO2_W", -1), 200);
        QCOMPARE(ini.ReadInteger("MO1", "MO1_L", -1), 20);
    }
};

QTEST_MAIN(MOThumbnails)
#include "MOThumbnails.moc"
