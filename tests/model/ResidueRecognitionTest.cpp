/*
 * Builds small peptides from elements and bonds alone and checks the residues that
 * MakeResidueSequence finds in them. RecognitionChain strings backbones together and hangs on the
 * side chains from the SideChains table, Peptide turns the bonds into CONECT lines, and Recognise
 * passes both through FillModel, RunConnectivity and MakeResidueSequence, in that order. The tests
 * then read the codes, colours, visibility flags, atom lists and log from the Session. Atom
 * numbers start at 1 and follow the order of Add calls, so expected numbers depend on that order.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/FileText.h"
#include "model/ResidueRecognition.h"
#include "ModelTestSupport.h"
#include "TestSupport.h"

using namespace vx;
using namespace vxtest;

namespace {

// Side chains as heavy atoms and bonds; index -1 is the C-alpha, -2 the
// residue's own nitrogen. `amideH` gives atoms that carry two hydrogens.
struct SideChain {
    std::vector<std::string> atoms;
    std::vector<std::pair<int, int>> bonds;
    std::vector<int> amideH;
};

// The table is built on the first call and lives until the program ends, so references into it
// stay valid.
const std::map<std::string, SideChain>& SideChains() {
    // Some entries differ only in bonds or in one element. Leu and Ile both have four carbons, but
    // the third hangs on atom 1 in Leu and on atom 0 in Ile; Asn and Asp share their bonds and
    // differ in the last atom, N against O.
    static const std::map<std::string, SideChain> t = {
        {"Gly", {{}, {}, {}}},
        {"Ala", {{"C"}, {{-1, 0}}, {}}},
        {"Ser", {{"C", "O"}, {{-1, 0}, {0, 1}}, {}}},
        {"Cys", {{"C", "S"}, {{-1, 0}, {0, 1}}, {}}},
        {"Val", {{"C", "C", "C"}, {{-1, 0}, {0, 1}, {0, 2}}, {}}},
        {"Leu", {{"C", "C", "C", "C"}, {{-1, 0}, {0, 1}, {1, 2}, {1, 3}}, {}}},
        {"Ile", {{"C", "C", "C", "C"}, {{-1, 0}, {0, 1}, {0, 2}, {1, 3}}, {}}},
        {"Pro", {{"C", "C", "C"}, {{-1, 0}, {0, 1}, {1, 2}, {2, -2}}, {}}},
        {"Thr", {{"C", "O", "C"}, {{-1, 0}, {0, 1}, {0, 2}}, {}}},
        {"Asn", {{"C", "C", "O", "N"}, {{-1, 0}, {0, 1}, {1, 2}, {1, 3}}, {3}}},
        {"Asp", {{"C", "C", "O", "O"}, {{-1, 0}, {0, 1}, {1, 2}, {1, 3}}, {}}},
        {"Gln", {{"C", "C", "C", "O", "N"}, {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {2, 4}}, {4}}},
        {"Glu", {{"C", "C", "C", "O", "O"}, {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {2, 4}}, {}}},
        {"Met", {{"C", "C", "S", "C"}, {{-1, 0}, {0, 1}, {1, 2}, {2, 3}}, {}}},
        {"Lys", {{"C", "C", "C", "C", "N"}, {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}}, {}}},
        {"Arg",
         {{"C", "C", "C", "N", "C", "N", "N"}, {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {4, 6}}, {5, 6}}},
        {"His",
         {{"C", "C", "N", "C", "C", "N"}, {{-1, 0}, {0, 1}, {1, 2}, {2, 4}, {4, 5}, {5, 3}, {3, 1}}, {}}},
        {"Phe",
         {{"C", "C", "C", "C", "C", "C", "C"}, {{-1, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 6}}, {}}},
        {"Tyr",
         {{"C", "C", "C", "C", "C", "C", "C", "O"},
          {{-1, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 6}, {6, 7}},
          {}}},
        {"Trp",
         {{"C", "C", "C", "C", "N", "C", "C", "C", "C", "C"},
          {{-1, 0}, {0, 1}, {1, 2}, {2, 4}, {4, 5}, {5, 3}, {3, 1}, {3, 6}, {6, 8}, {8, 9}, {9, 7}, {7, 5}},
          {}}},
    };
    return t;
}

struct Peptide {
    std::vector<TestAtom> atoms;
    std::vector<std::pair<int, int>> bonds;  // 1-based
    std::vector<int> sideChainStart;         // per residue, the number of its first side-chain atom
    // Returns the size after the push, so the first atom is number 1 and 0 stays free to mean "no
    // atom".
    int Add(const std::string& e) {
        atoms.push_back({e, 0, 0, 0});
        return int(atoms.size());
    }
    StringList ConectLines() const {
        // One slot more than there are atoms lets the 1-based numbers index directly; slot 0 is
        // skipped below.
        std::vector<std::vector<int>> adj(atoms.size() + 1);
        for (auto [a, b] : bonds) {
            // Each bond is stored once but must be listed from both ends: {1, 2} puts 2 in the
            // line of atom 1 and 1 in the line of atom 2.
            adj[size_t(a)].push_back(b);
            adj[size_t(b)].push_back(a);
        }
        StringList lines;
        for (size_t a = 1; a < adj.size(); ++a) {
            if (adj[a].empty()) continue;
            std::vector<int> f{int(a)};
            f.insert(f.end(), adj[a].begin(), adj[a].end());
            lines.push_back(Conect(f));
        }
        return lines;
    }
};

// A chain of the named residues with hydrogens on N and C-alpha (and the
// amide groups), ending with a free carboxyl group.
Peptide RecognitionChain(const std::vector<std::string>& names, bool hydrogens = true) {
    // A leading Ala takes 1 to 4 for N, CA, C and O, 5 to 7 for its hydrogens and 8 for its
    // side-chain carbon, so the next N is 9. `names` must not be empty, or the closing carboxyl
    // oxygen would be bonded to atom 0.
    Peptide p;
    int prevC = 0;
    for (size_t r = 0; r < names.size(); ++r) {
        // at() throws on a name that is not in the table, so a typing error cannot pass as an
        // empty side chain.
        const SideChain& sc = SideChains().at(names[r]);
        const int n = p.Add("N");
        const int ca = p.Add("C");
        const int c = p.Add("C");
        const int o = p.Add("O");
        p.bonds.insert(p.bonds.end(), {{n, ca}, {ca, c}, {c, o}});
        if (prevC) p.bonds.push_back({prevC, n});
        if (hydrogens) {
            p.bonds.push_back({n, p.Add("H")});
            // The first nitrogen has no preceding carbonyl carbon and takes a second hydrogen in
            // its place.
            if (!prevC) p.bonds.push_back({n, p.Add("H")});
            p.bonds.push_back({ca, p.Add("H")});
            // An empty side chain means glycine, whose C-alpha gets a second hydrogen instead.
            if (sc.atoms.empty()) p.bonds.push_back({ca, p.Add("H")});
        }
        std::vector<int> num;
        // All side-chain atoms are added before any bond is made, because the bonds name them by
        // index.
        for (const auto& e : sc.atoms) num.push_back(p.Add(e));
        p.sideChainStart.push_back(num.empty() ? 0 : num[0]);
        // Maps table indices to atom numbers; the Pro bond {2, -2} joins its third carbon to the
        // residue's own nitrogen and closes the ring.
        auto at = [&](int k) { return k == -1 ? ca : k == -2 ? n : num[size_t(k)]; };
        for (auto [a, b] : sc.bonds) p.bonds.push_back({at(a), at(b)});
        if (hydrogens)
            for (int k : sc.amideH) {
                p.bonds.push_back({num[size_t(k)], p.Add("H")});
                p.bonds.push_back({num[size_t(k)], p.Add("H")});
            }
        prevC = c;
    }
    p.bonds.push_back({prevC, p.Add("O")});  // the free carboxyl group
    return p;
}

void Recognise(Session& s, const Peptide& p) {
    s.Set.AllowedIsolatedAtoms = 100000;
    FillModel(s, p.atoms, p.ConectLines());
    RunConnectivity(s);
    MakeResidueSequence(s);
}

TEST(ResidueRecognition, TwentyTypesByTheirSideChains) {
    const std::vector<std::string> names = {"Gly", "Ala", "Val", "Leu", "Ile", "Met", "Pro", "Phe", "Trp", "Ser", "Thr",
                                            "Asn", "Gln", "Tyr", "Cys", "Lys", "Arg", "His", "Asp", "Glu", "Ala"};
    Session s;
    // Must be set before the run, which derives TQResidueVisible from it.
    s.Windows.TQRepresentationChecked[size_t(ResidueTypeIndex("Pro"))] = false;
    Recognise(s, RecognitionChain(names));
    const auto& m = s.Mol;
    // 21 names give 20 entries: the closing Ala is there so that Glu has a nitrogen after it.
    ASSERT_EQ(m.TQResidueName.size(), 20u);  // the last residue has no peptide nitrogen after it
    std::string codes;
    for (const auto& c : m.TQResidueName) codes += c;
    EXPECT_EQ(codes, "GAVLIMPFWSTNQYCKRHDE");
    EXPECT_TRUE(s.Menu.Enabled("TrapezoidalQuad1"));
    EXPECT_FALSE(m.TQResidueVisible[6]);  // Pro unchecked in "TQ Representation"
    EXPECT_TRUE(m.TQResidueVisible[7]);
    EXPECT_EQ(m.ResidueTQColor[8], *s.TQC.Of("Trp"));
    EXPECT_EQ(m.ResidueTQColor[0], *s.TQC.Of("Gly"));
    // the five lists are parallel: N, CA, C, O and the first side-chain atom
    EXPECT_EQ(m.ResSeqWork[0], "1");
    // The lists hold atom numbers as text; the chain starts with Gly, so its backbone is atoms 1
    // to 4.
    EXPECT_EQ(m.TQResidueList[0], "2");
    EXPECT_EQ(m.TQWork1[0], "3");
    EXPECT_EQ(m.TQWork2[0], "4");
    EXPECT_EQ(m.TQWork3[0], "2");  // glycine: the C-alpha itself
    EXPECT_FALSE(m.ResidueFieldsParsed);
    EXPECT_EQ(s.log.Lines().back(), "Done");
}

TEST(ResidueRecognition, BridgedCysteines) {
    Peptide p = RecognitionChain({"Ala", "Cys", "Ala", "Ala", "Cys", "Ala", "Gly"});
    // sideChainStart gives the carbon of Cys and the sulfur was added right after it, hence + 1:
    // atoms 16 and 38.
    const int sg1 = p.sideChainStart[1] + 1, sg2 = p.sideChainStart[4] + 1;
    p.bonds.push_back({sg1, sg2});
    Session s;
    s.Menu.SetChecked("Verbose1", true);
    TempDir dir;
    // Set before the run, since the Phase6 text files are looked for in this temporary folder.
    s.CurrentFolder = dir.path();
    Recognise(s, p);
    std::string codes;
    for (const auto& c : s.Mol.TQResidueName) codes += c;
    EXPECT_EQ(codes, "ACAACA");
    const std::string ca2 = s.Mol.TQResidueList[1];
    // Two sulfurs are counted where the side chain itself has one, so the count reaches across the
    // bridge, and the residue must still come out as Cys.
    EXPECT_TRUE(s.log.Contains("AlphaC = " + ca2 + " ### C : 3   N : 1   O : 0   S : 2   ### Cys"));
    EXPECT_TRUE(s.log.Contains("AlphaC = " + s.Mol.TQResidueList[0] + " ### C : 1   N : 0   O : 0   S : 0   ### Ala"));
    EXPECT_EQ(s.log.Lines().back(), "Phase 6: Done");
    for (const char* f : {"ResSeqPDB_Phase6.txt", "ResNamePDB_Phase6.txt", "CAPDB_Phase6.txt"})
        EXPECT_TRUE(FileExists(dir / f)) << f;
}

TEST(ResidueRecognition, TwoResiduesOrNoHydrogensGiveNoQuads) {
    for (bool hydrogens : {true, false}) {
        Session s;
        s.Menu.SetEnabled("TrapezoidalQuad1", true);
        Recognise(s, RecognitionChain({"Ala", "Gly", "Ser"}, hydrogens));
        // Ala and Gly are listed and the final Ser is not, which makes two; without hydrogens
        // nothing is listed. Neither case may yield names or colours.
        EXPECT_EQ(s.Mol.TQWork1.size(), hydrogens ? 2u : 0u);
        EXPECT_FALSE(s.Menu.Enabled("TrapezoidalQuad1"));
        EXPECT_TRUE(s.Mol.TQResidueName.empty());
        EXPECT_TRUE(s.Mol.ResidueTQColor.empty());
    }
}

TEST(ResidueRecognition, GlycineNeedsNoWalk) {
    Session s;
    s.Mol.GroupMemberList = {"99"};
    // Passing the C-alpha itself as first side-chain atom marks glycine, as in TQWork3 above. The
    // Session has no atoms to walk, and the stale "99" shows that GroupMemberList is cleared even
    // so.
    EXPECT_EQ(IdentifyResidue(s, 5, 5), "Gly");
    EXPECT_TRUE(s.Mol.GroupMemberList.empty());
}

}  // namespace
