// The Gaussian normal-mode reader: real frequency outputs against Debian's
// cclib, generated outputs of both column layouts and every last-block
// width, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "TestSupport.h"
#include "app/Commands.h"
#include "io/CclibScript.h"
#include "io/SessionForLoads.h"
#include "results/readers/GaussianModes.h"
#include "results/viewers/NormalModeViewer.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

struct ModeSession : vxtest::SaveSession {
    void Run(const fs::path& p) {
        s.scripted().fileNames.push_back(p.string());
        LoadGaussianOutput4NormalMode(s);
    }
    void RunText(const std::string& text) {
        vxtest::WriteText(home / "input.log", text);
        Run(home / "input.log");
    }
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    bool LoggedStart(const std::string& start) const {
        const auto& l = s.log.Lines();
        return std::any_of(l.begin(), l.end(), [&](const std::string& x) { return x.starts_with(start); });
    }
};

// ---- real outputs against cclib ----------------------------------------------

constexpr const char* kModesCclibScript = R"(
import sys
import cclib
with open(sys.argv[1], 'w') as out:
    for path in sys.argv[2:]:
        d = cclib.io.ccread(path)
        ram = getattr(d, 'vibramans', None)
        out.write('file %s %d %d\n' % (path, d.natom, len(d.vibfreqs)))
        for m in range(len(d.vibfreqs)):
            out.write('mode %r %r %r\n' % (d.vibfreqs[m], d.vibirs[m], ram[m] if ram is not None else float('nan')))
            for a in range(d.natom):
                out.write('disp %r %r %r\n' % tuple(d.vibdisps[m][a]))
        for p in d.atomcoords[-1]:
            out.write('atom %r %r %r\n' % (p[0], p[1], p[2]))
)";

struct CclibModes {
    int atoms = 0;
    std::vector<double> freq, ir, raman;
    std::vector<std::vector<std::array<double, 3>>> disp;  // [mode][atom]
    std::vector<std::array<double, 3>> coords;
};

std::map<std::string, CclibModes> ModesCclib(const std::vector<std::string>& files) {
    std::map<std::string, CclibModes> cc;
    const auto out = vxtest::RunCclibScript(kModesCclibScript, files);
    if (!out) return cc;
    CclibModes* cur = nullptr;
    for (const auto& line : *out) {
        std::istringstream w(line);
        std::string kind;
        w >> kind;
        auto triple = [&] {
            std::array<double, 3> p{};
            std::string t;
            for (double& v : p) {
                w >> t;
                v = t == "nan" ? NAN : std::stod(t);
            }
            return p;
        };
        if (kind == "file") {
            std::string path;
            int modes = 0;
            w >> path;
            cur = &cc[fs::path(path).filename().string()];
            w >> cur->atoms >> modes;
        } else if (kind == "mode") {
            const auto p = triple();
            cur->freq.push_back(p[0]);
            cur->ir.push_back(p[1]);
            cur->raman.push_back(p[2]);
            cur->disp.emplace_back();
        } else if (kind == "disp") {
            cur->disp.back().push_back(triple());
        } else if (kind == "atom") {
            cur->coords.push_back(triple());
        }
    }
    return cc;
}

TEST(GaussianModes, RealOutputsMatchCclib) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    struct Case {
        const char* file;
        size_t atoms, modes;
        double first, last;
        bool raman;
        double dispTolerance;  // 0: exactly cclib's
    };
    const Case cases[] = {
        {"dvb_raman.out", 20, 54, 53.1117, 3548.4260, true, 0},
        // cclib reads the five-decimal high-precision section, the reader the ordinary
        // one (0.13500 there is printed 0.13 here).
        {"dvb_ir.out", 20, 54, 53.1981, 3548.3320, false, 0.005 + 1e-12},
        {"irc_point.log", 6, 11, 203.4068, 3632.4814, true, 0},
        {"tms_nmr.log", 17, 45, 55.0721, 3115.8892, false, 0},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) files.push_back(std::string("gaussian/") + c.file);
    const auto cc = ModesCclib(files);
    if (cc.size() != std::size(cases)) GTEST_SKIP() << "Debian's cclib (python3-cclib) is not available";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ModeSession t;
        t.Run(vxtest::SharedData(std::string("gaussian/") + c.file));
        const Session& s = t.s;
        const VibrationTables& v = s.Vib;
        const CclibModes& y = cc.at(c.file);
        ASSERT_EQ(s.Mol.MaxAtmNum, int(c.atoms));
        ASSERT_EQ(v.VibFrequency.size(), c.modes);
        ASSERT_EQ(y.freq.size(), c.modes);
        EXPECT_EQ(v.VibFrequency.front(), c.first);
        EXPECT_EQ(v.VibFrequency.back(), c.last);
        EXPECT_EQ(v.VibFrequency, y.freq);
        EXPECT_EQ(v.VibIRIntensity, y.ir);
        if (c.raman) {
            EXPECT_EQ(v.VibRamanActivity, y.raman);
        } else {
            EXPECT_TRUE(v.VibRamanActivity.empty());
        }
        EXPECT_TRUE(v.VibRotatoryStrength.empty());
        for (size_t m = 0; m < c.modes; ++m)
            for (size_t a = 0; a < c.atoms; ++a) {
                const double got[3] = {v.VibModeDX[m][a], v.VibModeDY[m][a], v.VibModeDZ[m][a]};
                for (int k = 0; k < 3; ++k) {
                    if (c.dispTolerance == 0) {
                        ASSERT_EQ(got[k], y.disp[m][a][size_t(k)]) << m << " " << a;
                    } else {
                        ASSERT_NEAR(got[k], y.disp[m][a][size_t(k)], c.dispTolerance) << m << " " << a;
                    }
                }
            }
        EXPECT_TRUE(t.Logged("Extraction of Normal Mode Vibrations : Done"));
        EXPECT_TRUE(s.Gamess.NormalModesLoaded);
        EXPECT_TRUE(s.Menu.Enabled("NormalModeViewer1"));
        EXPECT_TRUE(s.Menu.Enabled("MOProperties"));  // only its own window greys it
        EXPECT_TRUE(s.Mol.HasStationaryPoint);
        ASSERT_EQ(s.Load.OrientX.size(), c.atoms);
    }
    // The geometry is cclib's last one.
    ModeSession t;
    t.Run(vxtest::SharedData("gaussian/dvb_raman.out"));
    const auto& y = cc.at("dvb_raman.out").coords;
    ASSERT_EQ(y.size(), 20u);
    for (size_t a = 0; a < 20; ++a) {
        EXPECT_EQ(t.s.Load.OrientX[a], y[a][0]);
        EXPECT_EQ(t.s.Load.OrientY[a], y[a][1]);
        EXPECT_EQ(t.s.Load.OrientZ[a], y[a][2]);
    }
    EXPECT_TRUE(t.s.Gaussian.GaussianStandardOrientation);
}

