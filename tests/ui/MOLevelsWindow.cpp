// The MO level windows as the user meets them: Tools > "MO Levels Graphical
// Viewer" > "Alpha MO", "Load Gaussian" on a real output, the diagram checked
// as a picture, the selected MO moved, the page saved as PostScript and
// rendered by Ghostscript; "Beta MO" on its cream background.
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "orbitals/ui/MOLevelsWindow.h"
#include "session/Session.h"

using namespace vx;

namespace {

QString Shared(const char* name) { return QString::fromStdString(vxtest::SharedData(name).string()); }

bool Is(const QImage& img, int x, int y, const QColor& c) { return img.pixelColor(x, y) == c; }

}  // namespace

class MOLevelsWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    static void Press(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(name);
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QImage Diagram(TMOLevelsWindow* w) { return w->PaintBox()->grab().toImage(); }

private slots:
    void init() { QVERIFY(OpenMainWindow(800, 600)); }
    void cleanup() { CloseMainWindow(); }

    void alphaLevelsOfAGaussianOutput() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        auto* w = vxtest::WindowOpenedBy<TMOLevelsWindow>(*w_, "GaussianMOLevelsGraphicalViewer1", "Form40");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Alpha MO Levels"));
        QVERIFY(!s_->Menu.Enabled("GaussianMOLevelsGraphicalViewer1"));
        QVERIFY(!w->findChild<QPushButton*>("Button4")->isEnabled());

        s_->scripted().fileNames = {Shared("gaussian/dvb_sp.out").toStdString()};
        Press(w, "Button1");
        QCOMPARE(w->findChild<QLineEdit*>("Edit1")->text(), QString("-0.15308"));
        QCOMPARE(w->findChild<QLineEdit*>("Edit2")->toolTip(), QString("HOMO: #35"));
        QCOMPARE(s_->Mol.MaxAtmNum, 20);

        QImage img = Diagram(w);
        QCOMPARE(img.size(), QSize(190, 550));
        QVERIFY(Is(img, 95, 288, Qt::black));   // the HOMO
        QVERIFY(Is(img, 95, 241, Qt::black));   // the LUMO
        QVERIFY(Is(img, 30, 288, Qt::red));     // its marks
        QVERIFY(Is(img, 150, 288, Qt::red));
        QVERIFY(Is(img, 65, 288, Qt::white));   // the end pixel of a mark is not set
        QVERIFY(Is(img, 1, 250, Qt::blue));     // the dotted zero line
        QVERIFY(Is(img, 3, 250, Qt::white));
        QVERIFY(Is(img, 1, 500, QColor(0, 255, 0)));  // the bottom of the range
        QVERIFY(Is(img, 3, 500, Qt::white));
        QVERIFY(Is(img, 2, 0, QColor(0, 255, 255)));  // its top

        w->findChild<QScrollBar*>("ScrollBar1")->setValue(36);
        QCOMPARE(w->findChild<QLineEdit*>("Edit2")->text(), QString("36"));
        img = Diagram(w);
        QVERIFY(Is(img, 30, 241, Qt::red));
        QVERIFY(Is(img, 30, 288, Qt::white));

        // Typing a lone "-" in the range box changes nothing; "-0.5" does.
        auto* from = w->findChild<QComboBox*>("ComboBox1");
        from->setEditText("-");
        QCOMPARE(Diagram(w), img);
        from->setEditText("-0.5");
        QCOMPARE(s_->Orbitals.Form40->fac, 500.0 / 1.5);

        // The page, rendered by Ghostscript.
        from->setEditText("-1.0");
        const QString ps = dir_.filePath("MOLevels.ps");
        s_->scripted().fileNames = {ps.toStdString()};
        Press(w, "Button4");
        QVERIFY(QFile::exists(ps));
        const QString gs = QStandardPaths::findExecutable("gs");
        if (gs.isEmpty()) QSKIP("Ghostscript (gs) is not installed");
        const QString png = dir_.filePath("MOLevels.png");
        QProcess p;
        p.start(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72", "-sPAPERSIZE=a4",
                     "-sOutputFile=" + png, ps});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardError().isEmpty());
        const QImage page(png);
        QCOMPARE(page.size(), QSize(595, 842));
        QVERIFY(Is(page, 145, 429, Qt::black));  // the HOMO on y 412
        QVERIFY(Is(page, 145, 430, Qt::black));
        QVERIFY(Is(page, 110, 430, Qt::white));
        QVERIFY(Is(page, 175, 430, Qt::white));
        QVERIFY(Is(page, 4, 392, Qt::black));  // a dot of the zero line (y 450)
        QVERIFY(Is(page, 3, 392, Qt::white));

        Press(w, "Button2");
        QTRY_VERIFY(!w_->findChild<TMOLevelsWindow*>("Form40"));
        QVERIFY(!s_->Orbitals.Form40);
        QVERIFY(s_->Menu.Enabled("GaussianMOLevelsGraphicalViewer1"));
        QCOMPARE(s_->Orbitals.MOLevelEnergy.size(), size_t(60));
    }

    // The boxes only show: the file name, the bars' values and the orbital's
    // number and eigenvalue are read-only and keep their texts; the bars and
    // the drawing stay as they were.
    void displayBoxesOnlyShow() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        auto* w = vxtest::WindowOpenedBy<TMOLevelsWindow>(*w_, "GaussianMOLevelsGraphicalViewer1", "Form40");
        QVERIFY(w);
        s_->scripted().fileNames = {Shared("gaussian/dvb_sp.out").toStdString()};
        Press(w, "Button1");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QImage img = Diagram(w);
        QCOMPARE(w->findChild<QLineEdit*>("Edit4")->text(), QString("500"));
        for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"}) {
            vxtest::CheckShowsOnly(w->findChild<QLineEdit*>(name));
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(w->findChild<QScrollBar*>("ScrollBar2")->value(), 500);
        QCOMPARE(w->findChild<QScrollBar*>("ScrollBar3")->value(), 0);
        QCOMPARE(w->findChild<QScrollBar*>("ScrollBar1")->value(), 35);
        QCOMPARE(Diagram(w), img);
    }

    void betaWindowIsCreamUntilItHasLevels() {
        auto* w = vxtest::WindowOpenedBy<TMOLevelsWindow>(*w_, "GAMESSGaussianMOLevelsGraphicalViewerBeta1", "Form88");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Beta MO Levels"));
        const QImage img = Diagram(w);
        const QColor cream(255, 251, 240);
        QVERIFY(Is(img, 1, 250, cream));
        QVERIFY(Is(img, 95, 100, cream));
        QVERIFY(!w->findChild<QScrollBar*>("ScrollBar1")->isEnabled());
        w->close();
        QTRY_VERIFY(!s_->Orbitals.Form88);
        QVERIFY(s_->Menu.Enabled("GAMESSGaussianMOLevelsGraphicalViewerBeta1"));
    }
};

QTEST_MAIN(MOLevelsWindowTest)
#include "MOLevelsWindow.moc"
