// The input of a single-fragment optimisation: cap geometry, freeze lines,
// which bonds get caps, and the deck as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../FmoTestModels.h"
#include "common/FileText.h"
#include "fmo/deck/FmoInputParser.h"
#include "fmo/local/FragmentInput.h"
#include "fmo/local/FragmentOptimisation.h"
#include "io/SessionForLoads.h"
#include "model/Connectivity.h"

using namespace vx;

namespace {

double LocalDist(const CapAtom& a, const CapAtom& b) { return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }
double LocalDist(const CapAtom& a, const CapPoint& p) { return std::hypot(a.X - p[0], a.Y - p[1], a.Z - p[2]); }

// Atoms 2.. of `elements` placed at `xyz`; atom 1 has no bond, so every
// connection record sits one column before its atom's index.
void LocalPlace(Session& s, const std::vector<std::array<double, 3>>& xyz) {
    Molecule& m = s.Mol;
    m.AtomX.clear();
    m.AtomY.clear();
    m.AtomZ.clear();
    for (const auto& p : xyz) {
        m.AtomX.push_back(p[0]);
        m.AtomY.push_back(p[1]);
        m.AtomZ.push_back(p[2]);
    }
}

void LocalMarks(Session& s, const std::vector<std::pair<int, const char*>>& marks, const std::vector<int>& piece) {
    for (const auto& [a, mk] : marks) s.Mol.FragMarkA[size_t(a - 1)] = mk;
    s.Mol.LSV1FragMember.assign(size_t(s.Mol.MaxAtmNum), false);
    for (int a : piece) s.Mol.LSV1FragMember[size_t(a - 1)] = true;
}

}  // namespace

TEST(FragmentInput, CapsHaveTheirBondLengthsAndSitOnTheCutBond) {
    struct Bond {
        int a, b;
        double length;
    };
    struct Case {
        CapKind kind;
        std::vector<Bond> bonds;  // cap atom indexes from 0
    } cases[] = {
        {CapKind::Amide, {{0, 1, 1.23}, {0, 2, 1.40}, {2, 3, 0.99}, {2, 4, 0.99}}},
        {CapKind::Methyl, {{0, 1, 1.10}, {0, 2, 1.10}, {0, 3, 1.10}}},
        {CapKind::SMethyl, {{0, 1, 1.85}, {1, 2, 1.08}, {1, 3, 1.08}, {1, 4, 1.08}}},
    };
    const CapPoint root{1.0, -2.0, 0.5};
    // Cut bonds in every octant, along the axes (zero projections) and a
    // reference partner that is the partner itself.
    const std::vector<std::pair<CapPoint, CapPoint>> bonds = {
        {{2.5, -2.0, 0.5}, {0.2, -1.1, 0.9}},   {{-0.5, -1.2, -0.4}, {1.6, -2.9, 0.1}},
        {{1.0, -0.47, 0.5}, {0.0, -2.0, 0.5}},  {{1.0, -2.0, 2.0}, {1.0, -2.0, 2.0}},
        {{0.3, -3.1, 1.4}, {2.0, -1.0, -0.2}},
    };
    for (const auto& c : cases)
        for (const auto& [base, ref] : bonds) {
            const auto cap = MakeCap(c.kind, root, base, ref);
            ASSERT_EQ(cap.size(), c.kind == CapKind::Methyl ? 4u : 5u);
            EXPECT_EQ(cap[0].Element, c.kind == CapKind::SMethyl ? "S" : "C");
            // The first cap atom takes the partner's place: the cut bond keeps its length.
            EXPECT_NEAR(cap[0].X, base[0], 1e-12);
            EXPECT_NEAR(cap[0].Y, base[1], 1e-12);
            EXPECT_NEAR(cap[0].Z, base[2], 1e-12);
            for (const Bond& b : c.bonds) EXPECT_NEAR(LocalDist(cap[size_t(b.a)], cap[size_t(b.b)]), b.length, 0.01);
            // The rest of the cap lies beyond the partner, away from the piece.
            const double cut = LocalDist(cap[0], root);
            for (size_t k = 1; k < cap.size(); ++k) EXPECT_GT(LocalDist(cap[k], root), cut + 0.3) << k;
        }
}

