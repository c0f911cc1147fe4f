// "Find Group Member and Charge in Each Fragment": bond fractioning, the member
// walks from the fractioning points, the INDAT entries, names, charges by
// charged groups, layers and active flags, the $FMO value lines and the check
// of odd electron counts.
//
// Membership in the atom lists is kept as per-atom flags and first positions,
// built once per run, and each walk marks its atoms with stamps instead of
// searching sorted text lists; the layers are still expanded in decimal text
// order, so the met fractioning points come out in the order of a walk over
// text-sorted lists (a test compares with that reading).
#include "fmo/fragments/FragmentDefinition.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/AtomLists.h"
#include "fmo/fragments/ManualPoints.h"
#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "model/ResidueTemplates.h"
#include "session/Session.h"

namespace vx {

// ---- pure pieces ------------------------------------------------------------------------

const CrossingRow& CrossingFor(bool currentIsFp, FpKind neighbour) {
    for (const CrossingRow& row : kCrossingRule)
        if (row.CurrentIsFp == currentIsFp && (!currentIsFp || row.Neighbour == neighbour)) return row;
    return kCrossingRule[0];
}

namespace {

std::string PadLeft(std::string_view text, size_t width) {
    std::string out;
    if (text.size() < width) out.assign(width - text.size(), ' ');
    out += text;
    return out;
}

std::string Field(int64_t v) { return PadLeft(IntToStr(v), 7); }
std::string Negated(int64_t v) { return PadLeft("-" + IntToStr(v), 7); }

}  // namespace

std::string IndatEntry(const std::vector<int>& x) {
    std::string out;
    int r = 0;
    for (size_t k = 0; k < x.size(); ++k) {
        ++r;
        const bool last = k + 1 == x.size();
        const bool continues = k > 0 && int64_t(x[k]) - int64_t(x[k - 1]) == 1;
        if (r == 1) {
            out += Field(x[k]);
        } else if (!last) {
            if (continues) continue;
            if (r == 3) out += Field(x[k - 1]);
            else if (r >= 4) out += Negated(x[k - 1]);
            out += Field(x[k]);
            r = 1;
        } else if (r == 2) {
            out += Field(x[k]);
        } else if (continues) {
            out += Negated(x[k]);
        } else {
            out += r == 3 ? Field(x[k - 1]) : Negated(x[k - 1]);
            out += Field(x[k]);
        }
    }
    return out + Field(0);
}

StringList PackLines(const StringList& items, size_t perLine, std::string_view separator) {
    StringList lines;
    if (perLine == 0) return lines;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i % perLine == 0) lines.emplace_back();
        lines.back() += items[i];
        lines.back() += separator;
    }
    if (!lines.empty()) lines.back().resize(lines.back().size() - separator.size());
    return lines;
}

namespace {

StringList Fields(const std::vector<int>& values, int width) {
    StringList items;
    items.reserve(values.size());
    for (const int v : values) items.push_back(FormatInt(v, width));
    return items;
}

}  // namespace

StringList ChargeLines(const std::vector<int>& charges) { return PackLines(Fields(charges, 3), 10, ","); }
StringList LayerLines(const std::vector<int>& layers) { return PackLines(Fields(layers, 3), 10, ","); }
StringList FragNameLines(const StringList& names) { return PackLines(names, 5, ", "); }
StringList ActiveAtomLines(const std::vector<int>& activeAtoms) { return PackLines(Fields(activeAtoms, 5), 5, ","); }

StringList ActiveFragLines(const StringList& activeFragments) {
    StringList items;
    for (const std::string& a : activeFragments) items.push_back(PadLeft(a, 5));
    return PackLines(items, 10, ",");
}

int ElementElectrons(std::string_view symbol) {
    static constexpr std::array<const char*, 86> kSymbols = {
        "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar",
        "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr",
        "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe",
        "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf",
        "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn"};
    for (size_t i = 0; i < kSymbols.size(); ++i) {
        const int z = int(i) + 1;
        if (z >= 57 && z <= 76) continue;  // lanthanum to osmium count nothing
        const std::string_view s = kSymbols[i];
        if (symbol == s) return z;
        if (s.size() == 2 && symbol.size() == 2 && symbol[0] == s[0] && symbol[1] == char(s[1] - 'a' + 'A'))
            return z;
    }
    return 0;
}

// ---- helpers of the run -----------------------------------------------------------------

namespace {

// A fault of the definition's data (an atom outside the model, a list entry
// that is no number): ends the block that guards it.
struct DefinitionFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Partner `row` (1 to 8) of an atom through its own record; 0 for none and
// for a number outside the model.
int Partner(const Molecule& m, int atom, int row) {
    const int c = ConRecColumn(m, atom);
    if (c < 0 || size_t(row) >= m.ConRec.size() || size_t(c) >= m.ConRec[size_t(row)].size()) return 0;
    const int p = m.ConRec[size_t(row)][size_t(c)];
    return p >= 1 && p <= m.MaxAtmNum ? p : 0;
}

// Partner `row` as the record holds it, 0 included.
int RawPartner(const Molecule& m, int atom, int row) {
    const int c = ConRecColumn(m, atom);
    if (c < 0 || size_t(row) >= m.ConRec.size() || size_t(c) >= m.ConRec[size_t(row)].size()) return 0;
    return m.ConRec[size_t(row)][size_t(c)];
}

// Per atom 0..n the first position of its text in `list`; -1 when absent.
std::vector<int> FirstPositions(const StringList& list, int n) {
    std::vector<int> at(size_t(std::max(n, 0)) + 1, -1);
    for (size_t i = 0; i < list.size(); ++i)
        if (const int a = CanonicalAtom(list[i], n); a && at[size_t(a)] < 0) at[size_t(a)] = int(i);
    return at;
}

// Ascending by decimal text ("10" before "9").
bool TextLess(int a, int b) {
    char ta[12], tb[12];
    const auto ea = std::to_chars(ta, ta + sizeof ta, a).ptr;
    const auto eb = std::to_chars(tb, tb + sizeof tb, b).ptr;
    return std::string_view(ta, size_t(ea - ta)) < std::string_view(tb, size_t(eb - tb));
}

std::string Line10(int a) { return FormatInt(a, 10); }

}  // namespace

struct FmoPanelForm::WalkIndex {
    int n = 0;
    std::vector<char> inA, inB;          // per atom 0..n
    std::vector<int> pp1First, pp2First;  // per atom its first position in PseudoPair1 / PseudoPair2
    std::vector<unsigned> member, prev, seen;  // stamps of the current walk
    unsigned stamp = 0;

    WalkIndex(const FmoState& f, const StringList& pp1, const StringList& pp2, int atoms)
        : n(atoms), inA(AtomFlags(f.List_A, atoms)), inB(AtomFlags(f.List_B, atoms)),
          pp1First(FirstPositions(pp1, atoms)), pp2First(FirstPositions(pp2, atoms)),
          member(size_t(atoms) + 1, 0), prev(size_t(atoms) + 1, 0), seen(size_t(atoms) + 1, 0) {}

