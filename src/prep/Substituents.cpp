/*
 * Replaces one hydrogen of the model by a template group and rebuilds the model from text.
 * Substitute does the work for the small groups in kSmall and for the sugar members from
 * GlycosylMember: it checks the hydrogen, places the anchor and the template atoms in a frame on
 * the parent bond, composes atom and CONECT lines, and then saves an undo copy and calls Refresh.
 * The checks on input and coordinates come before that commit, so a refusal there has no edit to
 * take back. RegisterSubstituents binds both kinds to routine names in s.Modes, where a click
 * finds them.
 */
#include "prep/Substituents.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "prep/Glycosyl.h"
#include "common/Text.h"
#include "edit/AtomEdits.h"
#include "model/Connectivity.h"
#include "model/Molecule.h"
#include "model/Rebuild.h"
#include "model/RecordLines.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr TemplateAtom kMethyl[] = {{"H", -0.9, 0.37, -0.52}, {"H", 0.9, 0.37, -0.52}, {"H", 0, 0.37, 1.04}};
// Each bond is listed from both ends, as {0, 2} and {2, 0}. The bond to the parent is not listed,
// because the anchor keeps the hydrogen's number and with it the bond in the model's own CONECT
// lines.
constexpr GroupLink kMethylLinks[] = {{0, 1, -1, -1, -1}, {0, 2, -1, -1, -1}, {0, 3, -1, -1, -1},
                                      {1, 0, -1, -1, -1}, {2, 0, -1, -1, -1}, {3, 0, -1, -1, -1}};
// With z at 0 the group is flat in the local xy plane, and the torsion decides which way that
// plane faces.
constexpr TemplateAtom kSP2[] = {{"H", 0.87, 0.5, 0}, {"H", -0.87, 0.5, 0}};
constexpr GroupLink kSP2Links[] = {{0, 1, -1, -1, -1}, {0, 2, -1, -1, -1}, {1, 0, -1, -1, -1}, {2, 0, -1, -1, -1}};
constexpr TemplateAtom kSP1[] = {{"H", 0, 1.1, 0}};
constexpr GroupLink kOneLinks[] = {{0, 1, -1, -1, -1}, {1, 0, -1, -1, -1}};
constexpr TemplateAtom kOH[] = {{"H", 0.004, 0.281, -0.906}};
constexpr TemplateAtom kFormyl[] = {{"H", -0.984, 0.497, -0.006}, {"O", 1.011, 0.665, -0.005}};
constexpr GroupLink kTwoLinks[] = {{0, 1, 2, -1, -1}, {1, 0, -1, -1, -1}, {2, 0, -1, -1, -1}};
constexpr TemplateAtom kNH2[] = {{"H", 0.487, 0.342, -0.8}, {"H", 0.458, 0.337, 0.822}};
// Ring a, 3, 2, 1, 5, 4 (ipso, ortho, meta, para, meta, ortho); 6-10 the
// hydrogens of 1-5.
constexpr TemplateAtom kPhenyl[] = {
    {"C", 0, 2.79, 0},       {"C", 1.21, 2.09, 0},     {"C", 1.21, 0.697, 0},   {"C", -1.21, 0.697, 0},
    {"C", -1.21, 2.095, 0},  {"H", 0, 3.897, 0},       {"H", 2.164, 2.645, 0},  {"H", 2.164, 0.15, 0},
    {"H", -2.164, 0.15, 0},  {"H", -2.164, 2.645, 0},
};
// The rows name atoms by their position in kPhenyl, so reordering that table means renumbering
// these. {1, 2, 5, 6} is the carbon opposite the anchor, bonded to carbons 2 and 5 and to its
// hydrogen 6.
constexpr GroupLink kPhenylLinks[] = {
    {0, 3, 4, -1, -1}, {1, 2, 5, 6, -1}, {2, 1, 3, 7, -1}, {3, 0, 2, 8, -1}, {4, 0, 5, 9, -1}, {5, 1, 4, 10, -1},
    {6, 1, -1, -1, -1}, {7, 2, -1, -1, -1}, {8, 3, -1, -1, -1}, {9, 4, -1, -1, -1}, {10, 5, -1, -1, -1},
};

