// FMO > "Find Neighboring Fragments" on the screen: the search window lists
// the rows, "Open Viewer" shows the reference fragment red at the centre and
// the chosen neighbour yellow, nothing of a fragment outside the window, a
// drag turns the viewer's picture, and a new load closes both windows.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QTableView>
#include <QtTest>
#include <cmath>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "fmo/local/NeighborFragments.h"
#include "fmo/local/ui/NeighborFragmentsWindows.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Fragment 1: an oxygen at the origin. Fragments 2 and 3: carbons 5 A above
// and below it. Fragment 4: a nitrogen 10 A to its left, outside 3 to 8 A.
void BuildFragments(Session& s) {
    Molecule& m = s.Mol;
    s.Elements.Of("O").Color = {0, 1, 0, 1};
    s.Elements.Of("C").Color = {0, 0, 1, 1};
    s.Elements.Of("N").Color = {1, 1, 1, 1};
    m.MaxAtmNum = 4;
    m.AtomSerial = {1, 2, 3, 4};
    m.AtomElement = {"O", "C", "C", "N"};
    m.AtomX = {0, 0, 0, -10};
    m.AtomY = {0, 5, -5, 0};
    m.AtomZ = {0, 0, 0, 0};
    m.AtomRadius = {1.2, 1.2, 1.2, 1.2};
    m.AtomBallRadius = m.AtomRadius;
    m.AtomColor = {&s.Elements.Of("O").Color, &s.Elements.Of("C").Color, &s.Elements.Of("C").Color,
                   &s.Elements.Of("N").Color};
    m.FragMarkA.assign(4, "");
    s.Fmo.NumFrag = 4;
    s.Fmo.FMO_Frag = {{"1"}, {"2"}, {"3"}, {"4"}};
}

bool IsRed(const QColor& c) { return c.red() > 120 && c.red() > 2 * c.green() + 20 && c.red() > 2 * c.blue() + 20; }
bool IsYellow(const QColor& c) { return c.red() > 120 && c.green() > 120 && c.blue() < c.red() / 2; }

// Whether most pixels within 5 of `at` pass (a specular spot aside).
bool Mostly(const QImage& img, QPoint at, bool (*test)(const QColor&)) {
    int k = 0;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx) k += test(img.pixelColor(at + QPoint(dx, dy)));
    return k > 60;
}

bool IsBlue(const QColor& c) { return c.blue() > 120 && c.red() < 60 && c.green() < 60; }
bool IsBackground(const QColor& c) { return c.red() < 20 && c.green() < 20 && c.blue() < 20; }

}  // namespace

class NeighborFragmentsWindows : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QWidget* Form(const char* name) {
        for (QWidget* w : w_->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(600, 500));
        BuildFragments(*s_);
        s_->Set.BG_Red = s_->Set.BG_Green = s_->Set.BG_Blue = 0;
    }
    void cleanup() { CloseMainWindow(); }

    void ViewerShowsTheReferenceRedAndTheNeighbourYellow() {
        w_->ChooseMenuItem("FindNeighboringFragments1");
        QWidget* form = Form("Form137");
        QVERIFY(form);
        QVERIFY(!w_->Action("FindNeighboringFragments1")->isEnabled());
        auto* viewer = w_->findChild<TForm138*>("Form138");
        QVERIFY(viewer);
        QVERIFY(!viewer->isVisible());
        QCOMPARE(form->findChild<QComboBox*>("ComboBox1")->count(), 4);
        QTest::mouseClick(form->findChild<QAbstractButton*>("Button1"), Qt::LeftButton);  // Find
        auto* grid = form->findChild<QTableView*>("StringGrid1");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QString(" Ref. Atom"));
        QCOMPARE(grid->model()->index(1, 4).data().toString(), QString("5"));
        QCOMPARE(form->findChild<QComboBox*>("ComboBox2")->currentText(), QString("2"));

        auto* open = form->findChild<QAbstractButton*>("Button2");
        QVERIFY(open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
        QTRY_VERIFY(viewer->isVisible());
        QCOMPARE(open->text(), QString("Close Viewer"));
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        s_->Scene.NeighborViewer.ScrollBar1.Position = 30;  // far enough back to see all four
        ++s_->Fmo.NF.Viewer.Generation;
        const QImage img = viewer->View()->DrawAndRead();
        QVERIFY(!img.isNull());
        // The reference at the centre is red; fragment 2 above is yellow;
        // fragment 3 below keeps its blue; fragment 4 on the left is not drawn.
        const QPoint centre(img.width() / 2, img.height() / 2);
        const int step = int(std::lround(img.height() / 2 * 5 / (35 * std::tan(22.5 * M_PI / 180))));
        QVERIFY(Mostly(img, centre, IsRed));
        QVERIFY(Mostly(img, centre - QPoint(0, step), IsYellow));
        QVERIFY(Mostly(img, centre + QPoint(0, step), IsBlue));
        QVERIFY(Mostly(img, centre - QPoint(2 * step, 0), IsBackground));

        // Fragment 3 chosen: it turns yellow, fragment 2 goes back to blue.
        form->findChild<QComboBox*>("ComboBox2")->setCurrentIndex(1);
        const QImage img3 = viewer->View()->DrawAndRead();
        QVERIFY(Mostly(img3, centre + QPoint(0, step), IsYellow));
        QVERIFY(Mostly(img3, centre - QPoint(0, step), IsBlue));

        // A 10-pixel drag turns the viewer's picture by 20 degrees; the main
        // view keeps its orientation.
        MirrorView* view = viewer->View();
        const TQuaternion main = s_->View.ViewQuaternion;
        const QPoint a(100, 100), b(100, 110);
        QMouseEvent move0(QEvent::MouseMove, a, view->mapToGlobal(a), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move0);
        QMouseEvent move1(QEvent::MouseMove, b, view->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move1);
        const double angle = 2 * std::acos(std::min(1.0, s_->Scene.NeighborViewer.Quaternion[0])) * 180 / M_PI;
        QVERIFY2(std::fabs(angle - 20.0) < 1e-6, qPrintable(QString::number(angle)));
        QCOMPARE(s_->View.ViewQuaternion, main);
        const QImage turned = viewer->View()->DrawAndRead();
        QVERIFY(turned != img3);
        QVERIFY(Mostly(turned, centre, IsRed));

        // A new load closes both windows and gives the menu item back.
        const QString file = dir_.filePath("one.pdb");
        QVERIFY(vxtest::WriteFile(file, "HETATM    1  C1  MOL     1       0.000   0.000   0.000\r\nEND\r\n"));
        w_->CommandLineWakeUp(file);
        QTRY_VERIFY(!Form("Form137"));
        QTRY_VERIFY(!viewer->isVisible());
        QVERIFY(w_->Action("FindNeighboringFragments1")->isEnabled());
    }
};

QTEST_MAIN(NeighborFragmentsWindows)
#include "NeighborFragmentsWindows.moc"
