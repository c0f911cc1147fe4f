// The NMR shielding readers: real Gaussian NMR outputs against the
// "Isotropic =" lines read on their own, generated coupling blocks of every
// shape, and a GAMESS (US) GIAO output made of a real header and a made
// shielding block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "TestSupport.h"
#include "app/Commands.h"
#include "common/FileText.h"
#include "io/SessionForLoads.h"
#include "results/viewers/NmrDataViewer.h"
#include "results/readers/NmrShielding.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

// Run queues the file name and then calls the reader, which takes it from the scripted names. One
// session can run several files in turn, and its model, tables and log carry over from one to the
// next. Logged matches whole lines from anywhere in that log.
struct NmrSession : vxtest::SaveSession {
    void Run(void (*reader)(Session&), const fs::path& p) {
        s.scripted().fileNames.push_back(p.string());
        reader(s);
    }
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

// The element and isotropic value of every "Isotropic =" line of the last
// shielding block, read word by word.
std::vector<std::pair<std::string, double>> IsotropicLines(const fs::path& p) {
    StringList lines;
    EXPECT_TRUE(LoadLines(p, lines));
    // Ends at the last heading in the file, since an output may print more than one shielding
    // block. With no heading it stays 0 and the whole file is searched.
    size_t from = 0;
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].find("GIAO Magnetic shielding tensor") != std::string::npos) from = k;
    std::vector<std::pair<std::string, double>> out;
    for (size_t k = from; k < lines.size(); ++k) {
        if (lines[k].find("Isotropic =") == std::string::npos) continue;
        std::istringstream w(lines[k]);
        std::string number, element, word, eq;
        double v = 0;
        // The line reads as number, element, "Isotropic", "=", value, so four words are taken
        // before the number. What follows on the line is left alone.
        w >> number >> element >> word >> eq >> v;
        out.emplace_back(element, v);
    }
    return out;
}

TEST(NmrShielding, GaussianOutputsMatchTheirIsotropicLines) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    // The counts and first values pin the start of each table. The full tables are then compared
    // with IsotropicLines, which shares no code with the reader's parsing of the block.
    struct Case {
        const char* file;
        int atoms;
        size_t carbons, hydrogens;
        double firstC, firstH;
        int firstHAtom;
        bool coupling;
    };
    const Case cases[] = {
        {"dvb_nmr.log", 20, 10, 10, 114.0880, 25.5651, 7, true},
        {"tms_nmr.log", 17, 4, 12, 190.4962, 32.1566, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        NmrSession t;
        const fs::path p = vxtest::SharedData(std::string("gaussian/") + c.file);
        t.Run(LoadGaussianOutput4NMRShielding, p);
        const NmrTables& n = t.s.Nmr;
        ASSERT_EQ(t.s.Mol.MaxAtmNum, c.atoms);
        // The sizes are asserted before front() is called below, which would be undefined on an
        // empty table.
        ASSERT_EQ(n.NMRShielding.size(), c.carbons);
        ASSERT_EQ(n.NMRHShielding.size(), c.hydrogens);
        EXPECT_EQ(n.NMRAtomIndex.front(), 1);
        // Compared as equal doubles, without a tolerance: the value in the table must be the
        // printed decimal itself.
        EXPECT_EQ(n.NMRShielding.front(), c.firstC);
        EXPECT_EQ(n.NMRHAtomIndex.front(), c.firstHAtom);
        EXPECT_EQ(n.NMRHShielding.front(), c.firstH);
        // Every carbon and hydrogen value as the word-by-word reading has it.
        const auto iso = IsotropicLines(p);
        ASSERT_EQ(iso.size(), size_t(c.atoms));
        // The two tables are walked side by side with the atoms. ci and hi move on only at a
        // carbon or a hydrogen, so an entry that is lost, doubled or out of order shows up at its
        // own atom. Atom numbers in the tables count from 1, hence a + 1.
        size_t ci = 0, hi = 0;
        for (size_t a = 0; a < iso.size(); ++a) {
            if (iso[a].first == "C") {
                EXPECT_EQ(n.NMRAtomIndex[ci], int(a) + 1);
                EXPECT_EQ(n.NMRShielding[ci++], iso[a].second);
            } else if (iso[a].first == "H") {
                EXPECT_EQ(n.NMRHAtomIndex[hi], int(a) + 1);
                EXPECT_EQ(n.NMRHShielding[hi++], iso[a].second);
            }
        }
        // After the walk both counters must have reached the table sizes, otherwise entries would
        // be left that no atom accounts for.
        EXPECT_EQ(ci, c.carbons);
        EXPECT_EQ(hi, c.hydrogens);
        EXPECT_EQ(n.NMRTensorFound, c.coupling);
        EXPECT_TRUE(t.s.Menu.Enabled("NMRDataViewer1"));
        // The orientation coordinates gathered during the load must not be left behind in the
        // session.
        EXPECT_TRUE(t.s.Load.OrientX.empty());
        if (c.coupling) {
            // Only pairs of hydrogens are listed: ten hydrogens give 10 * 9 / 2 = 45 lines.
            ASSERT_EQ(n.NMRCouplingLines.size(), 45u);
            EXPECT_EQ(n.NMRCouplingLines.front(), "    7 :     8       -0.225773");
            // The matrix counts from 0 and keeps the higher atom as the row, so the pair 7 : 8 of
            // the line above is found at [7][6].
            EXPECT_EQ(n.NMRTensor[7][6], -0.225773);
            EXPECT_EQ(n.NMRTensor[19][15], 0.135813e3);
            EXPECT_TRUE(t.Logged("extracting spin-spin coupling J ..."));
            EXPECT_EQ(t.s.log.Lines().back(), "Done");
        } else {
            EXPECT_TRUE(n.NMRCouplingLines.empty());
        }
    }
}

