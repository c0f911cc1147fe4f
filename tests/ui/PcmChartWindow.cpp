// The PCM monomer chart as the user meets it: loading the protein-ligand FMO
// output opens it beside the PIEDA chart on sigma(cav); checking "Gsol" draws
// each fragment's solvation energy, sampled on the widget and in the picture
// saved as PNG.
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include "../TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "fmo/analysis/ui/PcmChartWindow.h"
#include "session/Session.h"

using namespace vx;

class PcmChartWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm142* chart_ = nullptr;

    // Gsol at magnification 2: the ligand (fragment 41, -20.301) hangs 41
    // rows below the base line in its slot x 451 .. 459, outlined in black;
    // fragment 3 (0.000) has no column.
    static void CheckGsolColumns(const QImage& img) {
        const QColor negative(153, 0, 255), black(0, 0, 0), white(255, 255, 255);
        QCOMPARE(img.pixelColor(455, 220), negative);
        QCOMPARE(img.pixelColor(451, 220), black);
        QCOMPARE(img.pixelColor(459, 220), black);
        QCOMPARE(img.pixelColor(460, 220), white);
        QCOMPARE(img.pixelColor(455, 240), black);  // the last row: outline
        QCOMPARE(img.pixelColor(455, 241), white);
        QCOMPARE(img.pixelColor(455, 195), white);  // nothing above the base line
        for (int y : {190, 199, 201, 210}) QCOMPARE(img.pixelColor(75, y), white);
    }

private slots:
    void init() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        QVERIFY(OpenMainWindow(700, 600));
        CreateApplicationForms(*w_);
        w_->CommandLineWakeUp(QString::fromStdString(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log").string()));
        chart_ = w_->findChild<TForm142*>("Form142");
        QVERIFY(chart_);
        QVERIFY(QTest::qWaitForWindowExposed(chart_));
    }
    void cleanup() {
        chart_ = nullptr;
        CloseMainWindow();
    }

    void solvationEnergiesAsColumns() {
        QCOMPARE(chart_->windowTitle(), QString("Monomer Surface Areas, Charges and Solute-Solvent Energies "));
        QVERIFY(w_->findChild<QWidget*>("Form110"));
        auto* sigma = chart_->findChild<QCheckBox*>("CheckBox1");
        QVERIFY(sigma->isChecked());
        QCOMPARE(sigma->text(), QString::fromUtf8("\u03c3(cav)"));
        QCOMPARE(chart_->findChild<QLineEdit*>("Edit14")->text(), QString("1"));

        chart_->findChild<QCheckBox*>("CheckBox11")->click();  // "Gsol"
        QVERIFY(!sigma->isChecked());
        QCOMPARE(chart_->findChild<QScrollBar*>("ScrollBar3")->value(), 2);
        QWidget* box = chart_->findChild<QWidget*>("PaintBox1");
        QCOMPARE(box->size(), QSize(1000, 450));
        CheckGsolColumns(box->grab().toImage().convertToFormat(QImage::Format_RGB32));

        // The picture written as PNG, as "Save As Graphics" writes it.
        const QString file = dir_.filePath("gsol.png");
        QVERIFY(s_->Fmo.Form142 && s_->Fmo.Form142->SavePicture);
        QVERIFY(s_->Fmo.Form142->SavePicture(file.toStdString(), true));
        const QImage saved(file);
        QCOMPARE(saved.size(), QSize(1000, 450));
        CheckGsolColumns(saved.convertToFormat(QImage::Format_RGB32));

        // The cursor on the ligand shows its eleven values.
        chart_->findChild<QScrollBar*>("ScrollBar1")->setValue(41);
        QCOMPARE(chart_->findChild<QLineEdit*>("Edit11")->text(), QString("-20.301"));
        QCOMPARE(chart_->findChild<QLineEdit*>("Edit12")->text(), QString("41"));

        chart_->close();
        QTRY_VERIFY(!s_->Fmo.Form142);
        QVERIFY(!s_->FmoData.PCMWindowOpen);
    }
};

QTEST_MAIN(PcmChartWindow)
#include "PcmChartWindow.moc"
