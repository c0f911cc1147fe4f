// "Nucleotide", "Saccharide" and "Skip", and the bonds on rings.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/AtomLists.h"
#include "fmo/fragments/AutomaticFinders.h"
#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

// Per atom 0..n: 1 for the atoms of the initial fractioning points, which no
// finder takes. The two lists are left sorted as text.
std::vector<char> InitialAtoms(FmoState& fs, int n) {
    SortAsText(fs.List_InitA);
    SortAsText(fs.List_InitB);
    std::vector<char> flags = AtomFlags(fs.List_InitA, n);
    const std::vector<char> b = AtomFlags(fs.List_InitB, n);
    for (size_t i = 0; i < flags.size() && i < b.size(); ++i) flags[i] = char(flags[i] | b[i]);
    return flags;
}

void Mark(Molecule& m, const std::string& item, const char* what) {
    if (const int a = CanonicalAtom(item, int(m.FragMarkA.size()))) m.FragMarkA[size_t(a - 1)] = what;
}

// The cuts of List_AutoA ("A") and List_AutoB ("B"): all of them at the first
// fragment size; at any other, the second, fourth, ... in the order found.
void MarkAutoCuts(FmoPanelForm& f) {
    Molecule& m = f.session().Mol;
    const bool every = f.RadioGroup2.ItemIndex <= 0;
    for (size_t k = 0; k < f.List_AutoA.size(); ++k)
        if (every || k % 2 == 1) Mark(m, f.List_AutoA[k], "A");
    for (size_t k = 0; k < f.List_AutoB.size(); ++k)
        if (every || k % 2 == 1) Mark(m, f.List_AutoB[k], "B");
}

// The carbon of an oxygen: its partner 1 when a carbon, else its partner 2
// when a carbon, else none (0).
int CarbonOf(const Molecule& m, int oxygen) {
    if (oxygen == 0) return 0;
    const Partners8 p = PartnersOf(m, oxygen);
    if (ElementOf(m, p[0]) == "C") return p[0];
    if (ElementOf(m, p[1]) == "C") return p[1];
    return 0;
}

// At least four partners, two of partners 1-4 hydrogens.
bool IsCH2Carbon(const Molecule& m, int c) {
    if (c == 0) return false;
    const Partners8 p = PartnersOf(m, c);
    if (p[3] == 0) return false;
    int h = 0;
    for (size_t k = 0; k < 4; ++k)
        if (ElementOf(m, p[k]) == "H") ++h;
    return h >= 2;
}

// The phosphodiester cut of phosphorus `p` as (carbon, oxygen); (0, 0) for
// none. A phosphate left uncut where an ester carbon lacks partners (its
// hydrogens missing) counts in `hydrogenless`.
std::pair<int, int> PhosphateCut(const Molecule& m, int p, bool conventional, int& hydrogenless) {
    const Partners8 pp = PartnersOf(m, p);
    if (PartnerCount(pp) != 4) return {0, 0};
    int bridging[2] = {0, 0}, found = 0;
    for (size_t k = 0; k < 4; ++k) {
        if (ElementOf(m, pp[k]) != "O") return {0, 0};
        if (found < 2 && PartnersOf(m, pp[k])[1] != 0) bridging[found++] = pp[k];
    }
    const int O1 = bridging[0], O2 = bridging[1];
    const int C1 = CarbonOf(m, O1), C2 = CarbonOf(m, O2);
    if (IsCH2Carbon(m, C1)) return conventional && C2 != 0 ? std::pair{C2, O2} : std::pair{C1, O1};
    if (IsCH2Carbon(m, C2)) return conventional && C1 != 0 ? std::pair{C1, O1} : std::pair{C2, O2};
    const auto lacksPartners = [&](int c) { return c != 0 && PartnersOf(m, c)[3] == 0; };
    if (lacksPartners(C1) || lacksPartners(C2)) ++hydrogenless;
    return {0, 0};
}