TEST(NmrShielding, MenuCommandFillsTheViewerTables) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    NmrSession t;
    t.s.scripted().fileNames.push_back(vxtest::SharedData("gaussian/dvb_nmr.log").string());
    // Goes through the command table by the menu item's name, where the other tests call the
    // reader directly. The 20 shieldings are the ten carbons and ten hydrogens of the molecule.
    FindCommand("LoadGaussianOutputforNMRShieldingTensor1")(t.s);
    EXPECT_EQ(t.s.Nmr.NMRShielding.size() + t.s.Nmr.NMRHShielding.size(), 20u);
    EXPECT_EQ(t.s.Nmr.NMRCouplingLines.size(), 45u);
    EXPECT_TRUE(t.s.Menu.Enabled("NMRDataViewer1"));
}

TEST(NmrShielding, AnOutputCutInsideItsCouplingSectionKeepsItsShieldingsAndSaysSo) {
    const std::string whole = vxtest::ReadAll(vxtest::TestData("gaussian_nmr_water.log"));
    ASSERT_FALSE(whole.empty());
    // Keeps the text before the first place where the marker stands, plus the given number of
    // characters of the marker itself. With 0 the file ends right before the marker.
    const auto upTo = [&](const std::string& marker, size_t extra) { return whole.substr(0, whole.find(marker) + extra); };
    const std::string jCut = "was cut off by the end of the file: the shieldings are loaded, the couplings are not.";
    struct Case {
        const char* name;
        std::string text;
        const char* note;  // the worksheet's line on the cut, or nullptr
    } cases[] = {
        {"whole", whole, nullptr},
        {"in the Fermi contact block", upTo("      2 -0.712000D+02", 0),
         "Warning: The spin-spin coupling section was cut off by the end of the file before its J block: "
         "the shieldings are loaded, the couplings are not."},
        {"after the J heading", upTo("                1             2             3\n      1  0.000000D+00\n      2 -0.7025", 0),
         nullptr},
        {"inside a row of the J block", upTo("      3 -0.702500D+02", 15), nullptr},
        {"after a whole row of the J block", upTo("      3 -0.702500D+02", 0), nullptr},
        {"before the coupling section", upTo(" Fermi Contact (FC)", 0),
         "Warning: The file ends early, at Line 30, after the shieldings and before any spin-spin coupling section "
         "or the line that ends the run: the shieldings are loaded, the couplings are not."},
    };
    // A cut file still loads its three atoms and both hydrogen shieldings, and leaves the
    // couplings empty with the flag off. The cases differ only in where the text ends and in which
    // warning tells of it. In the row cut after 15 characters, "      3 -0.7025" is left: that
    // still reads as a number, but without its exponent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NmrSession t;
        // Each case has a new session, so an empty coupling table comes from this load and is not
        // left from another.
        vxtest::WriteText(t.home / "nmr.log", c.text);
        t.Run(LoadGaussianOutput4NMRShielding, t.home / "nmr.log");
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
        // Water has no carbon, so this table is empty even for the whole file; the oxygen's
        // shielding goes into neither table.
        EXPECT_EQ(t.s.Nmr.NMRShielding.size(), 0u);
        EXPECT_EQ(t.s.Nmr.NMRHShielding, (std::vector<double>{31.621, 31.621}));
        const bool isWhole = std::string(c.name) == "whole";
        EXPECT_EQ(t.s.Nmr.NMRTensorFound, isWhole);
        if (isWhole) {
            // Atoms 2 and 3 are the only pair of hydrogens. The value is the -0.961000D+01 of the
            // file, written out with six decimals.
            EXPECT_EQ(t.s.Nmr.NMRCouplingLines, (StringList{"    2 :     3       -9.610000"}));
            continue;
        }
        EXPECT_TRUE(t.s.Nmr.NMRCouplingLines.empty());
        // Cases without a note of their own end after the J block has begun, and they share this
        // warning with the block's line number.
        const std::string note = c.note ? c.note : "Warning: The spin-spin coupling J block (Line 41) " + jCut;
        EXPECT_TRUE(t.Logged(note)) << note;
    }
    // A bad line inside a whole J block refuses the output.
    NmrSession t;
    std::string garbled = whole;
    // The replacement has the same 13 characters, so the block keeps its rows and columns and only
    // the number is unreadable. Unlike a cut, this refuses the shieldings and the atoms as well:
    // the new session stays at 0 atoms.
    garbled.replace(garbled.find("-0.961000D+01"), 13, "-0.96x000D+01");
    vxtest::WriteText(t.home / "bad.log", garbled);
    t.Run(LoadGaussianOutput4NMRShielding, t.home / "bad.log");
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 0);
    EXPECT_TRUE(t.s.Nmr.NMRHShielding.empty());
}

