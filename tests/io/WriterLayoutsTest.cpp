// Mol2 files and Molfiles as their writers write them: comment lines before
// a molecule and after its bonds (CORINA), docked poses with score comments
// before each molecule, a Molfile whose bond block ends the file; and the
// refusals of a cut Molfile, each naming its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DropSession.h"
#include "OpenBabelCounts.h"
#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "common/Text.h"
#include "io/LoadDispatch.h"
#include "io/MolfileReader.h"
#include "session/Session.h"

using namespace vx;
namespace fs = std::filesystem;

namespace {

using vxtest::DropSession;

bool HaveBad() { return vxtest::HaveSharedData() && fs::exists(vxtest::SharedData("bad")); }

// The loaded model against Open Babel's reading of the file's first molecule:
// elements, coordinates (to the model record's three decimals) and bonds.
void ExpectOpenBabelsMolecule(const DropSession& t, const fs::path& file) {
    const std::string obabel = FindExecutable("obabel");
    if (obabel.empty()) return;  // the counts written in the test stand
    vxtest::TempDir dir;
    const vxtest::ObMolecule ob = vxtest::OpenBabelMolecule(obabel, dir, file);
    ASSERT_FALSE(ob.Element.empty()) << "Open Babel could not read " << file;
    const Molecule& m = t.s.Mol;
    ASSERT_EQ(size_t(m.MaxAtmNum), ob.Element.size()) << file;
    const bool full = m.LongCoordsValid && m.LongX.size() == m.AtomX.size();
    for (size_t i = 0; i < ob.Element.size(); ++i) {
        EXPECT_TRUE(SameText(Trim(m.AtomElement[i]), ob.Element[i])) << file << " atom " << i + 1 << ": "
                                                                      << m.AtomElement[i] << ", " << ob.Element[i];
        EXPECT_NEAR(full ? m.LongX[i] : m.AtomX[i], ob.X[i], 6e-4) << file << " atom " << i + 1;
        EXPECT_NEAR(full ? m.LongY[i] : m.AtomY[i], ob.Y[i], 6e-4) << file << " atom " << i + 1;
        EXPECT_NEAR(full ? m.LongZ[i] : m.AtomZ[i], ob.Z[i], 6e-4) << file << " atom " << i + 1;
    }
    EXPECT_EQ(t.Bonds(), ob.Bonds) << file;
}

}  // namespace

