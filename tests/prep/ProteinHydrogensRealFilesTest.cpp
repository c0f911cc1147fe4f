// Hydrogens added to real protein files: the count per residue and the
// directions of the backbone and beta hydrogens against Open Babel's
// "obabel -p 7.4" on the same ATOM records, the distance and angle of every
// added hydrogen measured from the written file, and the written file read
// back by the PDB loader with the bonds of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ProteinHydrogensTestSupport.h"
#include "TestSupport.h"
#include "prep/ProteinHydrogens.h"
#include "common/FileText.h"
#include "io/PdbLoader.h"
#include "session/MenuTable.h"
#include "session/Session.h"

using namespace vx;
using namespace vxtest;
namespace fs = std::filesystem;

namespace {

// Serves both as a position and as a direction in Angstrom; Sub(a, b) is the vector that leads
// from b to a.
struct V {
    double x = 0, y = 0, z = 0;
};
V Sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(V a) { return std::sqrt(Dot(a, a)); }
// The quotient is clamped because rounding can carry it just past 1 for parallel vectors, say to
// 1.0000000000000002, where acos gives NaN and a comparison with a limit fails. Both vectors must
// have a length above zero.
double AngleDeg(V u, V v) {
    return std::acos(std::clamp(Dot(u, v) / (Len(u) * Len(v)), -1.0, 1.0)) * 180 / std::numbers::pi;
}

// The ATOM records of a file's first model with alternate location blank or
// A (the column blanked), hydrogens left out, with its TER and SSBOND records.
StringList ProteinRecords(const fs::path& file) {
    // A file that cannot be read gives an empty list without even the END line; the distance and
    // angle test relies on this to skip.
    StringList lines, out;
    if (!LoadLines(file, lines)) return out;
    for (std::string l : lines) {
        // Stopping at the first ENDMDL keeps later models from laying copies of the same atoms
        // over the first one.
        if (l.rfind("ENDMDL", 0) == 0) break;
        if (l.rfind("TER", 0) == 0 || l.rfind("SSBOND", 0) == 0) {
            out.push_back(l);
            continue;
        }
        // The 54 columns reach to the end of Z, and the reads of l[13] and l[16] below depend on
        // that length. HETATM records fail the name test, so ligands and waters stay out.
        if (l.rfind("ATOM  ", 0) != 0 || l.size() < 54) continue;
        if (l[16] != ' ' && l[16] != 'A') continue;
        // Lines that end before column 78 have no element, and then an H in column 14 decides
        // instead.
        const std::string element = l.size() >= 78 ? Trim(l.substr(76, 2)) : "";
        if (element == "H" || element == "D" || (element.empty() && l[13] == 'H')) continue;
        // With the letter blanked, the kept copy reads as an ordinary atom in both programs and in
        // the residue keys.
        l[16] = ' ';
        out.push_back(l);
    }
    out.push_back("END");
    return out;
}

// Key takes in the insertion code, so residues 12 and 12A of chain A become "A:12" and "A:12A" and
// stay apart.
struct Atom {
    std::string Name, Residue, Key;  // Key: chain and residue number
    V P;
    bool Hydrogen = false;
};

// Reads our output, Open Babel's and the stripped records alike. The index of an atom in the
// result is what Bearers returns, so the order of the records is kept.
std::vector<Atom> AtomsOfText(const StringList& text) {
    std::vector<Atom> atoms;
    for (const std::string& l : text) {
        if (l.rfind("ATOM", 0) != 0 && l.rfind("HETATM", 0) != 0) continue;
        Atom a;
        a.Name = Trim(Col(l, 13, 16));
        a.Residue = Col(l, 18, 20);
        a.Key = Trim(Col(l, 22, 22)) + ":" + Trim(Col(l, 23, 27));
        a.P = {StrToFloatDef(Col(l, 31, 38), 0), StrToFloatDef(Col(l, 39, 46), 0), StrToFloatDef(Col(l, 47, 54), 0)};
        const std::string element = Trim(Col(l, 77, 78));
        // The element columns win where they are filled; a blank element falls back to the H in
        // column 14.
        a.Hydrogen = element.empty() ? l.size() > 13 && l[13] == 'H' : element == "H";
        atoms.push_back(a);
    }
    return atoms;
}

// For every hydrogen the nearest heavy atom (its bearer), on a cell grid.
std::vector<int> Bearers(const std::vector<Atom>& atoms) {
    // The cells are 2 Angstrom wide and the search reaches 1.6, so a partner is in the hydrogen's
    // own cell or one of the 26 around it. Rounding goes through floor because a plain cast would
    // put -0.5 and 0.5 into the same cell.
    const auto cell = [](V p) {
        return std::array<long, 3>{long(std::floor(p.x / 2)), long(std::floor(p.y / 2)), long(std::floor(p.z / 2))};
    };
    std::map<std::array<long, 3>, std::vector<int>> grid;
    for (size_t i = 0; i < atoms.size(); ++i)
        if (!atoms[i].Hydrogen) grid[cell(atoms[i].P)].push_back(int(i));
    // A value of -1 stays for heavy atoms and for hydrogens with no heavy atom in reach; callers
    // test for it before indexing.
    std::vector<int> bearer(atoms.size(), -1);
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (!atoms[i].Hydrogen) continue;
        const auto c = cell(atoms[i].P);
        // The starting value doubles as the cutoff: a heavy atom at 1.6 Angstrom or more is not
        // taken as bearer.
        double best = 1.6;
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy)
                for (long dz = -1; dz <= 1; ++dz) {
                    const auto it = grid.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (it == grid.end()) continue;
                    for (int j : it->second) {
                        const double d = Len(Sub(atoms[i].P, atoms[size_t(j)].P));
                        // Taking the nearest atom matters where a hydrogen also lies close to an
                        // acceptor: with N at 1.09 and O at 1.47 Angstrom, both under the cutoff,
                        // N is chosen.
                        if (d < best) best = d, bearer[i] = j;
                    }
                }
    }
    return bearer;
}