TEST(GaussianModes, NoSymmOutputReadsTheInputOrientation) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    ModeSession t;
    t.Run(vxtest::SharedData("gaussian/irc_point.log"));
    const auto& l = t.s.log.Lines();
    const auto at = std::find(l.begin(), l.end(), "There is no Standard Orientation Coordinates.");
    ASSERT_NE(at, l.end());
    ASSERT_GE(l.end() - at, 3);
    EXPECT_EQ(at[1], "Probably, the calculation was performed with NoSymm.");
    EXPECT_EQ(at[2], "Thus I try to read Input Orientation Coordinates.");
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 6);
    EXPECT_EQ(t.s.Mol.AtomElement[4], "Cl");
}

TEST(GaussianModes, MenuCommandLoadsDivinylbenzene) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    ModeSession t;
    t.s.scripted().fileNames.push_back(vxtest::SharedData("gaussian/dvb_raman.out").string());
    FindCommand("GaussianNormalModeVibViewer1")(t.s);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 20);
    EXPECT_TRUE(t.Logged("Extraction of Normal Mode Vibrations : Done"));
    EXPECT_TRUE(t.s.Menu.Enabled("NormalModeViewer1"));
}

// ---- generated outputs --------------------------------------------------------

struct FreqSpec {
    bool standard = true;  // Gaussian 16, else Gaussian 03
    int atoms = 3;
    int modes = 3;
    bool raman = true, rot = false;
    std::string extra;     // lines after the section's empty line
};

double ModesFreq(int m) { return 100 + 12.3456 * m; }
double Ir(int m) { return 0.5 + m; }
double Raman(int m) { return 2.25 * m; }
double Rot(int m) { return -1.5 + m; }
double ModesDisp(int m, int a, int axis) { return ((m * 7 + a * 3 + axis * 5) % 19 - 9) / 100.0; }

std::string Fixed(double v, int width, int prec) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*.*f", width, prec, v);
    return buf;
}

// A value row: the label, then each value right-aligned to end at column 26 + 23k.
std::string ModesRow(const std::string& label, int m0, int w, const std::function<double(int)>& value) {
    std::string line = label;
    for (int k = 0; k < w; ++k) {
        const std::string v = Fixed(value(m0 + k), 0, 4);
        line.resize(size_t(26 + 23 * k) - v.size(), ' ');
        line += v;
    }
    return line;
}

// The line of mode numbers above a block, each ending at column 23 + 23k.
std::string ModeNumbers(int m0, int w) {
    std::string line;
    for (int k = 0; k < w; ++k) {
        const std::string v = std::to_string(m0 + k + 1);
        line.resize(size_t(23 + 23 * k) - v.size(), ' ');
        line += v;
    }
    return line;
}

// The output of `f`, its frequencies shifted by `shift`; the atoms O, then H,
// or those of the atomic numbers `numbers`.
std::string FreqOutput(const FreqSpec& f, double shift = 0, const std::vector<int>& numbers = {}) {
    auto z = [&](int a) { return numbers.empty() ? (a == 0 ? 8 : 1) : numbers[size_t(a)]; };
    std::ostringstream o;
    o << (f.standard ? " Gaussian 16:  ES64L-G16RevA.03 25-Dec-2016\n" : " Gaussian 03:  AM64L-G03RevD.01 13-Oct-2005\n");
    o << "                         Standard orientation:                         \n"
      << " ---------------------------------------------------------------------\n"
      << " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
      << " Number     Number       Type             X           Y           Z\n"
      << " ---------------------------------------------------------------------\n";
    for (int a = 0; a < f.atoms; ++a) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%7d%11d%12d    %12.6f%12.6f%12.6f\n", a + 1, z(a), 0, 0.9 * a,
                      0.1 * a, -0.05 * a);
        o << buf;
    }
    o << " ---------------------------------------------------------------------\n"
      << " Harmonic frequencies (cm**-1), IR intensities (KM/Mole), Raman scattering\n"
      << " activities (A**4/AMU), depolarization ratios for plane and unpolarized\n"
      << " incident light, reduced masses (AMU), force constants (mDyne/A),\n"
      << " and normal coordinates:\n";
    for (int m0 = 0; m0 < f.modes; m0 += 3) {
        const int w = std::min(3, f.modes - m0);
        o << ModeNumbers(m0, w) << "\n                     A\n";
        o << ModesRow(" Frequencies --", m0, w, [shift](int m) { return ModesFreq(m) + shift; }) << "\n";
        o << ModesRow(" Red. masses --", m0, w, Ir) << "\n";
        o << ModesRow(" IR Inten    --", m0, w, Ir) << "\n";
        if (f.raman) o << ModesRow(" Raman Activ --", m0, w, Raman) << "\n";
        if (f.rot) o << ModesRow(" Rot. str.   --", m0, w, Rot) << "\n";
        o << (f.standard ? "  Atom  AN      X      Y      Z\n" : " Atom AN      X      Y      Z\n");
        for (int a = 0; a < f.atoms; ++a) {
            char buf[32];
            std::snprintf(buf, sizeof buf, f.standard ? "%6d%4d" : "%4d%4d", a + 1, z(a));
            std::string line = buf;
            for (int k = 0; k < w; ++k)
                line += Fixed(ModesDisp(m0 + k, a, 0), 9, 2) + Fixed(ModesDisp(m0 + k, a, 1), 7, 2) +
                        Fixed(ModesDisp(m0 + k, a, 2), 7, 2);
            o << line << "\n";
        }
    }
    o << "\n - Thermochemistry -\n" << f.extra;
    return o.str();
}

