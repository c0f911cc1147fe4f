/*
 * Takes the lines of a protein PDB file, computes the missing hydrogens from the heavy atoms
 * beside them and produces a renumbered file with its CONECT records rewritten. AddHydrogenCommand
 * asks for the input and output files, AddHydrogenByATOMRecord supplies the rules for amino acids,
 * and AddHydrogenRun checks the lines, walks them residue by residue and builds the text. For a
 * residue, ResidueWalker first reads the coordinates of all its lines and then goes through the
 * lines again, adding hydrogens from a table of side-chain rows. The step object carries two
 * things from one residue to the next: whether a chain is starting and where the last C stood.
 * Inside the run, a line's text starts at PDB column 12, so column k of such a text is PDB column
 * k + 11.
 */
#include "prep/ProteinHydrogens.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "common/Log.h"
#include "common/Prompts.h"
#include "edit/HydrogenPlacement.h"
#include "io/LoadState.h"
#include "model/BondRule.h"
#include "model/IonTable.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

// The 37 heavy-atom names whose coordinates the templates read.
inline constexpr int kReferenceAtomCount = 37;

// Coordinates indexed by Ref. The object outlives a residue: At keeps old values, so an entry may
// be used for the current residue when its InGroup flag is set and not otherwise.
struct ResidueReferences {
    std::array<Point3, kReferenceAtomCount> At{};
    std::array<bool, kReferenceAtomCount> InGroup{};  // read from the current group
    Point3 PreviousC;
    // Stays false until a residue with a C has been walked. A chain break does not reset it; the
    // distance test in HavePreviousC handles that case.
    bool HavePreviousC = false;
};

