/*
 * Compares two molecules that lie one after the other in a single model, the first taking the
 * leading FirstMaxAtmNum atoms. DumpGeometry pairs their atoms, builds a partner table in which
 * the second molecule's bonds are translated from the first's, walks that table for chains of two,
 * three and four atoms, and writes the lengths, angles and torsions as a text report. Each step
 * needs the one before it, and a pairing that is not one to one ends the run before the table is
 * built. Atom positions count from 0, table entries and printed numbers from 1.
 */
#include "tools/GeometryDump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/FileText.h"
#include "model/CellGrid.h"
#include "model/Connectivity.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {

// Counts the atoms that have all three coordinates, so an index below it may go to Pos, which does
// no checking.
int Atoms(const Molecule& m) {
    return std::max(0, std::min<int>(m.MaxAtmNum, int(std::min({m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()}))));
}

// The value as its general decimal text keeps it: 15 significant digits.
double Round15(double v) {
    if (!std::isfinite(v)) return v;
    char buf[64];
    // 0.1 + 0.2 is held as 0.30000000000000004 and comes back as 0.3, so rounding noise in the
    // last places is less likely to show up later as a difference.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    double out = v;
    std::from_chars(buf, r.ptr, out);
    return out;
}

struct Vec {
    double x, y, z;
};
Vec Pos(const Molecule& m, int i) { return {m.AtomX[size_t(i)], m.AtomY[size_t(i)], m.AtomZ[size_t(i)]}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(Vec a) { return std::sqrt(Dot(a, a)); }

double Distance(const Molecule& m, int a, int b) { return Norm(Pos(m, a) - Pos(m, b)); }

// The angle at b; false when a or c coincides with b.
bool BondAngle(const Molecule& m, int a, int b, int c, double& out) {
    const Vec u = Pos(m, a) - Pos(m, b), v = Pos(m, c) - Pos(m, b);
    const double nu = Norm(u), nv = Norm(v);
    if (nu == 0 || nv == 0) return false;
    // Rounding can carry the cosine of a straight angle just past -1.
    const double cosine = std::clamp(Dot(u, v) / (nu * nv), -1.0, 1.0);
    out = std::acos(cosine) * 180 / kPi;
    return true;
}

// The torsion a-b-c-d in -180..180; false when a triple is collinear.
bool Dihedral(const Molecule& m, int a, int b, int c, int d, double& out) {
    const Vec A = Pos(m, a), B = Pos(m, b), C = Pos(m, c), D = Pos(m, d);
    // The two normals of the planes a-b-c and b-c-d; the angle between them is the size of the
    // torsion. With a at (1,0,0), b at the origin, c at (0,0,1) and d at (0,1,1) they are (0,-1,0)
    // and (1,0,0), so the size is 90.
    const Vec p = Cross(A - B, C - B), q = Cross(B - C, D - C);
    const double np = Norm(p), nq = Norm(q);
    if (np == 0 || nq == 0) return false;
    double cosine = Dot(p, q) / (np * nq);
    // Rounding can push the cosine just outside the range acos accepts, which would give NaN;
    // 1.0000000000000002 becomes 1 here.
    if (cosine < -1 || cosine > 1) cosine = std::round(cosine * 10) / 10;
    double angle = std::acos(cosine) * 180 / kPi;
    // The normals give only 0 to 180. The side on which d lies comes from this product: in the
    // example above it is +1, so the angle stays +90, and d at (0,-1,1) would give -90.
    if (Dot(Cross(A - B, D - C), C - B) < 0) angle = -angle;
    out = angle;
    return true;
}

// Which atom indices stand on each side of the pair list.
struct Sides {
    std::vector<char> First, Second;
    Sides(const AtomPairs& p, int n) : First(size_t(n), 0), Second(size_t(n), 0) {
        for (int i : p.First)
            if (i >= 0 && i < n) First[size_t(i)] = 1;
        for (int j : p.Second)
            if (j >= 0 && j < n) Second[size_t(j)] = 1;
    }
};

// Partner k (1..8) of index x in the table, 0 outside it.
int Partner(const ConnectivityTable& t, int row, int x) {
    const auto& r = t[size_t(row)];
    return x >= 0 && size_t(x) < r.size() ? r[size_t(x)] : 0;
}

bool OnSide(const std::vector<char>& side, int x) { return x >= 0 && size_t(x) < side.size() && side[size_t(x)]; }

// The walk shared by the three listings. For pair k the 1st molecule's atom
// A and its partner A2 are walked together: the 2nd molecule's partners are
// the 1st's translated through the pairs, so both walks meet the same rows.
// `visit(depth, first[], second[])` receives the chain of indices (from 0)
// once the chain has `depth` atoms.
template <class Visit>
void WalkChains(const Molecule& m, const AtomPairs& pairs, const ConnectivityTable& t, int depth, Visit&& visit) {
    const int n = Atoms(m);
    const Sides sides(pairs, n);
    for (size_t k = 0; k < pairs.First.size(); ++k) {
        const int a = pairs.First[k], a2 = pairs.Second[k];
        if (!OnSide(sides.First, a) || !OnSide(sides.Second, a2)) continue;
        for (int rk = 1; rk <= 8; ++rk) {
            const int b = Partner(t, rk, a), b2 = Partner(t, rk, a2);
            // b2 is 0 when the partner had no pair to translate to; it then becomes -1 and fails
            // the side test, so the chain is dropped for both molecules.
            if (b == 0 || !OnSide(sides.First, b - 1) || !OnSide(sides.Second, b2 - 1)) continue;
            if (depth == 2) {
                // A bond whose ends are both paired is met from each end, so 1-2 and 2-1 are
                // separate entries when each atom lists the other; longer chains are repeated in
                // reverse the same way.
                visit(std::array<int, 4>{a, b - 1, -1, -1}, std::array<int, 4>{a2, b2 - 1, -1, -1});
                continue;
            }
            for (int rl = 1; rl <= 8; ++rl) {
                const int c = Partner(t, rl, b - 1), c2 = Partner(t, rl, b2 - 1);
                // a is a position while b and c are atom numbers, hence a + 1. Without the last
                // test the walk would turn straight back along the bond it came by.
                if (c == 0 || c == b || c == a + 1) continue;
                if (!OnSide(sides.First, c - 1) || !OnSide(sides.Second, c2 - 1)) continue;
                if (depth == 3) {
                    visit(std::array<int, 4>{a, b - 1, c - 1, -1}, std::array<int, 4>{a2, b2 - 1, c2 - 1, -1});
                    continue;
                }
                for (int rm = 1; rm <= 8; ++rm) {
                    const int d = Partner(t, rm, c - 1), d2 = Partner(t, rm, c2 - 1);
                    // Leaving out a as well keeps a three-membered ring from giving a torsion that
                    // ends where it began.
                    if (d == 0 || d == c || d == b || d == a + 1) continue;
                    if (!OnSide(sides.First, d - 1) || !OnSide(sides.Second, d2 - 1)) continue;
                    visit(std::array<int, 4>{a, b - 1, c - 1, d - 1}, std::array<int, 4>{a2, b2 - 1, c2 - 1, d2 - 1});
                }
            }
        }
    }
}

template <class Value>
InternalCoordinates List(const Molecule& m, const AtomPairs& pairs, const ConnectivityTable& t, int depth,
                         Value&& value) {
    InternalCoordinates out;
    WalkChains(m, pairs, t, depth, [&](const std::array<int, 4>& one, const std::array<int, 4>& two) {
        double v1 = 0, v2 = 0;
        // A chain undefined in either molecule is dropped whole, which keeps Atoms, First and
        // Second the same length.
        if (!value(one, v1) || !value(two, v2)) return;
        std::array<int, 4> numbers{0, 0, 0, 0};
        for (int k = 0; k < depth; ++k) numbers[size_t(k)] = one[size_t(k)] + 1;
        out.Atoms.push_back(numbers);
        out.First.push_back(Round15(v1));
        out.Second.push_back(Round15(v2));
    });
    return out;
}

}  // namespace