TEST(FragmentInput, FreezeLines) {
    const std::string blanks(19, ' ');
    struct Case {
        std::vector<int> frozen;
        StringList lines;
    } cases[] = {
        {{3, 7}, {"         IFREEZ(1)=7,8,9,", blanks + "19,20,21"}},
        {{1, 2, 5}, {"         IFREEZ(1)=1,2,3,", blanks + "4,5,6,", blanks + "13,14,15"}},
        {{4}, {"         IFREEZ(1)=10,11,12"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FreezeLines(c.frozen), c.lines);
}

// Group caps through the atom-to-column lookup, on bonds leaving the piece only.
TEST(FragmentInput, GroupCapsOnTheBondsThatLeaveThePiece) {
    vxtest::PanelSession t;
    Session& s = t.s;
    // 1 lone O; piece 3, 4, 6, 8, 9; 2 (C), 5 (C) and 7 (S) outside; 8-9 a
    // fractioned bond inside the piece.
    vxtest::SetModel(s, {"O", "C", "C", "C", "C", "C", "S", "C", "C"},
                     {{2, 3}, {3, 4}, {3, 6}, {4, 5}, {6, 7}, {3, 8}, {8, 9}});
    LocalPlace(s, {{0, 0, 5}, {0, 0, 0}, {1.5, 0, 0}, {2.2, 1.3, 0}, {3.7, 1.3, 0}, {2.2, -1.3, 0}, {2.2, -3.1, 0},
              {1.5, 0, 1.5}, {1.5, 0, 3.0}});
    LocalMarks(s, {{2, "B"}, {3, "A"}, {4, "B"}, {5, "A"}, {6, "A"}, {7, "B"}, {8, "A"}, {9, "B"}}, {3, 4, 6, 8, 9});
    FragmentInputOptions o;
    o.GroupCaps = true;
    o.FreezeHeavy = false;
    const FragmentInput in = ComposeFragmentInput(s, o);
    EXPECT_EQ(in.XRef, (StringList{"3", "4", "6", "8", "9"}));
    EXPECT_EQ(in.Frozen, (StringList{"1", "2", "3", "4", "5"}));
    // Amide on 3 (partner 2), methyl on 4 (partner 5, not 3 inside the
    // piece), S-methyl on 6 (partner 7); none on 8-9.
    StringList capNumbers;
    for (int k = 6; k <= 19; ++k) capNumbers.push_back(std::to_string(k));
    EXPECT_EQ(in.CapAtoms, capNumbers);
    const auto c1 = std::find(in.Lines.begin(), in.Lines.end(), "C1  0");
    ASSERT_NE(c1, in.Lines.end());
    EXPECT_EQ(*(c1 - 1), "*** Optimization of FMO Fragment with Cap Group Attached ***");
    // The caps follow the five piece atoms; each first atom on its partner.
    const StringList expect = {"  C   6.0     0.000     0.000     0.000", "  O   8.0", "  N   7.0", "  H   1.0",
                               "  H   1.0",
                               "  C   6.0     3.700     1.300     0.000", "  H   1.0", "  H   1.0", "  H   1.0",
                               "  S  16.0     2.200    -3.100     0.000", "  C   6.0", "  H   1.0", "  H   1.0",
                               "  H   1.0",
                               " $END"};
    ASSERT_EQ(in.Lines.end() - c1, std::ptrdiff_t(1 + 5 + expect.size() + 1));
    for (size_t k = 0; k < expect.size(); ++k) EXPECT_TRUE(c1[std::ptrdiff_t(6 + k)].starts_with(expect[k])) << k;
}

TEST(FragmentInput, DeckAsWritten) {
    vxtest::PanelSession t;
    Session& s = t.s;
    s.Set.WinGamessBase = (t.home / "gamess").string();
    s.Set.Linux = true;
    s.Set.WinGamessExeName = "gamess.00.x";
    // 1 a lone O; 2 outside across the fractioned bond 2-3; 6 a dummy atom of the piece.
    vxtest::SetModel(s, {"O", "C", "C", "O", "H", "Du"}, {{2, 3}, {3, 4}, {3, 5}});
    LocalPlace(s, {{0, 0, 5}, {0, 0, 0}, {1.5, 0, 0}, {2.1, 1.0, 0}, {1.9, -0.9, 0.4}, {3, 0, 0}});
    LocalMarks(s, {{2, "B"}, {3, "A"}}, {3, 4, 5, 6});
    FragmentInputOptions o;
    o.Charge = "-1";
    o.MultIndex = 1;
    o.MultText = "2";
    o.Opttol = "4";
    o.BasisIndex = 4;
    o.MP2 = true;
    std::string why;
    ASSERT_TRUE(SaveFragment(s, o, why)) << why;
    EXPECT_EQ(s.Fmo.XRef, (StringList{"3", "4", "5"}));
    EXPECT_EQ(s.Gamess.FrozenAtomList, (StringList{"1", "2"}));
    EXPECT_EQ(s.Fmo.CapAtoms, (StringList{"4"}));
    const std::string deck =
        "!*** GAMESS(US) INPUT generated by Vexil 25.1.2.64 ***\n"
        " $CONTRL ICHARG=-1 MULT=2 SCFTYP=ROHF RUNTYP=OPTIMIZE LOCAL=NONE\n"
        "         COORD=UNIQUE NZVAR=0 MAXIT=200 NPRINT=7 NOSYM=0\n"
        "         EXETYP=RUN IREST=0 MPLEVL=2\n"
        " $END\n"
        " $SYSTEM TIMLIM=600 MEMORY=20000000 $END\n"
        " $STATPT OPTTOL=1.0E-4 NSTEP=200 METHOD=QA HESS=GUESS\n"
        "         IFREEZ(1)=1,2,3,\n"
        "                   4,5,6\n"
        " $END\n"
        " $SCF SHIFT=.FALSE. DAMP=.TRUE. RSTRCT=.FALSE. CONV=1.0E-5 $END\n"
        " $BASIS GBASIS=N31 NGAUSS=6 NDFUNC=1 $END\n"
        " $GUESS GUESS=HUCKEL $END\n"
        " $MP2 METHOD=1 $END\n"
        " $DATA\n"
        "*** Optimization of FMO Fragment with Cap Hydrogen Attached ***\n"
        "C1  0\n"
        "  C   6.0     1.500     0.000     0.000\n"
        "  O   8.0     2.100     1.000     0.000\n"
        "  H   1.0     1.900    -0.900     0.400\n"
        "  H   1.0     0.000     0.000     0.000\n"
        " $END\n"
        "              \n";
    EXPECT_EQ(vxtest::ReadAll(t.home / "gamess" / "Vexil.inp"), deck);

    // An empty piece writes nothing and keeps the lists of the last deck.
    s.Mol.LSV1FragMember.assign(6, false);
    std::filesystem::remove(t.home / "gamess" / "Vexil.inp");
    EXPECT_FALSE(SaveFragment(s, o, why));
    EXPECT_FALSE(std::filesystem::exists(t.home / "gamess" / "Vexil.inp"));
    EXPECT_EQ(s.Fmo.XRef, (StringList{"3", "4", "5"}));
}

// A fragment of a real FMO deck: the piece as the deck defines it, every
// fractioning atom frozen, one cap per fractioned bond that leaves it, and
// no cap atom on top of a piece atom.
TEST(FragmentInput, FragmentOfARealDeck) {
    if (!vxtest::HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    vxtest::SaveSession t;
    StringList deck;
    ASSERT_TRUE(LoadLines(vxtest::SharedData("fmo/7JY4_W47_A_702_FMO_5_H.inp"), deck));
    t.s.Fmo.FMOInputList4 = deck;
    ASSERT_TRUE(ParseFMOInput(t.s));
    const Molecule& m = t.s.Mol;
    for (int frag : {1, 5, 41}) {
        const StringList& members = t.s.Fmo.FMO_Frag[size_t(frag - 1)];
        std::vector<int> piece;
        for (const auto& a : members) piece.push_back(std::stoi(a));
        LocalMarks(t.s, {}, piece);
        // The fractioned bonds of the deck with one end in the piece.
        int leaving = 0;
        for (int a = 1; a <= m.MaxAtmNum; ++a) {
            const bool in = t.s.Mol.LSV1FragMember[size_t(a - 1)];
            const int col = ConRecColumn(m, a);
            if (!in || m.FragMarkA[size_t(a - 1)].empty()) continue;
            for (size_t slot = 1; slot <= 4; ++slot) {
                const int p = ConRecAt(m, slot, col);
                if (p > 0 && !t.s.Mol.LSV1FragMember[size_t(p - 1)] && !m.FragMarkA[size_t(p - 1)].empty() &&
                    m.FragMarkA[size_t(p - 1)] != m.FragMarkA[size_t(a - 1)]) {
                    ++leaving;
                    break;
                }
            }
        }
        for (bool group : {false, true}) {
            FragmentInputOptions o;
            o.GroupCaps = group;
            o.FreezeHeavy = false;
            const FragmentInput in = ComposeFragmentInput(t.s, o);
            EXPECT_EQ(in.XRef, members) << frag;
            for (size_t k = 0; k < piece.size(); ++k) {
                const bool marked = !m.FragMarkA[size_t(piece[k] - 1)].empty();
                EXPECT_EQ(std::count(in.Frozen.begin(), in.Frozen.end(), std::to_string(k + 1)), marked ? 1 : 0);
            }
            if (group) {
                EXPECT_GE(in.CapAtoms.size(), size_t(leaving) * 4) << frag;
            } else {
                EXPECT_EQ(in.CapAtoms.size(), size_t(leaving)) << frag;
            }
            // The atom lines after "C1  0": the piece, then the caps.
            const auto c1 = std::find(in.Lines.begin(), in.Lines.end(), "C1  0");
            ASSERT_NE(c1, in.Lines.end());
            std::vector<CapAtom> caps;
            for (size_t c = 0; c < in.CapAtoms.size(); ++c) {
                const std::string& line = c1[std::ptrdiff_t(1 + piece.size() + c)];
                caps.push_back({Trim(line.substr(2, 3)), std::stod(line.substr(11, 8)), std::stod(line.substr(21, 8)),
                                std::stod(line.substr(31, 8))});
            }
            auto nearest = [&](const CapAtom& c, bool inPiece) {
                double best = 1e9;
                for (int a = 1; a <= m.MaxAtmNum; ++a)
                    if (t.s.Mol.LSV1FragMember[size_t(a - 1)] == inPiece)
                        best = std::min(best, LocalDist(c, CapPoint{m.AtomX[size_t(a - 1)], m.AtomY[size_t(a - 1)],
                                                             m.AtomZ[size_t(a - 1)]}));
                return best;
            };
            for (size_t c = 0; c < caps.size(); ++c) {
                EXPECT_GT(nearest(caps[c], true), 1.0) << frag << (group ? " group" : " H") << " cap " << c;
                // A methyl cap's hydrogens stand where the replaced atom's own
                // substituents stand.
                const bool methyl = caps[c].Element == "C" && (c == 0 || caps[c - 1].Element != "S") &&
                                    c + 3 < caps.size() && caps[c + 1].Element == "H";
                if (methyl) {
                    for (size_t h = c + 1; h <= c + 3; ++h) {
                        EXPECT_LT(nearest(caps[h], false), 0.75) << frag << " H " << h;
                    }
                }
            }
        }
        if (frag != 41) {
            EXPECT_GT(leaving, 0) << frag;  // 41 is the ligand, cut from nothing
        }
    }
}
