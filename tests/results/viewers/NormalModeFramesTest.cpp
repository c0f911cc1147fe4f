// Normal-mode animation frames: the sweep through the rest geometry, the bond
// and arrow orientations, frames made on demand against whole stored frames,
// and frames that no longer fit a replaced model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "io/SessionForLoads.h"
#include "model/FrameState.h"
#include "model/Rebuild.h"
#include "results/viewers/NormalModeFrames.h"
#include "results/viewers/NormalModeViewer.h"
#include "session/Session.h"

using namespace vx;

namespace {

// The CONECT records give the bonds 1-2 and 1-3, each named from both ends. The bit-for-bit test
// below asserts that this makes two bonds, not four.
const StringList kModeFramesWater = {"HETATM    1  O   HOH     1       0.000   0.000   0.000",
                                     "HETATM    2  H   HOH     1       0.960   0.000   0.000",
                                     "HETATM    3  H   HOH     1      -0.240   0.930   0.000",
                                     "CONECT    1    2    3",
                                     "CONECT    2    1",
                                     "CONECT    3    1",
                                     "END"};

// Water loaded, one mode: atom 1 at rest, atoms 2 and 3 moving.
struct ModeFramesWater : vxtest::SaveSession {
    ModeFramesWater() {
        Load(Write("water.pdb", kModeFramesWater));
        s.Vib.VibFrequency = {1600};
        // The outer index is the mode and the inner one the atom, so 0.31 is the X displacement of
        // atom 2. The zeros in all three tables keep atom 1 at rest.
        s.Vib.VibModeDX = {{0, 0.31, -0.17}};
        s.Vib.VibModeDY = {{0, 0.05, 0.42}};
        s.Vib.VibModeDZ = {{0, -0.13, 0.07}};
    }
    void Build(int frames, double amplitude) {
        // Modes are counted from 1 here, while the tables start at 0: mode 1 is row 0.
        s.Frames.VibModeIndex = 1;
        s.Frames.NumFrames = frames;
        s.Frames.VibAmplitude = amplitude;
        std::string why;
        // A failed ASSERT leaves only this function and not the calling test, which would then run
        // on without frames and fail again further down.
        ASSERT_TRUE(MakeAnimationFrames(s, why)) << why;
    }
};

// The stored form of every frame, written out plainly.
struct StoredModeFrames {
    // The outer index is the frame. The inner one is the atom for X, Y and Z, and the bond for the
    // other three.
    std::vector<std::vector<double>> X, Y, Z, Length, Polar, Azimuth;
};

void ModeFramesOrientation(double x, double y, double z, double& len, double& polar, double& azimuth) {
    len = std::sqrt(x * x + y * y + z * z);
    // A vector of no length gets a small divisor in place of zero. The ratio is then 0 / 0.0001 =
    // 0 and the polar angle 90, not NaN.
    const double l = len == 0 ? 0.0001 : len;
    double r = std::sqrt(x * x + y * y);
    // A vector along Z has no direction in the XY plane. The same substitute gives it an azimuth
    // of 90.
    if (r == 0) r = 0.0001;
    // The clamp matters because rounding can push the ratio slightly past 1, where acos returns
    // NaN.
    azimuth = std::acos(std::clamp(x / r, -1.0, 1.0)) * 180 / std::numbers::pi;
    // acos covers 0 to 180 only, so the sign of y picks the half: (0, -1, 0) becomes -90. With y
    // at 0 the angle stays positive, so (-1, 0, 0) gives 180.
    if (y < 0) azimuth = -azimuth;
    polar = std::acos(std::clamp(z / l, -1.0, 1.0)) * 180 / std::numbers::pi;
}

StoredModeFrames StoreModeFrames(const Session& s, int frames, double a) {
    const Molecule& m = s.Mol;
    const VibrationTables& v = s.Vib;
    StoredModeFrames st;
    // The rest geometry sits at this index: 15 frames give 7. An odd count leaves equally many
    // frames on both sides.
    const int mid = (frames - 1) / 2;
    for (int i = 0; i < frames; ++i) {
        std::vector<double> x, y, z, len, pol, azi;
        for (int j = 0; j < m.MaxAtmNum; ++j) {
            // The order of the operations is part of the test, because another grouping could
            // change the last bits and the comparison is exact. The product is already a double
            // when it is divided, so no integer division takes place. With A = 2.3 and 15 frames,
            // atom 2 starts at 2.3 * 0.31 * -7 / 15, about -0.333, from rest.
            x.push_back(m.AtomX[size_t(j)] + a * v.VibModeDX[0][size_t(j)] * (i - mid) / frames);
            y.push_back(m.AtomY[size_t(j)] + a * v.VibModeDY[0][size_t(j)] * (i - mid) / frames);
            z.push_back(m.AtomZ[size_t(j)] + a * v.VibModeDZ[0][size_t(j)] * (i - mid) / frames);
        }
        for (int b = 0; b < m.BondCount; ++b) {
            // BondList holds atom numbers from 1, with one end of each bond in row 0 and the other
            // in row 1; the coordinates are indexed from 0.
            const size_t p = size_t(m.BondList[0][size_t(b)] - 1), q = size_t(m.BondList[1][size_t(b)] - 1);
            double l, po, az;
            // The vector runs from the atom in row 0 to the one in row 1. Swapping them would turn
            // the angles around and leave the length unchanged.
            ModeFramesOrientation(x[q] - x[p], y[q] - y[p], z[q] - z[p], l, po, az);
            len.push_back(l);
            pol.push_back(po);
            azi.push_back(az);
        }
        st.X.push_back(x);
        st.Y.push_back(y);
        st.Z.push_back(z);
        st.Length.push_back(len);
        st.Polar.push_back(pol);
        st.Azimuth.push_back(azi);
    }
    return st;
}

}  // namespace