// ---- pairs and the mapped table --------------------------------------------------------------

PairResult BuildAtomPairs(const Molecule& m, bool byConnectivity, double threshold) {
    PairResult r;
    const int n = Atoms(m);
    // f falls below FirstMaxAtmNum when the model has fewer usable atoms than the first molecule
    // claims, which both methods report as TooFew.
    const int f = std::clamp(m.FirstMaxAtmNum, 0, n);
    if (byConnectivity) {
        if (n - f < f || f < m.FirstMaxAtmNum) {
            r.Verdict = PairVerdict::TooFew;
            return r;
        }
        // Pairs by order alone: with f = 3 the pairs are 0-3, 1-4 and 2-5, and further atoms of
        // the second molecule stay unpaired.
        for (int i = 0; i < f; ++i) {
            r.Pairs.First.push_back(i);
            r.Pairs.Second.push_back(i + f);
        }
        return r;
    }
    if (f < m.FirstMaxAtmNum) {
        r.Verdict = PairVerdict::TooFew;
        return r;
    }
    bool twoPartners = false;
    // A threshold of zero or less, or an empty second molecule, finds no pairs, and for a first
    // molecule with atoms the count below then gives TooFew.
    if (threshold > 0 && f > 0 && n > f) {
        std::vector<int> second;
        second.reserve(size_t(n - f));
        for (int j = f; j < n; ++j) second.push_back(j);
        // The grid narrows the search to nearby atoms of the second molecule; the exact distance
        // test still decides.
        const CellGrid grid(m.AtomX, m.AtomY, m.AtomZ, second, threshold);
        std::vector<int> near;
        // Stops once there are more pairs than f, since the verdict is then TooMany whatever
        // follows.
        for (int i = 0; i < f && int(r.Pairs.First.size()) <= f; ++i) {
            near.clear();
            grid.ForEachNear(m.AtomX[size_t(i)], m.AtomY[size_t(i)], m.AtomZ[size_t(i)], [&](int j) {
                if (Distance(m, i, j) < threshold) near.push_back(j);
            });
            // Sorted so that the pair order does not depend on how the grid hands out its atoms.
            std::sort(near.begin(), near.end());
            if (near.size() > 1) twoPartners = true;
            for (int j : near) {
                r.Pairs.First.push_back(i);
                r.Pairs.Second.push_back(j);
            }
        }
    }
    const size_t count = r.Pairs.First.size();
    // The total alone can mislead: for f = 3, partner counts 2, 1, 0 also add up to 3, and
    // twoPartners tells that case from 1, 1, 1.
    if (count > size_t(f) || (count == size_t(f) && twoPartners)) {
        r.Verdict = PairVerdict::TooMany;
    } else if (count < size_t(f)) {
        r.Verdict = PairVerdict::TooFew;
    } else {
        // Every atom of the 1st molecule has one partner; two sharing one is a shortfall.
        std::vector<char> used(size_t(n), 0);
        for (int j : r.Pairs.Second) {
            // Positions 0 and 1 of the first molecule both pairing with position 5 lead here: the
            // total is right, yet one atom of the second is used twice.
            if (used[size_t(j)]) {
                r.Verdict = PairVerdict::TooFew;
                break;
            }
            used[size_t(j)] = 1;
        }
    }
    return r;
}

