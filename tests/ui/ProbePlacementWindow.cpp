// "NBO/NEDA/PAA (Probe Atom Analysis)" as the user meets it: with a surface
// loaded, Calculations > "Firefly NBO/NEDA/PAA" opens the window with every
// control showing, the placement types switch the panels and the title, the
// normal vector and the box at the vertex show green in the marbled surface
// style, and closing enables the menu item again. From the "Gaussian Input"
// window, "NBO / PAA" opens it in the Gaussian role, which goes when that
// window closes.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <functional>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "inputs/ui/GaussianInputWindow.h"
#include "nbo/ui/ProbePlacementWindow.h"

using namespace vx;

class ProbePlacementWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // Whether a pixel within two of p (device pixels) matches.
    static bool NearPixel(const QImage& img, QPoint p, const std::function<bool(const QColor&)>& match) {
        const qreal dpr = img.devicePixelRatio();
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = int(p.x() * dpr) + dx, y = int(p.y() * dpr) + dy;
                if (img.valid(x, y) && match(img.pixelColor(x, y))) return true;
            }
        return false;
    }
    static bool Green(const QColor& c) { return c.green() > 200 && c.red() < 80 && c.blue() < 80; }
    QPoint At(double x, double y, double z) { return vxtest::ProjectToView(*s_, w_->View(), x, y, z); }

    static void EveryControlShows(QWidget* f) {
        for (QWidget* c : f->findChildren<QWidget*>())
            if (c->isVisibleTo(f) && !c->objectName().isEmpty())
                QVERIFY2(f->rect().contains(QRect(c->mapTo(f, QPoint(0, 0)), c->size())), qPrintable(c->objectName()));
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(800, 700));
        w_->CommandLineWakeUp(QString::fromStdString(vxtest::TestData("msms/gly_ter.pdb").string()));
        QVERIFY(s_->Mol.MaxAtmNum > 0);
        // Four surface points about the two atoms; the first one's normal
        // points along X, across the view.
        StyleState& st = s_->Scene.Styles;
        st.PAAVertexX = {1.7, 1.7, 0.2, 3.2};
        st.PAAVertexY = {3.5, 0.5, 2.0, 2.0};
        st.PAAVertexZ = {3.0, 3.0, 3.0, 3.0};
        st.MsmsNormalX = {1, 0, -1, 1};
        st.MsmsNormalY = {0, -1, 0, 0};
        st.MsmsNormalZ = {0, 0, 0, 0};
        st.PAAVertexCount = 4;
        s_->Set.DotRadius = 0.05;
    }
    void cleanup() { CloseMainWindow(); }

    void fireflyRoleSwitchesTypesAndMarksTheVertex() {
        QPointer<TForm145> f = vxtest::WindowOpenedBy<TForm145>(*w_, "NEDAPAA1", "Form145");
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QString("NBO/NEDA/PAA (Probe Atom Analysis)"));
        QVERIFY(!w_->Action("NEDAPAA1")->isEnabled());
        EveryControlShows(f);
        QVERIFY(f->frameGeometry().width() <= 1600 && f->frameGeometry().height() <= 1200);
        QVERIFY(f->findChild<QPlainTextEdit*>("Memo2")->isVisible());
        QVERIFY(!f->findChild<QLineEdit*>("Edit1")->isVisible());
        auto* title = f->findChild<QLineEdit*>("Edit3");
        QCOMPARE(title->text(), QString("*** NEDA / Probe Atom Analysis (Type 1) at point #"));
        QVERIFY(!f->findChild<QScrollBar*>("ScrollBar5")->isEnabled());
        // Each grey box's bar is grey with it, for the placement it waits
        // for, and holds against every client; in each placement.
        for (const char* place : {"", "PlaceProbe1", "PlaceProbe2", "PlaceProbe0"}) {
            if (*place) f->findChild<QRadioButton*>(place)->click();
            const QStringList problems = vxtest::GreyBarProblems(f);
            QVERIFY2(problems.isEmpty(), qPrintable(QString(place) + ": " + problems.join("\n")));
        }
        QCOMPARE(f->findChild<QScrollBar*>("ScrollBar9")->toolTip(), QString(ProbePlacementForm::NormalWhy));

        f->findChild<QRadioButton*>("PlaceProbe2")->click();
        QCOMPARE(title->text(), QString("*** NEDA / Probe Atom Analysis (Type 3)  at point #"));
        QVERIFY(f->findChild<QScrollBar*>("ScrollBar5")->isEnabled());
        QVERIFY(f->findChild<QCheckBox*>("CheckBox2")->isChecked());
        QVERIFY(!f->findChild<QPushButton*>("Button2")->isEnabled());

        // The bar writes its value into the box; the ratio's box is typed.
        f->findChild<QRadioButton*>("PlaceProbe0")->click();
        f->findChild<QScrollBar*>("ScrollBar1")->setValue(200);
        QCOMPARE(f->findChild<QLineEdit*>("Edit4")->text(), QString("2"));

        f->findChild<QRadioButton*>("PlaceProbe1")->click();
        QCOMPARE(title->text(), QString("*** NEDA / Probe Atom Analysis (Type 2)  at point #"));
        auto* normal = f->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(normal->isEnabled() && normal->isChecked());
        f->findChild<QCheckBox*>("CheckBox4")->click();
        QVERIFY(s_->Scene.Styles.ShowPAALabels);

        w_->ChooseMenuItem("SeeThrough2");
        s_->View.ViewShiftX = 1.7 + 1.0;
        s_->View.ViewShiftY = 3.5;
        const QImage img = vxtest::GrabView(w_->View());
        img.save(dir_.filePath("probe.png"), "PNG");
        const QImage png(dir_.filePath("probe.png"));
        // Halfway along the normal (2 Angstrom along X) and on the box's
        // upper front edge (half edge 0.3).
        QVERIFY(NearPixel(png, At(2.7, 3.5, 3.0), Green));
        QVERIFY(NearPixel(png, At(1.7, 3.8, 3.3), Green));
        QVERIFY(!NearPixel(png, At(2.7, 2.8, 3.0), Green));

        f->close();
        QTRY_VERIFY(f.isNull());
        QVERIFY(w_->Action("NEDAPAA1")->isEnabled());
        QVERIFY(!s_->Scene.Styles.ShowPAALabels && !s_->Scene.Styles.ShowPAAProbeLine1);
    }

    void gaussianRoleGoesWithTheGaussianWindow() {
        s_->Set.Route = "#P HF/3-21G Pop=NBORead";
        QPointer<TForm36> g = vxtest::WindowOpenedBy<TForm36>(*w_, "Gaussian1", "Form36");
        QVERIFY(g);
        auto* nbo = g->findChild<QPushButton*>("Button13");
        nbo->click();
        QPointer<TForm145> f = w_->findChild<TForm145*>("Form145");
        QVERIFY(f && QTest::qWaitForWindowExposed(f));
        QVERIFY(!nbo->isEnabled());
        QCOMPARE(f->findChild<QLineEdit*>("Edit1")->text(), QString("#P HF/3-21G Pop=NBORead"));
        QVERIFY(!f->findChild<QPlainTextEdit*>("Memo2")->isVisible());
        QCOMPARE(f->findChild<QLineEdit*>("Edit3")->text(), QString("*** NBO / Probe Atom Analysis (Type 1) at point #"));
        // The Firefly window may be open beside it.
        w_->Action("NEDAPAA1")->trigger();
        const QList<TForm145*> both = w_->findChildren<TForm145*>("Form145");
        QCOMPARE(both.size(), 2);
        QPointer<TForm145> fire = both[0]->GaussianRole() ? both[1] : both[0];
        QVERIFY(!fire->GaussianRole() && QTest::qWaitForWindowExposed(fire));
        g->close();
        QTRY_VERIFY(f.isNull());
        QVERIFY(!fire.isNull());
        QVERIFY(!s_->Outside.GaussianNboOpen);
    }
};

QTEST_MAIN(ProbePlacementWindowTest)
#include "ProbePlacementWindow.moc"