void ExpectModes(const Session& s, const FreqSpec& f, double shift = 0) {
    const VibrationTables& v = s.Vib;
    ASSERT_EQ(s.Mol.MaxAtmNum, f.atoms);
    ASSERT_EQ(v.VibFrequency.size(), size_t(f.modes));
    ASSERT_EQ(v.VibRamanActivity.size(), f.raman ? size_t(f.modes) : 0u);
    ASSERT_EQ(v.VibRotatoryStrength.size(), f.rot ? size_t(f.modes) : 0u);
    for (int m = 0; m < f.modes; ++m) {
        const size_t um = size_t(m);
        EXPECT_DOUBLE_EQ(v.VibFrequency[um], ModesFreq(m) + shift);
        EXPECT_DOUBLE_EQ(v.VibIRIntensity[um], Ir(m));
        if (f.raman) {
            EXPECT_DOUBLE_EQ(v.VibRamanActivity[um], Raman(m));
        }
        if (f.rot) {
            EXPECT_DOUBLE_EQ(v.VibRotatoryStrength[um], Rot(m));
        }
        for (int a = 0; a < f.atoms; ++a) {
            const size_t ua = size_t(a);
            ASSERT_DOUBLE_EQ(v.VibModeDX[um][ua], ModesDisp(m, a, 0)) << m << " " << a;
            ASSERT_DOUBLE_EQ(v.VibModeDY[um][ua], ModesDisp(m, a, 1)) << m << " " << a;
            ASSERT_DOUBLE_EQ(v.VibModeDZ[um][ua], ModesDisp(m, a, 2)) << m << " " << a;
        }
    }
}

TEST(GaussianModes, LastBlockWidthsAndBothLayouts) {
    const FreqSpec cases[] = {
        {true, 3, 7, true, false, ""},   // last block of one mode
        {true, 4, 8, false, true, ""},   // two modes; no Raman row, rotatory strengths
        {false, 3, 9, true, false, ""},  // three modes, the older columns
        {false, 2, 1, false, false, ""}, // a single mode
    };
    for (const FreqSpec& f : cases) {
        SCOPED_TRACE(::testing::Message() << f.standard << " " << f.modes);
        ModeSession t;
        vxtest::WriteText(t.home / "f.log", FreqOutput(f));
        t.Run(t.home / "f.log");
        ExpectModes(t.s, f);
        EXPECT_EQ(t.s.Gaussian.GaussianStandardOrientation, f.standard);
    }
}

TEST(GaussianModes, TheFirstOfTwoSectionsIsRead) {
    ModeSession t;
    const FreqSpec f{true, 3, 5, true, false, ""};
    std::string text = FreqOutput(f);
    // A second section (a later job step) with other frequencies.
    const std::string second = FreqOutput(f, 1000);
    text += second.substr(second.find(" Harmonic frequencies"));
    vxtest::WriteText(t.home / "f.log", text);
    t.Run(t.home / "f.log");
    ExpectModes(t.s, f);
}

TEST(GaussianModes, ImaginaryFrequencyLines) {
    const std::pair<std::string, std::string> cases[] = {
        {" ******    1 imaginary frequencies (negative Signs) ******",
         " ******    1 imaginary frequency (negative Sign) ******"},
        {" ******    2 imaginary frequencies (negative Signs) ******",
         " ******    2 imaginary frequencies (negative Signs) ******"},
        {" ******   11 imaginary frequencies (negative Signs) ******",
         " ******   11 imaginary frequencies (negative Signs) ******"},
    };
    for (const auto& [line, logged] : cases) {
        ModeSession t;
        FreqSpec f;
        f.extra = line + "\n";
        vxtest::WriteText(t.home / "f.log", FreqOutput(f));
        t.Run(t.home / "f.log");
        const auto& l = t.s.log.Lines();
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(l[l.size() - 2], logged);
        EXPECT_EQ(l.back(), "Extraction of Normal Mode Vibrations : Done");
    }
}

// Everything a refused load must leave as it was.
struct ModesKept {
    int atoms;
    std::vector<double> freq;
    bool viewer, loaded;
    explicit ModesKept(const Session& s)
        : atoms(s.Mol.MaxAtmNum), freq(s.Vib.VibFrequency), viewer(s.Menu.Enabled("NormalModeViewer1")),
          loaded(s.Gamess.NormalModesLoaded) {}
};

