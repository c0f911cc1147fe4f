/*
 * Exercises the path from PDB record lines to the model's atom list, and from there to the start
 * and end serials of helices, sheets and turns. A fixture loads records into a session, runs the
 * extraction and keeps a mark in the log, so that a test can check both the resulting lines and
 * the exact messages. Secondary structure is searched only after an extraction, because it reads
 * the finished atom list. Renumbering and the helix search are also compared with slow, literal
 * versions written here, on random input and, for renumbering, on real files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TestSupport.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "model/Extraction.h"
#include "model/Rebuild.h"

using namespace vx;

namespace {

// The fields fall on fixed columns that the extraction reads back: record name 1-6, serial 7-11,
// atom name 13-16, residue 18-20, chain 22, residue number 23-26, and coordinates from column 31.
// Changing a width here shifts everything after it.
std::string PdbAtomLine(const char* rec, int serial, const char* name = "CA", const char* res = "ALA",
                     const char* chain = "A", int seq = 1, double x = 0, double y = 0, double z = 0) {
    return Format("%-6s%5d %-4s %3s %1s%4d    %8.3f%8.3f%8.3f", {rec, serial, name, res, chain, seq, x, y, z});
}
std::string PdbAtom(int serial, const char* res = "ALA", const char* chain = "A", int seq = 1) {
    return PdbAtomLine("ATOM", serial, "CA", res, chain, seq);
}
// The serial doubles as the residue number on chain W, so each HETATM with its own serial is a
// residue of its own.
std::string Het(int serial, const char* res = "HOH") { return PdbAtomLine("HETATM", serial, "O", res, "W", serial); }
// Residue, chain and number stand on the same columns as in an atom line, which lets a residue key
// built for atoms match a TER line too.
std::string Ter(int serial, const char* res = "ALA", const char* chain = "A", int seq = 1) {
    return Format("TER   %5d      %3s %1s%4d", {serial, res, chain, seq});
}
// The first serial is the atom itself and the others are its partners, each right-aligned in five
// columns: {10, 1} gives "CONECT   10    1".
std::string PdbConect(std::initializer_list<int> serials) {
    std::string l = "CONECT";
    for (int v : serials) l += FormatInt(v, 5);
    return l;
}

// Serials (columns 7-11) of the atom lines.
std::vector<int> Serials(const Molecule& m) {
    std::vector<int> r;
    // A field that is no number gives -1, which cannot equal an expected serial, so a damaged line
    // fails the comparison rather than passing as 0.
    for (int i = 0; i < m.MaxAtmNum; ++i) r.push_back(StrToIntDef(Col(m.AtomRecordList[size_t(i)], 7, 11), -1));
    return r;
}
// The extracted list holds MaxAtmNum atom and TER lines first and the CONECT lines behind them, so
// this is valid only while the list has at least MaxAtmNum entries.
StringList ExtractedConectLines(const Molecule& m) {
    return StringList(m.AtomRecordList.begin() + m.MaxAtmNum, m.AtomRecordList.end());
}
std::vector<int> Sequence(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

}  // namespace

struct Extraction : ::testing::Test {
    // Must stay declared before the session: members are built in this order and destroyed in
    // reverse, so the folder exists for as long as the session that uses its path.
    vxtest::TempDir dir;
    Session s{dir.path()};
    // Loads the records as the master list and extracts them. MultiModelFound is deliberately not
    // touched, so a test that needs it sets it before calling.
    void Run(StringList records, bool verbose = false) {
        s.Menu.SetChecked("Verbose1", verbose);
        s.Mol.PdbRecordList = std::move(records);
        // Several tests run more than one extraction on the same model, so the counts of the
        // previous run are cleared first.
        s.Mol.AtomRecordCount = s.Mol.HetatmRecordCount = s.Mol.TerRecordCount = s.Mol.ConectRecordCount = 0;
        s.Mol.ProteinPDB = false;
        // Taken just before the extraction, so the log helpers see only the messages of the latest
        // run.
        mark = s.log.Count();
        ExtractPDBdata(s);
    }
    std::vector<std::string> NewLog() const { return s.log.Since(mark); }
    bool Logged(std::string_view line) const {
        auto l = NewLog();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // A prefix such as "Atom Number" covers both the "is not serial" and the "is serial but
    // disordered" message, so one check shows that neither kind of renumbering ran.
    bool LoggedStartingWith(std::string_view prefix) const {
        for (const auto& l : NewLog())
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
    size_t mark = 0;
};

namespace {

// A direct reading of the described renumbering: a linear search per field.
StringList ReferenceRenumber(const StringList& list, int maxAtm, int conectCount, bool keepBlank) {
    StringList table;
    // The serials are kept as five-character text, not as numbers, so a CONECT field matches only
    // when its blanks agree as well.
    for (int a = 0; a < maxAtm; ++a) table.push_back(Copy(list[size_t(a)], 7, 5));
    StringList out;
    for (int a = 0; a < maxAtm; ++a) {
        const std::string& l = list[size_t(a)];
        // The new serial is the position in the list plus one. Columns 1-6 and 12-91 are carried
        // over and anything beyond is cut.
        out.push_back(Copy(l, 1, 6) + Format("%5d", {a + 1}) + Copy(l, 12, 80));
    }
    for (int k = 0; k < conectCount; ++k) {
        std::string line = list[size_t(maxAtm + k)];
        // Nine fields of five columns after the six-letter name end at column 51, so a tenth field
        // has no room to survive: the cut leaves at most one column of it.
        if (line.size() > 52) line = line.substr(0, 52);
        line = Trim(line);
        // Index of the last field, rounded so that a slightly short field still counts. "CONECT
        // 1    2" has 16 characters: (16 - 6) / 5 = 2, so n is 1. With 15 characters 1.8 rounds to
        // 2 and the field stays; with 13, 1.4 rounds to 1 and it is dropped.
        const int n = int(Round((double(line.size()) - 6) / 5)) - 1;
        std::string field[9];
        if (keepBlank)
            for (auto& f : field) f = "     ";
        for (int f = 0; f <= n && f < 9; ++f) field[f] = Copy(line, 7 + 5 * f, 5);
        for (int f = 0; f < 9; ++f) {
            // With keepBlank a blank field stays blank. Without it only the fields behind the last
            // one are skipped, so a blank in the middle is looked up like a serial and normally
            // ends as 0.
            if (keepBlank ? field[f] == "     " : f > n) continue;
            int pos = -1;
            for (size_t p = 0; p < table.size(); ++p) {
                if (table[p] == field[f]) {
                    // Stopping at the first hit sends a repeated serial to the first atom that
                    // carries it.
                    pos = int(p);
                    break;
                }
            }
            // Partners that are not in the table become 0 instead of being removed, which keeps
            // the other fields in their columns.
            field[f] = pos >= 0 ? Format("%5d", {pos + 1}) : "    0";
        }
        std::string c = "CONECT";
        for (auto& f : field) c += f;
        c = TrimRight(c);
        // A record left with nothing but its name is dropped, so the result may hold fewer CONECT
        // lines than conectCount.
        if (c != "CONECT") out.push_back(c);
    }
    return out;
}

}  // namespace

TEST_F(Extraction, ThreeChainsClosedByTerMakeDummyAtoms) {
    Run({"REMARK test", PdbAtom(1, "GLY", "A", 1), PdbAtom(2, "GLY", "A", 2), Ter(3, "GLY", "A", 2), PdbAtom(4, "ALA", "B", 1),
         PdbAtom(5, "ALA", "B", 2), Ter(6, "ALA", "B", 2), PdbAtom(7, "SER", "C", 1), PdbAtom(8, "SER", "C", 2),
         Ter(9, "SER", "C", 2), Het(10), PdbConect({10, 1})},
        true);
    const Molecule& m = s.Mol;
    EXPECT_TRUE(m.ProteinPDB);
    EXPECT_TRUE(Logged("*** Sequential Residues were found."));
    EXPECT_EQ(m.AtomRecordCount, 6);
    EXPECT_EQ(m.TerRecordCount, 3);
    EXPECT_EQ(m.HetatmRecordCount, 1);
    EXPECT_EQ(m.ConectRecordCount, 1);
    // TER lines take a serial and count as atoms: 6 ATOM + 3 TER + 1 HETATM = 10. The capacity
    // below is four bonds for each of them.
    EXPECT_EQ(m.MaxAtmNum, 10);
    EXPECT_EQ(m.BondCapacity, 40);
    EXPECT_EQ(Serials(m), Sequence(1, 10));
    // Only the HETATM serial is listed here; the ATOM and TER lines add nothing.
    EXPECT_EQ(m.MissingHLines, StringList{"10"});
    EXPECT_EQ(m.TerSerial, (std::vector<int>{3, 6, 9}));
    // One entry per TER line, still zero after the extraction.
    EXPECT_EQ(m.ChainEndBondIndex, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ExtractedConectLines(m), StringList{"CONECT   10    1"});
    // In order already: no renumbering, no serial messages.
    EXPECT_FALSE(LoggedStartingWith("Atom Number"));
    EXPECT_TRUE(FileExists(dir / "ExtractedPDB.txt"));
    EXPECT_FALSE(FileExists(dir / "RenumExtractedPDB.txt"));
    EXPECT_TRUE(Logged("Terminal[0] :     3"));
    EXPECT_TRUE(Logged("Terminal[1] :     6"));
    EXPECT_TRUE(Logged("Terminal[2] :     9"));
    EXPECT_FALSE(m.MultiModelFound);
}

TEST_F(Extraction, SequenceTestReadsSeqresAndResidueNames) {
    // A SEQRES record is enough, and so is a residue such as TRP or VAL, even on a HETATM line.
    // ALA beside water is not enough by itself.
    struct Case { StringList records; bool protein; } cases[] = {
        {{"SEQRES   1 A    2  ALA ALA", Het(1)}, true},
        {{PdbAtom(1, "TRP")}, true},
        {{PdbAtomLine("HETATM", 1, "CA", "VAL")}, true},
        {{PdbAtom(1, "ALA"), Het(2)}, false},
    };
    for (auto& c : cases) {
        Run(c.records);
        EXPECT_EQ(s.Mol.ProteinPDB, c.protein) << c.records[0];
        EXPECT_EQ(Logged("*** Sequential Residues were found."), c.protein);
    }
}

TEST_F(Extraction, GapInSerialsRenumbersSerialAndOrdered) {
    // Four atoms whose largest serial is 5, so 5 becomes 4. The CONECT lines are given out of
    // order to show that they are sorted as well: the one for atom 1 comes out first.
    Run({PdbAtom(1), PdbAtom(2), PdbAtom(3), PdbAtom(5), PdbConect({5, 3}), PdbConect({1, 2})}, true);
    const Molecule& m = s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 4);
    EXPECT_EQ(Serials(m), Sequence(1, 4));
    EXPECT_EQ(ExtractedConectLines(m), (StringList{"CONECT    1    2", "CONECT    4    3"}));
    // The whole log is compared, so wording, order and the blank lines are all part of the
    // expected behaviour.
    const std::vector<std::string> expected = {
        "Serial numbers are not serial in PDB file.",
        "Largest Serial Number : 5",
        "     Real Atom Number : 4",
        "Atom Number is not serial.",
        "*** Some serial numbers are missing. ***",
        "Making Atom Number serial and ordered...",
        "",
        "###############################################################",
        "But the atom nmbers in the loaded file still remain disordered.",
        "Thus, you are recommended to save and overwrite the file.",
        "###############################################################",
        "RenumTable : Created",
        "renumbering ConRec...",
        "Done",
        "Serialization of Atom Number : Done",
        "### Please be sure that the serialized atom numbers",
        "### have not been automatically saved to the original file.",
        "   ",
    };
    EXPECT_EQ(NewLog(), expected);
    StringList saved;
    ASSERT_TRUE(LoadLines(dir / "RenumExtractedPDB.txt", saved));
    EXPECT_EQ(saved, m.AtomRecordList);
    // This file is written before the renumbering and still shows the gap, while
    // RenumExtractedPDB.txt above equals the final list.
    ASSERT_TRUE(LoadLines(dir / "ExtractedPDB.txt", saved));
    EXPECT_EQ(Col(saved[3], 7, 11), "    5");
    EXPECT_TRUE(m.TerSerial.empty());
}

TEST_F(Extraction, LargeStructureAsksForPatience) {
    StringList rec;
    // The serials run from 2 to 1002, so the largest exceeds the count of 1001 and renumbering has
    // to run.
    for (int i = 1; i <= 1001; ++i) rec.push_back(Het(i + 1));
    Run(rec);
    EXPECT_TRUE(Logged("It may take several minutes for a large protein."));
    EXPECT_TRUE(Logged("So, please wait patiently."));
    EXPECT_EQ(Serials(s.Mol), Sequence(1, 1001));
}

TEST_F(Extraction, ChainsGivenInReverseOrderAreOrdered) {
    // Chain A holds serials 5-8, chain B 1-4: serial but disordered.
    Run({PdbAtom(5, "ALA", "A"), PdbAtom(6, "ALA", "A"), PdbAtom(7, "ALA", "A"), Ter(8, "ALA", "A"), PdbAtom(1, "SER", "B"),
         PdbAtom(2, "SER", "B"), PdbAtom(3, "SER", "B"), Ter(4, "SER", "B"), PdbConect({1, 2, 99}), PdbConect({5, 6})});
    const Molecule& m = s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 8);
    EXPECT_EQ(Serials(m), Sequence(1, 8));
    EXPECT_EQ(Col(m.AtomRecordList[0], 22, 22), "A");
    EXPECT_EQ(Col(m.AtomRecordList[4], 22, 22), "B");
    // Old 1 is now 5, old 5 is now 1; a partner that is no atom becomes 0.
    EXPECT_EQ(ExtractedConectLines(m), (StringList{"CONECT    5    6    0", "CONECT    1    2"}));
    const std::vector<std::string> expected = {
        "Atom Number is serial but disordered.", "Making Atom Number ordered...", "ordering Atom number...", "Done"};
    EXPECT_EQ(NewLog(), expected);
    // The serials are the new ones: the TER of chain A moved from 8 to 4 and that of chain B from
    // 4 to 8.
    EXPECT_EQ(m.TerSerial, (std::vector<int>{4, 8}));
}

TEST_F(Extraction, VerboseAddsTheExplanationLines) {
    Run({PdbAtom(2), PdbAtom(1)}, true);  // one run, sorted into order: nothing to do
    EXPECT_FALSE(LoggedStartingWith("Atom Number"));
    // Sorting works inside a run and leaves the order of the runs alone. The run 3, 4 stays in
    // front of 1, 2, so the serials are complete but disordered: 3 and 4 become 1 and 2, then 1
    // and 2 become 3 and 4.
    Run({PdbAtom(3), Ter(4), PdbAtom(1), Ter(2)}, true);
    const std::vector<std::string> expected = {"Atom Number is serial but disordered.",
                                               "It can happen when non-standard groups exist",
                                               "in a standard peptide or nucleotide chain.",
                                               "Making Atom Number ordered...",
                                               "ordering Atom number...",
                                               "Done",
                                               "Terminal[0] :     2",
                                               "Terminal[1] :     4"};
    EXPECT_EQ(NewLog(), expected);
    EXPECT_TRUE(FileExists(dir / "RenumExtractedPDB.txt"));
}

TEST_F(Extraction, HetatmBetweenAtomsComesAfterTheRuns) {
    // The HETATM moves behind both ATOM runs, giving the old order 1, 2, 4, 5, 3. Old 4 becomes 3
    // and old 3 becomes 5, so CONECT 3 4 must read 5 3.
    Run({PdbAtom(1), PdbAtom(2), Het(3), PdbAtom(4), Ter(5), PdbConect({3, 4})});
    const Molecule& m = s.Mol;
    ASSERT_EQ(m.MaxAtmNum, 5);
    EXPECT_EQ(Col(m.AtomRecordList[2], 1, 11), "ATOM      3");
    EXPECT_EQ(Col(m.AtomRecordList[3], 1, 11), "TER       4");
    EXPECT_EQ(Col(m.AtomRecordList[4], 1, 11), "HETATM    5");
    EXPECT_EQ(ExtractedConectLines(m), StringList{"CONECT    5    3"});
}

TEST_F(Extraction, TenPartnersKeepEightAfterRenumbering) {
    StringList rec;
    for (int i = 12; i >= 1; --i) rec.push_back(Het(i));  // sorted into order by the extraction
    rec.push_back(Het(20));  // a gap: renumbering runs
    // Atom 1 with ten partners fills eleven fields. Renumbering keeps nine of them, the atom and
    // eight partners, so 10 and 11 are lost.
    rec.push_back(PdbConect({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    Run(rec);
    ASSERT_EQ(s.Mol.MaxAtmNum, 13);
    EXPECT_EQ(ExtractedConectLines(s.Mol), StringList{PdbConect({1, 2, 3, 4, 5, 6, 7, 8, 9})});
}

TEST_F(Extraction, ShortTerLineMakesNoDummyAtom) {
    // Neither TER line reaches the end of the serial field in column 11, so neither is counted and
    // the total stays at the three real atoms.
    Run({PdbAtom(1), PdbAtom(2), "TER", "TER      ", Het(3)});
    EXPECT_EQ(s.Mol.TerRecordCount, 0);
    EXPECT_EQ(s.Mol.MaxAtmNum, 3);
    EXPECT_TRUE(s.Mol.TerSerial.empty());
}

TEST_F(Extraction, MultiModelDropsConectOfLaterModels) {
    s.Mol.MultiModelFound = true;
    // Only three atoms are extracted, so CONECT lines for 4 and 5 belong to models that were
    // dropped.
    Run({Het(1), Het(2), Het(3), PdbConect({1, 2}), PdbConect({3, 2}), PdbConect({4, 5}), PdbConect({5, 4})});
    EXPECT_EQ(s.Mol.ConectRecordCount, 2);
    EXPECT_EQ(ExtractedConectLines(s.Mol), (StringList{"CONECT    1    2", "CONECT    3    2"}));
    // The extraction clears the flag itself, so the next run on the same model counts as a single
    // model without any reset here.
    EXPECT_FALSE(s.Mol.MultiModelFound);
    Run({Het(1), Het(2), Het(3), PdbConect({4, 5})});  // a single model keeps them
    EXPECT_EQ(s.Mol.ConectRecordCount, 1);
}

TEST_F(Extraction, ConectWithoutPartnerIsNotTaken) {
    Run({Het(1), Het(2), "CONECT    1", "CONECT    2    1   "});
    EXPECT_EQ(ExtractedConectLines(s.Mol), StringList{"CONECT    2    1"});  // trailing blanks removed
}

TEST_F(Extraction, EmptyMasterListGivesEmptyModel) {
    // A leftover from an earlier model, there to show that an extraction without atoms still
    // resets the bonds.
    s.Mol.BondCount = 7;
    Run({});
    EXPECT_EQ(s.Mol.MaxAtmNum, 0);
    EXPECT_EQ(s.Mol.BondCount, 0);
    EXPECT_TRUE(s.Mol.AtomRecordList.empty());
    // Records without atoms: no serial messages about a structure that is not there.
    Run({"REMARK no atoms", "CONECT    1    2"});
    EXPECT_EQ(s.Mol.MaxAtmNum, 0);
    EXPECT_TRUE(NewLog().empty());
}

// ---- mended faults ------------------------------------------------------------

TEST_F(Extraction, FailureLeavesAnEmptyModelAndSaysWhy) {
    // A good extraction comes first so that the failing one has counts, lines and bonds to clear.
    // On an untouched model the zero checks below would prove nothing.
    Run({Het(1), Het(2), Het(3), PdbConect({1, 2})});
    ASSERT_EQ(s.Mol.MaxAtmNum, 3);
    s.Mol.BondCount = 2;
    // The serial field holds "  abc", which is no number. The single warning has to quote all five
    // characters, blanks included.
    StringList bad = {Het(1), Het(2), "HETATM  abc  O   HOH W   3       0.000   0.000   0.000", PdbConect({1, 2})};
    Run(bad);
    const Molecule& m = s.Mol;
    EXPECT_EQ(m.MaxAtmNum, 0);
    EXPECT_EQ(m.BondCapacity, 0);
    EXPECT_EQ(m.BondCount, 0);
    EXPECT_EQ(m.HetatmRecordCount, 0);
    EXPECT_EQ(m.ConectRecordCount, 0);
    EXPECT_TRUE(m.AtomRecordList.empty());
    EXPECT_TRUE(m.ExtractedRecordList.empty());
    EXPECT_TRUE(m.MissingHLines.empty());
    EXPECT_TRUE(m.TerSerial.empty());
    // Exactly one line: a failed extraction stops before the messages on serial order or
    // terminals.
    ASSERT_EQ(NewLog().size(), 1u);
    EXPECT_NE(NewLog()[0].find("Warning:"), std::string::npos);
    EXPECT_NE(NewLog()[0].find("\"  abc\""), std::string::npos);
    EXPECT_EQ(s.Mol.PdbRecordList, bad);  // the master list is never changed
}

TEST_F(Extraction, RunWithoutTerEndsAtTheNextRecordKind) {
    Run({PdbAtom(1), PdbAtom(2), Het(3), PdbConect({1, 2})});
    EXPECT_EQ(s.Mol.AtomRecordCount, 2);
    EXPECT_EQ(s.Mol.TerRecordCount, 0);
    EXPECT_EQ(s.Mol.HetatmRecordCount, 1);
    EXPECT_EQ(s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(Serials(s.Mol), Sequence(1, 3));
    EXPECT_EQ(ExtractedConectLines(s.Mol), StringList{"CONECT    1    2"});
    // The last line of the list starts a run too.
    Run({PdbAtom(1), Ter(2), PdbAtom(3)});
    EXPECT_EQ(s.Mol.AtomRecordCount, 2);
    EXPECT_EQ(s.Mol.TerRecordCount, 1);
    EXPECT_EQ(s.Mol.MaxAtmNum, 3);
    EXPECT_EQ(Serials(s.Mol), Sequence(1, 3));
    // ATOM only, no TER, no other record.
    Run({PdbAtom(2), PdbAtom(1)});
    EXPECT_EQ(s.Mol.MaxAtmNum, 2);
    EXPECT_EQ(Serials(s.Mol), Sequence(1, 2));
}

TEST_F(Extraction, MoreAtomsThanFiveDigitSerialsIsRefused) {
    StringList rec;
    rec.reserve(MaxExtractableAtoms + 2);
    // The loop stops one short and the TER line takes the last place, so the total is exactly
    // MaxExtractableAtoms. That proves the limit counts dummy atoms too.
    for (int i = 1; i < MaxExtractableAtoms; ++i) rec.push_back(PdbAtom(i));
    rec.push_back(Ter(MaxExtractableAtoms));
    Run(rec);
    EXPECT_EQ(s.Mol.MaxAtmNum, MaxExtractableAtoms);  // dummy atom included: just fits
    rec.push_back(Het(1));  // one atom more
    Run(rec);
    EXPECT_EQ(s.Mol.MaxAtmNum, 0);
    EXPECT_TRUE(s.Mol.AtomRecordList.empty());
    // The added HETATM also repeats serial 1, yet only the refusal is logged; the warning on
    // repeated serials does not appear.
    ASSERT_EQ(NewLog().size(), 1u);
    EXPECT_NE(NewLog()[0].find("100000 atoms"), std::string::npos);
    EXPECT_NE(NewLog()[0].find("99999"), std::string::npos);
}

TEST_F(Extraction, RepeatedSerialsAreRenumberedToTheFirstAtom) {
    const std::string warning =
        "Warning: Repeated atom serial numbers were found. The atoms are numbered serially; CONECT records refer to "
        "the first atom of each repeated serial.";
    struct Case {
        StringList records;
        StringList conect;
    } cases[] = {
        // Largest below the count: nothing else would renumber them.
        {{Het(1), Het(2), Het(2), Het(3), PdbConect({2, 3}), PdbConect({3, 2})}, {"CONECT    2    4", "CONECT    4    2"}},
        // Largest equal to the count.
        {{Het(1), Het(1), Het(3), PdbConect({1, 3})}, {"CONECT    1    3"}},
        // Largest above the count, as serials wrapped past the field do.
        {{Het(99998), Het(99999), Het(1), Het(1), PdbConect({1, 99999})}, {"CONECT    1    4"}},
    };
    for (auto& c : cases) {
        Run(c.records);
        EXPECT_TRUE(Logged(warning)) << c.records[0];
        // Whatever repeats, the new serials must run from 1 to the atom count without a gap.
        EXPECT_EQ(Serials(s.Mol), Sequence(1, s.Mol.MaxAtmNum));
        EXPECT_EQ(ExtractedConectLines(s.Mol), c.conect);
    }
    Run({Het(2), Het(1)});  // merely out of order: no warning
    EXPECT_FALSE(Logged(warning));
}

// ---- the renumbering against a direct reading --------------------------------------

TEST(Renumbering, HashLookupMatchesLinearSearch) {
    // The fixed seed makes a failing round repeat exactly, so the round number in the message is
    // enough to find it again.
    std::mt19937 rng(20240611);
    // "    1" stands in the pool twice to make repeated serials likely. The last entry has only
    // four characters and gives atom lines that end inside the serial field.
    const std::string serialPool[] = {"    1", "    2", "    3", "    5", "   12", "  100", "    7", "    1", " 123"};
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 300; ++round) {
        StringList list;
        const int atoms = 1 + pick(12);
        for (int a = 0; a < atoms; ++a) {
            const std::string serial = serialPool[pick(9)];
            const char* rec = pick(5) == 0 ? "TER   " : (pick(2) ? "ATOM  " : "HETATM");
            std::string line = std::string(rec) + serial;
            if (serial.size() == 5) line += " CA   ALA A   1       1.000   2.000   3.000";
            if (pick(8) == 0) line += std::string(40, 'x');  // past column 91: dropped
            list.push_back(line);
        }
        const int conects = pick(6);
        for (int k = 0; k < conects; ++k) {
            std::string line = "CONECT";
            // Up to eleven fields, two more than the nine that are kept, so the cut at column 52
            // is reached too.
            const int fields = 1 + pick(11);
            for (int f = 0; f < fields; ++f) {
                const int r = pick(10);
                // Some fields are blank and some name 999, which no atom has. The four-character
                // serial is left out by pick(8), as it would shift all later fields by one column.
                line += r == 0 ? "     " : r == 1 ? "  999" : serialPool[pick(8)];
            }
            if (pick(6) == 0) line.pop_back();  // a short last field
            if (pick(6) == 0) line += "   ";
            list.push_back(line);
        }
        for (bool keepBlank : {false, true}) {
            // Renumbering works in place, so each variant starts from a fresh copy; otherwise the
            // second would read serials already changed by the first.
            StringList fast = list;
            RenumberAtomRecords(fast, atoms, conects, keepBlank);
            EXPECT_EQ(fast, ReferenceRenumber(list, atoms, conects, keepBlank)) << "round " << round;
        }
    }
}

TEST(Renumbering, AtomLinesOfEveryLengthMatchTheReading) {
    // Shorter than the record name, than the serial field, exactly to it,
    // and past column 91; CONECT lines that keep or lose their fields.
    const StringList list = {"",
                             "HET",
                             "HETATM",
                             "HETATM  7",
                             "HETATM    9",
                             "HETATM    8 O",
                             "HETATM   12" + std::string(85, 'y'),
                             "CONECT    9    8   12",
                             "CONECT   77",
                             "CONECT    8   99    9  "};
    for (bool keepBlank : {false, true}) {
        StringList fast = list;
        // Seven atom lines, then three CONECT lines. Serials 9, 8 and 12 stand at positions 5, 6
        // and 7, so the first CONECT becomes 5 6 7, the lone 77 becomes 0 and the last becomes 6 0
        // 5.
        RenumberAtomRecords(fast, 7, 3, keepBlank);
        EXPECT_EQ(fast, ReferenceRenumber(list, 7, 3, keepBlank));
    }
}

TEST(Renumbering, BlankFieldsStayBlankOnlyInTheSerialVariant) {
    // Old 3 becomes 1 and old 1 becomes 2. The blank field in the middle turns into 0 in one
    // variant and stays blank in the other.
    const StringList list = {"HETATM    3", "HETATM    1", "CONECT    1         3"};
    StringList ordered = list, serial = list;
    RenumberAtomRecords(ordered, 2, 1, false);
    RenumberAtomRecords(serial, 2, 1, true);
    EXPECT_EQ(ordered[2], "CONECT    2    0    1");
    EXPECT_EQ(serial[2], "CONECT    2         1");
}

// ---- secondary structure ------------------------------------------------------------

TEST_F(Extraction, HelixSheetAndTurnFindTheirResidues) {
    StringList rec;
    int serial = 1;
    // Each residue gets two atoms, so residue r holds serials 2r - 1 and 2r. The expected numbers
    // below follow from this.
    for (int res = 1; res <= 6; ++res) {
        rec.push_back(PdbAtomLine("ATOM", serial++, "N", "ALA", "A", res));
        rec.push_back(PdbAtomLine("ATOM", serial++, "CA", "ALA", "A", res));
    }
    rec.push_back(Ter(serial++, "ALA", "A", 6));
    // Gives the last residue a line behind it. The walk in DirectHelixReading notes an end only on
    // reaching a line that no longer belongs to the residue.
    rec.push_back(Het(serial++));
    // A helix whose residues are not in the model, then one that is.
    rec.push_back(Format("HELIX  %3d %3s %3s %1s %4d%1s %3s %1s %4d", {1, "H1", "GLY", "B", 50, " ", "GLY", "B", 52}));
    rec.push_back(Format("HELIX  %3d %3s %3s %1s %4d%1s %3s %1s %4d", {2, "H2", "ALA", "A", 2, " ", "ALA", "A", 4}));
    rec.push_back(Format("SHEET  %3d %3s%2d %3s %1s%4d%1s %3s %1s%4d", {1, "S1", 1, "ala", "A", 1, " ", "ALA", "A", 2}));
    rec.push_back(Format("TURN   %3d %3s %3s %1s%4d%1s %3s %1s%4d", {1, "T1", "ALA", "A", 5, " ", "ALA", "A", 6}));
    Run(rec);
    ASSERT_EQ(s.Mol.MaxAtmNum, 14);
    size_t mark2 = s.log.Count();
    ExtractHelix(s);
    ExtractSheet(s);
    ExtractTurn(s);
    const Molecule& m = s.Mol;
    // Results are packed to the front: the first helix finds nothing, so the second one's values
    // land in slot 0 and the spare slot stays 0. Residues 2 to 4 cover serials 3 to 8.
    EXPECT_EQ(m.HelixStartSerial, (std::vector<int>{3, 0}));
    EXPECT_EQ(m.HelixEndSerial, (std::vector<int>{8, 0}));
    EXPECT_EQ(m.HelixStartBond, (std::vector<int>{0, 0}));
    EXPECT_EQ(m.HelixEndBond, (std::vector<int>{0, 0}));
    EXPECT_EQ(m.SheetStartSerial, std::vector<int>{1});  // case-insensitive key
    EXPECT_EQ(m.SheetEndSerial, std::vector<int>{4});
    EXPECT_EQ(m.TurnStartSerial, std::vector<int>{9});
    EXPECT_EQ(m.TurnEndSerial, std::vector<int>{13});  // the TER line carries the residue too
    // The messages count the records read, not the elements found, so two helices are reported
    // although one has no residues here.
    EXPECT_EQ(s.log.Since(mark2), (std::vector<std::string>{"--- 2 Alpha helix structure(s) retrieved ---",
                                                            "--- 1 Beta sheet structure(s) retrieved ---",
                                                            "--- 1 Beta turn structure(s) retrieved ---"}));
    EXPECT_TRUE(s.Mol.WorkLines.empty());
}

// The walk over every line for every record, as described, for HELIX records.
std::pair<std::vector<int>, std::vector<int>> DirectHelixReading(const StringList& master, const StringList& atoms) {
    std::vector<std::string> records;
    for (const auto& l : master)
        if (l.rfind("HELIX ", 0) == 0) records.push_back(l);
    std::vector<int> starts, ends;
    // Both flags live outside the loop over records, so a start or an end residue left open by one
    // record carries over into the next. The result depends on this, and moving them inside would
    // change it.
    bool startFound = false, endResidue = false;
    for (const auto& rec : records) {
        // Columns 16-20 hold residue and chain and 22-25 the number. Joined without the blank in
        // column 21 they give "ALA A   2", just as an atom line spells it in columns 18-26.
        const std::string sk = UpperCase(Col(rec, 16, 20) + Col(rec, 22, 25));
        const std::string ek = UpperCase(Col(rec, 28, 32) + Col(rec, 34, 37));
        for (size_t i = 0; i < atoms.size(); ++i) {
            const std::string line = UpperCase(atoms[i]);
            // A line that serves as the start is not tested for the end. With the same residue at
            // both ends, its first line gives the start and only a second line can mark the end.
            // An empty key is found in every line.
            if (line.find(sk) != std::string::npos && !startFound) {
                starts.push_back(StrToIntDef(Trim(Col(line, 7, 11)), 0));
                startFound = true;
            } else if (line.find(ek) != std::string::npos) {
                // This only notes that the end residue was reached; the serial is taken later,
                // since more lines of the same residue may follow.
                endResidue = true;
            } else if (endResidue && i > 0) {
                // The first line behind the end residue closes the element, and the line before it
                // gives the serial. The i > 0 test matters when the flag came over from the
                // previous record and no earlier line exists.
                ends.push_back(StrToIntDef(Trim(Col(atoms[i - 1], 7, 11)), 0));
                // Clearing both flags lets the same record match again further down, so a repeated
                // residue can give more starts than there are records.
                startFound = endResidue = false;
            }
        }
    }
    std::vector<int> st(records.size(), 0), en(records.size(), 0);
    // Surplus hits are cut to the number of records and slots without a hit stay 0, which means
    // not found.
    for (size_t k = 0; k < starts.size() && k < st.size(); ++k) st[k] = starts[k];
    for (size_t k = 0; k < ends.size() && k < en.size(); ++k) en[k] = ends[k];
    return {st, en};
}

TEST_F(Extraction, HelixRecordsGiveWhatTheWalkOverEveryLineGives) {
    // Random chains of few residue names, chains and numbers, with records
    // that name residues present, absent, in other letter case, or nothing.
    const char* names[] = {"ALA", "GLY", "ala", "HOH"};
    const char* chains[] = {"A", "B", " "};
    int starts = 0, ends = 0;  // elements found, so the cases are not all empty
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        StringList rec;
        int serial = 1;
        const int residues = 1 + pick(12);
        for (int r = 1; r <= residues; ++r) {
            const char* name = names[pick(4)];
            const char* chain = chains[pick(3)];
            const int seq = 1 + pick(6);
            for (int a = pick(4); a >= 0; --a) rec.push_back(PdbAtomLine("ATOM", serial++, "CA", name, chain, seq));
            if (pick(5) == 0) rec.push_back(Ter(serial++, name, chain, seq));
        }
        rec.push_back(Ter(serial++));
        for (int h = pick(8); h >= 0; --h) {
            // A bare record name leaves both keys empty. Such a record can open a start but cannot
            // close an end, because no line fails to match it, so it tests the flags carried into
            // the next record.
            if (pick(6) == 0) {
                rec.push_back("HELIX ");  // empty keys: in every line
                continue;
            }
            // Residue numbers go up to 7 here but only up to 6 in the chains, so some records name
            // residues that cannot exist. The picks inside the braces are evaluated left to right,
            // which keeps the cases repeatable.
            rec.push_back(Format("HELIX  %3d %3s %3s %1s %4d%1s %3s %1s %4d",
                                 {h, "H", names[pick(4)], chains[pick(3)], 1 + pick(7), " ", names[pick(4)],
                                  chains[pick(3)], 1 + pick(7)}));
        }
        Run(rec);
        ExtractHelix(s);
        const auto [st, en] = DirectHelixReading(s.Mol.PdbRecordList, s.Mol.AtomRecordList);
        EXPECT_EQ(s.Mol.HelixStartSerial, st) << seed;
        EXPECT_EQ(s.Mol.HelixEndSerial, en) << seed;
        starts += int(std::count_if(st.begin(), st.end(), [](int v) { return v != 0; }));
        ends += int(std::count_if(en.begin(), en.end(), [](int v) { return v != 0; }));
    }
    // Without these floors the comparison could succeed on nothing but zeros.
    EXPECT_GT(starts, 30);
    EXPECT_GT(ends, 30);
}

TEST_F(Extraction, NoSecondaryRecordsLogsNothing) {
    Run({PdbAtom(1), PdbAtom(2)});
    const size_t before = s.log.Count();
    ExtractHelix(s);
    EXPECT_TRUE(s.Mol.HelixStartSerial.empty());
    EXPECT_EQ(s.log.Count(), before);
}

// ---- real files -----------------------------------------------------------------------

TEST(ExtractionRealFiles, EveryPdbFileGivesSerialAtoms) {
    if (!vxtest::HaveSharedData() || !std::filesystem::exists(vxtest::SharedData("pdb")))
        GTEST_SKIP() << "shared data folder absent";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(vxtest::SharedData("pdb"))) {
        const auto ext = LowerCase(entry.path().extension().string());
        if (ext != ".pdb" && ext != ".ent") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        vxtest::TempDir dir;
        Session s(dir.path());
        s.Menu.SetChecked("Verbose1", true);
        StringList lines;
        ASSERT_TRUE(LoadLines(entry.path(), lines));
        // As the loader does: the lines before the first and after the last ENDMDL.
        auto isEnd = [](const std::string& l) { return l.rfind("ENDMDL", 0) == 0; };
        auto first = std::find_if(lines.begin(), lines.end(), isEnd);
        if (first != lines.end()) {
            // The reverse search gives the last ENDMDL, and base() points just behind it, so the
            // records that follow all models, such as CONECT, are kept. At least one ENDMDL exists
            // here, so the search cannot fail.
            auto last = std::find_if(lines.rbegin(), lines.rend(), isEnd).base();
            StringList kept(lines.begin(), first);
            kept.insert(kept.end(), last, lines.end());
            lines = kept;
            s.Mol.MultiModelFound = true;
        }
        s.Mol.PdbRecordList = lines;
        ExtractPDBdata(s);
        const Molecule& m = s.Mol;
        if (entry.path().filename() == "xl_serial.pdb") {  // "*****" serials
            // Such serials cannot be read as numbers, so this file must end as an empty model with
            // a warning, and the checks below do not apply to it.
            EXPECT_EQ(m.MaxAtmNum, 0);
            EXPECT_NE(s.log.Text().find("Warning:"), std::string::npos);
            continue;
        }
        ASSERT_GT(m.MaxAtmNum, 0) << s.log.Text();
        EXPECT_EQ(m.MaxAtmNum, m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount);
        EXPECT_EQ(m.BondCapacity, 4 * m.MaxAtmNum);
        EXPECT_EQ(Serials(m), Sequence(1, m.MaxAtmNum));
        int atoms = 0, het = 0, ter = 0;
        for (int i = 0; i < m.MaxAtmNum; ++i) {
            const std::string rec = Col(m.AtomRecordList[size_t(i)], 1, 6);
            atoms += rec == "ATOM  ";
            het += rec == "HETATM";
            ter += rec == "TER   ";
        }
        EXPECT_EQ(atoms, m.AtomRecordCount);
        EXPECT_EQ(het, m.HetatmRecordCount);
        EXPECT_EQ(ter, m.TerRecordCount);
        EXPECT_EQ(int(m.TerSerial.size()), m.TerRecordCount);
        const StringList conect = ExtractedConectLines(m);
        // Fewer is allowed, because renumbering drops a CONECT line that has no field left.
        EXPECT_LE(int(conect.size()), m.ConectRecordCount);
        for (const auto& c : conect) {
            ASSERT_EQ(Col(c, 1, 6), "CONECT");
            for (int f = 0; f < 9; ++f) {
                const std::string field = Col(c, 7 + 5 * f, 11 + 5 * f);
                if (Trim(field).empty()) continue;
                const int v = StrToIntDef(field, -1);
                // 0 is a legal value: it marks a partner that is no atom of the model.
                EXPECT_GE(v, 0) << c;
                EXPECT_LE(v, m.MaxAtmNum) << c;
            }
        }
        // The renumbering agrees with the direct reading on the same input.
        StringList before;
        // Written before any renumbering, so it is the right input for the direct reading.
        ASSERT_TRUE(LoadLines(dir / "ExtractedPDB.txt", before));
        // The second file exists only if renumbering ran. The direct reading searches the whole
        // table for each CONECT field, so its time grows with atoms times CONECT lines and large
        // files are left out. The product is formed in double because it could overflow an int.
        if (FileExists(dir / "RenumExtractedPDB.txt") &&
            double(m.MaxAtmNum) * double(m.ConectRecordCount) < 2e7) {
            // Only the renumbering that closes gaps logs this line, and that is the variant that
            // keeps blank fields, so the log tells which of the two to compare with.
            const bool keepBlank = s.log.Contains("RenumTable : Created");
            EXPECT_EQ(m.AtomRecordList, ReferenceRenumber(before, m.MaxAtmNum, m.ConectRecordCount, keepBlank));
        }
        ExtractHelix(s);
        ExtractSheet(s);
        ExtractTurn(s);
        for (const auto* serials : {&m.HelixStartSerial, &m.HelixEndSerial, &m.SheetStartSerial, &m.SheetEndSerial,
                                    &m.TurnStartSerial, &m.TurnEndSerial})
            for (int v : *serials) EXPECT_TRUE(v >= 0 && v <= m.MaxAtmNum) << v;
    }
    // A folder with few or no PDB files would otherwise pass without testing much.
    EXPECT_GT(files, 10);
}

// The extraction that moves the lines out of a text dropped afterwards gives
// the model and the worksheet lines of the one that copies them.
TEST(ExtractionTakingText, SameAtomListCountsAndLog) {
    const std::vector<StringList> texts = {
        // runs out of order and closed by TER, HETATM out of order, CONECT with trailing blanks
        {"HEADER x", PdbAtom(2, "GLY"), PdbAtom(1, "GLY"), Ter(3, "GLY"), PdbAtom(5, "VAL", "B"), PdbAtom(4, "VAL", "B"),
         Ter(6, "VAL", "B"), Het(8), Het(7), PdbConect({8, 7}) + "   ", PdbConect({7, 8}), "TER", "CONECT    9"},
        // serials with gaps and a run without TER: renumbered
        {PdbAtom(10), PdbAtom(30), Het(40), PdbConect({40, 10}), PdbConect({10, 40}), "END"},
        // HETATM lines, then CONECT lines (the text becomes the atom list in
        // place): HETATM and CONECT out of order, trailing blanks, a residue
        // that marks a protein, a serial gap that renumbers
        {Het(3), Het(1), Het(2), PdbConect({3, 1}) + "  ", PdbConect({1, 3, 2}), PdbConect({2, 1})},
        {Het(1, "GLY"), Het(4), PdbConect({4, 1}), PdbConect({1, 4}) + " "},
        // a CONECT line before a HETATM line, one without partner: the general way
        {Het(2), PdbConect({2, 1}), Het(1), PdbConect({1, 2}), "CONECT    1"},
    };
    for (const auto& text : texts) {
        Molecule copied, moved;
        Log logA, logB;
        // Both models start with the same master list, so the check that the moving variant leaves
        // it empty means something.
        copied.PdbRecordList = moved.PdbRecordList = text;
        ExtractPDBdata(copied, logA, {});
        // Gets a copy of its own, since it takes the lines out of the text and the table entry is
        // still needed intact.
        ExtractPDBdataTakingText(moved, StringList(text), logB, {});
        EXPECT_TRUE(moved.PdbRecordList.empty());
        EXPECT_EQ(moved.AtomRecordList, copied.AtomRecordList);
        EXPECT_EQ(moved.MissingHLines, copied.MissingHLines);
        EXPECT_EQ(moved.TerSerial, copied.TerSerial);
        EXPECT_EQ(moved.MaxAtmNum, copied.MaxAtmNum);
        EXPECT_EQ(moved.ConectRecordCount, copied.ConectRecordCount);
        EXPECT_EQ(moved.ProteinPDB, copied.ProteinPDB);
        EXPECT_EQ(logB.Lines(), logA.Lines());
        // Two empty models would agree in everything above, so each text must yield atoms.
        EXPECT_GT(copied.MaxAtmNum, 0);
    }
}
