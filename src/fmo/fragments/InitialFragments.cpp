// The search of "Reset and Find Initial Fractioning Points": the molecule cut
// into domains (connected parts, each found by a layer walk from a start
// atom), consecutive domains linked by initial fractioning points, and the
// checks of those points.
//
// The atoms still without a domain are kept as flags, not as a text list that
// is sorted again after every domain: "first in the list" is the first
// unflagged atom in numeric order while choosing the second domain's start and
// in decimal text order afterwards, which cursors over the hydrogens, the
// atoms with at most one partner and all atoms (each in text order) find by
// moving forward only.
#include <algorithm>

#include "fmo/panels/FmoPanelForm.h"
#include "fmo/fragments/AtomLists.h"
#include "model/Connectivity.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace {

// Partner `slot` (1 to 8) of an atom through its own connectivity record;
// 0 for none, for an atom without a record and for a number outside the model.
class Partners {
public:
    explicit Partners(const Molecule& m) : m_(m), n_(m.MaxAtmNum) {}
    int operator()(int atom, int slot) const {
        const int c = ConRecColumn(m_, atom);
        if (c < 0 || size_t(slot) >= m_.ConRec.size() || size_t(c) >= m_.ConRec[size_t(slot)].size()) return 0;
        const int q = m_.ConRec[size_t(slot)][size_t(c)];
        return q >= 1 && q <= n_ ? q : 0;
    }

private:
    const Molecule& m_;
    int n_;
};

// One layer walk from P away from S. `seen` holds a stamp per atom; the
// caller gives a fresh stamp per walk.
struct WalkResult {
    std::vector<int> Members;  // layer 1 on: every atom reached, P last (not on an invalid pair)
    int InvalidPass = 0;       // the pass that met an atom bonded to S; 0 when none did
    bool Escaped = false;      // the pass bound ended the walk
};

WalkResult WalkFrom(const Partners& partner, int S, int P, int n, const std::vector<char>& inB,
                    std::vector<int>& seen, int stamp) {
    WalkResult w;
    std::vector<int> current, next;
    seen[size_t(P)] = stamp;
    for (int slot = 1; slot <= 8; ++slot) {
        const int q = partner(P, slot);
        if (q != 0 && q != S && seen[size_t(q)] != stamp) {
            seen[size_t(q)] = stamp;
            current.push_back(q);
        }
    }
    w.Members = current;
    int c = 0;
    bool done = false;
    do {
        ++c;
        next.clear();
        for (const int a : current)
            for (int slot = 1; slot <= 8; ++slot) {
                const int q = partner(a, slot);
                if (a != P && q == S) {
                    w.InvalidPass = c;
                    return w;
                }
                if (q == 0 || seen[size_t(q)] == stamp || (c > 1 && inB[size_t(q)])) continue;
                seen[size_t(q)] = stamp;
                next.push_back(q);
            }
        if (next.empty()) done = true;
        else {
            w.Members.insert(w.Members.end(), next.begin(), next.end());
            current.swap(next);
        }
    } while (!done && c <= n);
    w.Escaped = c > n;
    w.Members.push_back(P);
    return w;
}

}  // namespace

namespace {

void ReportInvalidPair(FmoPanelForm& f, Session& s, int S, int P, int pass) {
    const std::string pair = IntToStr(S) + " --- " + IntToStr(P);
    if (pass == 1) {
        s.log.Add("#####");
        s.log.Add("##### Invalid fractioning points found :" + pair);
        s.log.Add("#####");
    } else {
        s.log.Add("$$$$$");
        s.log.Add("$$$$$ Invalid fractioning points found : " + pair);
        s.log.Add("$$$$$");
    }
    s.prompt().Message("Set Initial Fractioning Points and Define Domain.");
    EnableFor({&f.Button22, &f.Button23, &f.Button24, &f.ComboBox19}, true, "");
    f.InvalidFPFound = true;
}

}  // namespace

void FmoPanelForm::FindInitFragMember(int S, int P) {
    List_Member.clear();
    List_Prev.clear();
    List_Current.clear();
    List_Next.clear();
    const Molecule& m = s_.Mol;
    const int n = m.MaxAtmNum;
    if (P < 1 || P > n || S < 1 || S > n) return;
    std::vector<int> seen(size_t(n) + 1, 0);
    const WalkResult w = WalkFrom(Partners(m), S, P, n, AtomFlags(s_.Fmo.List_B, n), seen, 1);
    List_Member = NumbersAsText(w.Members);
    if (w.InvalidPass) {
        ReportInvalidPair(*this, s_, S, P, w.InvalidPass);
        return;
    }
    if (w.Escaped) s_.log.Add("Escaped from Infinite Loop in Procedure FindGroupMember.");
    MyCustomSort(List_Member);
}