// The base nitrogen of a glycosidic carbon (partners 1-4 exactly one N, O, C
// and H); 0 when `c` is none.
int BaseNitrogen(const Molecule& m, int c) {
    const Partners8 p = PartnersOf(m, c);
    if (p[3] == 0) return 0;
    int nN = 0, nO = 0, nC = 0, nH = 0, nitrogen = 0;
    for (size_t k = 0; k < 4; ++k) {
        const std::string_view e = ElementOf(m, p[k]);
        if (e == "N") ++nN, nitrogen = p[k];
        else if (e == "O") ++nO;
        else if (e == "C") ++nC;
        else if (e == "H") ++nH;
    }
    return nN == 1 && nO == 1 && nC == 1 && nH == 1 ? nitrogen : 0;
}

// An oxygen with exactly two partners, both carbons.
bool IsEtherOxygen(const Molecule& m, int o) {
    const Partners8 q = PartnersOf(m, o);
    return PartnerCount(q) == 2 && ElementOf(m, q[0]) == "C" && ElementOf(m, q[1]) == "C";
}

double Distance(const Molecule& m, int a, int b) {
    const size_t hi = size_t(std::max(a, b));
    if (hi > m.AtomX.size() || hi > m.AtomY.size() || hi > m.AtomZ.size()) return 0;
    const double dx = m.AtomX[size_t(a - 1)] - m.AtomX[size_t(b - 1)];
    const double dy = m.AtomY[size_t(a - 1)] - m.AtomY[size_t(b - 1)];
    const double dz = m.AtomZ[size_t(a - 1)] - m.AtomZ[size_t(b - 1)];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// What "Nucleotide" tells its sites by, and the tool that adds those hydrogens.
HydrogenlessSites NucleotideSites() {
    return {0,
            "phosphodiester link",
            "phosphodiester links",
            "Nucleotide",
            "the two H on the sugar's 5' carbon",
            "FMO > PDB Utilities > \"Add Hydrogen Atoms to Nucleic Acid PDB by ATOM Record\"",
            true};
}

}  // namespace

HydrogenlessSites HydrogenlessNucleotideSites(const Molecule& m) {
    HydrogenlessSites sites = NucleotideSites();
    for (int p = 1; p <= m.MaxAtmNum; ++p)
        if (ElementOf(m, p) == "P") PhosphateCut(m, p, false, sites.Count);
    return sites;
}

// ---- bonds on rings ---------------------------------------------------------------------------

RingBonds::RingBonds(const Molecule& m) {
    // The bridges by depth-first order and low points, on an explicit stack.
    // A partner listed twice is one bond: only the tree bond back to the
    // parent is left out, never a second copy of it counted as a ring.
    const int n = std::max(m.MaxAtmNum, 0);
    std::vector<int> order(size_t(n) + 1, 0), low(size_t(n) + 1, 0), parent(size_t(n) + 1, 0);
    std::vector<unsigned char> next(size_t(n) + 1, 0);
    std::vector<Partners8> partners(size_t(n) + 1);
    for (int a = 1; a <= n; ++a) partners[size_t(a)] = PartnersOf(m, a);
    int counter = 0;
    std::vector<int> stack;
    for (int root = 1; root <= n; ++root) {
        if (order[size_t(root)] != 0) continue;
        order[size_t(root)] = low[size_t(root)] = ++counter;
        stack.push_back(root);
        while (!stack.empty()) {
            const int u = stack.back();
            unsigned char& k = next[size_t(u)];
            if (k < 8 && partners[size_t(u)][k] != 0) {
                const int v = partners[size_t(u)][k++];
                if (v < 1 || v > n || v == u) continue;
                if (order[size_t(v)] == 0) {
                    parent[size_t(v)] = u;
                    order[size_t(v)] = low[size_t(v)] = ++counter;
                    stack.push_back(v);
                } else if (v != parent[size_t(u)]) {
                    low[size_t(u)] = std::min(low[size_t(u)], order[size_t(v)]);
                }
                continue;
            }
            stack.pop_back();
            if (const int p = parent[size_t(u)]) {
                low[size_t(p)] = std::min(low[size_t(p)], low[size_t(u)]);
                if (low[size_t(u)] > order[size_t(p)]) bridges_.insert(Key(p, u));
            }
        }
    }
}

bool RingBonds::IsInRingStructure(int baseatom1, int baseatom2) const {
    return bridges_.count(Key(baseatom1, baseatom2)) == 0;
}

// ---- "Nucleotide" -----------------------------------------------------------------------------

