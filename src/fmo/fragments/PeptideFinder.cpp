// "Peptide" and the frame of the automatic runs.
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "common/FileText.h"
#include "common/Prompts.h"
#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/AtomLists.h"
#include "fmo/fragments/AutomaticFinders.h"
#include "model/Rebuild.h"
#include "model/Connectivity.h"
#include "model/ResidueRecognition.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {

// Packs the real partners to the front and zeroes the rest, so a row has no gaps: {5, 9, 7, 0,
// ...} with 9 a virtual site becomes {5, 7, 0, ...}. The finders rely on this when they read p[3]
// == 0 as "fewer than four partners" or stop counting at the first zero.
Partners8 PartnersOf(const Molecule& m, int atom) {
    // A virtual site (a water's extra point, a Drude particle) is no partner.
    Partners8 p = ConRecPartners(m, atom);
    size_t kept = 0;
    // Writing into p while reading it is harmless: kept never runs ahead of the row being read,
    // and q is a copy.
    for (const int q : p)
        if (q != 0 && !VirtualSiteElement(AtomElementOf(m, q))) p[kept++] = q;
    for (; kept < p.size(); ++kept) p[kept] = 0;
    return p;
}

std::string_view ElementOf(const Molecule& m, int atom) { return ChemicalElement(AtomElementOf(m, atom)); }

// Partners counted from row 1 up to the first empty row.
int PartnerCount(const Partners8& p) {
    // Rows filled by PartnersOf have no gaps, so for them this is the full number of partners, 8
    // at most.
    int n = 0;
    while (n < 8 && p[size_t(n)] != 0) ++n;
    return n;
}

namespace {

void SaveList(Session& s, const std::string& name, const StringList& lines) {
    const auto path = s.CurrentFolder / name;
    // A list that cannot be written is only logged; the run goes on without it.
    if (!SaveLines(path, lines)) s.log.Add("Error : cannot write " + path.string());
}

// A carbonyl of a nucleobase (uracil and thymine C4, guanine and inosine C6)
// has the O, N and C partners of a peptide carbonyl; its N's other heavy
// partner is the ring carbon between two nitrogens (C2), which no residue's
// alpha carbon is.
bool RingAmideOfBase(const Molecule& m, int carbonyl, int nitrogen) {
    // Looks at the carbon partners of the nitrogen other than the carbonyl. The count for each of
    // them includes this nitrogen itself, so one further nitrogen on that carbon is enough to
    // reach 2. An alpha carbon has just its own amide nitrogen and stays at 1.
    const Partners8 pn = PartnersOf(m, nitrogen);
    for (const int q : pn) {
        if (q == 0 || q == carbonyl || ElementOf(m, q) != "C") continue;
        int nitrogens = 0;
        for (const int r : PartnersOf(m, q))
            if (r != 0 && ElementOf(m, r) == "N") ++nitrogens;
        if (nitrogens >= 2) return true;
    }
    return false;
}

// Right-aligns the first number in columns 1 to 10, leaves five blanks, and right-aligns the
// second in columns 16 to 25. PeptideButton4Click cuts its lines at these same columns, so both
// must change together. Text longer than 10 characters is not shortened and would shift the second
// column.
std::string PairLine(const std::string& a, const std::string& b) {
    std::string line = std::string(a.size() < 10 ? 10 - a.size() : 0, ' ') + a + "     ";
    return line + std::string(b.size() < 10 ? 10 - b.size() : 0, ' ') + b;
}

}  // namespace

// ---- the frame ----------------------------------------------------------------------------

std::string FoundLine(int count) {
    // The singular also serves for zero: a run without points logs "*** 0 Fractioning Point :
    // Found".
    return "*** " + IntToStr(count) + (count > 1 ? " Fractioning Points : Found" : " Fractioning Point : Found");
}

