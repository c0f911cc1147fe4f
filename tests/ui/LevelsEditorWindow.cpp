// The levels editor as the user meets it over the protein-ligand output: the
// map's "Edit" shows it at its place, a moved bar recolours the map's cells,
// a typed level is rounded to three decimals, a bad one is named in the
// status line, the save writes FMO2DMap.ini; and the partition-analysis
// twin over the same levels.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "../TestSupport.h"
#include "PairMapSupport.h"
#include "UiTestSupport.h"
#include "common/IniFile.h"
#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/LevelsEditor.h"
#include "fmo/analysis/PiedaChart.h"
#include "fmo/analysis/ui/LevelsEditorWindow.h"
#include "fmo/analysis/ui/PairMapWindow.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"
#include "session/Session.h"

using namespace vx;

class LevelsEditorWindowTest : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm118* map_ = nullptr;
    LevelsEditorLink paLink_;

    QImage Shown() {
        QWidget* box = map_->findChild<QWidget*>("PaintBox1");
        return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QColor Cell(const QImage& img, int c, int r) { return img.pixelColor((c - 1) * 4 + 1, (r - 1) * 4 + 1); }
    TForm126* OpenEditor() {
        map_->findChild<QPushButton*>("Button1")->click();  // "Edit"
        auto* e = w_->findChild<TForm126*>("Form126");
        return e && QTest::qWaitForWindowExposed(e) ? e : nullptr;
    }
    static void Type(QLineEdit* edit, const QString& keys) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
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

    void editShowsTheEditorAtItsPlace() {
        QVERIFY(!w_->findChild<TForm126*>("Form126"));
        TForm126* e = OpenEditor();
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), QString("Predefined Levels Editor for FMO 2D Map"));
        QCOMPARE(e->pos(), QPoint(378, 430));
        QCOMPARE(e->findChild<QLabel*>("Label11")->text(), QString("Total Pair Interaction"));
        QCOMPARE(e->findChild<QLabel*>("Label6")->text(), QString("Level_M1"));
        QCOMPARE(e->findChild<QLineEdit*>("Edit10")->text(), QString("-10"));
        QCOMPARE(e->findChild<QScrollBar*>("ScrollBar10")->value(), 10000);
        // The distance box of the map relabels the rows and loads the distances.
        map_->findChild<QCheckBox*>("CheckBox2")->click();
        QCOMPARE(e->findChild<QLabel*>("Label1")->text(), QString("Level_10"));
        QCOMPARE(e->findChild<QLineEdit*>("Edit10")->text(), QString("1"));
        QVERIFY(!e->findChild<QPushButton*>("Button2")->isEnabled());
        map_->findChild<QCheckBox*>("CheckBox2")->click();
        QVERIFY(e->findChild<QPushButton*>("Button2")->isEnabled());
        // "Use Predefined Levels" cleared hides the editor.
        QPointer<TForm126> gone = e;
        map_->findChild<QCheckBox*>("CheckBox7")->click();
        QTRY_VERIFY(!gone || !gone->isVisible());
    }

    void movingRowOneRecoloursTheMap() {
        TForm126* e = OpenEditor();
        QVERIFY(e);
        // A pair of Level +5 (8 to 10 kcal/mol), and "Over Level +5" in yellow.
        s_->Fmo.Colors.Color[size_t(ChartColorIndex("LP6"))] = 0x00FFFF;
        const PairMapForm& m = *s_->Fmo.Form118;
        int c = 0, r = 0;
        for (int j = 0; j < m.Grid.Rows && !c; ++j)
            for (int i = 0; i < m.Grid.Cols && !c; ++i) {
                double v = 0;
                if (m.Grid.At(i, j) == kLevelP5 && PairValue(MapQuantity::Tot, s_->FmoData, i, j, true, v) &&
                    v > 8.001)
                    c = i + 1, r = j + 1;
            }
        QVERIFY(c > 0);
        map_->update();
        const QImage before = Shown();
        const QColor yellow(255, 255, 0);
        QVERIFY(Cell(before, c, r) != yellow);
        auto* bar = e->findChild<QScrollBar*>("ScrollBar1");
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // one large step: 10.1
        QCOMPARE(s_->Fmo.Levels.Set[kTotSet][0], 10.1);
        QCOMPARE(e->findChild<QLineEdit*>("Edit1")->text(), QString("10.1"));
        // Down onto Level_4: it stops one step above, and the pair goes over Level +5.
        bar->setValue(8000);
        QCOMPARE(bar->value(), 8001);
        QCOMPARE(s_->Fmo.Levels.Set[kTotSet][0], 8.001);
        QTRY_COMPARE(Cell(Shown(), c, r), yellow);
        QCOMPARE(Cell(Shown(), 9, 9), Cell(before, 9, 9));  // the diagonal stays silver
        // A bar dragged past its neighbour stops one step short.
        e->findChild<QScrollBar*>("ScrollBar2")->setValue(9000);
        QCOMPARE(e->findChild<QScrollBar*>("ScrollBar2")->value(), 8000);
        QCOMPARE(e->findChild<QLineEdit*>("Edit2")->text(), QString("8"));
    }

    void typedLevelsAndTheSave() {
        TForm126* e = OpenEditor();
        QVERIFY(e);
        auto* edit1 = e->findChild<QLineEdit*>("Edit1");
        Type(edit1, "12.3456");
        QCOMPARE(edit1->text(), QString("12.346"));
        QCOMPARE(e->findChild<QScrollBar*>("ScrollBar1")->value(), 12346);
        QCOMPARE(s_->Fmo.Levels.Set[kTotSet][0], 12.346);
        // Letters never reach the box; a text that is not a number is named.
        auto* edit3 = e->findChild<QLineEdit*>("Edit3");
        Type(edit3, "5a.5.5");
        QCOMPARE(edit3->text(), QString("5.5.5"));
        QVERIFY(e->findChild<QLabel*>("StatusLabel")->text().contains("5.5.5"));
        QCOMPARE(s_->Fmo.Levels.Set[kTotSet][2], 6.0);
        Type(edit3, "7");
        QVERIFY(e->findChild<QLabel*>("StatusLabel")->text().isEmpty());
        QCOMPARE(s_->Fmo.Levels.Set[kTotSet][2], 7.0);
        // The save writes the place and the levels.
        e->findChild<QPushButton*>("Button1")->click();
        IniFile& ini = s_->Ini("FMO2DMap.ini");
        QCOMPARE(ini.ReadFloat("Tot_Levels", "Tot_5", 0), 12.346);
        QCOMPARE(ini.ReadInteger("Position", "Form126_Top", 0), e->y());
        QCOMPARE(ini.ReadString("Comment", "Comment_Levels", ""), std::string("My predefined levels #1"));
        QVERIFY(!ini.SectionExists("Gsol_Levels"));
    }

    void partitionAnalysisTwin() {
        // Until its own map and chart exist, the twin is bound to the PIEDA ones.
        LevelsEditorBinding b = PiedaBinding(*s_);
        b.Link = [this] { return &paLink_; };
        CreateForm161(*s_, b);
        s_->ShowForm("Form161");
        auto* e = w_->findChild<TForm161*>("Form161");
        QVERIFY(e && QTest::qWaitForWindowExposed(e));
        QCOMPARE(e->pos(), QPoint(378, 430));
        QCOMPARE(e->windowTitle(), QString("Predefined Levels Editor for FMO 2D Map"));
        e->findChild<QScrollBar*>("ScrollBar1")->setValue(15000);
        QCOMPARE(s_->Fmo.Levels.Set[kTotSet][0], 15.0);
        IniFile& ini = s_->Ini("FMO2DMap.ini");
        ini.WriteInteger("Position", "Form126_Top", 7);
        e->findChild<QPushButton*>("Button1")->click();
        QCOMPARE(ini.ReadInteger("Position", "Form161_Left", 0), e->x());
        QCOMPARE(ini.ReadInteger("Position", "Form126_Top", 0), 7);
        QCOMPARE(ini.ReadFloat("Tot_Levels", "Tot_5", 0), 15.0);
        e->move(300, 200);
        e->close();
        QCOMPARE(s_->Ini("WinPos.ini").ReadInteger("Form161", "F161_T", 0), 200);
        QCOMPARE(s_->Ini("WinPos.ini").ReadInteger("Form161", "F161_L", 0), 300);
        QVERIFY(s_->Fmo.Form161);
        ReleaseForm161(*s_);
    }
};

QTEST_MAIN(LevelsEditorWindowTest)
#include "LevelsEditorWindow.moc"