// Loads `text` after a good output of two atoms; the load must be refused
// with `line`, the model and the tables as they were.
void ExpectModesRefused(const std::string& text, const std::string& line) {
    ModeSession t;
    vxtest::WriteText(t.home / "good.log", FreqOutput({true, 2, 2, true, false, ""}));
    t.Run(t.home / "good.log");
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 2);
    const ModesKept before(t.s);
    vxtest::WriteText(t.home / "bad.log", text);
    t.Run(t.home / "bad.log");
    EXPECT_TRUE(t.Logged(line)) << line << "\n" << JoinLines(t.s.log.Lines(), "\n");
    const auto& l = t.s.log.Lines();
    EXPECT_EQ(std::count(l.begin(), l.end(), "Extraction of Normal Mode Vibrations : Done"), 1);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, before.atoms);
    EXPECT_EQ(t.s.Vib.VibFrequency, before.freq);
    EXPECT_EQ(t.s.Gamess.NormalModesLoaded, before.loaded);
}

// A frequency step with no orientation table of its own (dvb_ir.out with a
// "Link1:" step start just before its frequency section) is refused naming
// the section's line and its step's; the output has a standard orientation
// in the earlier step, so nothing says it has none or tries the input
// orientation.
TEST(GaussianModes, AStepWithoutItsOwnOrientationSaysOnlyWhatIsTrue) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    const std::string text = vxtest::ReadAll(vxtest::SharedData("gaussian/dvb_ir.out"));
    const size_t at = text.find(" Harmonic frequencies");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(text[at - 1], '\n');
    // The section's line (from 1) in the output with the step line before it.
    const long long section = std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n') + 2;
    ModeSession t;
    t.Run(vxtest::SharedData("gaussian/dvb_raman.out"));
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 20);
    const ModesKept before(t.s);
    const size_t mark = t.s.log.Count();
    t.RunText(text.substr(0, at) + " Link1:  Proceeding to internal job step number  2.\n" + text.substr(at));
    const StringList since = t.s.log.Since(mark);
    const std::string refusal = "Warning: The frequency section at Line " + std::to_string(section) +
                                " follows no orientation block of its own job step (from Line " +
                                std::to_string(section - 1) + "): the modes have no atoms to lie on.";
    EXPECT_TRUE(t.Logged(refusal)) << refusal << "\n" << JoinLines(since, "\n");
    for (const char* untrue : {"There is no Standard Orientation", "Probably, the calculation was performed",
                                      "Thus I try to read Input Orientation"})
        for (const std::string& l : since) EXPECT_EQ(l.find(untrue), std::string::npos) << l;
    EXPECT_EQ(t.s.Mol.MaxAtmNum, before.atoms);
    EXPECT_EQ(t.s.Vib.VibFrequency, before.freq);
}

// An output whose frequency step reads its input orientation (run with
// NoSymm) after an earlier step with a standard one says so of that step,
// naming its lines.
TEST(GaussianModes, ANoSymmStepAfterAStandardOrientationNamesItsStep) {
    const std::string good = FreqOutput({true, 3, 4, true, false, ""});
    const size_t at = good.find(" Harmonic");
    ASSERT_NE(at, std::string::npos);
    // The step: its start, then the orientation table of the output retitled
    // as an input orientation, then the frequency section.
    const size_t table = good.rfind("Standard orientation:", at);
    ASSERT_NE(table, std::string::npos);
    const size_t tableLine = good.rfind('\n', table) + 1;
    std::string input = good.substr(tableLine, at - tableLine);
    input.replace(input.find("Standard orientation:"), 21, "   Input orientation:");
    const std::string text =
        good.substr(0, at) + " Link1:  Proceeding to internal job step number  2.\n" + input + good.substr(at);
    ModeSession t;
    t.RunText(text);
    EXPECT_TRUE(t.Logged("Extraction of Normal Mode Vibrations : Done")) << JoinLines(t.s.log.Lines(), "\n");
    EXPECT_FALSE(t.Logged("There is no Standard Orientation Coordinates.")) << JoinLines(t.s.log.Lines(), "\n");
    EXPECT_TRUE(t.LoggedStart("There is no Standard Orientation Coordinates in the job step of the frequency section "
                              "at Line "))
        << JoinLines(t.s.log.Lines(), "\n");
}

