// MOPAC 6 outputs with eigenvectors (tests/data/mopac6_*.out, made by
// scripts/mopac6-fixtures): the blocks into the MO tables, compared with a
// reader of the fixed columns written here; damaged listings that change no
// table; outputs without sections; charge, method and the work files; the
// real MOPAC 6.00 and 7.00 outputs of the shared data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/Text.h"
#include "io/SessionForLoads.h"
#include "orbitals/OrbitalState.h"
#include "orbitals/VecMOViewer.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> EigenFileLines(const std::string& text) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p < text.size()) {
        const size_t q = text.find('\n', p);
        out.push_back(text.substr(p, q - p));
        if (!out.back().empty() && out.back().back() == '\r') out.back().pop_back();
        p = q == std::string::npos ? text.size() : q + 1;
    }
    return out;
}

std::string EigenJoined(const std::vector<std::string>& lines) {
    std::string t;
    for (const auto& l : lines) t += l + "\n";
    return t;
}

std::string EigenFixture(const std::string& name) { return vxtest::ReadAll(vxtest::TestData(name)); }

// The index of the first line beginning with `start` (the test's own edits need it there).
size_t IndexOf(const std::vector<std::string>& lines, const std::string& start, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0) return i;
    ADD_FAILURE() << "no line beginning \"" << start << "\"";
    return lines.size();
}

size_t IndexWith(const std::vector<std::string>& lines, const std::string& part, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return i;
    ADD_FAILURE() << "no line with \"" << part << "\"";
    return lines.size();
}

// One eigenvector section read by the columns of the MOPAC 6 listing alone:
// a block starts at a line beginning "    ROOT NO."; its orbital numbers sit
// in columns 13-17 and every 12 columns on, its eigenvalues on the next
// non-empty line in 12 columns from column 9, and its AO lines are the lines
// of more than 10 characters that follow, up to the next empty line; each
// holds the coefficients in 10 columns from column 11, every 12 columns.
struct ColumnRead {
    std::vector<int> Numbers;
    std::vector<double> Energy;
    std::vector<std::vector<double>> Coef;  // [orbital][AO line]
};

ColumnRead ReadColumns(const std::vector<std::string>& lines, size_t from, size_t to) {
    ColumnRead r;
    auto field = [](const std::string& l, int col, int width) { return std::stod(l.substr(size_t(col - 1), size_t(width))); };
    for (size_t i = from; i < to; ++i) {
        if (lines[i].rfind("    ROOT NO.", 0) != 0) continue;
        const size_t firstOrbital = r.Numbers.size();
        for (int col = 13; col + 4 <= int(lines[i].size()); col += 12)
            r.Numbers.push_back(int(field(lines[i], col, 5)));
        size_t k = i + 1;
        while (k < to && lines[k].empty()) ++k;
        for (size_t m = firstOrbital; m < r.Numbers.size(); ++m)
            r.Energy.push_back(field(lines[k], 9 + 12 * int(m - firstOrbital), 12));
        r.Coef.resize(r.Numbers.size());
        for (++k; k < to && !lines[k].empty(); ++k) {
            if (lines[k].size() <= 10) continue;  // separators and page feeds
            for (size_t m = firstOrbital; m < r.Numbers.size(); ++m)
                r.Coef[m].push_back(field(lines[k], 11 + 12 * int(m - firstOrbital), 10));
        }
    }
    return r;
}