// Drops the per-fragment data held in the session and locks the four finder buttons. They are
// released in EndAutomaticRun, so a finder that returned between the two calls would leave them
// disabled. Marks already on the atoms are not touched here.
void BeginAutomaticRun(FmoPanelForm& f) {
    FmoState& fs = f.session().Fmo;
    fs.preFMO_Charge.clear();
    fs.preFMO_FragName.clear();
    fs.preFMO_FragLayer.clear();
    if (f.Profile.ActiveFragments) {
        fs.preFMO_ActiveFrag.clear();
        fs.preFMO_ActiveAtom.clear();
    }
    EnableFor({&f.Button4, &f.Button1, &f.Button13, &f.Button14}, false, kWaitsForAutomaticRun);
}

// Builds the explanation as separate sentences: what is missing, why that prevents cuts, and what
// to do next. With no site counted the list is empty, and EndAutomaticRun then shows no message
// box.
StringList NoPointReason(const HydrogenlessSites& passed, const std::string& modelFile, const std::string& source) {
    if (passed.Count <= 0) return {};
    const std::string sites = IntToStr(passed.Count) + " " + (passed.Count == 1 ? passed.Site : passed.Sites);
    // NoneOf is filled when another finder's sites stand in for the one that ran: "peptide bond"
    // gives "the molecule has no peptide bond, and hydrogen atoms are missing at ...". When it is
    // empty the clause is dropped.
    const std::string none = *passed.NoneOf ? "the molecule has no " + std::string(passed.NoneOf) + ", and " : "";
    StringList reason{
        "No fractioning point was found: " + none + "hydrogen atoms are missing at " + sites + ".",
        std::string(passed.Finder) + " cuts only where it finds " + passed.Needs +
            ", which crystal structures leave out, so each molecule stays one fragment."};
    const std::string buttons =
        "press \"Reset and Find Initial Fractioning Points\" and \"" + std::string(passed.Finder) + "\"";
    // An adder that writes no file leaves nothing to open, so the advice is just to add the
    // hydrogens and press the buttons again.
    if (!passed.WritesFile) {
        reason.push_back("Add the hydrogens with " + std::string(passed.Adder) + ", then " + buttons + " again.");
        return reason;
    }
    // The tool reads a PDB file's ATOM records and writes its "_H" copy
    // beside it: the file of ATOM records the model came from, where a save
    // in the HETATM/CONECT form wrote none.
    const std::filesystem::path file(source.empty() ? modelFile : source);
    std::string ext = file.extension().string();
    // The cast matters because tolower is undefined for negative char values. Lower-casing lets
    // "model.PDB" pass as a PDB file: name becomes "model" and the result "model_H.pdb". A file
    // with another extension yields the placeholders "NAME" and "NAME_H.pdb".
    for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    const bool pdb = ext == ".pdb" || ext == ".ent";
    const std::string name = pdb ? file.stem().string() : "NAME";
    const std::string written = name + "_H.pdb";
    const std::string chosen = pdb ? file.filename().string() : std::string("the PDB file NAME.pdb");
    // Without a recorded source the model's own file is the one to choose. With one, the advice
    // names that source instead and adds the step of saving again where TER records are present.
    if (source.empty()) {
        reason.push_back("Add the hydrogens with " + std::string(passed.Adder) + ", choosing " + chosen +
                         ": it writes " + written + " beside it and leaves the molecule shown as it is. Open " +
                         written + " with File > \"Load New PDB File ( *.pdb )\", then " + buttons + ".");
        return reason;
    }
    reason.push_back("Add the hydrogens with " + std::string(passed.Adder) + ", choosing " + chosen +
                     ", the file this model was read from before its save, which holds no ATOM records: it writes " +
                     written + " beside it and leaves the molecule shown as it is. Open " + written +
                     " with File > \"Load New PDB File ( *.pdb )\"; where it holds TER records, save it with " +
                     MenuItemPath("SaveAsPDB") + ", which opens the saved file, as before; then " + buttons + ".");
    return reason;
}

