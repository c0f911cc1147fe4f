/*
 * Finds amino-acid residues from the bond table, without the residue columns of the atom lines.
 * MakeResidueSequence searches for amide carbonyl carbons and records the CA, O, nitrogen and
 * side-chain start of each in parallel lists, then names the residues in a second pass. Naming
 * walks the bonds outward from the side-chain start, collects heavy atoms in GroupMemberList and
 * matches their C, N, O and S counts. The nitrogens in ResSeqWork end the walk at the backbone, so
 * that list must be complete before a residue is identified.
 */
#include "model/ResidueRecognition.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "session/MenuTable.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"

namespace vx {

// Row 0 of ConRec is passed over: p[0] to p[7] are rows 1 to 8 of the atom's column. Without a
// column or the nine rows the result is eight zeros, and callers read zero as no partner.
std::array<int, 8> ConRecPartners(const Molecule& m, int atom) {
    std::array<int, 8> p{};
    const int c = ConRecColumn(m, atom);
    if (c < 0 || m.ConRec.size() < 9) return p;
    for (size_t k = 0; k < 8; ++k) p[k] = m.ConRec[k + 1][size_t(c)];
    return p;
}

// Atom 0, an unused partner slot, gives the empty string like any number out of range, so callers
// can compare the element without checking first.
const std::string& AtomElementOf(const Molecule& m, int atom) {
    static const std::string none;
    if (atom < 1 || atom > m.MaxAtmNum || size_t(atom) > m.AtomElement.size()) return none;
    return m.AtomElement[size_t(atom - 1)];
}

namespace {

struct ResidueType {
    const char* Name;
    const char* Code;
};

// In the order of the "TQ Representation" check boxes.
const std::array<ResidueType, 21> kResidueTypes = {{
    {"Gly", "G"}, {"Ala", "A"}, {"Val", "V"},
    {"Leu", "L"}, {"Ile", "I"}, {"Met", "M"},
    {"Pro", "P"}, {"Phe", "F"}, {"Trp", "W"},
    {"Ser", "S"}, {"Thr", "T"}, {"Asn", "N"},
    {"Gln", "Q"}, {"Tyr", "Y"}, {"Cys", "C"},
    {"Lys", "K"}, {"Arg", "R"}, {"His", "H"},
    {"Asp", "D"}, {"Glu", "E"}, {"Xaa", "X"},
}};

// Sorted as decimal text ("10" before "9").
bool TextLess(int a, int b) { return IntToStr(a) < IntToStr(b); }

// The walk; `stops` flags (by atom number) the backbone nitrogens it ends at.
bool Walk(Session& s, int CA, int SC, const std::vector<char>& stops) {
    // Goes outward one bond per pass: current is the shell just reached, previous the one before
    // it. SC is not in found; Identify adds it. The result is appended to GroupMemberList, so the
    // caller has to empty that list beforehand.
    const Molecule& m = s.Mol;
    std::vector<int> previous{SC}, current, next;
    std::unordered_set<int> found;
    for (int p : ConRecPartners(m, SC))
        if (p != 0 && p != CA && AtomElementOf(m, p) != "H") current.push_back(p);
    std::sort(current.begin(), current.end(), TextLess);
    current.erase(std::unique(current.begin(), current.end()), current.end());
    // Counts the heavy partners of SC besides CA: two in Ile (CG1 and CG2), one in Leu (CG). Both
    // side chains have four carbons, so only this flag separates them in Identify.
    const bool betaBranched = current.size() == 2;
    found.insert(current.begin(), current.end());

    bool done = false, returned = false;
    int g = 0;
    do {
        ++g;
        next.clear();
        for (int a : current) {
            for (int p : ConRecPartners(m, a)) {
                if (p == 0 || AtomElementOf(m, p) == "H") continue;
                next.push_back(p);
                // Coming back to CA means that the atoms close a ring through it.
                if (p == CA && a != SC) returned = true;
            }
        }
        std::sort(next.begin(), next.end(), TextLess);
        next.erase(std::unique(next.begin(), next.end()), next.end());
        next.erase(std::remove_if(next.begin(), next.end(),
                                  [&](int a) {
                                      // Dropping atoms already seen keeps the walk going outward.
                                      // SC is missing from found, so it is the test against
                                      // previous that holds it back in the first pass.
                                      return found.count(a) > 0 ||
                                             std::find(previous.begin(), previous.end(), a) != previous.end();
                                  }),
                   next.end());
        if (next.empty()) done = true;
        if (!done && !returned) {
            found.insert(next.begin(), next.end());
            // A backbone nitrogen next to the new shell is added but not walked through, which
            // keeps the walk out of the neighbouring residue. In Pro the shells are CG, then CD,
            // whose partner N ends the walk; with SC that makes three C and one N.
            for (int a : next) {
                bool hit = false;
                const auto p = ConRecPartners(m, a);
                for (size_t k = 0; k < 4; ++k)
                    if (p[k] > 0 && size_t(p[k]) < stops.size() && stops[size_t(p[k])]) {
                        found.insert(p[k]);
                        hit = true;
                        break;
                    }
                if (hit) {
                    done = true;
                    break;
                }
            }
            previous = current;
            current = next;
        }
    } while (!done && !returned && g <= m.MaxAtmNum);
    if (g > m.MaxAtmNum) s.log.Add("Escaped from Infinite Loop in Procedure FindGroupMember.");

    // After a return to CA the collected atoms are dropped and GroupMemberList gains nothing.
    if (!returned) {
        std::vector<int> atoms(found.begin(), found.end());
        std::sort(atoms.begin(), atoms.end());
        for (int a : atoms) s.Mol.GroupMemberList.push_back(IntToStr(a));
    }
    SortAsText(s.Mol.GroupMemberList);
    return betaBranched;
}

std::vector<char> BackboneNitrogens(const Molecule& m) {
    std::vector<char> flags(size_t(std::max(m.MaxAtmNum, 0)) + 1, 0);
    for (const auto& t : m.ResSeqWork)
        if (const int a = StrToIntDef(t, 0); a > 0 && a <= m.MaxAtmNum) flags[size_t(a)] = 1;
    return flags;
}

// With SC equal to CA there is no side chain: the counts stay zero, no case matches and "Gly"
// stands. A composition that fits no case leaves "Xaa".
std::string Identify(Session& s, int CA, int SC, const std::vector<char>& stops, bool oneLetter, bool& beta) {
    Molecule& m = s.Mol;
    std::string name = "Xaa";
    m.GroupMemberList.clear();
    beta = false;
    if (SC == CA) {
        name = "Gly";
    } else {
        beta = Walk(s, CA, SC, stops);
        m.GroupMemberList.push_back(IntToStr(SC));
    }
    int nC = 0, nN = 0, nO = 0, nS = 0;
    for (const auto& t : m.GroupMemberList) {
        const std::string& e = AtomElementOf(m, StrToIntDef(t, 0));
        if (e == "C") ++nC;
        else if (e == "N") ++nN;
        else if (e == "O") ++nO;
        else if (e == "S") ++nS;
    }
    const char* pick = nullptr;
    switch (nC) {
        case 1:
            if (nS == 1) pick = "Cys";
            else if (nS == 0 && nO == 0) pick = "Ala";
            else if (nS == 0 && nO == 1) pick = "Ser";
            break;
        case 2:
            if (nN == 1 && nO == 1) pick = "Asn";
            else if (nN == 0 && nO == 2) pick = "Asp";
            else if (nN == 0 && nO == 1) pick = "Thr";
            break;
        // The nitrogen that ended the walk is counted too, hence one N for Pro. The case with two
        // S is a disulfide bridge: the walk crosses to the other CB and CA and ends at that
        // residue's N, giving three C, one N and two S.
        case 3:
            if (nN == 1 && nO == 1) pick = "Gln";
            else if (nN == 1 && nO == 0 && nS == 0) pick = "Pro";
            else if (nN == 1 && nO == 0 && nS == 2) pick = "Cys";
            else if (nN == 0 && nO == 2) pick = "Glu";
            else if (nN == 0 && nO == 0 && nS == 1) pick = "Met";
            else if (nN == 0 && nO == 0 && nS == 0) pick = "Val";
            break;
        case 4:
            if (nN == 3 && nO == 0) pick = "Arg";
            else if (nN == 2 && nO == 0) pick = "His";
            else if (nN == 1 && nO == 0) pick = "Lys";
            else if (nN == 0 && nO == 0) pick = beta ? "Ile" : "Leu";
            break;
        case 7:
            if (nN == 0 && nO == 1) pick = "Tyr";
            else if (nN == 0 && nO == 0) pick = "Phe";
            break;
        case 9:
            if (nN == 1 && nO == 0) pick = "Trp";
            break;
        default: break;
    }
    if (pick) name = pick;
    if (oneLetter) name = kResidueTypes[size_t(ResidueTypeIndex(name))].Code;
    if (s.Verbose())
        s.log.Add("AlphaC = " + IntToStr(CA) + " ### C : " + IntToStr(nC) + "   N : " + IntToStr(nN) + "   O : " +
                  IntToStr(nO) + "   S : " + IntToStr(nS) + "   ### " + name);
    return name;
}

}  // namespace

bool ResiduesFoundFromBonds(const Molecule& m) { return m.TQWork1.size() > 2; }

// The match is exact; an unknown name gets 20, the index of Xaa, so the result can always index
// kResidueTypes.
int ResidueTypeIndex(const std::string& name) {
    for (size_t k = 0; k < kResidueTypes.size(); ++k)
        if (name == kResidueTypes[k].Name) return int(k);
    return 20;
}

bool FindSideChainMember(Session& s, int CA, int SC) { return Walk(s, CA, SC, BackboneNitrogens(s.Mol)); }

std::string IdentifyResidue(Session& s, int CA, int SC) {
    bool beta = false;
    return Identify(s, CA, SC, BackboneNitrogens(s.Mol), false, beta);
}

// Takes the stop flags from the caller, so that a loop over many residues builds them once.
std::string EstimateResidue(Session& s, int CA, int SC, const std::vector<char>& stops, bool oneLetter,
                            bool& betaBranched) {
    return Identify(s, CA, SC, stops, oneLetter, betaBranched);
}

void MakeResidueSequence(Session& s) {
    Molecule& m = s.Mol;
    const int N = m.MaxAtmNum;
    m.ResidueFieldsParsed = false;
    m.ResSeqWork.clear();
    m.TQResidueList.clear();
    m.TQWork1.clear();
    m.TQWork2.clear();
    m.TQWork3.clear();

    std::vector<int> caList, scList;
    for (int C = 1; C <= N; ++C) {
        if (AtomElementOf(m, C) != "C") continue;
        const auto pc = ConRecPartners(m, C);
        // Exactly three partners are wanted, and the loop below needs one each of O, N and C among
        // them.
        if (pc[2] == 0 || pc[3] != 0 || pc[0] == 0 || pc[1] == 0) continue;
        int O = 0, Nn = 0, CA = 0;
        for (size_t k = 0; k < 3; ++k) {
            const std::string& e = AtomElementOf(m, pc[k]);
            if (e == "O" && O == 0) O = pc[k];
            else if (e == "N" && Nn == 0) Nn = pc[k];
            else if (e == "C" && CA == 0) CA = pc[k];
        }
        if (O == 0 || Nn == 0 || CA == 0) continue;
        const auto pn = ConRecPartners(m, Nn);
        // The amide nitrogen needs a third partner, so one bonded to just two atoms, its hydrogen
        // absent, is not accepted. Two hydrogens mark an NH2 group, as at the end of the Asn and
        // Gln side chains, which is no peptide link.
        if (pn[2] == 0) continue;
        int hydrogens = 0;
        for (size_t k = 0; k < 3; ++k)
            if (AtomElementOf(m, pn[k]) == "H") ++hydrogens;
        if (hydrogens >= 2) continue;
        const auto pa = ConRecPartners(m, CA);
        if (pa[3] == 0) continue;
        m.TQResidueList.push_back(IntToStr(CA));
        m.TQWork2.push_back(IntToStr(O));
        m.TQWork1.push_back(IntToStr(C));
        // Both start as CA, so each list gets an entry for every residue and the indexes stay
        // parallel. A CA with no second carbon keeps sc at CA, which Identify takes as Gly.
        int backbone = CA, sc = CA;
        for (size_t k = 0; k < 4; ++k)
            if (AtomElementOf(m, pa[k]) == "N") {
                backbone = pa[k];
                break;
            }
        for (size_t k = 0; k < 4; ++k)
            if (AtomElementOf(m, pa[k]) == "C" && pa[k] != C) {
                sc = pa[k];
                break;
            }
        m.ResSeqWork.push_back(IntToStr(backbone));
        m.TQWork3.push_back(IntToStr(sc));
        caList.push_back(CA);
        scList.push_back(sc);
    }

    EnableAsWaitedFor(s, "TrapezoidalQuad1");
    if (ResiduesFoundFromBonds(m)) {
        const size_t n = caList.size();
        m.ResidueTQColor.assign(n, RGBA{0, 0, 0, 0});
        m.TQResidueName.assign(n, std::string());
        m.TQResidueVisible.assign(n, false);
        // Built after the search loop, because a walk may reach the nitrogen of any residue,
        // including one found later.
        const auto backboneN = BackboneNitrogens(m);
        for (size_t k = 0; k < n; ++k) {
            bool beta = false;
            const int t = ResidueTypeIndex(Identify(s, caList[k], scList[k], backboneN, false, beta));
            // The colour is looked up by name because the two tables differ in order: index 5 is
            // Met here but Trp in the colour table.
            if (const RGBA* c = s.TQC.Of(kResidueTypes[size_t(t)].Name)) m.ResidueTQColor[k] = *c;
            m.TQResidueName[k] = kResidueTypes[size_t(t)].Code;
            m.TQResidueVisible[k] = s.Windows.TQRepresentationChecked[size_t(t)];
        }
    }

    if (s.Verbose()) s.log.Add("Phase 6: Done");
    else if (!s.Rebuild.MultiFrameBonds && !s.Rebuild.QuietReload) s.log.Add("Done");

    // These three lists are not filled by the bond search above. A file that cannot be written is
    // logged and the others are still tried.
    if (s.Verbose()) {
        const std::pair<const StringList*, const char*> files[] = {
            {&m.ResSeqPDB, "ResSeqPDB_Phase6.txt"}, {&m.ResNamePDB, "ResNamePDB_Phase6.txt"}, {&m.CAPDB, "CAPDB_Phase6.txt"}};
        for (const auto& [list, name] : files)
            if (!SaveLines(s.CurrentFolder / name, *list, "\r\n"))
                s.log.Add("Error : cannot write " + (s.CurrentFolder / name).string());
    }
}

}  // namespace vx
