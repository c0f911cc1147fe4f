// "Gaussian Cube MO List ": opened from its menu item, files dropped from the
// desktop (at most 20), "Load All" of three orbital cubes giving one set of
// four orbitals and closing the window, and a stop keeping it open with the
// entry selected.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "results/CubeText.h"
#include "results/readers/ui/CubeMOListWindow.h"
#include "session/Session.h"

using namespace vx;

// Drives the cube list window through a real main window and checks the effect on the session, the
// menu actions and the list. Qt Test runs init before and cleanup after each test slot, so each
// test starts with a freshly opened main window. Cube writes small input files into the fixture's
// directory, Open brings up the form, and the tests drop URLs on it and click its buttons by
// object name.
class CubeMOListWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // An orbital cube of these orbitals; `originX` moves its grid.
    QUrl Cube(const QString& name, std::vector<int> orbitals, double originX = -1.0) {
        vxtest::Cube c;
        std::string line;
        char b[8];
        // The orbital count comes first, then the orbital numbers, each in a field five wide: {11,
        // 12} gives "    2   11   12".
        std::vector<int> list = {int(orbitals.size())};
        list.insert(list.end(), orbitals.begin(), orbitals.end());
        for (int v : list) {
            std::snprintf(b, sizeof b, "%5d", v);
            line += b;
        }
        c.List = {line};
        c.Orbitals = int(orbitals.size());
        c.N[2] = 4;
        c.OriginX = originX;
        const QString path = dir_.filePath(name);
        vxtest::WriteText(path.toStdString(), c.Text());
        return QUrl::fromLocalFile(path);
    }

    TForm85* Open() {
        auto* form = vxtest::WindowOpenedBy<TForm85>(*w_, "LoadGaussianCubesforMOsinMultiFileMode1", "Form85");
        return form;
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(600, 500)); }
    void cleanup() { CloseMainWindow(); }

    void dropsAndLoadAll() {
        // QPointer turns null if the form is deleted, so the check after loading can accept a
        // window that is either destroyed or merely hidden.
        QPointer<TForm85> form = Open();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Gaussian Cube MO List "));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(form->findChild<QLabel*>("Label4")->text(),
                 QString("Drag-and-drop Gaussian cube MO files here to add to the list."));
        QCOMPARE(form->findChild<QPushButton*>("Button2")->text(), QString("Delete Selected Item(s)"));
        QVERIFY(!w_->Action("LoadGaussianCubesforMOsinMultiFileMode1")->isEnabled());

        // 25 files: the first 20; then every entry selected and deleted.
        QList<QUrl> many;
        // These files are never written, so this part covers only how paths are listed. Entries m0
        // to m19 stay in drop order and m20 to m24 are left out.
        for (int i = 0; i < 25; ++i) many << QUrl::fromLocalFile(dir_.filePath(QString("m%1.cube").arg(i)));
        vxtest::DropUrls(form, many);
        QCOMPARE(form->List()->count(), 20);
        QCOMPARE(form->List()->item(19)->text(), dir_.filePath("m19.cube"));
        // Emptying the list matters for the next step: the count of 3 and the load must involve
        // only the three cubes written below.
        form->List()->selectAll();
        form->findChild<QPushButton*>("Button2")->click();
        QCOMPARE(form->List()->count(), 0);

        // Orbitals 10 | 11, 12 | 13: one set of four; the window closes.
        vxtest::DropUrls(form, {Cube("a.cube", {10}), Cube("b.cube", {11, 12}), Cube("c.cube", {13})});
        QCOMPARE(form->List()->count(), 3);
        form->findChild<QPushButton*>("Button1")->click();
        QApplication::processEvents();
        QCOMPARE(s_->Orbitals.CubeMOIndex, (std::vector<int>{10, 11, 12, 13}));
        QVERIFY(w_->Action("CUBEMOViewer1")->isEnabled());
        QTRY_VERIFY(!form || !form->isVisible());
        QVERIFY(w_->Action("LoadGaussianCubesforMOsinMultiFileMode1")->isEnabled());
    }

    void originStopKeepsTheWindow() {
        QPointer<TForm85> form = Open();
        QVERIFY(form);
        // The origins differ by just 0.000001 (-1.0 against -1.000001), which is already enough to
        // stop the load.
        vxtest::DropUrls(form, {Cube("a.cube", {10}), Cube("b.cube", {11}, -1.000001)});
        // Counted before the click, so that exactly one new message is required whatever was shown
        // earlier.
        const size_t shown = s_->scripted().messages.size();
        form->findChild<QPushButton*>("Button1")->click();
        QApplication::processEvents();
        QVERIFY(form && form->isVisible());
        QCOMPARE(s_->scripted().messages.size(), shown + 1);
        QVERIFY(s_->scripted().messages.back().starts_with("WARNING : Highlighted cube file has different initial point."));
        // Only the entry that differs from the first is highlighted, which is what the message
        // refers to.
        QVERIFY(!form->List()->item(0)->isSelected());
        QVERIFY(form->List()->item(1)->isSelected());
        QVERIFY(!w_->Action("CUBEMOViewer1")->isEnabled());
        QVERIFY(form->findChild<QPushButton*>("Button1")->isEnabled());
        QVERIFY(w_->Action("LoadGaussianCubesforMOsinMultiFileMode1")->isEnabled());
        // The stop left the form open, so the test closes it and lets pending events run before
        // cleanup closes the main window.
        form->close();
        QApplication::processEvents();
    }
};

QTEST_MAIN(CubeMOListWindow)
#include "CubeMOListWindow.moc"