void FmoPanelForm::FindInitialFragment() {
    Molecule& m = s_.Mol;
    FmoState& f = s_.Fmo;
    const int n = std::max(m.MaxAtmNum, 0);
    // 1. Old marks off at once; lists emptied.
    m.FragMarkA.assign(size_t(n), std::string());
    m.FragMarkC.assign(size_t(n), std::string());
    m.FragMarkB.assign(size_t(n), std::string());
    s_.FormPaint();
    for (StringList* l : {&f.List_InitA, &f.List_InitB, &f.List_A, &f.List_B, &List_Member, &List_Remaining,
                          &List_RemainingWork, &List_Prev, &List_Current, &List_Next})
        l->clear();
    InvalidFPFound = false;
    if (n < 1) return;
    const Partners partner(m);
    const auto isH = [&m](int a) { return size_t(a) <= m.AtomElement.size() && ChemicalElement(m.AtomElement[size_t(a - 1)]) == "H"; };

    // 2. The first atom without a connectivity record.
    if (Profile.ReportsIsolatedAtom)
        for (int a = 1; a <= n; ++a)
            if (ConRecColumn(m, a) < 0) {
                s_.log.Add("Atom #" + IntToStr(a) + " : isolated atom");
                if (a < n)
                    s_.prompt().Message(
                        "Please note that isolated atom(s) should be placed as last as possible,\r\noherwise "
                        "fragmentation will fail.");
                break;
            }

    // One domain from start atom S: the walk from its first partner, S added.
    std::vector<char> inDomain(size_t(n) + 1, 0);
    int flagged = 0;
    const std::vector<char> inB(size_t(n) + 1, 0);  // List_B was emptied above
    std::vector<int> seen(size_t(n) + 1, 0);
    int stamp = 0;
    std::vector<std::vector<int>> domains;
    const auto build = [&](int S) -> const std::vector<int>& {
        std::vector<int> members;
        if (const int P = partner(S, 1)) {
            WalkResult w = WalkFrom(partner, S, P, n, inB, seen, ++stamp);
            if (w.InvalidPass) ReportInvalidPair(*this, s_, S, P, w.InvalidPass);
            else if (w.Escaped) s_.log.Add("Escaped from Infinite Loop in Procedure FindGroupMember.");
            members = std::move(w.Members);
        }
        members.push_back(S);
        std::sort(members.begin(), members.end());
        for (const int a : members)
            if (!inDomain[size_t(a)]) {
                inDomain[size_t(a)] = 1;
                ++flagged;
            }
        List_Member = NumbersAsText(members);
        domains.push_back(std::move(members));
        return domains.back();
    };
    // The side of an initial fractioning point a domain offers: its highest
    // or lowest heavy atom; a domain of hydrogens only offers its own
    // highest or lowest atom.
    const auto side = [&isH](const std::vector<int>& d, bool highest) {
        int pick = 0;
        for (const int a : d)
            if (!isH(a) && (pick == 0 || (highest ? a > pick : a < pick))) pick = a;
        if (pick == 0) pick = highest ? d.back() : d.front();
        return pick;
    };

    // 3.-4. The first domain, from the first hydrogen (atom 1 without any).
    int first = 1;
    for (int a = 1; a <= n; ++a)
        if (isH(a)) {
            first = a;
            break;
        }
    int Hmax = side(build(first), true);
    if (flagged == n) {
        f.NumFrag = 1;
        s_.log.Add("Number of FMO Initial Fragment : 1");
    } else {
        // 5.-6. The iterations.
        const bool verbose = s_.Verbose();
        const auto oneOrNoPartner = [&partner](int a) { return partner(a, 2) == 0; };
        std::vector<int> hText, oneText, allText;
        size_t ih = 0, io = 0, ia = 0;
        bool textOrder = false;
        int r = 1;
        for (;;) {
            int S = 0;
            bool hydrogen = false, likeH = false;
            if (!textOrder) {
                int firstOne = 0, firstAny = 0;
                for (int a = 1; a <= n && !S; ++a) {
                    if (inDomain[size_t(a)]) continue;
                    if (isH(a)) S = a;
                    else if (!firstOne && oneOrNoPartner(a)) firstOne = a;
                    if (!firstAny) firstAny = a;
                }
                hydrogen = S != 0;
                if (!S) {
                    likeH = firstOne != 0;
                    S = firstOne ? firstOne : firstAny;
                }
            } else {
                const auto advance = [&inDomain](const std::vector<int>& order, size_t& at) {
                    while (at < order.size() && inDomain[size_t(order[at])]) ++at;
                    return at < order.size() ? order[at] : 0;
                };
                if ((S = advance(hText, ih))) hydrogen = true;
                else if ((S = advance(oneText, io))) likeH = true;
                else S = advance(allText, ia);
            }
            if (verbose && hydrogen) s_.log.Add("first_H: " + IntToStr(S));
            if (verbose && likeH) s_.log.Add("first_H like: " + IntToStr(S));
            if (InvalidFPFound || S == 0) break;
            const std::vector<int>& d = build(S);
            f.List_InitA.push_back(IntToStr(Hmax));
            f.List_InitB.push_back(IntToStr(side(d, false)));
            Hmax = side(d, true);
            if (flagged == n) break;
            // From here on the remaining atoms are in decimal text order.
            if (!textOrder) {
                allText = NumbersInDecimalTextOrder(n);
                for (const int a : allText) {
                    if (isH(a)) hText.push_back(a);
                    if (oneOrNoPartner(a)) oneText.push_back(a);
                }
                textOrder = true;
            }
            if (++r > n) break;
        }
        // 7. The count and the marks.
        f.NumFrag = r + 1;
        s_.log.Add("Number of FMO Initial Fragment : " + IntToStr(f.NumFrag));
        for (const StringList* l : {&f.List_InitA, &f.List_InitB})
            for (const std::string& item : *l)
                if (const int a = CanonicalAtom(item, n)) m.FragMarkC[size_t(a - 1)] = "C";
    }

    // 8.-9. Dumps and the domain lists.
    const bool verbose = s_.Verbose();
    if (verbose) {
        SaveDump("List_InitA.txt", f.List_InitA);
        SaveDump("List_InitB.txt", f.List_InitB);
        StringList total;
        for (const auto& d : domains) {
            for (const int a : d) total.push_back(IntToStr(a));
            total.push_back("*****");
        }
        SaveDump("TotalDom.txt", total);
    }
    DomList.clear();
    for (const auto& d : domains) DomList.push_back(NumbersAsText(d));
    DomFPList.assign(DomList.size(), StringList());
    if (verbose)
        for (size_t k = 0; k < DomList.size(); ++k) SaveDump("DomList_" + IntToStr(int(k + 1)) + ".txt", DomList[k]);

    // 10. Validity of the points.
    s_.log.Add("Checking Validity of Initial Fractioning Points...");
    const auto marked = [&m](int a) { return !m.FragMarkC[size_t(a - 1)].empty(); };
    if (verbose) {
        StringList lines;
        for (int a = 1; a <= n; ++a)
            if (marked(a)) lines.push_back(IntToStr(a) + " : " + m.FragMarkC[size_t(a - 1)]);
        SaveDump("VirtualFP.txt", lines);
    }
    for (int i = 1; i < n; ++i) {
        if (!marked(i)) continue;
        std::vector<int> bonded;
        for (int slot = 1; slot <= 4; ++slot)
            if (const int j = partner(i, slot); j > i && marked(j)) bonded.push_back(j);
        std::sort(bonded.begin(), bonded.end());
        bonded.erase(std::unique(bonded.begin(), bonded.end()), bonded.end());
        for (const int j : bonded)
            s_.log.Add("Initial FPs #" + IntToStr(i) + " and #" + IntToStr(j) + " are connected.");
    }
    const auto notTerminal = [&](const std::string& item) {
        const int a = CanonicalAtom(item, n);
        return a && partner(a, 2) != 0 && !isH(partner(a, 1)) && !isH(partner(a, 2));
    };
    const std::string* inner = nullptr;
    for (const StringList* l : {&f.List_InitA, &f.List_InitB})
        for (const std::string& item : *l)
            if (notTerminal(item)) {
                inner = &item;
                break;
            }
    if (inner) s_.log.Add("### Initial Fractioning Point #" + *inner + " is not terminal. ###");
    s_.log.Add("Reset and Find Initial Fractioning Points : Done");
}

}  // namespace vx