// The first molecule's columns are copied from the model and the paired atoms' columns are derived
// from them, so the second molecule's own connectivity is not read and a bond found only there is
// not listed.
ConnectivityTable BuildMappedConRec(const Molecule& m, const AtomPairs& pairs) {
    const int n = std::max(0, m.MaxAtmNum);
    ConnectivityTable t;
    for (auto& row : t) row.assign(size_t(n), 0);
    const int f = std::clamp(m.FirstMaxAtmNum, 0, n);
    // s(a): the partner of the first pair naming a.
    std::vector<int> partner(size_t(f), -1);
    for (size_t k = 0; k < pairs.First.size(); ++k) {
        const int a = pairs.First[k], j = pairs.Second[k];
        if (a >= 0 && a < f && j >= 0 && j < n && partner[size_t(a)] < 0) partner[size_t(a)] = j;
    }
    for (int a = 0; a < f; ++a) {
        const int col = ConRecColumn(m, a + 1);
        t[0][size_t(a)] = a + 1;
        for (size_t k = 1; k < 9; ++k) t[k][size_t(a)] = ConRecAt(m, k, col);
    }
    for (int a = 0; a < f; ++a) {
        const int s = partner[size_t(a)];
        if (s < 0) continue;
        t[0][size_t(s)] = s + 1;
        for (size_t k = 1; k < 9; ++k) {
            // The same slot k is filled for both molecules, which is what lets WalkChains step
            // through them together. With pairs 0-3, 1-4, 2-5, an entry 2 for position 0 names
            // position 1, whose partner is position 4, so position 3 gets entry 5.
            const int p = t[k][size_t(a)];
            // A partner outside the 1st molecule has no pair to translate to.
            t[k][size_t(s)] = p >= 1 && p <= f && partner[size_t(p - 1)] >= 0 ? partner[size_t(p - 1)] + 1 : 0;
        }
    }
    return t;
}