    bool Fp(int a) const { return inA[size_t(a)] || inB[size_t(a)]; }
    FpKind Kind(int a) const {
        return inA[size_t(a)] ? FpKind::InA : inB[size_t(a)] ? FpKind::InBOnly : FpKind::None;
    }
    // Whether n joins from c, by the crossing rule's join test.
    bool Joins(JoinRule rule, int c, int nb) const {
        switch (rule) {
            case JoinRule::Always: return true;
            case JoinRule::PseudoOrCurrentInA:
                if (pp2First[size_t(c)] >= 0 && pp1First[size_t(nb)] == pp2First[size_t(c)]) return true;
                return inA[size_t(c)];
            case JoinRule::PseudoOrCurrentInB:
                if (pp1First[size_t(c)] >= 0 && pp2First[size_t(nb)] == pp1First[size_t(c)]) return true;
                return inB[size_t(c)];
        }
        return false;
    }
};

// ---- bond fractioning -------------------------------------------------------------------

bool FmoPanelForm::ExecuteBondFactioning() {
    FmoState& f = s_.Fmo;
    const Molecule& m = s_.Mol;
    const int n = std::max(m.MaxAtmNum, 0);
    const bool verbose = s_.Verbose();
    // 1. Clear.
    f.FMOBND_List.clear();
    f.List_A.clear();
    f.List_B.clear();
    DomFPList.resize(DomList.size());
    for (StringList& d : DomFPList) d.clear();
    PseudoPair1.clear();
    PseudoPair2.clear();
    Carboxylate_C.clear();
    Carboxylate_O.clear();
    // The atoms of non-bonded points take no part in the bond pairing; their
    // lines follow the bond lines.
    std::vector<char> nonBonded(size_t(n) + 1, 0);
    for (const std::string& line : NonBondedFP_List)
        if (const auto p = PairOfLine(line))
            for (const int a : {p->first, p->second})
                if (a >= 1 && a <= n) nonBonded[size_t(a)] = 1;
    const auto bondPoint = [&](const std::string& item) {
        const int a = CanonicalAtom(item, n);
        return !a || !nonBonded[size_t(a)];
    };
    const auto appendNonBonded = [&] {
        f.FMOBND_List.insert(f.FMOBND_List.end(), NonBondedFP_List.begin(), NonBondedFP_List.end());
    };

    // 2. Pseudo pairs: the BDA of paired point j bonded to the BAA of another
    // paired point k, j then k ascending.
    if (!Paired1.empty()) {
        std::unordered_map<int, std::vector<size_t>> positions;  // number -> its positions in Paired2
        for (size_t k = 0; k < Paired2.size(); ++k)
            if (const auto b = ParseInt(Paired2[k])) positions[*b].push_back(k);
        std::vector<size_t> ks;
        for (size_t j = 0; j < Paired1.size(); ++j) {
            const auto a = ParseInt(Paired1[j]);
            if (!a || !bondPoint(Paired1[j])) continue;
            ks.clear();
            bool emptyRow = false;
            for (int row = 1; row <= 8; ++row) {
                const int p = RawPartner(m, *a, row);
                if (p == 0) {
                    if (emptyRow) continue;
                    emptyRow = true;
                }
                if (const auto it = positions.find(p); it != positions.end())
                    ks.insert(ks.end(), it->second.begin(), it->second.end());
            }
            std::sort(ks.begin(), ks.end());
            for (const size_t k : ks)
                if (k != j && bondPoint(Paired2[k])) {
                    PseudoPair1.push_back(Paired1[j]);
                    PseudoPair2.push_back(Paired2[k]);
                }
        }
    }
    // 3. Dumps.
    if (verbose) {
        SaveDump("Paired1.txt", Paired1);
        SaveDump("Paired2.txt", Paired2);
        SaveDump("PseudoPair1.txt", PseudoPair1);
        SaveDump("PseudoPair2.txt", PseudoPair2);
    }
    // 4. Count the marks.
    const auto markOf = [&](int a) -> std::string_view {
        return a >= 1 && size_t(a) <= m.FragMarkA.size() && !nonBonded[size_t(a)]
                   ? std::string_view(m.FragMarkA[size_t(a - 1)])
                   : "";
    };
    int nA = 0, nB = 0;
    for (int a = 1; a <= n; ++a) {
        nA += markOf(a) == "A";
        nB += markOf(a) == "B";
    }
    // 5. Decide.
    const bool initEqual = f.List_InitA.size() == f.List_InitB.size();
    const auto fail = [&] {
        s_.prompt().Message("*** Bond Fraction was not completed. ***");
        NoBondFractioning = true;
        return false;
    };
    if (!(nA == nB && initEqual && nA > 0)) {
        if (nA == 0 && nB == 0 && initEqual) {
            s_.log.Add("");
            s_.log.Add("### No Fractioning Point Defined ###");
            s_.log.Add("### Thus, each fragment consists of one molecule. ###");
            s_.log.Add("");
            NoBondFractioning = true;
            appendNonBonded();
            return true;
        }
        return fail();
    }
    // 6.1 Domain seeds: the marked atoms, then the initial points' atoms.
    const auto marked = [&](int a) { return !markOf(a).empty(); };
    const std::vector<char> inInitA = AtomFlags(f.List_InitA, n), inInitB = AtomFlags(f.List_InitB, n);
    for (size_t d = 0; d < DomList.size(); ++d) {
        for (const std::string& item : DomList[d])
            if (const int a = CanonicalAtom(item, n); a && marked(a)) DomFPList[d].push_back(item);
        for (const std::string& item : DomList[d]) {
            const int a = CanonicalAtom(item, n);
            if (a && inInitA[size_t(a)]) DomFPList[d].push_back(item);
            if (a && inInitB[size_t(a)]) DomFPList[d].push_back(item);
        }
    }
    if (verbose)
        for (size_t d = 0; d < DomFPList.size(); ++d)
            SaveDump("DomFPList_" + IntToStr(int(d + 1)) + ".txt", DomFPList[d]);
    // 6.3 The bond list, ascending BDA.
    std::vector<int> pairedAt = FirstPositions(Paired1, n);
    for (int a = 1; a <= n; ++a)
        if (nonBonded[size_t(a)]) pairedAt[size_t(a)] = -1;
    std::vector<int> withoutBaa;
    for (int a = 1; a <= n; ++a) {
        if (const int i = pairedAt[size_t(a)]; i >= 0) {
            const auto b = size_t(i) < Paired2.size() ? ParseInt(Paired2[size_t(i)]) : std::nullopt;
            f.List_A.push_back(IntToStr(a));
            if (b) {
                f.List_B.push_back(Paired2[size_t(i)]);
                f.FMOBND_List.push_back(Line10(a) + Line10(*b));
            } else {
                f.FMOBND_List.push_back(Line10(a));
                withoutBaa.push_back(a);
            }
        } else if (markOf(a) == "A") {
            f.List_A.push_back(IntToStr(a));
            int baa = 0;
            for (int row = 1; row <= 5 && baa == 0; ++row)
                if (const int p = Partner(m, a, row); p > 0 && marked(p)) baa = p;
            if (baa) {
                f.List_B.push_back(IntToStr(baa));
                f.FMOBND_List.push_back(Line10(a) + Line10(baa));
            } else {
                f.FMOBND_List.push_back(Line10(a));
                withoutBaa.push_back(a);
            }
        }
    }
    // 6.4 The initial points follow (never into the bond list).
    f.List_A.insert(f.List_A.end(), f.List_InitA.begin(), f.List_InitA.end());
    f.List_B.insert(f.List_B.end(), f.List_InitB.begin(), f.List_InitB.end());
    if (verbose) {
        SaveDump("FMOBND_List.txt", f.FMOBND_List);
        SaveDump("List_A.txt", f.List_A);
        SaveDump("List_B.txt", f.List_B);
    }
    // 7. The bond list check. A BDA without a BAA would leave List_A and
    // List_B out of step, so the step fails naming it.
    bool invalid = false;
    for (const std::string& line : f.FMOBND_List)
        if (line.size() != 20) {
            s_.log.Add("### WARNING : Invalid Bond Fractioning Point Found.");
            invalid = true;
        }
    if (invalid) {
        s_.log.Add("### Check the FMOBND_List.txt");
        SaveDump("FMOBND_List.txt", f.FMOBND_List);
    }
    if (!withoutBaa.empty()) {
        for (const int a : withoutBaa)
            s_.log.Add("### BDA #" + IntToStr(a) + " has no marked partner to be its BAA. ###");
        f.FMOBND_List.clear();
        f.List_A.clear();
        f.List_B.clear();
        for (StringList& d : DomFPList) d.clear();
        return fail();
    }
    NoBondFractioning = false;
    appendNonBonded();
    s_.log.Add("*** Bond Fraction : Done");
    return true;
}

