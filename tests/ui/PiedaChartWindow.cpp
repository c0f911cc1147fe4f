// The PIEDA column chart as the user meets it: loading the protein-ligand
// FMO output opens the chart; moving "Interaction of Fragment" to the ligand
// draws its partners' columns (sampled at pixels on the widget and in the
// saved picture), a swatch opens the colour dialog, and "Save As Graphics"
// writes one picture per fragment without the cursor box.
#include <QCheckBox>
#include <QAccessible>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "../TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"
#include "session/Session.h"

using namespace vx;

class PiedaChartWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm110* chart_ = nullptr;

    static QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

    // Fragment 5's column under reference 41: x 91 .. 99, y 200 .. 216,
    // black outline, blue (Etot negative) inside; the ligand's own slot empty.
    static void CheckLigandColumns(const QImage& img) {
        QCOMPARE(At(img, 95, 208), QColor(0, 0, 255));
        QCOMPARE(At(img, 91, 208), QColor(0, 0, 0));
        QCOMPARE(At(img, 99, 208), QColor(0, 0, 0));
        QCOMPARE(At(img, 100, 208), QColor(255, 255, 255));
        QCOMPARE(At(img, 95, 216), QColor(0, 0, 0));   // the last row: outline
        QCOMPARE(At(img, 95, 217), QColor(255, 255, 255));
        for (int x = 451; x <= 459; ++x) QCOMPARE(At(img, x, 205), QColor(255, 255, 255));
    }

private slots:
    void init() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        QVERIFY(OpenMainWindow(700, 600));
        CreateApplicationForms(*w_);  // the colour dialog is made hidden at start
        w_->CommandLineWakeUp(QString::fromStdString(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log").string()));
        chart_ = w_->findChild<TForm110*>("Form110");
        QVERIFY(chart_);
        QVERIFY(QTest::qWaitForWindowExposed(chart_));
        QVERIFY(!s_->Menu.Enabled("LoadFMOoutputout1"));
    }
    void cleanup() {
        chart_ = nullptr;
        CloseMainWindow();
    }

    // Chart and panel, every control shown, fit a laptop screen with the
    // window's frame.
    // In the tall mode the whole chart stays on the screen, scrolled where the
    // screen is too short for it.
    void fitsALaptopScreen() {
        QCOMPARE(vxtest::NotShownWhole(chart_, true), QString());
        chart_->findChild<QCheckBox*>("CheckBox13")->click();  // "Tall Mode"
        QCOMPARE(chart_->findChild<QWidget*>("PaintBox1")->size(), QSize(1000, 774));
        QTRY_COMPARE(vxtest::NotShownWhole(chart_, false), QString());
    }

    void theLigandsPartnersAsColumns() {
        QCOMPARE(chart_->windowTitle(), QString("PIEDA (Pair Interaction Energy Decomposition Analysis) of "
                                                "7JY4_W47_A_702_FMO_5_H.log : Fragment #1 : GLYA1121"));
        chart_->findChild<QScrollBar*>("ScrollBar1")->setValue(41);
        QCOMPARE(chart_->findChild<QLineEdit*>("Edit1")->text(), QString("41"));
        QVERIFY(chart_->windowTitle().endsWith(" : Fragment #41 : LIG"));
        chart_->findChild<QScrollBar*>("ScrollBar4")->setValue(5);
        QCOMPARE(chart_->findChild<QLineEdit*>("Edit5")->text(), QString("-16.873"));
        QWidget* box = chart_->findChild<QWidget*>("PaintBox1");
        QVERIFY(box);
        QCOMPARE(box->size(), QSize(1000, 450));
        CheckLigandColumns(box->grab().toImage().convertToFormat(QImage::Format_RGB32));
        const QImage picture = chart_->ChartPicture();
        QCOMPARE(picture.size(), QSize(1000, 450));
        CheckLigandColumns(picture);
        // The cursor box on fragment 5: a silver frame along the slot's inside.
        QCOMPARE(At(picture, 91, 50), QColor(192, 192, 192));

        // A swatch opens the colour dialog on its colour.
        chart_->findChild<QPushButton*>("Panel3")->click();
        auto* dialog = w_->findChild<QWidget*>("Form117");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Column Chart Color"));
        QCOMPARE(s_->Fmo.Colors.Label1, std::string("Etot (Negative)"));
        QCOMPARE(s_->Fmo.Colors.ScrollBar[2], 255);
    }

    void saveAsGraphicsWritesOnePicturePerFragment() {
        chart_->findChild<QScrollBar*>("ScrollBar1")->setValue(41);
        chart_->findChild<QPushButton*>("Button1")->click();  // "Save As Graphics"
        QVERIFY(s_->Anim.PIEDASelectionActive);
        QCOMPARE(s_->Fmo.Form110->RefFrag, 0);
        auto* capture = w_->findChild<QWidget*>("Form47");
        QVERIFY(capture);
        QTRY_VERIFY(capture->isVisible());
        // While the series waits, "Save As Graphics" is grey and says why.
        auto* save = chart_->findChild<QPushButton*>("Button1");
        QVERIFY(!save->isEnabled() && !save->toolTip().isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(save)->text(QAccessible::Description), save->toolTip());
        auto* folder = capture->findChild<QLineEdit*>("Edit1");
        QCOMPARE(folder->text(), QString("7JY4_W47_A_702_FMO_5_H"));
        const QString out = dir_.filePath("series");
        folder->setText(out);
        emit folder->textEdited(out);
        capture->findChild<QPushButton*>("Button1")->click();  // "Capture and Save"
        const QStringList files = QDir(out).entryList({"*.png"}, QDir::Files);
        QCOMPARE(files.size(), 41);
        for (int n : {1, 41}) {
            const QImage img(QDir(out).filePath(QString("%1.png").arg(n)));
            QCOMPARE(img.size(), QSize(1000, 450));
            // No cursor box on fragment 1 (it would be silver at x 51).
            QCOMPARE(img.pixelColor(51, 50), QColor(255, 255, 255));
        }
        CheckLigandColumns(QImage(QDir(out).filePath("41.png")).convertToFormat(QImage::Format_RGB32));
        capture->close();
        QTRY_VERIFY(!s_->Anim.PIEDASelectionActive);
        QVERIFY(chart_->findChild<QPushButton*>("Button1")->isEnabled());
        chart_->close();
        QTRY_VERIFY(!s_->Fmo.Form110);
        QVERIFY(s_->Menu.Enabled("LoadFMOoutputout1"));
    }
};

QTEST_MAIN(PiedaChartWindow)
#include "PiedaChartWindow.moc"