// The orientation table holds the atoms the output states ("NAtoms=") and
// the shielding block lists: a table a row short is refused with its line,
// the model and the tables as they were.
TEST(NmrShielding, GaussianOrientationHeldToTheStatedAtoms) {
    const std::string water = vxtest::ReadAll(vxtest::TestData("gaussian_nmr_water.log"));
    ASSERT_FALSE(water.empty());
    const std::string row = "      2          1           0        0.000000    0.757200   -0.469200\n";
    // With the row missing from the test data, ReplaceAll would change nothing and both cases
    // below would load an intact file.
    ASSERT_NE(water.find(row), std::string::npos);
    // Takes out atom 2, which leaves two rows in the table while the shielding block still lists
    // three atoms.
    const std::string dropped = ReplaceAll(water, row, "");
    std::string stated = dropped;
    // The inserted line stands between the table and the shieldings. With it the reader can hold
    // the table to a stated count; in the case without it, the shortage only shows when the
    // shielding block comes to a third atom.
    stated.insert(stated.find(" SCF GIAO"), " NAtoms=    3 NActive=    3 NUniq=    2 SFac= 2.25D+00 NAtFMM=   60\n");
    struct Case {
        const char* what;
        std::string text, line;
    } cases[] = {
        {"NAtoms= stated", stated,
         "Warning: The orientation table at Line 6: \"NAtoms=\" at Line 14 states 3 atoms, but the file holds 2."},
        {"no NAtoms=", dropped,
         "Warning: Line 25: the shielding block at Line 14 lists more than the 2 atoms of the orientation table."},
    };
    // This part needs the shared files. The two water cases after it run from the test data in any
    // event.
    if (vxtest::HaveSharedData()) {
        // Tetramethylsilane's first standard orientation a row short.
        std::string tms = vxtest::ReadAll(vxtest::SharedData("gaussian/tms_nmr.log"));
        const size_t table = tms.find("Standard orientation:");
        size_t at = table;
        // Eight steps from the title reach the eighth line below it. The rule, two header lines
        // and a second rule take four, so atom 1 is on the fifth and the row erased here is that
        // of atom 4.
        for (int k = 0; k < 8; ++k) at = tms.find('\n', at) + 1;
        tms.erase(at, tms.find('\n', at) + 1 - at);
        // Counts from 1: the line ends before the offset, plus one. It is called after the row has
        // been erased, so the numbers are those of the file the reader gets.
        const auto lineOf = [&](size_t offset) { return std::count(tms.begin(), tms.begin() + std::ptrdiff_t(offset), '\n') + 1; };
        const std::string line = "Warning: The orientation table at Line " + std::to_string(lineOf(table)) +
                                 ": \"NAtoms=\" at Line " + std::to_string(lineOf(tms.find("NAtoms=", table))) +
                                 " states 17 atoms, but the file holds 16.";
        NmrSession t;
        // The 20 atoms loaded first differ from both the 17 stated and the 16 found, so any part
        // of the refused file in the model would change the count.
        t.Run(LoadGaussianOutput4NMRShielding, vxtest::SharedData("gaussian/dvb_nmr.log"));
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 20);
        // A copy, not a reference: the next Run works on the session's own tables.
        const NmrTables before = t.s.Nmr;
        vxtest::WriteText(t.home / "tms.log", tms);
        t.Run(LoadGaussianOutput4NMRShielding, t.home / "tms.log");
        EXPECT_TRUE(t.Logged(line)) << line;
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 20);
        EXPECT_EQ(t.s.Nmr.NMRHShielding, before.NMRHShielding);
        EXPECT_EQ(t.s.Nmr.NMRCouplingLines, before.NMRCouplingLines);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NmrSession t;
        vxtest::WriteText(t.home / "good.log", water);
        t.Run(LoadGaussianOutput4NMRShielding, t.home / "good.log");
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
        const NmrTables before = t.s.Nmr;
        vxtest::WriteText(t.home / "bad.log", c.text);
        t.Run(LoadGaussianOutput4NMRShielding, t.home / "bad.log");
        // On a failure the whole log is printed beside the expected line, as the two usually
        // differ only in a line number.
        EXPECT_TRUE(t.Logged(c.line)) << c.line << "\n" << JoinLines(t.s.log.Lines(), "\n");
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
        EXPECT_EQ(t.s.Nmr.NMRHShielding, before.NMRHShielding);
        EXPECT_EQ(t.s.Nmr.NMRCouplingLines, before.NMRCouplingLines);
        // The flag of the good load must survive too, since it goes with the coupling lines that
        // were kept.
        EXPECT_TRUE(t.s.Nmr.NMRTensorFound);
    }
}