TEST(GaussianModes, RefusalsKeepModelAndTables) {
    const FreqSpec good{true, 3, 4, true, false, ""};
    const std::string text = FreqOutput(good);
    auto replace = [&](const std::string& from, const std::string& to) { return ReplaceAll(text, from, to); };
    struct Case {
        std::string text, line;
        bool itemsKept;  // false: the not-contained path disables the viewer item
    };
    const std::string cut = text.substr(0, text.rfind("     3   1"));
    std::string garbled = text;
    garbled.replace(garbled.find("     2   1") + 10, 9, "     x.xx");
    const Case cases[] = {
        {cut, "Warning: The displacement rows of the block at Line 27 run past the end of the file.", true},
        {garbled, "Warning: Line 23: the X displacement in columns 14-19 is no number.", true},
        {replace("  Atom  AN", "  Atom AN"), "WARNING: Failed to read Vibrational Vectors", true},
        {replace(" Frequencies --", " Frequencies ---"), "Warning: Loaded file does NOT contain Frequencies.", false},
        {replace(" Gaussian 16:", " Gaussian 17:"), "Warning: No harmonic frequency", false},
        {replace(" Harmonic", " Vibrational"), "Warning: Loaded file does NOT contain Frequencies.", false},
        {replace("Standard orientation:", "Some orientation:"),
         "Warning: The output holds no orientation block (\"Standard orientation:\", \"Z-Matrix orientation:\" or "
         "\"Input orientation:\").",
         true},
        // A mode block's row that is not the atom of the table it lies on.
        {replace("\n     1   8", "\n     1   1"),
         "Warning: Line 22: atom 1 of the mode block at Line 17 has atomic number 1, but atom 1 of the orientation "
         "table at Line 2 has 8.",
         true},
        // The frequency job prints no table of its own: an earlier job's is
        // no ground for its modes.
        {replace(" Harmonic", " Link1:  Proceeding to internal job step number  2.\n Harmonic"),
         "Warning: The frequency section at Line 12 follows no orientation block of its own job step (from Line "
         "11): the modes have no atoms to lie on.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ModeSession t;
        vxtest::WriteText(t.home / "good.log", FreqOutput({true, 2, 2, true, false, ""}));
        t.Run(t.home / "good.log");
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 2);
        const ModesKept before(t.s);
        vxtest::WriteText(t.home / "bad.log", c.text);
        t.Run(t.home / "bad.log");
        EXPECT_TRUE(t.Logged(c.line));
        const auto& l = t.s.log.Lines();
        EXPECT_EQ(std::count(l.begin(), l.end(), "Extraction of Normal Mode Vibrations : Done"), 1);
        EXPECT_EQ(t.s.Mol.MaxAtmNum, before.atoms);
        EXPECT_EQ(t.s.Vib.VibFrequency, before.freq);
        if (c.itemsKept) {
            EXPECT_EQ(t.s.Menu.Enabled("NormalModeViewer1"), before.viewer);
        } else {
            EXPECT_FALSE(t.s.Menu.Enabled("NormalModeViewer1"));
            EXPECT_FALSE(t.s.Gamess.NormalModesLoaded);
        }
    }
}

// A real frequency output cut just before a block: the blocks before the cut
// are whole, but without the empty line that closes the section the output is
// refused, naming its last line and the modes read.
TEST(GaussianModes, AnOutputCutBetweenBlocksIsRefused) {
    const fs::path file = vxtest::SharedData("gaussian/dvb_raman.out");
    if (!fs::exists(file)) GTEST_SKIP() << "gaussian/dvb_raman.out is not in the shared data";
    const std::string text = vxtest::ReadAll(file);
    // The start of the line of mode numbers above each "Frequencies --" line.
    std::vector<size_t> blockStarts;
    for (size_t at = text.find(" Frequencies --"); at != std::string::npos; at = text.find(" Frequencies --", at + 1)) {
        size_t k = text.rfind('\n', at - 1);
        k = text.rfind('\n', k - 1);
        blockStarts.push_back(text.rfind('\n', k - 1) + 1);
    }
    ASSERT_EQ(blockStarts.size(), 18u);
    {
        ModeSession t;
        t.Run(file);
        EXPECT_EQ(t.s.Vib.VibFrequency.size(), 54u);
        EXPECT_TRUE(t.Logged("Extraction of Normal Mode Vibrations : Done"));
    }
    for (const size_t block : {1, 9, 17}) {
        SCOPED_TRACE(block);
        const std::string cut = text.substr(0, blockStarts[block]);
        ExpectModesRefused(cut, "Warning: Line " + std::to_string(std::count(cut.begin(), cut.end(), '\n')) +
                                    ": the output ends within the frequency section, after " +
                                    std::to_string(3 * block) +
                                    " modes and before the empty line that closes it; it was cut.");
    }
}

}  // namespace

TEST(GaussianModes, AnOrientationBlockWithoutItsTitleLineKeepsAtomOne) {
    const std::string dashes = " ---------------------------------------------------------------------";
    const std::string atoms[] = {"      1          8           0        0.000000    0.000000    0.117300",
                                 "      2          1           0        0.000000    0.757200   -0.469200"};
    for (bool title : {true, false}) {
        std::vector<std::string> text = {"                         Standard orientation:", dashes};
        if (title) text.push_back(" Center     Atomic      Atomic             Coordinates (Angstroms)");
        text.push_back(" Number     Number       Type             X           Y           Z");
        text.push_back(dashes);
        text.insert(text.end(), std::begin(atoms), std::end(atoms));
        text.push_back(dashes);
        const std::vector<std::string_view> lines(text.begin(), text.end());
        OutputAtoms got;
        std::string why;
        ASSERT_TRUE(ParseGaussianOrientationBlock(lines, 0, got, why)) << why;
        ASSERT_EQ(got.Element.size(), 2u) << title;
        EXPECT_EQ(got.Element[0], "O") << title;
        EXPECT_DOUBLE_EQ(got.Y[1], 0.7572) << title;
    }
}

namespace {

// The lines of a text, each with its line break.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l;
    return t;
}

}  // namespace

