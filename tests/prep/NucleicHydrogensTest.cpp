// Hydrogens added to DNA and RNA PDB files: which hydrogens each nucleotide
// gets and in which order, the strand ends, the refusal of version 3 names,
// the geometry of the base hydrogens of a real DNA, and the command's dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProteinHydrogensTestSupport.h"
#include "TestSupport.h"
#include "prep/NucleicHydrogens.h"
#include "common/FileText.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;
using namespace vxtest;
namespace fs = std::filesystem;

namespace {

using NucNames = std::vector<std::string>;

// The order matters: the first three names are the phosphate, and the template test cuts them off
// by position.
const NucNames kNucDeoxyBackbone = {"P", "OP1", "OP2", "O5'", "C5'", "C4'", "O4'", "C3'", "O3'", "C2'", "C1'"};

// One residue with the named atoms at distinct, non-collinear places.
StringList NucResidue(const std::string& res, int number, const NucNames& atoms, int firstSerial = 1,
                      const std::string& chain = "A") {
    // The points follow a smooth curve and are no real nucleotide geometry, so tests on such lines
    // can check names, order and format but not positions. The residue number shifts the curve:
    // atom 0 of residue 1 has t = 0.37 and x = 0.407, that of residue 2 t = 0.74.
    StringList lines;
    for (size_t k = 0; k < atoms.size(); ++k) {
        const double t = double(k) + 0.37 * double(number);
        lines.push_back(AtomLine("ATOM", firstSerial + int(k), atoms[k], res, chain, number, 1.1 * t,
                                 1.3 * std::sin(t), 0.9 * std::cos(1.7 * t)));
    }
    return lines;
}

// The base list is taken by value, so appending the atoms of a base leaves the shared backbone
// constant as it was.
NucNames NucWith(NucNames base, std::initializer_list<std::string> more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

AddHRun NucRun(const StringList& lines, Log& log, std::vector<std::string>* messages = nullptr) {
    AddHQuestions ask;
    // The pointer is captured by value and may be null, in which case the message is dropped. A
    // caller that passes a vector must keep it alive until the run returns.
    ask.Message = [messages](std::string_view t) {
        if (messages) messages->emplace_back(t);
    };
    // Answers no whenever the run asks about hydrogens already in the input, so no test waits for
    // a user.
    ask.UseExistingHydrogens = [] { return false; };
    return AddHydrogenByATOMRecord4Nuc(lines, "dna.pdb", ask, log);
}

}  // namespace

TEST(AddHydrogenToResidue4Nuc, TemplatesByResidue) {
    const NucNames dA = NucWith(kNucDeoxyBackbone, {"N9", "C8", "N7", "C5", "C6", "N6", "N1", "C2", "N3", "C4"});
    // Skips P, OP1 and OP2, the first three names, so the residue begins with O5'.
    NucNames noPhosphate(dA.begin() + 3, dA.end());
    NucNames op1Only = noPhosphate;
    op1Only.insert(op1Only.begin(), "OP1");
    NucNames noC2 = dA;
    // std::erase compares whole names, so only the sugar's C2' goes and the ring atom C2 stays.
    std::erase(noC2, "C2'");
    struct Case {
        const char* What;
        std::string Res;
        NucNames Atoms;
        bool Ter;
        // The order counts as well as the names, because the comparison is between whole lists in
        // output order.
        NucNames Expected;
    };
    // The inputs mostly use primed names while the hydrogens come out starred with the digit in
    // front. O2' in the atom list, not the residue name, decides between ribose and deoxyribose:
    // "U" without it gets 1H2* and 2H2*, "A" with O2* gets H2* and HO*. Uracil and deoxyuridine
    // have the same atoms, so the residue name alone decides the base hydrogens. Without C2' the
    // hydrogens on C3' and C1' are missing too, as it is a neighbour of both.
    const std::vector<Case> cases = {
        {"deoxyadenosine with its phosphate", "DA", dA, false,
         {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*", "H1*", "H8", "1H6", "2H6", "H2"}},
        {"the 3' end", "DA", dA, true,
         {"1H5*", "2H5*", "H4*", "H3*", "H3T", "1H2*", "2H2*", "H1*", "H8", "1H6", "2H6", "H2"}},
        {"the 5' end without phosphate", "DA", noPhosphate, false,
         {"1H5*", "2H5*", "H5T", "H4*", "H3*", "1H2*", "2H2*", "H1*", "H8", "1H6", "2H6", "H2"}},
        {"an OP1 alone is no phosphate", "DA", op1Only, false,
         {"1H5*", "2H5*", "H5T", "H4*", "H3*", "1H2*", "2H2*", "H1*", "H8", "1H6", "2H6", "H2"}},
        {"ribo adenosine, starred names", "A",
         {"P", "O1P", "O2P", "O5*", "C5*", "C4*", "O4*", "C3*", "O3*", "C2*", "O2*", "C1*", "N9", "C8", "N7", "C5",
          "C6", "N6", "N1", "C2", "N3", "C4"},
         false,
         {"1H5*", "2H5*", "H4*", "H3*", "H2*", "HO*", "H1*", "H8", "1H6", "2H6", "H2"}},
        {"guanine", "DG", NucWith(kNucDeoxyBackbone, {"N9", "C8", "N7", "C5", "C6", "O6", "N1", "C2", "N2", "N3", "C4"}),
         false, {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*", "H1*", "H8", "H1", "1H2", "2H2"}},
        {"inosine", "I", NucWith(kNucDeoxyBackbone, {"N9", "C8", "N7", "C5", "C6", "O6", "N1", "C2", "N3", "C4"}),
         false, {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*", "H1*", "H8", "H1", "H2"}},
        {"cytosine", "DC", NucWith(kNucDeoxyBackbone, {"N1", "C2", "O2", "N3", "C4", "N4", "C5", "C6"}), false,
         {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*", "H1*", "1H4", "2H4", "H5", "H6"}},
        {"thymine methyl as C7", "DT", NucWith(kNucDeoxyBackbone, {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C7", "C6"}),
         false, {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*", "H1*", "H3", "1H5M", "2H5M", "3H5M", "H6"}},
        {"thymine methyl as C5M", "T", NucWith(kNucDeoxyBackbone, {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C5M", "C6"}),
         false, {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*", "H1*", "H3", "1H5M", "2H5M", "3H5M", "H6"}},
        {"uracil", "U", NucWith(kNucDeoxyBackbone, {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C6"}), false,
         {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*", "H1*", "H3", "H5", "H6"}},
        {"deoxyuridine: sugar only", "DU", NucWith(kNucDeoxyBackbone, {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C6"}),
         false, {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*", "H1*"}},
        {"no C2': nothing that needs it", "DA", noC2, false, {"1H5*", "2H5*", "H4*", "H8", "1H6", "2H6", "H2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StringList lines = NucResidue(c.Res, 1, c.Atoms);
        // The TER record takes the next serial and names this residue, which is what makes it a 3'
        // end and adds H3T.
        if (c.Ter) lines.push_back(PepTerLine(int(lines.size()) + 1, c.Res, "A", 1));
        Log log;
        const AddHRun r = NucRun(lines, log);
        ASSERT_EQ(r.Stop, AddHStop::Done);
        EXPECT_EQ(HydrogenNames(r.Text, "1"), c.Expected);
    }
}

TEST(AddHydrogenToResidue4Nuc, HydrogenLinesCarryTheResidueAndFormat) {
    Log log;
    // Number 7 and chain B differ from the helper's usual 1 and A, so a fixed value in the written
    // lines would show.
    const AddHRun r = NucRun(NucResidue("DA", 7, NucWith(kNucDeoxyBackbone, {"N9", "C8", "N7"}), 1, "B"), log);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    // Without this flag the test would pass if no 1H5* line were written at all.
    bool seen = false;
    for (const std::string& l : r.Text)
        if (Col(l, 13, 16) == "1H5*") {
            seen = true;
            EXPECT_EQ(Col(l, 1, 6), "ATOM  ");
            // Columns 17 to 27 hold the blank alternate location, the right-aligned residue name,
            // the chain, the number in four columns and the blank insertion code.
            EXPECT_EQ(Col(l, 17, 27), "  DA B   7 ");
            // Occupancy 1.00, the temperature factor of C5' and element " H".
            EXPECT_EQ(l.substr(54), "  1.00  0.00" + std::string(10, ' ') + " H");
            // Offset 34 is column 35, where the decimal point of x falls when it is written with
            // three decimals in columns 31 to 38.
            EXPECT_EQ(l[34], '.');
        }
    EXPECT_TRUE(seen);
}

TEST(AddHydrogenByATOMRecord4Nuc, StrandEnds) {
    // Strand 1: residues 1-3 without phosphates, closed by a TER naming 3;
    // strand 2: residue 4 opens again. Only the first group of each strand
    // gets H5T (a mid-strand residue without OP2 is no 5' end), only the
    // residue before the TER gets H3T.
    const NucNames sugar = {"O5'", "C5'", "C4'", "O4'", "C3'", "O3'", "C2'", "C1'"};
    StringList lines;
    // The first serial is worked out once per residue, before its lines are added: 1, 9 and 17.
    // The TER then takes 25 and residue 4 starts at 26.
    for (int n = 1; n <= 3; ++n)
        for (std::string& l : NucResidue("DC", n, sugar, int(lines.size()) + 1)) lines.push_back(l);
    lines.push_back(PepTerLine(int(lines.size()) + 1, "DC", "A", 3));
    for (std::string& l : NucResidue("DC", 4, sugar, int(lines.size()) + 1)) lines.push_back(l);
    Log log;
    const AddHRun r = NucRun(lines, log);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    // H1* is absent from these lists because the sugar-only residues have no N1 to place it by.
    const NucNames inner = {"1H5*", "2H5*", "H4*", "H3*", "1H2*", "2H2*"};
    NucNames first = inner, last = inner;
    // H5T follows the two hydrogens on C5' at index 2, and H3T below follows H3* at index 4, the
    // same places as in the template test.
    first.insert(first.begin() + 2, "H5T");
    last.insert(last.begin() + 4, "H3T");
    EXPECT_EQ(HydrogenNames(r.Text, "1"), first);
    EXPECT_EQ(HydrogenNames(r.Text, "2"), inner);
    EXPECT_EQ(HydrogenNames(r.Text, "3"), last);
    // Residue 4 is the last of the file but has no TER after it, so it gets H5T and no H3T.
    EXPECT_EQ(HydrogenNames(r.Text, "4"), first);
    // H1* lacks its glycosidic nitrogen: logged, not placed.
    EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(), "No hydrogen H1* on C1' of DC A 1: the residue has no N1."),
              log.Lines().end());
}

TEST(AddHydrogenByATOMRecord4Nuc, RefusalsAndExistingHydrogens) {
    const StringList residue = NucResidue("DA", 1, NucWith(kNucDeoxyBackbone, {"N9", "C8", "N7"}));
    {
        // A version 3 name in any record stops the run with its line.
        StringList lines = residue;
        lines.insert(lines.begin(), "REMARK 999  H5' ");
        Log log;
        std::vector<std::string> messages;
        EXPECT_EQ(NucRun(lines, log, &messages).Stop, AddHStop::NewerNames);
        // The whole log is compared, so the run must stop without writing anything further to it.
        EXPECT_EQ(log.Lines(), (StringList{"### Name field of ATOM record is not acceptable.###", "Line 1 : H5'"}));
        ASSERT_EQ(messages.size(), size_t(1));
    }
    {
        Log log;
        // A HETATM record alone does not count as input; the run ends before any hydrogen is
        // placed.
        EXPECT_EQ(NucRun({"HETATM    1  C   MOL     1       0.000   0.000   0.000"}, log).Stop,
                  AddHStop::NoAtomRecord);
        EXPECT_EQ(log.Lines(), StringList{"*** No ATOM Record ***"});
    }
    {
        // The file's own nucleotide hydrogens are discarded here; version 2
        // names ("1H5*") pass; a hydrogen of a three-letter residue stays.
        StringList lines = residue;
        // The run adds a 1H5* of its own, so the name cannot tell the old one from the new. The
        // coordinate 9.0 marks the old one; the heavy atoms nearest to it in x lie at 8.107 and
        // 9.207.
        lines.push_back(AtomLine("ATOM", 50, "1H5*", "DA", "A", 1, 9.0, 9.0, 9.0));
        lines.push_back(AtomLine("ATOM", 51, "HA", "ALA", "A", 2, 5.0, 5.0, 5.0));
        Log log;
        const AddHRun r = NucRun(lines, log);
        ASSERT_EQ(r.Stop, AddHStop::Done);
        int ownKept = 0;
        for (const OutAtom& a : AtomsOf(r.Text)) ownKept += a.X == 9.0 ? 1 : 0;
        EXPECT_EQ(ownKept, 0);
        // The foreign residue comes through with just the hydrogen it had: HA is neither removed
        // nor joined by others.
        EXPECT_EQ(HydrogenNames(r.Text, "2"), NucNames{"HA"});
    }
}

// ---- a real DNA -------------------------------------------------------------------------

namespace {

struct NucV {
    double x, y, z;
};
NucV NucSub(NucV a, NucV b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double NucDot(NucV a, NucV b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
NucV NucCross(NucV a, NucV b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Needs a vector of nonzero length, since a zero vector would divide by zero. The callers pass
// differences between distinct atoms and sums or products of non-collinear ones.
NucV NucUnit(NucV a) {
    const double n = std::sqrt(NucDot(a, a));
    return {a.x / n, a.y / n, a.z / n};
}

// Ring hydrogens of the bases with the two ring neighbours of their atom.
struct NucRingH {
    const char* Res;  // "A" for "DA" and "A"
    const char* H;
    const char* At;
    const char* Left;
    const char* Right;
};
// Only hydrogens whose place is fixed by two ring neighbours are listed. Amino and methyl
// hydrogens do not point along such a bisector and could not be tested this way.
constexpr NucRingH kNucRingHs[] = {
    {"A", "H2", "C2", "N1", "N3"}, {"A", "H8", "C8", "N7", "N9"}, {"G", "H1", "N1", "C6", "C2"},
    {"G", "H8", "C8", "N7", "N9"}, {"C", "H5", "C5", "C4", "C6"}, {"C", "H6", "C6", "C5", "N1"},
    {"T", "H3", "N3", "C2", "C4"}, {"T", "H6", "C6", "C5", "N1"},
};

}  // namespace

TEST(AddHydrogenByATOMRecord4Nuc, RealDnaBaseHydrogensLieInTheirRings) {
    for (const char* file : {"pdb/304d.pdb", "pdb/1d66.pdb"}) {
        SCOPED_TRACE(file);
        const fs::path path = SharedData(file);
        // GTEST_SKIP returns from the whole test, so a missing first file also leaves the second
        // unchecked.
        if (!fs::exists(path)) GTEST_SKIP() << "shared data " << file << " not present";
        StringList input;
        ASSERT_TRUE(LoadLines(path.string(), input));
        // ATOM records of the nucleotides, without hydrogens.
        StringList lines;
        // Offset 17 is column 18, blank for residue names of one or two letters, so three-letter
        // residues such as amino acids drop out. Offset 13 is column 14, which holds the H in " H8
        // " as well as in "1H5*". The size test comes first to keep both accesses in range.
        for (const std::string& l : input)
            if (Col(l, 1, 6) == "ATOM  " && l.size() > 17 && l[17] == ' ' && l[13] != 'H') lines.push_back(l);
        Log log;
        const AddHRun r = NucRun(lines, log);
        ASSERT_EQ(r.Stop, AddHStop::Done);
        std::map<std::string, std::map<std::string, NucV>> byResidue;  // chain+number -> name -> point
        std::map<std::string, std::string> resName;
        for (const OutAtom& a : AtomsOf(r.Text)) {
            if (a.Record != "ATOM") continue;
            // Names are trimmed so that they match the ring table. If a residue holds the same
            // name twice, the later atom replaces the earlier one.
            byResidue[a.Chain + a.Number][Trim(a.Name)] = {a.X, a.Y, a.Z};
            resName[a.Chain + a.Number] = Trim(a.Residue);
        }
        int checked = 0;
        for (const auto& [key, atoms] : byResidue) {
            const std::string res = resName[key];
            for (const NucRingH& h : kNucRingHs) {
                // The last letter of the residue name picks the base, so "DA" and "A" share a row.
                // A base lacking one of the three heavy atoms is passed over, since its ring
                // direction cannot be computed.
                if (res.back() != h.Res[0] || !atoms.contains(h.At) || !atoms.contains(h.Left) ||
                    !atoms.contains(h.Right))
                    continue;
                // Once all three heavy atoms are there the hydrogen is required; skipping here as
                // well would hide one that was not added.
                ASSERT_TRUE(atoms.contains(h.H)) << key << " " << h.H;
                const NucV at = atoms.at(h.At), hp = atoms.at(h.H);
                const NucV l = NucSub(atoms.at(h.Left), at), rr = NucSub(atoms.at(h.Right), at);
                const NucV normal = NucUnit(NucCross(l, rr));
                // The dot product with the unit normal is the hydrogen's distance from the plane
                // through its atom and the two neighbours, at most 0.1 angstrom.
                EXPECT_LE(std::abs(NucDot(NucSub(hp, at), normal)), 0.1) << key << " " << h.H;
                // Written out this is the negative sum of the two unit vectors, normalised. The
                // sum points into the ring, so its opposite points outwards along the line that
                // halves the outer angle.
                const NucV bisector = NucUnit(NucSub({0, 0, 0}, NucSub(NucUnit(l), {-NucUnit(rr).x, -NucUnit(rr).y,
                                                                                     -NucUnit(rr).z})));
                const double cosA = NucDot(NucUnit(NucSub(hp, at)), bisector);
                // The cosine falls as the angle grows, so at least cos 6 degrees, about 0.9945,
                // means at most 6 degrees off the bisector. A hydrogen pointing into the ring
                // would give a negative value.
                EXPECT_GE(cosA, std::cos(6.0 * M_PI / 180.0)) << key << " " << h.H;
                ++checked;
            }
        }
        // Fails if nearly every base was passed over, for example when names no longer match the
        // table.
        EXPECT_GT(checked, 10);
    }
}

// ---- the command on the session ---------------------------------------------------------

TEST(AddHydrogen4NucCommand, ProposedNameCancelAndWindow) {
    TempDir dir;
    Session s{dir.path()};
    LoadMenuTable(s.Menu);
    // Stands for a model already on display. The last check on this session expects it unchanged,
    // so the command must not load its input or output as the current file.
    s.Load.CurrentFileName = "/models/shown.pdb";
    const fs::path in = dir.path() / "dna.ent";
    std::string text;
    text += "REMARK 465 MISSING RESIDUES\n";
    for (const std::string& l : NucResidue("DA", 1, NucWith(kNucDeoxyBackbone, {"N9", "C8", "N7"})))
        text += l + "\n";
    WriteText(in, text);
    const fs::path out = dir.path() / "dna_H.pdb";
    // The answers are used in order: the first goes to the open dialog, the second to the save
    // dialog.
    s.scripted().fileNames = {in.string(), out.string()};
    AddHydrogen4NucForm form;
    form.Open(s);
    // The menu entry is off while the form is open, and Button1Click has to turn it on again when
    // it closes the form.
    EXPECT_FALSE(s.Menu.Enabled("AddHydrogenAtomstoNucleicAcidPDBbyATOMRecord1"));
    form.Button1Click(s);
    EXPECT_TRUE(form.Closed);
    EXPECT_TRUE(s.Menu.Enabled("AddHydrogenAtomstoNucleicAcidPDBbyATOMRecord1"));
    // The text after the bar is the proposed name. For dna.ent it is dna_H.pdb in the same folder:
    // "_H" is added to the stem and the extension becomes .pdb.
    EXPECT_EQ(s.scripted().dialogs, (std::vector<std::string>{"Load new PDB File|", "Save As PDB|" + out.string()}));
    EXPECT_EQ(form.LastRun.OutputPath, out.string());
    EXPECT_EQ(s.log.Lines().front(), "##### WARNING #####");
    EXPECT_EQ(s.log.Lines().back(), "Done.");
    EXPECT_EQ(s.Load.CurrentFileName, "/models/shown.pdb");
    // A cancelled open dialog logs nothing and writes nothing.
    Session c{dir.path()};
    // No file names are scripted for this second session, so its open dialog comes back as
    // cancelled.
    AddHydrogenByATOMRecord4Nuc(c);
    EXPECT_TRUE(c.log.Lines().empty());
}

// ---- hydrogens per residue against Open Babel ---------------------------------------------

namespace {

bool NucHaveObabel() { return std::system("command -v obabel >/dev/null 2>&1") == 0; }

// Hydrogens per residue in file order, by the residue's place (columns 22-27:
// chain and number), counting hydrogens by the element column or the name.
std::vector<std::pair<std::string, int>> NucHydrogensPerResidue(const StringList& lines, bool byElement) {
    std::vector<std::pair<std::string, int>> out;
    // Maps a place to its index in `out`; the vector keeps the file order, which the sorted map
    // would lose.
    std::map<std::string, size_t> at;
    for (const std::string& l : lines) {
        if (l.compare(0, 6, "ATOM  ") != 0 && l.compare(0, 6, "HETATM") != 0) continue;
        const std::string place = Col(l, 22, 27);
        // out.size() is the index the new entry is about to get. For a place already seen
        // try_emplace changes nothing and returns the old index, so scattered lines of a residue
        // still add up in one entry.
        const auto [it, added] = at.try_emplace(place, out.size());
        if (added) out.emplace_back(place, 0);
        // Column 14 holds the H of this program's names, both "1H5*" and " H8 ". Open Babel's
        // output is judged by its element column instead, so its naming of hydrogens does not
        // matter.
        const bool h = byElement ? Trim(Col(l, 77, 78)) == "H" : Col(l, 14, 14) == "H";
        out[it->second].second += h ? 1 : 0;
    }
    return out;
}

}  // namespace

TEST(AddHydrogenByATOMRecord4Nuc, HydrogensPerResidueMatchOpenBabel) {
    if (!NucHaveObabel()) GTEST_SKIP() << "obabel not installed";
    TempDir dir;
    for (const char* file : {"pdb/304d.pdb", "pdb/1d66.pdb"}) {
        SCOPED_TRACE(file);
        const fs::path path = SharedData(file);
        if (!fs::exists(path)) GTEST_SKIP() << "shared data " << file << " not present";
        StringList input;
        ASSERT_TRUE(LoadLines(path.string(), input));
        // The nucleotides' ATOM records without hydrogens, with their TER records.
        StringList lines;
        // As in the ring test, but TER records stay, since the 3' ends are recognised by them. A
        // TER too short to carry a residue name is dropped by the size test.
        for (const std::string& l : input)
            if ((Col(l, 1, 6) == "ATOM  " || Col(l, 1, 6) == "TER   ") && l.size() > 17 && l[17] == ' ' &&
                (l.size() < 14 || l[13] != 'H'))
                lines.push_back(l);
        const fs::path stripped = dir / "stripped.pdb", theirs = dir / "obabel.pdb";
        SaveLines(stripped, lines, "\n");
        // The option -p 7.4 makes Open Babel add hydrogens as for that pH. The quotes keep paths
        // with spaces whole, and a nonzero exit status ends the test before the output is read.
        ASSERT_EQ(std::system(("obabel '" + stripped.string() + "' -p 7.4 -opdb -O '" + theirs.string() +
                               "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        StringList obabelLines;
        ASSERT_TRUE(LoadLines(theirs.string(), obabelLines));
        Log log;
        const AddHRun r = NucRun(lines, log);
        ASSERT_EQ(r.Stop, AddHStop::Done);
        const auto ours = NucHydrogensPerResidue(r.Text, false), obabel = NucHydrogensPerResidue(obabelLines, true);
        // The counts are compared by position below, so both lists must have the same number of
        // residues.
        ASSERT_EQ(ours.size(), obabel.size());
        // The strand ends: the residue after a chain change or a TER and the
        // one before them are compared apart (see below).
        std::vector<bool> end(ours.size(), false);
        end.front() = end.back() = true;
        // The first character of a place is column 22, the chain letter. For chains A A A B B B
        // the marks fall on the first and last residue and on both sides of the change, which
        // leaves the second and the fifth to compare.
        for (size_t k = 1; k < ours.size(); ++k)
            if (ours[k].first.substr(0, 1) != ours[k - 1].first.substr(0, 1)) end[k] = end[k - 1] = true;
        int inner = 0;
        for (size_t k = 0; k < ours.size(); ++k) {
            if (end[k]) continue;
            ++inner;
            EXPECT_EQ(ours[k].second, obabel[k].second) << "residue " << ours[k].first;
        }
        // Makes sure enough residues remain after the ends are taken out; otherwise the comparison
        // could pass on nothing.
        EXPECT_GT(inner, 4);
    }
}

TEST(AddHydrogenByATOMRecord4Nuc, RealDnaHydrogensSitOnOneHeavyAtom) {
    // Every added hydrogen of 304d lies at a bond length from one heavy atom
    // of its residue and clear of the others.
    const fs::path path = SharedData("pdb/304d.pdb");
    if (!fs::exists(path)) GTEST_SKIP() << "shared data pdb/304d.pdb not present";
    StringList input, lines;
    ASSERT_TRUE(LoadLines(path.string(), input));
    // Unlike the filters above, this one does not look at the residue name, so ATOM records of
    // three-letter residues pass too.
    for (const std::string& l : input)
        if ((Col(l, 1, 6) == "ATOM  " || Col(l, 1, 6) == "TER   ") && (l.size() < 14 || l[13] != 'H')) lines.push_back(l);
    Log log;
    const AddHRun r = NucRun(lines, log);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    const std::vector<OutAtom> atoms = AtomsOf(r.Text);
    int checked = 0;
    for (const OutAtom& h : atoms) {
        if (h.Record != "ATOM" || !h.Hydrogen()) continue;
        std::vector<double> d;
        for (const OutAtom& a : atoms)
            if (a.Record == "ATOM" && !a.Hydrogen() && a.Number == h.Number && a.Chain == h.Chain)
                d.push_back(std::hypot(a.X - h.X, a.Y - h.Y, a.Z - h.Z));
        // After sorting, d[0] is the distance to the atom that carries the hydrogen and d[1] the
        // distance to the next nearest heavy atom of the residue.
        std::sort(d.begin(), d.end());
        ASSERT_GE(d.size(), size_t(2));
        EXPECT_GE(d[0], 0.9) << h.Number << " " << h.Name;
        EXPECT_LE(d[0], 1.15) << h.Number << " " << h.Name;
        // With a C-H bond of 1.09, a C-C bond of 1.53 and a tetrahedral angle the second distance
        // is about 2.15, so 1.6 leaves room for shorter bonds and still catches a hydrogen pushed
        // towards a neighbour. Atoms of other residues are not looked at.
        EXPECT_GE(d[1], 1.6) << h.Number << " " << h.Name;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}