// ---- the coupling block --------------------------------------------------------

double J(size_t j, size_t q) { return double((j * 37 + q * 11) % 53) * 1.25 - 30; }

// The lower triangle of J for n atoms as Gaussian prints it, from the line
// after the heading.
std::vector<std::string> CouplingText(size_t n) {
    std::vector<std::string> lines;
    // Gaussian prints the triangle in blocks of five columns, and a later block starts at the row
    // of its first column. For n = 6 the first block has rows 1 to 6 and the second has row 6
    // alone, with one value.
    for (size_t c0 = 0; c0 < n; c0 += 5) {
        // The first block gets no heading, because the text starts on the line after it. The
        // headings of later blocks hold a word in place of the column numbers, so the parser must
        // pass them by position and not by their content.
        if (c0 > 0) lines.push_back("               title");
        for (size_t r = c0; r < n; ++r) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%7zu", r + 1);
            std::string line = buf;
            // A row ends at the diagonal or at the fifth column of its block, whichever comes
            // first: row 3 has three values, row 7 has five in the first block and two in the
            // second.
            for (size_t q = c0; q <= std::min(r, c0 + 4); ++q) {
                // J gives multiples of 1.25 from -30 to 35, for example J(1, 0) = 37 * 1.25 - 30 =
                // 16.25. Six decimals print them without loss, so the test can ask for equal
                // doubles after parsing.
                std::snprintf(buf, sizeof buf, "%14.6E", J(r, q));
                line += buf;
            }
            // Turns the exponents into the Fortran form, 1.625000E+01 into 1.625000D+01. The row
            // numbers have no letters, so nothing else in the line changes.
            for (char& ch : line)
                if (ch == 'E') ch = 'D';
            lines.push_back(line);
        }
    }
    // A line that follows the block in an output, so the parser must stop by its own count of rows
    // and not at the end of the lines.
    lines.push_back(" End of Minotr F.D. properties file   721 does not exist.");
    return lines;
}