// Judges the run by counting the marks on the atoms, not the finder's lists, so marks set before
// the run count too. Every point needs one "A" and one "B"; an atom used by two points upsets
// this. Cuts (7, 8) and (9, 7), marked A first, leave A on 9 and B on 8 and 7: 1 against 2, and
// the run fails. Returns whether the counts agree.
bool EndAutomaticRun(FmoPanelForm& f, const std::string& molecule, const HydrogenlessSites& passed) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    const size_t n = std::min(size_t(std::max(m.MaxAtmNum, 0)), m.FragMarkA.size());
    int nA = 0, nB = 0;
    for (size_t i = 0; i < n; ++i) {
        if (m.FragMarkA[i] == "A") ++nA;
        else if (m.FragMarkA[i] == "B") ++nB;
    }
    const bool ok = nA == nB;
    if (ok) {
        s.log.Add(FoundLine(nA));
        s.FormPaint();
        s.log.Add("Automatic Definition of Fractioning Points for " + molecule);
        s.log.Add(": Done");
        f.Button3.Enabled = true;
        // Equal counts include zero against zero, which passes as a completed run; this is where
        // the missing hydrogens are explained, both in the log and in one box.
        if (nA == 0) {
            const StringList reason = NoPointReason(passed, s.Load.CurrentFileName, s.Load.AtomRecordSource);
            std::string box;
            for (const std::string& sentence : reason) {
                s.log.Add("### " + sentence + " ###");
                box += (box.empty() ? "" : "\n\n") + sentence;
            }
            if (!box.empty()) s.prompt().Message(box);
        }
    } else {
        s.log.Add("### WARNING : Failed to Find Proper Fractioning Point ###");
        // An unequal count cannot tell which mark is wrong, so all are cleared, including those
        // from before the run.
        for (size_t i = 0; i < n; ++i) m.FragMarkA[i].clear();
    }
    // Releases the buttons locked by BeginAutomaticRun, after success and failure alike.
    for (ButtonCtl* b : {&f.Button4, &f.Button1, &f.Button13, &f.Button14}) b->Enabled = true;
    return ok;
}

// ---- cap tests and contiguous candidates ------------------------------------------------------

bool IsNTermAcetyl(Session& s, int baseatom1, int baseatom2) {
    // Both arguments are zero-based atom indices, hence the + 1. The cap is recognised by the
    // carbon beside the carbonyl being a methyl: four partners, and hydrogen in each of the three
    // besides the carbonyl. A glycine alpha carbon fails because one of them is nitrogen.
    const Molecule& m = s.Mol;
    const int carbonyl = baseatom1 + 1;
    const Partners8 p = PartnersOf(m, baseatom2 + 1);
    if (PartnerCount(p) != 4) return false;
    // Rows 1 to 3 are searched; when the carbonyl is in none of them it is taken to be the fourth.
    size_t at = 3;
    for (size_t k = 0; k < 3; ++k)
        if (p[k] == carbonyl) {
            at = k;
            break;
        }
    for (size_t k = 0; k < 4; ++k)
        if (k != at && ElementOf(m, p[k]) != "H") return false;
    // The nitrogen is looked up for the log line only and has no part in the decision.
    int nitrogen = 0;
    const Partners8 pc = PartnersOf(m, carbonyl);
    for (size_t k = 0; k < 3 && nitrogen == 0; ++k)
        if (ElementOf(m, pc[k]) == "N") nitrogen = pc[k];
    s.log.Add("N-Term Acetyl found at Amide ( C = " + IntToStr(carbonyl) + " : N = " + IntToStr(nitrogen) + " )");
    return true;
}

// Takes zero-based indices like IsNTermAcetyl, here the carbonyl and the amide nitrogen. The cap
// is an N-methyl group: besides the carbonyl, the nitrogen has exactly one carbon, and that carbon
// holds one nitrogen and three hydrogens.
bool IsCTermAmide(Session& s, int baseatom1, int baseatom2) {
    const Molecule& m = s.Mol;
    const int carbonyl = baseatom1 + 1;
    const Partners8 p = PartnersOf(m, baseatom2 + 1);
    if (PartnerCount(p) != 3) return false;
    const size_t at = p[0] == carbonyl ? 0 : p[1] == carbonyl ? 1 : 2;
    int methyl = 0, carbons = 0;
    for (size_t k = 0; k < 3; ++k)
        if (k != at && ElementOf(m, p[k]) == "C") {
            methyl = p[k];
            ++carbons;
        }
    // A proline nitrogen has two carbons besides the carbonyl, so it leaves here and is never
    // taken for a cap.
    if (carbons != 1) return false;
    const Partners8 q = PartnersOf(m, methyl);
    int nN = 0, nH = 0;
    for (size_t k = 0; k < 4; ++k) {
        const std::string_view e = ElementOf(m, q[k]);
        if (e == "N") ++nN;
        else if (e == "H") ++nH;
    }
    if (nN != 1 || nH != 3) return false;
    s.log.Add("C-Term Amide found at C = " + IntToStr(carbonyl) + " : N = " + IntToStr(baseatom2 + 1));
    return true;
}