// The number of heavy partners of each heavy atom (bonded by distance).
std::map<std::array<long, 3>, int> HeavyDegrees(const std::vector<Atom>& atoms) {
    std::map<std::array<long, 3>, std::vector<int>> grid;
    const auto cell = [](V p) {
        // The cell width equals the largest bond limit below, 2.2 Angstrom; a larger limit would
        // need wider cells, or partners two cells away would be missed.
        return std::array<long, 3>{long(std::floor(p.x / 2.2)), long(std::floor(p.y / 2.2)), long(std::floor(p.z / 2.2))};
    };
    for (size_t i = 0; i < atoms.size(); ++i)
        if (!atoms[i].Hydrogen) grid[cell(atoms[i].P)].push_back(int(i));
    std::map<std::array<long, 3>, int> degree;
    for (const Atom& a : atoms) {
        if (a.Hydrogen) continue;
        const auto c = cell(a.P);
        int n = 0;
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy)
                for (long dz = -1; dz <= 1; ++dz) {
                    const auto it = grid.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (it == grid.end()) continue;
                    for (int j : it->second) {
                        const Atom& b = atoms[size_t(j)];
                        const double d = Len(Sub(a.P, b.P));
                        // Two sulfurs get the longer limit because a disulfide bond is about 2.05
                        // Angstrom long and would be lost at 1.9.
                        const double limit = a.Name[0] == 'S' && b.Name[0] == 'S' ? 2.2 : 1.9;
                        // The lower bound keeps the atom from counting itself, since it sits in
                        // its own cell at distance 0.
                        n += d > 0.01 && d < limit;
                    }
                }
        // The key has the same form as CoordKey, so the count can be looked up by the position of
        // an atom.
        degree[std::array<long, 3>{std::lround(a.P.x * 1000), std::lround(a.P.y * 1000), std::lround(a.P.z * 1000)}] = n;
    }
    return degree;
}

// Heavy atom (by coordinates) -> directions to its hydrogens.
using HydrogenMap = std::map<std::array<long, 3>, std::vector<V>>;
std::array<long, 3> CoordKey(V p) { return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)}; }
// Turns each hydrogen that has a bearer into a vector from that atom. Heavy atoms without
// hydrogens get no entry, so a lookup must allow for a missing key; hydrogens without a bearer are
// dropped and show up as a lower count.
HydrogenMap HydrogensByBearer(const std::vector<Atom>& atoms) {
    HydrogenMap m;
    const std::vector<int> bearer = Bearers(atoms);
    for (size_t i = 0; i < atoms.size(); ++i)
        if (atoms[i].Hydrogen && bearer[i] >= 0) {
            const V b = atoms[size_t(bearer[i])].P;
            m[CoordKey(b)].push_back(Sub(atoms[i].P, b));
        }
    return m;
}