TEST(NormalModeFrames, OneSweepThroughTheRestGeometry) {
    struct Case {
        int frames;
        double amplitude;
        double firstFraction;  // of A d, at frame 0 (the last is its negative)
    };
    // The fraction is -mid / frames: 5 frames have their middle at 2, which gives -2/5. For that
    // case atom 2 starts at 0.31 * -0.4 = -0.124 in X from rest.
    for (const Case& c : {Case{5, 1.0, -2.0 / 5}, Case{15, 2.5, -7.0 / 15}, Case{401, 0.3, -200.0 / 401}}) {
        ModeFramesWater w;
        w.Build(c.frames, c.amplitude);
        const Molecule& m = w.s.Mol;
        const AnimationFrame* first = AnimationFrameAt(w.s.Frames, m, 0);
        ASSERT_TRUE(first) << c.frames;
        EXPECT_NEAR(first->X[1] - m.AtomX[1], c.amplitude * 0.31 * c.firstFraction, 1e-12) << c.frames;
        EXPECT_NEAR(first->Y[2] - m.AtomY[2], c.amplitude * 0.42 * c.firstFraction, 1e-12) << c.frames;
        const AnimationFrame* last = AnimationFrameAt(w.s.Frames, m, c.frames - 1);
        ASSERT_TRUE(last);
        // Two signs meet here: the displacement is -0.13, and the last frame mirrors the first.
        // With 5 frames and amplitude 1 the result is -0.13 * 2 / 5 = -0.052.
        EXPECT_NEAR(last->Z[1] - m.AtomZ[1], -c.amplitude * -0.13 * c.firstFraction, 1e-12) << c.frames;
        // The middle frame is the model itself, bit for bit.
        const AnimationFrame* mid = AnimationFrameAt(w.s.Frames, m, (c.frames - 1) / 2);
        ASSERT_TRUE(mid);
        for (size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(mid->X[j], m.AtomX[j]);
            EXPECT_EQ(mid->Y[j], m.AtomY[j]);
            EXPECT_EQ(mid->Z[j], m.AtomZ[j]);
        }
        // Valid frames run from 0 to the count less one. The neighbours on both sides give a null
        // pointer, which callers have to check.
        EXPECT_FALSE(AnimationFrameAt(w.s.Frames, m, c.frames));
        EXPECT_FALSE(AnimationFrameAt(w.s.Frames, m, -1));
    }
}

