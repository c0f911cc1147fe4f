// "Peptide" on the four panels: the carbonyl rules, end caps, fragment sizes,
// disulfides, contiguous alpha carbons, residue names, the run's frame, and
// real models through the fragment definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "fmo/fragments/AtomLists.h"
#include "fmo/fragments/AutomaticFinders.h"
#include "gamess/GamessInputReader.h"
#include "io/SessionForLoads.h"

using namespace vx;
using vxtest::Bonds;

namespace {

using PeptideInts = std::vector<int>;

// A V2000 molfile fixture: its elements and its bond block.
std::pair<std::vector<std::string>, Bonds> PeptideReadMolfile(const std::string& name) {
    std::ifstream in(vxtest::TestData(name));
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    EXPECT_GT(lines.size(), 4u) << name;
    // EXPECT_GT only records a failure, and ASSERT cannot be used in a function that returns a
    // value, so this return keeps lines[3] from being read when a fixture is missing or cut short.
    if (lines.size() < 4) return {};
    // Both counts sit in fixed three-character columns and are cut out by position: from 100 bonds
    // up the two numbers can touch, and a stream would read them as one.
    const int atoms = std::stoi(lines[3].substr(0, 3)), bonds = std::stoi(lines[3].substr(3, 3));
    std::vector<std::string> e;
    Bonds b;
    for (int k = 0; k < atoms; ++k) {
        // The element symbol follows three ten-character coordinates and a blank. Reading the
        // three-character field through a stream drops the padding after one-letter symbols.
        std::istringstream f(lines[size_t(4 + k)].substr(31, 3));
        std::string symbol;
        f >> symbol;
        e.push_back(symbol);
    }
    for (int k = 0; k < bonds; ++k) {
        // The bond block starts right after the atom block. Atom numbers stay counted from 1 as in
        // the file, and the bond order is not kept.
        const std::string& l = lines[size_t(4 + atoms + k)];
        b.push_back({std::stoi(l.substr(0, 3)), std::stoi(l.substr(3, 3))});
    }
    return {e, b};
}

// One fixture opened on one panel form, ready for the finder button. The session p lives as long
// as the run, and f points to the form that p opened. A new run is built for each case, so marks
// and logs do not leak between cases.
struct PeptideFinderRun {
    vxtest::PanelSession p;
    FmoPanelForm* f = nullptr;
    explicit PeptideFinderRun(const std::string& fixture, const char* form = "Form156") {
        const auto [e, b] = PeptideReadMolfile(fixture);
        f = p.Open(e, b, form);
        f->InitStep();
        // Drops whatever opening and InitStep logged, so that the log checks see only what later
        // presses write.
        p.s.log.Clear();
    }
    Session& s() { return p.s; }
    void Press() { f->Click(f->Button4); }
    // Atom numbers, from 1, whose mark equals the given letter. They come out in ascending order,
    // so expected lists have to be ascending too.
    PeptideInts Marked(const char* what) {
        PeptideInts v;
        for (size_t i = 0; i < s().Mol.FragMarkA.size(); ++i)
            if (s().Mol.FragMarkA[i] == what) v.push_back(int(i + 1));
        return v;
    }
    // The residues (positions in AlphaC, from 1) whose alpha carbon carries "A".
    PeptideInts PointResidues() {
        // AlphaC holds atom numbers as text, while the marks are indexed from 0. With AlphaC 5,
        // 10, 14 and "A" on atoms 5 and 10, the result is residues 1 and 2.
        PeptideInts v;
        for (size_t k = 0; k < s().Fmo.AlphaC.size(); ++k)
            if (s().Mol.FragMarkA[size_t(std::stoi(s().Fmo.AlphaC[k]) - 1)] == "A") v.push_back(int(k + 1));
        return v;
    }
};

// The finder is expected to place the same points on all four forms, so most cases loop over them.
// Form140 is the exception in two respects tested below: it keeps the active lists and does not
// check for contiguous alpha carbons.
const char* const kPeptideForms[] = {"Form156", "Form154", "Form103", "Form140"};

}  // namespace

