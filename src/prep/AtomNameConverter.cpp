/*
 * Renames atoms in the lines of a PDB file between two naming styles, looking each name up by
 * residue and direction. The rows of NameRenames are turned once into two hash maps, one per
 * direction, and ConvertedAtomName consults them after its own rules for amino hydrogens and
 * water. RepairAtomNameFieldLines walks the file, remembers the current water so that its two
 * hydrogens get different names, and replaces four columns of a line. RepairAtomNameField
 * surrounds this with the file dialogs, and the form allows one run before it closes.
 */
#include "prep/AtomNameConverter.h"

#include <array>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "common/Log.h"
#include "session/Session.h"

namespace vx {

namespace {

// Limits a row to one direction where the names do not pair one to one. Both " H1 " and " H2 " of
// water become " H  ", for example, so those rows cannot be read backwards.
enum class NameWay { Both, DownOnly, UpOnly };

// One rename: the residues it applies to, the version 3 and the version 2
// name.
struct NameRename {
    // Residue names fill three characters, right-aligned as in columns 18-20, so adenosine is "
    // A" and not "A". The views point at string literals and stay valid however the rows are
    // copied.
    std::vector<std::string_view> Residues;
    std::string_view V3, V2;
    NameWay Way = NameWay::Both;
};

const std::vector<std::string_view> kNameRna = {"  A", "  C", "  G", "  I", "  T", "  U"};
const std::vector<std::string_view> kNameDna = {" DA", " DC", " DG", " DI", " DT"};
// NameIsWater repeats these three names, so a water name added here must be added there as well.
const std::vector<std::string_view> kNameWaters = {"HOH", "WAT", "TIP"};

std::vector<std::string_view> NameJoin(std::initializer_list<std::vector<std::string_view>> parts) {
    std::vector<std::string_view> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<NameRename> NameRenames() {
    // These residues have two beta hydrogens, numbered 2 and 3 in version 3 but 1 and 2 in version
    // 2. Alanine has three, numbered alike in both, and so has its own rows: " HB2" becomes "1HB "
    // in SER but "2HB " in ALA.
    const std::vector<std::string_view> beta = {"SER", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "HIS",
                                                "LEU", "LYS", "MET", "PHE", "PRO", "TRP", "TYR"};
    const std::vector<std::string_view> gamma = {"GLU", "GLN", "ARG", "LYS", "MET", "PRO"};
    const std::vector<std::string_view> delta = {"ARG", "LYS", "PRO"};
    const std::vector<std::string_view> nucleotides = NameJoin({kNameRna, kNameDna});
    // The rows that read "1H2*" and "2H2*" leave out "  U", which keeps just the " H2*" form.
    std::vector<std::string_view> notU = nucleotides;
    std::erase(notU, "  U");
    // The " H2'" of nucleotides needs separate rows for each direction. Going down, "  A" gives "
    // H2*" and " DA" gives "1H2*"; going up, either old name in either residue gives " H2'".
    return {
        {{"GLY"}, " HA2", "1HA "}, {{"GLY"}, " HA3", "2HA "},
        {{"ALA"}, " HB1", "1HB "}, {{"ALA"}, " HB2", "2HB "}, {{"ALA"}, " HB3", "3HB "},
        {beta, " HB2", "1HB "}, {beta, " HB3", "2HB "},
        {gamma, " HG2", "1HG "}, {gamma, " HG3", "2HG "},
        {delta, " HD2", "1HD "}, {delta, " HD3", "2HD "},
        {{"LYS"}, " HE2", "1HE "}, {{"LYS"}, " HE3", "2HE "},
        {{"LYS"}, " HZ1", "1HZ "}, {{"LYS"}, " HZ2", "2HZ "}, {{"LYS"}, " HZ3", "3HZ "},
        {{"MET"}, " HE1", "1HE "}, {{"MET"}, " HE2", "2HE "}, {{"MET"}, " HE3", "3HE "},
        {{"THR", "ILE", "VAL"}, "HG21", "1HG2"}, {{"THR", "ILE", "VAL"}, "HG22", "2HG2"},
        {{"THR", "ILE", "VAL"}, "HG23", "3HG2"},
        {{"ILE"}, "HG12", "1HG1"}, {{"ILE"}, "HG13", "2HG1"},
        {{"ILE", "LEU"}, "HD11", "1HD1"}, {{"ILE", "LEU"}, "HD12", "2HD1"}, {{"ILE", "LEU"}, "HD13", "3HD1"},
        {{"VAL"}, "HG11", "1HG1"}, {{"VAL"}, "HG12", "2HG1"}, {{"VAL"}, "HG13", "3HG1"},
        {{"LEU"}, "HD21", "1HD2"}, {{"LEU"}, "HD22", "2HD2"}, {{"LEU"}, "HD23", "3HD2"},
        {{"ASN"}, "HD21", "1HD2"}, {{"ASN"}, "HD22", "2HD2"},
        {{"GLN"}, "HE21", "1HE2"}, {{"GLN"}, "HE22", "2HE2"},
        {{"ARG"}, "HH11", "1HH1"}, {{"ARG"}, "HH12", "2HH1"}, {{"ARG"}, "HH21", "1HH2"}, {{"ARG"}, "HH22", "2HH2"},
        {kNameWaters, " OH2", " O  "},
        {kNameWaters, " H1 ", " H  ", NameWay::DownOnly},
        {kNameWaters, " H2 ", " H  ", NameWay::DownOnly},
        {nucleotides, " H5'", "1H5*"}, {nucleotides, "H5''", "2H5*"}, {nucleotides, "HO5'", " H5T"},
        {nucleotides, "HO3'", " H3T"}, {nucleotides, "HO2'", " HO*"},
        {kNameRna, " H2'", " H2*", NameWay::DownOnly},
        {kNameDna, " H2'", "1H2*", NameWay::DownOnly},
        {nucleotides, " H2'", " H2*", NameWay::UpOnly},
        {notU, " H2'", "1H2*", NameWay::UpOnly},
        {notU, "H2''", "2H2*"},
        {{"  A", " DA"}, " H61", "1H6 "}, {{"  A", " DA"}, " H62", "2H6 "},
        {{"  C", " DC"}, " H41", "1H4 "}, {{"  C", " DC"}, " H42", "2H4 "},
        {{"  G", " DG"}, " H21", "1H2 "}, {{"  G", " DG"}, " H22", "2H2 "},
        {{"  T", " DT"}, " H71", "1H7 "}, {{"  T", " DT"}, " H72", "2H7 "}, {{"  T", " DT"}, " H73", "3H7 "},
    };
}

// Residue name followed by the old name, to the new name; one map a direction.
using NameTable = std::unordered_map<std::string, std::string>;

// Builds both maps on the first call and keeps them for the life of the program. A key is the
// residue followed by the old name, seven characters such as "SER HB2", which leads to "1HB " in
// the map for going down.
const NameTable& NameTableFor(NameFieldDirection dir) {
    static const std::array<NameTable, 2> tables = [] {
        std::array<NameTable, 2> t;
        for (const NameRename& r : NameRenames())
            for (std::string_view res : r.Residues) {
                // Rows are entered in order and try_emplace keeps an existing entry, so if two
                // rows ever gave the same key, the earlier one would win.
                if (r.Way != NameWay::UpOnly) t[0].try_emplace(std::string(res) + std::string(r.V3), r.V2);
                if (r.Way != NameWay::DownOnly) t[1].try_emplace(std::string(res) + std::string(r.V2), r.V3);
            }
        return t;
    }();
    return tables[dir == NameFieldDirection::Down ? 0 : 1];
}

bool NameIsWater(std::string_view residue) { return residue == "HOH" || residue == "WAT" || residue == "TIP"; }

bool NameIsNucleotide(std::string_view residue) {
    for (std::string_view n : kNameRna)
        if (n == residue) return true;
    for (std::string_view n : kNameDna)
        if (n == residue) return true;
    return false;
}

}  // namespace

// The special cases come before the table: amino hydrogens first, then the water hydrogen " H  ",
// whose new name depends on what came before it in the file. A name that nothing matches is
// returned as it was.
std::string ConvertedAtomName(std::string_view name, std::string_view residue, NameFieldDirection dir,
                              bool secondWaterHydrogen) {
    const bool down = dir == NameFieldDirection::Down;
    // The hydrogens of an N-terminal amino group. The hydrogens of the bases
    // (" H1 " of guanine, " H2 " of adenine, " H3 " of uracil) keep their
    // names in both versions, and those of waters go by their own rows.
    if (!NameIsNucleotide(residue) && !NameIsWater(residue)) {
        // The two arrays run in parallel, so " H2 " and "2H  " belong together. The rule covers
        // every residue that is neither nucleotide nor water, without checking that it is the
        // first of its chain.
        static constexpr std::string_view kV3[] = {" H1 ", " H2 ", " H3 "}, kV2[] = {"1H  ", "2H  ", "3H  "};
        for (size_t k = 0; k < 3; ++k)
            if (name == (down ? kV3[k] : kV2[k])) return std::string(down ? kV2[k] : kV3[k]);
    }
    if (!down && NameIsWater(residue) && name == " H  ") return secondWaterHydrogen ? " H2 " : " H1 ";
    const NameTable& t = NameTableFor(dir);
    std::string key(residue);
    key += name;
    const auto it = t.find(key);
    return it == t.end() ? std::string(name) : it->second;
}

NameFieldConversion RepairAtomNameFieldLines(const StringList& input, NameFieldDirection dir, Log& log) {
    NameFieldConversion c;
    bool anyAtom = false;
    // One ATOM record is enough to go on; a file with HETATM records alone is refused. compare
    // accepts lines shorter than six characters, which simply do not match.
    for (const std::string& l : input)
        if (l.compare(0, 6, "ATOM  ") == 0) {
            anyAtom = true;
            break;
        }
    if (!anyAtom) {
        log.Add("*** No ATOM record to be converted ***");
        return c;
    }
    log.Add("Converting Atom Name Format...");
    log.Add(dir == NameFieldDirection::Down ? "Version Down : PDB Ver.3 ---> PDB Ver.2"
                                            : "Version Up : PDB Ver.2 ---> PDB Ver.3");
    c.Converted = true;
    c.Lines.reserve(input.size());
    // The water met last (columns 18-27) and whether its first hydrogen was
    // named, so that its second becomes " H2 ".
    std::string lastWater;
    bool waterHydrogenSeen = false;
    for (const std::string& l : input) {
        // A shorter line has no complete name field, and below twelve characters the replace
        // further down would throw, so it is copied unchanged.
        if (l.size() < 16) {
            c.Lines.push_back(l);
            continue;
        }
        const std::string_view name = ColView(l, 13, 16), residue = ColView(l, 18, 20);
        bool second = false;
        // For two " H  " records of one water, the first finds the flag false and becomes " H1 ",
        // the second finds it true and becomes " H2 ". A change in columns 18-27 starts again.
        // Only the last water is remembered, so the hydrogens of one water must not be interleaved
        // with those of another.
        if (dir == NameFieldDirection::Up && name == " H  " && NameIsWater(residue)) {
            const std::string_view place = ColView(l, 18, 27);
            if (place != lastWater) {
                lastWater = std::string(place);
                waterHydrogenSeen = false;
            }
            second = waterHydrogenSeen;
            waterHydrogenSeen = true;
        }
        std::string out = l;
        const std::string renamed = ConvertedAtomName(name, residue, dir, second);
        // Offset 12 is column 13. The table names are four characters long like the field they
        // replace, so the columns after it keep their positions.
        out.replace(12, 4, renamed);
        c.Lines.push_back(std::move(out));
    }
    return c;
}

// Each step can end the command early: no input chosen, no ATOM record, or no output path. The
// tool is returned in any case, and "Done." is logged only when the write succeeded.
PdbFileTool RepairAtomNameField(Session& s, NameFieldDirection dir) {
    PdbFileTool tool{"PDB Atom Name Field Converter", {}, {}};
    const std::optional<StringList> lines = tool.AskInput(s);
    if (!lines) return tool;
    WarnMissingResidueRemarks(s.log, *lines);
    const NameFieldConversion c = RepairAtomNameFieldLines(*lines, dir, s.log);
    if (!c.Converted) return tool;
    const std::string path = tool.AskOutput(s, dir == NameFieldDirection::Down ? "_c" : "_C");
    if (path.empty()) return tool;
    if (tool.Write(s, path, c.Lines)) s.log.Add("Done.");
    return tool;
}

// ---- the window ----------------------------------------------------------------------

void AtomNameConverterForm::Open(Session& s) { s.Menu.SetEnabled("RepairWrongAtomNameField", false); }

void AtomNameConverterForm::Button1Click(Session& s) {
    if (Closed) return;
    Button1Enabled = false;
    // Item 1 means up; any other index, including -1 for no selection, means down.
    LastRun = RepairAtomNameField(s, RadioGroup1ItemIndex == 1 ? NameFieldDirection::Up : NameFieldDirection::Down);
    FormClose(s);
}

// Closed lets the menu item be enabled once per form. Button1Click already closes the form after
// its run, so a further call from the window has no effect.
void AtomNameConverterForm::FormClose(Session& s) {
    if (Closed) return;
    Closed = true;
    s.Menu.SetEnabled("RepairWrongAtomNameField", true);
}

}  // namespace vx