TEST(NormalModeFrames, BondOrientationAndLength) {
    struct Case {
        double x, y, z, polar, azimuth, length;
    };
    // The columns are x, y, z, then polar angle, azimuth and length. The cases cover a bond along
    // Z, a negative y, a negative x with y at zero, and two atoms in the same place.
    for (const Case& c : {Case{0, 0, 1, 0, 90, 1}, Case{0, -1, 0, 90, -90, 1}, Case{-1, 0, 0, 90, 180, 1},
                          Case{0, 0, 0, 90, 90, 0},
                          // Rounding puts z / L just above 1 here.
                          Case{0, 0, 1.3e-154, 0, 90, 1.3e-154}}) {
        // The source is filled by hand, without a session: one bond from the origin to the case's
        // point. All steps are zero, so frame 0 is the rest geometry itself.
        ModeFrameSource src;
        src.Frames = 1;
        src.RestX = {0, c.x};
        src.RestY = {0, c.y};
        src.RestZ = {0, c.z};
        src.StepX = src.StepY = src.StepZ = {0, 0};
        // Unlike BondList in the molecule, these atom indices start at 0.
        src.BondFrom = {0};
        src.BondTo = {1};
        AnimationFrame f;
        // For the last case the square of 1.3e-154 is about 1.7e-308, below the smallest normal
        // double. It loses bits there, and the root comes back a little too short.
        ComputeAnimationFrame(src, 0, f);
        EXPECT_NEAR(f.BondAngles[0][0], c.polar, 1e-9) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(f.BondAngles[1][0], c.azimuth, 1e-9) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(f.BondLength[0], c.length, 1e-12);
        EXPECT_FALSE(std::isnan(f.BondAngles[0][0]) || std::isnan(f.BondAngles[1][0]));
    }
}

TEST(NormalModeFrames, ArrowsOfMovingAndStillAtoms) {
    ModeFramesWater w;
    w.Build(15, 2.0);
    const SceneState& sc = w.s.Scene;
    const Molecule& m = w.s.Mol;
    // Atom 1 does not move: no arrow, its tip at the atom, angles 90 and 90.
    EXPECT_EQ(sc.FrameWork1[0], 0);
    EXPECT_EQ(sc.FrameWork2[0], m.AtomX[0]);
    EXPECT_EQ(sc.BondAnglesFrame[0][0], 90);
    EXPECT_EQ(sc.BondAnglesFrame[1][0], 90);
    // Atom 3: A |d| long, ending at rest + A d.
    const double len = std::sqrt(0.17 * 0.17 + 0.42 * 0.42 + 0.07 * 0.07);
    EXPECT_NEAR(sc.FrameWork1[2], 2 * len, 1e-12);
    // FrameWork2 and FrameWork3 hold the X and Y of the arrow's tip; here the tip lies 2 * 0.42 =
    // 0.84 above the atom's rest position.
    EXPECT_NEAR(sc.FrameWork3[2], m.AtomY[2] + 0.84, 1e-12);
    // The amplitude scales the whole arrow and cancels out of the angle, which is about 81.2
    // degrees.
    EXPECT_NEAR(sc.BondAnglesFrame[0][2], std::acos(0.07 / len) * 180 / std::numbers::pi, 1e-9);
}

TEST(NormalModeFrames, FramesOnDemandEqualStoredFramesBitForBit) {
    ModeFramesWater w;
    const int frames = 15;
    const double a = 2.3;
    w.Build(frames, a);
    ASSERT_EQ(w.s.Mol.BondCount, 2);
    const StoredModeFrames st = StoreModeFrames(w.s, frames, a);
    // Forward, backward and jumping, past the cache's few frames.
    std::vector<int> order;
    // The 38 requests visit each frame at least twice, and 3 and 11 come up again after other
    // frames. A result that depended on the previous request would show.
    for (int i = 0; i < frames; ++i) order.push_back(i);
    for (int i = frames - 1; i >= 0; --i) order.push_back(i);
    for (int i : {3, 11, 3, 0, 14, 7, 11, 2}) order.push_back(i);
    for (int i : order) {
        const AnimationFrame* f = AnimationFrameAt(w.s.Frames, w.s.Mol, i);
        ASSERT_TRUE(f) << i;
        // Comparing vectors of doubles with EXPECT_EQ allows no tolerance, so
        // ComputeAnimationFrame and the plain formulas above have to be changed together.
        EXPECT_EQ(f->X, st.X[size_t(i)]) << i;
        EXPECT_EQ(f->Y, st.Y[size_t(i)]) << i;
        EXPECT_EQ(f->Z, st.Z[size_t(i)]) << i;
        EXPECT_EQ(f->BondLength, st.Length[size_t(i)]) << i;
        EXPECT_EQ(f->BondAngles[0], st.Polar[size_t(i)]) << i;
        EXPECT_EQ(f->BondAngles[1], st.Azimuth[size_t(i)]) << i;
    }
    // The frames are not kept whole.
    EXPECT_LE(w.s.Frames.FrameCacheEntries.size(), 4u);
    EXPECT_TRUE(w.s.Frames.FrameX.empty());
}