// CORINA writes comment lines before @<TRIPOS>MOLECULE and "#<TAB>End of
// record" after the bonds; a docking program "##########" lines with each
// pose's name and score before each molecule; a comment line may stand
// inside a section. Each loads its first molecule whole, as Open Babel reads
// it, with no warning and no message box.
TEST(WriterLayouts, Mol2WithCommentLinesLoadsItsFirstMoleculeWhole) {
    if (!HaveBad()) GTEST_SKIP() << "shared data folder absent";
    vxtest::TempDir work;
    // A comment line inside the ATOM section, and one inside the BOND
    // section, of the smallest case.
    const std::string small = vxtest::ReadAll(vxtest::SharedData("bad/mol2-comment-line-after-bond-block.mol2"));
    ASSERT_FALSE(small.empty());
    std::string inside = small;
    inside.insert(inside.find("      2 H2"), "# the second atom\n");
    inside.insert(inside.find("     2     1     3"), "#\n\n");
    vxtest::WriteText(work / "comments-inside.mol2", inside);
    struct Case {
        fs::path file;
        int atoms, bonds;  // Open Babel's counts of the first molecule
        bool openBabel = true;  // false: Open Babel reads a comment inside a section as a row
    } cases[] = {
        {vxtest::SharedData("mol2/Canion.mol2"), 16, 15},
        {vxtest::SharedData("mol2/sulfonAmide.mol2"), 10, 9},
        {vxtest::SharedData("bad/mol2-two-poses-with-score-comments.mol2"), 3, 2},
        {vxtest::SharedData("bad/mol2-comment-line-after-bond-block.mol2"), 3, 2},
        {work / "comments-inside.mol2", 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        DropSession t;
        ASSERT_GT(t.before.MaxAtmNum, 0);
        t.Drop(c.file);
        EXPECT_EQ(t.s.Mol.MaxAtmNum, c.atoms) << JoinLines(t.Since(), "\n");
        EXPECT_EQ(t.s.Mol.BondCount, c.bonds);
        EXPECT_TRUE(t.Warnings().empty()) << JoinLines(t.Warnings(), "\n");
        EXPECT_TRUE(t.s.scripted().messages.empty()) << t.s.scripted().messages.front();
        if (c.openBabel) ExpectOpenBabelsMolecule(t, c.file);
    }
}

// The first molecule's MOLECULE record is found among the lines that are no
// comments: a comment between its header, its name and its counts line, and
// a molecule written without a name, still hold the model to their counts.
TEST(WriterLayouts, Mol2CountsLineIsFoundPastCommentsAndAnEmptyName) {
    const std::string atoms = "@<TRIPOS>ATOM\n"
                              "      1 O1    0.0000  0.0000  0.1170 O.3  1 WAT 0.0\n"
                              "      2 H2    0.0000  0.7570 -0.4670 H    1 WAT 0.0\n"
                              "      3 H3    0.0000 -0.7570 -0.4670 H    1 WAT 0.0\n"
                              "@<TRIPOS>BOND\n     1     1     2 1\n     2     1     3 1\n";
    vxtest::TempDir work;
    struct Case {
        const char* name;
        std::string record;
        int atoms, bonds;
        std::string says;  // empty: loads
    } cases[] = {
        {"comments.mol2", "@<TRIPOS>MOLECULE\n# name next\nwater\n#\n 3 2 0 0 0\nSMALL\n", 3, 2, ""},
        {"no-name.mol2", "@<TRIPOS>MOLECULE\n\n 3 2 0 0 0\nSMALL\nNO_CHARGES\n", 3, 2, ""},
        // The counts behind comments still hold the file: four atoms stated.
        {"four.mol2", "@<TRIPOS>MOLECULE\n# name next\nwater\n# counts next\n 4 2 0 0 0\nSMALL\n", 0, 0,
         "the atom list ends after 3 of the 4 atoms the MOLECULE record states."},
        {"three-bonds.mol2", "@<TRIPOS>MOLECULE\nwater\n#\n 3 3 0 0 0\nSMALL\n", 0, 0,
         "the MOLECULE record states 3 bonds, but the file holds 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = work / c.name;
        vxtest::WriteText(file, c.record + atoms);
        DropSession t;
        t.Drop(file);
        if (c.says.empty()) {
            EXPECT_EQ(t.s.Mol.MaxAtmNum, c.atoms) << JoinLines(t.Since(), "\n");
            EXPECT_EQ(t.s.Mol.BondCount, c.bonds);
            EXPECT_TRUE(t.Warnings().empty()) << JoinLines(t.Warnings(), "\n");
            continue;
        }
        bool said = false;
        for (const std::string& l : t.Since()) said = said || (l.starts_with("Warning: Line ") && l.ends_with(c.says));
        EXPECT_TRUE(said) << JoinLines(t.Since(), "\n");
        EXPECT_TRUE(t.s.Mol == t.before);
    }
}

// Damage in a Mol2 file with comments is refused as before: an atom line or
// bond line that does not read, named with its line of the file (comment
// lines counted).
TEST(WriterLayouts, Mol2DamageAmongCommentsIsRefusedNamingItsLine) {
    if (!HaveBad()) GTEST_SKIP() << "shared data folder absent";
    const fs::path source = vxtest::SharedData("mol2/Canion.mol2");
    const std::string text = vxtest::ReadAll(source);
    ASSERT_FALSE(text.empty());
    vxtest::TempDir work;
    std::string badBond = text, badAtom = text;
    badBond.replace(badBond.find("  15    6   16 1"), 16, "  15    6");
    badAtom.replace(badAtom.find("   5 C5"), 7, "   5 C5\n");
    vxtest::WriteText(work / "bond.mol2", badBond);
    vxtest::WriteText(work / "atom.mol2", badAtom);
    struct Case {
        fs::path file;
        std::string says;
    } cases[] = {
        {work / "bond.mol2",
         "Warning: Line 49 of " + (work / "bond.mol2").string() +
             ": the bond line does not hold an id, two atom ids and a bond type."},
        {work / "atom.mol2", "Warning: Line 22 of " + (work / "atom.mol2").string() +
                                 ": the atom line does not hold an id, a name, three coordinates and an atom type."},
    };
    for (const Case& c : cases) {
        DropSession t;
        t.Drop(c.file);
        EXPECT_TRUE(t.s.log.Contains(c.says)) << JoinLines(t.Since(), "\n");
        EXPECT_TRUE(t.s.Mol == t.before);
    }
}

// A V2000 Molfile whose last line is its last bond line, without "M  END",
// with or without a final line break (and with CR LF line ends), loads every
// bond, as Open Babel reads it.
TEST(WriterLayouts, MolfileEndingInItsBondBlockLoadsEveryBond) {
    if (!HaveBad()) GTEST_SKIP() << "shared data folder absent";
    const fs::path source = vxtest::SharedData("bad/molfile-ends-in-its-bond-block.mol");
    const std::string text = vxtest::ReadAll(source);
    ASSERT_TRUE(text.ends_with("  1  3  1  0  0  0  0\n"));
    vxtest::TempDir work;
    vxtest::WriteText(work / "no-break.mol", text.substr(0, text.size() - 1));
    vxtest::WriteText(work / "crlf.mol", ReplaceAll(text, "\n", "\r\n"));
    vxtest::WriteText(work / "crlf-no-break.mol", ReplaceAll(text.substr(0, text.size() - 1), "\n", "\r\n"));
    for (const fs::path& file : {source, work / "no-break.mol", work / "crlf.mol", work / "crlf-no-break.mol"}) {
        SCOPED_TRACE(file.string());
        DropSession t;
        t.Drop(file);
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 3) << JoinLines(t.Since(), "\n");
        EXPECT_EQ(t.Bonds(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
        EXPECT_TRUE(t.Warnings().empty()) << JoinLines(t.Warnings(), "\n");
        EXPECT_TRUE(t.s.scripted().messages.empty());
        ExpectOpenBabelsMolecule(t, file);
    }
}

// A Molfile cut inside an atom line's Z field (nsc2dmol.mol, its first 75 %
// of bytes) is refused naming the line and the field, the model kept.
TEST(WriterLayouts, MolfileCutInsideAnAtomLineNamesTheLineAndField) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const std::string text = vxtest::ReadAll(vxtest::SharedData("mol/nsc2dmol.mol"));
    ASSERT_EQ(text.size(), 1266u);
    vxtest::TempDir work;
    const fs::path file = work / "nsc2dmol-cut.mol";
    vxtest::WriteText(file, text.substr(0, text.size() * 3 / 4));
    DropSession t;
    t.Drop(file);
    EXPECT_TRUE(t.s.Mol == t.before);
    EXPECT_TRUE(t.s.log.Contains("Warning: Line 17 of " + file.string() +
                                 ": the atom line ends inside its Z coordinate (columns 21-30)."))
        << JoinLines(t.Since(), "\n");
}

// Every cut of a real Molfile after its counts line either loads the whole
// molecule (a cut after the bond block) or is refused with a line naming
// the file's line: inside an atom line (the field it ends in or before), after
// a whole atom line (both atom counts), inside or after a bond line (both bond
// counts, or the cut bond line). Cuts after the last whole bond line load
// when the bond line is whole.
TEST(WriterLayouts, EveryCutOfAMolfileLoadsWholeOrNamesItsLine) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    for (const char* name : {"mol/nsc2dmol.mol", "mol/culgi_00.mol", "mol/alanine.mol"}) {
        const std::string text = vxtest::ReadAll(vxtest::SharedData(name));
        ASSERT_FALSE(text.empty()) << name;
        const StringList all = SplitLines(text);
        const ImportResult whole = ConvertMDLMOLtoPDB(all, "f.mol");
        ASSERT_EQ(whole.Outcome, ImportOutcome::Converted) << name;
        size_t atomsFrom = 0;
        for (int k = 0; k < 4; ++k) atomsFrom = text.find('\n', atomsFrom) + 1;
        for (size_t at = atomsFrom + 1; at < text.size(); ++at) {
            const std::string cut = text.substr(0, at);
            const ImportResult r = ConvertMDLMOLtoPDB(SplitLines(cut), "f.mol", cut.back() == '\n');
            if (r.Outcome == ImportOutcome::Converted) {
                EXPECT_EQ(r.Structure.Element, whole.Structure.Element) << name << " cut at byte " << at;
                EXPECT_EQ(r.Structure.Bonds, whole.Structure.Bonds) << name << " cut at byte " << at;
                continue;
            }
            const bool named = std::any_of(r.Notes.begin(), r.Notes.end(), [](const std::string& l) {
                return l.starts_with("Warning: Line ") && l.find(" of f.mol: ") != std::string::npos;
            }) || std::any_of(r.Notes.begin(), r.Notes.end(), [](const std::string& l) {
                return l.starts_with("Warning: the counts line states ") && l.find(" at line ") != std::string::npos;
            });
            EXPECT_TRUE(named) << name << " cut at byte " << at << ": " << JoinLines(r.Notes, " | ");
        }
    }
}