TEST(NmrShielding, CouplingBlocksOfEveryShape) {
    // The sizes sit around the block width of five: a single value, one full block, one row over,
    // two full blocks, and a third block with one row.
    for (size_t n : {1, 5, 6, 10, 11}) {
        SCOPED_TRACE(n);
        const std::vector<std::string> text = CouplingText(n);
        // The views point into text, which must outlive them and stay unchanged while they are in
        // use.
        const std::vector<std::string_view> lines(text.begin(), text.end());
        std::vector<std::vector<double>> j;
        std::string why;
        ASSERT_TRUE(ParseCouplingBlock(lines, 0, n, j, why)) << why;
        ASSERT_EQ(j.size(), n);
        // Only the lower triangle and the diagonal are filled; everything above the diagonal must
        // be 0.
        for (size_t r = 0; r < n; ++r)
            for (size_t q = 0; q < n; ++q) ASSERT_EQ(j[r][q], q <= r ? J(r, q) : 0.0) << r << " " << q;
        // The block cut one line short is named, and nothing is written.
        std::vector<std::vector<double>> kept{{42}};
        // Takes off the closing line and the last row of the triangle. For n = 1 no lines are left
        // at all, and that must be refused in the same way.
        const std::vector<std::string_view> cut(lines.begin(), lines.end() - 2);
        EXPECT_FALSE(ParseCouplingBlock(cut, 0, n, kept, why));
        EXPECT_NE(why.find("past the end of the file"), std::string::npos) << why;
        // The 42 put in before the call is still there, so the parser writes its result only once
        // the whole block has been read.
        EXPECT_EQ(kept, (std::vector<std::vector<double>>{{42}}));
    }
    // D exponents, and only hydrogen pairs are listed.
    const std::vector<std::string> text = {"      1  0.000000D+00", "      2  0.100000D+01  0.000000D+00",
                                           "      3  0.200000D+01  0.300000D+01  0.000000D+00",
                                           "      4  0.400000D+01  0.500000D+01  0.600000D+01  0.000000D+00",
                                           "      5  0.700000d+01  0.123456D+02  0.800000D+01  0.900000D+01  0.0D+00"};
    const std::vector<std::string_view> lines(text.begin(), text.end());
    std::vector<std::vector<double>> j;
    std::string why;
    ASSERT_TRUE(ParseCouplingBlock(lines, 0, 5, j, why)) << why;
    // 0.123456D+02 is 12.3456. The last row also has a small d and a shorter number, so neither
    // the letter's case nor a fixed number of digits may matter.
    EXPECT_EQ(j[4][1], 12.3456);
    EXPECT_EQ(j[4][0], 7.0);
    // Hydrogens are atoms 2 and 5, so of the ten pairs one is listed, with the value of j[4][1].
    EXPECT_EQ(CouplingLines(j, {"C", "H", "O", "C", "H"}), (StringList{"    2 :     5       12.345600"}));
}

// ---- GAMESS (US) ---------------------------------------------------------------

struct GiaoAtom {
    std::string label;  // as in the coordinate block
    double charge;
    double x, y, z;     // bohr
    std::string symbol; // as in the shielding table
    double shielding;
};

// The lines of gamess/water_mp2.out before its coordinate block, then a
// coordinate block and a GIAO shielding table made to the reader's layout.
std::string GiaoOutput(const std::vector<GiaoAtom>& atoms, int mentionLine = -1, const char* mention = "Firefly") {
    StringList head;
    EXPECT_TRUE(LoadLines(vxtest::SharedData("gamess/water_mp2.out"), head));
    // The min keeps a shorter file at its own length; a plain resize to 133 would pad it with
    // empty lines.
    head.resize(std::min<size_t>(head.size(), 133));
    // Replaces a line of the header and does not insert one, so the lines after it keep their
    // places. The index counts from 0 and must lie inside the header.
    if (mentionLine >= 0) head[size_t(mentionLine)] = std::string(" this header mentions ") + mention;
    std::ostringstream o;
    for (const auto& l : head) o << l << "\n";
    o << " ATOM      ATOMIC                      COORDINATES (BOHR)\n"
      << "           CHARGE         X                   Y                   Z\n";
    char buf[160];
    for (const GiaoAtom& a : atoms) {
        // The label is padded to ten characters and the charge follows at a fixed width, so labels
        // as different as "O" and "HYDROGEN" give the same columns.
        std::snprintf(buf, sizeof buf, " %-10s%5.1f%17.10f%20.10f%20.10f\n", a.label.c_str(), a.charge, a.x, a.y, a.z);
        o << buf;
    }
    o << "\n          ---------------------------------------\n"
      << "          GIAO CHEMICAL SHIELDING TENSOR (PPM):\n"
      << "          ---------------------------------------\n"
      << "   (made to the reader's layout; not a program's print)\n"
      << "                       ISOTROPIC\n"
      << "                       SHIELDING\n\n\n";
    // Each atom takes seven lines: number and symbol, two tensor rows, the line with the
    // shielding, two more lines and a blank one. Filler text stands where the reader needs no
    // value.
    for (size_t k = 0; k < atoms.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%5zu%3s\n", k + 1, atoms[k].symbol.c_str());
        o << buf << "   tensor row 1\n   tensor row 2\n";
        // The empty string padded to 59 puts the value into columns 60 to 73, on the fourth line
        // of the atom's entry.
        std::snprintf(buf, sizeof buf, "%59s%14.4f\n", "", atoms[k].shielding);
        o << buf << "   eigenvalues\n   anisotropy\n   \n";
    }
    // Needed for the file to count as a GAMESS output: with these words altered, the refusal test
    // below expects it to be turned away.
    o << " EXECUTION OF GAMESS TERMINATED NORMALLY\n";
    return o.str();
}

