// The placer keeps every window wholly on the screen's available area: a
// place kept from a larger screen (or written by hand) is pulled onto it, a
// window larger than the area shrinks to it, and a shown window that grows
// past an edge (a check box showing more controls) moves back onto it. The
// main window's place from Vexil.ini goes the same way. A window that
// changes the main view while it is open (a viewer that plays frames there,
// the lights, the view point, a style or property window) leaves the menus
// and the model in sight, and the others of its kind shown too, and the
// focused control of a scrolled area is always in sight. ctest runs these on
// two laptops' screens too.
#include <QCheckBox>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#if VEXIL_HAVE_XTEST
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#endif

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WindowOpeners.h"
#include "common/FileText.h"
#include "common/IniFile.h"
#include "gamess/GamessCubeOrbitals.h"
#include "gamess/GamessMdTrajectory.h"
#include "gamess/GamessOutput.h"
#include "gamess/PesScanOutput.h"
#include "io/LoadDispatch.h"
#include "orbitals/BenzeneCubePunch.h"
#include "render/ui/MainView.h"
#include "results/CheckpointText.h"
#include "results/TrajectoryText.h"
#include "session/MenuTable.h"
#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WindowRegistry.h"

using namespace vx;

namespace {

QWidget* ShownWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name) return w;
    return nullptr;
}

// The frame a window manager drew around the shown window `w` (none
// without one).
QMargins FrameOf(const QWidget* w) {
    const QRect f = vxtest::FrameOnScreen(w), g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

#if VEXIL_HAVE_XTEST
// Drags the pointer on the X server as a user's hand does: pressed at
// `from`, moved to `to` in a few steps, released there (the XTest
// extension's fake input, seen by the window manager as the mouse's).
// False where the server has no such extension.
bool DragPointer(QPoint from, QPoint to) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto send = [&](uint8_t type, uint8_t detail, QPoint at) {
        xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE,
                            (int16_t)at.x(), (int16_t)at.y(), 0);
        xcb_flush(c);
        QTest::qWait(20);
    };
    xcb_test_get_version_reply_t* version =
        xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 1), nullptr);
    const bool have = version != nullptr;
    std::free(version);
    if (have) {
        send(XCB_MOTION_NOTIFY, 0, from);
        send(XCB_BUTTON_PRESS, 1, from);
        // The hand sets off by a pixel: fluxbox at times starts a drag where
        // the first motion after the press takes the pointer, not at the
        // press.
        send(XCB_MOTION_NOTIFY, 0, from + QPoint(1, 0));
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) send(XCB_MOTION_NOTIFY, 0, from + (to - from) * i / kSteps);
        send(XCB_BUTTON_RELEASE, 1, to);
    }
    xcb_disconnect(c);
    return have;
}
#endif

}  // namespace