// ---- the frame --------------------------------------------------------------------------------

TEST(AutomaticFinders, FoundLine) {
    // The singular is used for zero as well as for one; the plural starts at two.
    EXPECT_EQ(FoundLine(0), "*** 0 Fractioning Point : Found");
    EXPECT_EQ(FoundLine(1), "*** 1 Fractioning Point : Found");
    EXPECT_EQ(FoundLine(2), "*** 2 Fractioning Points : Found");
}

TEST(AutomaticFinders, FrameControlsAndPreloadedValues) {
    for (const char* form : kPeptideForms) {
        PeptideFinderRun r("pep_ace_ags_nme.mol", form);
        FmoState& fs = r.s().Fmo;
        // The lists are filled beforehand so that finding them empty after the press proves that
        // the run cleared them.
        fs.preFMO_Charge = {1};
        fs.preFMO_FragName = {"X"};
        fs.preFMO_FragLayer = {1};
        fs.preFMO_ActiveFrag = {1};
        fs.preFMO_ActiveAtom = {1};
        r.f->CheckBox7.Checked = true;
        const int paints = r.s().RepaintCount;
        r.Press();
        EXPECT_TRUE(fs.preFMO_Charge.empty() && fs.preFMO_FragName.empty() && fs.preFMO_FragLayer.empty()) << form;
        // Form140 leaves the active fragment and active atom lists as they were; the other three
        // forms empty them.
        const bool fourOne = std::string(form) == "Form140";
        EXPECT_EQ(fs.preFMO_ActiveFrag.empty(), !fourOne) << form;
        EXPECT_EQ(fs.preFMO_ActiveAtom.empty(), !fourOne) << form;
        EXPECT_TRUE(r.f->Button3.Enabled && r.f->Button4.Enabled && r.f->Button1.Enabled && r.f->Button13.Enabled &&
                    r.f->Button14.Enabled)
            << form;
        // A successful run locks the detach option, while the buttons checked above are enabled.
        EXPECT_FALSE(r.f->CheckBox7.Enabled) << form;
        EXPECT_EQ(r.s().RepaintCount, paints + 1) << form;
        // Only the last three lines are compared, in order, because the lines before them depend
        // on the model.
        const StringList tail(r.s().log.Lines().end() - 3, r.s().log.Lines().end());
        EXPECT_EQ(tail, (StringList{"*** 2 Fractioning Points : Found",
                                    "Automatic Definition of Fractioning Points for Polypeptide", ": Done"}))
            << form;
    }
}

TEST(AutomaticFinders, UnequalMarksClearEveryMark) {
    PeptideFinderRun r("pep_seven.mol");
    r.s().Mol.FragMarkA[0] = "A";  // an earlier unbalanced mark
    const int paints = r.s().RepaintCount;
    // The stray mark makes seven "A" against six "B". The run cannot pair them, so it clears both
    // letters, the ones it has just placed as well as the old one.
    r.Press();
    EXPECT_TRUE(r.s().log.Contains("### WARNING : Failed to Find Proper Fractioning Point ###"));
    EXPECT_TRUE(r.Marked("A").empty() && r.Marked("B").empty());
    EXPECT_FALSE(r.f->Button3.Enabled);
    EXPECT_TRUE(r.f->Button4.Enabled);
    // The failed run leaves the picture alone, whereas a successful one repaints exactly once.
    EXPECT_EQ(r.s().RepaintCount, paints);
    // The next run starts from cleared marks and succeeds.
    r.Press();
    EXPECT_TRUE(r.s().log.Contains("*** 6 Fractioning Points : Found"));
    EXPECT_TRUE(r.f->Button3.Enabled);
}

// ---- points --------------------------------------------------------------------------------------

