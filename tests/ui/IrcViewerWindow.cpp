// "IRC Data Viewer " and "IRC Energy Plot": opened from the menu item on a
// GAMESS path written for the test; the slider loads a point, the plot is
// checked as a picture (red curve pixels at the computed points, the green
// marker column), "Save As Text" writes the work files, playback runs from
// the timer, and loading another structure while it plays closes both
// windows and leaves the new model alone.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "common/FileText.h"
#include "gamess/IrcData.h"
#include "io/LoadDispatch.h"
#include "results/viewers/ui/IrcViewerWindow.h"
#include "results/viewers/ui/PlotPainter.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Drives the viewer with an eleven-packet path whose values follow simple formulas, so that
// expected texts and pixels can be worked out by hand. The generated lines are saved to the test
// folder, loaded into the session and mirrored to the widgets before the menu item opens the
// viewer. The tests then act on the widgets and check the session state that these share with the
// plot. The steps of the first test build on each other: the plot is read at the point set on the
// slider, and playback starts from there.
std::string IrcWinNum(double v) { return FormatFixed(v, 12, 6); }

// Eleven Firefly points of water; point p: energy -76 - 0.001 (p - 5)^2,
// gradient 0.01 p.
StringList IrcWinPath() {
    StringList l;
    // Builds a fixed-column line from 1-based columns. The line is padded with blanks up to the
    // field first, because replace() throws when its start lies past the end. For column 33 the
    // 28-character text before it grows to 32 characters and the number starts at index 32.
    auto at = [](std::initializer_list<std::pair<int, std::string>> fields) {
        std::string line;
        for (const auto& [col, text] : fields) {
            if (line.size() < size_t(col - 1)) line.resize(size_t(col - 1), ' ');
            line.replace(size_t(col - 1), text.size(), text);
        }
        return line;
    };
    for (int p = 0; p < 11; ++p) {
        l.push_back(" ***** BEGIN IRC INFORMATION PACKET *****");
        // The packets all carry the same POINT and STOTAL, so their order and the energy tell them
        // apart. For p = 2 the energy is -76 - 0.001 * 9 = -76.009.
        l.push_back(at({{1, "POINT=   1  STOTAL=  0.10000"}, {33, IrcWinNum(-76 - 0.001 * (p - 5) * (p - 5))}}));
        l.push_back("         X                   Y                   Z");
        // The whole molecule shifts by 0.1 along z per point, so no two points share coordinates.
        const double z = 0.1 * p;
        const double atoms[3][3] = {{0, 0, z}, {1.8, 0, z}, {0, 1.8, z}};
        const char* el[3] = {"O", "H", "H"};
        for (int a = 0; a < 3; ++a)
            l.push_back(at({{1, el[a]}, {16, IrcWinNum(atoms[a][0])}, {36, IrcWinNum(atoms[a][1])}, {56, IrcWinNum(atoms[a][2])}}));
        l.push_back(at({{1, "MASS-WEIGHTED GRADIENT"}, {36, IrcWinNum(0.01 * p)}}));
        for (int a = 0; a < 3; ++a) l.push_back("   0.0001   0.0002   0.0003");
    }
    return l;
}

}  // namespace

class IrcViewerWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    QPointer<TForm27> OpenViewer() {
        // A failed write returns null, so callers must check the pointer before using it. The
        // result is a QPointer, which turns null when the window is destroyed; the tests use that
        // to see it close.
        const std::string path = dir_.filePath("path.irc").toStdString();
        if (!SaveLines(path, IrcWinPath())) return nullptr;
        s_->Load.CurrentFileName = path;
        LoadGamessIrcData(*s_);
        w_->MirrorWindows();
        return vxtest::WindowOpenedBy<TForm27>(*w_, "IRCDataViewer1", "Form27");
    }