// FindSubstituent and RegisterSubstituents hand out pointers into this table, which stay valid
// because it has static storage. Groups with the same number of new atoms on the anchor can share
// a link table, as the formyl and NH2 rows do.
constexpr SubstituentMember kSmall[] = {
    {"SubstituteMethyl", "C", 0.42, TorsionRule::ByClass, kMethyl, kMethylLinks},
    {"SubstituteSP2", "C", 0.3, TorsionRule::ByClass, kSP2, kSP2Links},
    {"SubstituteSP1", "C", 0.3, TorsionRule::Linear, kSP1, kOneLinks},
    {"SubstitutePhenyl", "C", 0.3, TorsionRule::ByClassPhenyl, kPhenyl, kPhenylLinks},
    {"SubstituteOH", "O", 0.3, TorsionRule::ByClass, kOH, kOneLinks},
    {"SubstituteFormyl", "C", 0.4, TorsionRule::ByClass, kFormyl, kTwoLinks},
    {"SubstituteNH2", "N", 0.38, TorsionRule::ByClass, kNH2, kTwoLinks},
};

// A CONECT serial field is five columns wide, so 99999 is the largest number it can hold.
constexpr int kLargestConectNumber = 99999;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The rotation that carries the local frame onto the parent-anchor bond:
// about x by t2, then about y by t1 with the sign s of the bond's x offset.
// It takes (0, 1, 0) to the unit vector from the parent to the anchor.
struct BondFrame {
    double s = 1, c1 = 1, s1 = 0, c2 = 1, s2 = 0;
    double t1 = 0, t2 = 0;

    // acos yields only 0 to pi, so the side on which the bond lies along x is kept apart in s. For
    // d = (1, 0, 0), s is 1 and both angles are 90 degrees, and Map takes (0, 1, 0) to (1, 0, 0).
    explicit BondFrame(Vec d) {
        s = d.x < 0 ? -1 : 1;
        double rxz = std::sqrt(d.x * d.x + d.z * d.z);
        // A bond along y has no x or z part; the small divisor avoids 0/0 and makes t1 90 degrees.
        // The clamps below keep a quotient that rounding pushed past 1 from turning acos into NaN.
        if (rxz == 0) rxz = 0.0001;
        double r = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (r == 0) r = 0.0001;
        t1 = std::acos(std::clamp(d.z / rxz, -1.0, 1.0));
        t2 = std::acos(std::clamp(d.y / r, -1.0, 1.0));
        c1 = std::cos(t1);
        s1 = std::sin(t1);
        c2 = std::cos(t2);
        s2 = std::sin(t2);
    }
    // A pure rotation: lengths and angles of the template survive, and the caller adds the origin.
    Vec Map(Vec v) const {
        const Vec r{v.x, v.y * c2 - v.z * s2, v.y * s2 + v.z * c2};
        return {r.x * c1 + s * r.z * s1, r.y, -s * r.x * s1 + r.z * c1};
    }
};

Vec AtomAt(const Molecule& m, int atom) {
    // Atom numbers count from 1 and the arrays from 0. Nothing is checked here, so the atom must
    // lie within the arrays.
    const size_t i = size_t(atom - 1);
    return {m.AtomX[i], m.AtomY[i], m.AtomZ[i]};
}

// The partners of `atom` in ConRec, in their (ascending) order.
std::vector<int> Partners(const Molecule& m, int atom) {
    std::vector<int> out;
    const int c = ConRecColumn(m, atom);
    // Rows 1 to 8 hold the partners, hence the test for nine rows. A 0 is an empty slot and is
    // passed over, not taken as the end.
    if (c < 0 || m.ConRec.size() < 9) return out;
    for (size_t r = 1; r <= 8; ++r) {
        if (size_t(c) >= m.ConRec[r].size()) break;
        const int p = m.ConRec[r][size_t(c)];
        if (p != 0) out.push_back(p);
    }
    return out;
}

bool ArraysHold(const Molecule& m, int n) {
    const size_t k = size_t(n);
    return m.AtomSerial.size() >= k && m.AtomElement.size() >= k && m.AtomX.size() >= k && m.AtomY.size() >= k &&
           m.AtomZ.size() >= k;
}

void Refuse(Session& s, int atom, std::string_view why) {
    s.log.Add("Replace H with: atom " + std::to_string(atom) + " " + std::string(why) + "; nothing was replaced.");
}

// What an undo save replaces, so that a failed rebuild can put it back.
struct UndoSnapshot {
    StringList list, list2;
    int first = 0;
    double cx = 0, cy = 0, cz = 0;
    bool enabled = false;
    std::string caption;

    explicit UndoSnapshot(Session& s)
        : list(s.Mol.UndoRecordList), list2(s.Mol.UndoRecordList2), first(s.Mol.UndoFirstMaxAtmNum),
          cx(s.Mol.UndoCenterPointX), cy(s.Mol.UndoCenterPointY), cz(s.Mol.UndoCenterPointZ),
          enabled(s.Menu.Enabled("Undo1")), caption(s.Menu["Undo1"].Caption) {}
    // Moves the saved lists out, so one snapshot can be restored only once.
    void Restore(Session& s) {
        s.Mol.UndoRecordList = std::move(list);
        s.Mol.UndoRecordList2 = std::move(list2);
        s.Mol.UndoFirstMaxAtmNum = first;
        s.Mol.UndoCenterPointX = cx;
        s.Mol.UndoCenterPointY = cy;
        s.Mol.UndoCenterPointZ = cz;
        s.Menu.SetCaption("Undo1", caption);
        s.Menu.SetEnabled("Undo1", enabled);
    }
};

}  // namespace

