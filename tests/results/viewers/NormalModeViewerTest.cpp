// "Normal Mode of Vibration Viewer": the opening by the origin of the modes,
// calculating, playing, stepping frame by frame, the image series set-up and
// closing.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "io/SessionForLoads.h"
#include "render/Capture.h"
#include "results/readers/GaussianModes.h"
#include "results/readers/MopacOutput.h"
#include "results/viewers/NormalModeViewer.h"
#include "results/viewers/IrRamanPlot.h"
#include "session/Session.h"

using namespace vx;

namespace {

// Water with three modes and the viewer already open. Everything the viewer reads on opening has
// to be in the tables before the last line of the constructor.
struct ModeViewerWater : vxtest::SaveSession {
    explicit ModeViewerWater(bool fromOutput, bool withIR = true) {
        Load(Write("water.pdb", {"HETATM    1  O   HOH     1       0.000   0.000   0.000",
                                 "HETATM    2  H   HOH     1       0.960   0.000   0.000",
                                 "HETATM    3  H   HOH     1      -0.240   0.930   0.000", "END"}));
        VibrationTables& v = s.Vib;
        v.VibFrequency = {1595.5, 3657.1, 3756};
        // Without this line the intensity list stays empty, which is how the missing IR case is
        // set up.
        if (withIR) v.VibIRIntensity = {1.25, 0.5, 2};
        // All three axes share one table; the rows are modes and the columns atoms. These tests
        // look at controls and flags, not at coordinates, so the directions do not matter.
        v.VibModeDX = v.VibModeDY = v.VibModeDZ = {{0, 0.1, 0.2}, {0.1, 0, 0.3}, {0.2, 0.1, 0}};
        // The unit and note labels follow this flag, so it is set before the viewer opens.
        v.VibModesFromGaussianMopac = fromOutput;
        EXPECT_TRUE(StartNormalModeViewer(s));
    }
    // This dereferences Form21, so it may be called only while the viewer is open.
    NormalModeViewerForm& v() { return *s.Playback.Form21; }
};

}  // namespace

TEST(NormalModeViewer, OpeningShowsTheFirstModeWithTheLabelsOfItsOrigin) {
    struct Case {
        bool fromOutput, withIR;
        const char* unit;
        const char* note;
        const char* ir;
    };
    // The flag alone decides the unit and the note. The intensities alone decide whether the IR
    // box has a value and Button5 can be used.
    for (const Case& c : {Case{false, true, kPunchIRUnit, kModesIncluded, "1.25"},
                          Case{true, true, kOutputIRUnit, kModesExcluded, "1.25"},
                          Case{true, false, kOutputIRUnit, kModesExcluded, ""}}) {
        ModeViewerWater w(c.fromOutput, c.withIR);
        NormalModeViewerForm& v = w.v();
        EXPECT_EQ(v.Label7, c.unit);
        EXPECT_EQ(v.Label9, c.note);
        EXPECT_EQ(v.Edit3, "1595.5");
        EXPECT_EQ(v.Edit4, c.ir);
        EXPECT_EQ(v.Edit5, "not available");
        EXPECT_EQ(v.Edit7, "not available");
        EXPECT_EQ(v.Edit2, "15");
        // The slider counts modes from 1, so its maximum is the number of frequencies.
        EXPECT_EQ(v.ScrollBar1Max, 3);
        EXPECT_EQ(v.Button5Enabled, c.withIR);
        // These four controls work on calculated frames, and none exist until Button3 is clicked.
        EXPECT_FALSE(v.Button1Enabled || v.Button2Enabled || v.Button6Enabled || v.CheckBox2Enabled);
        EXPECT_TRUE(w.s.Frames.NormalModeViewerOpen);
        EXPECT_FALSE(w.s.Menu.Enabled("NormalModeViewer1"));
        EXPECT_FALSE(w.s.Menu.Enabled("MoveAtom"));
    }
}