// Appends at most one line per entry, pairing it with the nearest later entry bonded to it; lines
// already in out stay. For the list 12, 40, 31 with 12 bonded to both others, positions 1 and 2
// are candidates and the line is 12 with 40. Looking only at later positions keeps a pair from
// being reported from both ends.
void CheckContiguousBDA(const Session& s, const StringList& alphaC, StringList& out) {
    if (alphaC.size() < 2) return;
    // Per atom the positions it holds in the list, ascending: the first later
    // position bonded to entry i is the least position above i over its partners.
    std::unordered_map<int, std::vector<size_t>> positions;
    std::vector<int> atoms(alphaC.size());
    for (size_t k = 0; k < alphaC.size(); ++k) {
        atoms[k] = StrToIntDef(alphaC[k], 0);
        positions[atoms[k]].push_back(k);
    }
    for (size_t i = 0; i + 1 < alphaC.size(); ++i) {
        const Partners8 p = PartnersOf(s.Mol, atoms[i]);
        size_t best = alphaC.size();
        for (size_t k = 0; k < 4; ++k) {
            // Text that is no number was stored as atom 0, so skipping empty rows also keeps such
            // entries from matching.
            if (p[k] == 0) continue;
            const auto it = positions.find(p[k]);
            if (it == positions.end()) continue;
            // upper_bound gives the first position strictly above i, which also handles an atom
            // listed more than once.
            const auto later = std::upper_bound(it->second.begin(), it->second.end(), i);
            if (later != it->second.end()) best = std::min(best, *later);
        }
        if (best < alphaC.size()) out.push_back(PairLine(alphaC[i], alphaC[best]));
    }
}

// ---- "Peptide" ---------------------------------------------------------------------------------