// Atoms chosen for their labels rather than as a real methanol. The first carbon is "C1" in both
// places, so it is loaded as an atom but must give no shielding. The fourth has a long name in the
// coordinates and plain "H" in the table. The x of -1.889726 bohr is -1 Angstrom.
const std::vector<GiaoAtom> kMethanol = {
    {"C1", 6.0, 0, 0, 0, "C1", 131.5},
    {"O", 8.0, 2.7, 0, 0, "O", 330.25},
    {"H", 1.0, -1.889726, 0, 0, "H", 31.75},
    {"HYDROGEN", 1.0, 0, 2.0, 0, "H", 27.125},
    {"C", 6.0, 0, 0, 2.9, "C", 120.5},
};

TEST(NmrShielding, GamessOutputProgramTest) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    struct Case {
        int line;
        bool loads;
        std::vector<std::string> logged;
    };
    // The same word on neighbouring header lines gives different results: at index 35 or 37 the
    // output is refused as Firefly's, while at index 36 a second message follows and the file
    // loads. With -1 the header stays as it is.
    const Case cases[] = {
        {-1, true, {"*** WinGamess Output ***"}},
        {35, false, {"*** Firefly Output ***"}},
        {36, true, {"*** Firefly Output ***", "*** Perhaps, WinGamess Output***"}},
        {37, false, {"*** Firefly Output ***"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        NmrSession t;
        vxtest::WriteText(t.home / "g.out", GiaoOutput(kMethanol, c.line));
        t.Run(LoadGamessOutput4NMRShielding, t.home / "g.out");
        const auto& l = t.s.log.Lines();
        // Finds the first expected message; any further ones must come directly after it in the
        // log, not just somewhere.
        const auto at = std::find(l.begin(), l.end(), c.logged.front());
        ASSERT_NE(at, l.end());
        for (size_t k = 1; k < c.logged.size(); ++k) EXPECT_EQ(at[std::ptrdiff_t(k)], c.logged[k]);
        EXPECT_EQ(t.s.Gamess.IsGamessUSOutput, c.loads);
        // The session is new, so a refused file leaves it with no atoms.
        EXPECT_EQ(t.s.Mol.MaxAtmNum, c.loads ? 5 : 0);
        // A Firefly output is refused without a warning.
        if (!c.loads) {
            EXPECT_FALSE(std::any_of(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("Warning"); }));
        }
    }
}