TEST(PeptideFinder, FragmentSizes) {
    // Seven residues A-A-G-A-A-A-A with free ends.
    const struct Case {
        // Detach is CheckBox7. With it on, the expected points are the residues k for which k + 1
        // is a multiple of the size: size 3 gives 2 and 5, size 6 gives 5. With it off they are
        // the multiples of the size, except that size 1 also leaves out residue 1. Residue 7 has
        // no point because no peptide bond follows it.
        bool detach;
        int size;  // item index + 1
        bool combineGly;
        PeptideInts residues;
    } cases[] = {
        {true, 1, false, {1, 2, 3, 4, 5, 6}},
        {false, 1, false, {2, 3, 4, 5, 6}},
        {false, 2, false, {2, 4, 6}},
        {true, 2, false, {1, 3, 5}},
        {true, 2, true, {1, 5}},   // the glycine's own point goes
        {false, 2, true, {2, 6}},  // the entry read is the residue before the point
        {false, 3, false, {3, 6}},
        {true, 3, true, {2, 5}},   // the glycine option acts at size 2 only
        {true, 6, false, {5}},
    };
    for (const char* form : kPeptideForms)
        for (const Case& c : cases) {
            PeptideFinderRun r("pep_seven.mol", form);
            // A form whose radio group offers fewer sizes skips the case instead of selecting an
            // item that does not exist.
            if (c.size > int(r.f->RadioGroup2.Items.size())) continue;
            r.f->CheckBox7.Checked = c.detach;
            r.f->UserClick(r.f->RadioGroup2, c.size - 1);
            r.f->CheckBox16.Checked = c.combineGly;
            r.Press();
            const std::string what = std::string(form) + " size " + std::to_string(c.size) +
                                     (c.detach ? " detach" : "") + (c.combineGly ? " gly" : "");
            EXPECT_EQ(r.PointResidues(), c.residues) << what;
            EXPECT_EQ(r.Marked("B").size(), c.residues.size()) << what;
            // Naming is independent of cutting: all seven residues are listed in chain order
            // whatever the size and options.
            EXPECT_EQ(r.s().Fmo.ResidueList, (StringList{"Ala", "Ala", "Gly", "Ala", "Ala", "Ala", "Ala"})) << what;
            EXPECT_TRUE(r.s().log.Contains(FoundLine(int(c.residues.size())))) << what;
        }
}

