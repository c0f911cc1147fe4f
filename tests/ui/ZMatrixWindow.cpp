// A relaxed PES scan as the user sets it up: ammonia loaded, the Firefly
// dialog's "PES Scan" opening "Z-Matrix and Relaxed PES Scan Options" with the
// model's Z-matrix, a cell clicked (its coordinate shown, its atoms boxed in
// the view), the bond chosen and applied, and the previewed deck a Z-matrix
// deck with the $SURF group; "Cancel" then gives the dialog back.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "UiTestSupport.h"
#include "gamess/GamessDeck.h"
#include "gamess/ui/GamessOptionsWindow.h"
#include "gamess/ui/GamessPreviewWindow.h"
#include "gamess/ui/ZMatrixWindow.h"

using namespace vx;

namespace {

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Press(QWidget* w, const char* button) {
    auto* b = w->findChild<QPushButton*>(button);
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

class ZMatrixWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // Pure red pixels of the view within 40 pixels of a model point.
    int RedNear(double x, double y, double zc) {
        const QImage img = vxtest::GrabViewAtWidgetSize(w_->View());
        const QPoint p = vxtest::ProjectToView(*s_, w_->View(), x, y, zc);
        int n = 0;
        for (int py = p.y() - 40; py <= p.y() + 40; ++py)
            for (int px = p.x() - 40; px <= p.x() + 40; ++px) {
                if (!img.rect().contains(px, py)) continue;
                const QColor c = img.pixelColor(px, py);
                n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    }

private slots:
    void init() {
        const QString pdb = dir_.filePath("ammonia.pdb");
        QVERIFY(vxtest::WriteFile(pdb, "HETATM    1  N   NH3     1       0.000   0.000   0.000  1.00  0.00           N\r\n"
                                       "HETATM    2  H1  NH3     1       1.010   0.000   0.000  1.00  0.00           H\r\n"
                                       "HETATM    3  H2  NH3     1      -0.340   0.950   0.000  1.00  0.00           H\r\n"
                                       "HETATM    4  H3  NH3     1      -0.340  -0.480   0.820  1.00  0.00           H\r\n"
                                       "END\r\n"));
        QDir(dir_.path()).mkdir("ff");
        QVERIFY(OpenMainWindow(600, 500));
        s_->Set.GamessBase = dir_.filePath("ff").toStdString();
        s_->Set.Linux = s_->Set.WineskinApp = false;
        w_->CommandLineWakeUp(pdb);
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
    }
    void cleanup() { CloseMainWindow(); }

    void pesScanCellApplyDeck() {
        TForm12* f = vxtest::WindowOpenedBy<TForm12>(*w_, "Gamess1", "Form12");
        QVERIFY(f);
        Press(f, "Button5");
        auto* z = f->findChild<TForm86*>("Form86");
        QVERIFY(z);
        QVERIFY(QTest::qWaitForWindowExposed(z));
        QCOMPARE(z->windowTitle(), QString("Z-Matrix and Relaxed PES Scan Options"));
        QVERIFY(!f->findChild<QPushButton*>("Button5")->isEnabled());
        QCOMPARE(f->findChild<QComboBox*>("ComboBox4")->currentText(), QString("RSURFACE"));
        QVERIFY(w_->Action("ShowAtomNumber1")->isChecked());

        QTableWidget* grid = z->Grid();
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->horizontalHeaderItem(3)->text(), QString("  Stretch"));
        QCOMPARE(grid->item(3, 1)->text(), QString("H"));
        QCOMPARE(grid->item(3, 6)->text(), QString("2"));
        auto* var1 = z->findChild<QComboBox*>("ComboBox3");
        QCOMPARE(var1->count(), 6);

        // The bond of atom 4: coordinate 4, its atom and references boxed
        // (the red box around its bond reference, the nitrogen).
        const int redBefore = RedNear(0, 0, 0);
        const QRect cell = grid->visualItemRect(grid->item(3, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(z->findChild<QLineEdit*>("Edit1")->text(), QString("4"));
        QVERIFY(s_->Scene.ZMatrixEditing);
        QCOMPARE(s_->Scene.GridPickCount, 3);
        QCOMPARE(s_->Scene.GridPickAtom1, 0);
        QCOMPARE(grid->item(3, 2)->text(), QString("1"));
        QVERIFY2(RedNear(0, 0, 0) > redBefore + 10, qPrintable(QString("%1 red pixels before").arg(redBefore)));

        var1->setCurrentIndex(var1->findText("4"));
        auto* disp1 = z->findChild<QLineEdit*>("Edit2");
        s_->scripted().messages.clear();  // the start-up notes
        QTest::keyClicks(disp1, "0.05");
        Press(z, "Button2");
        QVERIFY2(s_->scripted().messages.empty(), s_->scripted().messages.front().c_str());
        QVERIFY(s_->Gamess.ZMatrixInputReady);

        // The previewed deck is the Z-matrix scan deck.
        Press(f, "Button6");
        QTRY_VERIFY(f->findChild<TForm57*>("Form57"));
        const QByteArray deck = ReadFile(QString::fromStdString(GamessDeckPath(*s_)));
        QVERIFY(deck.contains(" RUNTYP=RSURFACE "));
        QVERIFY(deck.contains("         COORD=ZMT NZVAR=6 "));
        QVERIFY(deck.contains("METHOD=GDIIS"));
        QVERIFY(deck.contains("\r\n         IFREEZ(1)=4\r\n"));
        QVERIFY(deck.contains("\r\n $SURF NDISP1=3 DISP1=0.05 VECT1(4)=1 ORIG1=0\r\n $END\r\n"));
        QVERIFY(deck.contains("\r\n  H       1     1.01000000\r\n"));
        Press(f->findChild<TForm57*>("Form57"), "Button2");

        // "Cancel": the window goes and the dialog is as before the scan.
        Press(z, "Button3");
        QTRY_VERIFY(!f->findChild<TForm86*>("Form86"));
        QVERIFY(!s_->Gamess.Form86);
        QVERIFY(f->findChild<QPushButton*>("Button5")->isEnabled());
        QCOMPARE(f->findChild<QComboBox*>("ComboBox4")->currentText(), QString("OPTIMIZE"));
        QVERIFY(!w_->Action("ShowAtomNumber1")->isChecked());
        QVERIFY(!s_->Scene.ZMatrixConnectivityReady);

        // "PES Scan" again, then the dialog closed: both windows go.
        Press(f, "Button5");
        QVERIFY(f->findChild<TForm86*>("Form86"));
        Press(f, "Button2");
        QTRY_VERIFY(!w_->findChild<TForm12*>("Form12"));
        QVERIFY(!s_->Gamess.Form86);
    }
};

QTEST_MAIN(ZMatrixWindowTest)
#include "ZMatrixWindow.moc"