struct Mopac6Session : vxtest::SaveSession {
    void Drop(const std::string& text, const std::string& name = "run.out") {
        const fs::path p = home / name;
        vxtest::WriteText(p, text);
        Load(p);
    }
    bool Logged(const std::string& line) const {
        const auto& l = s.log.Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    std::vector<std::string> LoggedWith(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : s.log.Lines())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
};

// The MO tables and what goes with them, to see that a refused read changes nothing.
struct TableSnapshot {
    int NumAO, First, Last, Charge, Electrons;
    bool Uhf, Mopac;
    std::vector<std::vector<double>> Coef;
    std::vector<double> Energy;
    std::vector<std::string> Symmetry, Centres;
    std::string Basis;
    explicit TableSnapshot(const OrbitalState& o)
        : NumAO(o.NumAO), First(o.MOBetaRowOffset), Last(o.NumMOAlpha), Charge(o.MopacEigenCount),
          Electrons(o.NumMOsInVec), Uhf(o.MOIsUHF), Mopac(o.MOBetaSelected), Coef(o.MOCoef), Energy(o.MOEnergy),
          Symmetry(o.MOSymmetry), Centres(o.MOCentreList), Basis(o.MOBasisName) {}
    bool operator==(const TableSnapshot&) const = default;
};

// A session holding the orbitals of the ten-orbital output.
void LoadTen(Mopac6Session& m) {
    m.Drop(EigenFixture("mopac6_ten.out"), "ten.out");
    ASSERT_EQ(m.s.Orbitals.NumAO, 10);
    m.s.log.Clear();
}

}  // namespace