TEST(NmrShielding, GamessOutputFillsCarbonAndHydrogen) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    NmrSession t;
    vxtest::WriteText(t.home / "g.out", GiaoOutput(kMethanol));
    t.Run(LoadGamessOutput4NMRShielding, t.home / "g.out");
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 5);
    // The labels are read as the output loader reads them; bohr become Angstrom.
    EXPECT_EQ(t.s.Mol.AtomElement[0], "C");
    EXPECT_EQ(t.s.Mol.AtomElement[3], "H");
    // Characters 31 to 38 of a PDB atom record hold x. Bohr times 0.529177 gives -1.889726 *
    // 0.529177 = -1.000.
    EXPECT_EQ(t.s.Mol.AtomRecordList[2].substr(30, 8), "  -1.000");
    // Only "C" and "H" of the table count: C1 and O give no entry.
    const NmrTables& n = t.s.Nmr;
    EXPECT_EQ(n.NMRAtomIndex, (std::vector<int>{5}));
    EXPECT_EQ(n.NMRShielding, (std::vector<double>{120.5}));
    EXPECT_EQ(n.NMRHAtomIndex, (std::vector<int>{3, 4}));
    EXPECT_EQ(n.NMRHShielding, (std::vector<double>{31.75, 27.125}));
    EXPECT_TRUE(t.s.Menu.Enabled("NMRDataViewer1"));

    // A molecule without carbon and hydrogen keeps the tables.
    const NmrTables before = n;
    vxtest::WriteText(t.home / "n.out", GiaoOutput({{"N", 7.0, 0, 0, 0, "N", 200}, {"O", 8.0, 2.2, 0, 0, "O", 300}}));
    t.Run(LoadGamessOutput4NMRShielding, t.home / "n.out");
    // The second file is accepted and its two atoms replace the model; only the shielding tables
    // stay as they were.
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 2);
    EXPECT_TRUE(t.Logged("***** No NMR Shielding Tensor for C and H *****"));
    EXPECT_EQ(n.NMRShielding, before.NMRShielding);
    EXPECT_EQ(n.NMRHAtomIndex, before.NMRHAtomIndex);
}

TEST(NmrShielding, RefusalsKeepModelAndTables) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    const std::string good = GiaoOutput(kMethanol);
    // Ends the file inside the entry of the last atom, after its number and symbol and before its
    // shielding, so four complete entries stand ahead of the cut.
    std::string cut = good.substr(0, good.rfind("   tensor row 1"));
    std::string garbled = good;
    // Same width as the number it replaces, so the columns stay in place and only the value cannot
    // be read.
    garbled.replace(garbled.find("    131.5000"), 12, "    131.5x00");
    // Each text breaks one thing the reader needs: a complete table, a readable number, the
    // heading's layout, the title of the tensor and the program's closing line. The expected
    // strings are only the beginnings of the warnings, because the rest may hold line numbers.
    const std::pair<std::string, std::string> cases[] = {
        {cut, "Warning: The shielding table at Line "},
        {garbled, "Warning: Line "},
        {ReplaceAll(good, "ISOTROPIC", "ANISOTROPIC\n"), "Warning: The last \"ISOTROPIC\" line ("},
        {ReplaceAll(good, "GIAO CHEMICAL", "CHEMICAL"), "Warning: There is no NMR shielding tensor!"},
        {ReplaceAll(good, "EXECUTION OF GAMESS", "EXECUTION OF SOMETHING"), "Warning: Loaded file is not a GAMESS Output!"},
    };
    NmrSession t;
    vxtest::WriteText(t.home / "g.out", good);
    t.Run(LoadGamessOutput4NMRShielding, t.home / "g.out");
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 5);
    const NmrTables before = t.s.Nmr;
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(line);
        // The log grows from case to case in this one session. Remembering its length limits the
        // search to the lines of the current load, so a warning from an earlier case cannot pass
        // for this one.
        const size_t logged = t.s.log.Lines().size();
        vxtest::WriteText(t.home / "bad.out", text);
        t.Run(LoadGamessOutput4NMRShielding, t.home / "bad.out");
        const auto& l = t.s.log.Lines();
        // A lambda could not capture a structured binding before C++20; it captures this reference
        // instead.
        const std::string& want = line;
        EXPECT_TRUE(std::any_of(l.begin() + std::ptrdiff_t(logged), l.end(),
                                [&](const std::string& x) { return x.starts_with(want); }));
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 5);
        EXPECT_EQ(t.s.Nmr.NMRShielding, before.NMRShielding);
        EXPECT_EQ(t.s.Nmr.NMRHShielding, before.NMRHShielding);
    }
}