TEST(NormalModeFrames, AReplacedModelShowsNoFrameAndClosesTheViewer) {
    ModeFramesWater w;
    ASSERT_TRUE(StartNormalModeViewer(w.s));
    // This reference is good only while the viewer is open. Loading the second molecule below
    // empties Form21, so it is not used after that.
    NormalModeViewerForm& v = *w.s.Playback.Form21;
    // Button3 calculates the frames and Button1 starts playing them; the order matters, as there
    // is nothing to play before the calculation.
    v.Button3Click();
    v.Button1Click();
    ASSERT_TRUE(w.s.Frames.MultiFrameMode);
    ASSERT_TRUE(ShownAnimationFrame(w.s.Frames, w.s.Mol));
    // Atoms moved behind the frames' back: no frame is made for them.
    w.s.Mol.AtomX[2] += 0.5;
    // A mismatch only withholds the frame. The animation itself goes on, and the frame is back
    // once the atom has returned to its place.
    EXPECT_FALSE(ShownAnimationFrame(w.s.Frames, w.s.Mol));
    w.s.Mol.AtomX[2] -= 0.5;
    EXPECT_TRUE(ShownAnimationFrame(w.s.Frames, w.s.Mol));
    // Another molecule loaded: the viewer closes and the animation ends.
    w.Load(w.Write("methane.pdb", {"HETATM    1  C   MOL     1       0.000   0.000   0.000",
                                   "HETATM    2  H   MOL     1       1.090   0.000   0.000", "END"}));
    EXPECT_FALSE(w.s.Playback.Form21);
    EXPECT_FALSE(w.s.Frames.NormalModeViewerOpen);
    EXPECT_FALSE(w.s.Frames.MultiFrameMode);
    EXPECT_FALSE(w.s.Scene.ShowVibVectors);
    EXPECT_FALSE(ShownAnimationFrame(w.s.Frames, w.s.Mol));
}

TEST(NormalModeFrames, ARebuildKeepsTheAnimationOnlyForTheSameAtoms) {
    ModeFramesWater w;
    ASSERT_TRUE(StartNormalModeViewer(w.s));
    w.s.Playback.Form21->Button3Click();
    w.s.Playback.Form21->Button1Click();
    ASSERT_TRUE(w.s.Frames.MultiFrameMode);
    // The same text rebuilt: the frames still fit.
    w.s.Mol.RebuildBuffer = w.s.Mol.PdbRecordList;
    Refresh(w.s);
    EXPECT_TRUE(w.s.Frames.MultiFrameMode);
    EXPECT_TRUE(w.s.Playback.Form21);
    // An atom moved by the rebuilt text: the viewer closes.
    StringList text = w.s.Mol.PdbRecordList;
    // In a PDB atom record the X coordinate takes columns 31 to 38, which is offset 30 and length
    // 8. The new text is also eight characters long, so the columns behind it do not shift.
    for (std::string& line : text)
        if (line.starts_with("HETATM    3")) line.replace(30, 8, "  -0.500");
    w.s.Mol.RebuildBuffer = text;
    Refresh(w.s);
    // The atom count is unchanged, so the moved coordinate alone is what makes the frames unfit.
    ASSERT_EQ(w.s.Mol.MaxAtmNum, 3);
    EXPECT_FALSE(w.s.Frames.MultiFrameMode);
    EXPECT_FALSE(w.s.Playback.Form21);
    EXPECT_FALSE(ShownAnimationFrame(w.s.Frames, w.s.Mol));
}
