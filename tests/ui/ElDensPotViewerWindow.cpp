// "ElDens & ElPot Viewer" as the user meets it: with a density and a
// potential grid loaded, Tools > Viewers opens it on the potential with
// every control showing; "Calculate Isosurface and Show" shows the
// potential's isosurface and "Close" returns to ball and stick. As pictures:
// the density points in their colour at their projected pixels, and a
// surface read from a vertex file coloured by the potential band of each
// vertex.
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "results/viewers/PlaybackState.h"
#include "results/surfaces/ui/ElDensPotViewerWindow.h"

using namespace vx;

namespace {

constexpr double kEdvBohr = 0.529177249;  // Å per bohr, as the grids are read

QColor EdvColor(const RGBA& c) { return QColor::fromRgbF(c[0], c[1], c[2]); }

// Whether a pixel within two of p matches.
bool EdvAround(const QImage& img, QPoint p, const std::function<bool(const QColor&)>& match) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (img.valid(p.x() + dx, p.y() + dy) && match(img.pixelColor(p.x() + dx, p.y() + dy))) return true;
    return false;
}

// Two unbonded carbons at opposite corners of a box, so that the view
// centres on what lies between them.
QByteArray EdvCorners(double x0, double y0, double z0, double x1, double y1, double z1) {
    const QString line("HETATM%1  C   UNL     1    %2%3%4  1.00  0.00           C\r\n");
    auto f = [](double v) { return QString::number(v, 'f', 3).rightJustified(8); };
    return (line.arg(1, 5).arg(f(x0)).arg(f(y0)).arg(f(z0)) + line.arg(2, 5).arg(f(x1)).arg(f(y1)).arg(f(z1)) +
            "END\r\n")
        .toLatin1();
}

}  // namespace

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

    void LoadCorners(double x0, double y0, double z0, double x1, double y1, double z1) {
        const QString path = dir_.filePath("corners.pdb");
        QVERIFY(vxtest::WriteFile(path, EdvCorners(x0, y0, z0, x1, y1, z1)));
        s_->Set.AutoZoom = true;
        w_->CommandLineWakeUp(path);
        QCOMPARE(s_->Mol.MaxAtmNum, 2);
    }
    // A grid of n points a side, `step` bohr apart from `origin` (Å), on the
    // session as the cube readers leave it.
    void SetGrid(int n, double step, const double origin[3], bool density, bool potential) {
        OrbitalState& o = s_->Orbitals;
        o.CubeNX = o.CubeNY = o.CubeNZ = n;
        o.CubeStepX = o.CubeStepY = o.CubeStepZ = step;
        o.CubeOriginX = origin[0] / kEdvBohr;
        o.CubeOriginY = origin[1] / kEdvBohr;
        o.CubeOriginZ = origin[2] / kEdvBohr;
        o.CubeGrid.assign(density ? size_t(n) * n * n : 0, 0.0);
        o.PotentialGrid.assign(potential ? size_t(n) * n * n : 0, 0.0);
        o.CubeDensityLoaded = density;
        o.PotentialLoaded = potential;
        s_->Menu.SetEnabled("ElDensandElPot1", true);
        w_->MirrorWindows();
    }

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

    void densityPointsShowInTheirColour() {
        LoadCorners(-3, -3, -3, 3, 3, 3);
        const double origin[3] = {-3, -3, -3};
        const int n = 13;  // half an Å apart
        SetGrid(n, 0.5 / kEdvBohr, origin, true, false);
        // Three points in the band, apart from the atoms and each other.
        const int cells[3][3] = {{3, 8, 5}, {6, 6, 6}, {9, 4, 7}};  // in grid order
        for (const auto& c : cells)
            s_->Orbitals.CubeGrid[(size_t(c[0]) * n + size_t(c[1])) * n + size_t(c[2])] = 0.105;
        auto* f = vxtest::WindowOpenedBy<TForm25>(*w_, "ElDensandElPot1", "Form25");
        QVERIFY(f);
        QVERIFY(f->findChild<QRadioButton*>("RadioButton1")->isChecked());
        QTest::mouseClick(f->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        const StyleState& st = s_->Scene.Styles;
        QCOMPARE(st.IsoDensCount, 3);
        const QImage img = vxtest::GrabViewAtWidgetSize(w_->View());
        const QColor green = EdvColor(s_->Set.ElDensColor);
        const QColor bg = vxtest::BackgroundColor(s_->Set);
        for (int k = 0; k < 3; ++k) {
            const double x = origin[0] + 0.5 * cells[k][0], y = origin[1] + 0.5 * cells[k][1],
                         z = origin[2] + 0.5 * cells[k][2];
            QVERIFY(std::abs(st.IsoDensX[size_t(k)] - x) < 1e-6);
            const QPoint p = vxtest::ProjectToView(*s_, w_->View(), x, y, z);
            QVERIFY2(EdvAround(img, p, [&](const QColor& c) { return vxtest::NearColor(c, green, 30); }),
                     qPrintable(QString("point %1").arg(k)));
        }
        // Nowhere else: beside the points the background shows.
        const QPoint p = vxtest::ProjectToView(*s_, w_->View(), origin[0] + 1.25, origin[1] + 4.75, origin[2] + 1.25);
        QVERIFY(vxtest::NearColor(img.pixelColor(p), bg, 10));
    }

    void potentialBandsColourAVertexFileSurface() {
        const auto vert = vxtest::SharedData("msms/Lys1_1.vert");
        if (!std::filesystem::exists(vert)) QSKIP("shared data absent");
        // The vertex file with the header an MSMS run writes, the surface
        // moved to the origin the view turns about.
        std::ifstream in(vert);
        std::vector<std::array<double, 6>> rows;
        std::vector<std::string> rest;
        for (std::string line; std::getline(in, line);) {
            std::istringstream l(line);
            std::array<double, 6> r;
            if (!(l >> r[0] >> r[1] >> r[2] >> r[3] >> r[4] >> r[5])) continue;
            rows.push_back(r);
            std::string tail;
            std::getline(l, tail);
            rest.push_back(tail);
        }
        QVERIFY(rows.size() > 20);
        double mid[3] = {0, 0, 0};
        for (const auto& r : rows)
            for (int c = 0; c < 3; ++c) mid[c] += r[size_t(c)] / double(rows.size());
        std::vector<double> xs, ys, zs;
        const QString file = dir_.filePath("Lys1_1.vert");
        {
            std::ofstream out(file.toStdString());
            out << "# MSMS solvent excluded surface vertices\n#vertex #sphere density probe_r\n"
                << rows.size() << "    10  1.00  1.50\n";
            for (size_t k = 0; k < rows.size(); ++k) {
                const auto& r = rows[k];
                const QString line = QString("%1%2%3%4%5%6")
                                         .arg(r[0] - mid[0], 9, 'f', 3)
                                         .arg(r[1] - mid[1], 10, 'f', 3)
                                         .arg(r[2] - mid[2], 10, 'f', 3)
                                         .arg(r[3], 10, 'f', 3)
                                         .arg(r[4], 10, 'f', 3)
                                         .arg(r[5], 10, 'f', 3);
                out << line.toStdString() << rest[k] << "\n";
                xs.push_back(line.mid(0, 9).toDouble());
                ys.push_back(line.mid(9, 10).toDouble());
                zs.push_back(line.mid(19, 10).toDouble());
            }
        }
        const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
        const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
        const auto [z0, z1] = std::minmax_element(zs.begin(), zs.end());
        LoadCorners(*x0, *y0, *z0, *x1, *y1, *z1);
        // A potential rising along x through both signs, on a grid around
        // the surface whose planes miss the vertices (a vertex on a cell's
        // face lies in no cell).
        const double origin[3] = {*x0 - 1.0123, *y0 - 1.0123, *z0 - 1.0123};
        const double span = std::max({*x1 - *x0, *y1 - *y0, *z1 - *z0}) + 2;
        const int n = int(std::ceil(span / 0.25)) + 1;
        SetGrid(n, 0.25 / kEdvBohr, origin, false, true);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    s_->Orbitals.PotentialGrid[(size_t(i) * n + size_t(j)) * n + size_t(k)] =
                        0.01 * (origin[0] + 0.25 * i - (*x0 + *x1) / 2);
        auto* f = vxtest::WindowOpenedBy<TForm25>(*w_, "ElDensandElPot1", "Form25");
        QVERIFY(f);
        s_->scripted().fileNames = {file.toStdString()};
        w_->ChooseMenuItem("LoadMSMSvert1");
        StyleState& st = s_->Scene.Styles;
        QCOMPARE(st.PAAVertexCount, int(xs.size()));
        // As the MSMS run does when its surface is read back.
        QVERIFY(st.MsmsSurfaceJobEnded);
        st.MsmsSurfaceJobEnded();
        w_->MirrorWindows();
        auto* map = f->findChild<QPushButton*>("Button3");
        QVERIFY(map->isEnabled());
        QTest::mouseClick(map, Qt::LeftButton);
        QVERIFY(st.ShowSESMesh);
        // Both ends of every segment show the colour of their vertex's band,
        // and the surface spans several bands.
        const QImage img = vxtest::GrabViewAtWidgetSize(w_->View());
        std::vector<QRgb> seen;
        int drawn = 0;
        for (int k = 0; k < st.SESTriangleCount; ++k) {
            const size_t s = size_t(k);
            // Coincident or nearly coincident vertices are joined, but a
            // line shorter than two pixels may cover none.
            const QPoint a = vxtest::ProjectToView(*s_, w_->View(), st.SESTriangleX[0][s], st.SESTriangleY[0][s],
                                                   st.SESTriangleZ[0][s]),
                         b = vxtest::ProjectToView(*s_, w_->View(), st.SESTriangleX[1][s], st.SESTriangleY[1][s],
                                                   st.SESTriangleZ[1][s]);
            if ((a - b).manhattanLength() < 2) continue;
            ++drawn;
            for (int e = 0; e < 2; ++e) {
                const int v = st.SESTriangleVertex[size_t(e)][size_t(k)];
                const QColor c = EdvColor(st.SESVertexColor[size_t(v)]);
                const QPoint p = vxtest::ProjectToView(*s_, w_->View(), st.SESTriangleX[size_t(e)][size_t(k)],
                                                       st.SESTriangleY[size_t(e)][size_t(k)],
                                                       st.SESTriangleZ[size_t(e)][size_t(k)]);
                QVERIFY2(EdvAround(img, p, [&](const QColor& px) { return vxtest::NearColor(px, c, 30); }),
                         qPrintable(QString("segment %1 end %2").arg(k).arg(e)));
                if (std::find(seen.begin(), seen.end(), c.rgb()) == seen.end()) seen.push_back(c.rgb());
            }
        }
        QVERIFY(drawn > 5);
        QVERIFY(seen.size() >= 3);
    }
};

QTEST_MAIN(ElDensPotViewerWindowTest)
#include "ElDensPotViewerWindow.moc"