namespace {

// ---- reference atoms ------------------------------------------------------------------
enum Ref : int {
    // The values from N to OXT are indices into At, InGroup and kRefNames, so their order has to
    // match kRefNames exactly. Negative values name no stored atom and must not reach
    // ResidueWalker::At, which would turn them into huge indices.
    N, CA, C, O, CB, CG, CG1, CG2, SG, OG, OG1, CD, CD1, CD2, OD1, OD2, ND1, ND2, SD, CE, CE1, CE2, CE3,
    OE1, OE2, NE, NE1, NE2, CZ, CZ2, CZ3, NZ, CH2, NH1, NH2, OH, OXT, PrevC = -1, None = -2
};
// Entry k is the spelling of the Ref with value k, for example entry 4 is "CB" and CB is 4. A name
// inserted here needs the same place in Ref and a new kReferenceAtomCount.
constexpr std::array<std::string_view, kReferenceAtomCount> kRefNames{
    "N",   "CA",  "C",   "O",   "CB",  "CG",  "CG1", "CG2", "SG",  "OG",  "OG1", "CD",  "CD1",
    "CD2", "OD1", "OD2", "ND1", "ND2", "SD",  "CE",  "CE1", "CE2", "CE3", "OE1", "OE2", "NE",
    "NE1", "NE2", "CZ", "CZ2", "CZ3", "NZ", "CH2", "NH1", "NH2", "OH", "OXT"};

// Expects a trimmed name and compares it whole. Hydrogens and other atoms outside the list give
// the negative None, which Coordinates uses to pass over them.
int RefIndex(std::string_view name) {
    for (int k = 0; k < kReferenceAtomCount; ++k)
        if (kRefNames[size_t(k)] == name) return k;
    // None is -2, so callers test for a negative value.
    return None;
}

// ---- the side-chain templates ----------------------------------------------------------
// The seven placement routines by number (1 = CalcHydrogenPosition, ...).
enum class Routine { P1, P2, P3, P4, P5, P6, P7 };

// When a row adds its hydrogens: always, by a protonation setting (and then
// perhaps a question), or for a cysteine outside every disulfide bridge.
enum class Cond { Always, Arg, Asp, Glu, His, Lys, FreeThiol };

// One hydrogen of a row. A null Field marks an unused slot and ends the row's list, so used slots
// must come first.
struct Added {
    const char* Field = nullptr;  // six-character name field
    Routine How = Routine::P1;
};

// One rule: when a line of Residue holds Atom, add up to three hydrogens computed from Refs. An
// atom may have several rows, which lets a single hydrogen depend on a setting while its
// neighbours do not, as with 3HZ of LYS.
struct SideChainRow {
    const char* Residue;
    const char* Atom;
    std::array<Added, 3> Adds;
    std::array<Ref, 4> Refs;  // P1, P2 (the bearing atom), P3, P4; None past the last
    Cond When = Cond::Always;
};

// Two hydrogens on an atom with two heavy neighbours, p1 and p3. Both use the same three points,
// and the two routines P4 and P5 give the two different places.
constexpr SideChainRow Methylene(const char* res, const char* atom, const char* f1, const char* f2, Ref p1, Ref p2,
                           Ref p3) {
    return {res, atom, {Added{f1, Routine::P4}, Added{f2, Routine::P5}, Added{}}, {p1, p2, p3, None}};
}
// Three hydrogens at the end of a chain. Two points are enough, because P1, P2 and P3 each take
// just the neighbour p1 and the bearing atom p2.
constexpr SideChainRow Methyl(const char* res, const char* atom, const char* f1, const char* f2, const char* f3,
                           Ref p1, Ref p2) {
    return {res, atom, {Added{f1, Routine::P1}, Added{f2, Routine::P2}, Added{f3, Routine::P3}}, {p1, p2, None, None}};
}
// One hydrogen from three points. Where an atom has two such rows, as NH1 of ARG, the rows differ
// in p3 alone, so p3 decides which of the two places is filled.
constexpr SideChainRow Trigonal(const char* res, const char* atom, const char* f, Ref p1, Ref p2, Ref p3,
                                Cond when = Cond::Always) {
    return {res, atom, {Added{f, Routine::P7}, Added{}, Added{}}, {p1, p2, p3, None}, when};
}
// One hydrogen on an atom with three heavy neighbours p1, p3 and p4. This is the one builder that
// fills all four Refs.
constexpr SideChainRow Methine(const char* res, const char* atom, const char* f, Ref p1, Ref p2, Ref p3, Ref p4) {
    return {res, atom, {Added{f, Routine::P6}, Added{}, Added{}}, {p1, p2, p3, p4}};
}
// One hydrogen placed by P1 from the bearing atom and its neighbour, used for OH and SH groups.
// The condition lets acids and cysteines leave it out.
constexpr SideChainRow Single(const char* res, const char* atom, const char* f, Ref p1, Ref p2,
                              Cond when = Cond::Always) {
    return {res, atom, {Added{f, Routine::P1}, Added{}, Added{}}, {p1, p2, None, None}, when};
}

// Rows of one residue stand together; within a row and across the rows of one
// atom the hydrogens come in the order listed.
constexpr SideChainRow kSideChains[] = {
    Methyl("ALA", "CB", " 1HB  ", " 2HB  ", " 3HB  ", CA, CB),
    Methylene("ARG", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Methylene("ARG", "CG", " 1HG  ", " 2HG  ", CB, CG, CD),
    Methylene("ARG", "CD", " 1HD  ", " 2HD  ", CG, CD, NE),
    {"ARG", "NE", {Added{"  HE  ", Routine::P4}, Added{}, Added{}}, {CD, NE, CZ, None}},
    Trigonal("ARG", "NH1", " 1HH1 ", CZ, NH1, NH2),
    Trigonal("ARG", "NH1", " 2HH1 ", CZ, NH1, NE, Cond::Arg),
    Trigonal("ARG", "NH2", " 1HH2 ", CZ, NH2, NH1),
    Trigonal("ARG", "NH2", " 2HH2 ", CZ, NH2, NE),
    Methylene("ASN", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Trigonal("ASN", "ND2", " 1HD2 ", CG, ND2, OD1),
    Trigonal("ASN", "ND2", " 2HD2 ", CG, ND2, CB),
    Methylene("ASP", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Single("ASP", "OD2", "  HD2 ", CG, OD2, Cond::Asp),
    Methylene("CYS", "CB", " 1HB  ", " 2HB  ", CA, CB, SG),
    Single("CYS", "SG", "  HG  ", CB, SG, Cond::FreeThiol),
    Methylene("GLU", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Methylene("GLU", "CG", " 1HG  ", " 2HG  ", CB, CG, CD),
    Single("GLU", "OE2", "  HE2 ", CD, OE2, Cond::Glu),
    Methylene("GLN", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Methylene("GLN", "CG", " 1HG  ", " 2HG  ", CB, CG, CD),
    Trigonal("GLN", "NE2", " 1HE2 ", CD, NE2, OE1),
    Trigonal("GLN", "NE2", " 2HE2 ", CD, NE2, CG),
    Methylene("GLY", "CA", " 1HA  ", " 2HA  ", N, CA, C),
    Methylene("HIS", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Trigonal("HIS", "ND1", "  HD1 ", CG, ND1, CE1),
    Trigonal("HIS", "CD2", "  HD2 ", CG, CD2, NE2),
    Trigonal("HIS", "CE1", "  HE1 ", ND1, CE1, NE2),
    Trigonal("HIS", "NE2", "  HE2 ", CD2, NE2, CE1, Cond::His),
    Methine("ILE", "CB", "  HB  ", CA, CB, CG1, CG2),
    Methylene("ILE", "CG1", " 1HG1 ", " 2HG1 ", CB, CG1, CD1),
    Methyl("ILE", "CG2", " 1HG2 ", " 2HG2 ", " 3HG2 ", CB, CG2),
    Methyl("ILE", "CD1", " 1HD1 ", " 2HD1 ", " 3HD1 ", CG1, CD1),
    Methylene("LEU", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Methine("LEU", "CG", "  HG  ", CB, CG, CD1, CD2),
    Methyl("LEU", "CD1", " 1HD1 ", " 2HD1 ", " 3HD1 ", CG, CD1),
    Methyl("LEU", "CD2", " 1HD2 ", " 2HD2 ", " 3HD2 ", CG, CD2),
    Methylene("LYS", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Methylene("LYS", "CG", " 1HG  ", " 2HG  ", CB, CG, CD),
    Methylene("LYS", "CD", " 1HD  ", " 2HD  ", CG, CD, CE),
    Methylene("LYS", "CE", " 1HE  ", " 2HE  ", CD, CE, NZ),
    {"LYS", "NZ", {Added{" 1HZ  ", Routine::P1}, Added{" 2HZ  ", Routine::P2}, Added{}}, {CE, NZ, None, None}},
    {"LYS", "NZ", {Added{" 3HZ  ", Routine::P3}, Added{}, Added{}}, {CE, NZ, None, None}, Cond::Lys},
    Methylene("MET", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Methylene("MET", "CG", " 1HG  ", " 2HG  ", CB, CG, SD),
    Methyl("MET", "CE", " 1HE  ", " 2HE  ", " 3HE  ", SD, CE),
    Methylene("PHE", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Trigonal("PHE", "CD1", "  HD1 ", CG, CD1, CE1),
    Trigonal("PHE", "CD2", "  HD2 ", CG, CD2, CE2),
    Trigonal("PHE", "CE1", "  HE1 ", CD1, CE1, CZ),
    Trigonal("PHE", "CE2", "  HE2 ", CD2, CE2, CZ),
    Trigonal("PHE", "CZ", "  HZ  ", CE1, CZ, CE2),
    Methylene("PRO", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Methylene("PRO", "CG", " 1HG  ", " 2HG  ", CB, CG, CD),
    Methylene("PRO", "CD", " 1HD  ", " 2HD  ", CG, CD, N),
    Methylene("SER", "CB", " 1HB  ", " 2HB  ", CA, CB, OG),
    Single("SER", "OG", "  HG  ", CB, OG),
    Methine("THR", "CB", "  HB  ", CA, CB, OG1, CG2),
    Single("THR", "OG1", "  HG1 ", CB, OG1),
    Methyl("THR", "CG2", " 1HG2 ", " 2HG2 ", " 3HG2 ", CB, CG2),
    Methylene("TRP", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Trigonal("TRP", "CD1", "  HD1 ", CG, CD1, NE1),
    Trigonal("TRP", "NE1", "  HE1 ", CD1, NE1, CE2),
    Trigonal("TRP", "CE3", "  HE3 ", CD2, CE3, CZ3),
    Trigonal("TRP", "CZ2", "  HZ2 ", CE2, CZ2, CH2),
    Trigonal("TRP", "CZ3", "  HZ3 ", CE3, CZ3, CH2),
    Trigonal("TRP", "CH2", "  HH2 ", CZ2, CH2, CZ3),
    Methylene("TYR", "CB", " 1HB  ", " 2HB  ", CA, CB, CG),
    Trigonal("TYR", "CD1", "  HD1 ", CG, CD1, CE1),
    Trigonal("TYR", "CD2", "  HD2 ", CG, CD2, CE2),
    Trigonal("TYR", "CE1", "  HE1 ", CD1, CE1, CZ),
    Trigonal("TYR", "CE2", "  HE2 ", CD2, CE2, CZ),
    Single("TYR", "OH", "  HH  ", CZ, OH),
    Methine("VAL", "CB", "  HB  ", CA, CB, CG1, CG2),
    Methyl("VAL", "CG1", " 1HG1 ", " 2HG1 ", " 3HG1 ", CB, CG1),
    Methyl("VAL", "CG2", " 1HG2 ", " 2HG2 ", " 3HG2 ", CB, CG2),
};

// The rows of one residue name: [begin, end) in kSideChains.
struct RowRange {
    // Both pointers stay null for a residue without rows, so a loop from Begin to End runs zero
    // times.
    const SideChainRow* Begin = nullptr;
    const SideChainRow* End = nullptr;
};
// Looks up the rows through an index built on the first call. The name is compared as given, so it
// must be the three columns as they stand in the table. An unknown residue gets an empty range and
// no side-chain hydrogens, though the backbone rules in Hydrogens still apply to it.
RowRange RowsOf(std::string_view residue) {
    static const std::unordered_map<std::string_view, RowRange> index = [] {
        std::unordered_map<std::string_view, RowRange> m;
        for (const SideChainRow& r : kSideChains) {
            RowRange& range = m[r.Residue];
            if (!range.Begin) range.Begin = &r;
            // End moves on with each row seen, so the range spans from the first to the last row
            // of the name. If rows of one residue were split up in the table, the rows between
            // them would be taken as its own.
            range.End = &r + 1;
        }
        return m;
    }();
    const auto it = index.find(residue);
    return it == index.end() ? RowRange{} : it->second;
}

// Pads on the left and does not cut: text that is already wider comes back whole and would shift
// the columns after it.
std::string PadLeft(std::string_view s, size_t width) {
    return s.size() >= width ? std::string(s) : std::string(width - s.size(), ' ') + std::string(s);
}

// A residue's name in log lines: "ALA A 12".
std::string ResidueText(std::string_view residueName, std::string_view line) {
    // The line is a text starting at PDB column 12: positions 10-11 hold the chain and 12-16 the
    // residue number with its insertion code. A blank chain is left out, giving "ALA 12".
    std::string t = Trim(residueName);
    const std::string chain = Trim(Copy(line, 10, 2)), number = Trim(Copy(line, 12, 5));
    if (!chain.empty()) t += " " + chain;
    return t + " " + number;
}

// Empty entries are skipped, so a caller can pass "" for a hydrogen that an option leaves out. For
// example " 1H   ", " 2H   " and "" give "1H, 2H".
std::string JoinedNames(std::initializer_list<std::string_view> fields) {
    std::string t;
    for (std::string_view f : fields) {
        if (f.empty()) continue;
        if (!t.empty()) t += ", ";
        t += Trim(f);
    }
    return t;
}

// Works on one residue. It keeps references to the step and to the output list and a view of the
// residue name, so all three must outlive it. Coordinates has to run before Hydrogens.
class ResidueWalker {
public:
    ResidueWalker(ResidueStep& step, std::string_view residueName, StringList& out)
        : step_(step), residue_(residueName), out_(out) {}

    // Reads every line before any hydrogen is placed, since a line may need atoms that come after
    // it: the hydrogen on N already needs CA.
    void Coordinates(const std::vector<std::string>& group) {
        ResidueReferences& r = step_.Refs;
        // Clearing the flags is what keeps coordinates of the residue before from being used for
        // an atom this residue lacks.
        r.InGroup.fill(false);
        for (const std::string& line : group) {
            const int k = RefIndex(TrimView(ColView(line, 1, 5)));
            if (k < 0) continue;
            // When a name occurs twice in the group, as with alternate locations, the later line
            // overwrites the earlier one. Positions 20, 28 and 36 are PDB columns 31, 39 and 47.
            r.At[size_t(k)] = {Number(line, 20, "X"), Number(line, 28, "Y"), Number(line, 36, "Z")};
            r.InGroup[size_t(k)] = true;
        }
    }

    // Adds the hydrogens that belong to the atom of this one line: backbone N, then HA, then the
    // side-chain rows, then HXT. Since the lines are visited in file order, the hydrogens follow
    // the order of their heavy atoms.
    void Hydrogens(const std::string& line, bool firstLine) {
        const std::string atom = Trim(ColView(line, 1, 5));
        // Both parts are needed: the step says that a chain starts here, and the first line is the
        // one that acts on it. A terminal N that is not the residue's first line therefore takes
        // the ordinary amide path below.
        const bool nTerminal = firstLine && step_.NTerminus;
        const AddHOptions& o = step_.Options;
        // The backbone nitrogen.
        if (residue_ != "PRO" && atom == "N") {
            // A chain start gets two hydrogens, or three with AddHOption1, placed from CA and N
            // alone because there is no residue before it to give a C.
            if (nTerminal) {
                if (Have(line, atom, {" 1H   ", " 2H   ", o.AddHOption1 ? " 3H   " : ""}, {CA, N})) {
                    Put(" 1H   ", line, CalcHydrogenPosition(At(CA), At(N)));
                    Put(" 2H   ", line, CalcHydrogenPosition2(At(CA), At(N)));
                    if (o.AddHOption1) Put(" 3H   ", line, CalcHydrogenPosition3(At(CA), At(N)));
                }
            } else if (Have(line, atom, {"  H   "}, {CA, N}) && HavePreviousC(line)) {
                // An amide hydrogen is placed from the C of the residue before, which
                // HavePreviousC has just checked to be near enough.
                Put("  H   ", line, CalcHydrogenPosition7(At(CA), At(N), step_.Refs.PreviousC));
            }
        } else if (residue_ == "PRO" && nTerminal) {
            // Proline's N is tied to CD, so at a chain start it takes one hydrogen or, with
            // AddHOption1, two. This runs on the residue's first line whatever atom that line
            // holds. A proline inside a chain gets no hydrogen on N.
            if (Have(line, atom, {" 1H   ", o.AddHOption1 ? " 2H   " : ""}, {CA, N, CD})) {
                Put(" 1H   ", line, CalcHydrogenPosition4(At(CA), At(N), At(CD)));
                if (o.AddHOption1) Put(" 2H   ", line, CalcHydrogenPosition5(At(CA), At(N), At(CD)));
            }
        }
        // The alpha hydrogen.
        if (residue_ != "GLY" && atom == "CA" && Have(line, atom, {"  HA  "}, {N, CA, C, CB}))
            Put("  HA  ", line, CalcHydrogenPosition6(At(N), At(CA), At(C), At(CB)));
        // The side chain.
        const RowRange rows = RowsOf(residue_);
        // Goes through all rows without stopping at the first match, because several rows can
        // share an atom.
        for (const SideChainRow* r = rows.Begin; r != rows.End; ++r)
            if (atom == r->Atom) SideChain(*r, line, atom);
        // The C-terminal carboxyl hydrogen.
        if (atom == "OXT" && o.AddHOption2 && Have(line, atom, {"  HXT "}, {C, OXT}))
            Put("  HXT ", line, CalcHydrogenPosition(At(C), At(OXT)));
    }

private:
    // Parses the eight columns that begin at `first`. A field that is no number throws, and
    // AddHydrogenRun turns this into a logged failure of the whole run, so no hydrogen is computed
    // from a made-up coordinate.
    double Number(const std::string& line, int first, const char* axis) const {
        const std::string_view field = TrimView(ColView(line, first, first + 7));
        const std::optional<double> v = ParseFloat(field);
        if (!v)
            throw std::runtime_error(std::string("the ") + axis + " coordinate \"" + std::string(field) + "\" of " +
                                     Trim(ColView(line, 1, 5)) + " in " + ResidueText(residue_, line) +
                                     " is not a number");
        return *v;
    }

    // Does not check InGroup. Call it after Have has accepted the same references, and not with
    // None.
    const Point3& At(Ref r) const { return step_.Refs.At[size_t(r)]; }

    // True when every reference atom is in the group; otherwise one log line.
    bool Have(const std::string& line, std::string_view atom, std::initializer_list<std::string_view> fields,
              std::initializer_list<Ref> refs) {
        for (Ref r : refs) {
            // None is skipped here, so rows can pass all four slots of Refs even when they use two
            // or three.
            if (r < 0 || step_.Refs.InGroup[size_t(r)]) continue;
            // Reports the first missing atom and stops, which keeps it to one line for each call
            // however many atoms are absent.
            step_.log.Add("No hydrogen " + JoinedNames(fields) + " on " + std::string(atom) + " of " +
                          ResidueText(residue_, line) + ": the residue has no " +
                          std::string(kRefNames[size_t(r)]) + ".");
            return false;
        }
        return true;
    }

    // The amide hydrogen needs the C of the residue before, bonded to N.
    bool HavePreviousC(const std::string& line) {
        const ResidueReferences& r = step_.Refs;
        const std::string head = "No hydrogen H on N of " + ResidueText(residue_, line) + ": ";
        if (!r.HavePreviousC) {
            step_.log.Add(head + "no C of a residue before it.");
            return false;
        }
        // The stored C can come from a residue further back, when the last one had no C, or from
        // another chain. The distance sorts these out: a peptide bond of about 1.33 passes, while
        // a C at 3.80 is logged as a chain break.
        const double d = Distance(r.PreviousC, At(N));
        if (d > 2.0) {
            step_.log.Add(head + "the C of the residue before lies " + FormatFixed(d, 0, 2) +
                          " Angstrom from N (a chain break).");
            return false;
        }
        return true;
    }

    // Decides whether a row's condition holds, perhaps by asking the user. Call it last, once the
    // hydrogen is known to be placeable, so that no question is asked in vain.
    bool Wanted(Cond when, const std::string& line) {
        const AddHOptions& o = step_.Options;
        bool on = true, ask = false;
        const char* word = "";
        switch (when) {
            case Cond::Always: return true;
            // Looks up the trimmed residue number among those that AddHydrogenByATOMRecord
            // collected from the SSBOND records. A cysteine found there has its sulfur in a bridge
            // and gets no HG.
            case Cond::FreeThiol: return !step_.SSBondResidues.contains(Trim(ColView(line, 12, 16)));
            case Cond::Arg: on = o.AddHOption8, ask = o.AddHOption10, word = "ARG"; break;
            case Cond::Asp: on = o.AddHOption3, ask = o.AddHOption5, word = "ASP"; break;
            case Cond::Glu: on = o.AddHOption3, ask = o.AddHOption5, word = "GLU"; break;
            case Cond::His: on = o.AddHOption4, ask = o.AddHOption6, word = "HIS"; break;
            case Cond::Lys: on = o.AddHOption7, ask = o.AddHOption9, word = "LYS"; break;
        }
        // The setting comes before the question: when it is off, the "ask" option has no effect.
        if (!on) return false;
        if (!ask) return true;
        std::string q = "Would you like to protonate ";
        q.append(word).append(" #").append(Trim(ColView(line, 12, 16))).push_back('?');
        // Without a handler for the question the answer counts as no, and the hydrogen is left
        // out.
        return step_.Ask.Protonate && step_.Ask.Protonate(q);
    }

    // Applies one row to one line. The tests run from cheap and silent to the question for the
    // user: metal, setting, reference atoms, Wanted, and then the placement.
    void SideChain(const SideChainRow& r, const std::string& line, std::string_view atom) {
        // A thiolate or ring N that binds a metal keeps no hydrogen.
        if (step_.MetalBound.contains(std::string(ColView(line, 2, 16)))) {
            // Positions 2-16 of the line are PDB columns 13-27, the same columns MetalBoundDonors
            // uses for its keys. If one side changed its columns, no donor would be found any
            // more.
            step_.log.Add("No hydrogen " + Trim(r.Adds[0].Field) + " on " + std::string(atom) + " of " +
                          ResidueText(residue_, line) + ": it binds a metal.");
            return;
        }
        // A setting that is off leaves the row out before anything is checked.
        if (r.When != Cond::Always && r.When != Cond::FreeThiol) {
            const AddHOptions& o = step_.Options;
            // Repeats the settings Wanted reads, because Have would otherwise log a missing atom
            // for a hydrogen nobody asked for. Asp and Glu share the last branch. A new condition
            // has to be added both here and in Wanted.
            const bool on = r.When == Cond::Arg   ? o.AddHOption8
                            : r.When == Cond::His ? o.AddHOption4
                            : r.When == Cond::Lys ? o.AddHOption7
                                                  : o.AddHOption3;
            if (!on) return;
        }
        std::initializer_list<std::string_view> fields{r.Adds[0].Field ? r.Adds[0].Field : "",
                                                       r.Adds[1].Field ? r.Adds[1].Field : "",
                                                       r.Adds[2].Field ? r.Adds[2].Field : ""};
        // One missing atom drops the whole row: a methylene gets both of its hydrogens or neither.
        if (!Have(line, atom, fields, {r.Refs[0], r.Refs[1], r.Refs[2], r.Refs[3]})) return;
        if (!Wanted(r.When, line)) return;
        for (const Added& a : r.Adds) {
            if (!a.Field) break;
            // The first two references are real atoms in every row of the table. The third and
            // fourth are read inside the cases that need them, since they can be None elsewhere.
            const Point3 &p1 = At(r.Refs[0]), &p2 = At(r.Refs[1]);
            Point3 h;
            switch (a.How) {
                case Routine::P1: h = CalcHydrogenPosition(p1, p2); break;
                case Routine::P2: h = CalcHydrogenPosition2(p1, p2); break;
                case Routine::P3: h = CalcHydrogenPosition3(p1, p2); break;
                case Routine::P4: h = CalcHydrogenPosition4(p1, p2, At(r.Refs[2])); break;
                case Routine::P5: h = CalcHydrogenPosition5(p1, p2, At(r.Refs[2])); break;
                case Routine::P6: h = CalcHydrogenPosition6(p1, p2, At(r.Refs[2]), At(r.Refs[3])); break;
                case Routine::P7: h = CalcHydrogenPosition7(p1, p2, At(r.Refs[2])); break;
            }
            Put(a.Field, line, h);
        }
    }

    // The output list is appended to while the group is being read. That is harmless as long as
    // the lines passed in do not belong to that same list.
    void Put(std::string_view field, const std::string& line, const Point3& h) {
        out_.push_back(HydrogenLine(field, residue_, line, h.x, h.y, h.z));
    }

    ResidueStep& step_;
    std::string_view residue_;
    StringList& out_;
};

// A line shorter than the prefix gives false, so callers need no length check.
bool Starts(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// Names that show the file uses the other hydrogen naming, in which the digit stands last: "HB2"
// where the rows above write "2HB". One sample is enough to stop a run.
constexpr std::string_view kNewerNames[] = {"H1", "HA2", "HB2", "HG21", "HD11", "HE21", "HH11", "HD21"};

}  // namespace

// Builds PDB columns 12-78 of a hydrogen record, leaving out the record name and serial, which
// AddHydrogenRun puts in front later. Chain, residue number, temperature factor and segment come
// from the line of the bearing atom, so the hydrogen sorts with its residue.
std::string HydrogenLine(std::string_view nameField, std::string_view residueName, std::string_view bearingLine,
                         double x, double y, double z) {
    std::string l;
    // The widths add up to 67: 6 name, 3 residue, 2 chain, 5 number, 3 blanks, 24 coordinates, 6
    // occupancy, 6 temperature factor, 6 blanks, 4 segment and 2 element.
    l.reserve(67);
    l += PadLeft(nameField, 6);
    l += PadLeft(residueName, 3);
    l += PadLeft(ColView(bearingLine, 10, 11), 2);
    l += PadLeft(ColView(bearingLine, 12, 16), 5);
    l += "   ";
    for (double v : {x, y, z}) {
        const std::string f = FormatFixed(v, 8, 3);
        // 9999.999 and -999.999 fill the eight columns exactly; 10000.000 or -1000.000 needs nine
        // and would push the later columns out of place, so the run fails instead.
        if (f.size() != 8)
            throw std::runtime_error("a hydrogen of " + ResidueText(residueName, bearingLine) + " lies at " + f +
                                     ", beyond the eight columns of a PDB coordinate");
        l += f;
    }
    // Columns 55-78: occupancy 1.00, the bearing atom's temperature factor
    // and segment, element " H".
    std::string_view b = TrimView(ColView(bearingLine, 50, 55));
    // A bearing line that is short or blank in these columns still has to give a number.
    if (b.empty()) b = "0.00";
    l += "  1.00";
    l += PadLeft(b, 6);
    l += "      ";
    std::string segment(ColView(bearingLine, 62, 65));
    // Short lines give fewer than four characters; filling them up keeps the element in columns
    // 77-78.
    segment.resize(4, ' ');
    l += segment;
    l += " H";
    return l;
}

// Appends the hydrogens of one residue to `out`, and nothing else. `group` and `isTer` run in
// parallel. Call it in file order, since it leaves the chain-start flag and the last C in `step`
// for the next residue.
void AddHydrogenToResidue(const std::vector<std::string>& group, const std::vector<bool>& isTer,
                          std::string_view residueName, ResidueStep& step, StringList& out) {
    ResidueWalker w(step, residueName, out);
    w.Coordinates(group);
    for (size_t i = 0; i < group.size(); ++i) {
        if (!isTer[i]) w.Hydrogens(group[i], i == 0);
        // Cleared after the first line, so a chain start is used up by one residue even if that
        // residue got no hydrogen on N.
        step.NTerminus = false;
    }
    // Stored after the hydrogens are placed, because until then PreviousC must still be that of
    // the residue before. A residue without C leaves the older value standing.
    if (step.Refs.InGroup[C]) {
        step.Refs.PreviousC = step.Refs.At[C];
        step.Refs.HavePreviousC = true;
    }
}

// The shared run, with everything that depends on the kind of molecule left to the callbacks in
// `kind`. NewerName, ExistingHydrogen, StrandBreak and Residue are called without a test and must
// be set; the handlers Message and UseExistingHydrogens in `ask` may be empty. Callers should use
// Text when Stop is Done.
AddHRun AddHydrogenRun(const StringList& input, std::string_view inputName, const HydrogenRunKind& kind,
                       AddHQuestions& ask, Log& log) {
    AddHRun run;
    const PdbFileTool tool{kind.ToolName, {}, {}};
    // No ATOM record.
    bool anyAtom = false;
    for (const std::string& l : input)
        if (Starts(l, "ATOM  ")) {
            anyAtom = true;
            break;
        }
    if (!anyAtom) {
        log.Add("*** No ATOM Record ***");
        run.Stop = AddHStop::NoAtomRecord;
        return run;
    }
    // Alternate locations: one warning, then the run goes on.
    for (const std::string& l : input)
        if (Starts(l, "ATOM  ") && l.size() > 16 && l[16] != ' ') {
            // The break after this keeps it to one message however many atoms have alternates. The
            // walk then reads all of them, and the last one read supplies the coordinates.
            if (ask.Message)
                ask.Message(
                    "There exist Atom Variants (Alternate Locations),\r\nwhich should be deleted before adding hydrogen "
                    "atoms.\r\n     (See column 17 in ATOM record of PDB.)\r\n\r\nTo delete them, use \"Delete "
                    "Alternate Location...\" in FMO menu.");
            break;
        }
    // Hydrogen names of the newer naming.
    for (size_t i = 0; i < input.size(); ++i) {
        const std::string& l = input[i];
        // Stops at the first such name, before anything is placed. Going on would mix two namings
        // in one residue.
        if (!kind.NewerName(l)) continue;
        const std::string_view name = TrimView(ColView(l, 13, 16));
        if (ask.Message)
            ask.Message(
                "Name field of ATOM record is not acceptable.\r\nTo convert them, use \"PDB Atom Name Field "
                "Converter\" in FMO menu.");
        log.Add("### Name field of ATOM record is not acceptable.###");
        log.Add("Line " + IntToStr(int64_t(i + 1)) + " : " + std::string(name));
        run.Stop = AddHStop::NewerNames;
        return run;
    }
    // Disulfide bridges.
    StringList ssbondLines;
    // Kept to 35 columns, which takes in both residue numbers of the bridge.
    for (const std::string& l : input)
        if (Starts(l, "SSBOND")) ssbondLines.push_back(Col(l, 1, 35));
    // The records the walk reads (up to column 80: occupancy, temperature
    // factor, segment, element and charge stay with their atom), and the
    // file's own hydrogens of the residues this kind of run treats.
    std::vector<std::string_view> sorted, existing;
    // Despite its name the list keeps the order of the file. It holds views into `input`, which
    // therefore must stay unchanged until the run ends.
    sorted.reserve(input.size());
    for (const std::string& l : input) {
        const std::string_view v = ColView(l, 1, 80);
        if (Starts(v, "HETATM") || Starts(v, "CONECT") || Starts(v, "TER   ")) {
            sorted.push_back(v);
        } else if (Starts(v, "ATOM  ")) {
            // The file's own hydrogens leave the walk in either case. Whether they come back is
            // decided after the walk, once the generated ones exist to compare with.
            if (kind.ExistingHydrogen(v)) existing.push_back(v);
            else sorted.push_back(v);
        }
    }
    bool useExisting = false;
    // Asked if the file has such hydrogens and a handler is set; otherwise the generated positions
    // stand.
    if (!existing.empty() && ask.UseExistingHydrogens) useExisting = ask.UseExistingHydrogens();
    log.Add("Add Hydrogen Atoms...");

    // The residue walk.
    StringList atoms;                  // residue lines, hydrogen lines and TER lines
    // Runs in parallel with `atoms`: each line added there needs its flag here, or TER lines would
    // be numbered as atoms.
    std::vector<bool> atomIsTer;
    std::vector<std::string_view> hetatm;
    std::vector<std::string> group;
    std::vector<bool> groupTer;
    try {
        size_t i = 0;
        while (i < sorted.size()) {
            const std::string_view l = sorted[i];
            if (!Starts(l, "ATOM")) {
                // HETATM records are set aside and written after all ATOM lines. A TER met here
                // did not join a residue, so it marks a chain break but is not copied to the new
                // file.
                if (Starts(l, "HETATM")) hetatm.push_back(ColView(l, 12, 80));
                else if (Starts(l, "TER")) kind.StrandBreak();
                ++i;
                continue;
            }
            group.clear();
            groupTer.clear();
            const std::string residueName = Col(l, 18, 20);
            // Collects the lines of one residue. It goes on while the next record is ATOM or TER
            // and has the same number and insertion code in columns 23-27 as the line just taken,
            // so 52 and 52A are two residues. Any other record ends it, even in the middle of a
            // residue.
            for (;;) {
                const std::string_view taken = sorted[i];
                const bool ter = !Starts(taken, "ATOM");
                // The stored TER text begins with its three letters, unlike an atom's, and the
                // output takes them off again with substr(3).
                group.push_back(ter ? "TER" + Col(taken, 12, 27) : Col(taken, 12, 80));
                groupTer.push_back(ter);
                ++i;
                if (i >= sorted.size()) break;
                const std::string_view next = sorted[i];
                if (!Starts(next, "ATOM") && !Starts(next, "TER")) break;
                if (TrimView(ColView(next, 23, 27)) != TrimView(ColView(taken, 23, 27))) break;
            }
            // A closing TER is held back so that the new hydrogens go between the residue's atoms
            // and the TER, inside the chain they belong to.
            const bool endsWithTer = groupTer.back();
            const size_t residueLines = group.size() - (endsWithTer ? 1 : 0);
            for (size_t k = 0; k < residueLines; ++k) {
                atoms.push_back(group[k]);
                atomIsTer.push_back(groupTer[k]);
            }
            const size_t before = atoms.size();
            kind.Residue(group, groupTer, residueName, atoms);
            // Counts every line the callback appended, so the callback must append nothing but
            // hydrogens.
            run.AddedHydrogens += int(atoms.size() - before);
            // Gives the flag false to the lines the callback has just added, which brings the two
            // lists back to equal length.
            atomIsTer.resize(atoms.size(), false);
            if (endsWithTer) {
                atoms.push_back(group.back());
                atomIsTer.push_back(true);
                // Comes after the Residue callback, so the next residue and not this one is
                // treated as a chain start.
                kind.StrandBreak();
            }
        }
    } catch (const std::exception& e) {
        // Collects the failures thrown during the walk, such as an unreadable coordinate or one
        // too wide for its columns. The run ends without text and the reason is logged.
        tool.Fail(log, e.what());
        return run;
    }

    // The file's own hydrogens in place of the generated ones ("Use").
    if (useExisting) {
        std::unordered_map<std::string_view, size_t> firstByKey;
        firstByKey.reserve(atoms.size());
        // Positions 2-16 of a stored line are PDB columns 13-27: name, alternate letter, residue,
        // chain and number. With equal keys the first line wins.
        for (size_t k = 0; k < atoms.size(); ++k) firstByKey.emplace(ColView(atoms[k], 2, 16), k);
        std::vector<std::pair<size_t, std::string_view>> replace;
        for (std::string_view h : existing) {
            // A hydrogen of the file replaces the generated one of the same name and residue. If
            // none was generated under that key, it is dropped, not added.
            const auto it = firstByKey.find(ColView(h, 13, 27));
            if (it != firstByKey.end()) replace.emplace_back(it->second, ColView(h, 12, 80));
        }
        // The keys are views into the lines: replace once the lookups are done.
        for (const auto& [k, text] : replace) atoms[k] = std::string(text);
    }

    // The new file copies the records' coordinates as they stand: one that is
    // no number (in a record no placement read) stops the run, as a read one does.
    // The kept text starts at column 12.
    const auto badCoordinate = [](std::string_view body) -> std::string {
        static const char* const kAxes[] = {"X", "Y", "Z"};
        for (int a = 0; a < 3; ++a) {
            // Positions 20-27, 28-35 and 36-43 here are PDB columns 31-38, 39-46 and 47-54.
            const std::string_view field = TrimView(ColView(body, 20 + 8 * a, 27 + 8 * a));
            const std::optional<double> v = ParseFloat(field);
            // Infinite and not-a-number values are refused too, even when the text could be
            // parsed.
            if (!v || !std::isfinite(*v))
                return std::string("the ") + kAxes[a] + " coordinate \"" + std::string(field) + "\" of " +
                       Trim(ColView(body, 2, 5)) + " in " + Trim(ColView(body, 7, 15)) + " is not a number";
        }
        return "";
    };
    // One index runs over both lists, first the residue lines and then the HETATM texts. It comes
    // after the replacement above so that hydrogens taken over from the file are checked as well.
    for (size_t k = 0; k < atoms.size() + hetatm.size(); ++k) {
        if (k < atoms.size() && atomIsTer[k]) continue;
        const std::string why = badCoordinate(k < atoms.size() ? std::string_view(atoms[k]) : hetatm[k - atoms.size()]);
        if (!why.empty()) {
            tool.Fail(log, why);
            return run;
        }
    }

    const size_t numbered = atoms.size() + hetatm.size();
    // TER lines count, since they use up a serial too. At 100000 the number would need six columns
    // and shift the record.
    if (numbered > 99999) {
        tool.Fail(log, IntToStr(int64_t(numbered)) +
                           " atom and TER records would be numbered; the five columns of a PDB serial hold 99999");
        return run;
    }

    // The new text.
    StringList& text = run.Text;
    // The 4 stands for the three REMARK lines and END.
    text.reserve(4 + ssbondLines.size() + numbered + 64);
    text.push_back("REMARK  99");
    text.push_back(std::string("REMARK  99 Hydrogen atoms were added by ") + ProgramTitle);
    text.push_back("REMARK  99 Original PDB file : " + std::string(inputName));
    for (std::string& l : ssbondLines) text.push_back(std::move(l));
    int number = 0;
    for (size_t k = 0; k < atoms.size(); ++k) {
        // Atoms, TER lines and then HETATM records share one counter from 1 without gaps, so the
        // old serials are lost here and CONECT has to be translated.
        ++number;
        if (atomIsTer[k]) text.push_back("TER   " + FormatInt(number, 5) + atoms[k].substr(3));
        else text.push_back("ATOM  " + FormatInt(number, 5) + atoms[k]);
    }
    for (std::string_view h : hetatm) text.push_back("HETATM" + FormatInt(++number, 5) + std::string(h));

    // CONECT records in the new numbers. A field names the first atom record
    // of the input with that serial text; its columns 12-54 find the first new
    // line that carries them.
    std::unordered_map<std::string_view, size_t> inputBySerial;
    // First step of the translation, from the old serial text to the input line. The five columns
    // are compared as text with their blanks.
    inputBySerial.reserve(input.size());
    for (size_t k = 0; k < input.size(); ++k) {
        const std::string& l = input[k];
        if (Starts(l, "ATOM") || Starts(l, "HETATM") || Starts(l, "TER")) inputBySerial.emplace(ColView(l, 7, 11), k);
    }
    // Second step, from columns 12-54 to the new line. Name, residue and coordinates together
    // identify an atom. A hydrogen of the file that gave way to a generated one at another
    // position is no longer found, and its number disappears from the CONECT lines.
    std::unordered_map<std::string_view, size_t> newByBody;
    newByBody.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) newByBody.emplace(ColView(text[k], 12, 54), k);
    // Gathered apart because the map's keys are views into `text`: appending there during the loop
    // could move its strings and leave the keys dangling.
    StringList conect;
    for (const std::string& l : input) {
        if (!Starts(l, "CONECT")) continue;
        // Whole fields of five columns after the record name, for example a line of 21 columns has
        // (21 - 6) / 5 = 3. Leftover columns are ignored.
        const size_t fields = l.size() < 6 ? 0 : (l.size() - 6) / 5;
        std::string numbers;
        for (size_t f = 0; f < fields; ++f) {
            const auto in = inputBySerial.find(std::string_view(l).substr(6 + 5 * f, 5));
            if (in == inputBySerial.end()) continue;
            const auto out = newByBody.find(ColView(input[in->second], 12, 54));
            if (out == newByBody.end()) continue;
            numbers += ColView(text[out->second], 7, 11);
        }
        // Ten characters are two serials, the least that describes a bond. A record left with
        // fewer is dropped.
        if (numbers.size() >= 10) conect.push_back("CONECT" + numbers);
    }
    for (std::string& c : conect) text.push_back(std::move(c));
    text.push_back("END");
    run.Stop = AddHStop::Done;
    return run;
}

// Finds the cysteine SG and the histidine ND1 and NE2 atoms that bind a metal. It collects metals
// and donors in one pass and then compares each donor with the metals until one is bonded. The
// result owns its strings, so it does not depend on `input` afterwards.
std::unordered_set<std::string> MetalBoundDonors(const StringList& input, const Settings& set) {
    struct Site {
        double x = 0, y = 0, z = 0;
        int element = 0;
        char alt = ' ';
    };
    std::vector<Site> metals;
    std::vector<std::pair<std::string_view, Site>> donors;
    for (const std::string& l : input) {
        const bool atom = Starts(l, "ATOM  ");
        if (!atom && !Starts(l, "HETATM")) continue;
        Site s;
        const std::optional<double> x = ParseFloat(TrimView(ColView(l, 31, 38))),
                                    y = ParseFloat(TrimView(ColView(l, 39, 46))),
                                    z = ParseFloat(TrimView(ColView(l, 47, 54)));
        // A record without readable coordinates takes no part here. For the records that are
        // written to the new file, AddHydrogenRun reports the bad field itself.
        if (!x || !y || !z) continue;
        s.x = *x, s.y = *y, s.z = *z;
        s.alt = l.size() >= 17 ? l[16] : ' ';
        const std::string_view name = TrimView(ColView(l, 13, 16)), residue = TrimView(ColView(l, 18, 20));
        // The element columns, else the names of an ion, else a metal named
        // alike as atom and residue ("CU" of residue "CU").
        int number = ElementColumnsNumber(ColView(l, 77, 78));
        if (number == 0) number = IonNameNumber(name, residue);
        if (number == 0 && name == residue && !name.empty()) number = AtomNameToAtomicNumber(std::string(name));
        // A metal may stand in an ATOM or a HETATM record, while donors are taken from ATOM
        // records alone. The metal test comes first, so one atom cannot be both.
        if (number > 0 && MetalElement(AtomicNumberToAtomName(number))) {
            s.element = number;
            metals.push_back(s);
        } else if (atom && ((residue == "CYS" && name == "SG") ||
                            (residue == "HIS" && (name == "ND1" || name == "NE2")))) {
            s.element = name == "SG" ? 16 : 7;
            // Columns 13-27, matching what SideChain cuts from its line. The atom name is part of
            // the key, so a histidine can lose the hydrogen on one nitrogen and keep the other.
            donors.emplace_back(ColView(l, 13, 27), s);
        }
    }
    std::unordered_set<std::string> bound;
    for (const auto& [key, d] : donors)
        for (const Site& m : metals) {
            const double dx = m.x - d.x, dy = m.y - d.y, dz = m.z - d.z;
            // The bond rule gets both elements and both alternate letters besides the distance, so
            // no fixed cutoff stands here.
            if (BondedByChemistry(set, std::sqrt(dx * dx + dy * dy + dz * dz), m.element, d.element, m.alt, d.alt)) {
                bound.emplace(key);
                break;
            }
        }
    return bound;
}

// The run for amino acids. It gathers the bridged cysteines and the metal donors first, because a
// residue early in the walk may depend on records anywhere in the file.
AddHRun AddHydrogenByATOMRecord(const StringList& input, std::string_view inputName, const AddHOptions& options,
                                AddHQuestions& ask, Log& log, const Settings& set) {
    std::unordered_set<std::string> ssbondResidues;
    for (const std::string& l : input)
        if (Starts(l, "SSBOND")) {
            // Trimmed numbers of the two cysteines of a bridge, the form in which Wanted looks
            // them up.
            ssbondResidues.insert(Trim(ColView(l, 17, 21)));
            ssbondResidues.insert(Trim(ColView(l, 31, 35)));
        }
    ResidueReferences refs;
    const std::unordered_set<std::string> metalBound = MetalBoundDonors(input, set);
    // The final true makes the first residue of the file a chain start without any TER before it.
    // The callbacks below hold references to this object, which is valid because AddHydrogenRun
    // finishes before the function returns.
    ResidueStep step{options, ssbondResidues, metalBound, ask, log, refs, true};
    HydrogenRunKind kind;
    kind.ToolName = "Add Hydrogen Atoms";
    // Newer hydrogen names count in a line with a residue name.
    kind.NewerName = [](std::string_view l) {
        // Column 18 is blank for names shorter than three letters, as nucleotides have, so those
        // lines are left alone.
        if (l.size() < 18 || l[17] == ' ') return false;
        const std::string_view name = TrimView(ColView(l, 13, 16));
        for (std::string_view n : kNewerNames)
            if (n == name) return true;
        return false;
    };
    // The file's own hydrogens of three-letter residues.
    kind.ExistingHydrogen = [](std::string_view v) { return v.size() > 17 && v[13] == 'H' && v[17] != ' '; };
    kind.StrandBreak = [&step] { step.NTerminus = true; };
    kind.Residue = [&step](const std::vector<std::string>& group, const std::vector<bool>& isTer,
                           std::string_view residueName, StringList& out) {
        AddHydrogenToResidue(group, isTer, residueName, step, out);
    };
    return AddHydrogenRun(input, inputName, kind, ask, log);
}

// The runner keeps `options` and `s` by reference; AddHydrogenCommand calls it before returning,
// so both are still alive.
PdbFileTool AddHydrogenByATOMRecord(Session& s, const AddHOptions& options) {
    return AddHydrogenCommand(s, "Add Hydrogen Atoms",
                              [&options, &s](const StringList& lines, std::string_view name, AddHQuestions& ask, Log& log) {
                                  return AddHydrogenByATOMRecord(lines, name, options, ask, log, s.Set);
                              });
}

// Runs the dialogs around any hydrogen runner. The output name is asked for after a successful
// run, so a failed one leaves no file. Each way out returns `tool`, and exceptions are logged here
// and not passed on to the window.
PdbFileTool AddHydrogenCommand(Session& s, const std::string& toolName, const HydrogenRunner& runner) {
    PdbFileTool tool{toolName, {}, {}};
    try {
        const std::optional<StringList> lines = tool.AskInput(s);
        if (!lines) return tool;
        WarnMissingResidueRemarks(s.log, *lines);
        AddHQuestions ask;
        ask.Message = [&s](std::string_view text) { s.prompt().Message(text); };
        ask.UseExistingHydrogens = [&s] {
            // Any answer but "Use" leaves the file's hydrogens out.
            return s.prompt().Confirm("TOKBottomDlg3|Use|Discard", "How do you treat existing hydrogens?") ==
                   Answer::Yes;
        };
        ask.Protonate = [&s](std::string_view q) { return s.prompt().Confirm("TOKBottomDlg3", q) == Answer::Yes; };
        const AddHRun run = runner(*lines, std::filesystem::path(tool.InputPath).filename().string(), ask, s.log);
        if (run.Stop != AddHStop::Done) return tool;
        const std::string path = tool.AskOutput(s, "_H");
        // An empty path means that no output name was chosen, and the finished text is dropped.
        if (path.empty()) return tool;
        if (tool.Write(s, path, run.Text)) s.log.Add("Done.");
    } catch (const std::exception& e) {
        tool.Fail(s.log, e.what());
    }
    return tool;
}

// ---- the window ----------------------------------------------------------------------

void AddHydrogenForm::Open(Session& s) { s.Menu.SetEnabled("AddHydrogenAtomstoPDBData1", false); }

// n counts the boxes from 1 and the arrays from 0. Boxes 3, 5, 7 and 9 each control the "ask" box
// after them.
void AddHydrogenForm::CheckBoxClick(int n, bool checked) {
    if (n < 1 || n > 10) return;
    Checked[size_t(n - 1)] = checked;
    if (n == 3 || n == 5 || n == 7 || n == 9) {
        // Used as an index, n already points one box further: for n = 3 it is entry 3, which is
        // box 4.
        const size_t ask = size_t(n);  // the "Ask One by One" box below it
        Enabled[ask] = checked;
        // A disabled box must not stay ticked, since Options reads Checked without looking at
        // Enabled.
        if (!checked) Checked[ask] = false;
    }
}

// The option numbers do not follow the box order: box 4 sets AddHOption5, box 5 AddHOption4, box 8
// AddHOption9 and box 9 AddHOption8. Each pair here has to agree with the setting and question
// pairs in Wanted.
AddHOptions AddHydrogenForm::Options() const {
    AddHOptions o;
    o.AddHOption1 = Checked[0];
    o.AddHOption2 = Checked[1];
    o.AddHOption3 = Checked[2];
    o.AddHOption5 = Checked[3];
    o.AddHOption4 = Checked[4];
    o.AddHOption6 = Checked[5];
    o.AddHOption7 = Checked[6];
    o.AddHOption9 = Checked[7];
    o.AddHOption8 = Checked[8];
    o.AddHOption10 = Checked[9];
    return o;
}

// One run for each window: it closes itself afterwards whatever the outcome, and the Closed test
// makes a later click do nothing.
void AddHydrogenForm::Button1Click(Session& s) {
    if (Closed) return;
    // Set before the run, which can open dialogs while this window is still there.
    Button1Enabled = false;
    Button1Caption = "Working...";
    LastRun = AddHydrogenByATOMRecord(s, Options());
    FormClose(s);
}

// Can be called twice, by the run and by the user closing the window; the second call does
// nothing. It enables the menu item again that Open disabled.
void AddHydrogenForm::FormClose(Session& s) {
    if (Closed) return;
    Closed = true;
    s.Menu.SetEnabled("AddHydrogenAtomstoPDBData1", true);
}

}  // namespace vx
