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
#include "io/Mol2Reader.h"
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
// bond, as Open Babel reads it; so does one whose last bond line, whole in
// its atom numbers and bond type, is shorter than the bond line before it.
TEST(WriterLayouts, MolfileEndingInItsBondBlockLoadsEveryBond) {
    if (!HaveBad()) GTEST_SKIP() << "shared data folder absent";
    const fs::path source = vxtest::SharedData("bad/molfile-ends-in-its-bond-block.mol");
    const std::string text = vxtest::ReadAll(source);
    ASSERT_TRUE(text.ends_with("  1  3  1  0  0  0  0\n"));
    const fs::path shortLast = vxtest::SharedData("bad/molfile-last-bond-line-short-no-end-line-no-break.mol");
    ASSERT_TRUE(vxtest::ReadAll(shortLast).ends_with("  1  2  1  0  0  0  0\n  1  3  1  0"));
    vxtest::TempDir work;
    vxtest::WriteText(work / "no-break.mol", text.substr(0, text.size() - 1));
    vxtest::WriteText(work / "crlf.mol", ReplaceAll(text, "\n", "\r\n"));
    vxtest::WriteText(work / "crlf-no-break.mol", ReplaceAll(text.substr(0, text.size() - 1), "\n", "\r\n"));
    vxtest::WriteText(work / "short-last-crlf.mol", ReplaceAll(vxtest::ReadAll(shortLast), "\n", "\r\n"));
    for (const fs::path& file : {source, work / "no-break.mol", work / "crlf.mol", work / "crlf-no-break.mol", shortLast,
                                 work / "short-last-crlf.mol"}) {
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

// A Molfile's counts line holds its version stamp where its writer put it:
// "V2000" anywhere after the counts, in either case (right after them, or
// lower case with trailing blanks), or no stamp at all (a file from before
// the stamp), loads as Open Babel reads it, whatever the length of the atom
// lines; "V3000" anywhere is refused saying so, and a line holding neither a
// stamp nor counts is no Molfile. The shared SD file with its stamp right
// after the counts loads through the Molfile item.
TEST(WriterLayouts, MolfileVersionStampWhereverTheCountsLineHoldsIt) {
    // Atom lines of 42 characters, and of the 69 a file without a stamp once needed.
    const std::string atoms42 = "    0.0000    0.0000    0.1173 O   0  0  0\n"
                                "    0.0000    0.7572   -0.4692 H   0  0  0\n"
                                "    0.0000   -0.7572   -0.4692 H   0  0  0\n";
    const std::string atoms69 = "    0.0000    0.0000    0.1173 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                "    0.0000    0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0\n"
                                "    0.0000   -0.7572   -0.4692 H   0  0  0  0  0  0  0  0  0  0  0  0\n";
    const std::string bonds = "  1  2  1  0\n  1  3  1  0\nM  END\n";
    const std::string v3000 = "Warning: This MDL Molfile is in the V3000 layout; only V2000 Molfiles are read.";
    struct Case {
        const char* name;
        std::string counts;
        const std::string& atoms;
        std::string says;  // empty: loads water
    } cases[] = {
        {"stamp-after-counts.mol", "  3  2999 V2000", atoms42, ""},
        {"lower-case-trailing-blanks.mol", "  3  2  0  0  0  0  0  0  0  0999 v2000   ", atoms42, ""},
        {"no-stamp.mol", "  3  2  0  0  0  0  0  0  0  0  1", atoms42, ""},
        {"no-stamp-69.mol", "  3  2  0  0  0  0  0  0  0  0  1", atoms69, ""},
        {"counts-alone.mol", "  3  2", atoms42, ""},
        {"v3000.mol", "  0  0  0     0  0            999 V3000", atoms69, v3000},
        {"v3000-after-counts.mol", "  3  2999 V3000", atoms42, v3000},
        {"v3000-lower-case.mol", "  3  2  0  0  0  0  0  0  0  0999 v3000", atoms69, v3000},
        {"no-counts.mol", "water", atoms69, "Warning: Loaded file is not a MDL Molfile!"},
    };
    vxtest::TempDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = work / c.name;
        vxtest::WriteText(file, "water\n  hand\n\n" + c.counts + "\n" + c.atoms + bonds);
        DropSession t;
        t.Drop(file);
        if (!c.says.empty()) {
            EXPECT_TRUE(t.s.log.Contains(c.says)) << JoinLines(t.Since(), "\n");
            EXPECT_TRUE(t.Kept());
            continue;
        }
        EXPECT_EQ(t.s.Mol.MaxAtmNum, 3) << JoinLines(t.Since(), "\n");
        EXPECT_EQ(t.Bonds(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
        EXPECT_TRUE(t.Warnings().empty()) << JoinLines(t.Warnings(), "\n");
        ExpectOpenBabelsMolecule(t, file);
    }
    if (!HaveBad()) return;
    const fs::path sd = vxtest::SharedData("bad/molfile-counts-line-with-early-v2000.sdf");
    DropSession t;
    t.s.scripted().fileNames = {sd.string()};
    LoadNewMDLMOLFilemol1Click(t.s);
    EXPECT_EQ(t.s.Mol.MaxAtmNum, 3) << JoinLines(t.s.log.Since(t.mark), "\n");
    EXPECT_EQ(t.Bonds(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    ExpectOpenBabelsMolecule(t, sd);
}

// A file of several molecules (docked poses in a Mol2 file, the records of an
// SD file read through the Molfile item) loads its first molecule and says
// in one worksheet line after the load how many the file holds, without a
// message box; a file of one molecule (an SD file's closing "$$$$" starts
// none) says nothing of the kind.
TEST(WriterLayouts, FileOfSeveralMoleculesLoadsTheFirstAndSaysHowMany) {
    if (!HaveBad()) GTEST_SKIP() << "shared data folder absent";
    vxtest::TempDir work;
    const std::string poses = vxtest::ReadAll(vxtest::SharedData("bad/mol2-two-poses-with-score-comments.mol2"));
    const size_t second = poses.find("##########                 Name:                water2");
    ASSERT_NE(second, std::string::npos);
    vxtest::WriteText(work / "three-poses.mol2", poses + "\n" + poses.substr(second));
    const std::string records = vxtest::ReadAll(vxtest::SharedData("bad/sdf-two-records.sdf"));
    ASSERT_TRUE(records.ends_with("M  END\n$$$$\n"));
    // The last record without its closing "$$$$", and blank lines after it.
    vxtest::WriteText(work / "open-last-record.sdf", records.substr(0, records.size() - 5) + "\n\n");
    vxtest::WriteText(work / "one-record.sdf", records.substr(0, records.find("$$$$") + 5) + "\n  \n");
    using Loader = void (*)(Session&);
    struct Case {
        fs::path file;
        Loader load;
        int atoms, bonds;
        const char* says;  // null: no such line
    } cases[] = {
        {work / "three-poses.mol2", LoadNewTriposMol2Filemol21Click, 3, 2, "This file holds 3 molecules; the first was loaded."},
        {vxtest::SharedData("bad/mol2-two-poses-with-score-comments.mol2"), LoadNewTriposMol2Filemol21Click, 3, 2,
         "This file holds 2 molecules; the first was loaded."},
        {vxtest::SharedData("mol2/Molecules.mol2"), LoadNewTriposMol2Filemol21Click, 49, 51,
         "This file holds 200 molecules; the first was loaded."},
        {vxtest::SharedData("mol2/Canion.mol2"), LoadNewTriposMol2Filemol21Click, 16, 15, nullptr},
        {vxtest::SharedData("bad/sdf-two-records.sdf"), LoadNewMDLMOLFilemol1Click, 3, 2,
         "This file holds 2 records (molecules); the first was loaded."},
        {work / "open-last-record.sdf", LoadNewMDLMOLFilemol1Click, 3, 2,
         "This file holds 2 records (molecules); the first was loaded."},
        {work / "one-record.sdf", LoadNewMDLMOLFilemol1Click, 3, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        DropSession t;
        t.mark = t.s.log.Count();
        t.s.scripted().messages.clear();
        t.s.scripted().fileNames = {c.file.string()};
        c.load(t.s);
        const StringList since = t.Since();
        EXPECT_EQ(t.s.Mol.MaxAtmNum, c.atoms) << JoinLines(since, "\n");
        EXPECT_EQ(t.s.Mol.BondCount, c.bonds);
        EXPECT_TRUE(t.Warnings().empty()) << JoinLines(t.Warnings(), "\n");
        EXPECT_TRUE(t.s.scripted().messages.empty());
        const auto said = std::count_if(since.begin(), since.end(),
                                        [](const std::string& l) { return l.starts_with("This file holds "); });
        EXPECT_EQ(said, c.says ? 1 : 0) << JoinLines(since, "\n");
        if (c.says) {
            EXPECT_EQ(since.back(), c.says) << JoinLines(since, "\n");
        }
        // The item's dialog offers the file among the entries of its filter.
        ASSERT_FALSE(t.s.scripted().filters.empty());
        const std::string pattern = ";*" + c.file.extension().string() + ";";
        const std::string filter = t.s.scripted().filters.back();
        bool offered = false;
        for (size_t at = 0; at < filter.size();) {  // entries "caption|*.a;*.b", joined by "||"
            const size_t end = std::min(filter.find("||", at), filter.size());
            const std::string entry = filter.substr(at, end - at);
            offered |= (";" + entry.substr(entry.find('|') + 1) + ";").find(pattern) != std::string::npos;
            at = end + 2;
        }
        EXPECT_TRUE(offered) << filter;
        ExpectOpenBabelsMolecule(t, c.file);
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
            const ImportResult r = ConvertMDLMOLtoPDB(SplitLines(cut), "f.mol");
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