void NucleotideButton1Click(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    const int N = std::max(m.MaxAtmNum, 0);
    BeginAutomaticRun(f);
    f.List_AutoB.clear();
    f.List_AutoA.clear();
    f.List_BasePair.clear();
    if (f.Profile.NucleotideEmptiesUnsupported) f.UnsupportedBDA_List.clear();
    const std::vector<char> initial = InitialAtoms(s.Fmo, N);
    const bool conventional = f.Profile.ConventionalNucleotide && f.CheckBox25.Checked;
    const bool bases = f.CheckBox6.Checked;
    HydrogenlessSites passed = NucleotideSites();
    for (int p = 1; p <= N; ++p) {
        const std::string_view e = ElementOf(m, p);
        if (e == "P" && !initial[size_t(p)]) {
            const auto [c, o] = PhosphateCut(m, p, conventional, passed.Count);
            if (c == 0) continue;
            f.List_AutoA.push_back(IntToStr(c));
            f.List_AutoB.push_back(IntToStr(o));
        } else if (bases && e == "C" && !initial[size_t(p)]) {
            if (const int nitrogen = BaseNitrogen(m, p)) {
                f.List_BasePair.push_back(IntToStr(p));
                f.List_BasePair.push_back(IntToStr(nitrogen));
            }
        }
    }
    MarkAutoCuts(f);
    for (size_t k = 0; k + 1 < f.List_BasePair.size(); k += 2) {
        Mark(m, f.List_BasePair[k], "A");
        Mark(m, f.List_BasePair[k + 1], "B");
    }
    EndAutomaticRun(f, "Polynucleotide", passed);
}

// ---- "Saccharide" -----------------------------------------------------------------------------

void SaccharideButton13Click(FmoPanelForm& f) {
    Session& s = f.session();
    const Molecule& m = s.Mol;
    const int N = std::max(m.MaxAtmNum, 0);
    BeginAutomaticRun(f);
    f.List_AutoB.clear();
    f.List_AutoA.clear();
    const std::vector<char> initial = InitialAtoms(s.Fmo, N);
    // Each carbon is visited once, so only the oxygens need remembering.
    std::vector<char> cutOxygen(size_t(N) + 1, 0);
    std::unique_ptr<RingBonds> rings;  // built at the first candidate
    // Carbons between two ether oxygens left uncut only because their H is missing.
    HydrogenlessSites passed{0, "anomeric carbon", "anomeric carbons", "Saccharide",
                             "the H on the anomeric carbon", "Utilities > Complete > \"Missing Hydrogen Atoms\""};
    for (int p = 1; p <= N; ++p) {
        if (ElementOf(m, p) != "C" || initial[size_t(p)]) continue;
        const Partners8 pp = PartnersOf(m, p);
        const int partners = PartnerCount(pp);
        if (partners != 4 && partners != 3) continue;
        int oxygens[4] = {}, count = 0;
        for (size_t k = 0; k < size_t(partners); ++k)
            if (ElementOf(m, pp[k]) == "O") oxygens[count++] = pp[k];
        if (count != 2) continue;
        const int Oa = oxygens[0], Ob = oxygens[1];
        if (!IsEtherOxygen(m, Oa) || !IsEtherOxygen(m, Ob)) continue;
        if (partners == 3) {
            ++passed.Count;
            continue;
        }
        if (!rings) rings = std::make_unique<RingBonds>(m);
        const bool ra = rings->IsInRingStructure(p, Oa), rb = rings->IsInRingStructure(p, Ob);
        int G = 0;
        if (ra && !rb) G = Ob;
        else if (!ra && rb) G = Oa;
        else if (ra && rb) G = Distance(m, p, Oa) > Distance(m, p, Ob) ? Oa : Ob;
        if (G == 0 || cutOxygen[size_t(G)]) continue;
        cutOxygen[size_t(G)] = 1;
        f.List_AutoB.push_back(IntToStr(G));
        f.List_AutoA.push_back(IntToStr(p));
    }
    MarkAutoCuts(f);
    EndAutomaticRun(f, "Polysaccharide", passed);
}

// ---- "Skip" -----------------------------------------------------------------------------------

void SkipButton14Click(FmoPanelForm& f) { f.Button3.Enabled = true; }

}  // namespace vx