// ---- the member walk ----------------------------------------------------------------------

void FmoPanelForm::FindFragMember(int partner, int seed) {
    if (InvalidFPFound) return;
    for (StringList* l : {&List_Member, &List_Prev, &List_Current, &List_Next, &List_EncounteredFP}) l->clear();
    const Molecule& m = s_.Mol;
    const int n = m.MaxAtmNum;
    if (seed < 1 || seed > n) throw DefinitionFault("seed atom outside the model");
    std::shared_ptr<WalkIndex> own;
    WalkIndex* w = walk_.get();
    if (!w) {
        own = std::make_shared<WalkIndex>(s_.Fmo, PseudoPair1, PseudoPair2, n);
        w = own.get();
    }
    const unsigned memberStamp = ++w->stamp;
    unsigned prevStamp = ++w->stamp;
    const auto sortText = [](std::vector<int>& v) { std::sort(v.begin(), v.end(), TextLess); };

    std::vector<int> members, prevLayer{seed}, current, next, kept;
    w->prev[size_t(seed)] = prevStamp;
    for (int row = 1; row <= 8; ++row)
        if (const int p = Partner(m, seed, row); p != 0 && p != partner) current.push_back(p);
    sortText(current);
    for (const int a : current) {
        w->member[size_t(a)] = memberStamp;
        members.push_back(a);
    }
    std::vector<int> noted;
    int pass = 0;
    bool done = false;
    do {
        ++pass;
        next.clear();
        for (const int c : current) {
            const bool cFp = w->Fp(c);
            if (cFp) noted.push_back(c);
            for (int row = 1; row <= 8; ++row) {
                const int nb = Partner(m, c, row);
                if (nb == 0) continue;
                const CrossingRow& rule = CrossingFor(cFp, w->Kind(nb));
                if (!w->Joins(rule.Join, c, nb)) continue;
                next.push_back(nb);
                if (rule.Note == NoteRule::WhenJoins || (rule.Note == NoteRule::FpAfterFirstPass && pass > 1 && w->Fp(nb)))
                    noted.push_back(nb);
            }
        }
        // Repeats, the previous layer and the members so far drop out.
        const unsigned seenStamp = ++w->stamp;
        kept.clear();
        for (const int a : next) {
            if (w->seen[size_t(a)] == seenStamp) continue;
            w->seen[size_t(a)] = seenStamp;
            if (w->prev[size_t(a)] == prevStamp || w->member[size_t(a)] == memberStamp) continue;
            kept.push_back(a);
        }
        sortText(kept);
        if (kept.empty()) done = true;
        else {
            for (const int a : kept) {
                w->member[size_t(a)] = memberStamp;
                members.push_back(a);
            }
            prevStamp = ++w->stamp;
            for (const int a : current) w->prev[size_t(a)] = prevStamp;
            prevLayer.swap(current);
            current.swap(kept);
        }
    } while (!done && pass <= n);
    if (pass > n) s_.log.Add("Escaped from Infinite Loop in Procedure FindGroupMember.");
    // A walk that came back to the seed round a ring has it already: the seed
    // is listed once.
    if (w->member[size_t(seed)] != memberStamp) members.push_back(seed);
    std::sort(members.begin(), members.end());
    List_Member = NumbersAsText(members);
    List_Prev = NumbersAsText(prevLayer);
    List_Current = NumbersAsText(current);
    List_EncounteredFP = NumbersAsText(noted);
    if (s_.Verbose()) SaveDump("EncounteredFP_" + IntToStr(FragCount) + ".txt", List_EncounteredFP);
}

// ---- the definition -----------------------------------------------------------------------

namespace {

// A carbon bonded to a sulphur closer than this holds it by a double bond (a
// thione's C=S, about 1.68 Angstrom; a thiolate's C-S is 1.80 to 1.85).
constexpr double kThioneBond = 1.75;

// The charged groups and ions of one run: the log, the carboxylate lists,
// the ring nitrogens already counted and the atoms whose charge was left.
class GroupCharges {
public:
    // `fromFile`: the charges come from a definition file, so the ions'
    // lines and the advice are left out.
    GroupCharges(const Molecule& m, Log& log, StringList& carboxC, StringList& carboxO, bool fromFile)
        : m_(m), log_(log), carboxC_(carboxC), carboxO_(carboxO), fromFile_(fromFile),
          recorded_(size_t(std::max(m.MaxAtmNum, 0)) + 1, 0), metal_(size_t(std::max(m.MaxAtmNum, 0)) + 1, 0),
          residueStart_(size_t(std::max(m.MaxAtmNum, 0)) + 1, 0), away_(size_t(std::max(m.MaxAtmNum, 0)) + 1, 0) {
        // One location per residue: where atoms of a residue (chain and
        // number) stand in alternate locations, the first letter met in it
        // is the residue's; an atom of another letter adds nothing and is no
        // partner of a group, so a group present as copies A and B counts
        // once, and two places of one atom never make two atoms of a group.
        {
            std::map<std::pair<std::string, std::string>, char> kept;
            for (int a = 1; a <= m.MaxAtmNum; ++a) {
                const std::string_view text = Text(m.AltLocation, a);
                const char letter = text.empty() ? ' ' : text[0];
                if (letter == ' ') continue;
                const std::pair<std::string, std::string> residue{Text(m.ChainID, a), Text(m.ResidueSeq, a)};
                const char first = kept.try_emplace(residue, letter).first->second;
                if (OtherLocations(first, letter)) {
                    away_[size_t(a)] = 1;
                    ++awayCount_;
                }
            }
        }
        // A virtual site (a water's extra point, a Drude particle, a lone
        // pair) is no atom: no charge and no partner of a group.
        for (int a = 1; a <= m.MaxAtmNum; ++a)
            if (VirtualSiteElement(Text(m.AtomElement, a))) away_[size_t(a)] = 1;
        // A metal's bonds (a Zn to a His NE2, an Mg to its waters' oxygens)
        // are no bonds to the groups; a "metal" its name made of a carbon (a
        // CA of an amino acid read as calcium) is none.
        for (int a = 1; a <= m.MaxAtmNum; ++a)
            metal_[size_t(a)] = MetalElement(Element(a)) && !MetalReadAsCarbon(m, size_t(a - 1));
        // The residues: each run of atoms of one residue name, chain and number.
        const auto sameResidue = [&](int a, int b) {
            return Text(m.ResidueName, b) == Text(m.ResidueName, a) && Text(m.ChainID, b) == Text(m.ChainID, a) &&
                   Text(m.ResidueSeq, b) == Text(m.ResidueSeq, a);
        };
        for (int a = 1; a <= m.MaxAtmNum; ++a)
            residueStart_[size_t(a)] = a > 1 && sameResidue(a - 1, a) ? residueStart_[size_t(a - 1)] : a;
    }