// Side chain atoms that a complete residue must have. N, CA, C and O are tested apart in
// ResiduesOf, which is why glycine has an empty set; a name absent from the table leaves its
// residue incomplete.
const std::map<std::string, std::set<std::string>>& HeavyAtoms() {
    static const std::map<std::string, std::set<std::string>> t = {
        {"ALA", {"CB"}},
        {"ARG", {"CB", "CG", "CD", "NE", "CZ", "NH1", "NH2"}},
        {"ASN", {"CB", "CG", "OD1", "ND2"}},
        {"ASP", {"CB", "CG", "OD1", "OD2"}},
        {"CYS", {"CB", "SG"}},
        {"GLN", {"CB", "CG", "CD", "OE1", "NE2"}},
        {"GLU", {"CB", "CG", "CD", "OE1", "OE2"}},
        {"GLY", {}},
        {"HIS", {"CB", "CG", "ND1", "CD2", "CE1", "NE2"}},
        {"ILE", {"CB", "CG1", "CG2", "CD1"}},
        {"LEU", {"CB", "CG", "CD1", "CD2"}},
        {"LYS", {"CB", "CG", "CD", "CE", "NZ"}},
        {"MET", {"CB", "CG", "SD", "CE"}},
        {"PHE", {"CB", "CG", "CD1", "CD2", "CE1", "CE2", "CZ"}},
        {"PRO", {"CB", "CG", "CD"}},
        {"SER", {"CB", "OG"}},
        {"THR", {"CB", "OG1", "CG2"}},
        {"TRP", {"CB", "CG", "CD1", "CD2", "NE1", "CE2", "CE3", "CZ2", "CZ3", "CH2"}},
        {"TYR", {"CB", "CG", "CD1", "CD2", "CE1", "CE2", "CZ", "OH"}},
        {"VAL", {"CB", "CG1", "CG2"}},
    };
    return t;
}

// Hydrogens of a residue inside a chain with Lys and Arg charged, Asp and Glu
// charged and His neutral.
const std::map<std::string, int> kInsideChain = {
    {"ALA", 5}, {"ARG", 13}, {"ASN", 6}, {"ASP", 4}, {"CYS", 5}, {"GLN", 8}, {"GLU", 6},
    {"GLY", 3}, {"HIS", 7},  {"ILE", 11}, {"LEU", 11}, {"LYS", 13}, {"MET", 9}, {"PHE", 9},
    {"PRO", 7}, {"SER", 5},  {"THR", 7}, {"TRP", 10}, {"TYR", 9},  {"VAL", 9}};

// Complete decides whether the hydrogen counts are judged at all, and Inside whether the table for
// residues within a chain applies. Both stay false for a residue name without a table entry.
struct Residue {
    std::string Name, Key;
    std::map<std::string, V> Heavy;
    bool ChainStart = false, ChainEnd = false;
    bool Complete = false;
    bool Inside = false;  // neither chain end
};

