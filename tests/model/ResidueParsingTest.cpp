#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "TestSupport.h"
#include "session/Session.h"
#include "model/ModelFixture.h"
#include "model/Rebuild.h"

using namespace vx;
using vxtest::AtomLine;
using vxtest::Conect;
using vxtest::LoadAtomList;
using vxtest::TerLine;
using ParsingLines = std::vector<std::string>;

namespace {

// Backbone of one residue along x: N, CA, C, O, starting at `x`; the next
// residue's N follows 1.33 A after this C.
void Backbone(ParsingLines& l, const std::string& res, const std::string& chain, int seq, double x,
              const std::string& rec = "ATOM  ", const std::string& insertion = " ") {
    auto add = [&](const char* name, double dx, double dy) {
        std::string line = AtomLine(rec, int(l.size()) + 1, name, res, chain, seq, x + dx, dy, 0.0);
        line[26] = insertion[0];
        l.push_back(line);
    };
    add(" N  ", 0.0, 0.0);
    add(" CA ", 1.2, 0.8);
    add(" C  ", 2.5, 0.0);
    add(" O  ", 2.5, -1.2);
}

Session& Phases12(Session& s, const ParsingLines& lines, bool protein = true) {
    s.Set.AutoZoom = false;
    LoadAtomList(s, lines);
    s.Mol.ProteinPDB = protein;
    EXPECT_TRUE(ParseAtomCoordinates(s));
    EXPECT_TRUE(ParseATOMRecord(s));
    return s;
}

// The CONECT line of an atom among the template lines, "" when none.
std::string LineOf(const Session& s, int serial) {
    for (const std::string& l : s.Mol.ConectRecordList)
        if (StrToIntDef(Col(l, 7, 11), -1) == serial) return l;
    return "";
}

}  // namespace

TEST(ResidueParsing, TwoChainsFieldsListsAndLinks) {
    ParsingLines l;
    Backbone(l, "GLY", "A", 1, 0.0);    // 1-4
    Backbone(l, "ALA", "A", 2, 3.83);   // 5-8
    l.push_back(TerLine(9, "ALA", "A", 2));
    Backbone(l, "SER", "B", 1, 20.0);   // 10-13
    Backbone(l, "SER", "B", 2, 23.83);  // 14-17
    l.push_back(TerLine(18, "SER", "B", 2));
    l.push_back(AtomLine("HETATM", 19, " O  ", "HOH", " ", 3, 40, 40, 40));
    Session s;
    s.Menu.SetChecked("Verbose1", true);
    const size_t mark = s.log.Count();
    Phases12(s, l);
    const Molecule& m = s.Mol;
    EXPECT_EQ(m.AtomRecordName[0], "ATOM");
    EXPECT_EQ(m.AtomRecordName[8], "TER");
    EXPECT_EQ(m.AtomRecordName[18], "HETATM");
    EXPECT_EQ(m.AtomName[1], " CA ");
    EXPECT_EQ(m.ResidueName[18], "HOH");
    EXPECT_EQ(m.ChainID[18], "");
    EXPECT_EQ(m.ChainID[9], "B");
    EXPECT_EQ(m.ResidueSeq[8], "2");
    EXPECT_TRUE(m.ResidueFieldsParsed);

    // Only the residue number opens a residue: chain B's 1 and 2 follow the TER of A's 2.
    EXPECT_EQ(m.ResSeqPDB, (ParsingLines{"1", "2", "1", "2"}));
    EXPECT_EQ(m.ResNamePDB, (ParsingLines{"GLY", "ALA", "SER", "SER"}));
    EXPECT_EQ(m.HighlightResidueList, (ParsingLines{"A", "A", "B", "B"}));
    ASSERT_EQ(m.ResidueAtomLists.size(), 4u);
    EXPECT_EQ(m.ResidueAtomLists[0], (ParsingLines{"1", "2", "3", "4", "10", "11", "12", "13"}));
    EXPECT_EQ(m.ResidueAtomLists[1], (ParsingLines{"5", "6", "7", "8", "9", "14", "15", "16", "17", "18"}));
    EXPECT_EQ(m.ResidueAtomLists[2], (ParsingLines{"19"}));
    EXPECT_TRUE(m.ResidueAtomLists[3].empty());

    // The peptide bond inside each chain, none across the TER record.
    EXPECT_EQ(LineOf(s, 3), Conect({3, 2, 4, 5}));
    EXPECT_EQ(LineOf(s, 5), Conect({5, 3, 6, 0}));
    EXPECT_EQ(LineOf(s, 7), Conect({7, 6, 8}));
    EXPECT_EQ(LineOf(s, 10), Conect({10, 11, 0, 0, 0}));
    EXPECT_EQ(LineOf(s, 14), Conect({14, 12, 15, 0}));
    EXPECT_EQ(m.ResCountGly, 1);
    EXPECT_EQ(m.ResCountAla, 1);
    EXPECT_EQ(m.ResCountSer, 2);

    const ParsingLines log = s.log.Since(mark);
    const ParsingLines tail(log.end() - 9, log.end());
    EXPECT_EQ(tail, (ParsingLines{"parsing ATOM record...", "Phase 2: Done",
                           "ILE: 0    VAL: 0    GLY: 1    ALA: 1    TYR: 0    PHE: 0    THR: 0",
                           "CYS: 0    SER: 2    TRP: 0    ASN: 0    ASP: 0    LEU: 0",
                           "MET: 0    GLN: 0    GLU: 0    LYS: 0    ARG: 0    PRO: 0", "HIS: 0",
                           std::string(72, '-'), "AMP: 0    GMP: 0    CMP: 0    TMP: 0    UMP: 0    IMP: 0",
                           "Unknown: 0"}));
}