    // The charge of fragment `fragment` (from 1, named `name`) of atoms
    // `atoms`: a lone atom's as an ion's, else the sum of its groups and
    // of the ions among its atoms.
    int Fragment(const std::vector<int>& atoms, int fragment, const std::string& name) {
        if (atoms.size() == 1 && away_[size_t(atoms[0])]) return 0;
        if (atoms.size() == 1 && RawCount(atoms[0]) == 0 && Element(atoms[0]) != "Du")
            return Lone(atoms[0], fragment, name);
        int q = 0;
        for (const int a : atoms)
            if (!away_[size_t(a)])
                q += metal_[size_t(a)] || HalideAtMetals(a) ? Metal(a, fragment, name) : Centre(a);
        return q;
    }

    // Writes what the lone atoms and metals left: the count of lone atoms
    // that are no ions, and where to set a charge not estimated.
    void Summary() {
        if (fromFile_) return;
        if (const int k = awayCount_)
            log_.Add(IntToStr(k) + (k == 1 ? " atom" : " atoms") +
                     " of another alternate location than its residue's first: no charge, no partner of a group");
        if (!plain_.empty()) {
            int all = 0;
            std::string each;
            for (const auto& [el, k] : plain_) {
                all += k;
                each += (each.empty() ? "" : ", ") + IntToStr(k) + " " + el;
            }
            log_.Add(IntToStr(all) + (all == 1 ? " lone atom" : " lone atoms") + " of no ion (" + each +
                     ", waters without hydrogens and the like): charge 0");
        }
        if (const int k = unestimated_) {
            log_.Add("### Charge not estimated for " + IntToStr(k) +
                     (k == 1 ? " atom named above; it adds 0 to its fragment. ###"
                             : " atoms named above; they add 0 to their fragments. ###"));
            log_.Add("To set one: FMO > Local Structure Viewers > # 1, \"by FMO Fragment\",");
            log_.Add("its fragment, \"Estimated Fragment Charge\", \"Modify Fragment Charge\";");
            log_.Add("or [Fragment Charge] of a definition file, read by \"Load Def. File\".");
        }
    }

private:
    // The charge of the group centred on atom a (0 for none).
    int Centre(int a) {
        const std::string_view el = Element(a);
        if (el == "N") return Nitrogen(a);
        if (el == "C") return Carbon(a);
        if (el == "P") return Phosphate(a);
        if (el == "S") return Sulphate(a);
        return 0;
    }

    // A lone atom: the charge its record states, else its ion's where it is
    // one; a metal without a usual charge is named, any other atom counted.
    int Lone(int a, int fragment, const std::string& name) {
        if (!Stated(a) && !UsualIonCharge(Symbol(a)) && !MetalElement(Symbol(a))) {
            ++plain_[Symbol(a)];
            return 0;
        }
        return Metal(a, fragment, name, "alone in");
    }

    // A metal (or a lone ion or stated atom) in Fragment #fragment, `where`
    // it sits ("alone in", "in"): its charge where it is an ion, else named.
    int Metal(int a, int fragment, const std::string& name, const std::string& where = "in") {
        const std::string el = Symbol(a);
        const std::optional<int> stated = Stated(a), usual = UsualIonCharge(el);
        if (stated || (usual && NoIonBecause(a).empty())) return Ion(a, el, stated, usual);
        if (usual) return Left(a, el + " " + NoIonBecause(a) + ", " + where + " Fragment #", fragment, name);
        return Left(a, el + " " + where + " Fragment #", fragment, name);
    }

    int Ion(int a, const std::string& el, std::optional<int> stated, std::optional<int> usual) {
        const int q = stated ? *stated : *usual;
        std::string how = Signed(q);
        if (stated) how += ", as its record states";
        if (stated && usual && *usual != *stated) how += "; the usual charge is " + Signed(*usual);
        if (!fromFile_) log_.Add("Atom #" + IntToStr(a) + " : " + el + " ion (" + how + ")");
        return q;
    }

    int Left(int a, const std::string& what, int fragment, const std::string& name) {
        if (!fromFile_) {
            log_.Add("Atom #" + IntToStr(a) + " : " + what + IntToStr(fragment) + " (" + name +
                     "), charge not estimated");
            ++unestimated_;
        }
        return 0;
    }

    // Why an atom of an ion's element is none, or "": it is one of a chain
    // of beads (bonded only to atoms of its own element), an atom of an amino
    // acid or nucleotide whose element comes from its name (a CA of a trace
    // read as calcium), or bound into the one molecule its residue is (a
    // chlorophyll's Mg). The names of an ion make it one.
    std::string NoIonBecause(int a) const {
        if (Bead(a)) return "bonded only to " + Symbol(a) + " (a chain of beads), no ion";
        const std::string_view res = Text(m_.ResidueName, a);
        if (res.empty() || IonNameNumber(Text(m_.AtomName, a), res)) return {};
        const std::string which = "of residue " + std::string(res) + " " + std::string(Text(m_.ResidueSeq, a));
        if (MetalReadAsCarbon(m_, size_t(a - 1))) return which + " (an amino acid or nucleotide), no ion";
        if (InResidueMolecule(a)) return which + ", bound into the residue's molecule, no ion";
        return {};
    }

    // Bonded, and only to atoms of its own element (beads named "CA" joined
    // by CONECT lines).
    bool Bead(int a) const {
        bool any = false;
        for (int r = 1; r <= 8; ++r) {
            const int q = Bonded(a, r);
            if (!q) break;
            if (Element(q) == "Du") continue;
            if (Element(q) != Element(a)) return false;
            any = true;
        }
        return any;
    }

    // A halide of the ion table bonded to metals only (a chloride at a Zn).
    bool HalideAtMetals(int a) const {
        const std::optional<int> usual = UsualIonCharge(Symbol(a));
        if (!usual || *usual > 0 || RawCount(a) == 0) return false;
        for (int r = 1; r <= 8; ++r)
            if (const int q = Bonded(a, r); q && !metal_[size_t(q)]) return false;
        return true;
    }

    // Whether metal a is bonded into the one molecule its residue is: the
    // residue's other atoms, without its metals and their bonds, are bonded
    // together into one molecule that is no chain of amino acids or
    // nucleotides, and a is bonded to it. So a residue that holds several
    // molecules (the one residue "LIG" a whole model is saved in, the waters
    // of Mg(H2O)6 as one residue) or a protein excludes no ion.
    bool InResidueMolecule(int a) const {
        const int first = residueStart_[size_t(a)];
        bool bonded = false;
        for (int r = 1; r <= 8; ++r)
            if (const int q = Bonded(a, r); q && residueStart_[size_t(q)] == first && !metal_[size_t(q)] &&
                                                 Element(q) != "Du")
                bonded = true;
        return bonded && OneMolecule(first);
    }