// The residues of the stripped records in order, with whether their heavy
// atoms and those of the peptide bonds on both sides are complete (a chain's
// first residue needs none before it, its last one needs OXT).
std::vector<Residue> ResiduesOf(const StringList& records) {
    std::vector<Residue> res;
    bool chainStart = true;
    for (const std::string& l : records) {
        // The flag outlasts the TER line and is taken up by the next residue, whatever its chain
        // letter is.
        if (l.rfind("TER", 0) == 0) {
            if (!res.empty()) res.back().ChainEnd = true;
            chainStart = true;
            continue;
        }
        if (l.rfind("ATOM", 0) != 0) continue;
        const std::string key = Trim(Col(l, 22, 22)) + ":" + Trim(Col(l, 23, 27));
        if (res.empty() || res.back().Key != key) {
            // Compares the chain part of the key with its colon, "A:" of "A:12", so a change of
            // letter ends a chain even where the TER record is absent. A blank chain letter gives
            // ":" and works the same way.
            if (!res.empty() && Trim(Col(l, 22, 22)) + ":" != res.back().Key.substr(0, res.back().Key.find(':') + 1)) {
                res.back().ChainEnd = true;
                chainStart = true;
            }
            // The four values fill Name, Key, Heavy and ChainStart; the remaining flags keep their
            // defaults until the chain ends are known.
            res.push_back({Col(l, 18, 20), key, {}, chainStart});
            chainStart = false;
        }
        res.back().Heavy[Trim(Col(l, 13, 16))] = {StrToFloatDef(Col(l, 31, 38), 0), StrToFloatDef(Col(l, 39, 46), 0),
                                                  StrToFloatDef(Col(l, 47, 54), 0)};
    }
    // The last residue ends its chain without a TER too; the look at res[i + 1] below depends on
    // this mark.
    if (!res.empty()) res.back().ChainEnd = true;
    for (size_t i = 0; i < res.size(); ++i) {
        Residue& r = res[i];
        const auto t = HeavyAtoms().find(r.Name);
        if (t == HeavyAtoms().end()) continue;
        bool ok = r.Heavy.count("N") && r.Heavy.count("CA") && r.Heavy.count("C") && r.Heavy.count("O");
        for (const std::string& a : t->second) ok = ok && r.Heavy.count(a);
        // The first residue has ChainStart set, so i - 1 exists here. A previous residue without C
        // is given a point 1e9 away, which fails the 2.0 test as a gap in the chain does; a
        // peptide bond is about 1.33 Angstrom long.
        if (ok && !r.ChainStart) ok = Len(Sub(res[i - 1].Heavy.count("C") ? res[i - 1].Heavy["C"] : V{1e9, 0, 0},
                                              r.Heavy["N"])) < 2.0;
        // The same test towards the next residue, whose N must be there before its position is
        // read.
        if (ok && !r.ChainEnd) ok = res[i + 1].Heavy.count("N") && Len(Sub(res[i + 1].Heavy["N"], r.Heavy["C"])) < 2.0;
        if (ok && r.ChainEnd) ok = r.Heavy.count("OXT") > 0;
        r.Complete = ok;
        r.Inside = !r.ChainStart && !r.ChainEnd;
    }
    return res;
}

// The shell's own lookup answers with exit status 0 when the program is on the path, and its
// output is thrown away.
bool HaveObabel() { return std::system("command -v obabel >/dev/null 2>&1") == 0; }

