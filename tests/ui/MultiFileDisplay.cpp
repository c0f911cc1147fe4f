// The multi-file display: three PDB files dropped on the controller, "Load
// All and Show" opening three captioned display windows that draw their own
// copies, the main view ending on the third, a click on a window loading its
// file, and the places of the windows kept in MultiDisp.ini.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "common/IniFile.h"
#include "render/ui/MirrorView.h"
#include "render/ui/MultiFileWindows.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Pixels that differ from the background colour.
int DrawnPixels(const QImage& img, const QColor& background) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) > 30)
                ++n;
        }
    return n;
}

}  // namespace

class MultiFileDisplay : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TMultiDisplayWindow* Display(int n) {
        for (auto* w : w_->findChildren<TMultiDisplayWindow*>(QString("Form%1").arg(89 + n),
                                                              Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w;
        return nullptr;
    }

private slots:
    void init() { QVERIFY(OpenMainWindow(600, 500)); }
    void cleanup() { CloseMainWindow(); }

    void threeFilesGiveThreeWindowsAndAClickLoadsOne() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        const QString files[] = {QString::fromStdString(vxtest::SharedData("pdb/00T_ideal_het.pdb").string()),
                                 QString::fromStdString(vxtest::SharedData("pdb/disordered.pdb").string()),
                                 QString::fromStdString(vxtest::SharedData("pdb/ch5plus.pdb").string())};
        s_->Menu.SetChecked("AutoCentering", true);  // each structure about the origin
        auto* form = vxtest::WindowOpenedBy<TForm89>(*w_, "LoadNewinMultiFileDragandDropMode1", "Form89");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Load New in Multi File Drag and Drop Mode"));
        QVERIFY(!w_->Action("LoadNewinMultiFileDragandDropMode1")->isEnabled());
        QCOMPARE(form->findChild<QPushButton*>("Button3")->toolTip(),
                 QString("Positions and sizes of multi display are automatically saved in MultiDisp.ini."));

        // An item that is no file on this machine is ignored.
        vxtest::DropUrls(form, {QUrl::fromLocalFile(files[0]), QUrl("https://example.org/x.pdb")});
        vxtest::DropUrls(form, {QUrl::fromLocalFile(files[1]), QUrl::fromLocalFile(files[2])});
        auto* list = form->List();
        QCOMPARE(list->count(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(list->item(i)->text(), files[i]);

        form->findChild<QPushButton*>("Button1")->click();
        QVERIFY(form->findChild<QPushButton*>("Button1")->isEnabled());
        const char* captions[] = {"00T_ideal_het.pdb", "disordered.pdb", "ch5plus.pdb"};
        const QColor background = QColor::fromRgbF(s_->Set.BG_Red, s_->Set.BG_Green, s_->Set.BG_Blue);
        QImage pictures[3];
        for (int n = 1; n <= 3; ++n) {
            TMultiDisplayWindow* d = Display(n);
            QVERIFY2(d, qPrintable(QString("display window %1").arg(n)));
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QCOMPARE(d->windowTitle(), QString(captions[n - 1]));
            pictures[n - 1] = d->View()->DrawAndRead();
            QVERIFY(!pictures[n - 1].isNull());
            QVERIFY2(DrawnPixels(pictures[n - 1], background) > 50, captions[n - 1]);
        }
        QVERIFY(!Display(4));
        QCOMPARE(s_->Load.CurrentFileName, files[2].toStdString());
        QCOMPARE(s_->Mol.MaxAtmNum, s_->MultiFile.Slot(3).Snapshot.SnapAtomCount);
        QVERIFY(s_->MultiFile.Slot(1).Snapshot.SnapAtomCount != s_->MultiFile.Slot(2).Snapshot.SnapAtomCount);

        // FormPaint of the main view repaints the open windows.
        const int frames = Display(1)->View()->FramesDrawn();
        s_->FormPaint();
        QVERIFY(Display(1)->View()->FramesDrawn() > frames);

        // A style change of the main view leaves the windows as they were.
        w_->ChooseMenuItem("CPK1");
        QVERIFY(s_->Menu.Checked("CPK1"));
        QCOMPARE(Display(1)->View()->DrawAndRead(), pictures[0]);

        // A click on window 2 loads its file; the windows keep their copies.
        MirrorView* view2 = Display(2)->View();
        QTest::mouseClick(view2, Qt::LeftButton, Qt::NoModifier, view2->rect().center());
        QApplication::processEvents();
        QCOMPARE(s_->Load.CurrentFileName, files[1].toStdString());
        QCOMPARE(s_->Mol.MaxAtmNum, s_->MultiFile.Slot(2).Snapshot.SnapAtomCount);
        QVERIFY(Display(1) && Display(2) && Display(3));

        // A moved window keeps its place through the next "Load All and
        // Show" and the close writes it.
        Display(2)->move(300, 260);
        QApplication::processEvents();
        const DispRect moved = s_->MultiFile.Slot(2).Place;
        QCOMPARE(moved.Left, Display(2)->frameGeometry().left());
        form->findChild<QPushButton*>("Button1")->click();
        QApplication::processEvents();
        QVERIFY(Display(2));
        QCOMPARE(Display(2)->frameGeometry().topLeft(), QPoint(moved.Left, moved.Top));
        form->findChild<QPushButton*>("Button3")->click();
        QApplication::processEvents();
        QVERIFY(!s_->MultiFile.Form89);
        QVERIFY(w_->Action("LoadNewinMultiFileDragandDropMode1")->isEnabled());
        for (int n = 1; n <= 3; ++n) QVERIFY(!Display(n));
        IniFile ini(dir_.filePath("MultiDisp.ini").toStdString());
        QCOMPARE(ini.ReadInteger("Disp2", "Disp2_L", 0), moved.Left);
        QCOMPARE(ini.ReadInteger("Disp2", "Disp2_T", 0), moved.Top);
        QCOMPARE(ini.ReadInteger("Disp10", "Disp10_L", 0), 110);
    }
};

QTEST_MAIN(MultiFileDisplay)
#include "MultiFileDisplay.moc"