// The orientation table holds the atoms the output states ("NAtoms=") and
// every mode block lists; the blocks number their modes 1, 2, ... up to at
// most 3N. A block repeated or out of order, a row dropped or a mode past 3N
// is refused with its line.
TEST(GaussianModes, TablesAndBlocksHeldToTheirCounts) {
    // Three atoms, four modes: the orientation table on lines 2-10, the
    // blocks' number lines 15 and 25.
    const std::vector<std::string> good = TextLines(FreqOutput({true, 3, 4, true, false, ""}));
    const std::string natoms = " NAtoms=      3 NQM=        3 NQMF=       0 NMMI=      0 NMMIF=      0\n";
    auto with = [&](std::initializer_list<std::pair<size_t, std::string>> inserts, size_t drop) {
        std::vector<std::string> l = good;
        if (drop) l.erase(l.begin() + std::ptrdiff_t(drop - 1));
        for (auto it = std::rbegin(inserts); it != std::rend(inserts); ++it)
            l.insert(l.begin() + std::ptrdiff_t(it->first - 1), it->second);
        return Joined(l);
    };
    std::vector<std::string> repeated = good, swapped = good;
    repeated.insert(repeated.begin() + 24, good.begin() + 14, good.begin() + 24);
    std::rotate(swapped.begin() + 14, swapped.begin() + 24, swapped.begin() + 34);
    const std::vector<std::string> over = TextLines(FreqOutput({true, 2, 7, true, false, ""}));
    struct Case {
        const char* what;
        std::string text, line;
    } cases[] = {
        {"a row dropped, NAtoms= after the table", with({{10, natoms}}, 8),
         "Warning: The orientation table at Line 2: \"NAtoms=\" at Line 10 states 3 atoms, but the file holds 2."},
        {"a row dropped, NAtoms= before the table", with({{2, natoms}}, 8),
         "Warning: The orientation table at Line 3: \"NAtoms=\" at Line 2 states 3 atoms, but the file holds 2."},
        {"a row dropped, no NAtoms=", with({}, 8),
         "Warning: Line 21: the mode block at Line 16 lists more than 2 atoms, but the orientation table at Line 2 "
         "holds 2."},
        {"a block row dropped", with({}, 24),
         "Warning: Line 22: the mode block at Line 17 lists 2 atoms, but the orientation table at Line 2 holds 3."},
        {"the first block repeated", Joined(repeated),
         "Warning: Line 25: the block's modes are numbered 1-3, but the 3 modes before it call for mode 4 next: a "
         "block repeated or out of sequence."},
        {"the blocks swapped", Joined(swapped),
         "Warning: Line 15: the block's modes are numbered 4, but the 0 modes before it call for mode 1 next: a "
         "block repeated or out of sequence."},
        {"seven modes of two atoms", Joined(over),
         "Warning: Line 32: mode 7 lies past the 6 modes (3 x 2 atoms) of the orientation table at Line 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectModesRefused(c.text, c.line);
    }
    // The stated count of the table itself loads.
    ModeSession t;
    vxtest::WriteText(t.home / "f.log", with({{11, natoms}}, 0));
    t.Run(t.home / "f.log");
    ExpectModes(t.s, {true, 3, 4, true, false, ""});
}

// Real outputs damaged as a file copied or cut by hand is: the blocks of
// divinylbenzene's section written twice, a row of the orientation table of
// tetramethylsilane dropped.
TEST(GaussianModes, RealOutputsWithBlocksRepeatedOrARowDroppedAreRefused) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    std::vector<std::string> ir = TextLines(vxtest::ReadAll(vxtest::SharedData("gaussian/dvb_ir.out")));
    // The ordinary section: the line of numbers above its first
    // "Frequencies --" row up to the empty line that closes it.
    size_t first = 0;
    while (first < ir.size() && !(ir[first].find(" Frequencies --") == 0 && ir[first].find("---") == std::string::npos))
        ++first;
    ASSERT_LT(first, ir.size());
    first -= 2;
    size_t close = first;
    while (close < ir.size() && ir[close] != "\n") ++close;
    ir.insert(ir.begin() + std::ptrdiff_t(close), ir.begin() + std::ptrdiff_t(first), ir.begin() + std::ptrdiff_t(close));
    ExpectModesRefused(Joined(ir),
                       "Warning: Line " + std::to_string(close + 1) +
                           ": the block's modes are numbered 1-3, but the 54 modes before it call for mode 55 next: "
                           "a block repeated or out of sequence.");

    // The standard orientation of tetramethylsilane's frequency job, a row
    // dropped.
    std::vector<std::string> tms = TextLines(vxtest::ReadAll(vxtest::SharedData("gaussian/tms_nmr.log")));
    size_t h = tms.size();
    for (size_t k = 0; k < tms.size() && tms[k].find("Harmonic frequencies") == std::string::npos; ++k)
        if (tms[k].find("Standard orientation:") != std::string::npos) h = k;
    ASSERT_LT(h, tms.size());
    tms.erase(tms.begin() + std::ptrdiff_t(h + 8));
    size_t stated = h;
    while (tms[stated].find("NAtoms=") == std::string::npos) ++stated;
    ExpectModesRefused(Joined(tms), "Warning: The orientation table at Line " + std::to_string(h + 1) +
                                        ": \"NAtoms=\" at Line " + std::to_string(stated + 1) +
                                        " states 17 atoms, but the file holds 16.");
}

namespace {

// The line (from 1) at offset `at` of a text.
size_t TextLineOf(const std::string& text, size_t at) {
    return size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
}

// The text with the value field of `row` (the first line from `from` on that
// starts so) in column `column` (from 0) filled with eleven asterisks, as
// Gaussian prints a number too wide for its field; the offset of the row.
size_t OverflowField(std::string& text, const std::string& row, size_t from, int column) {
    const size_t at = text.find("\n" + row, from) + 1;
    size_t p = text.find("--", at) + 2;
    for (int c = 0; c <= column; ++c) {
        p = text.find_first_not_of(' ', p);
        if (c < column) p = text.find(' ', p);
    }
    const size_t end = text.find_first_of(" \n", p);
    text.replace(end - 11, 11, "***********");
    return at;
}

// The warning line of a value Gaussian printed as asterisks at `at` of `text`.
std::string OverflowWarning(const std::string& text, size_t at, const std::string& what, int mode) {
    return "Warning: Line " + std::to_string(TextLineOf(text, at)) + ": the " + what + " of mode " +
           std::to_string(mode) + " is printed as asterisks (too large for its field); it is not available.";
}

}  // namespace