TEST(NmrShielding, GamessLoadDropsTheCouplingsOfAnEarlierGaussianLoad) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder is absent";
    NmrSession t;
    t.Run(LoadGaussianOutput4NMRShielding, vxtest::SharedData("gaussian/dvb_nmr.log"));
    // Makes sure there are couplings to drop; without them the two checks after the GAMESS load
    // would hold trivially.
    ASSERT_EQ(t.s.Nmr.NMRCouplingLines.size(), 45u);
    vxtest::WriteText(t.home / "g.out", GiaoOutput(kMethanol));
    t.Run(LoadGamessOutput4NMRShielding, t.home / "g.out");
    ASSERT_EQ(t.s.Nmr.NMRHAtomIndex, (std::vector<int>{3, 4}));
    // Old couplings must go with the old molecule: their atom numbers, up to 20, would not fit the
    // five atoms now loaded.
    EXPECT_TRUE(t.s.Nmr.NMRCouplingLines.empty());
    EXPECT_FALSE(t.s.Nmr.NMRTensorFound);
    // The viewer's file ends after the hydrogens of the GAMESS result.
    NmrDataViewerForm f(t.s);
    f.Open();
    std::string why;
    const auto lines = f.FileLines(why);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->back(), "   ");
    // The line before the closing blank one belongs to atom 4, the last hydrogen, with its
    // shielding of 27.1250. Had the couplings stayed, their lines would be expected here instead.
    EXPECT_EQ((*lines)[lines->size() - 2], "    4             27.1250              5.4726");
}

}  // namespace

// The NMR road reads the orientation tables as the other Gaussian roads do:
// a translation vector (-2) is no atom, "Forces in standard orientation:" is
// no table, and a table written twice over (no "NAtoms=") is refused.
TEST(NmrShielding, GaussianOrientationRowsAndTitles) {
    const std::string water = vxtest::ReadAll(vxtest::TestData("gaussian_nmr_water.log"));
    const std::string last = "      3          1           0        0.000000   -0.757200   -0.469200\n";
    ASSERT_NE(water.find(last), std::string::npos);
    const std::string head = "                         Standard orientation:";
    ASSERT_NE(water.find(head), std::string::npos);
    std::string vector = water;
    // The extra row goes right after the last atom, with -2 in the column of the atomic number.
    // Taken for an atom, it would make four against the stated three, and the load would be
    // refused.
    vector.insert(vector.find(last) + last.size(),
                  "      4         -2           0        5.000000    0.000000    0.000000\n");
    vector.insert(vector.find(" SCF GIAO"), " NAtoms=    3 NActive=    3 NUniq=    2 SFac= 2.25D+00 NAtFMM=   60\n");
    std::string forces = water;
    // Puts the forces ahead of the real title, so a search for "Standard orientation:" that took
    // this heading would start at the wrong table.
    forces.insert(forces.find(head), vxtest::ReadAll(vxtest::TestData("gaussian_forces_standard_orientation.txt")));
    for (const std::string* text : {&vector, &forces}) {
        NmrSession t;
        vxtest::WriteText(t.home / "w.log", *text);
        t.Run(LoadGaussianOutput4NMRShielding, t.home / "w.log");
        ASSERT_EQ(t.s.Mol.MaxAtmNum, 3) << JoinLines(t.s.log.Lines(), "\n");
        // The elements are checked as well as the count, since three rows read from the wrong
        // table could also give three atoms.
        EXPECT_EQ(t.s.Mol.AtomElement, (std::vector<std::string>{"O", "H", "H"}));
        EXPECT_EQ(t.s.Nmr.NMRHShielding, (std::vector<double>{31.621, 31.621}));
    }
    std::string doubled = water;
    // Start of the first atom's row. From here to the end of the last row are the three lines that
    // are copied.
    const size_t rows = water.find("      1          8");
    doubled.insert(water.find(last) + last.size(), water.substr(rows, water.find(last) + last.size() - rows));
    NmrSession t;
    vxtest::WriteText(t.home / "good.log", water);
    t.Run(LoadGaussianOutput4NMRShielding, t.home / "good.log");
    ASSERT_EQ(t.s.Mol.MaxAtmNum, 3);
    const NmrTables before = t.s.Nmr;
    vxtest::WriteText(t.home / "doubled.log", doubled);
    t.Run(LoadGaussianOutput4NMRShielding, t.home / "doubled.log");
    EXPECT_TRUE(t.Logged("Warning: Line 14 of the output: atom 4 of the orientation table at Line 6 lies where atom 1 "
                         "does (Line 11): the table lists an atom twice."))
        << JoinLines(t.s.log.Lines(), "\n");
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 3);
    // The tables of the good load are compared through the copy taken before the refused file was
    // read.
    EXPECT_EQ(t.s.Nmr.NMRHShielding, before.NMRHShielding);
}