    // Whether the residue starting at atom `first`, without its metals and
    // dummy atoms, is one molecule and no chain (computed once a residue).
    bool OneMolecule(int first) const {
        if (const auto it = oneMolecule_.find(first); it != oneMolecule_.end()) return it->second;
        std::vector<int> atoms;
        for (int b = first; b <= m_.MaxAtmNum && residueStart_[size_t(b)] == first; ++b)
            if (!metal_[size_t(b)] && !away_[size_t(b)] && Element(b) != "Du") atoms.push_back(b);
        std::unordered_map<int, char> reached;
        std::vector<int> open;
        if (!atoms.empty()) {
            open.push_back(atoms[0]);
            reached[atoms[0]] = 1;
        }
        while (!open.empty()) {
            const int b = open.back();
            open.pop_back();
            for (int r = 1; r <= 8; ++r) {
                const int q = Bonded(b, r);
                if (!q) break;
                if (residueStart_[size_t(q)] != first || metal_[size_t(q)] || Element(q) == "Du") continue;
                if (reached.emplace(q, 1).second) open.push_back(q);
            }
        }
        int links = 0;
        for (const int b : atoms) links += AmideLink(b) || DiesterLink(b);
        const bool one = !atoms.empty() && reached.size() == atoms.size() && links < 2;
        oneMolecule_.emplace(first, one);
        return one;
    }

    // The carbon of a peptide bond: a carbonyl carbon bonded to a carbon and
    // to a nitrogen that has another carbon.
    bool AmideLink(int c) const {
        if (Element(c) != "C" || Count(c) != 3) return false;
        int o = 0, n = 0, carbon = 0;
        for (int row = 1; row <= 3; ++row) {
            const int q = P(c, row);
            const std::string_view el = Element(q);
            if (el == "O" && Free(q)) o = q;
            else if (el == "N") n = q;
            else if (el == "C") carbon = q;
        }
        if (!o || !n || !carbon) return false;
        int carbons = 0;
        for (int row = 1; row <= 8; ++row)
            if (const int q = P(n, row); q && Element(q) == "C") ++carbons;
        return carbons >= 2;
    }

    // The phosphorus of a phosphodiester: four oxygens, two of them bonded to carbons.
    bool DiesterLink(int p) const {
        if (Element(p) != "P" || Count(p) != 4) return false;
        int esters = 0;
        for (int row = 1; row <= 4; ++row) {
            const int o = P(p, row);
            if (Element(o) != "O") return false;
            for (int r2 = 1; r2 <= 8; ++r2)
                if (const int q = P(o, r2); q && Element(q) == "C") {
                    ++esters;
                    break;
                }
        }
        return esters >= 2;
    }

    std::optional<int> Stated(int a) const {
        return size_t(a) <= m_.AtomRecordList.size() ? StatedFormalCharge(m_.AtomRecordList[size_t(a - 1)])
                                                      : std::nullopt;
    }

    static std::string_view Text(const TextColumn& column, int a) {
        return a >= 1 && size_t(a) <= column.size() ? std::string_view(column[size_t(a - 1)]) : std::string_view();
    }
    std::string_view Element(int a) const { return ChemicalElement(Text(m_.AtomElement, a)); }
    // The symbol as written in the log: "NA" as "Na".
    std::string Symbol(int a) const {
        std::string el(Element(a));
        if (el.size() == 2 && el[1] >= 'A' && el[1] <= 'Z') el[1] = char(el[1] - 'A' + 'a');
        return el;
    }
    // Partner `row` and the number of partners, the metals' bonds left out.
    int P(int a, int row) const {
        for (int r = 1, k = 0; r <= 8; ++r) {
            const int q = Bonded(a, r);
            if (!q) return 0;
            if (!metal_[size_t(q)] && ++k == row) return q;
        }
        return 0;
    }
    int Count(int a) const {
        int k = 0;
        for (int r = 1; r <= 8; ++r) {
            const int q = Bonded(a, r);
            if (!q) break;
            k += !metal_[size_t(q)];
        }
        return k;
    }
    // The first metal bonded to atom a, 0 for none.
    int MetalPartner(int a) const {
        for (int r = 1; r <= 8; ++r) {
            const int q = Bonded(a, r);
            if (!q) return 0;
            if (metal_[size_t(q)]) return q;
        }
        return 0;
    }
    // Partner `row` (from 1) of the atom's own location: the partners of
    // other alternate locations left out; 0 past the last.
    int Bonded(int a, int row) const {
        for (int r = 1, k = 0; r <= 8; ++r) {
            const int q = Partner(m_, a, r);
            if (!q) return 0;
            if (!away_[size_t(q)] && ++k == row) return q;
        }
        return 0;
    }
    int RawCount(int a) const {
        int k = 0;
        while (k < 8 && Bonded(a, k + 1) != 0) ++k;
        return k;
    }
    // The length of the bond a-b; none for atoms without coordinates.
    std::optional<double> Length(int a, int b) const {
        const size_t i = size_t(a - 1), j = size_t(b - 1);
        const size_t n = std::min({m_.AtomX.size(), m_.AtomY.size(), m_.AtomZ.size()});
        if (a < 1 || b < 1 || i >= n || j >= n) return std::nullopt;
        return std::hypot(m_.AtomX[i] - m_.AtomX[j], m_.AtomY[i] - m_.AtomY[j], m_.AtomZ[i] - m_.AtomZ[j]);
    }
    bool Free(int oxygen) const { return P(oxygen, 2) == 0; }
    int Found(int a, int charge, std::string_view suffix) {
        log_.Add("Atom #" + IntToStr(a) + std::string(suffix));
        return charge;
    }
    static std::string Signed(int q) { return (q > 0 ? "+" : "") + IntToStr(q); }

    int Nitrogen(int a) {
        const int k = Count(a);
        if (k >= 4) return Found(a, 1, " : Ammoium N");
        if (k != 3) return 0;
        int carbons = 0, hRow = 0;
        for (int row = 1; row <= 3; ++row) {
            const std::string_view el = Element(P(a, row));
            if (el == "C") ++carbons;
            else if (el == "H" && hRow == 0) hRow = row;
            else return 0;
        }
        if (carbons != 2 || hRow == 0 || recorded_[size_t(a)]) return 0;
        const int first = P(a, hRow == 3 ? 1 : 3), second = P(a, hRow == 2 ? 1 : 2);
        // The two partners of a three-bonded carbon other than a, and the
        // first of them that is a nitrogen with three partners.
        struct Side {
            int x1 = 0, x2 = 0, ring = 0;
            bool listsA = false;
        };
        const auto side = [&](int c) {
            Side s;
            int others[3] = {0, 0, 0}, k2 = 0;
            bool listsA = false;
            for (int row = 1; row <= 3; ++row) {
                const int q = P(c, row);
                if (q == a) listsA = true;
                else if (k2 < 3) others[k2++] = q;
            }
            s.x1 = others[0];
            s.x2 = others[1];
            s.listsA = listsA;
            if (!listsA) return s;
            for (const int q : {s.x1, s.x2})
                if (q && Element(q) == "N" && Count(q) == 3) {
                    s.ring = q;
                    break;
                }
            return s;
        };
        Side one, two;
        if (Count(first) == 3) one = side(first);
        if (!one.listsA) one = Side{};
        if (Count(second) != 3) return 0;
        two = side(second);
        const auto bondedTo = [&](int nitrogen, int x1, int x2) {
            for (int row = 1; row <= 3; ++row)
                if (const int q = P(nitrogen, row); q && (q == x1 || q == x2)) return true;
            return false;
        };
        if (one.ring && !two.ring) {
            if (bondedTo(one.ring, two.x1, two.x2) && !recorded_[size_t(one.ring)]) {
                recorded_[size_t(one.ring)] = 1;
                return Found(a, 1, " : Histidinium N (1)");
            }
        } else if (two.ring && !one.ring) {
            if (bondedTo(two.ring, one.x1, one.x2) && !recorded_[size_t(two.ring)]) {
                recorded_[size_t(two.ring)] = 1;
                return Found(a, 1, " : Histidinium N (2)");
            }
        }
        return 0;
    }