// A Z-matrix dummy atom (-1) and a periodic job's translation vector (-2) are
// no atoms: the modes road holds the atoms that "NAtoms=" counts and the mode
// blocks list.
TEST(GaussianModes, DummyAndTranslationRowsAreNoAtoms) {
    const FreqSpec f{true, 3, 4, true, false, ""};
    const std::string first = "      1          8           0";
    for (const char* row : {"      4         -1           0        0.000000    0.000000    1.000000\n",
                            "      4         -2           0        5.000000    0.000000    0.000000\n"}) {
        SCOPED_TRACE(row);
        std::string text = FreqOutput(f);
        text.insert(text.find('\n', text.find(first)) + 1, row);
        text.insert(text.find(" Harmonic"), " NAtoms=      3 NActive=      3 NUniq=      3 SFac= 1.00D+00\n");
        ModeSession t;
        t.RunText(text);
        ExpectModes(t.s, f);
    }
    for (const fs::path& file :
         vxtest::SharedRepros({"bad/gaussian-zmatrix-dummy-atom.log", "bad/gaussian-translation-vector.log"})) {
        SCOPED_TRACE(file);
        ModeSession t;
        t.Run(file);
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 6) << JoinLines(t.s.log.Lines(), "\n");
        EXPECT_EQ(t.s.Vib.VibFrequency.size(), 11u);
        EXPECT_TRUE(t.Logged("Extraction of Normal Mode Vibrations : Done"));
    }
}

// An IR intensity or a Raman activity that Gaussian printed as asterisks
// (too wide for its field) is not known: the modes load, the value is shown
// as not available, and a warning line names it.
TEST(GaussianModes, OverflowedIntensitiesAreNotAvailable) {
    const FreqSpec f{true, 3, 4, true, false, ""};
    std::string text = FreqOutput(f);
    const size_t ir = OverflowField(text, " IR Inten    --", 0, 1);
    const size_t raman = OverflowField(text, " Raman Activ --", text.find(" Frequencies --", ir), 0);
    ModeSession t;
    t.RunText(text);
    ASSERT_EQ(t.s.Vib.VibFrequency.size(), 4u) << JoinLines(t.s.log.Lines(), "\n");
    EXPECT_TRUE(t.Logged(OverflowWarning(text, ir, "IR intensity", 2)));
    EXPECT_TRUE(t.Logged(OverflowWarning(text, raman, "Raman activity", 4)));
    EXPECT_TRUE(t.Logged("Extraction of Normal Mode Vibrations : Done"));
    for (size_t m = 0; m < 4; ++m) {
        EXPECT_EQ(std::isnan(t.s.Vib.VibIRIntensity[m]), m == 1) << m;
        EXPECT_EQ(std::isnan(t.s.Vib.VibRamanActivity[m]), m == 3) << m;
        if (m != 1) {
            EXPECT_DOUBLE_EQ(t.s.Vib.VibIRIntensity[m], Ir(int(m)));
        }
        EXPECT_DOUBLE_EQ(t.s.Vib.VibFrequency[m], ModesFreq(int(m)));
    }
    // The viewer shows them as not available.
    ASSERT_TRUE(StartNormalModeViewer(t.s));
    NormalModeViewerForm& v = *t.s.Playback.Form21;
    EXPECT_EQ(v.Edit4, FloatToStr(Ir(0)));
    v.ScrollBar1Change(2);
    EXPECT_EQ(v.Edit4, "not available");
    v.ScrollBar1Change(4);
    EXPECT_EQ(v.Edit4, FloatToStr(Ir(3)));
    EXPECT_EQ(v.Edit5, "not available");

    // A frequency is no auxiliary value: asterisks there refuse the output.
    std::string freq = FreqOutput(f);
    const size_t at = OverflowField(freq, " Frequencies --", 0, 2);
    ExpectModesRefused(freq, "Warning: Line " + std::to_string(TextLineOf(freq, at)) +
                                 ": the frequency \"***********\" is no number.");

    // A real Raman output with its first IR intensity overflowed.
    const fs::path real = vxtest::SharedData("gaussian/dvb_raman.out");
    if (!fs::exists(real)) GTEST_SKIP() << "gaussian/dvb_raman.out is not in the shared data";
    ModeSession whole;
    whole.Run(real);
    ASSERT_EQ(whole.s.Vib.VibFrequency.size(), 54u);
    std::string damaged = vxtest::ReadAll(real);
    const size_t row = OverflowField(damaged, " IR Inten    --", 0, 0);
    ModeSession r;
    r.RunText(damaged);
    ASSERT_EQ(r.s.Vib.VibFrequency.size(), 54u) << JoinLines(r.s.log.Lines(), "\n");
    EXPECT_TRUE(r.Logged(OverflowWarning(damaged, row, "IR intensity", 1)));
    EXPECT_TRUE(std::isnan(r.s.Vib.VibIRIntensity[0]));
    EXPECT_TRUE(std::equal(r.s.Vib.VibIRIntensity.begin() + 1, r.s.Vib.VibIRIntensity.end(),
                           whole.s.Vib.VibIRIntensity.begin() + 1));
    EXPECT_EQ(r.s.Vib.VibRamanActivity, whole.s.Vib.VibRamanActivity);
    EXPECT_EQ(r.s.Vib.VibModeDX, whole.s.Vib.VibModeDX);
}