TEST(AddHydrogenByATOMRecord, AgreesWithOpenBabelOnRealProteins) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    if (!HaveObabel()) GTEST_SKIP() << "obabel (Open Babel) is not installed; scripts/setup installs it";
    // The largest angles are gathered over the three files and printed once after the loop.
    double worstAmide = 0, worstHA = 0, worstHB = 0;
    for (const char* file : {"pdb/1orc.pdb", "pdb/1DRF.pdb", "pdb/7DDO.pdb"}) {
        SCOPED_TRACE(file);
        // The skip returns from the whole test, so the files after an absent one are not compared
        // either.
        if (!fs::exists(SharedData(file))) GTEST_SKIP() << file << " absent";
        TempDir dir;
        const StringList records = ProteinRecords(SharedData(file));
        const fs::path stripped = dir / "stripped.pdb", theirs = dir / "obabel.pdb";
        // Open Babel reads the very records that go to our own run, so a difference in the result
        // comes from the programs and not from the input.
        ASSERT_TRUE(SaveLines(stripped, records, "\n"));
        ASSERT_EQ(std::system(("obabel '" + stripped.string() + "' -p 7.4 -opdb -O '" + theirs.string() +
                               "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        StringList obLines;
        ASSERT_TRUE(LoadLines(theirs, obLines));

        AddHOptions o;
        // Leaves HE2 off, which fits the 7 hydrogens of HIS in kInsideChain.
        o.AddHOption4 = false;  // "Protonate His" off
        ScriptedRun run;
        const AddHRun r = run(records, o);
        ASSERT_EQ(r.Stop, AddHStop::Done);

        const HydrogenMap ours = HydrogensByBearer(AtomsOfText(r.Text));
        const HydrogenMap obs = HydrogensByBearer(AtomsOfText(obLines));
        // Gives an empty vector for an atom that bears no hydrogen, so the sizes can be added and
        // compared directly.
        const auto on = [](const HydrogenMap& m, V p) {
            const auto it = m.find(CoordKey(p));
            return it == m.end() ? std::vector<V>{} : it->second;
        };
        // The stripped records hold the heavy atoms alone, and their positions are the keys used
        // for both outputs.
        const std::map<std::array<long, 3>, int> degree = HeavyDegrees(AtomsOfText(records));
        std::set<std::string> bridged;
        // Just the residue numbers are kept, without their chains, so a Cys with a listed number
        // counts as bridged in whichever chain it is.
        for (const std::string& l : records)
            if (l.rfind("SSBOND", 0) == 0) bridged.insert(Trim(Col(l, 17, 21))), bridged.insert(Trim(Col(l, 31, 35)));
        int compared = 0, differing = 0;
        std::vector<std::string> unsaturated;  // residues with carbons Open Babel leaves short of four partners
        for (const Residue& res : ResiduesOf(records)) {
            size_t nOurs = 0, nTheirs = 0;
            for (const auto& [name, p] : res.Heavy) {
                nOurs += on(ours, p).size();
                nTheirs += on(obs, p).size();
            }
            // Where atoms are missing the two programs may go different ways, so such residues are
            // counted for the printout and not judged.
            if (!res.Complete) {
                differing += nOurs != nTheirs;
                continue;
            }
            ++compared;
            // The counts agree, except in a residue where Open Babel makes a
            // carbon that the templates saturate part of a multiple bond.
            if (nOurs != nTheirs) {
                std::string short_;
                for (const auto& [name, p] : res.Heavy) {
                    const size_t a = on(ours, p).size(), b = on(obs, p).size();
                    // Our hydrogens and the heavy partners together make four, while Open Babel
                    // has fewer hydrogens on the same carbon. A CB with 2 heavy partners and 2 of
                    // our hydrogens, against 1 of theirs, is noted.
                    if (name[0] == 'C' && int(a) + degree.at(CoordKey(p)) == 4 && b < a) short_ += " " + name;
                }
                // A differing count that no such carbon explains is a failure; the explained ones
                // are collected and limited after the loop.
                if (short_.empty()) {
                    ADD_FAILURE() << res.Name << " " << res.Key << ": " << nOurs << " hydrogens, Open Babel " << nTheirs;
                } else {
                    unsaturated.push_back(res.Name + " " + res.Key + short_);
                }
            }
            // Checks our count against fixed numbers, independently of Open Babel. A bridged Cys
            // has lost HG and so has 4 instead of 5.
            if (res.Inside) {
                const bool bridge = res.Name == "CYS" && bridged.count(res.Key.substr(res.Key.find(':') + 1));
                EXPECT_EQ(int(nOurs), bridge ? 4 : kInsideChain.at(res.Name)) << res.Name << " " << res.Key;
            }
            // Directions from the bearing atom.
            const auto single = [&](const char* atom, double limit, double& worst) {
                // The direct lookups with at() need the atom to be present, which the skip of
                // incomplete residues above ensures. An atom that does not bear exactly one
                // hydrogen in both outputs is passed over.
                const std::vector<V> a = on(ours, res.Heavy.at(atom)), b = on(obs, res.Heavy.at(atom));
                if (a.size() != 1 || b.size() != 1) return;
                const double angle = AngleDeg(a[0], b[0]);
                worst = std::max(worst, angle);
                EXPECT_LT(angle, limit) << atom << " of " << res.Name << " " << res.Key;
            };
            // Chain starts carry several hydrogens on N and proline inside a chain has none there,
            // so neither has a single direction to compare.
            if (res.Inside && res.Name != "PRO") single("N", 5, worstAmide);
            if (res.Name != "GLY") single("CA", 16, worstHA);
            if (res.Heavy.count("CB")) {
                const std::vector<V> a = on(ours, res.Heavy.at("CB")), b = on(obs, res.Heavy.at("CB"));
                // The two hydrogens may be listed in opposite order. Both pairings are tried, each
                // is rated by its worse angle, and the better pairing counts: swapped but
                // otherwise equal pairs give about 109 degrees straight and 0 crossed, so 0 is
                // used.
                if (a.size() == 2 && b.size() == 2) {
                    const double straight = std::max(AngleDeg(a[0], b[0]), AngleDeg(a[1], b[1]));
                    const double crossed = std::max(AngleDeg(a[0], b[1]), AngleDeg(a[1], b[0]));
                    const double angle = std::min(straight, crossed);
                    worstHB = std::max(worstHB, angle);
                    EXPECT_LT(angle, 25) << "HB pair of " << res.Name << " " << res.Key;
                }
            }
        }
        // Guards against a pass in which hardly a residue was complete enough to be compared.
        EXPECT_GT(compared, 50);
        // Allows one differing residue in 25, so 100 compared residues may hold at most 4.
        EXPECT_LE(unsaturated.size() * 25, size_t(compared)) << "too many residues differ";
        std::printf("%s: %d complete residues compared, %d incomplete ones differ; %zu complete ones differ where Open "
                    "Babel leaves carbons unsaturated:",
                    file, compared, differing, unsaturated.size());
        for (const std::string& u : unsaturated) std::printf(" %s;", u.c_str());
        std::printf("\n");
    }
    std::printf("largest angles to Open Babel: amide H %.1f, HA %.1f, HB pair %.1f degrees\n", worstAmide, worstHA,
                worstHB);
}

// Every added hydrogen lies at its routine's distance from the atom that
// bears it and at its routine's angle to one of that atom's neighbours.
TEST(AddHydrogenByATOMRecord, EveryHydrogenAtItsDistanceAndAngle) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const StringList records = ProteinRecords(SharedData("pdb/1orc.pdb"));
    // The list is empty when the file could not be read, so this size test stands in for a check
    // of its existence.
    if (records.size() < 100) GTEST_SKIP() << "pdb/1orc.pdb absent";
    ScriptedRun run;
    AddHOptions o;
    // Adds the hydrogen on OXT and those on Asp and Glu, which the default options leave out.
    o.AddHOption2 = o.AddHOption3 = true;  // every template in use
    const AddHRun r = run(records, o);
    ASSERT_EQ(r.Stop, AddHStop::Done);
    const std::vector<Atom> atoms = AtomsOfText(r.Text);
    const std::vector<int> bearer = Bearers(atoms);
    // Distance in Angstrom and angle in degrees belong together: a hydrogen must match both
    // numbers of one kind, not the distance of one and the angle of another.
    struct Kind {
        double Distance, Angle;
    };
    const Kind kinds[] = {{1.088, 119.2}, {1.10, 109.6}, {1.105, 110.1}, {1.126, 108.1}};
    int checked = 0;
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (!atoms[i].Hydrogen) continue;
        // The index is used right below, so a hydrogen with no heavy atom within 1.6 Angstrom has
        // to end the test here.
        ASSERT_GE(bearer[i], 0);
        const Atom& b = atoms[size_t(bearer[i])];
        const V bh = Sub(atoms[i].P, b.P);
        bool fits = false;
        for (const Atom& p1 : atoms) {
            if (p1.Hydrogen || &p1 == &b) continue;
            const V bp = Sub(p1.P, b.P);
            // The limit admits neighbours bonded through sulfur, at about 1.8 Angstrom, and leaves
            // out atoms that are merely near.
            if (Len(bp) > 1.95) continue;
            // The tolerances leave room for coordinates rounded to three decimals. A hydrogen at
            // 1.103 and 109.4 degrees fits the second kind, being off by 0.003 and 0.2. One
            // matching neighbour is enough, since the angles to the others follow from the
            // geometry of the residue.
            for (const Kind& k : kinds)
                fits = fits || (std::abs(Len(bh) - k.Distance) < 0.006 && std::abs(AngleDeg(bh, bp) - k.Angle) < 0.3);
        }
        EXPECT_TRUE(fits) << atoms[i].Name << " of " << atoms[i].Residue << " " << atoms[i].Key << " at "
                          << Len(bh) << " from " << b.Name;
        ++checked;
    }
    // Without a lower bound, an output with no hydrogens would pass the loop unchecked.
    EXPECT_GT(checked, 400);
}

