// The display styles in the main window, read back pixel by pixel: a small
// two-chain protein drawn as wire (plain, by chain, by secondary structure),
// as trapezoidal quads filtered in the "TQ Representation" window, with a
// dotted and a marbled surface; chains hidden and shown in the "Quaternary
// Structure Visibility" window; and a real multi-chain protein in every
// style of the "Models" menu.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "session/Session.h"
#include "app/ui/MainWindow.h"
#include "render/WireStyles.h"
#include "render/ui/MainView.h"
#include "render/ui/StyleWindows.h"

using namespace vx;

class DisplayStyles : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    MainView* view() { return w_->View(); }

    QImage Frame() { return vxtest::GrabView(view()); }

    QColor Background() const { return vxtest::BackgroundColor(s_->Set); }

    static bool Near(const QColor& a, const QColor& b, int tol = 6) { return vxtest::NearColor(a, b, tol); }

    int Count(const QImage& img, const std::function<bool(const QColor&)>& match) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (match(img.pixelColor(x, y))) ++n;
        return n;
    }
    int Drawn(const QImage& img) {
        const QColor bg = Background();
        return Count(img, [&](const QColor& c) { return !Near(c, bg); });
    }
    static bool Red(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
    static bool Yellow(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; }
    static bool White(const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

    // The widget pixel of a model point at the current view (perspective).
    QPoint Project(double x, double y, double z) { return vxtest::ProjectToView(*s_, view(), x, y, z); }

    // Whether a pixel within two of p (device pixels) matches.
    bool Around(const QImage& img, QPoint p, const std::function<bool(const QColor&)>& match) {
        const qreal dpr = img.devicePixelRatio();
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = int(p.x() * dpr) + dx, y = int(p.y() * dpr) + dy;
                if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && match(img.pixelColor(x, y)))
                    return true;
            }
        return false;
    }

    void Load(const QString& path) {
        s_->Set.AutoZoom = true;
        w_->CommandLineWakeUp(path);
        QVERIFY(s_->Mol.MaxAtmNum > 0);
    }

    template <class W>
    W* Window(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                if (auto* t = qobject_cast<W*>(w)) return t;
        return nullptr;
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
    }
    void cleanup() {
        CloseMainWindow();
    }

    void plainWireDrawsLinesThroughTheAtoms() {
        Load(vxtest::TestData("styles_two_chains.pdb").c_str());
        w_->ChooseMenuItem("Wire1");
        QVERIFY(s_->Mol.StyleWire);
        const QImage img = Frame();
        const Molecule& m = s_->Mol;
        // Every bonded atom has a white line at its centre (CA of each residue, say).
        int checked = 0;
        for (int i = 0; i < m.MaxAtmNum; ++i)
            if (m.AtomName[size_t(i)] == " CA ") {
                ++checked;
                QVERIFY2(Around(img, Project(m.AtomX[size_t(i)], m.AtomY[size_t(i)], m.AtomZ[size_t(i)]), White),
                         qPrintable(QString("atom %1").arg(i + 1)));
            }
        QCOMPARE(checked, 8);
        // Lines, not spheres: most of the view stays background.
        QVERIFY(Drawn(img) < img.width() * img.height() / 10);
        QVERIFY(Drawn(img) > 200);
    }

    void chainColoursAndTheirVisibilityWindow() {
        Load(vxtest::TestData("styles_two_chains.pdb").c_str());
        w_->ChooseMenuItem("WirecoloredbychainID1");
        QVERIFY(w_->Action("WirecoloredbychainID1")->isChecked());
        QVERIFY(w_->Action("WireColoredbyChainIDOptions1")->isEnabled());
        QImage img = Frame();
        const int red = Count(img, Red), yellow = Count(img, Yellow);
        QVERIFY2(red > 50 && yellow > 50, qPrintable(QString("%1 %2").arg(red).arg(yellow)));
        // The first chain's atoms carry red, the second's yellow.
        const Molecule& m = s_->Mol;
        QVERIFY(Around(img, Project(m.AtomX[4], m.AtomY[4], m.AtomZ[4]), Red));  // CA of chain A, residue 1
        const int last = m.MaxAtmNum - 4;                                        // in chain B, before the water
        QCOMPARE(m.ChainID[size_t(last - 1)], std::string("B"));

        w_->ChooseMenuItem("WireColoredbyChainIDOptions1");
        QVERIFY(!w_->Action("WireColoredbyChainIDOptions1")->isEnabled());
        auto* form = Window<TForm20>("Form20");
        QVERIFY(form);
        QCOMPARE(form->CheckBox(1)->text(), QString("Yellow"));
        QVERIFY(form->CheckBox(1)->isChecked());
        form->CheckBox(1)->click();  // hide the second chain
        QVERIFY(!s_->Scene.ChainVisible[1]);
        img = Frame();
        QCOMPARE(Count(img, Yellow), 0);
        QVERIFY(Count(img, Red) > 50);
        form->CheckBox(1)->click();
        QVERIFY(Count(Frame(), Yellow) > 50);
        form->findChild<QPushButton*>("Button1")->click();  // "Close"
        QApplication::processEvents();
        QVERIFY(w_->Action("WireColoredbyChainIDOptions1")->isEnabled());
    }

    void secondaryStructureColoursOverWhite() {
        Load(vxtest::TestData("styles_two_chains.pdb").c_str());
        w_->ChooseMenuItem("WirecoloredbySecondaryStructure1");
        QVERIFY(w_->Action("SecondaryStructureVisibility1")->isEnabled());
        QImage img = Frame();
        QVERIFY(Count(img, Red) > 20);     // the helix of chain A
        QVERIFY(Count(img, Yellow) > 20);  // the strand of chain B
        QVERIFY(Count(img, White) > 20);   // the rest of the backbone
        w_->ChooseMenuItem("ShowBackbonewhite1");
        QVERIFY(!s_->Menu.Checked("ShowBackbonewhite1"));
        img = Frame();
        QCOMPARE(Count(img, White), 0);
        QVERIFY(Count(img, Red) > 20);
    }

    void trapezoidalQuadsFilteredByResidueType() {
        Load(vxtest::TestData("styles_two_chains.pdb").c_str());
        QVERIFY(w_->Action("TrapezoidalQuad1")->isEnabled());
        w_->ChooseMenuItem("TrapezoidalQuad1");
        QCOMPARE(ActiveWireVariant(*s_), WireVariant::TrapezoidalQuad);
        auto* form = Window<TForm128>("Form128");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("TQ Representation"));
        const int all = Drawn(Frame());
        QVERIFY(all > 100);
        // "Gly" off: fewer outlines; the first group off: none of Gly and Ala.
        form->CheckBox(0)->click();
        QVERIFY(!s_->Windows.TQRepresentationChecked[0]);
        const int noGly = Drawn(Frame());
        QVERIFY2(noGly < all, qPrintable(QString("%1 %2").arg(noGly).arg(all)));
        form->Button(0)->click();
        QCOMPARE(form->Button(0)->text(), QString("Check"));
        QVERIFY(!form->CheckBox(1)->isChecked());
        bool anyOther = false;
        for (const auto& code : s_->Mol.TQResidueName) anyOther = anyOther || (code != "G" && code != "A");
        if (!anyOther) QCOMPARE(Drawn(Frame()), 0);
        form->Button(0)->click();
        QCOMPARE(form->Button(0)->text(), QString("Uncheck"));
        QCOMPARE(Drawn(Frame()), all);
    }

    void seeThroughSurfacesShowTheirDotsAndBeads() {
        Load(vxtest::TestData("styles_two_chains.pdb").c_str());
        StyleState& st = s_->Scene.Styles;
        // Two surface points away from every atom.
        st.PAAVertexX = {0.0, 6.0};
        st.PAAVertexY = {4.5, -7.0};
        st.PAAVertexZ = {0.0, 0.0};
        st.PAAVertexCount = 2;
        st.DotPointSize = 6;
        s_->Set.DotRadius = 0.6;
        const QColor bg = Background();
        const auto dot = [](const QColor& c) { return c.red() > 150 && c.green() > 150 && c.blue() < 80; };
        QImage img = Frame();  // ball and stick: no surface
        QVERIFY(!Around(img, Project(6.0, -7.0, 0), dot));

        w_->ChooseMenuItem("SeeThrough1");
        QVERIFY(s_->Mol.StyleSeeThrough);
        img = Frame();
        QVERIFY(Around(img, Project(0.0, 4.5, 0), dot));
        QVERIFY(Around(img, Project(6.0, -7.0, 0), dot));
        const Molecule& m = s_->Mol;
        QVERIFY(Around(img, Project(m.AtomX[4], m.AtomY[4], m.AtomZ[4]), [&](const QColor& c) { return !Near(c, bg); }));

        w_->ChooseMenuItem("SeeThrough2");
        QVERIFY(!s_->Menu.Checked("SeeThrough1"));
        img = Frame();
        QVERIFY(Around(img, Project(6.0, -7.0, 0), dot));

        // The dotted surface with wire.
        w_->ChooseMenuItem("DotSurfaceandWire1");
        QVERIFY(s_->Mol.StyleWire && !s_->Mol.StyleSeeThrough);
        img = Frame();
        QVERIFY(Around(img, Project(6.0, -7.0, 0), dot));
        QVERIFY(Around(img, Project(m.AtomX[4], m.AtomY[4], m.AtomZ[4]), White));
    }

    void msmsVertexFileShowsAsDottedSurface() {
        const auto vert = vxtest::SharedData("msms/gly.vert");
        if (!std::filesystem::exists(vert)) QSKIP("shared data absent");
        // Two atoms on either side of the surface, which the view centres on.
        Load(vxtest::TestData("msms/around_gly.pdb").c_str());
        s_->scripted().fileNames = {vert.string()};
        w_->ChooseMenuItem("LoadMSMSvert1");
        const StyleState& st = s_->Scene.Styles;
        QCOMPARE(st.PAAVertexCount, 642);
        s_->Scene.Styles.DotPointSize = 6;
        const RGBA& d = s_->Set.Dot_Color;
        const QColor dotColor = QColor::fromRgbF(d[0], d[1], d[2]);
        const auto dot = [&](const QColor& c) { return Near(c, dotColor, 40); };
        w_->ChooseMenuItem("SeeThrough1");
        const QImage img = Frame();
        // Every dot on the side facing the viewer (nothing lies in front of
        // it but other dots) shows at its projected pixel, wherever that
        // pixel lies in the view; the near half of the surface reaches past
        // the view's edges, and those dots are passed over.
        const auto& R = s_->View.ViewRotation;
        const size_t n = size_t(st.PAAVertexCount);
        std::vector<double> toward(n);
        double mid = 0;
        for (size_t k = 0; k < n; ++k) {
            toward[k] = R[2] * st.PAAVertexX[k] + R[6] * st.PAAVertexY[k] + R[10] * st.PAAVertexZ[k];
            mid += toward[k] / double(n);
        }
        const QRect inside = img.rect().adjusted(4, 4, -4, -4);
        int sampled = 0;
        for (size_t k = 0; k < n; ++k) {
            const QPoint p = Project(st.PAAVertexX[k], st.PAAVertexY[k], st.PAAVertexZ[k]);
            if (toward[k] < mid || !inside.contains(p)) continue;
            ++sampled;
            QVERIFY2(Around(img, p, dot), qPrintable(QString("vertex %1").arg(k)));
        }
        QVERIFY(sampled > 100);
    }

    void realProteinInEveryStyleWithChainsHiddenAndShown() {
        const auto path = vxtest::SharedData("pdb/2BEG.pdb");
        if (!std::filesystem::exists(path)) QSKIP("shared data absent");
        Load(path.c_str());
        QVERIFY(s_->Mol.TerRecordCount >= 2);
        // A surface of a few points, so that the surface styles have one.
        StyleState& st = s_->Scene.Styles;
        for (int k = 0; k < 50; ++k) {
            st.PAAVertexX.push_back(s_->Mol.AtomX[size_t(k)] + 1);
            st.PAAVertexY.push_back(s_->Mol.AtomY[size_t(k)]);
            st.PAAVertexZ.push_back(s_->Mol.AtomZ[size_t(k)]);
        }
        st.PAAVertexCount = 50;
        const char* styles[] = {"BallAndStick1", "CPK1", "Stick1", "SeeThrough1", "SeeThrough2", "Wire1",
                                "RainbowWire1", "WirecoloredbychainID1", "WirecoloredbySecondaryStructure1",
                                "DotSurfaceandWire1", "TrapezoidalQuad1"};
        for (const char* item : styles) {
            w_->ChooseMenuItem(item);
            QVERIFY2(s_->Menu.Checked(item), item);
            const QImage img = Frame();
            const int n = Drawn(img);
            QVERIFY2(n > 500, qPrintable(QString("%1: %2 pixels").arg(item).arg(n)));
            // Coloured by chain: the first chain red, the second yellow;
            // by secondary structure: the strands yellow over white.
            if (std::string(item) == "WirecoloredbychainID1")
                QVERIFY(Count(img, Red) > 100 && Count(img, Yellow) > 100);
            if (std::string(item) == "WirecoloredbySecondaryStructure1")
                QVERIFY(Count(img, Yellow) > 100 && Count(img, White) > 100);
        }
        // Chains hidden one by one, then shown again.
        w_->ChooseMenuItem("WirecoloredbychainID1");
        const int all = Drawn(Frame());
        w_->ChooseMenuItem("WireColoredbyChainIDOptions1");
        auto* form = Window<TForm20>("Form20");
        QVERIFY(form);
        int previous = all;
        for (int k = 0; k < 10; ++k) {
            if (!form->CheckBox(k)->isChecked()) continue;
            form->CheckBox(k)->click();
            const int now = Drawn(Frame());
            QVERIFY(now <= previous);
            previous = now;
        }
        QVERIFY2(previous < all / 20, qPrintable(QString("%1 of %2").arg(previous).arg(all)));
        for (int k = 0; k < 10; ++k) form->CheckBox(k)->click();
        QCOMPARE(Drawn(Frame()), all);
        form->close();
    }
};

QTEST_MAIN(DisplayStyles)
#include "DisplayStyles.moc"
