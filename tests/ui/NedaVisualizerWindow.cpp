// "Firefly NEDA/PAA Visualizer" and "Scale Color" in the main window: a made
// results folder of ten probe positions read and drawn on the marbled
// surface in the level colours, the box at the chosen vertex, the level
// colour edited through a legend swatch, and the dots gone after closing.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <functional>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "common/IniFile.h"
#include "nbo/ProbeResultScaling.h"
#include "nbo/ui/NedaVisualizerWindow.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

namespace {

// A NEDA summary made by hand with the total interaction `e` in columns
// 63-71 of its twelfth line (every other component 0); a united probe when
// asked.
StringList NedaWindowSummary(double e, bool united) {
    StringList l(18, std::string(80, ' '));
    l[0] = " Natural Energy Decomposition Analysis (Summary):";
    for (int k : {5, 6, 7, 8, 9, 10, 12}) l[size_t(k)].replace(62, 9, FormatFixed(k == 12 ? e : 0.0, 9, 2));
    for (int k : {9, 10}) l[size_t(k)].replace(72, 7, FormatFixed(0.0, 7, 2));
    for (int k : {15, 17}) l[size_t(k)].replace(25, 11, FormatFixed(0.0, 11, 2));
    l[9].replace(0, 3, " 1.");
    l[10].replace(0, 3, united ? " 1." : " 2.");
    return l;
}

}  // namespace

class NedaVisualizerWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QTemporaryDir results_;

    MainView* view() { return w_->View(); }
    QImage Frame() { return vxtest::GrabView(view()); }
    QPoint Project(size_t k) {
        const StyleState& st = s_->Scene.Styles;
        return vxtest::ProjectToView(*s_, view(), st.PAAVertexX[k], st.PAAVertexY[k], st.PAAVertexZ[k]);
    }
    // The colour at the projected point (device pixels).
    static QColor At(const QImage& img, QPoint p) {
        const qreal dpr = img.devicePixelRatio();
        return img.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
    }
    // Pixels within `r` of p that match.
    static int CountAround(const QImage& img, QPoint p, int r, const std::function<bool(const QColor&)>& match) {
        const qreal dpr = img.devicePixelRatio();
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int x = int(p.x() * dpr) + dx, y = int(p.y() * dpr) + dy;
                if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && match(img.pixelColor(x, y))) ++n;
            }
        return n;
    }
    // The level whose colour is nearest to c, allowing for the white that the
    // light's highlight adds to the centre of a lit sphere.
    int NearestLevel(const QColor& c) {
        int best = 0;
        double bestD = 1e9;
        for (int level = 1; level <= 12; ++level) {
            const int lc = s_->ProbeResults.PAALevelColor[size_t(level - 1)];
            for (int white = 0; white <= 150; ++white) {
                const auto lit = [white](int v) { return std::min(v + white, 255); };
                const double d = std::hypot(c.red() - lit(ProbeRed(lc)), c.green() - lit(ProbeGreen(lc)),
                                            c.blue() - lit(ProbeBlue(lc)));
                if (d < bestD) bestD = d, best = level;
            }
        }
        return best;
    }
    template <class W>
    W* Window(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                if (auto* t = qobject_cast<W*>(w)) return t;
        return nullptr;
    }
    QWidget* Visible(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }

    // Ten positions around two waters; outputs 1-9 (6 missing, 10 united).
    void WriteResults() {
        const std::string dir = results_.path().toStdString();
        const double values[10] = {-10, -7, -5, -3, -1, 0, 1, 3, 5, 0};
        StringList ver, list;
        for (int k = 0; k < 10; ++k) {
            const double x = -1.0 + 1.5 * (k % 5), y = k < 5 ? 2.2 : -1.6;
            ver.push_back(Format("%9.3f %9.3f %9.3f", {x, y, 0.5}));
            list.push_back(IntToStr(k + 1) + ".inp");
            SaveLines(dir + "/" + list.back(), {"input"});
        }
        SaveLines(dir + "/Vexil.ver", ver);
        SaveLines(dir + "/NEDAPAA_List.txt", list);
        QTest::qWait(20);
        for (int k = 0; k < 10; ++k)
            if (k != 5) SaveLines(dir + "/" + IntToStr(k + 1) + ".out", NedaWindowSummary(values[k], k == 9));
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void readingColoursTheMarbledSurfaceAndScaleColorEditsALevel() {
        s_->Set.AutoZoom = true;
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_waters.pdb").c_str());
        QVERIFY(s_->Mol.MaxAtmNum == 6);
        CreateApplicationForms(*w_);  // "Scale Color" is made hidden at start
        WriteResults();
        // Level colours that the light's highlight cannot blur into each other.
        const int colors[12][3] = {{160, 0, 0},  {0, 160, 0},  {0, 0, 160},  {160, 160, 0}, {0, 160, 160}, {160, 0, 160},
                                   {160, 80, 0}, {0, 80, 160}, {80, 0, 160}, {160, 0, 80},  {0, 160, 80},  {80, 160, 0}};
        IniFile& ini = s_->Ini("NBONEDA.ini");
        for (int level = 1; level <= 12; ++level)
            for (int c = 0; c < 3; ++c)
                ini.WriteInteger("Color" + IntToStr(level), "ncl" + IntToStr(level) + "_" + "RGB"[c],
                                 colors[level - 1][c]);
        QVERIFY(!Visible("Form147"));

        auto* form = vxtest::WindowOpenedBy<TForm146>(*w_, "FireflyNEDAPAAUtility1", "Form146");
        QVERIFY(form);
        QVERIFY(!w_->Action("FireflyNEDAPAAUtility1")->isEnabled());
        s_->scripted().fileNames.push_back(results_.path().toStdString());
        form->findChild<QPushButton*>("Button1")->click();
        auto* read = form->findChild<QPushButton*>("Button2");
        QVERIFY(read->isEnabled());
        read->click();
        QCOMPARE(s_->Scene.Styles.PAAVertexCount, 10);
        QVERIFY(w_->Action("SeeThrough2")->isEnabled());
        w_->ChooseMenuItem("SeeThrough2");

        // Every position shows its level's colour.
        const int expected[10] = {1, 2, 3, 4, 5, 6, 7, 9, 11, 12};
        QImage img = Frame();
        for (size_t k = 0; k < 10; ++k) {
            const QPoint p = Project(k);
            QVERIFY(view()->rect().contains(p));
            QCOMPARE(NearestLevel(At(img, p)), expected[k]);
        }

        // Choosing another component recolours: CT is 0 everywhere.
        form->findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[0]->click();
        img = Frame();
        QCOMPARE(NearestLevel(At(img, Project(0))), 6);
        QCOMPARE(NearestLevel(At(img, Project(9))), 12);
        form->findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[10]->click();

        // "Show Box at Vertex" draws green around the chosen vertex.
        const auto green = [](const QColor& c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
        auto* combo = form->findChild<QComboBox*>("ComboBox1");
        combo->setCurrentIndex(3);
        QCOMPARE(s_->Scene.Styles.PAADotSize, 3);
        const int before = CountAround(Frame(), Project(3), 25, green);
        form->findChild<QCheckBox*>("CheckBox1")->click();
        const int after = CountAround(Frame(), Project(3), 25, green);
        QVERIFY2(after > before + 10, qPrintable(QString("%1 -> %2").arg(before).arg(after)));

        // A swatch opens "Scale Color" on its level; an applied colour shows
        // on the swatch, and on the dots once a component is chosen.
        const QColor dot0 = At(Frame(), Project(0));
        QTest::mouseClick(form->findChild<QWidget*>("Panel1"), Qt::LeftButton);
        QWidget* scale = Visible("Form147");
        QVERIFY(scale);
        QCOMPARE(scale->findChild<QLabel*>("Label1")->text(), QString("Level -5 to -4"));
        QCOMPARE(scale->findChild<QScrollBar*>("ScrollBar1")->value(), 160);
        scale->findChild<QScrollBar*>("ScrollBar1")->setValue(0);
        scale->findChild<QScrollBar*>("ScrollBar3")->setValue(255);
        scale->findChild<QPushButton*>("Button1")->click();
        QCOMPARE(s_->ProbeResults.PAALevelColor[0], ProbeColorOf(0, 0, 255));
        QCOMPARE(form->findChild<QWidget*>("Panel1")->palette().color(QPalette::Window), QColor(0, 0, 255));
        QCOMPARE(At(Frame(), Project(0)), dot0);
        form->findChild<QGroupBox*>("RadioGroup1")->findChildren<QRadioButton*>()[10]->click();
        const QColor blueDot = At(Frame(), Project(0));
        QVERIFY2(blueDot.blue() > 2 * blueDot.red(), qPrintable(blueDot.name()));
        scale->findChild<QPushButton*>("Button2")->click();
        QVERIFY(!Visible("Form147"));
        QCOMPARE(s_->ProbeResults.PAALevelColor[0], ProbeColorOf(160, 0, 0));

        // Closing clears the dots and gives the item back.
        form->close();
        QVERIFY(!s_->Scene.Styles.ShowPAADots);
        QVERIFY(w_->Action("FireflyNEDAPAAUtility1")->isEnabled());
        img = Frame();
        QVERIFY(At(img, Project(0)) != blueDot);
        QVERIFY(NearestLevel(At(img, Project(0))) != 1);
    }
};

QTEST_MAIN(NedaVisualizerWindow)
#include "NedaVisualizerWindow.moc"