TEST(ResidueParsing, NoBondAcrossGapsOrToAFollowingHetatm) {
    ParsingLines l;
    Backbone(l, "GLY", "A", 1, 0.0);   // 1-4
    Backbone(l, "GLY", "A", 2, 3.83);  // 5-8
    Backbone(l, "GLY", "A", 9, 30.0);  // 9-12: residues 3 to 8 missing
    l.push_back(AtomLine("HETATM", 13, " O  ", "HOH", " ", 9, 33.5, 1.0, 2.5));  // 2.7 A from the C
    Session s;
    Phases12(s, l, false);
    EXPECT_EQ(LineOf(s, 7), Conect({7, 6, 8}));               // C of residue 2: nothing after the gap
    EXPECT_EQ(LineOf(s, 9), Conect({9, 10, 0, 0, 0}));        // N of residue 9: no residue before it
    EXPECT_EQ(LineOf(s, 11), Conect({11, 10, 12}));           // last C: the water is not bonded
    EXPECT_EQ(LineOf(s, 5), Conect({5, 3, 6, 0}));            // the real peptide bond stays
    EXPECT_EQ(s.log.Lines().size(), 1u);                      // no counts report without ProteinPDB
}

TEST(ResidueParsing, ChainsSharingANumberAndInsertionCodes) {
    ParsingLines l;
    Backbone(l, "GLY", "A", 120, 0.0);  // 1-4
    l.push_back(TerLine(5, "GLY", "A", 120));
    Backbone(l, "ALA", "B", 120, 10.0);         // 6-9
    Backbone(l, "UNK", "B", 52, 13.83);         // 10-13
    Backbone(l, "UNK", "B", 52, 17.66, "ATOM  ", "A");  // 14-17
    Backbone(l, "GLY", "B", 53, 21.49);         // 18-21
    Session s;
    const size_t mark = s.log.Count();
    Phases12(s, l);
    EXPECT_EQ(s.Mol.ResSeqPDB, (ParsingLines{"120", "52", "53"}));
    EXPECT_EQ(s.Mol.ResNamePDB, (ParsingLines{"GLY", "UNK", "GLY"}));
    // Walk: GLY A120, ALA B120, UNK 52, UNK 52A, GLY 53 (the last line starts no residue
    // only when it is alone).
    EXPECT_EQ(s.Mol.ResCountGly, 2);
    EXPECT_EQ(s.Mol.ResCountAla, 3);
    EXPECT_EQ(s.Mol.ResCountUnknown, 2);
    EXPECT_EQ(LineOf(s, 16), Conect({16, 15, 17, 18}));  // 52A's C to 53's N
    EXPECT_EQ(LineOf(s, 14), Conect({14, 12, 15, 0}));   // 52A's N to 52's C
    EXPECT_EQ(s.log.Since(mark).back(), "Unknown: 2");
}