    int Carbon(int a) {
        if (Count(a) != 3) return 0;
        const int p1 = P(a, 1), p2 = P(a, 2), p3 = P(a, 3);
        const std::string_view e1 = Element(p1), e2 = Element(p2), e3 = Element(p3);
        struct Pattern {
            bool match;
            int o1, o2;
            const char* suffix;
        };
        const Pattern patterns[] = {
            {e1 == "O" && e2 == "O" && e3 == "C", p1, p2, " : Carboxylate C (1)"},
            {e1 == "C" && e2 == "O" && e3 == "O", p2, p3, " : Carboxylate C (2)"},
            {e1 == "O" && e2 == "C" && e3 == "O", p1, p3, " : Carboxylate C (3)"},
        };
        for (const Pattern& pat : patterns) {
            if (!pat.match) continue;
            if (!Free(pat.o1) || !Free(pat.o2)) return 0;
            carboxC_.push_back(IntToStr(a));
            carboxO_.push_back(IntToStr(pat.o1));
            carboxO_.push_back(IntToStr(pat.o2));
            return Found(a, -1, pat.suffix);
        }
        for (const int q : {p1, p2, p3})
            if (Element(q) != "N" || Count(q) != 3) return 0;
        return Found(a, 1, " : Guanidium C (1)");
    }

    // A phosphate: a diester's two free oxygens share one negative charge, a
    // monoester's three (a 5' end's phosphate) carry two; a bare PO4 with no
    // bridge counts as the singly charged ion.
    int Phosphate(int a) {
        if (Count(a) != 4) return 0;
        int free = 0;
        for (int row = 1; row <= 4; ++row) {
            const int o = P(a, row);
            if (Element(o) != "O") return 0;
            free += Free(o);
        }
        if (free == 3) return Found(a, -2, " : Phosphate monoester");
        return free >= 2 ? Found(a, -1, " : Phosphate") : 0;
    }

    // A sulphate, a sulphate ester or a sulphonate (three free oxygens beside
    // a bridging oxygen or a carbon: one charge), or a sulphur bonded to a
    // metal and to one carbon and nothing else by a single bond: a thiolate
    // (a cysteine's SG without its hydrogen at a Zn), not a thione
    // (thiourea's C=S at a metal).
    int Sulphate(int a) {
        if (const int metal = MetalPartner(a); metal && Count(a) == 1 && Element(P(a, 1)) == "C" &&
                                               Length(a, P(a, 1)).value_or(kThioneBond) >= kThioneBond)
            return Found(a, -1, " : Thiolate S (bound to " + Symbol(metal) + ")");
        if (Count(a) != 4) return 0;
        int free = 0, other = 0;
        for (int row = 1; row <= 4; ++row) {
            const int o = P(a, row);
            if (Element(o) == "O") free += Free(o);
            else if (Element(o) == "C") ++other;
            else return 0;
        }
        if (free == 4) return Found(a, -2, " : Sulphate");
        if (free == 3) return Found(a, -1, other ? " : Sulphonate" : " : Sulphate ester");
        return 0;
    }

    const Molecule& m_;
    Log& log_;
    StringList& carboxC_;
    StringList& carboxO_;
    const bool fromFile_;
    std::vector<char> recorded_;
    std::vector<char> metal_;          // per atom: a metal whose bonds the groups leave out
    std::vector<int> residueStart_;    // per atom: the first atom of its residue
    std::vector<char> away_;           // per atom: of another alternate location than its residue's
    int awayCount_ = 0;
    mutable std::unordered_map<int, bool> oneMolecule_;  // by a residue's first atom
    std::map<std::string, int> plain_;  // lone atoms of no ion, by element
    int unestimated_ = 0;
};

int MemberAtom(const std::string& item, int n) {
    const int a = CanonicalAtom(item, n);
    if (!a) throw DefinitionFault("atom " + item + " is not in the model");
    return a;
}

}  // namespace