TEST(PeptideFinder, CapsChainsRingsAndBridges) {
    const struct Case {
        const char* fixture;
        bool detach, breakSS;
        // Atom numbers marked "A" and "B", each list sorted by itself, so equal positions need not
        // be partners. In the ring, leaving out the first point removes 6 from a but 4 from b.
        PeptideInts a, b;
        StringList residues;
        StringList lines;  // present in the log
    } cases[] = {
        // Ace-Ala-Gly-Ser-NMe: the acetyl and the N-methylamide carbonyls stay uncut.
        {"pep_ace_ags_nme.mol", true, false, {5, 10}, {7, 11}, {"Ala", "Gly", "Ser"},
         {"N-Term Acetyl found at Amide ( C = 2 : N = 4 )", "C-Term Amide found at C = 17 : N = 19",
          "*** 2 Fractioning Points : Found"}},
        {"pep_gly_pro.mol", true, false, {2}, {3}, {"Gly", "Pro"}, {"*** 1 Fractioning Point : Found"}},
        // Two capped cysteines joined by a disulfide: the lower sulphur "B", the higher "A"
        // (no peptide bond between caps, so no residue).
        {"pep_disulfide.mol", true, true, {8}, {7}, {}, {"*** 1 Fractioning Point : Found"}},
        {"pep_disulfide.mol", true, false, {}, {}, {}, {"*** 0 Fractioning Point : Found"}},
        // Two Ala-Ala chains: only the first chain's N-terminal point is left out.
        {"pep_two_chains.mol", true, false, {2, 13}, {4, 15}, {"Ala", "Ala", "Ala", "Ala"}, {}},
        {"pep_two_chains.mol", false, false, {13}, {15}, {"Ala", "Ala", "Ala", "Ala"}, {}},
        // cyclo(Ala4): every carbonyl is a candidate.
        {"pep_cyclic.mol", true, false, {2, 6, 11, 16}, {4, 9, 14, 19}, {"Ala", "Ala", "Ala", "Ala"},
         {"*** 4 Fractioning Points : Found"}},
        {"pep_cyclic.mol", false, false, {2, 11, 16}, {9, 14, 19}, {"Ala", "Ala", "Ala", "Ala"}, {}},
        // Without hydrogens no amide nitrogen has three partners.
        {"pep_no_hydrogens.mol", true, false, {}, {}, {}, {"*** 0 Fractioning Point : Found"}},
    };
    for (const char* form : kPeptideForms)
        for (const Case& c : cases) {
            PeptideFinderRun r(c.fixture, form);
            r.f->CheckBox7.Checked = c.detach;
            r.f->CheckBox5.Checked = c.breakSS;
            r.Press();
            const std::string what = std::string(form) + " " + c.fixture + (c.detach ? " detach" : "");
            // The case is const and serves all four forms, so a copy is sorted to match the
            // ascending order that Marked returns.
            PeptideInts b = c.b;
            std::sort(b.begin(), b.end());
            EXPECT_EQ(r.Marked("A"), c.a) << what;
            EXPECT_EQ(r.Marked("B"), b) << what;
            EXPECT_EQ(r.s().Fmo.ResidueList, c.residues) << what;
            for (const std::string& line : c.lines) EXPECT_TRUE(r.s().log.Contains(line)) << what << ": " << line;
            // Finding nothing is still a successful run: no "A" and no "B" are equal in number, so
            // Button3 is enabled in the cases with zero points too.
            EXPECT_TRUE(r.f->Button3.Enabled) << what;
        }
}

TEST(PeptideFinder, RunAgainWithoutResetKeepsTheMarks) {
    PeptideFinderRun r("pep_seven.mol");
    r.Press();
    const PeptideInts a = r.Marked("A");
    // Item index 1 is size 2. The marks of the first press are deliberately left in place.
    r.f->UserClick(r.f->RadioGroup2, 1);
    r.Press();
    EXPECT_EQ(r.Marked("A"), a);  // the size-2 points are a subset; the first run's stay
    // Marking over old marks kept "A" and "B" equal in number; otherwise the run would have
    // cleared them.
    EXPECT_EQ(r.s().log.Lines().back(), ": Done");
}

// ---- residue names ------------------------------------------------------------------------------

TEST(PeptideFinder, ResidueNames) {
    // The twenty residues in a chain and 2-aminobutyric acid, whose side chain fits no row.
    const StringList three = {"Gly", "Ala", "Val", "Leu", "Ile", "Met", "Pro", "Phe", "Trp", "Ser", "Thr",
                              "Asn", "Gln", "Tyr", "Cys", "Lys", "Arg", "His", "Asp", "Glu", "Xaa"};
    // Same order as the list above, entry by entry. The residue that fits no row becomes "Xaa" or
    // "X" depending on CheckBox4.
    const StringList one = {"G", "A", "V", "L", "I", "M", "P", "F", "W", "S", "T",
                            "N", "Q", "Y", "C", "K", "R", "H", "D", "E", "X"};
    for (const bool oneLetter : {false, true}) {
        PeptideFinderRun r("pep_twenty.mol");
        r.f->CheckBox4.Checked = oneLetter;
        r.Press();
        EXPECT_EQ(r.s().Fmo.ResidueList, oneLetter ? one : three);
        EXPECT_TRUE(r.s().log.Contains("Estimation of Residue : Done"));
        // Twenty-one residues in one chain have twenty peptide bonds between them, one point each.
        EXPECT_TRUE(r.s().log.Contains("*** 20 Fractioning Points : Found"));
    }
}

