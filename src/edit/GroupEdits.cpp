/*
 * Chooses the atoms an edit will move and computes the turned axes to move them in. A set-up first
 * stores the group, found by walking the bonds, by taking all but a pair, or as a single atom, and
 * then derives the angles that turn the edit's bond onto the Y axis. Both results stay in s.Group,
 * with the text lists in s.Mol, and the set-ups move nothing themselves. AlignFourAtoms builds the
 * same kind of frame locally, leaves s.Group alone and rewrites the coordinates of the second
 * molecule.
 */
#include "edit/GroupEdits.h"

#include <algorithm>
#include <cmath>

#include "model/Connectivity.h"
#include "session/Session.h"

namespace vx {

namespace {

constexpr const char* kIsolatedAtomMessage =
    "When there is an isolated atom,\r\nthis edit function does not work properly.\r\n"
    "Make a bond in any way to the isolated atom.";


// The partner in row `row` (1..8) of atom `n`, 0 for none.
int Partner(const Molecule& m, int n, size_t row) {
    // An atom without a column in ConRec has no recorded bonds, so it answers 0 for each row, as
    // an empty slot does.
    const int c = ConRecColumn(m, n);
    if (c < 0 || row >= m.ConRec.size() || size_t(c) >= m.ConRec[row].size()) return 0;
    return m.ConRec[row][size_t(c)];
}

// arccos of a cosine clamped to [-1, 1]; a cosine that is not a number gives
// 0 with the worksheet line `line`.
double ArcCos(Session& s, double cosine, const char* line) {
    // The clamp below absorbs rounding such as 1.0000000002, but a NaN would pass through it, so
    // it is caught first.
    if (std::isnan(cosine)) {
        s.log.Add(line);
        return 0;
    }
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

// The frame angles of a bond vector v: X side sign, theta and phi.
void FrameOf(Session* s, const Point3& v, double& side, double& theta, double& phi) {
    // The arccos gives only 0 to 180 degrees and loses the sign of x; the side sign keeps it and
    // is multiplied into sin(theta) by R and RInverse.
    side = v.x < 0 ? -1 : 1;
    double r = std::sqrt(v.x * v.x + v.z * v.z);
    // A bond parallel to Y has no XZ part. With the small divisor v = (0, 2, 0) gives theta =
    // arccos(0) = 90 degrees and phi = 0, and R then leaves v where it is.
    if (r == 0) r = 0.0001;
    theta = s ? ArcCos(*s, v.z / r, "thetaG was set to 0.0") : std::acos(std::clamp(v.z / r, -1.0, 1.0));
    r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (r == 0) r = 0.0001;
    phi = s ? ArcCos(*s, v.y / r, "phiG was set to 0.0") : std::acos(std::clamp(v.y / r, -1.0, 1.0));
}

// The group as the lists and the membership table: `members` in list order.
void SetGroup(Session& s, std::vector<int> members, StringList list2) {
    // The group is held three ways that must agree: text in GroupMemberList, numbers in Members
    // and flags in InGroup. Change it through SetGroup or AppendToGroup. InGroup has MaxAtmNum + 1
    // places, because it is indexed by the atom number itself and place 0 is unused.
    Molecule& m = s.Mol;
    m.GroupMemberList.clear();
    m.GroupMemberList.reserve(members.size() + 1);
    for (int n : members) m.GroupMemberList.push_back(IntToStr(n));
    m.GroupMemberList2 = std::move(list2);
    GroupEditState& g = s.Group;
    g.InGroup.assign(size_t(std::max(m.MaxAtmNum, 0)) + 1, 0);
    for (int n : members)
        if (n >= 1 && n <= m.MaxAtmNum) g.InGroup[size_t(n)] = 1;
    // Moved last, since the text list and the flags above are both built from `members`.
    g.Members = std::move(members);
}

// An atom appended after the sorted list stays last.
void AppendToGroup(Session& s, int n) {
    s.Mol.GroupMemberList.push_back(IntToStr(n));
    s.Group.Members.push_back(n);
    if (n >= 1 && size_t(n) < s.Group.InGroup.size()) s.Group.InGroup[size_t(n)] = 1;
}

// The atoms 1..MaxAtmNum in text order split by `in`: those that hold into
// `members`, the others but a and b as text into `others`.
void SplitInTextOrder(const Molecule& m, const std::vector<char>& in, int a, int b, std::vector<int>& members,
                      StringList& others) {
    for (int k : NumbersInTextOrder(m.MaxAtmNum)) {
        if (in[size_t(k)]) members.push_back(k);
        else if (k != a && k != b) others.push_back(IntToStr(k));
    }
}

void FrameToState(Session& s, const GroupFrame& f) {
    s.Group.thetaG = f.theta;
    s.Group.phiG = f.phi;
    s.Group.kappaG = f.kappa;
    s.Group.SideX = f.sideX;
    s.Group.SideKappa = f.sideKappa;
}

// The values are matched to GroupFrame's members by position, so this order has to follow their
// declaration.
GroupFrame FrameFromState(const Session& s) {
    const GroupEditState& g = s.Group;
    return {g.thetaG, g.phiG, g.kappaG, g.SideX, g.SideKappa};
}

}  // namespace

// ---- the frame -------------------------------------------------------------------------------

Point3 GroupFrame::R(const Point3& q) const {
    // Two turns, theta about Y and then phi about X, carry the bond vector onto +Y. For v = (3, 4,
    // 0), theta is 90 degrees and cos(phi) is 0.8: the first turn gives (0, 4, 3), the second (0,
    // 5, 0).
    const double ct = std::cos(theta), st = std::sin(theta) * sideX, cp = std::cos(phi), sp = std::sin(phi);
    const double x1 = q.x * ct - q.z * st, z1 = q.x * st + q.z * ct;
    return {x1, q.y * cp + z1 * sp, -q.y * sp + z1 * cp};
}

// Undoes R by taking the turns back in reverse order, phi before theta; the other order would not
// return the starting point.
Point3 GroupFrame::RInverse(const Point3& q) const {
    const double ct = std::cos(theta), st = std::sin(theta) * sideX, cp = std::cos(phi), sp = std::sin(phi);
    const double y1 = q.y * cp - q.z * sp, z1 = q.y * sp + q.z * cp;
    return {q.x * ct + z1 * st, y1, -q.x * st + z1 * ct};
}

// A turn about Y, which is the bond after R, so y and the bond itself stay unchanged. It is meant
// for vectors already turned by R.
Point3 GroupFrame::K(const Point3& q) const {
    const double ck = std::cos(kappa), sk = std::sin(kappa) * sideKappa;
    return {q.x * ck + q.z * sk, q.y, -q.x * sk + q.z * ck};
}

Point3 GroupFrame::KInverse(const Point3& q) const {
    const double ck = std::cos(kappa), sk = std::sin(kappa) * sideKappa;
    return {q.x * ck - q.z * sk, q.y, q.x * sk + q.z * ck};
}

// Atom numbers start at 1 and the arrays at 0, so n may equal an array's size. The sizes are
// tested as well as MaxAtmNum because the three arrays may be shorter than the count.
bool IsModelAtom(const Molecule& m, int n) {
    return n >= 1 && n <= m.MaxAtmNum && size_t(n) <= m.AtomX.size() && size_t(n) <= m.AtomY.size() &&
           size_t(n) <= m.AtomZ.size();
}

Point3 ModelPosition(const Molecule& m, int n) {
    if (!IsModelAtom(m, n)) return {};
    const size_t i = size_t(n - 1);
    return {m.AtomX[i], m.AtomY[i], m.AtomZ[i]};
}

std::vector<int> NumbersInTextOrder(int max) {
    std::vector<int> out;
    if (max < 1) return out;
    out.reserve(size_t(max));
    // Preorder over the decimal digits: n, then n0..n9 and their descendants.
    std::vector<int> stack;
    // Digits go on the stack from 9 down so that the smallest comes off first. For max = 12 the
    // result is 1, 10, 11, 12, 2, 3 up to 9.
    for (int d = 9; d >= 1; --d)
        if (d <= max) stack.push_back(d);
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        out.push_back(n);
        // This only skips numbers too large to have descendants; the test against max below is the
        // exact one. The product is formed as long long because 10 * n + e can pass the int range
        // when max is near its limit.
        if (n <= (max - 9) / 10 + 1)
            for (int e = 9; e >= 0; --e) {
                const long long c = 10LL * n + e;
                if (c <= max) stack.push_back(int(c));
            }
    }
    return out;
}

// ---- the group search ------------------------------------------------------------------------

void FindGroupMember(Session& s, int a, int b) {
    Molecule& m = s.Mol;
    GroupEditState& g = s.Group;
    const int n = std::max(m.MaxAtmNum, 0);
    // One message is enough however many atoms lack a column, and it is only a warning: the search
    // still runs.
    for (int k = n; k >= 1; --k)
        if (ConRecColumn(m, k) < 0) {
            s.prompt().Message(kIsolatedAtomMessage);
            break;
        }
    g.GroupSearchFailed = false;

    // Atom numbers outside 1..MaxAtmNum (a damaged connectivity) are walked
    // too: the table reaches the largest number any row holds.
    int top = std::max({n, a, b});
    for (size_t r = 0; r < m.ConRec.size(); ++r)
        for (int p : m.ConRec[r]) top = std::max(top, p);
    // Pass stamps: an atom is a member, in the previous front, or already in
    // the next front of pass `j`.
    std::vector<char> member(size_t(top) + 1, 0);
    std::vector<int> previousPass(size_t(top) + 1, -1), nextPass(size_t(top) + 1, -1);
    auto valid = [&](int x) { return x >= 1 && x <= top; };

    std::vector<int> front, next;
    // With stamp 0, b counts as the front before pass 1, so the first atoms cannot lead back to
    // it. The group therefore leaves b out, and set-ups that move b append it.
    if (valid(b)) previousPass[size_t(b)] = 0;
    // The walk starts from the partners of b other than a, so the bond between a and b is never
    // crossed.
    for (size_t r = 1; r <= 8; ++r) {
        const int p = Partner(m, b, r);
        if (p != 0 && p != a && valid(p) && !member[size_t(p)]) {
            member[size_t(p)] = 1;
            front.push_back(p);
        }
    }
    int j = 0;
    while (true) {
        ++j;
        next.clear();
        for (int t : front)
            for (size_t r = 1; r <= 8; ++r) {
                const int p = Partner(m, t, r);
                if (p == 0) continue;
                // Reaching a from an atom other than b means a ring closes through the bond, and
                // the two sides cannot be moved apart. The search fails and the group ends up
                // empty.
                if (t != b && p == a) {
                    g.GroupSearchFailed = true;
                    s.log.Add("Selected atoms are in a cyclic structure or not connected.");
                    s.log.Add("Or there is an isolated atom which has no bond to other atoms.");
                }
                if (!valid(p) || nextPass[size_t(p)] == j || previousPass[size_t(p)] == j - 1 || member[size_t(p)])
                    continue;
                nextPass[size_t(p)] = j;
                next.push_back(p);
            }
        if (next.empty() || g.GroupSearchFailed) break;
        for (int p : next) member[size_t(p)] = 1;
        for (int t : front) previousPass[size_t(t)] = j;
        front.swap(next);
        // Each further pass needs at least one new atom, so a walk over the model's own atoms
        // needs no more than n passes.
        if (j > n) break;
    }
    if (j > n) s.log.Add("Escaped from Infinite Loop in Procedure FindGroupMember.");

    std::vector<int> members;
    StringList others;
    if (!g.GroupSearchFailed) {
        // Drops the places above MaxAtmNum that out-of-range numbers needed during the walk, so
        // only the model's atoms can enter the group.
        member.resize(size_t(n) + 1);
        SplitInTextOrder(m, member, a, b, members, others);
    }
    SetGroup(s, std::move(members), std::move(others));
}

// Takes all other atoms without following bonds, including any not connected to b.
// GroupMemberList2 receives the pair here, whereas FindGroupMember puts the atoms outside the
// group there and omits a and b.
void SelectAllButPair(Session& s, int a, int b) {
    const Molecule& m = s.Mol;
    std::vector<int> members;
    StringList pair;
    for (int k : NumbersInTextOrder(m.MaxAtmNum)) {
        if (k == a || k == b) pair.push_back(IntToStr(k));
        else members.push_back(k);
    }
    SetGroup(s, std::move(members), std::move(pair));
}

// ---- the set-ups -----------------------------------------------------------------------------

namespace {

void GroupOfBond(Session& s, int a, int b) {
    const Molecule& m = s.Mol;
    // A hydrogen at a is taken to have nothing else behind it, so the rest of the model counts as
    // the side of b and no walk is made.
    if (IsModelAtom(m, a) && size_t(a) <= m.AtomElement.size() && m.AtomElement[size_t(a - 1)] == "H")
        SelectAllButPair(s, a, b);
    else
        FindGroupMember(s, a, b);
}

}  // namespace

void SetupMoveGroupAlongBond(Session& s, int a, int b) {
    GroupOfBond(s, a, b);
    // The group excludes b, but b has to shift with it along the bond.
    AppendToGroup(s, b);
    CalcBondThetaPhi(s, a, b);
}

void SetupRotateGroupAroundBond(Session& s, int a, int b) {
    GroupOfBond(s, a, b);
    // Here b is not appended: it lies on the axis, and turning about the bond would leave it in
    // place.
    CalcBondThetaPhi(s, a, b);
}

void SetupMoveGroupWithAngleChange(Session& s, int a, int b, int c) {
    // The bond from b to c is the one that swings, so the group is the side of c, and c joins it.
    FindGroupMember(s, b, c);
    AppendToGroup(s, c);
    CalcBondThetaPhiKappa(s, a, b, c);
}

void SetupModifyBondLength(Session& s, int a, int b) {
    SetGroup(s, {b}, {});
    CalcBondThetaPhi(s, a, b);
}

void SetupModifyBondAngle(Session& s, int a, int b, int c) {
    SetGroup(s, {c}, {});
    CalcBondThetaPhiKappa(s, a, b, c);
}

void SetupModifyDihedralAngle(Session& s, int, int b, int c, int d) {
    // The dihedral turns about the bond from b to c and moves d alone; the first atom plays no
    // part in the set-up.
    SetGroup(s, {d}, {});
    CalcBondThetaPhi(s, b, c);
}

void CalcBondThetaPhi(Session& s, int a, int b) {
    // Starting from the stored frame keeps kappa and its side sign, which this set-up does not
    // compute.
    GroupFrame f = FrameFromState(s);
    FrameOf(&s, Sub(ModelPosition(s.Mol, b), ModelPosition(s.Mol, a)), f.sideX, f.theta, f.phi);
    FrameToState(s, f);
}

void CalcBondThetaPhiKappa(Session& s, int a, int b, int c) {
    GroupFrame f = FrameFromState(s);
    const Point3 pb = ModelPosition(s.Mol, b);
    FrameOf(&s, Sub(ModelPosition(s.Mol, c), pb), f.sideX, f.theta, f.phi);
    // Kappa can only be measured after theta and phi are known: a is first brought into the frame
    // with b at the origin and c on +Y.
    const Point3 u = f.R(Sub(ModelPosition(s.Mol, a), pb));
    // The sign makes K carry a to x = 0 on the +Z side. For u = (3, y, 4), cos(kappa) is 0.8 and
    // the sign -1, so K gives (0, y, 5).
    f.sideKappa = u.x > 0 ? -1 : 1;
    double r = std::sqrt(u.x * u.x + u.z * u.z);
    if (r == 0) r = 0.0001;
    f.kappa = ArcCos(s, u.z / r, "kappaG was set to 0.0");
    FrameToState(s, f);
}

// ---- Align Four Atoms ----------------------------------------------------------------------

void AlignFourAtoms(Session& s, int p1, int p2, int p3, int p4) {
    Molecule& m = s.Mol;
    // Atoms 1 to FirstMaxAtmNum form the first molecule and those above it the second, which is
    // the one that moves whichever pair was picked first.
    const int f = m.FirstMaxAtmNum;
    auto first = [&](int n) { return n >= 1 && n <= f && IsModelAtom(m, n); };
    auto second = [&](int n) { return n > f && IsModelAtom(m, n); };
    int a, b, c, d;
    double h;
    if (f > 0 && first(p1) && first(p2) && second(p3) && second(p4)) {
        a = p1, b = p2, c = p3, d = p4, h = 1.5;
    } else if (f > 0 && first(p3) && first(p4) && second(p1) && second(p2)) {
        a = p3, b = p4, c = p1, d = p2, h = -1.5;
    } else {
        s.log.Add("Atom1 and atom2 should be in the 1st molecule and");
        s.log.Add("atom3 and atom4 should be in the 2nd molecule, and vice versa.");
        s.FormPaint();
        return;
    }
    const Point3 pa = ModelPosition(m, a);
    GroupFrame r1, r2;
    FrameOf(nullptr, Sub(ModelPosition(m, b), pa), r1.sideX, r1.theta, r1.phi);
    const Point3 c1 = r1.R(Sub(ModelPosition(m, c), pa)), d1 = r1.R(Sub(ModelPosition(m, d), pa));
    FrameOf(nullptr, Sub(d1, c1), r2.sideX, r2.theta, r2.phi);
    // Takes a point into the frame of a and b, puts c at the origin and d on +Y, shifts by h and
    // turns back. With a at (0, 0, 0), b at (0, 1, 0) and c and d 1.2 apart, h = 1.5 puts c at (0,
    // 1.5, 0) and d at (0, 2.7, 0).
    auto place = [&](const Point3& p) {
        Point3 q = r2.R(Sub(r1.R(Sub(p, pa)), c1));
        q.y += h;
        return Add(pa, r1.RInverse(q));
    };
    // The frames, pa and c1 were computed beforehand, so overwriting c and d in this loop does not
    // disturb the atoms placed after them.
    for (int k = f + 1; k <= m.MaxAtmNum; ++k) {
        const Point3 p = place(ModelPosition(m, k));
        m.AtomX[size_t(k - 1)] = p.x;
        m.AtomY[size_t(k - 1)] = p.y;
        m.AtomZ[size_t(k - 1)] = p.z;
    }
    // The centre point goes through the same placement and so keeps its position relative to the
    // moved molecule.
    const Point3 centre = place({m.CenterPointX, m.CenterPointY, m.CenterPointZ});
    m.CenterPointX = centre.x;
    m.CenterPointY = centre.y;
    m.CenterPointZ = centre.z;
    OrientBondsOf(m, [f](int end) { return end > f; });
    s.FormPaint();
}

}  // namespace vx