bool FmoPanelForm::DefineFMOFragment() {
    FmoState& f = s_.Fmo;
    Molecule& m = s_.Mol;
    const int n = std::max(m.MaxAtmNum, 0);
    const bool verbose = s_.Verbose();
    // Set-up.
    f.FMO_Frag.clear();
    s_.log.Add("Length of DomList :" + IntToStr(int(DomList.size())));
    AtomVisited.assign(size_t(n), 0);
    FragCount = 0;
    f.NumFrag = 0;
    InvalidFPFound = false;

    if (NoBondFractioning) {
        f.FMO_Frag.assign(DomList.begin(), DomList.end());
        FragCount = f.NumFrag = int(DomList.size());
    } else {
        // One slot per fragment made; the seeds by domain, a seed that an
        // earlier walk reached starts none.
        walk_ = std::make_shared<WalkIndex>(f, PseudoPair1, PseudoPair2, n);
        struct Release {
            std::shared_ptr<WalkIndex>& w;
            ~Release() { w.reset(); }
        } release{walk_};
        const std::vector<int> atA = FirstPositions(f.List_A, n), atB = FirstPositions(f.List_B, n);
        const auto partnerOf = [&](int s) {
            const auto other = [](const StringList& list, int i) {
                if (size_t(i) >= list.size()) throw DefinitionFault("fractioning-point lists out of step");
                const auto v = ParseInt(list[size_t(i)]);
                if (!v) throw DefinitionFault("'" + list[size_t(i)] + "' is not an atom number");
                return *v;
            };
            if (atA[size_t(s)] >= 0) return other(f.List_B, atA[size_t(s)]);
            if (atB[size_t(s)] >= 0) return other(f.List_A, atB[size_t(s)]);
            return 0;
        };
        for (const StringList& seeds : DomFPList)
            for (const std::string& item : seeds) {
                const int seed = MemberAtom(item, n);
                if (AtomVisited[size_t(seed - 1)] == 1) continue;
                if (InvalidFPFound) return false;
                const int partner = partnerOf(seed);
                if (verbose) s_.log.Add("Finding Fragment Member : " + IntToStr(partner) + " ==> " + IntToStr(seed));
                FindFragMember(partner, seed);
                f.FMO_Frag.push_back(List_Member);
                for (const StringList* l : {&List_Member, &List_EncounteredFP})
                    for (const std::string& a : *l)
                        if (const int v = CanonicalAtom(a, n)) AtomVisited[size_t(v - 1)] = 1;
                ++FragCount;
            }
    }
    // Coverage.
    {
        std::vector<char> covered(size_t(n) + 1, 0);
        for (const StringList& frag : f.FMO_Frag)
            for (const std::string& a : frag)
                if (const int v = CanonicalAtom(a, n)) covered[size_t(v)] = 1;
        for (int a = 1; a <= n; ++a)
            if (!covered[size_t(a)]) s_.log.Add("WARNING :  Atom #" + IntToStr(a) + " is missing in FMO_Frag.");
    }
    f.NumFrag = FragCount;
    s_.log.Add("*** Number of Fragment :  " + IntToStr(FragCount));
    if (verbose) {
        StringList dump;
        for (const StringList& frag : f.FMO_Frag) {
            dump.insert(dump.end(), frag.begin(), frag.end());
            dump.push_back("**********");
        }
        SaveDump("FMO_Frag.txt", dump);
    }
    s_.log.Add("*** Group Member in Each Fragment : Found");

    // INDAT entries.
    const auto numbers = [](const StringList& list) {
        std::vector<int> v;
        v.reserve(list.size());
        for (const std::string& a : list) {
            const auto x = ParseInt(a);
            if (!x) throw DefinitionFault("'" + a + "' is not an atom number");
            v.push_back(*x);
        }
        return v;
    };
    f.FMO_IndatLines.clear();
    for (const StringList& frag : f.FMO_Frag) f.FMO_IndatLines.push_back(IndatEntry(numbers(frag)));
    if (Profile.ResidueIndat) {
        f.FMO_IndatP.clear();
        for (size_t r = 0; r < m.ResSeqPDB.size() && r < m.ResidueAtomLists.size(); ++r)
            if (!m.ResidueAtomLists[r].empty()) f.FMO_IndatP.push_back(IndatEntry(numbers(m.ResidueAtomLists[r])));
    }
    if (verbose) SaveDump("FMO_Indat.txt", f.FMO_IndatLines);
    s_.log.Add("*** $FMO Indat String : Created");

    // Names.
    const size_t count = size_t(FragCount);
    f.FMO_Charge.assign(count, 0);
    f.FMO_FragName.assign(count, std::string());
    f.FMO_FragLayer.assign(count, 0);
    if (Profile.ActiveFragments) f.FMO_ActiveFrag.assign(count, 0);
    NameFromResSeq = FMOResSeqLoaded;
    if (FMOResSeqLoaded) {
        const size_t have = f.RsqResName.size();
        const std::string relation = count == have ? ") = " : count > have ? ") > " : ") < ";
        s_.log.Add("Number of Fragments(" + IntToStr(int(count)) + relation + "Length(PDB_ResName)(" +
                   IntToStr(int(have)) + ")");
        if (count > have) {
            s_.log.Add("filling dummy data ...");
            f.RsqResName.resize(count, "XXX");
            f.RsqResidueSeq.resize(count, "0");
        }
    }
    const auto firstIndex = [](const StringList& list) {
        std::unordered_map<std::string, size_t> at;
        for (size_t k = 0; k < list.size(); ++k) at.emplace(list[k], k);
        return at;
    };
    if (NameFromResSeq) {
        const auto ca = firstIndex(f.RsqCAPDB);
        int c = 1;
        for (size_t i = 0; i < count; ++i) {
            std::string name;
            for (const std::string& a : f.FMO_Frag[i])
                if (const auto it = ca.find(a); it != ca.end())
                    name = f.RsqResName.at(it->second) + "-" + f.RsqResidueSeq.at(it->second);
            f.FMO_FragName[i] = name.empty() ? "Frag" + IntToStr(c++) : name;
        }
    } else {
        const auto ca = firstIndex(f.AlphaC);
        int w = 1, c = 1;
        for (size_t i = 0; i < count; ++i) {
            std::string name;
            bool found = false;
            int h = 0, o = 0, other = 0;
            for (const std::string& a : f.FMO_Frag[i]) {
                if (const auto it = ca.find(a); it != ca.end()) {
                    const std::string& code = f.ResidueList.at(it->second);
                    if (!found) name = code + (CheckBox4.Checked ? "" : "-") + IntToStr(int(it->second + 1));
                    else if (CheckBox4.Checked) name += code;
                    found = true;
                }
                const int v = CanonicalAtom(a, n);
                const std::string_view el =
                    v && size_t(v) <= m.AtomElement.size() ? ChemicalElement(m.AtomElement[size_t(v - 1)]) : "";
                (el == "H" ? h : el == "O" ? o : other) += 1;
            }
            if (!found) name = h == 2 && o == 1 && other == 0 ? "HOH" + IntToStr(w++) : "Frag" + IntToStr(c++);
            f.FMO_FragName[i] = name;
        }
    }
    if (Profile.LogsNameCounts) {
        s_.log.Add("preFMO_FragName : " + IntToStr(int(f.preFMO_FragName.size())));
        s_.log.Add("   FMO_FragName : " + IntToStr(FragCount));
    }
    if (f.preFMO_FragName.size() == count) f.FMO_FragName = f.preFMO_FragName;

    // Charges, layers and active flags: one guarded block.
    int reached = 0;
    bool chargesFromFile = false;
    try {
        FMO_Electrons.clear();
        const bool fromFile = f.preFMO_Charge.size() == count;
        GroupCharges groups(m, s_.log, Carboxylate_C, Carboxylate_O, fromFile);
        std::vector<int> atoms;
        for (size_t i = 0; i < count; ++i) {
            reached = int(i) + 1;
            atoms.clear();
            for (const std::string& a : f.FMO_Frag[i]) atoms.push_back(MemberAtom(a, n));
            f.FMO_Charge[i] = groups.Fragment(atoms, int(i) + 1, f.FMO_FragName[i]);
        }
        if (verbose) {
            SaveDump("Carboxylate_C.txt", Carboxylate_C);
            SaveDump("Carboxylate_O.txt", Carboxylate_O);
        }
        groups.Summary();
        if (fromFile) {
            f.FMO_Charge = f.preFMO_Charge;
            chargesFromFile = true;
        }
        f.FMO_FragLayer.assign(count, 1);
        if (f.preFMO_FragLayer.size() == count) f.FMO_FragLayer = f.preFMO_FragLayer;
        if (Profile.ActiveFragments) {
            f.FMO_ActiveFrag.assign(count, 0);
            if (f.preFMO_ActiveFrag.size() == count) f.FMO_ActiveFrag = f.preFMO_ActiveFrag;
            f.FMO_ActiveFragList.clear();
            for (size_t i = 0; i < count; ++i)
                if (f.FMO_ActiveFrag[i] == 1) f.FMO_ActiveFragList.push_back(IntToStr(int(i + 1)));
        }
    } catch (const std::exception&) {
        s_.prompt().Message("Exception Occurred : Check Fragment #" + IntToStr(reached));
    }
    if (verbose) {
        StringList dump;
        for (const int q : f.FMO_Charge) dump.push_back(IntToStr(q));
        SaveDump("FMO_Charge.txt", dump);
    }
    s_.log.Add(chargesFromFile ? "*** Charge in Each Fragment : From the definition file (\"Load Def. File\")"
                               : "*** Charge in Each Fragment : Estimated");

    // The $FMO value lines.
    f.FMO_ChargeLines = ChargeLines(f.FMO_Charge);
    f.FMO_FragNameLines = FragNameLines(f.FMO_FragName);
    f.FMO_LayerLines = LayerLines(f.FMO_FragLayer);
    if (Profile.ActiveFragments && !f.FMO_ActiveFragList.empty()) {
        f.FMO_ActiveFragLines = ActiveFragLines(f.FMO_ActiveFragList);
        std::vector<int>& fragmentOf = s_.Scene.AtomFragment;
        fragmentOf.assign(size_t(n), 0);
        for (int k = std::min(f.NumFrag, int(f.FMO_Frag.size())); k >= 1; --k)
            for (const std::string& a : f.FMO_Frag[size_t(k - 1)])
                if (const int v = CanonicalAtom(a, n)) fragmentOf[size_t(v - 1)] = k;
        f.FMO_ActiveAtom.clear();
        for (int a = 1; a <= n; ++a)
            if (const int k = fragmentOf[size_t(a - 1)]; k && size_t(k) <= f.FMO_ActiveFrag.size() &&
                                                          f.FMO_ActiveFrag[size_t(k - 1)] == 1)
                f.FMO_ActiveAtom.push_back(a);
        f.FMO_ActiveAtomLines = ActiveAtomLines(f.FMO_ActiveAtom);
    }

    // The electron check.
    for (StringList* l : {&f.List_A, &f.List_B, &f.List_InitA, &f.List_InitB}) std::sort(l->begin(), l->end());
    const std::vector<char> inA = AtomFlags(f.List_A, n), inB = AtomFlags(f.List_B, n);
    const std::vector<char> inInitA = AtomFlags(f.List_InitA, n), inInitB = AtomFlags(f.List_InitB, n);
    for (const StringList& frag : f.FMO_Frag) {
        int electrons = 0, border = 0;
        for (const std::string& a : frag) {
            const int v = CanonicalAtom(a, n);
            if (!v) continue;
            if ((inA[size_t(v)] || inB[size_t(v)]) && !inInitA[size_t(v)] && !inInitB[size_t(v)]) ++border;
            if (size_t(v) <= m.AtomElement.size()) electrons += ElementElectrons(ChemicalElement(m.AtomElement[size_t(v - 1)]));
        }
        FMO_Electrons.push_back(IntToStr(electrons + border));
    }
    s_.log.Add("");
    bool odd = false;
    for (size_t i = 0; i < count; ++i) {
        const int e = StrToIntDef(FMO_Electrons[i], 0), q = f.FMO_Charge[i];
        if ((e - q) % 2 != 0) {
            odd = true;
            s_.log.Add("Fragment  #" + IntToStr(int(i + 1)) + "  :  [ " + IntToStr(e) + " Electrons ] Charge=" +
                       IntToStr(q) + " Multiplicity=1");
        }
    }
    if (odd) {
        s_.log.Add("### There is discrepancy between Electrons and Charge. ###");
        s_.log.Add("");
    }
    s_.log.Add("Find Group Member and Charge in Each Fragment : Done");
    return true;
}