TEST(NormalModeViewer, CalculatePlayStepAndClose) {
    ModeViewerWater w(false);
    NormalModeViewerForm& v = w.v();
    // Mode 2 is entry 1 of the tables: 3657.1 with intensity 0.5.
    v.ScrollBar1Change(2);
    EXPECT_EQ(v.Edit3, "3657.1");
    EXPECT_EQ(v.Edit4, "0.5");
    v.Button3Click();
    EXPECT_EQ(w.s.Frames.NumFrames, 15);
    // This box names the mode the frames were calculated for, which can differ from the slider's
    // mode later on.
    EXPECT_EQ(v.Edit10, "2");
    EXPECT_TRUE(v.Button1Enabled && v.Button2Enabled && v.Button6Enabled && v.CheckBox2Enabled);
    // Continuous play starts at the rest frame.
    v.Button1Click();
    EXPECT_TRUE(w.s.Frames.MultiFrameMode);
    // With 15 frames the rest geometry is at (15 - 1) / 2 = 7.
    EXPECT_EQ(w.s.Frames.CurrentFrame, 7);
    // Frame by frame from frame 0: numbers from 1, positions about the rest frame.
    v.CheckBox1Click(true);
    // Play has left the current frame at 7. Starting from 0 makes the numbers below easy to
    // follow.
    w.s.Frames.CurrentFrame = 0;
    std::vector<std::string> frame, position;
    // Fourteen clicks lead from frame 0 to the last one, index 14. The fifteenth turns back to
    // index 13 and the sixteenth goes one further.
    for (int k = 0; k < 16; ++k) {
        v.Button1Click();
        frame.push_back(v.Edit8);
        position.push_back(v.Edit9);
    }
    // The frame box shows the index plus 1 and the position box the index less 7. After the first
    // click the index is 1, which gives "2" and "-6".
    EXPECT_EQ(frame[0], "2");
    EXPECT_EQ(frame[1], "3");
    EXPECT_EQ(position[0], "-6");
    EXPECT_EQ(position[1], "-5");
    EXPECT_EQ(frame[13], "15");
    EXPECT_EQ(position[13], "7");
    EXPECT_EQ(frame[14], "14");  // the sweep turns at the last frame
    // A slider moved after the calculation disables "Start / Shift Frame" only.
    v.ScrollBar2Change(9);
    // Position 9 gives 2 * 9 + 1 = 19 frames. The count is odd, so there is a middle frame for the
    // rest geometry.
    EXPECT_EQ(v.Edit2, "19");
    EXPECT_FALSE(v.Button1Enabled);
    EXPECT_TRUE(v.Button2Enabled);
    v.ScrollBar3Change(25);
    // The slider works in tenths: 25 stands for an amplitude of 2.5.
    EXPECT_EQ(v.Edit6, "2.5");
    EXPECT_EQ(w.s.Frames.VibAmplitude, 2.5);
    v.CheckBox2Click(true);
    EXPECT_TRUE(w.s.Scene.ShowVibVectors);
    v.Button2Click();
    EXPECT_FALSE(w.s.Frames.MultiFrameMode);
    // The moved slider has disabled the button, so the test enables it by hand. Playback is then
    // running again, and closing has to stop it.
    v.Button1Enabled = true;
    v.Button1Click();
    v.Button4Click();
    // The form is still read after it has closed, so Button4Click must not destroy it.
    EXPECT_TRUE(v.Closed);
    EXPECT_FALSE(w.s.Frames.MultiFrameMode);
    EXPECT_FALSE(w.s.Scene.ShowVibVectors);
    EXPECT_FALSE(w.s.Frames.NormalModeViewerOpen);
    EXPECT_TRUE(w.s.Menu.Enabled("NormalModeViewer1"));
    EXPECT_TRUE(w.s.Menu.Enabled("MoveAtom"));
}

TEST(NormalModeViewer, ImageSeriesFolderAndCaptureWindow) {
    ModeViewerWater w(false);
    NormalModeViewerForm& v = w.v();
    v.ScrollBar1Change(3);
    v.Button3Click();
    // The mode slider moved after the calculation: the folder names the
    // mode of the frames shown.
    v.ScrollBar1Change(1);
    v.Button6Click();
    ASSERT_TRUE(w.s.Anim.Form47);
    const std::string model = w.s.Load.CurrentFileName;
    // The folder is the model's path without its last four characters, ".pdb", plus the mode
    // number. The slider is at 1 by now, but the frames belong to mode 3.
    EXPECT_EQ(w.s.Anim.Form47->Edit1, model.substr(0, model.size() - 4) + "_Mode-3");
    // Captured frames are numbered from 0, whereas the viewer's own frame box starts at 1.
    EXPECT_EQ(w.s.Anim.Form47->Button1Caption, "Capture Frame No.0");
    EXPECT_TRUE(w.s.Anim.CaptureVibSeries);
    EXPECT_TRUE(w.s.Frames.StopFrameByFrame);
    // Playing and a second capture stay blocked until the capture window closes, which gives both
    // buttons back.
    EXPECT_FALSE(v.Button1Enabled || v.Button6Enabled);
    CloseCaptureWindow(w.s);
    EXPECT_FALSE(w.s.Anim.CaptureVibSeries);
    EXPECT_TRUE(v.Button1Enabled && v.Button6Enabled);
    EXPECT_FALSE(v.CheckBox1);
    // The viewer closing takes the spectrum window along.
    v.Button5Click();
    ASSERT_TRUE(v.Form28);
    // The button stays off while its spectrum window is open, so a second one cannot be started.
    EXPECT_FALSE(v.Button5Enabled);
    CloseNormalModeViewer(w.s);
    EXPECT_FALSE(w.s.Playback.Form21);
}

TEST(NormalModeViewer, RealGaussianAndMopacModesOpenWithTheOutputLabels) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    struct Case {
        const char* file;
        void (*load)(Session&);
    };
    for (const Case& c : {Case{"gaussian/dvb_ir.out", LoadGaussianOutput4NormalMode},
                          Case{"mopac/h2o-force.out", LoadMOPACOutput4NormalMode}}) {
        SCOPED_TRACE(c.file);
        vxtest::SaveSession t;
        // Both readers ask for their file through the dialog, so the name is queued before the
        // reader runs.
        t.s.scripted().fileNames.push_back(vxtest::SharedData(c.file).string());
        c.load(t.s);
        ASSERT_TRUE(t.s.Vib.VibModesFromGaussianMopac);
        ASSERT_FALSE(t.s.Vib.VibFrequency.empty());
        ASSERT_TRUE(StartNormalModeViewer(t.s));
        NormalModeViewerForm& v = *t.s.Playback.Form21;
        EXPECT_EQ(v.Label9, kModesExcluded);
        EXPECT_EQ(v.Label7, kOutputIRUnit);
        // The expected text is made from the loaded table, so the check needs no fixed number for
        // each file.
        EXPECT_EQ(v.Edit3, FloatToStr(t.s.Vib.VibFrequency[0]));
        v.Button3Click();
        // The play button is enabled only if the calculation worked; on failure the last message
        // shown to the user is printed as the reason.
        EXPECT_TRUE(v.Button1Enabled) << (t.s.scripted().messages.empty() ? "" : t.s.scripted().messages.back());
    }
}
