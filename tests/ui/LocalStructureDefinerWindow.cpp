// The local structure definer as the user meets it on the protein-ligand
// FMO output: it opens with viewer "# 1", switches to "by FMO Fragment",
// puts the ligand into viewer 1 with the local box drawn around it in the
// main view, and follows the PIEDA chart's synchronisation.
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <array>

#include "../TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "fmo/analysis/PiedaChart.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"
#include "fmo/local/ui/LocalDefinerWindow.h"
#include "render/ui/MainView.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Drives the definer through its own widgets, found by object name, and checks what reaches the
// session: fragment flags, viewer ranges and scene switches. Before a test, init opens a main
// window, loads the FMO log and opens viewer 1, which brings up the definer; the tests then switch
// to fragment mode before they type a fragment number. Expected atoms come from the FMO fragment
// table, so flags and table are compared as ascending atom numbers counted from 1. The box test
// works on pixels instead, comparing the view with the box on and off.
bool Red(const QColor& c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; }

// Flags are indexed from 0 and atoms numbered from 1, so {false, true, true} gives {2, 3}.
std::vector<int> Flagged(const std::vector<bool>& v) {
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]) out.push_back(int(i) + 1);
    return out;
}

// k counts from 1, so fragment 41 is read from FMO_Frag[40]; 0 is not a valid k. The entries are
// text and are sorted after conversion, since as strings "10" would come before "9" and the
// comparison with Flagged depends on order.
std::vector<int> FragmentAtoms(const Session& s, int k) {
    std::vector<int> out;
    for (const std::string& a : s.Fmo.FMO_Frag[size_t(k - 1)]) out.push_back(std::stoi(a));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// QObject has to stay the first base, as moc requires. definer_ is borrowed: it belongs to the
// main window's children and is valid only between init and cleanup.
class LocalStructureDefinerWindow : public QObject, vxtest::MainWindowFixture {
    Q_OBJECT

    TForm105* definer_ = nullptr;

    void OpenViewer(int n) { w_->ChooseMenuItem(QString("LocalStructureViewer%1").arg(n)); }
    // Qt emits textEdited for a user's typing but not for setText, so the signal is emitted by
    // hand to reach the form's handler.
    void Type(const char* box, const QString& text) {
        auto* c = definer_->findChild<QComboBox*>(box);
        QVERIFY(c && c->isEnabled());
        c->lineEdit()->setText(text);
        emit c->lineEdit()->textEdited(text);
    }
    void ByFragment() {
        auto* r = definer_->findChild<QRadioButton*>("RadioGroup1_1");
        QVERIFY(r);
        r->click();
        QVERIFY(s_->Scene.LSVFragmentMode);
    }

private slots:
    // A skip or a failed check here keeps the test function from running, so the tests may use
    // definer_ without looking at it again.
    void init() {
        if (!vxtest::HaveSharedData()) QSKIP("shared data folder absent");
        QVERIFY(OpenMainWindow(700, 600));
        CreateApplicationForms(*w_);
        w_->CommandLineWakeUp(QString::fromStdString(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.log").string()));
        QVERIFY(w_->findChild<TForm110*>("Form110"));
        OpenViewer(1);
        definer_ = w_->findChild<TForm105*>("Form105");
        QVERIFY(definer_);
        QVERIFY(QTest::qWaitForWindowExposed(definer_));
        QVERIFY(s_->Modes.LSVControlOpen);
    }
    void cleanup() {
        // Cleared before the main window closes, so no pointer to one of its forms is left over.
        definer_ = nullptr;
        CloseMainWindow();
    }

    // The window, every control shown, fits a laptop screen with its frame.
    void fitsALaptopScreen() { QCOMPARE(vxtest::NotShownWhole(definer_, true), QString()); }

    void showLocalBoxDrawsTheBoxAroundTheLigand() {
        ByFragment();
        Type("ComboBox9", "41");
        QCOMPARE(Flagged(s_->Mol.LSV1FragMember), FragmentAtoms(*s_, 41));
        QCOMPARE(definer_->findChild<QComboBox*>("ComboBox10")->currentText(), QString("41"));
        QCOMPARE(definer_->findChild<QLineEdit*>("Edit2")->text(), QString::fromStdString(s_->Fmo.FMO_FragName[40]));
        const FmoState::LSVRange& r = s_->Fmo.LSVRanges[0];
        // A box without width would let opposite edges fall together, and the pixel count below
        // would mean nothing.
        QVERIFY(r.MaxX > r.MinX);
        MainView* view = w_->View();
        // The middles of the twelve edges of the box.
        const double mx = (r.MinX + r.MaxX) / 2, my = (r.MinY + r.MaxY) / 2, mz = (r.MinZ + r.MaxZ) / 2;
        // Each pair of loops holds one axis at its middle and takes the four corners of the other
        // two, 3 x 4 = 12 points. A box from 0 to 2, 0 to 4 and 0 to 6 starts with {1, 0, 0}.
        std::vector<std::array<double, 3>> edges;
        for (double a : {r.MinY, r.MaxY})
            for (double b : {r.MinZ, r.MaxZ}) edges.push_back({mx, a, b});
        for (double a : {r.MinX, r.MaxX})
            for (double b : {r.MinZ, r.MaxZ}) edges.push_back({a, my, b});
        for (double a : {r.MinX, r.MaxX})
            for (double b : {r.MinY, r.MaxY}) edges.push_back({a, b, mz});
        // Looks at the 3 x 3 pixels around p, which absorbs a pixel of rounding in the projection;
        // the bounds check allows for points at or beyond the image's border.
        auto redNear = [&](const QImage& img, QPoint p) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (img.rect().contains(p.x() + dx, p.y() + dy) && Red(img.pixelColor(p.x() + dx, p.y() + dy)))
                        return true;
            return false;
        };
        // Taken at widget size so that the points from ProjectToView index its pixels directly,
        // and before the click below removes the box.
        const QImage with = vxtest::GrabViewAtWidgetSize(view);
        definer_->findChild<QCheckBox*>("CheckBox8")->click();  // "Show Local Box" off
        QVERIFY(!s_->Scene.ShowLocalBox);
        const QImage without = vxtest::GrabViewAtWidgetSize(view);
        int drawn = 0;
        for (const auto& e : edges) {
            const QPoint p = vxtest::ProjectToView(*s_, view, e[0], e[1], e[2]);
            // Red counts only if it goes away with the box, so a red atom under an edge is not
            // taken for the box.
            if (redNear(with, p) && !redNear(without, p)) ++drawn;
        }
        // Half of the twelve is enough, as an edge's middle may be hidden, out of view or over
        // something red.
        QVERIFY2(drawn >= 6, qPrintable(QString::number(drawn)));
    }

    // Viewer 2 has its own pair of boxes and its own flags, and is set here while viewer 1 from
    // init is still open.
    void viewerTwoOnFragmentFive() {
        OpenViewer(2);
        ByFragment();
        Type("ComboBox11", "5");
        QCOMPARE(Flagged(s_->Mol.LSV2FragMember), FragmentAtoms(*s_, 5));
        QCOMPARE(definer_->findChild<QComboBox*>("ComboBox12")->currentText(), QString("5"));
    }

    void chartSynchronisationDrivesViewersOneAndTwo() {
        OpenViewer(2);
        ByFragment();
        auto* chart = w_->findChild<TForm110*>("Form110");
        // The bar is set before synchronisation is switched on, so the click itself has to carry
        // the value over. Bar value 7 means fragment 7, which is index 6 in the combo boxes.
        chart->findChild<QScrollBar*>("ScrollBar1")->setValue(7);
        chart->findChild<QCheckBox*>("CheckBox10")->click();  // "Synchronize with Local Structure "
        QVERIFY(s_->Fmo.SyncWithLocalStructure);
        QApplication::processEvents();
        QCOMPARE(definer_->findChild<QComboBox*>("ComboBox9")->currentIndex(), 6);
        QCOMPARE(definer_->findChild<QComboBox*>("ComboBox10")->currentIndex(), 6);
        QVERIFY(definer_->findChild<QCheckBox*>("CheckBox2")->isChecked());
        QVERIFY(definer_->findChild<QCheckBox*>("CheckBox4")->isChecked());
        const std::vector<int> seven = FragmentAtoms(*s_, 7);
        QCOMPARE(Flagged(s_->Mol.LSV1FragMember), seven);
        // Viewer 1 is centred on fragment 7's box.
        double lo = 1e300, hi = -1e300;
        // The centre is the middle of the extent, not the mean: atoms at x = 0, 1 and 5 give 2.5,
        // not 2.
        for (int a : seven) {
            lo = std::min(lo, s_->Mol.AtomX[size_t(a - 1)]);
            hi = std::max(hi, s_->Mol.AtomX[size_t(a - 1)]);
        }
        QCOMPARE(s_->Scene.LocalViewers[0].ViewerCentreX, (lo + hi) / 2);
    }

    void closingClosesTheViewersAndSavesThePlace() {
        OpenViewer(3);
        definer_->move(50, 60);
        QApplication::processEvents();
        // Read while the form still exists; the saved place is that of the frame, title bar
        // included.
        const QRect g = definer_->frameGeometry();
        definer_->close();
        QApplication::processEvents();
        QVERIFY(!s_->Modes.LSVControlOpen);
        QVERIFY(!s_->Fmo.LSVRanges[0].Open);
        // Index 2 is viewer 3, opened above, and index 0 is the viewer from init: closing the
        // definer has to close both.
        QVERIFY(!s_->Fmo.LSVRanges[2].Open);
        QVERIFY(!s_->Fmo.Form105);
        // Both files carry the same entry; the default of -1 makes a missing key show up as a
        // mismatch.
        for (const char* file : {"MultiDisp.ini", "WinPos.ini"})
            QCOMPARE(s_->Ini(file).ReadInteger("LSDefiner", "LSDefiner_L", -1), g.left());
    }
};

QTEST_MAIN(LocalStructureDefinerWindow)
#include "LocalStructureDefinerWindow.moc"