// Values printed as asterisks give one warning line for each kind of value,
// naming its modes, before the model's "Done".
TEST(GaussianModes, OverflowedValuesOfOneKindGiveOneLine) {
    struct Case {
        std::vector<int> modes;  // from 1
        std::string named;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "1-12"},
        {{1, 2, 5, 12}, "1-2, 5, 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        std::string text = FreqOutput({true, 5, 12, true, false, ""});
        size_t first = text.size();
        for (int m : c.modes) {
            size_t block = 0;
            for (int b = 0; b <= (m - 1) / 3; ++b) block = text.find(" Frequencies --", block + 1);
            first = std::min(first, OverflowField(text, " Raman Activ --", block, (m - 1) % 3));
        }
        ModeSession t;
        t.RunText(text);
        ASSERT_EQ(t.s.Vib.VibRamanActivity.size(), 12u) << JoinLines(t.s.log.Lines(), "\n");
        for (size_t m = 0; m < 12; ++m)
            EXPECT_EQ(std::isnan(t.s.Vib.VibRamanActivity[m]),
                      std::count(c.modes.begin(), c.modes.end(), int(m) + 1) == 1) << m;
        const auto& l = t.s.log.Lines();
        const std::string line = "Warning: the Raman activities of modes " + c.named +
                                 " are printed as asterisks (too large for their fields, from Line " +
                                 std::to_string(TextLineOf(text, first)) + " on); they are not available.";
        EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("Warning"); }), 1)
            << JoinLines(l, "\n");
        const auto warned = std::find(l.begin(), l.end(), line);
        ASSERT_NE(warned, l.end()) << line << "\n" << JoinLines(l, "\n");
        EXPECT_NE(std::find(warned, l.end(), "Done"), l.end());
    }
}

// The modes lie on the atoms of the job step that computed them, not on a
// later step's: the same atoms listed in another order, or another molecule
// appended to the output.
TEST(GaussianModes, ModesLieOnTheAtomsOfTheirOwnJob) {
    // A frequency job of Cu2, then a job of H2 appended.
    const FreqSpec cu{true, 2, 1, true, false, ""};
    std::string text = FreqOutput(cu, 0, {29, 29});
    text += " Initial command:\n"
            "                         Standard orientation:                         \n"
            " ---------------------------------------------------------------------\n"
            " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
            " Number     Number       Type             X           Y           Z\n"
            " ---------------------------------------------------------------------\n"
            "      1          1           0        0.000000    0.000000    0.370000\n"
            "      2          1           0        0.000000    0.000000   -0.370000\n"
            " ---------------------------------------------------------------------\n";
    ModeSession t;
    t.RunText(text);
    ExpectModes(t.s, cu);
    EXPECT_EQ(t.s.Mol.AtomElement, (std::vector<std::string>{"Cu", "Cu"}));
    EXPECT_DOUBLE_EQ(t.s.Mol.StationaryX[1], 0.9);

    // A frequency job of CH3Cl2, then a step listing the chlorines first.
    const fs::path repro = vxtest::SharedData("bad/gaussian-modes-then-reordered-job.log");
    if (!fs::exists(repro)) GTEST_SKIP() << "shared repro file absent: " << repro;
    ModeSession r;
    r.Run(repro);
    ASSERT_EQ(r.s.Vib.VibFrequency.size(), 11u) << JoinLines(r.s.log.Lines(), "\n");
    EXPECT_EQ(r.s.Mol.AtomElement, (std::vector<std::string>{"C", "H", "H", "H", "Cl", "Cl"}));
    EXPECT_DOUBLE_EQ(r.s.Mol.StationaryX[4], 1.178751);
    // Mode 3 stretches the chlorines: 0.34 0.30 -0.52 on atom 5.
    EXPECT_DOUBLE_EQ(r.s.Vib.VibModeDX[2][4], 0.34);
    EXPECT_DOUBLE_EQ(r.s.Vib.VibModeDZ[2][4], -0.52);
    EXPECT_DOUBLE_EQ(r.s.Vib.VibModeDX[2][0], 0.02);
    EXPECT_TRUE(r.Logged("Extraction of Normal Mode Vibrations : Done"));
}

// "Forces in standard orientation:" (iop(7/33=1)) heads no orientation table;
// an output doubled into one table without "NAtoms=" is refused by its
// formula.
TEST(GaussianModes, ForcesTablesAndDoubledTables) {
    const FreqSpec f{true, 3, 4, true, false, ""};
    std::string text = FreqOutput(f);
    text.insert(text.find(" Harmonic"), vxtest::ReadAll(vxtest::TestData("gaussian_forces_standard_orientation.txt")));
    ModeSession t;
    t.RunText(text);
    ExpectModes(t.s, f);
    ASSERT_EQ(t.s.Mol.AtomX.size(), 3u);
    EXPECT_NEAR(t.s.Mol.AtomX[1] - t.s.Mol.AtomX[0], 0.9, 1e-3);

    const fs::path repro = vxtest::SharedData("bad/gaussian-no-natoms-table-doubled.log");
    if (!fs::exists(repro)) GTEST_SKIP() << "shared repro file absent: " << repro;
    ExpectModesRefused(vxtest::ReadAll(repro), "Warning: The orientation table at Line 138: \"Stoichiometry\" at "
                                               "Line 167 states 6 atoms, but the file holds 12.");
}
