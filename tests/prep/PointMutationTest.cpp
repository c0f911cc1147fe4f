// Point mutation: the residue frame and the placement of a template, the
// order of a new residue's lines, the whole mutation of small peptides (chain
// ends, disulfides, refusals, protonation choices), the window's state, and
// mutations of real hydrogenated proteins measured against the geometry of
// the same residue types in another real protein.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "PdbToolsTestSupport.h"
#include "ProteinHydrogensTestSupport.h"
#include "TestSupport.h"
#include "prep/PointMutation.h"
#include "prep/ProteinHydrogens.h"
#include "common/FileText.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;
using namespace vxtest;
namespace fs = std::filesystem;

namespace {

double PmDist(MutPoint a, MutPoint b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

double PmAngle(MutPoint a, MutPoint b, MutPoint c) {
    const MutPoint u{a.x - b.x, a.y - b.y, a.z - b.z}, v{c.x - b.x, c.y - b.y, c.z - b.z};
    const double d = (u.x * v.x + u.y * v.y + u.z * v.z) / (PmDist(a, b) * PmDist(c, b));
    return std::acos(std::clamp(d, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

double PmDihedral(MutPoint a, MutPoint b, MutPoint c, MutPoint d) {
    const auto sub = [](MutPoint p, MutPoint q) { return MutPoint{p.x - q.x, p.y - q.y, p.z - q.z}; };
    const auto cross = [](MutPoint p, MutPoint q) {
        return MutPoint{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
    };
    const auto dot = [](MutPoint p, MutPoint q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
    const MutPoint b1 = sub(b, a), b2 = sub(c, b), b3 = sub(d, c);
    const MutPoint n1 = cross(b1, b2), n2 = cross(b2, b3);
    const double len = std::sqrt(dot(b2, b2));
    const MutPoint m{b2.x / len, b2.y / len, b2.z / len};
    return std::atan2(dot(cross(n1, n2), m), dot(n1, n2)) * 180.0 / std::numbers::pi;
}

// The atoms of one residue (by chain and number) of a text, by trimmed name.
std::map<std::string, MutPoint> PmResidue(const StringList& text, const std::string& chain, const std::string& number) {
    std::map<std::string, MutPoint> out;
    for (const OutAtom& a : AtomsOf(text))
        if (a.Record == "ATOM" && a.Chain == chain && a.Number == number) out[Trim(a.Name)] = {a.X, a.Y, a.Z};
    return out;
}

std::vector<std::string> PmNames(const StringList& lines) {
    std::vector<std::string> names;
    for (const std::string& l : lines) names.push_back(Col(l, 2, 5));  // builder lines: " " + name
    return names;
}

// The largest distance of a point from the least-squares plane of them all.
double PmFlatness(const std::vector<MutPoint>& ring) {
    MutPoint c{};
    for (const MutPoint& p : ring) c = {c.x + p.x / double(ring.size()), c.y + p.y / double(ring.size()), c.z + p.z / double(ring.size())};
    // The normal: the direction of least spread (power iteration on
    // trace - covariance).
    double cv[3][3] = {};
    for (const MutPoint& p : ring) {
        const double d[3] = {p.x - c.x, p.y - c.y, p.z - c.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) cv[i][j] += d[i] * d[j];
    }
    const double tr = cv[0][0] + cv[1][1] + cv[2][2];
    double n[3] = {0.3, 0.5, 0.8};
    for (int it = 0; it < 500; ++it) {
        double m[3] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i] += ((i == j ? tr : 0) - cv[i][j]) * n[j];
        const double len = std::hypot(m[0], m[1], m[2]);
        for (int i = 0; i < 3; ++i) n[i] = m[i] / len;
    }
    double best = 0;
    for (const MutPoint& p : ring)
        best = std::max(best, std::abs((p.x - c.x) * n[0] + (p.y - c.y) * n[1] + (p.z - c.z) * n[2]));
    return best;
}

// A small peptide hydrogenated by the hydrogen adder.
StringList PmHydrogenated(const StringList& lines, const AddHOptions& o = {}) {
    ScriptedRun run;
    const AddHRun r = run(lines, o);
    EXPECT_EQ(r.Stop, AddHStop::Done);
    return r.Text;
}

std::string PmKey(const StringList& text, const std::string& chain, int number) {
    for (const OutAtom& a : AtomsOf(text))
        if (a.Record == "ATOM" && a.Chain == chain && a.Number == IntToStr(number))
            return a.Residue + " " + chain + FormatInt(number, 4);
    return {};
}

MutationOutcome PmMutate(const StringList& text, const std::string& key, const std::string& to, int rot = 0,
                         ProtonationChoice boxes = {}) {
    return MakeMutation(text, MutationRequest{key, to, rot, boxes});
}

}  // namespace

// ---- the frame ------------------------------------------------------------------------------

TEST(PointMutationFrame, TemplateOriginLandsOnCBAndYPointsAlongTheBond) {
    struct Case {
        MutPoint ca, cb, ha;
    } cases[] = {
        {{0, 0, 0}, {0.9, -0.8, 0.8}, {-0.5, -0.4, -0.8}},
        {{1, 2, 3}, {1, 3.53, 3}, {2, 2.3, 3.1}},           // CB straight above CA
        {{1, 2, 3}, {1, 2.2, 1.49}, {0.4, 2.9, 3.3}},       // dx = 0
        {{5, -4, 2}, {3.8, -4.7, 1.6}, {5.2, -3.1, 2.9}},   // CB at smaller x
    };
    for (const Case& c : cases) {
        const MutationFrame f = CalcThetaOmegaPhi(c.ca, c.cb, c.ha);
        const MutPoint o = PlaceTemplatePoint(f, c.ca, {0, 0, 0});
        EXPECT_NEAR(PmDist(o, c.cb), 0, 1e-9);
        const MutPoint up = PlaceTemplatePoint(f, c.ca, {0, 1, 0});
        EXPECT_NEAR(PmAngle(c.ca, c.cb, up), 180, 1e-6);
        // A template point keeps its distance from CB and its angle to CA.
        const MutPoint p = PlaceTemplatePoint(f, c.ca, {0.067, 0.445, 1.319});
        EXPECT_NEAR(PmDist(p, c.cb), std::hypot(0.067, 0.445, 1.319), 1e-9);
    }
    // HA on the CA-CB line: the turn is 60 - 90 degrees.
    const MutationFrame f = CalcThetaOmegaPhi({0, 0, 0}, {0, 1.5, 0}, {0, -1, 0});
    EXPECT_NEAR(f.Omega, -std::numbers::pi / 6, 1e-12);
    // A glycine's 2HA moves 0.4149 Angstrom out along CA->2HA.
    const MutPoint cb = CalcAngles4GLY({1, 1, 1}, {1.6, 1.8, 1.3});
    EXPECT_NEAR(PmDist(cb, {1, 1, 1}), std::hypot(0.6, 0.8, 0.3) + 0.4149, 1e-9);
    EXPECT_NEAR(PmAngle({1, 1, 1}, {1.6, 1.8, 1.3}, cb), 180, 1e-6);
}

TEST(PointMutationFrame, IdentityFrameWritesTheTemplateAsItStands) {
    MutationResidue r;
    r.H = {9, 9, 9};
    MutationFrame f;  // all angles 0, Ty 0, sign +1
    const StringList lines = BuildResidue(*FindSideChainTemplate("SER"), r, f, "A", " SER A  12    ", {});
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[5], "  OG  SER A  12       0.067   0.445   1.319");
}

// ---- the lines of a new residue ------------------------------------------------------------

TEST(PointMutationBuilder, LineOrderPerTargetAndChainEnds) {
    // Every row of each template is written in its group's order: the names
    // of every target as one table.
    const std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> names = {
        {"ALA", {{}, {"1HB ", "2HB ", "3HB "}}},
        {"SER", {{" OG "}, {"1HB ", "2HB ", " HG "}}},
        {"THR", {{" OG1", " CG2"}, {" HB ", " HG1", "1HG2", "2HG2", "3HG2"}}},
        {"TRP",
         {{" CG ", " CD1", " CD2", " NE1", " CE2", " CE3", " CZ2", " CZ3", " CH2"},
          {"1HB ", "2HB ", " HD1", " HE1", " HE3", " HZ2", " HZ3", " HH2"}}},
        {"TYR",
         {{" CG ", " CD1", " CD2", " CE1", " CE2", " CZ ", " OH "},
          {"1HB ", "2HB ", " HD1", " HD2", " HE1", " HE2", " HH "}}},
        {"VAL", {{" CG1", " CG2"}, {" HB ", "1HG1", "2HG1", "3HG1", "1HG2", "2HG2", "3HG2"}}},
        {"ILE",
         {{" CG1", " CG2", " CD1"}, {" HB ", "1HG1", "2HG1", "1HG2", "2HG2", "3HG2", "1HD1", "2HD1", "3HD1"}}},
        {"HIS", {{" CG ", " ND1", " CD2", " CE1", " NE2"}, {"1HB ", "2HB ", " HD1", " HD2", " HE1", " HE2"}}},
    };
    MutationResidue r;
    for (const auto& [res, groups] : names) {
        const StringList lines = BuildResidue(*FindSideChainTemplate(res), r, {}, "A", " XXX A   1    ", {});
        std::vector<std::string> want = {" N  ", " CA ", " C  ", " O  ", " CB "};
        want.insert(want.end(), groups.first.begin(), groups.first.end());
        want.insert(want.end(), {" H  ", " HA "});
        want.insert(want.end(), groups.second.begin(), groups.second.end());
        EXPECT_EQ(PmNames(lines), want) << res;
    }
    // Line counts of an inner residue, each target.
    const std::map<std::string, size_t> counts = {
        {"ALA", 10}, {"ARG", 24}, {"ASN", 14}, {"ASP", 12}, {"CYS", 11}, {"GLN", 17}, {"GLU", 15},
        {"GLY", 7},  {"HIS", 18}, {"ILE", 19}, {"LEU", 19}, {"LYS", 22}, {"MET", 17}, {"PHE", 20},
        {"PRO", 14}, {"SER", 11}, {"THR", 14}, {"TRP", 24}, {"TYR", 21}, {"VAL", 16}};
    for (const char* t : MutationTargets()) EXPECT_EQ(BuildResidue(*FindSideChainTemplate(t), r, {}, "A", "", {}).size(), counts.at(t)) << t;

    // Chain ends and a former proline, for a few targets.
    struct End {
        const char* to;
        const char* orig;
        bool oxt, hxt;
        int amine;  // N-terminal hydrogens present (0: inner residue)
        std::vector<std::string> want;
    } ends[] = {
        {"ALA", "A", true, true, 0,
         {" N  ", " CA ", " C  ", " O  ", " CB ", " OXT", " H  ", " HA ", "1HB ", "2HB ", "3HB ", " HXT"}},
        {"GLY", "A", true, false, 3, {" N  ", " CA ", " C  ", " O  ", " OXT", "1H  ", "2H  ", "3H  ", "1HA ", "2HA "}},
        {"SER", "P", false, false, 0, {" N  ", " CA ", " C  ", " O  ", " CB ", " OG ", " H  ", " HA ", "1HB ", "2HB ", " HG "}},
        {"VAL", "P", false, false, 2,
         {" N  ", " CA ", " C  ", " O  ", " CB ", " CG1", " CG2", "1H  ", "2H  ", "3H  ", " HA ", " HB ", "1HG1",
          "2HG1", "3HG1", "1HG2", "2HG2", "3HG2"}},
        {"TYR", "P", false, false, 1,
         {" N  ", " CA ", " C  ", " O  ", " CB ", " CG ", " CD1", " CD2", " CE1", " CE2", " CZ ", " OH ", "1H  ",
          "2H  ", " HA ", "1HB ", "2HB ", " HD1", " HD2", " HE1", " HE2", " HH "}},
        {"PRO", "A", true, true, 0,
         {" N  ", " CA ", " C  ", " O  ", " CB ", " CG ", " CD ", " OXT", " HA ", "1HB ", "2HB ", "1HG ", "2HG ",
          "1HD ", "2HD ", " HXT"}},
    };
    for (const End& e : ends) {
        MutationResidue t;
        t.ProCD = {7, 7, 7};
        if (e.oxt) t.OXT = MutPoint{1, 1, 1};
        if (e.hxt) t.HXT = MutPoint{2, 2, 2};
        if (e.amine >= 1) t.H1 = MutPoint{3, 3, 3};
        if (e.amine >= 2) t.H2 = MutPoint{4, 4, 4};
        if (e.amine >= 3) t.H3 = MutPoint{5, 5, 5};
        const StringList lines = BuildResidue(*FindSideChainTemplate(e.to), t, {}, e.orig, " XXX A   1    ", {});
        EXPECT_EQ(PmNames(lines), e.want) << e.to << " from " << e.orig;
        // A former proline's added amide hydrogen stands at ProCD.
        if (std::string(e.orig) == "P") {
            for (const std::string& l : lines)
                if (Col(l, 2, 5) == (e.amine == 0 ? " H  " : e.amine == 1 ? "2H  " : "3H  ")) {
                    EXPECT_EQ(Col(l, 20, 43), "   7.000   7.000   7.000");
                }
        }
    }
}

TEST(PointMutationBuilder, ProlineTargetDropsTheAmineHydrogenNearestItsCD) {
    // With the identity frame the new CD stands at its template point.
    const MutPoint cd{2.052, -0.759, -1.103};
    const auto near = [&](double d) { return MutPoint{cd.x + d, cd.y, cd.z}; };
    struct Case {
        std::vector<std::optional<MutPoint>> h;  // 1H, 2H, 3H
        std::vector<std::string> want;           // written "name@x"
    } cases[] = {
        {{near(1), near(2), near(3)}, {"1H  @4.052", "2H  @5.052"}},
        {{near(3), near(1), near(2)}, {"1H  @5.052", "2H  @4.052"}},
        {{near(2), near(3), near(1)}, {"1H  @4.052", "2H  @5.052"}},
        {{near(1), near(1), near(3)}, {}},                      // shared smallest distance
        {{near(1), near(2), std::nullopt}, {"1H  @4.052"}},
        {{near(12), near(11), std::nullopt}, {}},              // nearer one 10 Angstrom away or more
        {{near(1), std::nullopt, std::nullopt}, {}},
    };
    for (const Case& c : cases) {
        MutationResidue r;
        r.H1 = c.h[0], r.H2 = c.h[1], r.H3 = c.h[2];
        std::vector<std::string> got;
        for (const std::string& l : BuildResidue(*FindSideChainTemplate("PRO"), r, {}, "A", " PRO A   1    ", {}))
            if (Col(l, 3, 3) == "H" && Col(l, 4, 5) == "  ") got.push_back(Col(l, 2, 5) + "@" + Trim(Col(l, 20, 27)));
        EXPECT_EQ(got, c.want);
    }
}

TEST(PointMutationBuilder, ProtonationBoxesDropOnlyTheirRow) {
    struct Case {
        const char* to;
        ProtonationChoice boxes;
        std::string gone;  // the row left out ("" none)
    } cases[] = {
        {"ARG", {false, true, true, true}, ""},     {"ARG", {false, true, true, false}, "2HH1"},
        {"ASP", {true, true, true, true}, ""},      {"ASP", {false, true, true, true}, " HD2"},
        {"GLU", {true, false, false, false}, ""},   {"GLU", {false, true, true, true}, " HE2"},
        {"HIS", {false, true, false, false}, ""},   {"HIS", {true, false, true, true}, " HE2"},
        {"LYS", {false, false, true, false}, ""},   {"LYS", {true, true, false, true}, "3HZ "},
    };
    MutationResidue r;
    for (const Case& c : cases) {
        const SideChainTemplate& t = *FindSideChainTemplate(c.to);
        const StringList all = BuildResidue(t, r, {}, "A", "", {true, true, true, true});
        const StringList got = BuildResidue(t, r, {}, "A", "", c.boxes);
        StringList want;
        for (const std::string& l : all)
            if (Col(l, 2, 5) != c.gone) want.push_back(l);
        EXPECT_EQ(got, want) << c.to << " without " << c.gone;
        EXPECT_EQ(all.size() - got.size(), c.gone.empty() ? 0u : 1u) << c.to;
    }
}

// ---- the whole mutation on small peptides --------------------------------------------------

TEST(PointMutationRun, MiddleAndLastResidueRenumberAndKeepTheRest) {
    StringList in = Peptide({{"GLY"}, {"LYS"}, {"SER"}, {"ALA", {"OXT"}}});
    in.push_back(PepTerLine(30, "ALA", "A", 4));
    in.push_back(AtomLine("HETATM", 31, "O", "HOH", "W", 1, 9, 9, 9));
    const StringList h = PmHydrogenated(in);
    // Middle residue: LYS 2 to ALA shifts every later serial by the lost atoms.
    const MutationOutcome mid = PmMutate(h, PmKey(h, "A", 2), "ALA");
    ASSERT_EQ(mid.Stop, MutationStop::Done) << mid.Message;
    const std::vector<OutAtom> before = AtomsOf(h), after = AtomsOf(mid.Lines);
    const size_t lysAtoms = size_t(std::count_if(before.begin(), before.end(), [](const OutAtom& a) { return a.Number == "2"; }));
    EXPECT_EQ(before.size() - after.size(), lysAtoms - 10);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].Serial, int(i + 1));
    EXPECT_EQ(HydrogenNames(mid.Lines, "2"), (std::vector<std::string>{"H", "HA", "1HB", "2HB", "3HB"}));
    // The other residues unchanged but for their serials.
    for (const char* number : {"1", "3", "4"}) EXPECT_EQ(PmResidue(mid.Lines, "A", number).size(), PmResidue(h, "A", number).size());
    EXPECT_EQ(mid.Lines.back(), "END");

    // Last residue of the chain: a new TER with the new name follows it, the water after.
    const MutationOutcome last = PmMutate(h, PmKey(h, "A", 4), "GLY");
    ASSERT_EQ(last.Stop, MutationStop::Done) << last.Message;
    std::vector<std::string> tail;
    for (const OutAtom& a : AtomsOf(last.Lines))
        if (a.Number == "4" || a.Record != "ATOM") tail.push_back(a.Record + ":" + Trim(a.Name) + ":" + a.Residue);
    EXPECT_EQ(tail, (std::vector<std::string>{"ATOM:N:GLY", "ATOM:CA:GLY", "ATOM:C:GLY", "ATOM:O:GLY", "ATOM:OXT:GLY",
                                              "ATOM:H:GLY", "ATOM:1HA:GLY", "ATOM:2HA:GLY", "TER::GLY", "HETATM:O:HOH"}));
}

TEST(PointMutationRun, HeaderRemarkSsbondAndAnOutsideName) {
    StringList in = {"HEADER    TEST", "REMARK   1 BEFORE"};
    for (const std::string& l : PmHydrogenated(Peptide({{"ALA"}, {"LYS"}, {"ALA"}}))) {
        if (Col(l, 1, 4) != "ATOM") continue;
        if (Trim(Col(l, 23, 26)) == "2" && in.back().rfind("REMARK", 0) != 0 && Col(in.back(), 18, 20) == "ALA")
            in.push_back("REMARK   2 BETWEEN");
        in.push_back(l);
    }
    in.push_back("REMARK   3 AFTER");
    const MutationOutcome o = PmMutate(in, PmKey(in, "A", 2), "ALA");
    ASSERT_EQ(o.Stop, MutationStop::Done) << o.Message;
    std::vector<std::string> others;
    for (const std::string& l : o.Lines)
        if (Col(l, 1, 4) != "ATOM") others.push_back(l);
    EXPECT_EQ(others, (std::vector<std::string>{"REMARK   1 BEFORE", "REMARK   2 BETWEEN", "HEADER    TEST",
                                                 "REMARK   3 AFTER", "END"}));
    // A "To" outside the twenty leaves the residue out and saves the rest.
    const MutationOutcome none = PmMutate(in, PmKey(in, "A", 2), "XYZ");
    ASSERT_EQ(none.Stop, MutationStop::Done);
    EXPECT_TRUE(PmResidue(none.Lines, "A", "2").empty());
    EXPECT_EQ(PmResidue(none.Lines, "A", "3").size(), PmResidue(in, "A", "3").size());
}

TEST(PointMutationRun, GlycineAndProlineAsOldResidue) {
    const StringList h = PmHydrogenated(Peptide({{"ALA"}, {"GLY"}, {"PRO"}, {"ALA"}}));
    // Glycine to glycine: both alpha hydrogens come back where they were.
    const MutationOutcome g = PmMutate(h, PmKey(h, "A", 2), "GLY");
    ASSERT_EQ(g.Stop, MutationStop::Done) << g.Message;
    const auto oldG = PmResidue(h, "A", "2"), newG = PmResidue(g.Lines, "A", "2");
    for (const char* n : {"1HA", "2HA", "N", "CA", "H"}) EXPECT_LE(PmDist(oldG.at(n), newG.at(n)), 0.002) << n;
    // Glycine to alanine: CB about a C-C bond from CA.
    const auto ala = PmResidue(PmMutate(h, PmKey(h, "A", 2), "ALA").Lines, "A", "2");
    EXPECT_NEAR(PmDist(ala.at("CA"), ala.at("CB")), PmDist(oldG.at("CA"), oldG.at("2HA")) + 0.4149, 0.002);
    // Proline to serine: one amide hydrogen, 0.67 of the way from N to the old CD.
    const auto oldP = PmResidue(h, "A", "3");
    const auto ser = PmResidue(PmMutate(h, PmKey(h, "A", 3), "SER").Lines, "A", "3");
    const MutPoint n = oldP.at("N"), cd = oldP.at("CD");
    EXPECT_LE(PmDist(ser.at("H"), {n.x + 0.67 * (cd.x - n.x), n.y + 0.67 * (cd.y - n.y), n.z + 0.67 * (cd.z - n.z)}), 0.001);
}

TEST(PointMutationRun, RefusalsLeaveNothingToSave) {
    const StringList h = PmHydrogenated(Peptide({{"ALA"}, {"LYS"}, {"ALA"}}));
    const std::string key = PmKey(h, "A", 2);
    const auto without = [&](const std::string& name) {
        StringList out;
        for (const std::string& l : h)
            if (!(Col(l, 18, 26) == key && Col(l, 13, 16) == name)) out.push_back(l);
        return out;
    };
    // An atom of the next residue among the residue's records: it would go
    // with the residue's old atoms.
    StringList split = h;
    for (size_t i = 0, seen = 0; i < split.size(); ++i)
        if (Col(split[i], 18, 26) == key && ++seen == 3) {
            const auto next = std::find_if(split.begin() + std::ptrdiff_t(i), split.end(), [&](const std::string& l) {
                return l.starts_with("ATOM") && Col(l, 18, 26) != key;
            });
            std::string moved = *next;
            split.erase(next);
            split.insert(split.begin() + std::ptrdiff_t(i), moved);
            break;
        }
    struct Case {
        StringList lines;
        MutationStop stop;
        std::string says;
    } cases[] = {
        {split, MutationStop::Refused, "must stand together"},
        {without(" HA "), MutationStop::NoAlphaHydrogen, "No Alpha Hydrogen"},
        {without(" O  "), MutationStop::Refused, "\" O  \""},
        {without(" CB "), MutationStop::Refused, "\" CB \""},
        {without(" H  "), MutationStop::Refused, "\" H  \""},
    };
    for (Case& c : cases) {
        const MutationOutcome o = PmMutate(c.lines, key, "PHE");
        EXPECT_EQ(o.Stop, c.stop) << c.says;
        EXPECT_NE(o.Message.find(c.says), std::string::npos) << o.Message;
        EXPECT_TRUE(o.Lines.empty());
    }
    // Two models: refused, naming the tool that splits them.
    StringList models = {"MODEL        1"};
    models.insert(models.end(), h.begin(), h.end() - 1);
    models.insert(models.end(), {"ENDMDL", "MODEL        2"});
    models.insert(models.end(), h.begin(), h.end() - 1);
    models.insert(models.end(), {"ENDMDL", "END"});
    const MutationOutcome m = PmMutate(models, key, "ALA");
    EXPECT_EQ(m.Stop, MutationStop::Refused);
    EXPECT_NE(m.Message.find("\"Extract MODEL\""), std::string::npos);
}

TEST(PointMutationRun, BridgedCysteineToAlanineCapsThePartner) {
    // CYS 2 bonded to CYS 5 by SSBOND and CONECT, a second bridge 6-7 stays.
    StringList pep = Peptide({{"ALA"}, {"CYS"}, {"ALA"}, {"ALA"}, {"CYS"}, {"CYS"}, {"CYS"}});
    // Move SG of 5 within bonding distance of SG of 2.
    const auto sgOf = [&](int number) -> std::string& {
        for (std::string& l : pep)
            if (Col(l, 13, 16) == " SG " && Trim(Col(l, 23, 26)) == IntToStr(number)) return l;
        throw std::runtime_error("no SG");
    };
    const MutPoint sg2{StrToFloat(Trim(Col(sgOf(2), 31, 38))), StrToFloat(Trim(Col(sgOf(2), 39, 46))),
                       StrToFloat(Trim(Col(sgOf(2), 47, 54)))};
    sgOf(5) = AtomLine("ATOM", StrToIntDef(Trim(Col(sgOf(5), 7, 11)), 0), "SG", "CYS", "A", 5, sg2.x + 2.03, sg2.y, sg2.z);
    StringList in = {"SSBOND   1 CYS A    2    CYS A    5", "SSBOND   2 CYS A    6    CYS A    7"};
    in.insert(in.end(), pep.begin(), pep.end());
    StringList h = PmHydrogenated(in);
    // The adder keeps neither bridge as CONECT: give one the records a file would carry.
    std::string s2, s5;
    for (const std::string& l : h) {
        if (Col(l, 13, 16) != " SG ") continue;
        if (Trim(Col(l, 23, 26)) == "2") s2 = Col(l, 7, 11);
        if (Trim(Col(l, 23, 26)) == "5") s5 = Col(l, 7, 11);
    }
    for (const bool withConect : {true, false}) {
        StringList file = h;
        if (withConect) file.insert(file.end() - 1, {"CONECT" + s2 + s5, "CONECT" + s5 + s2});
        const MutationOutcome o = PmMutate(file, PmKey(file, "A", 2), "ALA");
        ASSERT_EQ(o.Stop, MutationStop::Done) << o.Message;
        std::vector<std::string> ssbond, conect;
        for (const std::string& l : o.Lines) {
            if (Col(l, 1, 6) == "SSBOND") ssbond.push_back(l);
            if (Col(l, 1, 6) == "CONECT") conect.push_back(l);
        }
        EXPECT_EQ(ssbond, (std::vector<std::string>{"SSBOND   1 CYS A    6    CYS A    7"}));
        EXPECT_TRUE(conect.empty());
        // The partner (later in the file) ends with its new thiol hydrogen.
        const auto partner = PmResidue(o.Lines, "A", "5");
        const MutPoint sg5 = partner.at("SG");
        const MutPoint want{sg5.x + 0.64 * (sg2.x - sg5.x), sg5.y + 0.64 * (sg2.y - sg5.y), sg5.z + 0.64 * (sg2.z - sg5.z)};
        EXPECT_LE(PmDist(partner.at("HG"), want), 0.001);
        EXPECT_EQ(HydrogenNames(o.Lines, "5").back(), "HG");
        const std::vector<OutAtom> atoms = AtomsOf(o.Lines);
        for (size_t i = 0; i < atoms.size(); ++i) EXPECT_EQ(atoms[i].Serial, int(i + 1));
    }
}

TEST(PointMutationRun, RotationTurnsOnlyTheSideChainAboutCACB) {
    const StringList h = PmHydrogenated(Peptide({{"ALA"}, {"ALA"}, {"ALA"}}));
    const std::string key = PmKey(h, "A", 2);
    for (const char* to : {"TRP", "TYR", "VAL", "SER"}) {
        const auto base = PmResidue(PmMutate(h, key, to).Lines, "A", "2");
        const std::string first = Trim(FindSideChainTemplate(to)->Atoms[0].Name);
        const double d0 = PmDihedral(base.at("N"), base.at("CA"), base.at("CB"), base.at(first));
        for (const int rot : {-180, -90, 0, 90, 180}) {
            const auto turned = PmResidue(PmMutate(h, key, to, rot).Lines, "A", "2");
            double shift = PmDihedral(turned.at("N"), turned.at("CA"), turned.at("CB"), turned.at(first)) - d0;
            shift = std::remainder(shift - rot, 360.0);
            // The sense of the turn follows the direction of CA->CB; either
            // way the angle is the slider's.
            const double other = std::remainder(
                PmDihedral(turned.at("N"), turned.at("CA"), turned.at("CB"), turned.at(first)) - d0 + rot, 360.0);
            EXPECT_LE(std::min(std::abs(shift), std::abs(other)), 0.1) << to << " " << rot;
            for (const auto& [name, p] : base) {
                EXPECT_NEAR(PmDist(turned.at(name), turned.at("CB")), PmDist(p, base.at("CB")), 2e-3) << to << name;
                if (name == "N" || name == "C" || name == "O" || name == "HA" || name == "H" || name == "CB") {
                    EXPECT_LE(PmDist(turned.at(name), p), 1e-3) << to << name;
                }
            }
        }
        // The rings stay flat: largest distance of a ring atom from the
        // plane through the ring's centre with the smallest such distances.
        if (std::string(to) == "TRP" || std::string(to) == "TYR") {
            std::vector<MutPoint> ring;
            for (const auto& [name, p] : base)
                if (name != "CB" && name != "CA" && name != "N" && name != "C" && name != "O" && name[0] != 'H' &&
                    !std::isdigit(static_cast<unsigned char>(name[0])) && name != "OH")
                    ring.push_back(p);
            // The template's own ring, as written.
            std::vector<MutPoint> own;
            for (const SideChainAtom& t : FindSideChainTemplate(to)->Atoms)
                if (t.Heavy && std::string_view(t.Name) != " OH ") own.push_back({t.x, t.y, t.z});
            const double flat = PmFlatness(ring);
            EXPECT_NEAR(flat, PmFlatness(own), 0.002) << to;
            // The phenol ring is flat; the indole ring of the template is
            // bent by about 0.05 Angstrom, and placement keeps it so.
            EXPECT_LE(flat, std::string(to) == "TYR" ? 0.02 : 0.06) << to;
        }
    }
}

// ---- the window's state ----------------------------------------------------------------------

TEST(PointMutationForm, LoadProposeExecuteAndRefuse) {
    TempDir dir;
    Session s{dir.path()};
    LoadMenuTable(s.Menu);
    s.Load.CurrentFileName = "/models/shown.pdb";
    StringList pep = Peptide({{"ALA"}, {"LYS", {}, "A", 45}, {"ALA"}});
    const StringList h = PmHydrogenated(pep);
    const fs::path in = dir.path() / "1abc.pdb";
    WriteText(in, JoinLines(h, "\n"));
    MutationForm f;
    f.Open(s);
    EXPECT_FALSE(s.Menu.Enabled("PointMutation1"));
    s.scripted().fileNames = {in.string()};
    f.Button1Click(s);
    ASSERT_TRUE(f.isAcceptable);
    EXPECT_TRUE(f.Button2Enabled && f.ListsEnabled);
    EXPECT_EQ(f.ResList, (StringList{"ALA A   1", "LYS A  45", "ALA A   3"}));
    EXPECT_EQ(f.Edit1, "1abc_A1A");
    f.Mutate = "LYS A  45";
    f.ComboBoxChange();
    EXPECT_EQ(f.Edit1, "1abc_K45A");
    EXPECT_EQ(f.TL, " ALA A  45    ");
    f.To = "TRP";
    f.ComboBoxChange();
    EXPECT_EQ(f.Edit1, "1abc_K45W");
    f.ScrollBar1Change(-35);
    EXPECT_EQ(f.Edit2, "-35");
    EXPECT_EQ(f.RotNANB, -35);
    const fs::path out = dir.path() / "1abc_K45W.pdb";
    s.scripted().fileNames = {out.string()};
    f.Button2Click(s);
    EXPECT_EQ(s.scripted().dialogs.back(), "Save As PDB|" + out.string());
    EXPECT_EQ(s.log.Lines().back(), "*** Point Mutation : Done");
    StringList written;
    ASSERT_TRUE(LoadLines(out, written));
    EXPECT_EQ(HydrogenNames(written, "45").back(), "HH2");
    EXPECT_EQ(s.Load.CurrentFileName, "/models/shown.pdb");
    // A second mutation of the same input; No to the overwrite question.
    s.scripted().fileNames = {out.string()};
    f.Button2Click(s);
    EXPECT_EQ(s.log.Lines().back(), "*** Point Mutation : Canceled");
    // A residue without its alpha hydrogen: the box, nothing saved, the
    // lists of a "Verbose" run in Work/ under the program folder.
    s.Menu.SetChecked("Verbose1", true);
    std::erase_if(f.WholePDB, [](const std::string& l) { return Col(l, 13, 16) == " HA " && Col(l, 23, 26) == "  45"; });
    const size_t dialogs = s.scripted().dialogs.size();
    f.Button2Click(s);
    EXPECT_EQ(s.scripted().messages.back(), "WARNING : No Alpha Hydrogen\r\nAdd Hydrogen Atoms Before Point Mutation.");
    EXPECT_EQ(s.scripted().dialogs.size(), dialogs);
    for (const char* dump : {"PDBPart1.txt", "AfterMutation.txt", "PDBPart2.txt"})
        EXPECT_TRUE(fs::exists(dir.path() / "Work" / dump)) << dump;
    EXPECT_TRUE(f.Button1Enabled && f.Button2Enabled);
    f.FormClose(s);
    EXPECT_TRUE(s.Menu.Enabled("PointMutation1"));

    // Refused inputs: each check with its message, lists disabled.
    struct Bad {
        std::string text;
        std::string says;
    } bad[] = {
        {"HETATM    1  O   HOH     1       0.000   0.000   0.000\n", "*** No ATOM Record ***"},
        {JoinLines(Peptide({{"ALA"}}), "\n"), "WARNING : No Alpha Hydrogen"},
        {AtomLine("ATOM", 1, "HB2", "ALA", "A", 1, 0, 0, 0) + "\n" + JoinLines(h, "\n"), "Name field of ATOM record"},
        {AtomLine("ATOM", 1, "N", "ALA", "A", 1, 0, 0, 0, 'A') + "\n" + JoinLines(h, "\n"), "Alternate Locations"},
        {"MODEL 1\n" + JoinLines(h, "\n") + "\nENDMDL\nMODEL 2\n" + JoinLines(h, "\n") + "\nENDMDL\n", "Extract MODEL"},
    };
    for (const Bad& b : bad) {
        Session t{dir.path()};
        const fs::path p = dir.path() / "bad.pdb";
        WriteText(p, b.text);
        t.scripted().fileNames = {p.string()};
        MutationForm g;
        g.Button1Click(t);
        EXPECT_FALSE(g.isAcceptable) << b.says;
        EXPECT_FALSE(g.Button2Enabled || g.ListsEnabled);
        std::string said = JoinLines(t.log.Lines(), "\n");
        for (const std::string& m : t.scripted().messages) said += "\n" + m;
        EXPECT_NE(said.find(b.says), std::string::npos) << said;
    }
}

// ---- real proteins ----------------------------------------------------------------------------

namespace {

// A real file's first model, alternate location blank or A, without its own
// hydrogens, hydrogenated by the adder (cached per file).
const StringList& PmRealHydrogenated(const std::string& name) {
    static std::map<std::string, StringList> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    StringList lines, in;
    const fs::path p = PdbToolsShared("pdb/" + name);
    if (!p.empty() && LoadLines(p, lines)) {
        for (std::string l : lines) {
            if (l.rfind("ENDMDL", 0) == 0) break;
            if (l.rfind("ATOM  ", 0) == 0) {
                if (l.size() < 54 || (l[16] != ' ' && l[16] != 'A')) continue;
                if (l.size() >= 78 && Trim(l.substr(76, 2)) == "H") continue;
                l[16] = ' ';
            } else if (l.rfind("ANISOU", 0) == 0 || l.rfind("MODEL", 0) == 0) {
                continue;
            } else if (l.rfind("HETATM", 0) == 0 && l.size() > 16) {
                if (l[16] != ' ' && l[16] != 'A') continue;
                l[16] = ' ';
            }
            in.push_back(l);
        }
        ScriptedRun run;
        AddHRun r = run(in);
        if (r.Stop == AddHStop::Done) lines = std::move(r.Text);
        else lines.clear();
    } else {
        lines.clear();
    }
    return cache[name] = std::move(lines);
}

// Bonds and angles of a residue's atoms (bonded: heavy pairs under 1.9
// Angstrom, pairs with one hydrogen under 1.3).
struct PmGeometry {
    std::map<std::string, std::vector<double>> Bonds, Angles;  // "A-B" names sorted, "A-B-C" ends sorted
};

bool PmIsH(const std::string& a) {
    return a[0] == 'H' || (std::isdigit(static_cast<unsigned char>(a[0])) && a.size() > 1 && a[1] == 'H');
}

bool PmBonded(const std::string& a, const std::string& b, double d) {
    const bool ha = PmIsH(a), hb = PmIsH(b);
    if (ha && hb) return false;
    return d < ((ha || hb) ? 1.3 : 1.9);
}

std::string PmPair(std::string a, std::string b) { return a < b ? a + "-" + b : b + "-" + a; }
std::string PmTriple(std::string a, const std::string& b, std::string c) {
    if (c < a) std::swap(a, c);
    return a + "-" + b + "-" + c;
}

void PmMeasure(const std::map<std::string, MutPoint>& res, PmGeometry& g, const std::set<std::string>& involve = {}) {
    std::vector<std::pair<std::string, MutPoint>> atoms(res.begin(), res.end());
    // With `involve` given: only bonds and angles that join one of those
    // atoms to one of the others.
    const auto counts = [&](std::initializer_list<std::string> names) {
        if (involve.empty()) return true;
        bool in = false, out = false;
        for (const std::string& n : names) (involve.contains(n) ? in : out) = true;
        return in && out;
    };
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j) {
            const double d = PmDist(atoms[i].second, atoms[j].second);
            if (PmBonded(atoms[i].first, atoms[j].first, d) && counts({atoms[i].first, atoms[j].first}))
                g.Bonds[PmPair(atoms[i].first, atoms[j].first)].push_back(d);
        }
    for (size_t b = 0; b < atoms.size(); ++b)
        for (size_t a = 0; a < atoms.size(); ++a)
            for (size_t c = a + 1; c < atoms.size(); ++c) {
                if (a == b || c == b) continue;
                const auto& [na, pa] = atoms[a];
                const auto& [nb, pb] = atoms[b];
                const auto& [nc, pc] = atoms[c];
                if (!PmBonded(na, nb, PmDist(pa, pb)) || !PmBonded(nb, nc, PmDist(pb, pc))) continue;
                if (!counts({na, nb, nc})) continue;
                g.Angles[PmTriple(na, nb, nc)].push_back(PmAngle(pa, pb, pc));
            }
}

double PmMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The residues of a text by type: "chain|number" keys.
std::map<std::string, std::vector<std::string>> PmResiduesByType(const StringList& text) {
    std::map<std::string, std::vector<std::string>> out;
    std::set<std::string> seen;
    for (const OutAtom& a : AtomsOf(text))
        if (a.Record == "ATOM" && seen.insert(a.Chain + "|" + a.Number).second) out[a.Residue].push_back(a.Chain + "|" + a.Number);
    return out;
}

}  // namespace

TEST(PointMutationRealFiles, NewSideChainsMatchTheGeometryOfAnotherProtein) {
    const StringList& fixture = PmRealHydrogenated("1DRF.pdb");
    const StringList& reference = PmRealHydrogenated("7DDO.pdb");
    if (fixture.empty() || reference.empty()) GTEST_SKIP() << "shared data pdb/1DRF.pdb or pdb/7DDO.pdb absent";
    const auto refTypes = PmResiduesByType(reference);
    const auto fixTypes = PmResiduesByType(fixture);
    // Four alanines and six glycines of the fixture, from inside the chain.
    std::vector<std::string> sites;
    for (const char* type : {"ALA", "GLY"}) {
        const auto& list = fixTypes.at(type);
        for (size_t k = 1; k < list.size() && sites.size() < (std::string(type) == "ALA" ? 4u : 10u); ++k)
            sites.push_back(list[k]);
    }
    ASSERT_EQ(sites.size(), 10u);
    const std::set<std::string> kept = {"N", "CA", "C", "O", "H", "HA", "1HA", "CB", "OXT", "HXT", "1H", "2H", "3H"};
    for (const char* to : MutationTargets()) {
        const SideChainTemplate& t = *FindSideChainTemplate(to);
        // The same residue type in the reference protein.
        PmGeometry ref;
        for (const std::string& r : refTypes.at(to)) {
            const size_t bar = r.find('|');
            PmMeasure(PmResidue(reference, r.substr(0, bar), r.substr(bar + 1)), ref);
        }
        for (const std::string& site : sites) {
            const size_t bar = site.find('|');
            const std::string chain = site.substr(0, bar), number = site.substr(bar + 1);
            const std::string key = PmKey(fixture, chain, std::stoi(number));
            const MutationOutcome o = PmMutate(fixture, key, to, 0, {true, true, true, true});
            ASSERT_EQ(o.Stop, MutationStop::Done) << key << " " << o.Message;
            const auto oldRes = PmResidue(fixture, chain, number), newRes = PmResidue(o.Lines, chain, number);
            const std::string where = key + " to " + to;
            SCOPED_TRACE(where);
            // The backbone and alpha hydrogen stay.
            for (const char* n : {"N", "CA", "C", "O", "H"}) {
                if (std::string(n) == "H" && t.OwnAmideHydrogens) {
                    EXPECT_FALSE(newRes.contains("H"));
                } else {
                    EXPECT_LE(PmDist(oldRes.at(n), newRes.at(n)), 1e-3) << n;
                }
            }
            EXPECT_LE(PmDist(oldRes.count("HA") ? oldRes.at("HA") : oldRes.at("1HA"),
                             newRes.count("HA") ? newRes.at("HA") : newRes.at("1HA")), 1e-3) << where;
            // The template is rigid: its distances, CB included, as in the table (to print rounding).
            std::vector<std::pair<std::string, MutPoint>> local = {{"CB", {0, 0, 0}}};
            for (const SideChainAtom& a : t.Atoms) local.push_back({Trim(a.Name), {a.x, a.y, a.z}});
            if (!t.HasCB) local.erase(local.begin());
            for (size_t i = 0; i < local.size(); ++i)
                for (size_t j = i + 1; j < local.size(); ++j)
                    EXPECT_NEAR(PmDist(newRes.at(local[i].first), newRes.at(local[j].first)),
                                PmDist(local[i].second, local[j].second), 1.8e-3) << where << local[i].first << local[j].first;
            // Bonds and angles that join the new atoms to the kept ones (the
            // work of the placement; those inside the template are its data,
            // kept rigid above), against the reference median.
            std::set<std::string> fresh;
            for (const auto& [n, p] : newRes)
                if (!kept.contains(n) || n == "CB") fresh.insert(n);
            if (std::string(to) == "GLY") fresh = {"2HA"};
            // A proline's ring is not closed onto the old N: its template
            // stands as it is (rigidity above).
            if (t.OwnAmideHydrogens) continue;
            PmGeometry mine;
            PmMeasure(newRes, mine, fresh);
            for (const auto& [bond, v] : mine.Bonds) {
                // Every bond between heavy atoms has its like in the reference.
                const size_t dash = bond.find('-');
                const bool heavy = !PmIsH(bond.substr(0, dash)) && !PmIsH(bond.substr(dash + 1));
                if (!ref.Bonds.count(bond)) {
                    EXPECT_FALSE(heavy) << where << " bond " << bond << " not in the reference";
                    continue;
                }
                EXPECT_NEAR(v[0], PmMedian(ref.Bonds.at(bond)), 0.05) << where << " bond " << bond;
            }
            for (const auto& [angle, v] : mine.Angles) {
                // At CA, between the new CB (or 2HA) and N or HA; the angles
                // at CB are the template's, C-CA-CB follows the old 2HA of a
                // glycine.
                if (angle.find("-CA-") == std::string::npos || angle.rfind("C-", 0) == 0 ||
                    angle.find("-C", angle.size() - 2) != std::string::npos)
                    continue;
                ASSERT_TRUE(ref.Angles.count(angle)) << where << " " << angle;
                EXPECT_NEAR(v[0], PmMedian(ref.Angles.at(angle)), 5.0) << where << " angle " << angle;
            }
        }
    }
}

TEST(PointMutationRealFiles, ThreonineCarriesTheConfigurationOfRealThreonines) {
    const StringList& fixture = PmRealHydrogenated("1DRF.pdb");
    const StringList& reference = PmRealHydrogenated("7DDO.pdb");
    if (fixture.empty() || reference.empty()) GTEST_SKIP() << "shared data pdb/1DRF.pdb or pdb/7DDO.pdb absent";
    // The handedness at CB: sign of (CA-CB) . ((OG1-CB) x (CG2-CB)).
    const auto hand = [](const std::map<std::string, MutPoint>& r) {
        const MutPoint b = r.at("CB"), a = r.at("CA"), o = r.at("OG1"), g = r.at("CG2");
        const MutPoint u{a.x - b.x, a.y - b.y, a.z - b.z}, v{o.x - b.x, o.y - b.y, o.z - b.z},
            w{g.x - b.x, g.y - b.y, g.z - b.z};
        return u.x * (v.y * w.z - v.z * w.y) + u.y * (v.z * w.x - v.x * w.z) + u.z * (v.x * w.y - v.y * w.x) > 0;
    };
    int agree = 0, total = 0;
    const auto refTypes = PmResiduesByType(reference), fixTypes = PmResiduesByType(fixture);
    for (const std::string& r : refTypes.at("THR")) {
        const size_t bar = r.find('|');
        total += 1;
        agree += hand(PmResidue(reference, r.substr(0, bar), r.substr(bar + 1))) ? 1 : 0;
    }
    ASSERT_GT(total, 5);
    const bool realHand = agree * 2 > total;
    for (const std::string& site : fixTypes.at("ALA")) {
        const size_t bar = site.find('|');
        const std::string key = PmKey(fixture, site.substr(0, bar), std::stoi(site.substr(bar + 1)));
        const MutationOutcome o = PmMutate(fixture, key, "THR", 77);
        ASSERT_EQ(o.Stop, MutationStop::Done);
        EXPECT_EQ(hand(PmResidue(o.Lines, site.substr(0, bar), site.substr(bar + 1))), realHand) << key;
    }
}

TEST(PointMutationRealFiles, LoaderSeesTheOldBondsLessTheOldSideChainPlusTheNew) {
    const StringList& fixture = PmRealHydrogenated("1DRF.pdb");
    if (fixture.empty()) GTEST_SKIP() << "shared data pdb/1DRF.pdb absent";
    TempDir dir;
    const fs::path in = dir.path() / "1DRF_H.pdb";
    WriteText(in, JoinLines(fixture, "\r\n") + "\r\n");
    const PdbToolsStructure before = PdbToolsLoad(in);
    const auto types = PmResiduesByType(fixture);
    // The positions (in loader order) of one residue's atoms that the other
    // text does not have at the same place.
    const auto sideChain = [&](const StringList& text, const std::string& site, const StringList& other) {
        std::set<std::string> there;
        for (const OutAtom& a : AtomsOf(other))
            if (a.Record == "ATOM" && a.Chain + "|" + a.Number == site) there.insert(FormatFixed(a.X, 8, 3) + FormatFixed(a.Y, 8, 3) + FormatFixed(a.Z, 8, 3));
        std::set<int> out;
        int k = 0;
        for (const OutAtom& a : AtomsOf(text)) {
            if (a.Record == "TER") continue;
            if (a.Record == "ATOM" && a.Chain + "|" + a.Number == site &&
                !there.contains(FormatFixed(a.X, 8, 3) + FormatFixed(a.Y, 8, 3) + FormatFixed(a.Z, 8, 3)))
                out.insert(k);
            ++k;
        }
        return out;
    };
    const auto touching = [](const PdbToolsStructure& st, const std::set<int>& atoms) {
        int n = 0;
        for (const auto& [a, b] : st.Bonds) n += (atoms.contains(a) || atoms.contains(b)) ? 1 : 0;
        return n;
    };
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {{"LYS", "ALA"}, {"GLY", "PHE"}, {"ALA", "TRP"}, {"VAL", "TRP"}};
    for (const Case& c : cases) {
        const std::string site = types.at(c.from)[2];
        const size_t bar = site.find('|');
        const std::string key = PmKey(fixture, site.substr(0, bar), std::stoi(site.substr(bar + 1)));
        const MutationOutcome o = PmMutate(fixture, key, c.to);
        ASSERT_EQ(o.Stop, MutationStop::Done) << key;
        const fs::path out = dir.path() / "mutated.pdb";
        WriteText(out, JoinLines(o.Lines, "\r\n") + "\r\n");
        const PdbToolsStructure after = PdbToolsLoad(out);
        const std::set<int> oldSide = sideChain(fixture, site, o.Lines), newSide = sideChain(o.Lines, site, fixture);
        // A hydrogen of a neighbour that the new side chain comes nearer to
        // than its own atom (a clash) is bonded to the new atom instead.
        size_t switched = 0;
        for (const auto& [a, b] : after.Bonds)
            for (const auto& [h, other] : {std::pair{a, b}, std::pair{b, a}})
                switched += !newSide.contains(h) && newSide.contains(other) && after.Atoms[size_t(h)].Element == "H";
        EXPECT_EQ(after.Bonds.size(),
                  before.Bonds.size() - size_t(touching(before, oldSide)) + size_t(touching(after, newSide)) - switched)
            << key << " to " << c.to;
        for (const int a : newSide)
            EXPECT_TRUE(std::any_of(after.Bonds.begin(), after.Bonds.end(),
                                    [a](const std::pair<int, int>& b) { return b.first == a || b.second == a; }))
                << key << " to " << c.to << " atom " << a;
        EXPECT_EQ(after.Atoms.size(), before.Atoms.size() - oldSide.size() + newSide.size());
    }
}
