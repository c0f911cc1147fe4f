// The partition-analysis windows as the user meets them: an output of three
// segments opens the grey chart; "2D Map" shows the segment map, whose cells
// carry the level colours, and its extract saves as a PNG with the same
// colours; the map's "Edit" shows the levels editor that recolours it;
// "Save As Graphics" writes one picture per segment.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "../TestSupport.h"
#include "../fmo/analysis/PaOutput.h"
#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "fmo/analysis/FmoOutputLoader.h"
#include "fmo/analysis/PairMap.h"
#include "fmo/analysis/ui/LevelsEditorWindow.h"
#include "fmo/analysis/ui/MapPainter.h"
#include "fmo/analysis/ui/PairMapWindow.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"
#include "session/Session.h"

using namespace vx;

class PaChartWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm110* chart_ = nullptr;

    QColor Level(int band) const {
        const int c = BandColors(s_->Fmo.Colors)[size_t(band)];
        return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255);
    }
    // The centre of cell (column c, row r) at pitch 4.
    static QColor Cell(const QImage& img, int c, int r) { return img.pixelColor((c - 1) * 4 + 1, (r - 1) * 4 + 1); }

    // Pair (2, 1) Level -2, (3, 1) Level +1, (3, 2) at distance 0 silver.
    void CheckCells(const QImage& img) {
        QCOMPARE(img.size(), QSize(12, 12));
        QCOMPARE(Cell(img, 2, 1), Level(kLevelM2));
        QCOMPARE(Cell(img, 1, 2), Level(kLevelM2));
        QCOMPARE(Cell(img, 3, 1), Level(kLevelP1));
        QCOMPARE(Cell(img, 3, 2), QColor(192, 192, 192));
        QCOMPARE(Cell(img, 2, 2), QColor(192, 192, 192));
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        CreateApplicationForms(*w_);
        const QString file = dir_.filePath("p.out");
        QVERIFY(SaveLines(file.toStdString(), vxtest::PaOutput({})));
        s_->Load.CurrentFileName = file.toStdString();
        LoadGamessOutput4FMO(*s_);
        chart_ = w_->findChild<TForm110*>("Form159");
        QVERIFY(chart_);
        QVERIFY(QTest::qWaitForWindowExposed(chart_));
        QVERIFY(!w_->findChild<TForm110*>("Form110"));
    }
    void cleanup() {
        chart_ = nullptr;
        CloseMainWindow();
    }

    void mapAndExtractCarryTheLevelColours() {
        QCOMPARE(chart_->windowTitle(), QString("PA (Partition Analysis) of p.out : Segment #1 : SEGA"));
        QCOMPARE(chart_->findChild<QWidget*>("Panel1")->palette().color(QPalette::Window), QColor(160, 160, 164));
        chart_->findChild<QCheckBox*>("CheckBox14")->click();  // "2D Map"
        auto* map = w_->findChild<TForm118*>("Form160");
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowExposed(map));
        QCOMPARE(map->windowTitle(), QString("2D Map of FMO Partition Analysis"));
        QCOMPARE(map->findChild<QLabel*>("Label1")->text(), QString("E = EES + EDI + Esolv"));
        QVERIFY(!map->findChild<QCheckBox*>("CheckBox3")->isEnabled());  // "Eij-Ei-Ej": no pair table
        // The map as shown and as a PNG.
        CheckCells(map->findChild<QWidget*>("PaintBox1")->grab().toImage().convertToFormat(QImage::Format_RGB32));
        const QString mapFile = dir_.filePath("map.png");
        QVERIFY(RenderPairMap(s_->Fmo.Form160->Picture()).save(mapFile, "PNG"));
        CheckCells(QImage(mapFile).convertToFormat(QImage::Format_RGB32));

        map->findChild<QCheckBox*>("CheckBox8")->click();  // "Show Partially Extracted Map"
        auto* part = w_->findChild<TForm127*>("Form162");
        QVERIFY(part);
        QVERIFY(QTest::qWaitForWindowExposed(part));
        QCOMPARE(part->windowTitle(), QString("Partially Extracted 2D Map of FMO Partition Analysiis"));
        const QString file = dir_.filePath("p.out_C1-3_R1-3.png");
        s_->scripted().fileNames.push_back(file.toStdString());
        part->findChild<QPushButton*>("Button1")->click();
        QCOMPARE(QString::fromStdString(s_->scripted().dialogs.back()), QString("Save As PNG|p.out_C1-3_R1-3"));
        CheckCells(QImage(file).convertToFormat(QImage::Format_RGB32));

        chart_->close();
        QTRY_VERIFY(!s_->Fmo.Form159);
        QVERIFY(!s_->Fmo.Form160);
        QVERIFY(s_->Menu.Enabled("LoadFMOoutputout1"));
    }

    void editShowsTheSegmentsLevelsEditor() {
        chart_->findChild<QCheckBox*>("CheckBox14")->click();  // "2D Map"
        auto* map = w_->findChild<TForm118*>("Form160");
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowExposed(map));
        map->findChild<QPushButton*>("Button1")->click();  // "Edit"
        auto* e = w_->findChild<TForm161*>("Form161");
        QVERIFY(e);
        QVERIFY(QTest::qWaitForWindowExposed(e));
        QCOMPARE(e->findChild<QLabel*>("Label11")->text(), QString("E = EES + EDI + Esolv"));
        QCOMPARE(e->findChild<QLineEdit*>("Edit7")->text(), QString("-4"));
        // Level_M2 from -4 to -3.5: pair (2, 1), E -4, goes from Level -2 to Level -3.
        auto shown = [map] {
            return map->findChild<QWidget*>("PaintBox1")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(Cell(shown(), 2, 1), Level(kLevelM2));
        e->findChild<QScrollBar*>("ScrollBar7")->setValue(3500);
        QCOMPARE(s_->Fmo.Levels.Set[kTotSet][6], -3.5);
        QCOMPARE(e->findChild<QLineEdit*>("Edit7")->text(), QString("-3.5"));
        QTRY_COMPARE(Cell(shown(), 2, 1), Level(kLevelM3));
        QCOMPARE(Cell(shown(), 3, 1), Level(kLevelP1));
        // Closing the chart takes the editor with it.
        chart_->close();
        QTRY_VERIFY(!s_->Fmo.Form161);
    }

    void saveAsGraphicsWritesOnePicturePerSegment() {
        chart_->findChild<QPushButton*>("Button1")->click();  // "Save As Graphics"
        QVERIFY(s_->Fmo.PACaptureMode);
        auto* capture = w_->findChild<QWidget*>("Form47");
        QVERIFY(capture);
        QTRY_VERIFY(capture->isVisible());
        auto* folder = capture->findChild<QLineEdit*>("Edit1");
        QCOMPARE(folder->text(), QString("p"));
        const QString out = dir_.filePath("series");
        folder->setText(out);
        emit folder->textEdited(out);
        capture->findChild<QPushButton*>("Button1")->click();  // "Capture and Save"
        QCOMPARE(QDir(out).entryList({"*.png"}, QDir::Files), (QStringList{"1.png", "2.png", "3.png"}));
        // Segment 2 seen from segment 1: E -4 hangs below the base line in
        // the negative E colour; no cursor box on segment 1.
        const QImage one = QImage(QDir(out).filePath("1.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(one.size(), QSize(1000, 450));
        QCOMPARE(one.pixelColor(65, 202), QColor(0, 0, 255));
        QCOMPARE(one.pixelColor(51, 50), QColor(255, 255, 255));
        QCOMPARE(s_->Fmo.Form159->RefFrag, 2);
        capture->close();
        QTRY_VERIFY(!s_->Fmo.PACaptureMode);
        QVERIFY(chart_->findChild<QPushButton*>("Button1")->isEnabled());
    }
};

QTEST_MAIN(PaChartWindow)
#include "PaChartWindow.moc"
