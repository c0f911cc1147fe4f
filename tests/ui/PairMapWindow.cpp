// The 2D map as the user meets it: "2D Map" on the chart of the
// protein-ligand output opens 41 x 41 cells, sampled as pixels on the widget;
// a click moves the chart; "Colored Fragment Model" colours the protein in the
// main view; rows 30 - 41 of the extract save as a PNG whose cells carry the
// map's colours.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "../TestSupport.h"
#include "PairMapSupport.h"
#include "UiTestSupport.h"
#include "fmo/analysis/ui/PairMapWindow.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

class PairMapWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm118* map_ = nullptr;

    static QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
    QImage Shown() {
        QWidget* box = map_->findChild<QWidget*>("PaintBox1");
        return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The map's colour of pair (column c, row r) at pitch 4, as drawn now.
    static QColor Cell(const QImage& img, int c, int r) { return img.pixelColor((c - 1) * 4 + 1, (r - 1) * 4 + 1); }

    // Blue-dominant pixels at the atoms of fragment 5 in the main view.
    int BlueAtFragmentFive() {
        const QImage img = vxtest::GrabView(w_->View());
        const qreal dpr = img.devicePixelRatio();
        int blue = 0;
        for (const auto& a : s_->Fmo.FMO_Frag[4]) {
            const int n = std::stoi(a) - 1;
            const QPoint p = vxtest::ProjectToView(*s_, w_->View(), s_->Mol.AtomX[size_t(n)], s_->Mol.AtomY[size_t(n)],
                                                   s_->Mol.AtomZ[size_t(n)]);
            const QColor c = img.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
            blue += c.blue() > c.red() + 30 && c.blue() > c.green() + 30;
        }
        return blue;
    }

private slots:
    void init() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        QVERIFY(OpenMainWindow(700, 600));
        map_ = vxtest::OpenSharedPairMap(*w_);
        QVERIFY(map_);
    }
    void cleanup() {
        map_ = nullptr;
        CloseMainWindow();
    }

    // The map opens inside its screen with every control shown, also when
    // the size it keeps is larger than the screen.
    void fitsItsScreen() {
        QCOMPARE(vxtest::NotShownWhole(map_, false), QString());
        auto* shown = w_->findChild<TForm110*>("Form110")->findChild<QCheckBox*>("CheckBox14");  // "2D Map"
        shown->click();
        QTRY_VERIFY(!w_->findChild<TForm118*>("Form118"));
        s_->Fmo.Form118->Width = s_->Fmo.Form118->Height = 4000;
        shown->click();
        map_ = w_->findChild<TForm118*>("Form118");
        QVERIFY(map_ && QTest::qWaitForWindowExposed(map_));
        QCOMPARE(vxtest::NotShownWhole(map_, false), QString());
    }

    void cellsClickAndFragmentModel() {
        QCOMPARE(map_->windowTitle(), QString("2D Map of FMO Fragment Interaction"));
        QWidget* box = map_->findChild<QWidget*>("PaintBox1");
        QCOMPARE(box->size(), QSize(164, 164));
        const QImage img = Shown();
        QCOMPARE(At(img, 5, 13), QColor(100, 190, 0));     // pair (4, 2): Level -2
        QCOMPARE(At(img, 9, 9), QColor(192, 192, 192));    // the diagonal
        QCOMPARE(At(img, 5, 1), QColor(192, 192, 192));    // pair (2, 1), bonded
        QCOMPARE(At(img, 9, 1), QColor(255, 255, 205));    // pair (3, 1): Level +1
        QCOMPARE(At(img, 7, 13), QColor(192, 192, 192));   // a gap pixel
        QCOMPARE(map_->findChild<QLabel*>("Label18")->text(), QString("    10.000"));

        // The cell of fragments 5 and 41: the chart shows the ligand with
        // GLYA1125 under its cursor.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4 * 4 + 1, 40 * 4 + 1));
        QCOMPARE(map_->findChild<QLineEdit*>("Edit2")->text(), QString("5"));
        QCOMPARE(map_->findChild<QLineEdit*>("Edit3")->text(), QString("41"));
        PiedaChartForm& chart = *s_->Fmo.Form110;
        QCOMPARE(chart.Edit[5].Text, std::string("-16.873"));
        QCOMPARE(s_->FmoData.PIEDAFragName[4], std::string("GLYA1125"));
        QVERIFY(chart.Caption.ends_with(" : Fragment #41 : LIG"));

        // The protein coloured by its interaction with the ligand.
        QCOMPARE(BlueAtFragmentFive(), 0);
        map_->findChild<QCheckBox*>("CheckBox9")->click();
        QVERIFY(s_->Scene.ShowMapFragments);
        w_->View()->update();
        QTRY_VERIFY(BlueAtFragmentFive() > 0);
        map_->close();
        QVERIFY(!chart.CheckBox[14].Checked);
        QVERIFY(!s_->Scene.ShowMapFragments);
    }

    void extractSavesAsPicture() {
        map_->findChild<QCheckBox*>("CheckBox8")->click();  // "Show Partially Extracted Map"
        auto* part = w_->findChild<TForm127*>("Form127");
        QVERIFY(part);
        QVERIFY(QTest::qWaitForWindowExposed(part));
        for (auto [name, text] : {std::pair{"ComboBox3", "30"}, std::pair{"ComboBox4", "41"}}) {
            auto* box = part->findChild<QComboBox*>(name);
            box->setCurrentIndex(box->findText(text));
            emit box->activated(box->currentIndex());
        }
        const QString file = QDir(dir_.path()).filePath("7JY4_W47_A_702_FMO_5_H.log_C1-41_R30-41.png");
        s_->scripted().fileNames.push_back(file.toStdString());
        part->findChild<QPushButton*>("Button1")->click();
        QCOMPARE(QString::fromStdString(s_->scripted().dialogs.back()),
                 QString("Save As PNG|7JY4_W47_A_702_FMO_5_H.log_C1-41_R30-41"));
        const QImage saved = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), QSize(164, 48));
        // The full map outlines the extract; sample cells away from the frame.
        const QImage full = Shown();
        for (int c = 2; c <= 40; c += 3)
            for (int r = 31; r <= 40; ++r)
                QCOMPARE(Cell(saved, c, r - 29), Cell(full, c, r));
        QCOMPARE(Cell(saved, 5, 12), QColor(0, 0, 120));  // fragment 5 with the ligand: under Level -5
    }
};

QTEST_MAIN(PairMapWindow)
#include "PairMapWindow.moc"