void PeptideButton4Click(FmoPanelForm& f) {
    Session& s = f.session();
    Molecule& m = s.Mol;
    FmoState& fs = s.Fmo;
    const int N = m.MaxAtmNum;

    // 1. Preparation.
    BeginAutomaticRun(f);
    // EndAutomaticRun does not enable this box again, so the choice stays fixed after the run.
    f.CheckBox7.EnableFor(false, kWaitsForReset);
    m.WorkLines.clear();
    m.WorkLines2.clear();
    f.List_SSBond.clear();
    fs.AlphaC.clear();
    fs.AmideN.clear();
    fs.ResidueList.clear();
    // With any other setting the lines of earlier runs remain, and step 3 goes through them again
    // along with the new ones.
    if (f.Profile.Contiguous == ContiguousStep::EachRun) f.List_ContiguousBDA.clear();
    SortAsText(fs.List_InitA);
    SortAsText(fs.List_InitB);
    std::vector<char> initial = AtomFlags(fs.List_InitA, N);
    {
        const std::vector<char> b = AtomFlags(fs.List_InitB, N);
        for (size_t i = 0; i < initial.size(); ++i) initial[i] = char(initial[i] | b[i]);
    }
    const auto isInitial = [&](int a) { return a > 0 && a <= N && initial[size_t(a)]; };

    // 2. Scan.
    std::vector<int> carbonyls, alphas, alphaC, amideN, ssBonds;
    std::unordered_set<int> ssSeen;
    bool firstBond = true;
    // Carbonyls left uncut only because the amide N or the alpha carbon lacks its hydrogen.
    HydrogenlessSites passed{0,
                             "peptide bond",
                             "peptide bonds",
                             "Peptide",
                             "the H on the amide N and on the alpha carbon",
                             "FMO > PDB Utilities > \"Add Hydrogen Atoms to Protein PDB by ATOM Record\"",
                             true};
    const bool detach = f.CheckBox7.Checked, breakSS = f.CheckBox5.Checked;
    for (int c = 1; c <= N; ++c) {
        const std::string_view e = ElementOf(m, c);
        if (e == "C" && !isInitial(c)) {
            const Partners8 p = PartnersOf(m, c);
            if (PartnerCount(p) != 3) continue;
            int O = 0, Nn = 0, Ca = 0, others = 0;
            for (size_t k = 0; k < 3; ++k) {
                const std::string_view pe = ElementOf(m, p[k]);
                // slot refers to the variable for this partner's element. A second partner of the
                // same element finds it filled and sets others, so only one O, one N and one C
                // pass. A carboxylate (O, O, C) is rejected at its second oxygen.
                int& slot = pe == "O" ? O : pe == "N" ? Nn : pe == "C" ? Ca : others;
                if (slot != 0) others = 1;
                slot = p[k];
            }
            if (others != 0 || O == 0 || Nn == 0 || Ca == 0) continue;
            if (RingAmideOfBase(m, c, Nn)) continue;
            const Partners8 pn = PartnersOf(m, Nn);
            if (pn[2] == 0) {
                // A peptide N bonded to two heavy atoms lacks its H; an amide
                // NH2 without hydrogens (Asn, Gln) would be left uncut anyway.
                if (pn[1] != 0) ++passed.Count;
                continue;
            }
            // Two hydrogens mean an NH2 group, as in the side chains of Asn and Gln, not a link in
            // the chain. A proline nitrogen has none but passes the test above through its three
            // heavy partners.
            int hydrogens = 0;
            for (size_t k = 0; k < 3; ++k)
                if (ElementOf(m, pn[k]) == "H") ++hydrogens;
            if (hydrogens >= 2) continue;
            if (IsNTermAcetyl(s, c - 1, Ca - 1)) continue;
            if (IsCTermAmide(s, c - 1, Nn - 1)) continue;
            if (PartnersOf(m, Ca)[3] == 0) {
                ++passed.Count;
                continue;
            }
            if (isInitial(Ca)) continue;
            // Unless CheckBox7 is checked, the first accepted bond of the whole molecule gives no
            // point. Its atoms still enter alphaC and amideN, because the residue must be named,
            // so those two lists can be one entry longer than carbonyls and alphas.
            if (firstBond && !detach) {
                firstBond = false;
            } else {
                carbonyls.push_back(c);
                alphas.push_back(Ca);
            }
            alphaC.push_back(Ca);
            // Entry k of amideN belongs to entry k of alphaC until the sort in step 5; the
            // deletions in step 3 depend on it.
            amideN.push_back(Nn);
        } else if (e == "S" && breakSS && !isInitial(c)) {
            const Partners8 p = PartnersOf(m, c);
            if (PartnerCount(p) != 2) continue;
            const bool s1 = ElementOf(m, p[0]) == "S", s2 = ElementOf(m, p[1]) == "S";
            // Exactly one of the two partners must be sulfur; none and both are rejected alike.
            if (s1 == s2) continue;
            const int t = s1 ? p[0] : p[1];
            if (PartnerCount(PartnersOf(m, t)) != 2) continue;
            // A disulfide is met from each end. For sulfurs 20 and 55 the visit to 20 records
            // both, and the visit to 55 stops here, so the bond is stored once.
            if (ssSeen.count(c) || ssSeen.count(t)) continue;
            ssBonds.push_back(c);
            ssBonds.push_back(t);
            ssSeen.insert(c);
            ssSeen.insert(t);
        }
    }

    // 3. Contiguous candidates: of two bonded alpha carbons the one on the
    // smaller side of their bond goes with its carbonyl. A candidate no longer
    // in both lists (chosen by two pairs, without a point at the N-terminus, or
    // a pair of an earlier run) is left alone so the lists stay in step.
    if (f.Profile.Contiguous != ContiguousStep::None) {
        CheckContiguousBDA(s, NumbersAsText(alphaC), f.List_ContiguousBDA);
        if (!f.List_ContiguousBDA.empty()) {
            s.log.Add("### Warning : Contiguous BDA found ###");
            SaveList(s, "ContiguousBDA.txt", f.List_ContiguousBDA);
            f.List_DeleteBDA.clear();
            for (const std::string& line : f.List_ContiguousBDA) {
                const std::string first = Trim(line.substr(0, std::min<size_t>(10, line.size())));
                // substr throws when its start lies beyond the end of the text, so the length is
                // checked first.
                const std::string second = Trim(line.size() > 15 ? line.substr(15) : std::string());
                if (fs.FindGroupMember) fs.FindGroupMember(s, StrToIntDef(first, 0), StrToIntDef(second, 0));
                // The second atom is dropped when GroupMemberList is the shorter list; otherwise
                // the first, which also settles equal lengths.
                f.List_DeleteBDA.push_back(m.GroupMemberList.size() < m.GroupMemberList2.size() ? second : first);
            }
            s.log.Add("...deleting the contiguous BDA");
            for (const std::string& text : f.List_DeleteBDA) {
                const int x = StrToIntDef(text, 0);
                const auto a = std::find(alphaC.begin(), alphaC.end(), x);
                const auto w = std::find(alphas.begin(), alphas.end(), x);
                if (a == alphaC.end() || w == alphas.end()) continue;
                s.log.Add("BDA " + text + " and the corresponding BAA deleted");
                // The partner list is erased first because its index is computed from the iterator
                // a, which erasing from alphaC invalidates. The same holds for carbonyls and w
                // below.
                amideN.erase(amideN.begin() + (a - alphaC.begin()));
                alphaC.erase(a);
                carbonyls.erase(carbonyls.begin() + (w - alphas.begin()));
                alphas.erase(w);
            }
            m.GroupMemberList.clear();
            m.GroupMemberList2.clear();
        }
    }

    // 4.-5. The alpha carbons of residues whose carbonyl gave no point, then
    // all of them in ascending order.
    std::unordered_set<int> inAlpha(alphaC.begin(), alphaC.end());
    // Typically this finds the last residue of a chain, whose carboxyl carbon was no candidate.
    // The pick is the nitrogen's first carbon with at least four partners, which passes over the
    // carbonyl with its three. Nothing is added when a partner is already a listed alpha carbon.
    for (const int n : amideN) {
        const Partners8 pn = PartnersOf(m, n);
        int pick = 0;
        bool known = false;
        for (size_t k = 0; k < 3; ++k) {
            if (pn[k] == 0) continue;
            if (pick == 0 && ElementOf(m, pn[k]) == "C" && PartnersOf(m, pn[k])[3] != 0) pick = pn[k];
            if (inAlpha.count(pn[k])) known = true;
        }
        if (pick == 0 || known) continue;
        alphaC.push_back(pick);
        inAlpha.insert(pick);
    }
    // From here on the positions in alphaC no longer correspond to those in amideN, so nothing
    // after this may pair them by index.
    std::stable_sort(alphaC.begin(), alphaC.end());

    // 6. The nitrogens of the N-terminal residues.
    std::unordered_set<int> inAmide(amideN.begin(), amideN.end());
    for (const int a : alphaC) {
        const Partners8 pa = PartnersOf(m, a);
        for (size_t k = 0; k < 4; ++k)
            if (pa[k] != 0 && ElementOf(m, pa[k]) == "N" && PartnersOf(m, pa[k])[2] != 0) {
                // insert reports whether the nitrogen is new, so one already known from a peptide
                // bond is not listed twice. The search ends at the first nitrogen with three
                // partners either way.
                if (inAmide.insert(pa[k]).second) amideN.push_back(pa[k]);
                break;
            }
    }

    // 7. Residue names.
    const bool oneLetter = f.CheckBox4.Checked;
    // Indexed by atom number, hence one element more than there are atoms; it flags the backbone
    // nitrogens for EstimateResidue.
    std::vector<char> stops(size_t(std::max(N, 0)) + 1, 0);
    for (const int n : amideN)
        if (n > 0 && n <= N) stops[size_t(n)] = 1;
    fs.AlphaC = NumbersAsText(alphaC);
    fs.AmideN = NumbersAsText(amideN);
    for (const int a : alphaC) {
        const Partners8 pa = PartnersOf(m, a);
        // The carbonyl carbon has three partners, so the first carbon with at least four is the
        // side chain's. An alpha carbon with none is named glycine directly. Each alpha carbon
        // adds one name, which keeps ResidueList in step with AlphaC.
        int beta = 0;
        for (size_t k = 0; k < 4 && beta == 0; ++k)
            if (pa[k] != 0 && ElementOf(m, pa[k]) == "C" && PartnersOf(m, pa[k])[3] != 0) beta = pa[k];
        if (beta != 0) fs.ResidueList.push_back(EstimateResidue(s, a, beta, stops, oneLetter, f.BetaBranched));
        else fs.ResidueList.push_back(oneLetter ? "G" : "Gly");
    }
    if (s.Verbose()) {
        SaveList(s, "AlphaC.txt", fs.AlphaC);
        SaveList(s, "AmideN.txt", fs.AmideN);
        SaveList(s, "ResidueList.txt", fs.ResidueList);
    }
    s.log.Add("Estimation of Residue : Done");

    // 8. Marks: point k (from 1, in carbonyl order, across chains) is kept when
    // k mod n = n - 1; at size 2 "Combine GLY to the neighbor" drops the
    // positions whose ResidueList entry is a glycine.
    const int size = std::max(f.RadioGroup2.ItemIndex, 0) + 1;
    const bool combineGly = size == 2 && f.CheckBox16.Checked;
    std::vector<char> kept(alphas.size(), 0);
    for (size_t e = 0; e < alphas.size(); ++e) {
        // e + 1 is the point's number k. Size 1 keeps every point, since k % 1 is 0; size 2 keeps
        // 1, 3, 5; size 3 keeps 2, 5, 8.
        if (int(e + 1) % size != size - 1) continue;
        if (combineGly && e < fs.ResidueList.size() &&
            (fs.ResidueList[e] == "Gly" || fs.ResidueList[e] == "G"))
            continue;
        kept[e] = 1;
    }
    const auto mark = [&](int atom, const char* what) {
        if (atom >= 1 && size_t(atom) <= m.FragMarkA.size()) m.FragMarkA[size_t(atom - 1)] = what;
    };
    for (size_t e = 0; e < alphas.size(); ++e)
        if (kept[e]) mark(alphas[e], "A");
    // Carbonyls are marked after the alpha carbons, so an atom in both roles ends as "B". The same
    // kept flag serves both lists, as entry e of each belongs to one point.
    for (size_t e = 0; e < carbonyls.size(); ++e)
        if (kept[e]) mark(carbonyls[e], "B");
    // The fragment size does not thin these out: each recorded disulfide is cut, with "B" on the
    // sulfur the scan reached first and "A" on its partner.
    for (size_t k = 0; k + 1 < ssBonds.size(); k += 2) {
        mark(ssBonds[k], "B");
        mark(ssBonds[k + 1], "A");
    }
    // The work lists receive all points, including those not kept at this fragment size, and stay
    // paired by position.
    m.WorkLines = NumbersAsText(carbonyls);
    m.WorkLines2 = NumbersAsText(alphas);
    f.List_SSBond = NumbersAsText(ssBonds);

    // 9.-10.
    // A nucleic acid without its hydrogens has no peptide bond to speak of:
    // the reason names its links and the finder that cuts them.
    if (passed.Count == 0)
        if (HydrogenlessSites links = HydrogenlessNucleotideSites(m); links.Count > 0) {
            // The name must be taken from passed before it is overwritten; the other way round the
            // message would deny the very links it reports.
            links.NoneOf = passed.Site;
            passed = links;
        }
    // Has to come last, since it counts the marks set above and uses passed to explain an empty
    // result.
    EndAutomaticRun(f, "Polypeptide", passed);
}

}  // namespace vx