TEST(ResidueParsing, HetatmOnlyModelHasNoResidues) {
    ParsingLines l;
    for (int k = 1; k <= 3; ++k) l.push_back(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f", {"HETATM", k, "C", "", 1.5 * k, 0.0, 0.0}));
    Session s;
    Phases12(s, l, false);
    EXPECT_TRUE(s.Mol.ResSeqPDB.empty());
    EXPECT_TRUE(s.Mol.ResidueAtomLists.empty());
    EXPECT_TRUE(s.Mol.ConectRecordList.empty());
    EXPECT_EQ(s.Mol.AtomRecordName[0], "HETATM");
}

TEST(ResidueParsing, RetainedPathKeepsFieldsAndWritesCaLines) {
    // The nested rebuild: internal HETATM lines, residue fields from the outer rebuild.
    ParsingLines l;
    for (int k = 1; k <= 7; ++k)
        l.push_back(Format("%6s%5d%3s%16s%8.3f%8.3f%8.3f", {"HETATM", k, "C", "", 1.5 * k, 0.0, 0.0}));
    Session s;
    s.Set.AutoZoom = false;
    LoadAtomList(s, l);
    Molecule& m = s.Mol;
    m.AtomName = {" N  ", " CA ", " C  ", " N  ", " C  ", " N  ", " O  "};
    m.ResidueName = {"GLY", "GLY", "GLY", "ALA", "ALA", "SER", "SER"};
    m.ChainID = ParsingLines(7, "A");
    m.ResidueSeq = {"1", "1", "1", "2", "2", "3", "3"};
    m.ResidueFieldsParsed = true;
    m.CAPDB = {"old"};
    ASSERT_TRUE(ParseAtomCoordinates(s));
    ASSERT_TRUE(ParseATOMRecord(s));
    EXPECT_EQ(m.AtomName[1], " CA ");  // not read again
    EXPECT_EQ(m.ResSeqPDB, (ParsingLines{"1", "2", "3"}));
    // Residue 1: its CA; residue 2: none before the number changes; residue 3
    // ends the model: its first atom stands in.
    EXPECT_EQ(m.CAPDB, (ParsingLines{"old", "    2    1", "    6    3"}));
    EXPECT_TRUE(m.ConectRecordList.empty());
}

TEST(ResidueParsing, AtomListsMatchTheDirectReading) {
    // Residue numbers as they may stand in files, with repeats, gaps and junk.
    const ParsingLines numbers = {"1", "1", "2", "05", "3", "+3", "3", "A", "", "7", "2", "10", "4", "4", "-1", "6", "1"};
    ParsingLines l;
    for (size_t k = 0; k < numbers.size(); ++k) {
        std::string line = AtomLine("ATOM  ", int(k) + 1, " CA ", "GLY", "A", 0, 4.0 * double(k), 0, 0);
        line.replace(22, 4, Format("%4s", {numbers[k]}));
        l.push_back(line);
    }
    Session s;
    Phases12(s, l, false);
    const Molecule& m = s.Mol;
    // Every list k against every atom, as the residue number text "k + 1".
    std::vector<ParsingLines> direct(m.ResSeqPDB.size());
    for (size_t k = 0; k < direct.size(); ++k)
        for (int a = 0; a < m.MaxAtmNum; ++a)
            if (m.ResidueSeq[size_t(a)] == IntToStr(int64_t(k) + 1)) direct[k].push_back(IntToStr(a + 1));
    EXPECT_EQ(m.ResidueAtomLists, direct);
    EXPECT_GE(direct.size(), 7u);
}

namespace {

// The atom lines of a PDB file's first model as the extraction leaves them:
// ATOM and TER lines, then HETATM lines, numbered from 1.
ParsingLines AtomListOf(const std::string& path) {
    std::ifstream in(path);
    ParsingLines atoms, het;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string rec = Col(line, 1, 6);
        if (rec == "ENDMDL") break;
        if (rec == "ATOM  ") atoms.push_back(line);
        else if (Col(line, 1, 3) == "TER") atoms.push_back("TER   " + Col(line, 7, 80));
        else if (rec == "HETATM") het.push_back(line);
    }
    atoms.insert(atoms.end(), het.begin(), het.end());
    for (size_t k = 0; k < atoms.size(); ++k) {
        if (atoms[k].size() < 11) atoms[k].resize(11, ' ');
        atoms[k].replace(6, 5, Format("%5d", {int(k) + 1}));
    }
    return atoms;
}

// Links between residues: lines of an atom named `name4` whose partner at
// `field` (0 = the first partner) is an atom named `partner4`.
int CountLinks(const Session& s, const std::string& name4, size_t field, const std::string& partner4) {
    int n = 0;
    for (const std::string& l : s.Mol.ConectRecordList) {
        const int own = StrToIntDef(Col(l, 7, 11), 0);
        if (own == 0 || s.Mol.AtomName[size_t(own - 1)] != name4) continue;
        const int first = 12 + 5 * int(field);
        const int partner = StrToIntDef(Col(l, first, first + 4), 0);
        if (partner != 0 && s.Mol.AtomName[size_t(partner - 1)] == partner4) ++n;
    }
    return n;
}

}  // namespace