TEST(PeptideFinder, VerboseDumps) {
    PeptideFinderRun r("pep_ace_ags_nme.mol");
    // With this menu item checked, the run also writes its working lists as text files into the
    // session's current folder.
    r.s().Menu.SetChecked("Verbose1", true);
    r.Press();
    StringList alpha, amide, names;
    EXPECT_TRUE(LoadLines(r.s().CurrentFolder / "AlphaC.txt", alpha));
    EXPECT_TRUE(LoadLines(r.s().CurrentFolder / "AmideN.txt", amide));
    EXPECT_TRUE(LoadLines(r.s().CurrentFolder / "ResidueList.txt", names));
    EXPECT_EQ(alpha, (StringList{"5", "10", "14"}));
    // The order matters here: nitrogen 4, the one the log names with the acetyl cap, comes last,
    // so this list does not run in step with the alpha carbons.
    EXPECT_EQ(amide, (StringList{"9", "13", "4"}));
    EXPECT_EQ(names, (StringList{"Ala", "Gly", "Ser"}));
    // The side chain is identified by its element counts: one carbon and one oxygen, with no
    // nitrogen or sulphur, is the CH2OH of serine.
    EXPECT_TRUE(r.s().log.Contains("AlphaC = 14 ### C : 1   N : 0   O : 1   S : 0   ### Ser"));
}

// ---- contiguous alpha carbons ---------------------------------------------------------------

// Ace-Asn(N-ethyl)-Gly: the side-chain amide passes the carbonyl rules with the
// beta carbon (6) as its alpha carbon, bonded to the real one (5).
TEST(PeptideFinder, ContiguousAlphaCarbons) {
    const struct Case {
        const char* form;
        bool detach;
        // Presses within one session without a reset, so a second run meets the marks and lists
        // that the first one left behind.
        int runs;
        PeptideInts a;
        int deletedLines;  // "BDA 6 and the corresponding BAA deleted" over all runs
    } cases[] = {
        {"Form156", true, 1, {5}, 1},
        {"Form154", true, 2, {5}, 2},
        {"Form103", true, 2, {5}, 2},  // the first run's pair is still listed: found once, then skipped
        {"Form140", true, 1, {5, 6}, 0},
        // Without a point at the first carbonyl the chosen beta carbon has none to remove.
        {"Form156", false, 1, {5}, 0},
    };
    for (const Case& c : cases) {
        PeptideFinderRun r("pep_asn_substituted.mol", c.form);
        r.f->CheckBox7.Checked = c.detach;
        for (int k = 0; k < c.runs; ++k) r.Press();
        const std::string what = std::string(c.form) + (c.detach ? " detach" : "");
        EXPECT_EQ(r.Marked("A"), c.a) << what;
        // Removing a point must take both halves; a leftover "B" would make the counts unequal.
        EXPECT_EQ(r.Marked("B").size(), c.a.size()) << what;
        // The lines are counted rather than merely looked for, because on Form154 and Form103 each
        // of the two presses must delete the pair again.
        const auto& log = r.s().log.Lines();
        EXPECT_EQ(std::count(log.begin(), log.end(), "BDA 6 and the corresponding BAA deleted"), c.deletedLines)
            << what;
        // Form140 has no contiguity check, so it gives no warning, writes no file, lists no pair
        // and keeps both points, 5 and 6.
        const bool checks = std::string(c.form) != "Form140";
        EXPECT_EQ(r.s().log.Contains("### Warning : Contiguous BDA found ###"), checks) << what;
        EXPECT_EQ(std::filesystem::exists(r.s().CurrentFolder / "ContiguousBDA.txt"), checks) << what;
        EXPECT_EQ(r.s().Mol.WorkLines.size(), r.s().Mol.WorkLines2.size()) << what;
        // Whatever the check removes, there must still be one residue name for each alpha carbon,
        // since the two lists are read by the same index.
        EXPECT_EQ(r.s().Fmo.ResidueList.size(), r.s().Fmo.AlphaC.size()) << what;
        if (checks) {
            // The layout is ten columns, five blanks and ten columns, with the entry that stands
            // earlier in the scanned list first.
            EXPECT_EQ(r.f->List_ContiguousBDA.front(), "         6              5") << what;
        }
        // Form103 adds a line at each press, so two runs leave two lines. Form156 and Form154 hold
        // one line however often they run, and Form140 none; the bool converts to that 1 or 0.
        EXPECT_EQ(r.f->List_ContiguousBDA.size(), size_t(std::string(c.form) == "Form103" ? c.runs : checks))
            << what;
    }
}