// ---- the three listings ----------------------------------------------------------------------

InternalCoordinates ListBonds(const Molecule& m, const AtomPairs& pairs, const ConnectivityTable& table) {
    return List(m, pairs, table, 2, [&](const std::array<int, 4>& x, double& v) {
        v = Distance(m, x[0], x[1]);
        return true;
    });
}

InternalCoordinates ListBondAngles(const Molecule& m, const AtomPairs& pairs, const ConnectivityTable& table) {
    return List(m, pairs, table, 3,
                [&](const std::array<int, 4>& x, double& v) { return BondAngle(m, x[0], x[1], x[2], v); });
}

InternalCoordinates ListDihedralAngles(const Molecule& m, const AtomPairs& pairs, const ConnectivityTable& table) {
    return List(m, pairs, table, 4,
                [&](const std::array<int, 4>& x, double& v) { return Dihedral(m, x[0], x[1], x[2], x[3], v); });
}

// ---- the report ----------------------------------------------------------------------------

std::string ShownReportPath(const std::string& path) {
    // A path of 65 characters is still shown whole; one of 66 loses its beginning and becomes 68
    // with the dots.
    return Utf8Length(path) > 65 ? "..." + LastCharacters(path, 65) : path;
}

double WrappedAngleDifference(double first, double second) {
    double d = first - second;
    // Takes the short way round the circle: 179 less -179 is 358 and becomes -2. Exactly 180
    // either way stays as it is.
    if (std::abs(d) > 180 && std::abs(d) <= 360) d += d > 0 ? -360 : 360;
    return d;
}