// The written file read back by the PDB loader: the bonds among the input's
// atoms (residue templates, CONECT records of the ligands) are those of the
// input.
TEST(AddHydrogenByATOMRecord, OutputLoadsWithTheInputsBonds) {
    if (!HaveSharedData()) GTEST_SKIP() << "shared data folder absent";
    const fs::path input = SharedData("pdb/1DRF.pdb");
    if (!fs::exists(input)) GTEST_SKIP() << "pdb/1DRF.pdb absent";
    TempDir dir;
    Session s{dir.path()};
    LoadMenuTable(s.Menu);
    s.Menu.SetChecked("SkipHydrogenBondDetection1", true);
    const fs::path output = dir / "1DRF_H.pdb";
    // The names are used up in the order of the dialogs: first the file to open, then the file to
    // save.
    s.scripted().fileNames = {input.string(), output.string()};
    AddHydrogenByATOMRecord(s, AddHOptions{});
    ASSERT_TRUE(fs::exists(output)) << s.log.Text();

    // Bonds as pairs of atoms named by name and coordinates.
    const auto bonds = [&](const fs::path& file) {
        s.Load.CurrentFileName = file.string();
        LoadPDB(s);
        std::set<std::pair<std::string, std::string>> pairs;
        const Molecule& m = s.Mol;
        // Bond lists number atoms from 1 while the arrays start at 0. Serials shift when hydrogens
        // are inserted, so name and position identify an atom in both files.
        const auto name = [&](int a) {
            const size_t i = size_t(a - 1);
            return m.AtomName[i].str() + FormatFixed(m.AtomX[i], 8, 3) + FormatFixed(m.AtomY[i], 8, 3) +
                   FormatFixed(m.AtomZ[i], 8, 3);
        };
        const auto hydrogen = [&](int a) { return m.AtomElement[size_t(a - 1)].str() == "H"; };
        for (int b = 0; b < m.BondCount; ++b) {
            const int x = m.BondList[0][size_t(b)], y = m.BondList[1][size_t(b)];
            // Bonds to hydrogens are left out on both sides, as the added ones have no counterpart
            // in the input.
            if (hydrogen(x) || hydrogen(y)) continue;
            // Ordering the two names makes a bond the same pair whichever atom is listed first.
            // minmax returns references to the temporary strings, so the insertion that copies
            // them has to stay in this statement.
            pairs.insert(std::minmax(name(x), name(y)));
        }
        return std::make_pair(pairs, m.MaxAtmNum);
    };
    const auto [before, atomsBefore] = bonds(input);
    // Marks the log between the two loads, so the messages examined below come from reading the
    // output alone.
    const size_t mark = s.log.Count();
    const auto [after, atomsAfter] = bonds(output);
    // Shows that hydrogens really were added, as the equal bond sets would also hold for a plain
    // copy of the input.
    EXPECT_GT(atomsAfter, atomsBefore + 1000);
    EXPECT_GT(before.size(), size_t(1500));
    EXPECT_EQ(before, after);
    // No hydrogen with two bonds: the amide H of GLY 2 lies 1.47 Angstrom
    // from O of ASP 110 (a short hydrogen bond), nearer to its own N.
    for (const std::string& l : s.log.Since(mark)) EXPECT_EQ(l.find("has two bonds"), std::string::npos) << l;
    // The records keep their columns past the coordinates.
    StringList written;
    ASSERT_TRUE(LoadLines(output, written));
    // The text must start at column 14, one past the start of the name field. An ATOM line without
    // it gives an empty string, on which substr(54) throws and fails the test.
    const auto record = [&](std::string_view body) {
        for (const std::string& l : written)
            if (l.rfind("ATOM", 0) == 0 && l.find(body) == 13) return l;
        return std::string();
    };
    EXPECT_EQ(record("N   VAL A   1").substr(54), "  1.00 25.83           N  ");
    // The temperature factor is that of CA, the atom bearing HA, and the line ends with the
    // element in column 78, while the input's N record above keeps its two blanks for the charge.
    EXPECT_EQ(record("HA  VAL A   1").substr(54), "  1.00 26.47           H");
    EXPECT_EQ(record("H   GLY A   2").substr(54), "  1.00 23.81           H");
}

}  // namespace