TEST(Mopac6Eigenvectors, BlocksIntoTheTablesAsTheColumnsGiveThem) {
    struct Case {
        const char* file;
        int first, last, numAO;
        size_t aoLines;
        bool uhf, countWarning;
        const char* method;
        int electrons;
        std::vector<std::string> centres;
        std::vector<int> aoRows;
    } cases[] = {
        // Two full blocks (the last number from column 73), a page feed inside the second.
        {"mopac6_closed12.out", 1, 12, 12, 12, false, false, "AM1", 12, {"C", "H"}, {4, 4, 1, 1, 1, 1}},
        // A full block and one of four (its first AO line 56 characters long).
        {"mopac6_ten.out", 1, 10, 10, 10, false, false, "PM3", 14, {"H", "O"}, {4, 4, 1, 1}},
        // Orbitals 5 to 10 over ten AO lines: six rows of ten columns.
        {"mopac6_from5.out", 5, 10, 6, 10, false, true, "MNDO", 14, {"H", "O"}, {4, 4, 1, 1}},
        // Alpha and beta sections, each a full block and one of four.
        {"mopac6_uhf.out", 1, 10, 10, 10, true, false, "AM1", 13, {"H", "N", "O"}, {4, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Mopac6Session m;
        m.s.Menu.SetEnabled("MolecularOrbitalViewer1", false);
        const std::string text = EigenFixture(c.file);
        const std::vector<std::string> lines = EigenFileLines(text);
        m.Drop(text);
        const OrbitalState& o = m.s.Orbitals;
        EXPECT_TRUE(m.Logged("--- MOPAC Ver.6"));
        if (c.uhf) {
            EXPECT_TRUE(m.Logged("Alpha Eigenvectors : Line " + std::to_string(IndexWith(lines, "ALPHA EIGENVECTORS"))));
            EXPECT_TRUE(m.Logged(" Beta Eigenvectors : Line " + std::to_string(IndexWith(lines, "BETA EIGENVECTORS"))));
            EXPECT_TRUE(m.Logged("Beta orbitals of UHF calculation have also been read."));
        } else {
            EXPECT_TRUE(m.Logged("Eigenvectors : Line " + std::to_string(IndexWith(lines, "EIGENVECTORS", 35))));
        }
        EXPECT_TRUE(m.Logged("Molecular Orbitals from #" + std::to_string(c.first) + " to #" + std::to_string(c.last) +
                             " have been found."));
        EXPECT_TRUE(m.Logged("Use $VEC/Molecular Orbital Viewer to visualize them."));
        EXPECT_EQ(m.Logged("The number of molecular orbitals in the output"), c.countWarning);
        EXPECT_EQ(m.Logged("is not equal to that of basis functions."), c.countWarning);
        EXPECT_FALSE(m.Logged("CHARGE= 0"));

        EXPECT_EQ(o.NumAO, c.numAO);
        EXPECT_EQ(o.MOBetaRowOffset, c.first);
        EXPECT_EQ(o.NumMOAlpha, c.last);
        EXPECT_EQ(o.MOIsUHF, c.uhf);
        EXPECT_TRUE(o.MOBetaSelected);
        EXPECT_EQ(o.MOBasisName, c.method);
        EXPECT_EQ(o.MopacEigenCount, 0);
        EXPECT_EQ(o.NumMOsInVec, c.electrons);
        EXPECT_EQ(o.MOCentreList, c.centres);
        EXPECT_EQ(o.MOAtomAORows, c.aoRows);
        EXPECT_TRUE(m.s.Menu.Enabled("MolecularOrbitalViewer1"));

        // Rows: alpha (or the only) orbitals, then beta; columns: the AO lines.
        const size_t rows = size_t(c.numAO) * (c.uhf ? 2 : 1);
        ASSERT_EQ(o.MOCoef.size(), rows);
        ASSERT_EQ(o.MOEnergy.size(), rows);
        ASSERT_EQ(o.MOSymmetry.size(), rows);
        EXPECT_TRUE(std::all_of(o.MOSymmetry.begin(), o.MOSymmetry.end(), [](const std::string& x) { return x == "---"; }));
        const size_t betaHeader = c.uhf ? IndexWith(lines, "BETA EIGENVECTORS") : lines.size();
        const ColumnRead sets[2] = {ReadColumns(lines, 0, betaHeader), ReadColumns(lines, betaHeader, lines.size())};
        for (size_t set = 0; set < (c.uhf ? 2u : 1u); ++set) {
            const ColumnRead& want = sets[set];
            ASSERT_EQ(want.Numbers.size(), size_t(c.numAO));
            EXPECT_EQ(want.Numbers.front(), c.first);
            for (size_t k = 0; k < want.Numbers.size(); ++k) {
                const size_t row = set * size_t(c.numAO) + k;
                EXPECT_EQ(o.MOEnergy[row], want.Energy[k]) << "row " << row;
                ASSERT_EQ(want.Coef[k].size(), c.aoLines);
                EXPECT_EQ(o.MOCoef[row], want.Coef[k]) << "row " << row;
            }
        }
    }
}

TEST(Mopac6Eigenvectors, TheViewerOpensAtTheHomoInElectronVolts) {
    // Ethylene's twelve valence electrons: orbital 6, row 5; for the H2NO
    // radical's thirteen the alpha SOMO 7.
    struct Case {
        const char* file;
        const char *hint, *number, *energy;
    } cases[] = {{"mopac6_closed12.out", "cf. HOMO: #6", "6", "-19.49"},
                 {"mopac6_uhf.out", "cf. Alpha SOMO: #7", "7", "-15.25"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Mopac6Session m;
        m.Drop(EigenFixture(c.file));
        ASSERT_TRUE(m.s.Menu.Enabled("MolecularOrbitalViewer1"));
        const VecMOViewerForm& f = OpenVecMOViewer(m.s);
        EXPECT_EQ(f.Label4, c.hint);
        EXPECT_EQ(f.Label6, "eV");
        EXPECT_EQ(f.Edit1, c.number);
        EXPECT_EQ(f.Edit4, c.energy);
        EXPECT_EQ(f.Edit5, "---");
    }
}

TEST(Mopac6Eigenvectors, DamagedListingsChangeNoTable) {
    const std::vector<std::string> closed = EigenFileLines(EigenFixture("mopac6_closed12.out"));
    const std::vector<std::string> uhf = EigenFileLines(EigenFixture("mopac6_uhf.out"));
    const size_t block2 = IndexWith(closed, "ROOT NO.    7");
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        size_t line;  // the output line the refusal names (from 0)
        int atoms = 6;
    };
    std::vector<Case> cases;
    {
        // A separator of one blank between the atoms of the first block.
        Case c{"one-blank separator", closed, IndexOf(closed, "  S C    2") - 1};
        c.lines[c.line] = " ";
        cases.push_back(c);
    }
    {
        // A coefficient that is no number.
        Case c{"field", closed, IndexWith(closed, " PZ C    2", block2)};
        c.lines[c.line].replace(30, 2, "x7");
        cases.push_back(c);
    }
    {
        // The second block loses an AO line: the section ends before its last row.
        Case c{"short block", closed, 0};
        const size_t cut = IndexWith(closed, " PX C    1", block2);
        c.lines.erase(c.lines.begin() + long(cut));
        c.line = IndexWith(c.lines, "  S H    6", block2);
        cases.push_back(c);
    }
    {
        // An AO label of another element than the model's atom.
        Case c{"label", closed, IndexOf(closed, " PX C    2")};
        c.lines[c.line].replace(4, 2, "N ");
        cases.push_back(c);
    }
    {
        // The beta section without its second block.
        Case c{"beta blocks", uhf, 0, 4};
        const size_t beta = IndexWith(uhf, "BETA EIGENVECTORS");
        const size_t second = IndexWith(uhf, "ROOT NO.    7", beta);
        c.lines[second].replace(4, 8, "ROOT N0.");
        c.line = IndexWith(uhf, "ROOT NO.    1", beta);
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mopac6Session m;
        LoadTen(m);
        const TableSnapshot before(m.s.Orbitals);
        m.Drop(EigenJoined(c.lines));
        EXPECT_EQ(m.s.Mol.MaxAtmNum, c.atoms);
        EXPECT_TRUE(TableSnapshot(m.s.Orbitals) == before);
        const auto warnings = m.LoggedWith("Warning: MOPAC output");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("Warning: MOPAC output, Line " + std::to_string(c.line + 1) + ": ", 0), 0u)
            << warnings[0];
        EXPECT_TRUE(m.LoggedWith("Molecular Orbitals from #").empty());
        EXPECT_FALSE(m.s.Menu.Enabled("MolecularOrbitalViewer1"));
    }
}

TEST(Mopac6Eigenvectors, OutputsWithoutASectionSayTheyHaveNone) {
    const std::vector<std::string> closed = EigenFileLines(EigenFixture("mopac6_closed12.out"));
    const std::vector<std::string> uhf = EigenFileLines(EigenFixture("mopac6_uhf.out"));
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases;
    {
        // Only the keyword explanation near the top names EIGENVECTORS.
        Case c{"keyword only", closed};
        c.lines[IndexWith(closed, "EIGENVECTORS", 35)] = "                EIGENVALUES";
        cases.push_back(c);
    }
    {
        // "UHF" in the title makes the run unrestricted; it has no beta section.
        Case c{"UHF in the title", closed};
        c.lines[IndexOf(closed, "  ETHYLENE")] = "  ETHYLENE, NOT UHF";
        cases.push_back(c);
    }
    {
        Case c{"beta without alpha", uhf};
        c.lines[IndexWith(uhf, "ALPHA EIGENVECTORS")] = "                EIGENVECTORS";
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mopac6Session m;
        LoadTen(m);
        m.s.Menu.SetEnabled("MolecularOrbitalViewer1", true);
        const TableSnapshot before(m.s.Orbitals);
        m.Drop(EigenJoined(c.lines));
        EXPECT_GT(m.s.Mol.MaxAtmNum, 0);
        const auto& log = m.s.log.Lines();
        const auto at = std::find(log.begin(), log.end(), "*** No Molecular Orbital or Fail to Read ***");
        ASSERT_NE(at, log.end());
        ASSERT_NE(at, log.begin());
        EXPECT_EQ(*(at - 1), "");
        ASSERT_NE(at + 1, log.end());
        EXPECT_EQ(*(at + 1), "*** In the latter case, try to load the MOPAC output.");
        EXPECT_FALSE(m.s.Menu.Enabled("MolecularOrbitalViewer1"));
        EXPECT_TRUE(TableSnapshot(m.s.Orbitals) == before);
    }
}

TEST(Mopac6Eigenvectors, ASectionRunningToTheFileEndEndsAtItsLastLine) {
    // The geometry first, the eigenvectors last, with no empty line after them.
    std::vector<std::string> lines = EigenFileLines(EigenFixture("mopac6_closed12.out"));
    const size_t from = IndexWith(lines, "EIGENVECTORS", 35) - 2, to = IndexWith(lines, " DIPOLE");
    std::vector<std::string> section(lines.begin() + long(from), lines.begin() + long(to));
    while (section.back().empty()) section.pop_back();
    lines.erase(lines.begin() + long(from), lines.begin() + long(to));
    lines.insert(lines.end(), section.begin(), section.end());
    Mopac6Session m;
    m.Drop(EigenJoined(lines));
    EXPECT_EQ(m.s.Orbitals.NumAO, 12);
    ASSERT_EQ(m.s.Orbitals.MOCoef.size(), 12u);
    const ColumnRead want = ReadColumns(lines, 0, lines.size());
    ASSERT_EQ(want.Coef.size(), 12u);
    EXPECT_EQ(m.s.Orbitals.MOCoef[11], want.Coef[11]);  // up to the file's last field
}

TEST(Mopac6Eigenvectors, ChargeIsTheWholeSignedNumber) {
    struct Case {
        const char* keywords;
        int charge;
    } cases[] = {{"  AM1 VECTORS CHARGE=+2", 2}, {"  AM1 VECTORS CHARGE=-1", -1}, {"  AM1 VECTORS CHARGE=-12", -12},
                 {"  AM1 VECTORS CHARGE=0", 0},  {"  AM1 VECTORS", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keywords);
        std::vector<std::string> lines = EigenFileLines(EigenFixture("mopac6_closed12.out"));
        lines[IndexOf(lines, "  AM1 VECTORS")] = c.keywords;
        Mopac6Session m;
        m.Drop(EigenJoined(lines));
        EXPECT_EQ(m.s.Orbitals.MopacEigenCount, c.charge);
        EXPECT_EQ(m.s.Orbitals.NumMOsInVec, 12 - c.charge);
        EXPECT_EQ(m.LoggedWith("CHARGE= ").size(), c.charge != 0 ? 1u : 0u);
        if (c.charge != 0) {
            EXPECT_TRUE(m.Logged("CHARGE= " + std::to_string(c.charge)));
        }
    }
}

TEST(Mopac6Eigenvectors, VerboseWritesTheTrimmedSections) {
    for (const char* file : {"mopac6_closed12.out", "mopac6_uhf.out"}) {
        SCOPED_TRACE(file);
        for (bool verbose : {false, true}) {
            Mopac6Session m;
            m.s.Menu.SetChecked("Verbose1", verbose);
            m.Drop(EigenFixture(file));
            const fs::path work = m.s.AppFolder / "Work";
            ASSERT_EQ(fs::exists(work / "TrimMOList.txt"), verbose);
            ASSERT_EQ(fs::exists(work / "TrimMOList2.txt"), verbose);
            if (!verbose) continue;
            const bool uhf = std::string(file) == "mopac6_uhf.out";
            for (const char* name : {"TrimMOList.txt", "TrimMOList2.txt"}) {
                const std::vector<std::string> t = EigenFileLines(vxtest::ReadAll(work / name));
                if (!uhf && std::string(name) == "TrimMOList2.txt") {
                    EXPECT_TRUE(t.empty());
                    continue;
                }
                ASSERT_FALSE(t.empty());
                EXPECT_NE(t.front().find("EIGENVECTORS"), std::string::npos) << t.front();
                // The section without page feeds or separators between AO lines,
                // ending at its last AO line.
                EXPECT_EQ(std::count(t.begin(), t.end(), "1"), 0);
                EXPECT_EQ(std::count(t.begin(), t.end(), "  "), 4);  // two above the AO lines of each block
                EXPECT_EQ(t.back().substr(0, 10), uhf ? "  S H    4" : "  S H    6");
                const ColumnRead r = ReadColumns(t, 0, t.size());
                EXPECT_EQ(r.Numbers.size(), uhf ? 10u : 12u);
            }
        }
    }
}

TEST(Mopac6Eigenvectors, TruncatedUnrestrictedOutputIsReadOrRefusedWhole) {
    // Every cut of the two sections, at a line end and inside the line; the
    // dipole and the geometry after them stay.
    const std::vector<std::string> lines = EigenFileLines(EigenFixture("mopac6_uhf.out"));
    const size_t from = IndexWith(lines, "ALPHA EIGENVECTORS"), to = IndexWith(lines, " DIPOLE");
    Mopac6Session m;
    LoadTen(m);
    const TableSnapshot ten(m.s.Orbitals);
    int read = 0;
    for (size_t cut = from; cut <= to; ++cut)
        for (bool half : {false, true}) {
            std::vector<std::string> t(lines.begin(), lines.begin() + long(cut));
            if (half) t.push_back(lines[cut].substr(0, lines[cut].size() / 2));
            t.insert(t.end(), lines.begin() + long(to), lines.end());
            m.Drop(EigenJoined(t));
            const OrbitalState& o = m.s.Orbitals;
            if (TableSnapshot(o) == ten) continue;
            ++read;
            ASSERT_TRUE(o.MOIsUHF) << cut;
            EXPECT_EQ(o.NumAO, 10) << cut;
            ASSERT_EQ(o.MOCoef.size(), 20u) << cut;
            EXPECT_EQ(o.MOEnergy.size(), 20u) << cut;
            for (const auto& row : o.MOCoef) EXPECT_EQ(row.size(), 10u) << cut;
            // Back to the ten orbitals for the next cut.
            LoadTen(m);
        }
    // Only cuts after the last beta line leave both sections whole.
    EXPECT_GE(read, 1);
    EXPECT_LE(read, 6);
}

TEST(Mopac6RealOutput, Mopac600WithoutEigenvectors) {
    const fs::path file = vxtest::SharedData("mopac/test05.out");
    if (!fs::exists(file)) GTEST_SKIP() << "mopac/test05.out is not in the shared data";
    Mopac6Session m;
    LoadTen(m);
    m.s.Menu.SetEnabled("MolecularOrbitalViewer1", true);
    const TableSnapshot before(m.s.Orbitals);
    m.Load(file);
    EXPECT_TRUE(m.Logged("--- MOPAC Ver.6"));
    ASSERT_EQ(m.s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(ToStrings(m.s.Mol.AtomElement), (std::vector<std::string>{"H", "C", "N"}));
    EXPECT_NEAR(m.s.Mol.LongX[1], 1.2975, 1e-9);
    EXPECT_NEAR(m.s.Mol.LongY[2], 1.1247, 1e-9);
    EXPECT_TRUE(m.Logged("*** No Molecular Orbital or Fail to Read ***"));
    EXPECT_TRUE(m.Logged("*** In the latter case, try to load the MOPAC output."));
    EXPECT_FALSE(m.s.Menu.Enabled("MolecularOrbitalViewer1"));
    EXPECT_TRUE(TableSnapshot(m.s.Orbitals) == before);
}

TEST(Mopac6RealOutput, Mopac700IsNotReadAsMopac6) {
    const fs::path file = vxtest::SharedData("mopac/greenf.out");
    if (!fs::exists(file)) GTEST_SKIP() << "mopac/greenf.out is not in the shared data";
    Mopac6Session m;
    LoadTen(m);
    const TableSnapshot before(m.s.Orbitals);
    m.Load(file);
    EXPECT_FALSE(m.Logged("--- MOPAC Ver.6"));
    EXPECT_TRUE(m.LoggedWith("Eigenvectors : Line").empty());
    EXPECT_TRUE(TableSnapshot(m.s.Orbitals) == before);
}
