// "Residue Sequence Viewer" on the screen: opened from its item after loading
// a six-chain protein, a chosen residue shows yellow in the main view, the
// .rsq file is saved through the scripted dialog, and closing enables the
// item again with the highlight gone at the next paint.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "prep/ui/ResidueSequenceWindow.h"
#include "common/FileText.h"
#include "fmo/fragments/FmoFiles.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Pixels of the highlight: yellow atoms, or green bonds in the wire style.
int HighlightPixels(const QImage& img, bool wire) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (wire ? c.green() > 200 && c.red() < 60 && c.blue() < 60
                     : c.red() > 180 && c.green() > 180 && c.blue() < 90)
                ++n;
        }
    return n;
}

}  // namespace

class ResidueSequenceViewer : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenMainWindow(900, 700)); }
    void cleanup() { CloseMainWindow(); }

    void chooseSaveAndClose() {
        const std::filesystem::path pdb = vxtest::SharedData("pdb/3J6R.pdb");
        if (!std::filesystem::exists(pdb)) QSKIP("shared file pdb/3J6R.pdb absent");
        w_->CommandLineWakeUp(QString::fromStdString(pdb.string()));
        QVERIFY(w_->Action("HighlightPDBResidue")->isEnabled());
        const int plain = HighlightPixels(vxtest::GrabViewAtWidgetSize(w_->View()), s_->Mol.StyleWire);

        auto* form = vxtest::WindowOpenedBy<TForm102>(*w_, "HighlightPDBResidue", "Form102");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("Residue Sequence Viewer"));
        QVERIFY(!w_->Action("HighlightPDBResidue")->isEnabled());
        QVERIFY(s_->Scene.ResidueHighlightActive);
        const QString outside = vxtest::ChildOutside(form, true);
        QVERIFY2(outside.isNull(), qPrintable(outside));
        auto* box = form->findChild<QComboBox*>("ComboBox1");
        QCOMPARE(box->count(), 2868);
        QCOMPARE(form->findChild<QLineEdit*>("Edit3")->text(), QString("3J6R"));

        // The residue of the atom nearest the eye among those well inside
        // the view (no sulphur, whose own colour is a yellow): its name and
        // chain show, and that atom's pixel turns the highlight yellow.
        const Molecule& m = s_->Mol;
        const auto& R = s_->View.ViewRotation;
        const QRect inside = w_->View()->rect().adjusted(20, 20, -20, -20);
        int front = -1;
        double nearest = -1e300;
        QPoint at;
        for (int i = 0; i < m.MaxAtmNum; ++i) {
            const size_t a = size_t(i);
            const double rz = R[2] * m.AtomX[a] + R[6] * m.AtomY[a] + R[10] * m.AtomZ[a];
            if (m.AtomElement[a] == "S" || m.AtomElement[a] == "Du" || rz <= nearest) continue;
            const QPoint p = vxtest::ProjectToView(*s_, w_->View(), m.AtomX[a], m.AtomY[a], m.AtomZ[a]);
            if (!inside.contains(p)) continue;
            nearest = rz;
            front = i;
            at = p;
        }
        QVERIFY(front >= 0);
        int k = 0;
        while (size_t(k) < m.ResSeqPDB.size() && m.ResSeqPDB[size_t(k)] != m.ResidueSeq[size_t(front)].str()) ++k;
        QVERIFY(size_t(k) < m.ResSeqPDB.size());
        // Yellow as lit from any side: red and green alike, blue far below.
        const auto yellow = [](const QColor& c) {
            return c.red() > 100 && std::abs(c.red() - c.green()) < 30 && c.blue() * 3 < c.red();
        };
        QVERIFY(!yellow(vxtest::GrabViewAtWidgetSize(w_->View()).pixelColor(at)));
        box->setCurrentIndex(k);
        QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text().toStdString(), m.ResNamePDB[size_t(k)]);
        QCOMPARE(form->findChild<QLineEdit*>("Edit2")->text().toStdString(), m.HighlightResidueList[size_t(k)]);
        QCOMPARE(s_->Scene.HighlightResidueSeq, m.ResSeqPDB[size_t(k)]);
        const QImage lit = vxtest::GrabViewAtWidgetSize(w_->View());
        QVERIFY2(yellow(lit.pixelColor(at)), qPrintable(lit.pixelColor(at).name()));
        QVERIFY(HighlightPixels(lit, m.StyleWire) >= plain + 10);

        const QString out = dir_.filePath("3J6R.rsq");
        s_->scripted().fileNames.push_back(out.toStdString());
        auto* save = form->findChild<QPushButton*>("Button1");
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(save->isEnabled());
        std::string bytes;
        QVERIFY(ReadWholeFile(out.toStdString(), bytes));
        const RsqContent c = ReadRsq(bytes);
        QVERIFY(c.Valid);
        QCOMPARE(c.ResidueSeq.size(), size_t(2868));

        QPointer<TForm102> alive(form);
        form->close();
        QTRY_VERIFY(alive.isNull());
        QVERIFY(w_->Action("HighlightPDBResidue")->isEnabled());
        QVERIFY(!s_->Scene.ResidueHighlightActive);
        const QImage after = vxtest::GrabViewAtWidgetSize(w_->View());
        QCOMPARE(HighlightPixels(after, s_->Mol.StyleWire), plain);
        QVERIFY(!yellow(after.pixelColor(at)));
    }
};

QTEST_MAIN(ResidueSequenceViewer)
#include "ResidueSequenceViewer.moc"