void FmoPanelForm::CheckIntrafragment() {
    const FmoState& f = s_.Fmo;
    const int n = std::max(s_.Mol.MaxAtmNum, 0);
    // Per atom of the bond list, the fragments that hold it, ascending.
    std::vector<char> wanted(size_t(n) + 1, 0);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& line : f.FMOBND_List) {
        if (std::find(NonBondedFP_List.begin(), NonBondedFP_List.end(), line) != NonBondedFP_List.end()) continue;
        pairs.emplace_back(Trim(Copy(line, 1, 10)), line.size() > 10 ? Trim(line.substr(10)) : std::string());
        for (const std::string* t : {&pairs.back().first, &pairs.back().second})
            if (const int a = CanonicalAtom(*t, n)) wanted[size_t(a)] = 1;
    }
    std::vector<std::vector<int>> holders(size_t(n) + 1);
    for (size_t k = 0; k < f.FMO_Frag.size(); ++k)
        for (const std::string& item : f.FMO_Frag[k])
            if (const int a = CanonicalAtom(item, n); a && wanted[size_t(a)] &&
                                                    (holders[size_t(a)].empty() || holders[size_t(a)].back() != int(k + 1)))
                holders[size_t(a)].push_back(int(k + 1));
    bool reported = false;
    for (const auto& [bda, baa] : pairs) {
        const int a = CanonicalAtom(bda, n), b = CanonicalAtom(baa, n);
        if (!a || !b) continue;
        const std::vector<int>&ha = holders[size_t(a)], &hb = holders[size_t(b)];
        int shared = 0;
        for (size_t i = 0, j = 0; i < ha.size() && j < hb.size();) {
            if (ha[i] == hb[j]) {
                shared = ha[i];
                break;
            }
            ha[i] < hb[j] ? ++i : ++j;
        }
        if (!shared) continue;
        if (!reported) s_.log.Add("### Warning ###");
        reported = true;
        s_.log.Add("Invalid fractioning points are found in fragment #" + IntToStr(shared));
        s_.log.Add("BDA: " + bda + " --- BAA: " + baa);
    }
    if (reported) s_.log.Add("### Please undefin invalid BDA and BAA manually. ###");
}

// ---- the button ----------------------------------------------------------------------------

void FmoPanelForm::Button3Click() { FindGroupMemberAndCharge(); }

bool FmoPanelForm::FindGroupMemberAndCharge() {
    FmoState& f = s_.Fmo;
    // 1. The controls that could start another step, and the buttons that
    // need a definition of this run, go off.
    SetEnabled({&Button7, &Button1, &Button3, &Button4, &Button10, &Button11, &Button15}, false, kWaitsForDefinitionRun);
    s_.PickConsumers.EchoPickToFMOPanel = false;
    SetEnabled({&Edit3, &Edit4, &Button13, &Button14}, false, kWaitsForDefinitionRun);
    SetEnabled({&Button8, &Button6, &Button16, &Button17, &Button18, &Button19}, false, kWaitsForFragments);
    // 2.-3. Bond fractioning, then the guarded definition and its check.
    bool completed = false;
    try {
        if (ExecuteBondFactioning()) {
            completed = DefineFMOFragment();
            if (Profile.IntrafragmentCheck) CheckIntrafragment();
        }
    } catch (const std::exception&) {
        completed = false;
        s_.log.Add("*** Definition was not completed. ***");
        s_.prompt().Message("WARNING : Definition of FMO Fragment was not completed.");
    }
    completed = completed && f.NumFrag >= 1;
    // 4. The local structure definer offers the new fragments.
    if (s_.Modes.LSVControlOpen && !f.FMO_Frag.empty() && f.Reset_FragMem_1234) f.Reset_FragMem_1234(s_);
    // 5.
    SetEnabled({&Button7, &Button1, &Button3, &Button4, &Button10, &Button11, &Button15}, true, "");
    s_.PickConsumers.EchoPickToFMOPanel = true;
    SetEnabled({&Edit3, &Edit4, &Button13, &Button14}, true, "");
    // 6. Only a definition of this run with fragments opens the way to the input.
    if (completed) {
        Button8.Enabled = true;
        if (Profile.OptionsAfterDefinition && !CheckBox1.Checked) {
            CheckBox1.Checked = true;
            CheckBox1Click();
        }
        SetEnabled({&Button6, &Button16, &Button17, &Button18, &Button19}, true, "");
        s_.Menu.SetEnabled("FindNeighboringFragments1", true);
        if (Profile.OptionsAfterDefinition) {
            StringList items;
            for (int k = 1; k <= f.NumFrag; ++k) items.push_back(IntToStr(k));
            ComboBox29.SetItems(std::move(items));
            ComboBox29.Select(0);
        }
    }
    return completed;
}

bool FindGroupMemberAndCharge(Session& s) {
    const auto& panel = s.Fmo.Panel;
    return panel && !panel->Closed && panel->FindGroupMemberAndCharge();
}

}  // namespace vx