class WindowPlacement : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // How long a frame takes to settle where the placer put it, in
    // milliseconds: fluxbox shifts frames a moment after it shows them, and
    // the placer makes that up.
    static int SettleTime() { return qEnvironmentVariable("VEXIL_WINDOW_MANAGER") == "fluxbox" ? 650 : 250; }

    QRect Area() const { return w_->screen()->availableGeometry(); }

    // The main window's menu bar on the screen with its title bar above it.
    QRect Menus() const {
        const QRect bar(w_->menuBar()->mapToGlobal(QPoint(0, 0)), w_->menuBar()->size());
        const int top = vxtest::FrameOnScreen(w_.get()).top();
        return QRect(bar.left(), top, bar.width(), bar.bottom() + 1 - top);
    }

    // The main window's frame at its built-in place.
    QRect BuiltInPlace() const { return QRect(QPoint(411, 106), QSize(608, 586).grownBy(FrameOf(w_.get()))); }

    static QString Place(const QRect& r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // Two waters, loaded as a file named on the command line is.
    void LoadWaters() {
        w_->CommandLineWakeUp(QString(VEXIL_TEST_DATA) + "/styles_two_waters.pdb");
        QCOMPARE(s_->Mol.MaxAtmNum, 6);
    }

    // Opens the window of form `form` that changes the main view, from its
    // menu item (`item`, else by its form name) on two waters (the model
    // loaded already unless `load`), a frame viewer with what it plays
    // loaded; null where that fails.
    QWidget* OpenViewWindow(const QString& form, const QString& item, bool load = true) {
        if (form == "Form21") {
            w_->CommandLineWakeUp(QString(VEXIL_TEST_DATA) + "/styles_two_waters.pdb");
            s_->Vib.VibFrequency = {1000, 1500, 2000};
            s_->Vib.VibIRIntensity = {1, 2, 3};
            s_->Vib.VibModeDX = s_->Vib.VibModeDY = s_->Vib.VibModeDZ = {{0.1, 0, 0, 0, 0, 0}, {0, 0.1, 0, 0, 0, 0},
                                                                          {0, 0, 0.1, 0, 0, 0}};
            s_->Menu.SetEnabled("NormalModeViewer1", true);
            w_->MirrorWindows();
            return vxtest::WindowOpenedBy<QWidget>(*w_, "NormalModeViewer1", "Form21");
        }
        if (form == "Form100") {
            const QString output = dir_.filePath("dvb_gopt_a.out");
            QFile::remove(output);
            if (!QFile::copy(QString::fromStdString(vxtest::SharedData("gamess/dvb_gopt_a.out").string()), output))
                return nullptr;
            s_->Load.CurrentFileName = output.toStdString();
            LoadGAMESS(*s_);
            w_->MirrorWindows();
            return vxtest::WindowOpenedBy<QWidget>(*w_, "SummarizeEnergyChangesDuring1", "Form100");
        }
        if (form == "Form157") {
            const QString path = dir_.filePath("w.trj");
            if (!SaveLines(path.toStdString(), vxtest::MdTrajectoryLines(vxtest::BreathingWater(12)))) return nullptr;
            s_->Load.CurrentFileName = path.toStdString();
            LoadGamessMdFile(*s_);
            w_->MirrorWindows();
            return vxtest::WindowOpenedBy<QWidget>(*w_, "GamessMDTrajectoryViewer1", "Form157");
        }
        if (form == "Form31") {
            const auto punch = std::filesystem::path(dir_.path().toStdString()) / "benzene.pun";
            vxtest::WriteText(punch, vxtest::PunchOfCube(vxtest::SplitLines(
                                         vxtest::ReadAll(vxtest::SharedData("cube/benzene-homo.cube")))));
            s_->Load.CurrentFileName = punch.string();
            LoadGamessPunchCubeMO(*s_);
            return vxtest::WindowOpenedBy<QWidget>(*w_, "CUBEMOViewer1", "Form31");
        }
        if (form == "Form27") {
            s_->scripted().fileNames.push_back(vxtest::SharedData("fchk/peroxide_irc.fchk").string());
            w_->ChooseMenuItem("LoadGaussianCubeforIRCdata1");
            return vxtest::WindowOpenedBy<QWidget>(*w_, "IRCDataViewer1", "Form27");
        }
        if (form == "Form50") {
            const QString path = dir_.filePath("t.fchk");
            if (!vxtest::WriteFile(path, QByteArray::fromStdString(vxtest::FchkPathText(vxtest::WaterTrajectory(3)))))
                return nullptr;
            s_->scripted().fileNames.push_back(path.toStdString());
            w_->ChooseMenuItem("LoadGaussianFormattedCheckFileforTrajectory1");
            return vxtest::WindowOpenedBy<QWidget>(*w_, "ADMPBOMDTrajectoryViewer1", "Form50");
        }
        if (form == "Form87") {
            const QString xyz = dir_.filePath("w.xyz");
            if (!vxtest::WriteFile(xyz, "3\n\nO 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n")) return nullptr;
            s_->Load.CurrentFileName = xyz.toStdString();
            SelectLoadEngine(*s_);
            s_->Load.CurrentFileName = vxtest::TestData("firefly_pes_scan.out").string();
            LoadGAMESS_PESScan(*s_);
            w_->MirrorWindows();
            return vxtest::WindowOpenedBy<QWidget>(*w_, "PESScanViewer1", "Form87");
        }
        if (load) LoadWaters();
        // What the properties of a surface, of a density grid and the Move
        // Atom panel wait for.
        if (form == "Form15") s_->Scene.Styles.PAAVertexCount = 1;
        if (form == "Form26") s_->Orbitals.CubeDensityLoaded = true;
        if (form == "Form19") s_->MoveAtom.Visible = true;
        if (!item.isEmpty()) EnableAsWaitedFor(*s_, item.toStdString());
        if (item.isEmpty()) {
            const WindowOpener open = Windows().FindForm(form.toStdString());
            if (!open) return nullptr;
            open(*w_);
        } else {
            QAction* a = w_->Action(item);
            if (!a || !a->isEnabled()) return nullptr;
            a->trigger();
        }
        QCoreApplication::processEvents();
        QWidget* w = ShownWindow(form);
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }

    // Where some place of a window of frame `size` on the area, with the
    // main window's menu bar at `menuBar` and its view at `view`, leaves the
    // menu bar free and hides at most a quarter of the view: every place
    // tried.
    bool SomePlaceHidesAQuarter(const QSize& size, const QRect& menuBar, const QRect& view) const {
        const QRect area = Area();
        const long long quarter = (long long)view.width() * view.height() / 4;
        for (int x = area.left(); x + size.width() <= area.right() + 1; ++x)
            for (int y = area.top(); y + size.height() <= area.bottom() + 1; ++y) {
                const QRect at(QPoint(x, y), size);
                const QRect hidden = at.intersected(view);
                if (!at.intersects(menuBar) &&
                    (hidden.isEmpty() || (long long)hidden.width() * hidden.height() <= quarter))
                    return true;
            }
        return false;
    }

    // The least of the view at `view` that a window of frame `size` on the
    // area (the screen's, else `area`) hides at any place off the menu bar at
    // `menuBar`: every place tried.
    long long LeastHiddenOffTheBar(const QSize& size, const QRect& menuBar, const QRect& view) const {
        return LeastHiddenOffTheBar(size, menuBar, view, Area());
    }
    static long long LeastHiddenOffTheBar(const QSize& size, const QRect& menuBar, const QRect& view, const QRect& area) {
        long long least = -1;
        for (int x = area.left(); x + size.width() <= area.right() + 1; ++x)
            for (int y = area.top(); y + size.height() <= area.bottom() + 1; ++y) {
                const QRect at(QPoint(x, y), size);
                if (at.intersects(menuBar)) continue;
                const QRect hidden = at.intersected(view);
                const long long part = hidden.isEmpty() ? 0 : (long long)hidden.width() * hidden.height();
                if (least < 0 || part < least) least = part;
            }
        return least;
    }

    // Drags the shown window `v` by its title bar as a user does, by `by`
    // (held a little inside the screen), and checks that it stands where it
    // was dropped (the window manager may hold a window back a few pixels at
    // another's edge), then a while later too.
    void DragByTitleBar(QWidget* v, QPoint by) {
#if VEXIL_HAVE_XTEST
        const QRect start = vxtest::FrameOnScreen(v), area = Area();
        const int caption = v->geometry().top() - start.top();
        QVERIFY(caption > 0);
        const QPoint grip(start.left() + start.width() / 3, start.top() + caption / 2);
        const QPoint to = grip + QPoint(std::clamp(by.x(), area.left() - start.left() + 30, area.right() - start.right() - 30),
                                        std::clamp(by.y(), area.top() - start.top() + 30, area.bottom() - start.bottom() - 30));
        QVERIFY(DragPointer(grip, to));
        const QPoint dropped = start.topLeft() + (to - grip);
        auto near = [&] {
            const QPoint d = vxtest::FrameOnScreen(v).topLeft() - dropped;
            return std::abs(d.x()) <= 12 && std::abs(d.y()) <= 12;
        };
        const QString where = QString("%1 from %2 dropped at %3,%4").arg(v->objectName(), Place(start)).arg(dropped.x()).arg(dropped.y());
        QVERIFY2(QTest::qWaitFor(near, 5000), qPrintable(where + " stands at " + Place(vxtest::FrameOnScreen(v))));
        const QRect put = vxtest::FrameOnScreen(v);
        QTest::qWait(500);
        QCOMPARE(vxtest::FrameOnScreen(v), put);
#else
        Q_UNUSED(v);
        Q_UNUSED(by);
        QSKIP("built without the XTest extension");
#endif
    }

    // The main window's place as Vexil.ini holds it.
    QPoint SavedPlace() const {
        const IniFile ini(dir_.filePath("Vexil.ini").toStdString());
        return {ini.ReadInteger("PositionAndSize", "MFLeft", -99999), ini.ReadInteger("PositionAndSize", "MFTop", -99999)};
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(608, 586)); }
    void cleanup() { CloseMainWindow(); }

    void keptPlaceAndSizeFitTheArea_data() {
        // The place and size a window asks for, as offsets from the area's
        // bottom-right corner where negative (-1 is the last pixel).
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("past the right and bottom edges") << QPoint(-50, -40) << QSize(400, 300) << false;
        QTest::newRow("above and left of the screen") << QPoint(-5000, -5000) << QSize(400, 300) << false;
        QTest::newRow("larger than the screen") << QPoint(100, 100) << QSize(5000, 4000) << false;
        QTest::newRow("fixed, larger than the screen") << QPoint(100, 100) << QSize(5000, 300) << true;
    }
    void keptPlaceAndSizeFitTheArea() {
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(bool, fixed);
        const QRect area = Area();
        const QPoint at(place.x() == -5000 ? area.left() - 300 : place.x() < 0 ? area.right() + place.x() : place.x(),
                        place.y() == -5000 ? area.top() - 200 : place.y() < 0 ? area.bottom() + place.y() : place.y());
        auto win = std::make_unique<QWidget>(nullptr, Qt::Window);
        win->setObjectName("Stored");
        if (fixed) win->setFixedSize(size);
        else win->resize(size);
        win->move(at);  // as a window placing itself from its settings does
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        QTRY_VERIFY2(area.contains(vxtest::FrameOnScreen(win.get())),
                     qPrintable(QString("%1,%2 %3x%4").arg(win->x()).arg(win->y()).arg(win->width()).arg(win->height())));
        if (size.width() <= area.width() && size.height() <= area.height()) QCOMPARE(win->size(), size);
    }

    void aShownWindowThatGrowsStaysOnTheArea() {
        const QRect area = Area();
        auto win = std::make_unique<QWidget>(nullptr, Qt::Window);
        win->resize(300, 200);
        win->move(area.right() - 320, area.top() + 40);
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        QTRY_VERIFY(area.contains(vxtest::FrameOnScreen(win.get())));
        win->setFixedWidth(area.width() - 20);  // as a window widened by a check box
        QTRY_VERIFY2(area.contains(vxtest::FrameOnScreen(win.get())), qPrintable(QString::number(win->x())));
        QCOMPARE(win->width(), area.width() - 20);
    }

    // The FMO 5.5 panel, its place kept in WinPos.ini beyond the screen's
    // bottom-right corner, opens on the screen and stays there with its input
    // options shown.
    void storedPanelPlaceFitsTheArea() {
        const QRect area = Area();
        s_->Set.F156_L = area.right() - 100;
        s_->Set.F156_T = area.bottom() - 50;
        Windows().FindForm("Form156")(*w_);
        QWidget* panel = ShownWindow("Form156");
        QVERIFY(panel);
        QTRY_VERIFY(area.contains(vxtest::FrameOnScreen(panel)));
        auto* options = panel->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(options);
        QTest::keyClick(options, Qt::Key_Space);
        QVERIFY(options->isChecked());
        QTRY_VERIFY2(area.contains(vxtest::FrameOnScreen(panel)),
                     qPrintable(QString("%1,%2 %3x%4").arg(panel->x()).arg(panel->y()).arg(panel->width()).arg(panel->height())));
        panel->close();
    }

    // The FMO 5.5 panel at a place over the main window's menu bar: where
    // WinPos.ini holds that place (the user stored it) it stays there; as a
    // place written in the program it gives way to one off the menu bar,
    // wherever the screen has room for one.
    void storedPlaceOverTheMenuBarStays_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored in WinPos.ini") << true;
        QTest::newRow("written") << false;
    }
    void storedPlaceOverTheMenuBarStays() {
        QFETCH(bool, stored);
        const QRect area = Area();
        const QRect bar(w_->menuBar()->mapToGlobal(QPoint(0, 0)), w_->menuBar()->size());
        s_->Set.F156_L = bar.left() + 20;
        s_->Set.F156_T = bar.top();
        IniFile& ini = s_->Ini("WinPos.ini");
        if (stored) {
            QVERIFY(ini.WriteInteger("Form156", "F156_L", s_->Set.F156_L));
            QVERIFY(ini.WriteInteger("Form156", "F156_T", s_->Set.F156_T));
        } else {
            ini.DeleteKey("Form156", "F156_L");
            ini.DeleteKey("Form156", "F156_T");
            QVERIFY(!ini.ValueExists("Form156", "F156_L"));
        }
        Windows().FindForm("Form156")(*w_);
        QWidget* panel = ShownWindow("Form156");
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QRect frame = vxtest::FrameOnScreen(panel);
        const bool room = bar.left() - area.left() >= frame.width() || area.right() - bar.right() >= frame.width() ||
                          bar.top() - area.top() >= frame.height() || area.bottom() - bar.bottom() >= frame.height();
        qInfo().noquote() << "panel" << Place(frame) << "menu bar" << Place(bar);
        QVERIFY(area.contains(frame));
        if (stored) {
            // Kept, pulled across only as far as the screen's edge needs.
            QCOMPARE(frame.x(), std::min(s_->Set.F156_L, area.right() + 1 - frame.width()));
            QVERIFY2(frame.intersects(bar), qPrintable(Place(frame)));
        } else {
            QCOMPARE(frame.intersects(bar), !room);
        }
        panel->close();
    }

    // The main window opens where Vexil.ini puts it, pulled wholly onto the
    // screen, at its stored size unless that is larger than the screen; a
    // stored size too small for the menu bar's titles (0 or less among them)
    // gives the default size. Every menu title shows on the menu bar, and
    // Save Position and Size keeps the size the window has.
    void mainWindowFromVexilIniFitsTheArea_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QSize>("size");  // the size it opens at, where the screen has room
        QTest::newRow("saved on a larger screen") << QRect(900, 560, 608, 586) << QSize(608, 586);
        QTest::newRow("beyond the screen") << QRect(3000, 2000, 608, 586) << QSize(608, 586);
        QTest::newRow("larger than the screen") << QRect(411, 106, 1800, 1100) << QSize(1800, 1100);
        QTest::newRow("no size") << QRect(411, 106, 0, 0) << QSize(608, 586);
        QTest::newRow("a negative size") << QRect(411, 106, -20, -5) << QSize(608, 586);
        QTest::newRow("too narrow for the menu titles") << QRect(411, 106, 228, 700) << QSize(608, 586);
        QTest::newRow("too low for the menu bar") << QRect(411, 106, 700, 12) << QSize(608, 586);
    }
    void mainWindowFromVexilIniFitsTheArea() {
        QFETCH(QRect, stored);
        QFETCH(QSize, size);
        CloseMainWindow();
        QTemporaryDir app;
        QVERIFY(vxtest::WriteFile(app.filePath("Vexil.ini"),
                                  QString("[PositionAndSize]\r\nMFLeft=%1\r\nMFTop=%2\r\nMFWidth=%3\r\nMFHeight=%4\r\n")
                                      .arg(stored.x()).arg(stored.y()).arg(stored.width()).arg(stored.height())
                                      .toLatin1()));
        Session s(app.path().toStdString());
        TMainForm main(s, nullptr, false);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(vxtest::WaitForFrame(&main));
        const QRect area = main.screen()->availableGeometry();
        // Its frame on the area, at the size asked where that fits.
        QTRY_VERIFY2(area.contains(vxtest::FrameOnScreen(&main)) &&
                         main.size() == size.boundedTo(area.size().shrunkBy(FrameOf(&main))),
                     qPrintable(Place(vxtest::FrameOnScreen(&main)) + " around " + Place(main.geometry())));
        const QRect bar = main.menuBar()->rect();
        for (QAction* title : main.menuBar()->actions())
            QVERIFY2(bar.contains(main.menuBar()->actionGeometry(title)) && !main.menuBar()->actionGeometry(title).isEmpty(),
                     qPrintable(title->text() + " is not on the menu bar"));
        main.ChooseMenuItem("SavePositionandSize1");
        const IniFile ini(app.filePath("Vexil.ini").toStdString());
        QCOMPARE(QSize(ini.ReadInteger("PositionAndSize", "MFWidth", -1), ini.ReadInteger("PositionAndSize", "MFHeight", -1)),
                 main.size());
    }

    // A full Shift+Tab walk of the FMO 5.5 panel with its input options
    // shown: every control the focus reaches shows, inside the visible part
    // of the scroll area that holds it and on the screen.
    void shiftTabKeepsTheFocusedControlInSight_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");  // checked to show the scrolled part, or none
        QTest::newRow("FMO 5.5 input options") << "FMOInput1" << "Form156" << "CheckBox1";
        QTest::newRow("GAMESS/Firefly input") << "Gamess1" << "Form12" << "";
    }
    void shiftTabKeepsTheFocusedControlInSight() {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, box);
        LoadWaters();
        auto* panel = vxtest::WindowOpenedBy<QWidget>(*w_, qPrintable(item), qPrintable(form));
        QVERIFY(panel);
        if (!box.isEmpty()) {
            auto* options = panel->findChild<QCheckBox*>(box);
            QVERIFY(options);
            options->click();
            QTRY_VERIFY(panel->findChild<QWidget*>("GroupBox1")->isVisible());
        }
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QWidget* start = box.isEmpty() ? QApplication::focusWidget() : static_cast<QWidget*>(panel->findChild<QCheckBox*>(box));
        QVERIFY(start && start->window() == panel);
        start->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);
        const QRect area = Area();
        int inScroll = 0;
        for (int k = 0; k < 1000; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f && f->window() == panel);
            if (f == start) break;
            const QString name = f->objectName() + " \"" + f->accessibleName() + "\"";
            const QRect onScreen(f->mapToGlobal(QPoint(0, 0)), f->size());
            QVERIFY2(area.contains(onScreen), qPrintable(name + " at " + Place(onScreen)));
            // Wholly in the view of the innermost scroll area that holds it.
            QScrollArea* scroll = nullptr;
            for (QWidget* p = f->parentWidget(); p && p != panel && !scroll; p = p->parentWidget())
                if (auto* a = qobject_cast<QScrollArea*>(p); a && a->widget() && a->widget()->isAncestorOf(f)) scroll = a;
            if (!scroll) continue;
            ++inScroll;
            const QRect inView(f->mapTo(scroll->viewport(), QPoint(0, 0)), f->size());
            QVERIFY2(scroll->viewport()->rect().contains(inView),
                     qPrintable(name + " at " + Place(inView) + " in a view of " + Place(scroll->viewport()->rect())));
        }
        QCOMPARE(QApplication::focusWidget(), start);
        QVERIFY(inScroll > 10);
        panel->close();
    }

    // A window that changes the main view while it is open (a viewer that
    // plays frames there, the lights, the view point, a style, colour or
    // property window, a construction aid), opened from its menu item, never
    // lies over the main window's menu bar. With the main window at its
    // built-in place and size it hides at most a quarter of the 3D view. The
    // main window moves (at its size, wholly on the screen) only where no
    // place of the window alone does as well (or, where none keeps to the
    // quarter, where that hides less of the view), and never while there is
    // room to its right; the place saved meanwhile is the user's, and it goes
    // back there when the window closes. A main window as large as the
    // screen (kept from a larger one) stays, and the window leaves its menu
    // bar free, hiding no more of the view than the least any place off the
    // menu bar does where it hides more than a quarter.
    void viewWindowKeepsTheMenusAndTheModelInSight_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("item");  // the menu item that opens it, or none: opened by its form name
        QTest::addColumn<bool>("sharedData");
        QTest::addColumn<bool>("screenWide");
        struct Row {
            const char* Name;
            const char* Form;
            const char* Item;
            bool Shared;
        };
        const Row windows[] = {
            {"normal modes", "Form21", "", false},
            {"IRC path", "Form27", "", true},
            {"optimisation steps", "Form100", "", true},
            {"Gaussian trajectory", "Form50", "", false},
            {"GAMESS MD trajectory", "Form157", "", false},
            {"PES scan", "Form87", "", false},
            {"OpenGL Lights", "Form152", "OpenGL1", false},
            {"Adjust Position/Tilting Angles", "Form18", "AdjustRelativeDistance1", false},
            {"View Point Controller", "Form84", "ViewController1", false},
            {"Lissajous parameters", "Form141", "ViewAlong3DLissajousCurve1", false},
            {"Spinning Rate", "Form10", "SpinningRate1", false},
            {"Residue Sequence Viewer", "Form102", "", false},
            {"Highlight Specified Atom", "Form49", "PickOutSpecifiedAtom1", false},
            {"Closely Located Atoms", "Form121", "FindCloselyLocatedAtoms1", false},
            {"Tetrahedron Drawer", "Form155", "TetrahedronDrawer1", false},
            {"Box Drawer", "Form165", "BoxDrawer1", false},
            {"Quaternary Structure Visibility", "Form20", "", false},
            {"TQ Representation", "Form128", "", false},
            {"Background Color", "Form5", "Background1", false},
            {"Atom Properties", "Form6", "AtomProperties1", false},
            {"Bond Properties", "Form7", "BondProperties1", false},
            {"Graphics Quality", "Form11", "GraphicsQuality21", false},
            {"Molecular Surface Properties", "Form15", "DotSurfaceProperties1", false},
            {"Molecular Orbital Properties", "Form24", "MOProperties", false},
            {"Isosurface Properties", "Form26", "IsosurfaceProperties1", false},
            {"Arrow Properties", "Form35", "ArrowProperties1", false},
            {"Label Properties", "Form56", "LabelProperties1", false},
            {"Mouse Picking Sensitivity", "Form151", "MousePickingSensitivity1", false},
            {"Move Atom", "Form19", "", false},
            {"$VEC orbital viewer", "Form22", "", false},
            {"ElDens & ElPot Viewer", "Form25", "", false},
            {"Cross Section Controller", "Form33", "", false},
            {"Gaussian NBO/PAA Visualizer", "Form144", "NBOonSESUtilities1", false},
            {"Firefly NEDA/PAA Visualizer", "Form146", "FireflyNEDAPAAUtility1", false},
        };
        for (const bool wide : {false, true})
            for (const Row& r : windows)
                QTest::newRow(qPrintable(QString(r.Name) + (wide ? ", main window as large as the screen" : "")))
                    << r.Form << r.Item << r.Shared << wide;
    }
    void viewWindowKeepsTheMenusAndTheModelInSight() {
        QFETCH(QString, form);
        QFETCH(QString, item);
        QFETCH(bool, sharedData);
        QFETCH(bool, screenWide);
        if (sharedData && !vxtest::HaveSharedData()) QSKIP("no shared data");
        QVERIFY(ChangesMainView(form.toStdString()));
        const QRect area = Area();
        if (screenWide) w_->setGeometry(area.marginsRemoved(FrameOf(w_.get())));
        QTRY_COMPARE(vxtest::FrameOnScreen(w_.get()), screenWide ? area : BuiltInPlace());
        const QRect user = vxtest::FrameOnScreen(w_.get());
        QWidget* v = OpenViewWindow(form, item);
        QVERIFY(v);
        QVERIFY(vxtest::WaitForFrame(v));
        if (vxtest::UnderWindowManager()) QTest::qWait(SettleTime());
        auto onScreen = [](const QWidget* part) { return QRect(part->mapToGlobal(QPoint(0, 0)), part->size()); };
        auto hiddenPart = [&] {
            const QRect view = onScreen(w_->View());
            const QRect hidden = vxtest::FrameOnScreen(v).intersected(view);
            return hidden.isEmpty() ? 0 : double(hidden.width()) * hidden.height() / (double(view.width()) * view.height());
        };
        auto where = [&] {
            return QString("screen %1 main window %2 window %3 hides %4 of the view")
                .arg(Place(area), Place(vxtest::FrameOnScreen(w_.get())), Place(vxtest::FrameOnScreen(v)))
                .arg(hiddenPart());
        };
        qInfo().noquote() << form << where();
        QVERIFY2(!vxtest::FrameOnScreen(v).intersects(Menus()), qPrintable("over the menu bar: " + where()));
        QVERIFY2(area.contains(vxtest::FrameOnScreen(v)), qPrintable(where()));
        QVERIFY2(area.contains(vxtest::FrameOnScreen(w_.get())), qPrintable(where()));
        QCOMPARE(vxtest::FrameOnScreen(w_.get()).size(), user.size());
        if (!screenWide) QVERIFY2(hiddenPart() <= 0.25, qPrintable(where()));
        // More than a quarter hidden: no place off the menu bar hides less.
        if (hiddenPart() > 0.25) {
            const QRect view = onScreen(w_->View());
            const QRect hidden = vxtest::FrameOnScreen(v).intersected(view);
            QVERIFY2((long long)hidden.width() * hidden.height() <=
                         LeastHiddenOffTheBar(vxtest::FrameOnScreen(v).size(), Menus(), view),
                     qPrintable("a place off the menu bar hides less: " + where()));
        }
        // Room to the right of the main window as it stands: the main
        // window stays.
        const QSize size = vxtest::FrameOnScreen(v).size();
        if (user.right() + kBesideGap + size.width() <= area.right() && user.top() + size.height() <= area.bottom() + 1)
            QCOMPARE(vxtest::FrameOnScreen(w_.get()), user);
        if (vxtest::FrameOnScreen(w_.get()) != user) {
            // No place of the window by the main window where the user has it
            // would have done: none keeps to the quarter, and where this
            // layout does not either, none hides as little.
            const QPoint back = user.topLeft() - vxtest::FrameOnScreen(w_.get()).topLeft();
            const QRect bar = Menus().translated(back), view = onScreen(w_->View()).translated(back);
            QVERIFY2(!SomePlaceHidesAQuarter(size, bar, view), qPrintable("moved the main window needlessly: " + where()));
            if (hiddenPart() > 0.25)
                QVERIFY2(hiddenPart() * view.width() * view.height() < LeastHiddenOffTheBar(size, bar, view),
                         qPrintable("moved the main window needlessly: " + where()));
        }
        w_->ChooseMenuItem("SavePositionandSize1");
        QCOMPARE(SavedPlace(), user.topLeft());
        v->close();
        QTRY_COMPARE(vxtest::FrameOnScreen(w_.get()), user);
    }

    // Windows that change the main view opened one after the other, as the
    // user sets the lights while an optimisation plays or turns the model
    // and then adjusts its lighting, and the lights alone, the main window
    // at its built-in place or against the screen's right edge. Every frame,
    // as the window manager draws it where there is one, lies on the screen
    // and off the main window's menu bar and title bar; the one stacked above
    // (the second, unless a window manager keeps the first on top) leaves
    // part of the title bar of the one beneath (its top edge without a window
    // manager) in sight; the main window at the right edge moves up or down
    // only; moved for them, it goes back once both have closed, in either
    // order.
    void viewWindowsOpenedTogetherLeaveEachOtherInSight_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstItem");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondItem");
        QTest::addColumn<bool>("firstClosesFirst");
        QTest::addColumn<bool>("atRightEdge");  // the main window against the screen's right edge
        QTest::addColumn<bool>("laptopOnly");   // run on a laptop's screen (1280 wide or more) only
        struct Row {
            const char* Name;
            const char* First;
            const char* FirstItem;
            const char* Second;
            const char* SecondItem;
            bool RightEdge;
            bool LaptopOnly = false;
        };
        const Row rows[] = {
            {"Lights alone", "Form152", "OpenGL1", "", "", false},
            {"Adjust Position, then Lights", "Form18", "AdjustRelativeDistance1", "Form152", "OpenGL1", false},
            {"Lights, then Adjust Position", "Form152", "OpenGL1", "Form18", "AdjustRelativeDistance1", false},
            {"optimisation steps, then Lights", "Form100", "", "Form152", "OpenGL1", false},
            {"cube orbital viewer, then Lights", "Form31", "", "Form152", "OpenGL1", false},
            {"Lights alone, main window at the right edge", "Form152", "OpenGL1", "", "", true},
            {"Adjust Position, then Lights, main window at the right edge", "Form18", "AdjustRelativeDistance1",
             "Form152", "OpenGL1", true},
            {"Lights, then Adjust Position, main window at the right edge", "Form152", "OpenGL1", "Form18",
             "AdjustRelativeDistance1", true},
            {"normal modes, then Lights, main window at the right edge", "Form21", "", "Form152", "OpenGL1", true},
            {"normal modes, then Adjust Position, main window at the right edge", "Form21", "", "Form18",
             "AdjustRelativeDistance1", true, true},
            {"IRC path, then Lights, main window at the right edge", "Form27", "", "Form152", "OpenGL1", true, true},
            {"IRC path, then Adjust Position, main window at the right edge", "Form27", "", "Form18",
             "AdjustRelativeDistance1", true, true},
            {"trajectory, then Lights, main window at the right edge", "Form50", "", "Form152", "OpenGL1", true, true},
            {"trajectory, then Adjust Position, main window at the right edge", "Form50", "", "Form18",
             "AdjustRelativeDistance1", true, true},
            {"optimisation steps, then Lights, main window at the right edge", "Form100", "", "Form152", "OpenGL1",
             true, true},
            {"optimisation steps, then Adjust Position, main window at the right edge", "Form100", "", "Form18",
             "AdjustRelativeDistance1", true, true},
        };
        for (const Row& r : rows)
            for (const bool firstFirst : {true, false})
                if (*r.Second || firstFirst)
                    QTest::newRow(qPrintable(QString(r.Name) + (!*r.Second   ? ""
                                                                : firstFirst ? ", the first closed first"
                                                                             : ", the second closed first")))
                        << r.First << r.FirstItem << r.Second << r.SecondItem << firstFirst << r.RightEdge
                        << r.LaptopOnly;
    }
    void viewWindowsOpenedTogetherLeaveEachOtherInSight() {
        QFETCH(QString, first);
        QFETCH(QString, firstItem);
        QFETCH(QString, second);
        QFETCH(QString, secondItem);
        QFETCH(bool, firstClosesFirst);
        QFETCH(bool, atRightEdge);
        QFETCH(bool, laptopOnly);
        if ((first == "Form100" || first == "Form31" || first == "Form27") && !vxtest::HaveSharedData())
            QSKIP("no shared data");
        const QRect area = Area();
        if (laptopOnly && area.width() < 1280) QSKIP("a laptop's screen's case");
        // Its built-in place (of its frame), or level with it at the right edge.
        const QRect start = BuiltInPlace().translated(atRightEdge ? area.right() - BuiltInPlace().right() : 0, 0);
        // Placed by the user once the program's own placing of it is over (a
        // frame still settling is held to its place a few pixels off, as a
        // window manager's shift of it would be; a busy machine settles late).
        QTRY_VERIFY(!w_->property("vexilSettlePlace").isValid());
        w_->setGeometry(QRect(start.topLeft(), w_->size()).translated(FrameOf(w_.get()).left(), FrameOf(w_.get()).top()));
        QTRY_COMPARE(vxtest::FrameOnScreen(w_.get()), start);
        const QRect user = vxtest::FrameOnScreen(w_.get());
        QPointer<QWidget> a = OpenViewWindow(first, firstItem);
        QVERIFY(a);
        QPointer<QWidget> b = second.isEmpty() ? a.data() : OpenViewWindow(second, secondItem, false);
        QVERIFY(b);
        auto onScreen = [](const QWidget* part) { return QRect(part->mapToGlobal(QPoint(0, 0)), part->size()); };
        // The frames as the window manager has drawn them.
        QVERIFY(vxtest::WaitForFrame(a) && vxtest::WaitForFrame(b));
        // Stacked as the X server has them (a window kept on top stays above
        // under a window manager; one may list a window it maps a moment
        // later).
        std::vector<const QWidget*> stack;
        const auto level = [&](const QWidget* x) { return std::find(stack.begin(), stack.end(), x) - stack.begin(); };
        QVERIFY(QTest::qWaitFor([&] {
            stack = StackingOrder();
            return level(a) < qsizetype(stack.size()) && level(b) < qsizetype(stack.size());
        }));
        QTest::qWait(SettleTime());  // a window placed again as it is stacked, or settled, has moved
        // Both stay above the main window, moved aside for them or not.
        stack = StackingOrder();
        QVERIFY2(level(w_.get()) < level(a) && level(w_.get()) < level(b), "the main window raised over them");
        const QRect menus = Menus(), view = onScreen(w_->View());
        const QRect fa = vxtest::FrameOnScreen(a), fb = vxtest::FrameOnScreen(b);
        auto share = [](const QRegion& part, const QRect& of) {
            long long n = 0;
            for (const QRect& r : part) n += (long long)r.width() * r.height();
            return double(n) / (double(of.width()) * of.height());
        };
        const bool secondOnTop = level(b) >= level(a);
        const QWidget* beneath = secondOnTop ? a.data() : b.data();
        const QRect fl = secondOnTop ? fa : fb, fu = secondOnTop ? fb : fa;
        const double beneathHidden = a == b ? 0 : share(QRegion(fl).intersected(fu), fl);
        // The worksheet too, where it stands above the main window.
        QRegion over = QRegion(fa) + QRegion(fb);
        if (const QWidget* sheet = ShownWindow("Form2"); sheet && level(sheet) > level(w_.get()))
            over += vxtest::FrameOnScreen(sheet);
        const double viewHidden = share(over.intersected(view), view);
        const QString where = QString("screen %1 main window %2 first %3 second %4 (%5 beneath, %6 hidden) view %7 hidden")
                                  .arg(Place(area), Place(vxtest::FrameOnScreen(w_.get())), Place(fa), Place(fb))
                                  .arg(secondOnTop ? "first" : "second")
                                  .arg(beneathHidden, 0, 'f', 3)
                                  .arg(viewHidden, 0, 'f', 3);
        qInfo().noquote() << first << second << where;
        QVERIFY2(area.contains(fa) && area.contains(fb) && area.contains(vxtest::FrameOnScreen(w_.get())), qPrintable(where));
        QVERIFY2(!fa.intersects(menus) && !fb.intersects(menus), qPrintable("over the menu bar: " + where));
        // The title bar of the one beneath; without a window manager, the row
        // below its top.
        const int caption = beneath->geometry().top() - fl.top();
        const QRect titleBar(fl.left(), fl.top(), fl.width(), caption > 0 ? caption : 24);
        QVERIFY2(a == b || !fu.contains(titleBar), qPrintable("the title bar of the window beneath hidden: " + where));
        // Against the right edge, the main window moves up or down only: the
        // screen has room to its left; on a 1366 x 768 screen the pair hides
        // at most a quarter of the view there.
        if (atRightEdge)
            QVERIFY2(vxtest::FrameOnScreen(w_.get()).left() == start.left(), qPrintable("moved across: " + where));
        // (a frame the window manager shifts by a pixel may hide a row more;
        // on a smaller screen "OpenGL Lights" alone may hide more).
        if (atRightEdge && area.width() >= 1366) QVERIFY2(viewHidden <= 0.255, qPrintable(where));
        (firstClosesFirst ? a : b)->close();
        QCoreApplication::processEvents();
        if (b) b->close();
        if (a) a->close();
        QTRY_COMPARE(vxtest::FrameOnScreen(w_.get()), user);
    }

    // On a screen too small for any layout to keep to a quarter of the view
    // (1024 x 768 with the main window at its built-in place), a window of the
    // lights' or the optimisation-step viewer's size hides less of the view
    // than any place beside the main window where it stands would, the main
    // window moved for it, and leaves the menu bar free.
    void whereNoLayoutKeepsTheQuarterTheLeastHiddenViewWins_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("lights") << QSize(865, 619);
        QTest::newRow("optimisation steps") << QSize(858, 533);
    }
    void whereNoLayoutKeepsTheQuarterTheLeastHiddenViewWins() {
        QFETCH(QSize, size);
        const QRect area(0, 0, 1024, 768);
        auto onScreen = [](const QWidget* part) { return QRect(part->mapToGlobal(QPoint(0, 0)), part->size()); };
        // The main window's parts, at its built-in place.
        const QPoint to = QPoint(411, 106) - vxtest::FrameOnScreen(w_.get()).topLeft();
        const MainWindowParts main{vxtest::FrameOnScreen(w_.get()).translated(to), onScreen(w_->menuBar()).translated(to),
                                   onScreen(w_->View()).translated(to)};
        QVERIFY(area.contains(main.Frame));
        const ViewWindowLayout layout = ViewWindowPlace(main, size, area, std::nullopt);
        const QPoint moved = layout.Main - main.Frame.topLeft();
        const QRect window(layout.Window, size), view = main.View.translated(moved);
        const QRect hidden = window.intersected(view);
        const long long least = LeastHiddenOffTheBar(size, main.MenuBar, main.View, area);
        const QString where = QString("main window at %1,%2 window %3 hides %4, at best %5 beside it unmoved")
                                  .arg(layout.Main.x()).arg(layout.Main.y()).arg(Place(window))
                                  .arg(double(hidden.width()) * hidden.height() / (double(view.width()) * view.height()))
                                  .arg(double(least) / (double(view.width()) * view.height()));
        qInfo().noquote() << where;
        QVERIFY2(4 * least > (long long)view.width() * view.height(), qPrintable(where));
        QVERIFY2(area.contains(window) && area.contains(QRect(layout.Main, main.Frame.size())), qPrintable(where));
        QVERIFY2(!window.intersects(main.MenuBar.translated(moved)), qPrintable(where));
        QVERIFY2((long long)hidden.width() * hidden.height() < least, qPrintable(where));
    }

    // A window the user drags by its title bar at once after it shows (the
    // window manager moving it) stays where it was dropped: the program
    // never moves it back.
    void aWindowTheUserDragsStaysWhereDropped_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QPoint>("by");
        QTest::newRow("OpenGL Lights") << "Form152" << "OpenGL1" << QPoint(-90, 60);
        QTest::newRow("Adjust Position/Tilting Angles") << "Form18" << "AdjustRelativeDistance1" << QPoint(-120, 80);
        QTest::newRow("Edit Tool Box") << "Form41" << "ShowEditToolBox1" << QPoint(70, 90);
    }
    void aWindowTheUserDragsStaysWhereDropped() {
        QFETCH(QString, form);
        QFETCH(QString, item);
        QFETCH(QPoint, by);
        if (!vxtest::UnderWindowManager()) QSKIP("no window manager to drag a window by its title bar");
        QWidget* v = OpenViewWindow(form, item);
        QVERIFY(v);
        QVERIFY(vxtest::WaitForFrame(v));
        DragByTitleBar(v, by);
        if (QTest::currentTestFailed()) return;
        v->close();
    }

    // The main window, moved aside for a window that changes its view (set
    // against the screen's right edge, where "OpenGL Lights" has no room
    // beside it), then dragged by the user, stays where it was dropped when
    // that window closes, and that is the place Save Position and Size keeps.
    void aMainWindowMovedAsideThenDraggedStaysWhereDropped() {
        if (!vxtest::UnderWindowManager()) QSKIP("no window manager to drag a window by its title bar");
        const QRect area = Area();
        const QRect main = vxtest::FrameOnScreen(w_.get());
        w_->move(area.right() + 1 - main.width(), main.top());
        QTRY_COMPARE(vxtest::FrameOnScreen(w_.get()).right(), area.right());
        QWidget* v = OpenViewWindow("Form152", "OpenGL1");
        QVERIFY(v);
        QVERIFY(vxtest::WaitForFrame(v));
        qInfo().noquote() << "main window" << Place(vxtest::FrameOnScreen(w_.get())) << "lights" << Place(vxtest::FrameOnScreen(v));
        DragByTitleBar(w_.get(), QPoint(-40, 30));
        if (QTest::currentTestFailed()) return;
        const QRect dropped = vxtest::FrameOnScreen(w_.get());
        v->close();
        QTest::qWait(300);
        QCOMPARE(vxtest::FrameOnScreen(w_.get()), dropped);
        w_->ChooseMenuItem("SavePositionandSize1");
        QCOMPARE(SavedPlace(), w_->pos());
    }

    // Layouts planned from frames as openbox draws them (title bars 20 px,
    // the main window's handle 5 px, borders 1 px) and without a window
    // manager, the main window at the right edge of a laptop's screen: the
    // pair keeps the menu bar free and to a quarter of the view, the main
    // window moved the least that does so (up before across), the window
    // beneath the other (the one opened second, unless the first is kept on
    // top) keeps its title bar in sight, and the worksheet over the main
    // window is not moved under.
    void frameSizedLayoutsKeepTheQuarter_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<int>("caption");  // of every frame; 0 without a window manager
        QTest::addColumn<QSize>("size");   // the window that opens, its frame
        QTest::addColumn<QRect>("openFrame");  // a window shown already, or none
        QTest::addColumn<bool>("openAbove");   // kept on top, above the one that opens
        QTest::addColumn<QRect>("worksheet");  // above the main window, or none
        QTest::addColumn<QPoint>("mainAt");    // where the main window stands then
        QTest::addColumn<bool>("quarter");     // a layout keeps to a quarter of the view
        const QRect laptop(0, 0, 1366, 768), wide(0, 0, 1280, 800), small(0, 0, 1024, 768);
        const QSize lights(867, 640), bareLights(865, 619), adjust(506, 417), bareAdjust(504, 392);
        const QRect edge(756, 106, 610, 611), bareEdge(758, 106, 608, 586);
        QTest::newRow("openbox, Lights alone") << laptop << edge << 20 << lights << QRect() << false << QRect()
                                                << QPoint(756, 89) << true;
        QTest::newRow("openbox, Adjust Position kept on top, then Lights")
            << laptop << edge << 20 << lights << QRect(QPoint(242, 106), adjust) << true << QRect() << QPoint(756, 89) << true;
        QTest::newRow("openbox, normal modes, then Lights")
            << laptop << edge << 20 << lights << QRect(206, 106, 542, 531) << false << QRect() << QPoint(756, 89) << true;
        QTest::newRow("openbox, Lights, then Adjust Position")
            << laptop << QRect(756, 89, 610, 611) << 20 << adjust << QRect(QPoint(0, 128), lights) << false << QRect()
            << QPoint(756, 89) << true;
        QTest::newRow("openbox 1280 x 800, Adjust Position kept on top, then Lights")
            << wide << QRect(670, 106, 610, 611) << 20 << lights << QRect(QPoint(156, 106), adjust) << true << QRect()
            << QPoint(670, 8) << true;  // a pixel lower hides more than a quarter
        QTest::newRow("no window manager, Adjust Position, then Lights")
            << laptop << bareEdge << 0 << bareLights << QRect(QPoint(246, 106), bareAdjust) << false << QRect()
            << QPoint(758, 106) << true;
        QTest::newRow("no window manager, the worksheet over the main window's left")
            << small << QRect(411, 106, 608, 586) << 0 << bareLights << QRect() << false << QRect(27, 106, 376, 420)
            << QPoint(416, 0) << false;
    }
    void frameSizedLayoutsKeepTheQuarter() {
        QFETCH(QRect, area);
        QFETCH(QRect, mainFrame);
        QFETCH(int, caption);
        QFETCH(QSize, size);
        QFETCH(QRect, openFrame);
        QFETCH(bool, openAbove);
        QFETCH(QRect, worksheet);
        QFETCH(QPoint, mainAt);
        QFETCH(bool, quarter);
        // The menu bar below the title bar, the view below the tool bar, as
        // the main window has them.
        const int top = mainFrame.top(), left = mainFrame.left();
        MainWindowParts main{mainFrame, QRect(left, top, mainFrame.width(), caption + 19),
                             QRect(left + 14 + (caption ? 1 : 0), top + caption + 19, 580, 553), {}};
        if (!worksheet.isNull()) main.Over.push_back(worksheet);
        std::vector<vx::OpenViewWindow> open;
        if (!openFrame.isNull()) open.push_back({openFrame, caption, openAbove});
        const ViewWindowLayout layout = ViewWindowPlace(main, size, area, std::nullopt, open, caption);
        const QPoint moved = layout.Main - mainFrame.topLeft();
        const QRect window(layout.Window, size), bar = main.MenuBar.translated(moved), view = main.View.translated(moved);
        QRegion hidden = QRegion(window).intersected(view);
        if (!openFrame.isNull()) hidden += QRegion(openFrame).intersected(view);
        if (!worksheet.isNull()) hidden += QRegion(worksheet).intersected(view);
        long long covered = 0;
        for (const QRect& r : hidden) covered += (long long)r.width() * r.height();
        const QString where = QString("main window at %1,%2 window %3 hides %4 of the view")
                                  .arg(layout.Main.x()).arg(layout.Main.y()).arg(Place(window))
                                  .arg(double(covered) / (double(view.width()) * view.height()), 0, 'f', 3);
        qInfo().noquote() << where;
        QVERIFY2(area.contains(window) && area.contains(QRect(layout.Main, mainFrame.size())), qPrintable(where));
        QVERIFY2(!window.intersects(bar) && !openFrame.intersects(bar), qPrintable("over the menu bar: " + where));
        QVERIFY2(!quarter || 4 * covered <= (long long)view.width() * view.height(), qPrintable(where));
        QVERIFY2(!worksheet.intersects(view), qPrintable("moved under the worksheet: " + where));
        QCOMPARE(layout.Main, mainAt);
        if (!openFrame.isNull()) {
            // The title bar (the top row without a window manager) of the one
            // beneath is not wholly hidden by the one above.
            const QRect beneath = openAbove ? window : openFrame, above = openAbove ? openFrame : window;
            const QRect titleBar(beneath.topLeft(), QSize(beneath.width(), caption ? caption : 24));
            QVERIFY2(!above.contains(titleBar), qPrintable("the title bar beneath hidden: " + where));
        }
    }

    // Each FMO control panel opens off the main window's menu bar and stays
    // off it, wholly on the screen, as its input options and expert mode
    // show.
    void fmoPanelStaysBelowTheMenuBar_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("FMO 4.1") << "Form140";
        QTest::newRow("FMO 5.3") << "Form103";
        QTest::newRow("FMO 5.4") << "Form154";
        QTest::newRow("FMO 5.5") << "Form156";
    }
    void fmoPanelStaysBelowTheMenuBar() {
        QFETCH(QString, form);
        LoadWaters();
        const WindowOpener open = Windows().FindForm(form.toStdString());
        QVERIFY(open);
        open(*w_);
        QCoreApplication::processEvents();
        QWidget* panel = ShownWindow(form);
        QVERIFY(panel && QTest::qWaitForWindowExposed(panel) && vxtest::WaitForFrame(panel));
        const QRect area = Area();
        for (const char* box : {"", "CheckBox1", "CheckBox10"}) {
            if (*box) {
                auto* c = panel->findChild<QCheckBox*>(box);
                QVERIFY(c && c->isEnabled());
                c->click();
                QCoreApplication::processEvents();
                QTest::qWait(vxtest::UnderWindowManager() ? SettleTime() : 50);
            }
            const QRect f = vxtest::FrameOnScreen(panel);
            const QString where = QString("%1: screen %2 panel %3 menus %4").arg(box, Place(area), Place(f), Place(Menus()));
            qInfo().noquote() << where;
            QVERIFY2(area.contains(f), qPrintable(where));
            QVERIFY2(!f.intersects(Menus()), qPrintable("over the menu bar: " + where));
        }
    }

    // Moved by the user while a viewer is open, the main window stays where
    // the user put it when the viewer closes.
    void aMainWindowTheUserMovedStaysThere() {
        if (!vxtest::HaveSharedData()) QSKIP("no shared data");
        QWidget* v = OpenViewWindow("Form100", "");
        QVERIFY(v);
        const QPoint put = Area().topLeft() + QPoint(30, 20);
        w_->move(put);
        QTRY_COMPARE(w_->pos(), put);
        v->close();
        QCoreApplication::processEvents();
        QCOMPARE(w_->pos(), put);
        w_->ChooseMenuItem("SavePositionandSize1");
        QCOMPARE(SavedPlace(), put);
    }
};

QTEST_MAIN(WindowPlacement)
#include "WindowPlacement.moc"