namespace {

const char* const kBlank = "   ";

// The fixed wording and column widths of one listing. DumpRule and DiffRule are the lengths of the
// dashed lines in the two report kinds, and SecondWidth is the column width of the second
// molecule's value.
struct Section {
    int Depth;
    const char* DumpHeader;
    const char* DiffHeader1;
    const char* DiffHeader2;
    int DumpRule, DiffRule;
    const char* Noun;  // "bond length", ...
    bool Wrap;
    int SecondWidth;
};

// ComposeGeometryReport picks a row by list number, so the order bonds, angles, dihedrals must
// stay. Wrap changes nothing for bond angles, which lie between 0 and 180 and so differ by 180 at
// most.
const Section kSections[3] = {
    {2, " Atom 1  -   Atom 2      Bond Length",
     " Atom 1  -   Atom 2      Bond Length    Bond Length   Difference",
     "of the 1st molecule      of the 1st     of the 2nd", 36, 64, "bond length", false, 15},
    {3, " Atom 1  -   Atom 2  -   Atom 3     Bond Angle",
     " Atom 1  -   Atom 2  -   Atom 3     Bond Angle     Bond Angle     Difference",
     "of the 1st molecule                 of the 1st     of the 2nd", 46, 76, "bond angle", true, 15},
    {4, " Atom 1  -   Atom 2  -   Atom 3  -   Atom 4    Dihedral Angle",
     " Atom 1  -   Atom 2  -   Atom 3  -   Atom 4    Dihedral Angle   Dihedral Angle   Difference",
     "of the 1st molecule                            of the 1st       of the 2nd", 61, 91, "dihedral angle", true, 18},
};

// The shared empty string outlives the call, so a number without an element can still be answered
// by reference.
const std::string& Element(const std::vector<std::string>& elements, int number) {
    static const std::string none;
    return number >= 1 && size_t(number) <= elements.size() ? elements[size_t(number - 1)] : none;
}

void AppendRightAligned(std::string& out, const std::string& text, size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

void AppendSection(StringList& out, const Section& sec, bool information, const std::vector<std::string>& elements,
                   const InternalCoordinates& list) {
    const std::string rule(size_t(information ? sec.DumpRule : sec.DiffRule), '-');
    if (information) {
        out.push_back(sec.DumpHeader);
    } else {
        out.push_back(sec.DiffHeader1);
        out.push_back(sec.DiffHeader2);
    }
    out.push_back(rule);
    // -1 means no difference above zero was seen, which picks the closing sentence.
    int largest = -1;
    double largestAbs = 0, largestDiff = 0;
    for (size_t e = 0; e < list.Atoms.size(); ++e) {
        std::string line;
        line.reserve(100);
        for (int k = 0; k < sec.Depth; ++k) {
            if (k > 0) line += "  -  ";
            const int number = list.Atoms[e][size_t(k)];
            AppendRightAligned(line, Element(elements, number), 2);
            AppendInt(line, number, 5);
        }
        AppendFixed(line, list.First[e], 15, 6);
        if (!information) {
            const double d = sec.Wrap ? WrappedAngleDifference(list.First[e], list.Second[e])
                                      : list.First[e] - list.Second[e];
            AppendFixed(line, list.Second[e], sec.SecondWidth, 6);
            AppendFixed(line, d, 15, 6);
            // Compared without sign but kept with it, first less second; of equal differences the
            // earliest chain is named.
            if (std::abs(d) > largestAbs) {
                largestAbs = std::abs(d);
                largestDiff = d;
                largest = int(e);
            }
        }
        out.push_back(std::move(line));
    }
    out.push_back(rule);
    if (information) return;
    if (largest >= 0) {
        std::string names;
        for (int k = 0; k < sec.Depth; ++k) {
            const int number = list.Atoms[size_t(largest)][size_t(k)];
            if (k > 0) names += "-";
            names += Element(elements, number) + IntToStr(number);
        }
        out.push_back("The largest difference in " + std::string(sec.Noun) + " : " + names + "    " +
                      FormatFixed(largestDiff, 10, 6));
    } else if (!list.Atoms.empty()) {
        out.push_back("    There is no difference in " + std::string(sec.Noun) + ".");
    } else {
        out.push_back("    No " + std::string(sec.Noun) + " to be compared.");
    }
    out.push_back(rule);
}

void AppendHead(StringList& out, const GeometryReportHead& h) {
    out.push_back(h.Information ? "*********** Geometrical Information Dump ***********"
                                : "*********** Geometrical Differences of the 1st and 2nd Molecule ***********");
    out.push_back(kBlank);
    // In the information form with pairing by connectivity no method line is written.
    if (!h.ByConnectivity) {
        out.push_back("Method1 : Corresponding atoms are determined by the approximity ");
        out.push_back(kBlank);
    } else if (!h.Information) {
        out.push_back("Method2 : Corresponding atoms are determined by the connectivity.");
        out.push_back(kBlank);
    }
    if (h.Information) {
        out.push_back("Molecule: " + ShownReportPath(h.FirstFile));
        out.push_back(kBlank);
        return;
    }
    out.push_back("Note that atom numbering systems may be different between two molecules.");
    out.push_back("In all case, atom numbering system of the 1st molecule is used in the list.");
    out.push_back(kBlank);
    out.push_back(std::string(75, '*'));
    out.push_back("1st molecule: " + ShownReportPath(h.FirstFile));
    out.push_back("2nd molecule: " + ShownReportPath(h.SecondFile));
    out.push_back(kBlank);
}

}  // namespace

GeometryReport ComposeGeometryReport(const GeometryReportHead& head, const std::vector<std::string>& elements,
                                     const InternalCoordinates& bonds, const InternalCoordinates& angles,
                                     const InternalCoordinates& dihedrals) {
    GeometryReport r;
    const InternalCoordinates* lists[3] = {&bonds, &angles, &dihedrals};
    bool* flags[3] = {&r.Bonds, &r.Angles, &r.Dihedrals};
    for (int k = 0; k < 3; ++k) {
        const InternalCoordinates& list = *lists[k];
        // Values are printed in pairs, so a list short of second values is left out and its flag
        // is not set here.
        if (list.Second.size() < list.First.size()) continue;
        // The heading is written together with the bond section, so it is missing when that
        // section is.
        if (k == 0) {
            AppendHead(r.Lines, head);
        } else {
            r.Lines.push_back(kBlank);
            r.Lines.push_back(kBlank);
        }
        AppendSection(r.Lines, kSections[k], head.Information, elements, list);
        *flags[k] = true;
    }
    return r;
}

void DumpGeometry(Session& s) {
    const Molecule& m = s.Mol;
    const bool byConnectivity = s.Load.Two.DumpDiffMode;
    const PairResult pairs = BuildAtomPairs(m, byConnectivity, s.Set.ApproximityCriteria4DumpDiff);
    if (pairs.Verdict == PairVerdict::TooMany) {
        s.prompt().Message("Warning: The number of atom pairs to be compared > MaxAtmNum");
        return;
    }
    if (pairs.Verdict == PairVerdict::TooFew) {
        s.prompt().Message("Warning : \nThe number of atom pairs within ApproximityCriteria4DumpDiff\n"
                           "is smaller than MaxAtmNum of the first molecule.");
        return;
    }
    const ConnectivityTable table = BuildMappedConRec(m, pairs.Pairs);
    GeometryReportHead head;
    head.Information = s.Load.Two.GeometricInformationMode;
    head.ByConnectivity = byConnectivity;
    head.FirstFile = s.Load.Two.FirstMoleculeFile;
    head.SecondFile = s.Load.Two.SecondMoleculeFile;
    const InternalCoordinates bonds = ListBonds(m, pairs.Pairs, table);
    const InternalCoordinates angles = ListBondAngles(m, pairs.Pairs, table);
    const InternalCoordinates dihedrals = ListDihedralAngles(m, pairs.Pairs, table);
    const GeometryReport report = ComposeGeometryReport(head, ToStrings(m.AtomElement), bonds, angles, dihedrals);
    if (!report.Bonds)
        s.prompt().Message("Warning: \nIf the two molecules are different,\nthe smaller one should be the 1st molecule.\n"
                           "If the two molecules are same,\nsuperimpose them as closely as possible.");
    if (!report.Complete()) {
        s.log.Add("### Geometry Comparison : Failed");
        return;
    }
    const std::filesystem::path current(s.Load.CurrentFileName);
    const std::string proposal = (current.parent_path() / (current.stem().string() + "_geom")).string();
    const std::string name = SaveFileNameAskingOverwrite(s.prompt(), "Save Geometrical Differences As Text File",
                                                         "Text file ( *.txt )|*.txt", proposal, "txt");
    // An empty name ends the command with nothing written and nothing logged.
    if (name.empty()) return;
    if (!SaveLines(name, report.Lines, "\r\n")) s.log.Add("Error : cannot write " + name);
}

}  // namespace vx