TEST(PeptideFinder, ContiguousPairsMatchThePairScan) {
    // Lists of atoms drawn from the fixtures' carbons, with repeats, against
    // the scan of every later entry.
    std::mt19937 rng(7);
    // The seed is fixed, so a failing trial can be repeated. The generator is shared by the
    // fixtures, and changing their order changes the lists drawn.
    for (const char* fixture : {"pep_cyclic.mol", "pep_twenty.mol", "pep_asn_substituted.mol"}) {
        PeptideFinderRun r(fixture);
        const Molecule& m = r.s().Mol;
        PeptideInts carbons;
        for (int a = 1; a <= m.MaxAtmNum; ++a)
            if (m.AtomElement[size_t(a - 1)] == "C") carbons.push_back(a);
        for (int trial = 0; trial < 20; ++trial) {
            StringList list;
            std::uniform_int_distribution<size_t> pick(0, carbons.size() - 1);
            // Drawing with replacement gives repeats and a random order, which a list produced by
            // the finder itself would hardly contain.
            for (size_t k = 0; k < carbons.size(); ++k) list.push_back(IntToStr(carbons[pick(rng)]));
            StringList literal;
            // Written as i + 1 < size so that an empty list does not wrap around; the last entry
            // has no later one to be compared with.
            for (size_t i = 0; i + 1 < list.size(); ++i) {
                // This table is indexed by the atom number itself, unlike AtomElement, which needs
                // the number less one.
                const int col = m.ConRecColumnOf[size_t(std::stoi(list[i]))];
                for (size_t j = i + 1; j < list.size(); ++j) {
                    const int b = std::stoi(list[j]);
                    bool bonded = false;
                    // Rows 1 to 4 of the atom's column hold its bonded partners, and four are
                    // enough for a carbon.
                    for (size_t row = 1; row <= 4; ++row) bonded = bonded || m.ConRec[row][size_t(col)] == b;
                    if (bonded) {
                        char line[32];
                        std::snprintf(line, sizeof line, "%10s%5s%10s", list[i].c_str(), "", list[j].c_str());
                        literal.push_back(line);
                        break;
                    }
                }
            }
            StringList fast;
            CheckContiguousBDA(r.s(), list, fast);
            // Lines and order must both agree, so the function may find the pairs in another way
            // but has to report them like the plain scan.
            EXPECT_EQ(fast, literal) << fixture << " trial " << trial;
        }
    }
}

// ---- real models ------------------------------------------------------------------------------