private slots:
    // QtTest runs init() and cleanup() around each test function, so neither test sees the other's
    // windows or session.
    void init() { QVERIFY(OpenMainWindow(700, 600)); }
    void cleanup() { CloseMainWindow(); }

    void stepPlotSaveAndPlay() {
        // Switched on before the viewer opens, so that the check after closing can tell that the
        // setting is still on.
        s_->Set.AutoZoom = true;
        QPointer<TForm27> form = OpenViewer();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("IRC Data Viewer "));
        QVERIFY(!w_->Action("IRCDataViewer1")->isEnabled());
        QVERIFY(!w_->Action("AutoZoom1")->isEnabled());
        const QRect screen = form->screen()->availableGeometry();
        QVERIFY(form->frameGeometry().width() <= screen.width());
        for (QWidget* c : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(form->rect().contains(c->geometry()), qPrintable(c->objectName()));

        auto* bar = form->findChild<QScrollBar*>("ScrollBar1");
        QVERIFY(bar);
        QCOMPARE(bar->maximum(), 11);
        // Counted before the slider moves: loading a point must add nothing to the log.
        const size_t lines = s_->log.Lines().size();
        // The slider counts from 1 and the path from p = 0, so 3 means p = 2: energy -76.009,
        // gradient 0.01 * 2 = 0.02 and a file name ending in IRC_3.pdb.
        bar->setValue(3);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString("3"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit2")->text(), QString("-76.009"));
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("0.02"));
        QVERIFY(QString::fromStdString(s_->Load.CurrentFileName).endsWith("IRC_3.pdb"));
        QCOMPARE(s_->log.Lines().size(), lines);

        QTest::mouseClick(form->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QPointer<TForm52> plot = form->Plot();
        QVERIFY(plot);
        QVERIFY(QTest::qWaitForWindowExposed(plot));
        QVERIFY(!form->findChild<QPushButton*>("Button2")->isEnabled());
        bar->setValue(6);
        IrcViewerForm* f = s_->Playback.Form27.get();
        QVERIFY(f && f->Plot);
        // Eleven points over 401 pixels leave ten gaps of 40. Slider value 6 is index 5, so the
        // marker stands at 5 * 40 = 200.
        QCOMPARE(f->Plot->IRCLine, 200);

        // The picture: red at three computed points, the green column at x = 200.
        const QImage img = plot->PaintBox()->grab().toImage();
        QCOMPARE(img.size(), QSize(401, 260));
        const QColor red(255, 0, 0), green(0, 128, 0), blue(0, 0, 255);
        // Indexes 2, 4 and 8 fall at x = 80, 160 and 320, clear of the marker column at 200, which
        // index 5 would share.
        for (int i : {2, 4, 8}) {
            const QColor c = img.pixelColor(i * f->Plot->td, f->Plot->Ene[size_t(i)]);
            QVERIFY2(c == red, qPrintable(QString("point %1: %2").arg(i).arg(c.name())));
        }
        QCOMPARE(img.pixelColor(3 * 40, f->Plot->Grad[3]), blue);
        for (int y : {40, 220}) QCOMPARE(img.pixelColor(200, y), green);
        // x = 150 lies between the points at 120 and 160, away from the marker, so the background
        // must show there.
        QCOMPARE(img.pixelColor(150, 40), QColor(Qt::white));
        QCOMPARE(img.pixelColor(0, 100), QColor(Qt::black));
        // The picture is what the one painter makes of the display list.
        QCOMPARE(img, RenderPlot(f->Plot->Paint()).convertToFormat(img.format()));

        QTest::mouseClick(plot->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        StringList energy;
        QVERIFY(LoadLines(dir_.filePath("Work/IRC_Energy.txt").toStdString(), energy));
        // One line per point, with no heading line.
        QCOMPARE(energy.size(), size_t(11));
        QVERIFY(QFile::exists(dir_.filePath("Work/IRC_Grad.txt")));

        // The plot's "Close" gives the button back.
        QTest::mouseClick(plot->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        // The pointer turns null when the window is destroyed, which may come after the click has
        // returned, hence the retry.
        QTRY_VERIFY(!plot);
        QVERIFY(form->findChild<QPushButton*>("Button2")->isEnabled());

        // Playback from the timer; closing while it runs restores the flags.
        auto* interval = form->findChild<QScrollBar*>("ScrollBar2");
        // One step of this bar is a tenth of a second: the box reads 0.1 and the timer runs at 100
        // ms.
        interval->setValue(1);
        QCOMPARE(form->findChild<QLineEdit*>("Edit4")->text(), QString("0.1"));
        QCOMPARE(form->Timer()->interval(), 100);
        QVERIFY(!form->findChild<QCheckBox*>("CheckBox4")->isEnabled());
        QTest::mouseClick(form->findChild<QCheckBox*>("CheckBox3"), Qt::LeftButton);
        QVERIFY(form->findChild<QCheckBox*>("CheckBox4")->isEnabled());
        // The slider was left at 6, so another value shows that a tick has moved it. The retry
        // keeps the event loop running, which the timer needs.
        QTRY_VERIFY(bar->value() != 6);
        QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        QTRY_VERIFY(!form);
        QVERIFY(!s_->Rebuild.QuietReload);
        QVERIFY(s_->Set.AutoZoom);
        QVERIFY(w_->Action("AutoZoom1")->isEnabled());
        QVERIFY(w_->Action("IRCDataViewer1")->isEnabled());
    }

    void anotherStructureClosesThePlayingViewer() {
        QPointer<TForm27> form = OpenViewer();
        QVERIFY(form);
        QTest::mouseClick(form->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QPointer<TForm52> plot = form->Plot();
        QVERIFY(plot);
        form->findChild<QScrollBar*>("ScrollBar2")->setValue(1);
        QTest::mouseClick(form->findChild<QCheckBox*>("CheckBox3"), Qt::LeftButton);
        // Long enough at 100 ms per tick for playback to be under way when the other file is
        // loaded.
        QTest::qWait(250);

        const QString other = dir_.filePath("co.xyz");
        QVERIFY(vxtest::WriteFile(other, "2\n\nC 0 0 0\nO 1.2 0 0\n"));
        s_->scripted().fileNames.push_back(other.toStdString());
        s_->Load.CurrentFileName = other.toStdString();
        SelectLoadEngine(*s_);
        w_->MirrorWindows();
        QTRY_VERIFY(!form);
        // Checked without a retry: the plot must be gone by the time the viewer is.
        QVERIFY(!plot);
        // A copy taken before the wait, so that the comparison below sets old coordinates against
        // current ones. A late tick would bring back the three-atom water in place of these two
        // atoms.
        const std::vector<double> x(s_->Mol.AtomX.begin(), s_->Mol.AtomX.begin() + 2);
        QTest::qWait(300);  // no tick of the closed viewer reaches the model
        QCOMPARE(s_->Mol.MaxAtmNum, 2);
        QCOMPARE(std::vector<double>(s_->Mol.AtomX.begin(), s_->Mol.AtomX.begin() + 2), x);
        QCOMPARE(QString::fromStdString(s_->Load.CurrentFileName), other);
        QVERIFY(!s_->Rebuild.QuietReload);
        QVERIFY(!w_->Action("IRCDataViewer1")->isEnabled());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(IrcViewerWindow)
#include "IrcViewerWindow.moc"