std::span<const SubstituentMember> SmallSubstituents() { return kSmall; }

const SubstituentMember* FindSubstituent(std::string_view routine) {
    // Matches the whole name exactly; the glycosyl routines are not in the table and give null.
    for (const SubstituentMember& m : kSmall)
        if (m.routine == routine) return &m;
    return nullptr;
}

std::string BondingClass(const Molecule& m, int parent) {
    if (ConRecColumn(m, parent) < 0) return "";
    // Only the number of partners counts, not the element: a nitrogen with three partners is
    // "SP2". No partner or a single one gives "NONE".
    const size_t n = Partners(m, parent).size();
    if (n >= 4) return "SP3";
    if (n == 3) return "SP2";
    if (n == 2) return "SP";
    return "NONE";
}

bool Substitute(Session& s, const SubstituentMember& member, int a) {
    Molecule& m = s.Mol;
    const int M = m.MaxAtmNum;
    // A click beside the model ends here without a log line, unlike the refusals below.
    if (a < 1 || a > M || !ArraysHold(m, M)) return false;
    const std::string element = m.AtomElement[size_t(a - 1)];
    const std::vector<int> own = Partners(m, a);
    if (element != "H" || own.size() != 1) {
        Refuse(s, a, element != "H" ? "(" + element + ") is not a hydrogen"
                                    : "is a hydrogen bonded to " + std::to_string(own.size()) +
                                          " atoms, not to one");
        return false;
    }
    const int k = int(member.atoms.size());
    if (M + k > kLargestConectNumber) {
        Refuse(s, a, "would give the model " + std::to_string(M + k) + " atoms, more than CONECT records can number");
        return false;
    }
    const int parent = own[0];
    // AtomAt does not check its index, so a partner number outside the model has to stop here.
    if (parent < 1 || parent > M) {
        Refuse(s, a, "is bonded to atom " + std::to_string(parent) + ", which the model does not hold");
        return false;
    }

    // Frame, push-out and the distance of the moved anchor from the parent.
    const Vec P = AtomAt(m, parent);
    const BondFrame frame(AtomAt(m, a) - P);
    // The frame's y axis is the bond direction, so the anchor moves straight outward. A hydrogen
    // 1.09 from its parent and the methyl push-out of 0.42 give r2 = 1.51.
    const Vec anchor = AtomAt(m, a) + frame.Map({0, member.pushOut, 0});
    const Vec moved = anchor - P;
    const double r2 = std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z);

    // The torsion about the new bond.
    double phi = 0;
    if (member.torsion != TorsionRule::Linear) {
        const std::vector<int> partners = Partners(m, parent);
        const int q = partners.empty() ? a : partners.front();
        const Vec w = (q == a ? anchor : AtomAt(m, q)) - P;
        const double sq = w.x < 0 ? 1 : -1;
        const double st1 = std::sin(frame.t1), ct1 = std::cos(frame.t1);
        const double x1 = w.x * ct1 - sq * w.z * st1;
        const double z1 = sq * w.x * st1 + w.z * ct1;
        const double z2 = -w.y * std::sin(frame.t2) + z1 * std::cos(frame.t2);
        double rho = std::sqrt(x1 * x1 + z2 * z2);
        // The divisor must not be 0; with both components 0 the quotient becomes 0 and phi0 pi/2.
        if (rho == 0) rho = 0.0001;
        const double phi0 = std::acos(std::clamp(z2 / rho, -1.0, 1.0));
        const std::string cls = BondingClass(m, parent);
        phi = phi0;
        if (member.torsion != TorsionRule::Raw) {
            // For phi0 = 90 degrees, an "SP3" parent gives -30, an "SP2" parent 0 (or 90 for the
            // phenyl group) and an "SP" parent 0. A "NONE" parent keeps phi0, as the Raw rule does
            // for every class.
            if (cls == "SP3") phi = M_PI / 3 - phi0;
            else if (cls == "SP2") phi = member.torsion == TorsionRule::ByClassPhenyl ? phi0 : phi0 - M_PI / 2;
            else if (cls == "SP") phi = 0;
        }
    }

    // The new atoms' positions.
    const double cp = std::cos(phi), sp = std::sin(phi);
    std::vector<Vec> placed;
    placed.reserve(size_t(k));
    for (const TemplateAtom& t : member.atoms) {
        // Turns the atom about the bond by phi, then lifts it by r2, because the template starts
        // at the anchor while the frame starts at the parent. With r2 = 1.4, the SP1 hydrogen at y
        // = 1.1 lands 2.5 from the parent on the bond axis.
        const Vec local{t.x * cp + frame.s * t.z * sp, t.y + r2, -frame.s * t.x * sp + t.z * cp};
        placed.push_back(P + frame.Map(local));
    }

    // The text: every atom as a HETATM line, the anchor changed, the new
    // atoms after the last; a coordinate too wide for its columns refuses.
    StringList lines;
    lines.reserve(size_t(M + k) * 2);
    auto atomLine = [&](int serial, std::string_view el, Vec v) {
        std::string line;
        // NaN and infinity are refused along with large values. The caller then returns before the
        // undo copy and RebuildBuffer are touched.
        for (double c : {v.x, v.y, v.z})
            if (!std::isfinite(c) || std::fabs(c) >= 9999.9995) {
                s.log.Add(CoordinateTooWide(serial, c));
                return false;
            }
        lines.push_back(RewrittenAtomLine(serial, el, v.x, v.y, v.z));
        return true;
    };
    // Old atoms keep serials 1 to M and new ones take M + 1 to M + k in template order, which the
    // numbering of the links below depends on.
    for (int i = 1; i <= M; ++i) {
        const bool isAnchor = i == a;
        if (!atomLine(i, isAnchor ? member.anchorElement : std::string_view(m.AtomElement[size_t(i - 1)]),
                      isAnchor ? anchor : AtomAt(m, i)))
            return false;
    }
    for (int i = 0; i < k; ++i)
        if (!atomLine(M + 1 + i, member.atoms[size_t(i)].element, placed[size_t(i)])) return false;

    // CONECT: the model's merged lines and the group's, sorted as text and
    // merged into one line per atom.
    StringList conect;
    conect.reserve(m.ConectStrings.size() + member.links.size());
    for (const std::string& line : m.ConectStrings)
        if (!line.empty()) conect.push_back(line);
    for (const GroupLink& link : member.links) {
        std::string line = "CONECT";
        for (int n : link) {
            if (n < 0) break;
            // With 20 atoms and anchor 7, the link {1, 0} becomes a CONECT line for atom 21 with
            // partner 7.
            AppendConectField(line, n == 0 ? a : M + n);
        }
        conect.push_back(std::move(line));
    }
    // Sorting puts lines of the same atom next to each other, such as the anchor's old line to its
    // parent and its new one to the group, ready to be merged.
    std::sort(conect.begin(), conect.end());
    // MakeRegularCONECT gets the session, not a list, so the lines pass through the model's
    // EditConectList, are taken back from it, and the list is left empty.
    std::swap(m.EditConectList, conect);
    MakeRegularCONECT(s);
    conect = std::move(m.EditConectList);
    m.EditConectList.clear();
    lines.insert(lines.end(), std::make_move_iterator(conect.begin()), std::make_move_iterator(conect.end()));

    // Commit: the undo copy, then the rebuild; a rebuild that keeps the old
    // model gives the old undo copy back.
    UndoSnapshot before(s);
    SaveUndoCopy(s, "Undo -- Add Substituent");
    m.RebuildBuffer = std::move(lines);
    Refresh(s);
    // The atom count tells whether the rebuild took: any count other than M + k is treated as a
    // refusal.
    if (s.Mol.MaxAtmNum != M + k) {
        before.Restore(s);
        Refuse(s, a, "could not be replaced: the rebuilt model was refused");
        return false;
    }
    return true;
}

bool SubstituteGlycosyl(Session& s, int family, int sugar, int atom) {
    // Read at each call, so a change of anomer applies to the next click without registering
    // again.
    const bool alpha = s.Modes.GlycosylAnomer == "alpha";
    return Substitute(s, GlycosylMember(family, sugar, alpha), atom);
}

void RegisterSubstituents(Session& s) {
    for (const SubstituentMember& member : kSmall) {
        const SubstituentMember* p = &member;
        // The small groups ignore the third argument; the glycosyl routines below take it as the
        // sugar index.
        s.Modes.Substituents[std::string(member.routine)] = [p](Session& ss, int atom, int) {
            Substitute(ss, *p, atom);
        };
    }
    // The family is captured by value, because the loop variable is gone by the time a click runs
    // the routine.
    for (int family = 1; family <= 3; ++family)
        s.Modes.Substituents["SubstituteGlycosyl" + std::to_string(family)] = [family](Session& ss, int atom,
                                                                                    int index) {
            SubstituteGlycosyl(ss, family, index, atom);
        };
}

}  // namespace vx
