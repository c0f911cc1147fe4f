// The ONIOM layer window as the user meets it: four carbons loaded,
// Calculations > "ONIOM Layers", atoms clicked in the main view onto the high
// and medium layers (red and green boxes at the next paint), "Reset All to
// High Layer" redrawing at once, "Apply and Find Link Atom" filling the link
// atoms and closing, the boxes gone at the next paint; "Cancel" giving back
// the state of opening.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "UiTestSupport.h"
#include "app/ui/MainWindow.h"
#include "inputs/ui/OniomLayersWindow.h"
#include "render/Overlays.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

namespace {

const char* kOniomChain =
    "HETATM    1  C1  CHN     1      -2.250   0.000   0.000\r\n"
    "HETATM    2  C2  CHN     1      -1.000   0.880   0.000\r\n"
    "HETATM    3  C3  CHN     1       0.250   0.000   0.000\r\n"
    "HETATM    4  C4  CHN     1       1.500   0.880   0.000\r\n"
    "CONECT    1    2\r\n"
    "CONECT    2    1    3\r\n"
    "CONECT    3    2    4\r\n"
    "CONECT    4    3\r\n"
    "END\r\n";

// The boxes of the layer overlay by colour: red (high) and green (medium)
// line vertices.
std::pair<int, int> OniomBoxVertices(const Session& s) {
    int red = 0, green = 0;
    for (const LineVertex& v : OniomLayerMarks(s)) {
        if (v.Color[0] == 1 && v.Color[1] == 0) ++red;
        if (v.Color[0] == 0 && v.Color[1] > 0.8f) ++green;
    }
    return {red, green};
}

}  // namespace

class OniomLayersWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    // Pure red pixels of the view near atom `a`.
    int RedNear(int a) {
        const QImage img = vxtest::GrabViewAtWidgetSize(w_->View());
        const size_t i = size_t(a - 1);
        const QPoint c = vxtest::ProjectToView(*s_, w_->View(), s_->Mol.AtomX[i], s_->Mol.AtomY[i], s_->Mol.AtomZ[i]);
        int n = 0;
        for (int y = c.y() - 40; y <= c.y() + 40; ++y)
            for (int x = c.x() - 40; x <= c.x() + 40; ++x) {
                if (!img.valid(x, y)) continue;
                const QColor p = img.pixelColor(x, y);
                if (p.red() > 200 && p.green() < 50 && p.blue() < 50) ++n;
            }
        return n;
    }

private slots:
    void init() {
        QVERIFY(OpenMainWindow(700, 600));
        const QString path = dir_.filePath("chain.pdb");
        QVERIFY(vxtest::WriteFile(path, kOniomChain));
        w_->CommandLineWakeUp(path);
        QCOMPARE(s_->Mol.MaxAtmNum, 4);
    }
    void cleanup() { CloseMainWindow(); }

    void clickedAtomsGetBoxesAndApplyFindsTheLinks() {
        QCOMPARE(RedNear(1), 0);
        auto* form = vxtest::WindowOpenedBy<TForm48>(*w_, "ONIOMLayers1", "Form48");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QString("ONIOM Layers Specification"));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(form->findChild<QRadioButton*>("RadioButton1")->isChecked());
        QVERIFY(!form->findChild<QRadioButton*>("RadioButton2")->isEnabled());
        QVERIFY(!form->findChild<QComboBox*>("ComboBox2")->isEnabled());
        QVERIFY(s_->PickConsumers.OniomPickMode);
        w_->ChooseMenuItem("ONIOMLayers1");
        QCOMPARE(w_->findChildren<TForm48*>("Form48").size(), qsizetype(1));

        ClickAtom(1);
        vxtest::PressButton(form, "CheckBox1");  // "ONIOM 3 Layer"
        QVERIFY(s_->Outside.OniomThreeLayer);
        vxtest::PressButton(form, "RadioButton2");  // "Medium"
        ClickAtom(2);
        QCOMPARE(ToStrings(s_->Mol.OniomLayer), (StringList{"H", "M", "L", "L"}));
        QCOMPARE(OniomBoxVertices(*s_), std::make_pair(24, 24));
        QVERIFY(RedNear(1) > 20);
        QCOMPARE(RedNear(4), 0);

        auto* charge = form->findChild<QComboBox*>("ComboBox3");
        charge->setCurrentText("-2");
        QCOMPARE(s_->Outside.OniomChargeModel, std::string("-2"));

        const int paints = s_->RepaintCount;
        vxtest::PressButton(form, "Button4");  // "Reset All to High Layer"
        QCOMPARE(ToStrings(s_->Mol.OniomLayer), StringList(4, "H"));
        QCOMPARE(s_->RepaintCount, paints + 1);
        vxtest::PressButton(form, "Button3");  // "Reset All to Low Layer"
        vxtest::PressButton(form, "RadioButton1");
        ClickAtom(3);
        vxtest::PressButton(form, "RadioButton2");
        ClickAtom(2);
        QCOMPARE(ToStrings(s_->Mol.OniomLayer), (StringList{"L", "M", "H", "L"}));
        vxtest::PressButton(form, "Button1");  // "Apply and Find Link Atom"
        QTRY_VERIFY(!w_->findChild<TForm48*>("Form48"));
        QCOMPARE(s_->Mol.OniomLinkAtoms, (StringList{"2", "3", "", "3"}));
        QVERIFY(!s_->PickConsumers.OniomPickMode);
        QCOMPARE(OniomBoxVertices(*s_), std::make_pair(0, 0));
        QCOMPARE(RedNear(3), 0);
    }

    void cancelGivesBackTheStateOfOpening() {
        s_->Outside.OniomMultReal = "9";
        auto* form = vxtest::WindowOpenedBy<TForm48>(*w_, "ONIOMLayers1", "Form48");
        QVERIFY(form);
        QCOMPARE(form->findChild<QComboBox*>("ComboBox4")->currentText(), QString("9"));
        ClickAtom(4);
        vxtest::PressButton(form, "CheckBox1");
        form->findChild<QComboBox*>("ComboBox4")->setCurrentIndex(2);
        QCOMPARE(s_->Outside.OniomMultReal, std::string("3"));
        vxtest::PressButton(form, "Button2");  // "Cancel"
        QTRY_VERIFY(!w_->findChild<TForm48*>("Form48"));
        QCOMPARE(ToStrings(s_->Mol.OniomLayer), StringList(4, "L"));
        QVERIFY(!s_->Outside.OniomThreeLayer);
        QCOMPARE(s_->Outside.OniomMultReal, std::string("9"));
        QVERIFY(!s_->PickConsumers.OniomPickMode);
    }
};

QTEST_MAIN(OniomLayersWindow)
#include "OniomLayersWindow.moc"