namespace {

// A GAMESS FMO deck's $FMOBND pairs (sign dropped), INDAT atom lists and charges.
struct DeckParts {
    std::vector<std::pair<int, int>> bonds;
    std::vector<PeptideInts> indat;
    PeptideInts charges;
};

DeckParts ReadDeckParts(const std::filesystem::path& file) {
    DeckParts d;
    StringList lines;
    EXPECT_TRUE(LoadLines(file, lines));
    // The section being read carries over from line to line until a heading or an end condition
    // changes it. Inside this function the enumerator Bonds hides the type of the same name.
    enum { None, Charges, Indat, Bonds } part = None;
    for (const std::string& line : lines) {
        // There is no continue here because the heading line itself already holds the first
        // charges. The next line with an equals sign belongs to another keyword and ends the
        // section.
        if (line.find("ICHARG(1)=") != std::string::npos) part = Charges;
        else if (line.find("=") != std::string::npos && part == Charges) part = None;
        // The atom lists begin on the line after this heading, so the heading itself is skipped.
        if (line.find("INDAT(1)=") != std::string::npos) {
            part = Indat;
            continue;
        }
        if (line.starts_with(" $FMOBND")) {
            part = Bonds;
            continue;
        }
        if (line.starts_with(" $END") || (part == Indat && Trim(line).empty())) part = None;
        if (part == Indat && line.find('=') != std::string::npos) part = None;
        if (part == Charges) {
            // On the heading line only the text after the equals sign is read; continuation lines
            // are read whole. Commas become blanks so that the stream can split the values: "= 1,
            // 0, 0, -1" yields 1, 0, 0 and -1.
            std::string values = line.substr(line.find('=') == std::string::npos ? 0 : line.find('=') + 1);
            std::replace(values.begin(), values.end(), ',', ' ');
            std::istringstream in(values);
            for (int q; in >> q;) d.charges.push_back(q);
        } else if (part == Indat) {
            std::istringstream in(line);
            PeptideInts atoms;
            int last = 0;
            // A negative number closes a range opened by the number before it, and zero ends the
            // list. The line "1 -4 7 0" gives 1, then 2, 3, 4, then 7.
            for (int v; in >> v && v != 0; last = std::abs(v)) {
                if (v < 0)
                    for (int a = last + 1; a <= -v; ++a) atoms.push_back(a);
                else atoms.push_back(v);
            }
            // Each line is taken as one whole fragment, so a list or range must not continue on
            // the next line.
            d.indat.push_back(atoms);
        } else if (part == Bonds) {
            std::istringstream in(line);
            int a = 0, b = 0;
            // Lines without two leading integers are passed over.
            if (in >> a >> b) d.bonds.push_back({std::abs(a), b});
        }
    }
    return d;
}

StringList PairLines(const std::vector<std::pair<int, int>>& pairs) {
    StringList out;
    for (const auto& [a, b] : pairs) {
        char line[32];
        // Two right-aligned columns of ten, the format of FMOBND_List, so the deck's pairs can be
        // compared as text.
        std::snprintf(line, sizeof line, "%10d%10d", a, b);
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(PeptideFinderReal, PentaAlanineDeck) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    const std::filesystem::path file = vxtest::SharedData("fmo/5ala_2_afo.fixture");
    const DeckParts deck = ReadDeckParts(file);
    // Four fragments for five residues: the deck keeps the first two residues together, which
    // corresponds to a run with detach off.
    ASSERT_EQ(deck.indat.size(), 4u);
    for (const bool detach : {false, true}) {
        vxtest::SaveSession t;
        // The loader takes only the session, so the file name has to be set before the call.
        t.s.Load.CurrentFileName = file.string();
        LoadGamessInput(t.s);
        FmoPanelForm* f = OpenFmoPanel(t.s, "Form156");
        ASSERT_TRUE(f);
        f->InitStep();
        f->CheckBox7.Checked = detach;
        f->Click(f->Button4);
        // Five residues have four peptide bonds; with detach off the first is left uncut and three
        // remain.
        EXPECT_TRUE(t.s.log.Contains(FoundLine(detach ? 4 : 3))) << detach;
        if (detach) {
            EXPECT_EQ(t.s.Mol.FragMarkA[1], "A");  // the first residue's alpha carbon and carbonyl
            EXPECT_EQ(t.s.Mol.FragMarkA[2], "B");
            continue;
        }
        // This has to follow the press, because the groups come from the points that the press has
        // marked. Only the run with detach off is compared, as only it matches the deck.
        EXPECT_TRUE(FindGroupMemberAndCharge(t.s));
        EXPECT_EQ(t.s.Fmo.FMOBND_List, PairLines(deck.bonds));
        ASSERT_EQ(t.s.Fmo.FMO_Frag.size(), 4u);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(vxtest::Numbers(t.s.Fmo.FMO_Frag[k]), deck.indat[k]) << k;
        EXPECT_EQ(t.s.Fmo.FMO_Charge, (PeptideInts{1, 0, 0, -1}));
        // The first fragment covers residues 1 and 2 and is named after the first of them, which
        // is why Ala-2 does not appear.
        EXPECT_EQ(t.s.Fmo.FMO_FragName, (StringList{"Ala-1", "Ala-3", "Ala-4", "Ala-5"}));
    }
}

TEST(PeptideFinderReal, ProteinSite) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "no shared data folder";
    const DeckParts deck = ReadDeckParts(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"));
    ASSERT_EQ(deck.bonds.size(), 32u);
    ASSERT_EQ(deck.indat.size(), 41u);
    // Filled by the very first pass, Form156 with detach on, and compared with by the later forms.
    // Form156 must therefore stay first in kPeptideForms, and its points must be stored before
    // another form is checked.
    PeptideInts points55;
    for (const char* form : kPeptideForms)
        for (const bool detach : {true, false}) {
            const std::string what = std::string(form) + (detach ? " detach" : "");
            vxtest::SaveSession t;
            t.Load(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.pdb"));
            FmoPanelForm* f = OpenFmoPanel(t.s, form);
            ASSERT_TRUE(f);
            f->InitStep();
            f->CheckBox7.Checked = detach;
            f->Click(f->Button4);
            // Detach off leaves out a single point in the whole model, 31 instead of 32.
            EXPECT_TRUE(t.s.log.Contains(FoundLine(detach ? 32 : 31))) << what;
            EXPECT_FALSE(t.s.log.Contains("### Warning : Contiguous BDA found ###")) << what;
            PeptideInts points;
            // Both letters are collected together, so the comparison between forms covers which
            // atoms are marked but not which of the two marks each carries.
            for (size_t i = 0; i < t.s.Mol.FragMarkA.size(); ++i)
                if (!t.s.Mol.FragMarkA[i].empty()) points.push_back(int(i + 1));
            if (std::string(form) == "Form156" && detach) {
                points55 = points;
            } else if (detach) {
                EXPECT_EQ(points, points55) << what;
            }
            // The costlier comparison with the deck runs once; the other forms are tied to it
            // through their equal points.
            if (std::string(form) != "Form156" || !detach) continue;
            EXPECT_TRUE(FindGroupMemberAndCharge(t.s));
            EXPECT_EQ(t.s.Fmo.NumFrag, 41);
            EXPECT_EQ(t.s.Fmo.FMOBND_List, PairLines(deck.bonds));
            ASSERT_EQ(t.s.Fmo.FMO_Frag.size(), 41u);
            for (size_t k = 0; k < 41; ++k) EXPECT_EQ(vxtest::Numbers(t.s.Fmo.FMO_Frag[k]), deck.indat[k]) << k;
            EXPECT_EQ(t.s.Fmo.FMO_Charge, deck.charges);
            EXPECT_FALSE(t.s.log.Contains("### There is discrepancy between Electrons and Charge. ###"));
            EXPECT_EQ(t.s.Fmo.FMO_FragName.front(), "Gly-1");
            EXPECT_EQ(t.s.Fmo.FMO_FragName[1], "Leu-2");
            // The residue names as the PDB gives them, in mixed case, one per alpha carbon.
            StringList pdb;
            for (const std::string& ca : t.s.Fmo.AlphaC) {
                std::string name = t.s.Mol.ResidueName[size_t(std::stoi(ca) - 1)];
                // Starts at the second letter so that the first stays a capital: "GLY" becomes
                // "Gly", the spelling that ResidueList uses.
                for (size_t k = 1; k < name.size(); ++k) name[k] = char(std::tolower(name[k]));
                pdb.push_back(name);
            }
            ASSERT_EQ(pdb.size(), 39u);
            for (size_t k = 0; k < pdb.size(); ++k)
                EXPECT_EQ(t.s.Fmo.ResidueList[k], pdb[k]) << "residue " << k + 1 << " CA " << t.s.Fmo.AlphaC[k];
        }
}