TEST(ResidueParsing, RealProteinGetsItsPeptideBonds) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    Session s;
    Phases12(s, AtomListOf(vxtest::SharedData("pdb/1orc.pdb").string()));
    // 59 residue numbers, 64 residues with the insertion codes 56A to 56E, in
    // one chain: 63 peptide bonds, from the C side and from the N side.
    EXPECT_EQ(s.Mol.ResSeqPDB.size(), 59u);
    EXPECT_EQ(CountLinks(s, " C  ", 2, " N  "), 63);
    EXPECT_EQ(CountLinks(s, " N  ", 0, " C  "), 63);
}

TEST(ResidueParsing, RealDnaDuplexGetsItsPhosphateLinks) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    Session s;
    Phases12(s, AtomListOf(vxtest::SharedData("pdb/bdna.pdb").string()));
    // Two strands of twelve without a TER between them: 22 O3'-P links; the
    // last O3' of the first strand is not bonded to the first atom of the second.
    EXPECT_EQ(CountLinks(s, " O3'", 1, " P  "), 22);
    EXPECT_EQ(CountLinks(s, " P  ", 4, " O3'"), 22);
    EXPECT_EQ(CountLinks(s, " O3'", 1, " O5'"), 0);
    EXPECT_EQ(s.Mol.ResCountNucA + s.Mol.ResCountNucG + s.Mol.ResCountNucC + s.Mol.ResCountNucT, 24);
}

TEST(ResidueParsing, ShortLinesGiveEmptyFieldsNeverAFault) {
    const std::string full = AtomLine("ATOM  ", 1, " CA ", "GLY", "A", 7, 1, 2, 3);
    for (size_t len = 6; len <= full.size(); ++len) {
        SCOPED_TRACE(len);
        Session s;
        s.Set.AutoZoom = false;
        LoadAtomList(s, {full, full.substr(0, len), TerLine(3, "GLY", "A", 7).substr(0, std::min<size_t>(len, 11))});
        EXPECT_EQ(ParseAtomCoordinates(s), len >= 54);
        EXPECT_TRUE(ParseATOMRecord(s));
        EXPECT_EQ(s.Mol.ResidueSeq[1], len >= 26 ? "7" : len >= 23 ? Trim(Col(full, 23, int(len))) : "");
        EXPECT_EQ(s.Mol.AtomName[1], Col(full, 13, std::min(16, int(len))));
    }
}
