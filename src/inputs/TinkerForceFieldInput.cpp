/*
 * Turns a protein PDB file and a second PDB file with the bonds of the same atoms into the
 * coordinate, keyword and shell script files of a TINKER run. Atom types are first found in AMBER
 * terms; for the other two force fields the AMBER biotype number then serves as a row number in
 * tables built here, whose rows give the new type. The form holds the chosen files and the
 * per-atom lists, which are filled side by side so that one index means the same atom in each of
 * them. The run reads both files, marks chain ends, settles histidine and cysteine forms, looks up
 * types, converts them and then writes, and each step needs the lists of the one before. Input
 * that cannot be used ends the run before any job file is written.
 */
#include "inputs/TinkerForceFieldInput.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "common/FileText.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "common/QuotedWord.h"
#include "inputs/AmberTables.h"
#include "io/LoadState.h"
#include "io/PdbLoader.h"
#include "io/TinkerReader.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// ---- biotype rows ----------------------------------------------------------

// A residue block of the biotype rows: its description, the backbone atoms
// (types by the kind of block), further atoms with their own types and
// backbone exceptions, both as "NAME charmm/opls ..." texts.
enum class TffKind { Middle, NTerm, CTerm, None };

struct TffBlock {
    const char* Description;
    TffKind Kind;
    const char* Backbone;
    const char* Further;
    const char* Exceptions;
};

// The order of blocks and of atoms within them is data: a row's position becomes its biotype
// number. Glycine's six atoms take 1 to 6 and alanine starts at 7, so alanine's CB is 13 with the
// types 27 and 1. Inserting, removing or moving an entry shifts the numbers of all rows after it,
// the terminal blocks included.
constexpr TffBlock kTffMiddle[] = {
    {"Glycine", TffKind::Middle, "N CA C HN O HA", "", "CA 28/73"},
    {"Alanine", TffKind::Middle, "N CA C HN O HA", "CB 27/1 HB 1/6", ""},
    {"Valine", TffKind::Middle, "N CA C HN O HA", "CB 25/194 HB 1/6 CG1 27/1 HG1 1/6 CG2 27/1 HG2 1/6", ""},
    {"Leucine", TffKind::Middle, "N CA C HN O HA",
     "CB 26/193 HB 1/6 CG 25/3 HG 1/6 CD1 27/1 HD1 1/6 CD2 27/1 HD2 1/6", ""},
    {"Isoleucine", TffKind::Middle, "N CA C HN O HA",
     "CB 25/195 HB 1/6 CG1 26/2 HG1 1/6 CG2 27/1 HG2 1/6 CD 27/1 HD 1/6", ""},
    {"Serine", TffKind::Middle, "N CA C HN O HA", "CB 35/189 HB 1/6 OG 76/16 HG 8/17", ""},
    {"Threonine", TffKind::Middle, "N CA C HN O HA", "CB 36/20 HB 1/6 OG1 76/16 HG1 8/17 CG2 27/1 HG2 1/6", ""},
    {"Cysteine (-SH)", TffKind::Middle, "N CA C HN O HA", "CB 37/190 HB 1/6 SG 80/52 HG 16/56", ""},
    {"Cystine (-SS-)", TffKind::Middle, "N CA C HN O HA", "CB 38/67 HB 1/6 SG 82/55", ""},
    {"Proline", TffKind::Middle, "N CA C O HA", "CB 31/2 HB 1/6 CG 31/2 HG 1/6 CD 32/159 HD 1/6", "N 66/86 CA 30/93"},
    {"Phenylalanine", TffKind::Middle, "N CA C HN O HA",
     "CB 26/15 HB 1/6 CG 47/11 CD 21/11 HD 2/12 CE 21/11 HE 2/12 CZ 21/11 HZ 2/12", ""},
    {"Tyrosine", TffKind::Middle, "N CA C HN O HA",
     "CB 26/15 HB 1/6 CG 47/11 CD 21/11 HD 2/12 CE 21/11 HE 2/12 CZ 48/28 OH 77/29 HH 8/30", ""},
    {"Tryptophan", TffKind::Middle, "N CA C HN O HA",
     "CB 26/197 HB 1/6 CG 50/145 CD1 51/11 HD1 2/12 CD2 52/146 NE1 71/148 HE1 9/149 CE2 53/147 CE3 21/11 "
     "HE3 2/12 CZ2 21/11 HZ2 2/12 CZ3 21/11 HZ3 2/12 CH2 21/11 HH2 2/12",
     ""},
    {"Histidine (+)", TffKind::Middle, "N CA C HN O HA",
     "CB 39/201 HB 1/6 CG 42/155 ND1 70/157 HD1 10/158 CD2 42/155 HD2 12/12 CE1 45/154 HE1 13/12 NE2 70/157 "
     "HE2 10/158",
     ""},
    {"Histidine (HD)", TffKind::Middle, "N CA C HN O HA",
     "CB 40/150 HB 1/6 CG 43/153 ND1 68/148 HD1 11/149 CD2 44/152 HD2 14/12 CE1 46/151 HE1 12/12 NE2 69/156", ""},
    {"Histidine (HE)", TffKind::Middle, "N CA C HN O HA",
     "CB 41/150 HB 1/6 CG 44/152 ND1 69/156 CD2 43/153 HD2 15/12 CE1 46/151 HE1 12/12 NE2 68/148 HE2 11/149", ""},
    {"Aspartic Acid", TffKind::Middle, "N CA C HN O HA", "CB 54/198 HB 1/6 CG 55/111 OD 78/112", ""},
    {"Asparagine", TffKind::Middle, "N CA C HN O HA", "CB 26/191 HB 1/6 CG 49/82 OD1 75/83 ND2 64/84 HD2 3/87", ""},
    {"Glutamic Acid", TffKind::Middle, "N CA C HN O HA", "CB 26/199 HB 1/6 CG 54/114 HG 1/6 CD 55/111 OE 78/112",
     ""},
    {"Glutamine", TffKind::Middle, "N CA C HN O HA",
     "CB 26/192 HB 1/6 CG 26/2 HG 1/6 CD 49/82 OE1 75/83 NE2 64/84 HE2 3/87", ""},
    {"Methionine", TffKind::Middle, "N CA C HN O HA", "CB 26/196 HB 1/6 CG 56/63 HG 1/6 SD 81/54 CE 57/62 HE 1/6",
     ""},
    {"Lysine", TffKind::Middle, "N CA C HN O HA",
     "CB 26/200 HB 1/6 CG 26/2 HG 1/6 CD 26/2 HD 1/6 CE 58/133 HE 17/6 NZ 65/124 HZ 6/129", ""},
    {"Arginine", TffKind::Middle, "N CA C HN O HA",
     "CB 26/202 HB 1/6 CG 26/144 HG 1/6 CD 59/143 HD 1/6 NE 72/137 HE 18/139 CZ 60/140 NH 73/136 HH 19/138", ""},
    {"Ornithine", TffKind::Middle, "N CA C HN O HA",
     "CB 26/2 HB 1/6 CG 26/2 HG 1/6 CD 58/133 HD 17/6 NE 65/124 HE 6/129", ""},
    {"MethylAlanine (AIB)", TffKind::Middle, "N CA C HN O", "CB 27/1 HB 1/6", "CA 62/75"},
    {"Pyroglutamic Acid", TffKind::Middle, "N CA C HN O HA",
     "CB 999/2 HB 999/6 CG 999/2 HG 999/6 CD 999/82 OE 999/83",
     "N 999/85 CA 999/74 C 999/82 HN 999/88 O 999/83 HA 999/6"},
    {"Formyl N-Terminus", TffKind::None, "", "C 999/82 H 999/119 O 999/83", ""},
    {"Acetyl N-Terminus", TffKind::None, "", "CH3 27/1 H 1/6 C 20/82 O 74/83", ""},
    {"Amide C-Terminus", TffKind::None, "", "N 64/84 HN 3/87", ""},
    {"N-MeAmide C-Terminus", TffKind::None, "", "N 63/85 HN 3/88 CH3 61/89 H 1/6", ""},
};

// The terminal blocks, each N-terminal then (after all of them) C-terminal:
// code, N-terminal atoms and exceptions, C-terminal atoms and exceptions.
struct TffTerminal {
    const char* Code;
    // Atoms beyond the backbone that get rows of their own in the N-terminal block. There is no
    // such field for the C-terminal block, which is built with an empty text in its place.
    const char* NAtoms;
    const char* NFurther;
    const char* NExceptions;
    const char* CAtoms;
    const char* CExceptions;
};

// The two lists differ in one name: the C-terminal one has OXT where the other has O. Proline and
// AIB write out lists of their own where an atom is absent, HN for C-terminal proline and HA for
// AIB.
constexpr const char* kTffNAtoms = "N CA C HN O HA";
constexpr const char* kTffCAtoms = "N CA C HN OXT HA";

// Listed once but walked twice, first for the N-terminal rows and then for the C-terminal ones, so
// the order here fixes two separate runs of biotype numbers.
constexpr TffTerminal kTffTerminals[] = {
    {"GLY", kTffNAtoms, "", "CA 29/133 HA 4/6", kTffCAtoms, "CA 28/160"},
    {"ALA", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"VAL", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"LEU", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"ILE", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"SER", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"THR", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"CYS (-SH)", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"CYS (-SS)", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"PRO", kTffNAtoms, "CD 34/133 HD 1/6", "N 67/125 CA 33/134 HN 7/130 HA 4/6", "N CA C OXT HA",
     "N 66/86 CA 30/163"},
    {"PHE", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"TYR", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"TRP", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"HIS (+)", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"HIS (HD)", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"HIS (HE)", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"ASP", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"ASN", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"GLU", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"GLN", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"MET", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"LYS", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"ARG", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"ORN", kTffNAtoms, "", "", kTffCAtoms, ""},
    {"AIB", "N CA C HN O", "", "CA 62/135", "N CA C HN OXT", "CA 62/162"},
};

// Backbone type numbers by kind: CHARMM27 and OPLS-AA/L.
struct TffBackbone {
    const char* Name;
    int Middle[2], NTerm[2], CTerm[2];
};

// A pair of zeros marks an atom that the kind of block does not have: O in a C-terminal block, OXT
// in the other two. The atom lists above never ask for such a pair, so no row gets type 0 from
// here.
constexpr TffBackbone kTffBackbone[] = {
    {"N", {63, 85}, {65, 124}, {63, 85}},  {"CA", {23, 74}, {24, 134}, {23, 161}}, {"C", {20, 82}, {20, 82}, {22, 111}},
    {"HN", {3, 88}, {6, 129}, {3, 88}},    {"O", {74, 83}, {74, 83}, {0, 0}},      {"OXT", {0, 0}, {0, 0}, {79, 112}},
    {"HA", {4, 6}, {5, 6}, {4, 6}},
};

// Type[0] is the CHARMM27 number and Type[1] the OPLS-AA/L one, the same index that `ff` carries
// through the row builders.
struct TffTyped {
    std::string Name;
    int Type[2];
};

// "NAME c/o NAME c/o ..." as entries.
std::vector<TffTyped> TffParseTyped(std::string_view text) {
    std::vector<TffTyped> out;
    std::istringstream in{std::string(text)};
    std::string name, types;
    // Words are taken in pairs, so an empty text gives no entries. std::stoi throws on a part that
    // does not start with a number, which makes the "number/number" form a precondition for the
    // tables.
    while (in >> name >> types) {
        const size_t slash = types.find('/');
        out.push_back({name, {std::stoi(types.substr(0, slash)), std::stoi(types.substr(slash + 1))}});
    }
    return out;
}

std::vector<std::string> TffWords(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Lays the row out in fixed columns that ConvertTinkerTypes reads back: 7 characters of "biotype",
// 7 of number and 4 blanks put the name at column 19, and the cut or fill to 52 puts the type at
// columns 53 to 55. Changing a width here means changing the columns there.
std::string TffRow(int k, const std::string& name, const std::string& description, int type) {
    std::string row = "biotype" + FormatInt(k, 7) + "    " + name;
    row.resize(26, ' ');
    row += "\"" + description + "\"";
    row.resize(52, ' ');
    return row + FormatInt(type, 3);
}

// Appends the rows of one block for force field `ff` (0 CHARMM27, 1 OPLS-AA/L).
void TffAppendBlock(StringList& rows, int ff, const std::string& description, TffKind kind, std::string_view backbone,
                    std::string_view further, std::string_view exceptions) {
    // Exceptions are matched against the backbone names alone. A name given here but missing from
    // the backbone list adds no row.
    const std::vector<TffTyped> own = TffParseTyped(exceptions);
    for (const std::string& name : TffWords(backbone)) {
        int type = 0;
        // Kinds other than the two terminal ones take the Middle numbers. The blocks of kind None
        // have an empty backbone list, so they never get this far.
        for (const TffBackbone& b : kTffBackbone)
            if (name == b.Name)
                type = kind == TffKind::NTerm ? b.NTerm[ff] : (kind == TffKind::CTerm ? b.CTerm[ff] : b.Middle[ff]);
        // Runs after the default so that the exception wins: CA of N-terminal glycine starts as
        // 24/134 and ends as 29/133.
        for (const TffTyped& e : own)
            if (e.Name == name) type = e.Type[ff];
        // The number comes from the rows already present, so numbering runs on across blocks and
        // starts at 1 for an empty list.
        rows.push_back(TffRow(int(rows.size()) + 1, name, description, type));
    }
    for (const TffTyped& e : TffParseTyped(further))
        rows.push_back(TffRow(int(rows.size()) + 1, e.Name, description, e.Type[ff]));
}

// Both force fields go through the same blocks in the same order, so a given row number means the
// same atom in both tables and just the type differs.
StringList TffBiotypeRows(int ff) {
    StringList rows;
    rows.reserve(648);
    for (const TffBlock& b : kTffMiddle) TffAppendBlock(rows, ff, b.Description, b.Kind, b.Backbone, b.Further, b.Exceptions);
    for (const TffTerminal& t : kTffTerminals)
        TffAppendBlock(rows, ff, std::string("N-Terminal ") + t.Code, TffKind::NTerm, t.NAtoms, t.NFurther, t.NExceptions);
    for (const TffTerminal& t : kTffTerminals)
        TffAppendBlock(rows, ff, std::string("C-Terminal ") + t.Code, TffKind::CTerm, t.CAtoms, "", t.CExceptions);
    return rows;
}

// ---- reading the two files ---------------------------------------------------

bool TffRecordIs(std::string_view line, std::string_view record) { return line.substr(0, 6) == record; }

// A bad field: "<file> line <n>: <what> '<text>' is not a number".
struct TffBadField {
    std::string Message;
};

// Expects a line number counted from 1; callers add one to their loop index.
std::string TffWhere(const std::string& file, size_t line) { return file + " line " + IntToStr(int64_t(line)); }

constexpr const char* kTffAsterisks = "***********************************************";

}  // namespace

StringList SetCHARMM() { return TffBiotypeRows(0); }
StringList SetOPLSAAL() { return TffBiotypeRows(1); }

// Replaces the AMBER entries in place. Afterwards `biotypes` holds atom type numbers rather than
// biotype numbers, so a second call on the same lists would take those as row numbers and convert
// them again. Call it once for each filling of the lists.
void ConvertTinkerTypes(const StringList& rows, TinkerForceField ff, std::vector<std::string>& types,
                        std::vector<std::string>& biotypes) {
    // The AMBER entries are already what the coordinate file needs, so the table passed along with
    // this choice is not read.
    if (ff == TinkerForceField::Amber99) return;
    const bool charmm = ff == TinkerForceField::Charmm27;
    for (size_t i = 0; i < biotypes.size() && i < types.size(); ++i) {
        if (biotypes[i].empty()) continue;
        // Empty entries and texts that are not numbers stay as they are, so an atom without a type
        // keeps its blank.
        const std::optional<int> b = ParseInt(biotypes[i]);
        if (!b) continue;
        // Row numbers start at 1 and the list index at 0. With the CHARMM table, biotype 13 reads
        // element 12, alanine's CB, and gives the name "CB" and the type "27". A number outside
        // the table, apart from the two handled below, leaves the atom unchanged.
        if (*b >= 1 && size_t(*b) <= rows.size()) {
            const std::string& row = rows[size_t(*b - 1)];
            types[i] = Trim(ColView(row, 19, 21));
            biotypes[i] = Trim(ColView(row, 53, 55));
        } else if (*b == 2001) {
            types[i] = charmm ? "OT" : "OW";
            biotypes[i] = charmm ? "101" : "164";
        } else if (*b == 2002) {
            types[i] = charmm ? "HT" : "HW";
            biotypes[i] = charmm ? "88" : "165";
        }
    }
}

// The mark, histidine and cysteine lists are read at each record's index without a length check,
// so they must be at least as long as `records`.
void FindAmberAtomTypes(const StringList& records, const StringList& terminusMarks, const StringList& hisForms,
                        const StringList& cysForms, std::vector<std::string>& types, std::vector<std::string>& biotypes) {
    const size_t n = records.size();
    // Both results are sized to the records first and filled only on a match. An atom whose mark,
    // residue or name leads to no row therefore stays empty, which is how the caller finds untyped
    // atoms.
    types.assign(n, {});
    biotypes.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        const std::string& mark = terminusMarks[i];
        if (mark != "N" && mark != "-" && mark != "C") continue;
        // The residue name alone does not settle the form, so the histidine and cysteine findings
        // for the same atom go in with it. The form, the terminus mark and the atom name together
        // then select the AMBER row.
        const std::string form = AmberFormCode(ColView(records[i], 18, 20), hisForms[i], cysForms[i]);
        if (form.empty()) continue;
        if (const AmberTypeRow* row = FindAmberTypeRow(mark, form, TrimView(ColView(records[i], 14, 16)))) {
            types[i] = row->Type;
            biotypes[i] = AmberBiotypeOfKey(row->Key);
        }
    }
}

// Splits the atoms into chains at the "NTERM" entries and marks the first residue of each chain
// "N", the last "C" and the rest "-". With residue numbers 1 1 2 2 3 3 in one chain the result is
// N N - - C C.
StringList TinkerTerminusMarks(const StringList& chainStarts, const std::vector<int>& residueNumbers) {
    const size_t n = residueNumbers.size();
    StringList marks(n, "-");
    size_t start = 0;
    while (start < n) {
        // Starting the search one past `start` keeps a chain from ending on its own "NTERM" and
        // makes each turn advance. The first chain starts at index 0 whatever its entry says.
        size_t end = start + 1;
        while (end < n && !(end < chainStarts.size() && chainStarts[end] == "NTERM")) ++end;
        for (size_t k = start; k < end && residueNumbers[k] == residueNumbers[start]; ++k) marks[k] = "N";
        // Walks back from the chain's end after the "N" marks are set, so in a chain of a single
        // residue "C" replaces "N" on all its atoms. The index is kept one above the atom because
        // size_t cannot go below zero.
        for (size_t k = end; k > start && residueNumbers[k - 1] == residueNumbers[end - 1]; --k) marks[k - 1] = "C";
        start = end;
    }
    return marks;
}

StringList TinkerForceFieldScript(const std::string& folder, const std::string& exe, const std::string& base) {
    // Every name as a name: one starting with "-" goes as "./-name", so that
    // neither cp, rm, mv nor TINKER takes it for an option.
    const std::string xyz = QuotedName(base + ".xyz");
    // The script stops if `cd` fails, so the later `rm` and `mv` cannot touch files of another
    // folder. The start coordinates are kept as "-1.xyz" because the ".xyz" file is deleted after
    // the run. TINKER does not overwrite an existing coordinate file but writes the next version,
    // ".xyz_2", which then takes the plain name.
    return {
        "#!/bin/bash",
        "cd " + QuotedName(folder) + " || exit 1",
        "cp " + xyz + " " + QuotedName(base + "-1.xyz"),
        QuotedWord(exe) + " " + xyz + " -k " + QuotedName(base + ".key") + " 0.1",
        "rm -f " + xyz,
        "mv " + QuotedName(base + ".xyz_2") + " " + xyz,
    };
}

// Both tables are built once here and serve all later runs. The button is updated at once so that
// its hint is right before a file is chosen.
TinkerInputForm::TinkerInputForm() : AMBER2CHARMM(SetCHARMM()), AMBER2OPLSAAL(SetOPLSAAL()) { UpdateButton3(); }

void TinkerInputForm::UpdateButton3() {
    Button3Enabled = PDB1exists && PDB2exists;
    Button3Hint.clear();
    if (Button3Enabled) return;
    // An empty box asks for a choice, while a filled one reports that the named file does not
    // exist. When both files are missing, the two sentences are joined with a blank.
    const auto missing = [](const std::string& box, const char* name, const char* what) {
        return box.empty() ? std::string("Choose ") + name + " (" + what + ")."
                           : std::string(name) + " \"" + box + "\" does not exist.";
    };
    if (!PDB1exists) Button3Hint = missing(Edit1, "PDB1", "the protein with ATOM records");
    if (!PDB2exists) {
        if (!Button3Hint.empty()) Button3Hint += " ";
        Button3Hint += missing(Edit2, "PDB2", kTinkerFFPdb2Note);
    }
}

std::string TinkerInputForm::Button3Why() const {
    if (Button3Enabled) return {};
    // The button can be off with an empty hint when both files exist but a run has switched it
    // off, since Button3Click leaves the hint alone. That state gets the waiting text.
    return Button3Hint.empty() ? "Waits for the files under way to be made." : Button3Hint;
}

void TinkerInputForm::Edit1Change() {
    std::error_code ec;
    // The error_code form makes a path that cannot be examined count as missing instead of
    // throwing. Edit2Change works the same way for the second file.
    PDB1exists = !Edit1.empty() && fs::is_regular_file(Edit1, ec);
    UpdateButton3();
}

void TinkerInputForm::Edit2Change() {
    std::error_code ec;
    PDB2exists = !Edit2.empty() && fs::is_regular_file(Edit2, ec);
    UpdateButton3();
}

namespace {
constexpr const char* kTffPdbFilter = "PDB files ( *.pdb/*.ent )|*.pdb;*.PDB;*.ent;*ENT";
}

void TinkerInputForm::Button1Click(Session& s) {
    const std::string name = s.prompt().OpenFileName("PDB1 (ATOM record)", kTffPdbFilter, "");
    // An empty answer leaves the box and its flag as they were. Setting the text from code is
    // followed by an explicit Edit1Change, which refreshes the flag and the button.
    if (name.empty()) return;
    Edit1 = name;
    Edit1Change();
}

void TinkerInputForm::Button2Click(Session& s) {
    const std::string name = s.prompt().OpenFileName("PDB2 (HETATM/CONECT record)", kTffPdbFilter, "");
    if (name.empty()) return;
    Edit2 = name;
    Edit2Change();
}

// Replaces the base name in Edit3, including one typed by the user, and renames the button to
// match the force field.
void TinkerInputForm::RadioGroup1Click() {
    static constexpr const char* kBase[] = {"Amber", "Charmm", "Oplsaal"};
    static constexpr const char* kWord[] = {"AMBER", "CHARMM", "OPLSAAL"};
    // Values other than 0 and 1 count as the third choice, the same rule Button3Click uses to pick
    // the force field.
    const int k = RadioGroup1 == 0 ? 0 : (RadioGroup1 == 1 ? 1 : 2);
    Edit3 = kBase[k];
    Button3Caption = std::string("Make TINKER-") + kWord[k] + " Input, bat and key";
}

// Reads the kept atom lines, so PDB1 has to be filled first. FindAMBER_AtomType in turn needs this
// result, the cysteine forms and the terminus marks.
void TinkerInputForm::Check_HistidineType() { HistidineTypes = AmberHistidineForms(PDB1); }
void TinkerInputForm::Check_CysType() { CysTypes = AmberCysteineForms(PDB1); }

void TinkerInputForm::FindAMBER_AtomType() {
    FindAmberAtomTypes(PDB1, TerminusMarks, HistidineTypes, CysTypes, AmberAtomType, AmberBiotype);
}

void TinkerInputForm::Button3Click(Session& s) {
    // Off for the length of the run. Each return below goes through `finish` or `refuse`, which
    // switch it on again; a new early return has to do the same or the button stays off.
    Button3Enabled = false;
    static constexpr const char* kExe[] = {"minimize", "newton", "optimize"};
    // A selection outside 0 to 2 is moved to the nearest program, so the array is never read out
    // of bounds.
    const std::string exeName = kExe[std::clamp(RadioGroup2, 0, 2)];
    s.log.Add("Making Tinker-AMBER Input File...");
    PDB1.clear();
    PDB2.clear();
    tmps.clear();
    InactiveList.clear();
    ChainStartMarks.clear();
    TerminusMarks.clear();
    AmberAtomType.clear();
    AmberBiotype.clear();
    Written.clear();
    const auto finish = [&] {
        s.log.Add("Done.");
        Button3Enabled = true;
    };
    // A refusal is the run's last word: no "Done." follows it.
    const auto refuse = [&](const std::string& why) {
        s.log.Add(why);
        s.prompt().Message(why);
        Button3Enabled = true;
    };

    // The two files.
    std::error_code ec;
    // Looked up again because the files may have gone since the boxes last changed. This exit just
    // logs its reasons and opens no message box.
    const bool have1 = !Edit1.empty() && fs::is_regular_file(Edit1, ec);
    const bool have2 = !Edit2.empty() && fs::is_regular_file(Edit2, ec);
    if (!have1 || !have2) {
        if (!Edit1.empty() && !have1) s.log.Add("Warning: File does not exist. : PDB1");
        if (!Edit2.empty() && !have2) s.log.Add("Warning: File does not exist. : PDB2");
        if (Edit1.empty() || Edit2.empty()) s.log.Add("Warning: Specify PDB file(s)");
        return finish();
    }
    // The names the script quotes.
    const std::string folder = JobFolder(s, JobProgram::TINKER).string();
    // The base name is later joined to the job folder, where a "/" would lead into another
    // directory. Both names are checked before the molecule is loaded, so a refusal here leaves
    // the view alone.
    if (Edit3.find('/') != std::string::npos)
        return refuse("The base name \"" + Edit3 + "\" holds a \"/\": it names a file in another folder. No TINKER input was written.");
    for (const std::string* name : {static_cast<const std::string*>(&Edit3), &folder})
        if (Unquotable(*name, true))
            return refuse(std::string("The ") + (name == &folder ? "TINKER job folder" : "base name") + " \"" + *name +
                          "\" holds a character that a shell script cannot quote (" + UnquotableCharacters(true) +
                          "). No TINKER input was written.");

    // LoadPDB gets no path of its own, so the name must be set before the call. PDB2 goes to the
    // view here and is read a second time below as plain lines for its serials and bonds.
    s.Load.CurrentFileName = Edit2;
    LoadPDB(s);
    s.FormPaint();

    // PDB1: atom lines, chain starts, residue numbers and coordinates.
    if (!LoadLines(Edit1, tmps)) return refuse("PDB1 \"" + Edit1 + "\" cannot be read. No TINKER input was written.");
    // At least one ATOM line is required, but once there is one, HETATM lines are taken as atoms
    // too.
    const bool hasAtom = std::any_of(tmps.begin(), tmps.end(), [](const std::string& l) { return TffRecordIs(l, "ATOM  "); });
    std::vector<int> residues;
    std::vector<double> xyz;
    if (!hasAtom) {
        s.log.Add("*** WARNING : There is NO ATOM record in PDB1");
    } else {
        for (size_t k = 0; k < tmps.size(); ++k) {
            const std::string& l = tmps[k];
            if (!TffRecordIs(l, "ATOM  ") && !TffRecordIs(l, "HETATM")) continue;
            // A chain starts at the first atom kept and at an atom line directly after a TER line.
            // Record names are compared over six columns, hence the padding blanks.
            const bool chainStart = PDB1.empty() || (k > 0 && TffRecordIs(tmps[k - 1], "TER   "));
            const std::optional<int> residue = ParseInt(TrimView(ColView(l, 23, 26)));
            if (!residue)
                return refuse(TffWhere(Edit1, k + 1) + ": the residue number '" + Trim(ColView(l, 23, 26)) +
                              "' is not a number. No TINKER input was written.");
            // The three coordinates stand in columns 31-38, 39-46 and 47-54. They go into one flat
            // list, so atom i has its x, y and z at 3i, 3i+1 and 3i+2.
            for (const int first : {31, 39, 47}) {
                const std::optional<double> v = ParseFloat(TrimView(ColView(l, first, first + 7)));
                if (!v)
                    return refuse(TffWhere(Edit1, k + 1) + ": the coordinate '" + Trim(ColView(l, first, first + 7)) +
                                  "' is not a number. No TINKER input was written.");
                xyz.push_back(*v);
            }
            // The lists grow together, and only after the numbers of the line have been read,
            // which keeps their indexes in step.
            PDB1.push_back(l);
            ChainStartMarks.push_back(chainStart ? "NTERM" : "-");
            residues.push_back(*residue);
        }
        TerminusMarks = TinkerTerminusMarks(ChainStartMarks, residues);
        if (const VerboseOutput v = s.verbose(); v.On) SaveLines(v.Folder / "ResidueType.txt", TerminusMarks);
    }

    // PDB2: the atoms by serial, which are hydrogens, and the bonds.
    tmps.clear();
    if (!LoadLines(Edit2, tmps)) return refuse("PDB2 \"" + Edit2 + "\" cannot be read. No TINKER input was written.");
    const bool hasConect = std::any_of(tmps.begin(), tmps.end(), [](const std::string& l) { return TffRecordIs(l, "CONECT"); });
    // Serials need not start at 1 or be consecutive. The map turns them into positions in file
    // order, and those are what the coordinate file uses as atom numbers.
    std::map<int, size_t> position;  // serial -> atom index
    std::vector<bool> hydrogen;
    std::vector<std::vector<int>> partners;
    if (!hasConect) {
        s.log.Add("*** WARNING : There is NO CONECT record in PDB2");
    } else {
        // CONECT lines are set aside with their file line and resolved after the loop, when all
        // HETATM serials are known. The stored line number serves the error texts.
        std::vector<std::pair<size_t, size_t>> conect;  // (file line, PDB2 entry)
        for (size_t k = 0; k < tmps.size(); ++k) {
            const std::string& l = tmps[k];
            if (TffRecordIs(l, "CONECT")) {
                PDB2.push_back(l);
                conect.emplace_back(k, PDB2.size() - 1);
            } else if (TffRecordIs(l, "HETATM")) {
                const std::optional<int> serial = ParseInt(TrimView(ColView(l, 7, 11)));
                if (!serial)
                    return refuse(TffWhere(Edit2, k + 1) + ": the atom serial '" + Trim(ColView(l, 7, 11)) +
                                  "' is not a number. No TINKER input was written.");
                // emplace does not replace an existing key, so a repeated serial shows up as a
                // failed insert. Accepting it would leave bonds to that serial ambiguous.
                if (!position.emplace(*serial, hydrogen.size()).second)
                    return refuse(TffWhere(Edit2, k + 1) + ": the atom serial " + IntToStr(*serial) +
                                  " is used twice. No TINKER input was written.");
                hydrogen.push_back(ColView(l, 14, 14) == "H");
            }
        }
        partners.resize(hydrogen.size());
        for (const auto& [k, entry] : conect) {
            // Trailing blanks are cut first because the length decides how many fields are read;
            // padding would otherwise count as empty atom numbers.
            const std::string_view l = TrimRightView(PDB2[entry]);
            std::vector<int> numbers;
            // Fields are five columns wide from column 7. "CONECT    1    2    5" is 21 long and
            // gives 1, 2 and 5 from columns 7, 12 and 17; the next start, 22, ends the loop.
            for (int first = 7; size_t(first) <= l.size(); first += 5) {
                const std::optional<int> v = ParseInt(TrimView(ColView(l, first, first + 4)));
                if (!v)
                    return refuse(TffWhere(Edit2, k + 1) + ": the atom number '" + Trim(ColView(l, first, first + 4)) +
                                  "' is not a number. No TINKER input was written.");
                numbers.push_back(*v);
            }
            if (numbers.empty()) continue;
            const auto own = position.find(numbers[0]);
            if (own == position.end()) {
                // A dummy atom (a chain end) has no atom line; it may stand alone.
                if (numbers.size() == 1) continue;
                return refuse(TffWhere(Edit2, k + 1) + ": the bonded atom " + IntToStr(numbers[0]) +
                              " has no HETATM line. No TINKER input was written.");
            }
            for (size_t p = 1; p < numbers.size(); ++p) {
                const auto it = position.find(numbers[p]);
                if (it == position.end())
                    return refuse(TffWhere(Edit2, k + 1) + ": the bonded atom " + IntToStr(numbers[p]) +
                                  " has no HETATM line. No TINKER input was written.");
                // The partner is stored as its position counted from 1, not as its serial: with
                // serials 1, 2 and 4, a bond to 4 is stored as 3. It goes only into the list of
                // the line's first atom; the partner gets the bond from its own CONECT line.
                partners[own->second].push_back(int(it->second) + 1);
            }
        }
        // With the box checked, the atoms that are not hydrogens are listed as INACTIVE, which
        // holds them fixed in TINKER so that the hydrogens alone move.
        if (CheckBox1) {
            StringList heavy;
            for (size_t a = 0; a < hydrogen.size(); ++a)
                if (!hydrogen[a]) heavy.push_back(IntToStr(int64_t(a) + 1));
            // Seven numbers to a line, each right-aligned in seven columns. Sixteen heavy atoms
            // make three lines with 7, 7 and 2 numbers.
            for (size_t a = 0; a < heavy.size(); a += 7) {
                std::string line = "INACTIVE ";
                for (size_t b = a; b < std::min(a + 7, heavy.size()); ++b) {
                    if (heavy[b].size() < 7) line.append(7 - heavy[b].size(), ' ');
                    line += heavy[b];
                }
                InactiveList.push_back(line);
            }
        }
    }

    // Both files must describe the same atoms.
    const size_t n1 = PDB1.size(), n2 = hasConect ? hydrogen.size() : 0;
    if (n1 != n2 || n1 == 0 || !hasAtom || !hasConect) {
        if (n1 != n2) s.log.Add("Warning: The number of atoms in PDB1 and those in PDB2 are different.");
        s.log.Add(kTffAsterisks);
        s.log.Add("*** No AMBER Input File will be created. ***");
        s.log.Add(kTffAsterisks);
        return finish();
    }

    Check_HistidineType();
    Check_CysType();
    FindAMBER_AtomType();
    // Untyped atoms bring a warning that names the first one, counted from 1, and the run goes on.
    // Their type fields stay blank in the coordinate file.
    const auto untyped = std::find(AmberBiotype.begin(), AmberBiotype.end(), std::string());
    if (untyped != AmberBiotype.end())
        s.prompt().Message("WARNING : There exists an atom for which No Atom Type is specified.\r\nCheck atom #" +
                           IntToStr(int64_t(untyped - AmberBiotype.begin()) + 1) + " and others (if any).");
    const TinkerForceField ff = RadioGroup1 == 0   ? TinkerForceField::Amber99
                                : RadioGroup1 == 1 ? TinkerForceField::Charmm27
                                                   : TinkerForceField::Oplsaal;
    ConvertTinkerTypes(ff == TinkerForceField::Charmm27 ? AMBER2CHARMM : AMBER2OPLSAAL, ff, AmberAtomType, AmberBiotype);

    // The coordinate file.
    static constexpr const char* kWord[] = {"AMBER", "CHARMM", "OPLSAAL"};
    static constexpr const char* kPrm[] = {"amber99.prm", "charmm27.prm", "oplsaal.prm"};
    // The enum value is the index into both arrays, so their order must follow the order of
    // TinkerForceField.
    const int f = int(ff);
    tmps.clear();
    tmps.push_back(FormatInt(int64_t(n1), 6) + "  TINKER-" + kWord[f] + " input file created by " + ProgramTitle);
    for (size_t i = 0; i < n1; ++i) {
        // One atom per line: number in 6 columns, two blanks, name filled to 3, three coordinates
        // of 12 with 6 decimals, two blanks, type right-aligned in 4, then 6 for each bonded atom.
        // For a name and a type that fit their fields, the bonds start at column 54.
        std::string line = FormatInt(int64_t(i) + 1, 6) + "  " + AmberAtomType[i];
        if (AmberAtomType[i].size() < 3) line.append(3 - AmberAtomType[i].size(), ' ');
        for (int c = 0; c < 3; ++c) line += FormatFixed(xyz[3 * i + size_t(c)], 12, 6);
        line += "  ";
        if (AmberBiotype[i].size() < 4) line.append(4 - AmberBiotype[i].size(), ' ');
        line += AmberBiotype[i];
        for (const int p : partners[i]) line += FormatInt(p, 6);
        tmps.push_back(line);
    }
    // The keyword file: the parameter file where Preferences > External
    // Programs put it; a missing one is named before the files are written.
    StringList key;
    key.push_back(TinkerParametersLine("PARAMETERS", "   ", s.Set.TinkerPrm, kPrm[f]));
    if (const std::string prm = InFolder(s.Set.TinkerPrm, kPrm[f]); !FileExists(prm))
        s.log.Add("Warning: The parameter file \"" + prm +
                  "\" does not exist. Set the TINKER parameter folder in Preferences > External Programs.");
    // The inactive atoms follow the parameter line, and only when the box is checked, the same
    // condition under which the list was filled.
    if (CheckBox1) key.insert(key.end(), InactiveList.begin(), InactiveList.end());
    // The optimiser, as the TINKER program folder names it.
    std::string exe = InFolder(s.Set.TinkerBase, exeName);
    // The plain name is kept unless a file with ".exe" exists beside it. A failed lookup counts as
    // not found, because the error goes into `ec` instead of being thrown.
    if (fs::exists(exe + ".exe", ec)) exe += ".exe";
    // The program path is known only now, so it gets its quoting check here, still ahead of
    // creating the job folder and writing into it.
    if (Unquotable(exe, true))
        return refuse("The TINKER program \"" + exe + "\" holds a character that a shell script cannot quote (" +
                      UnquotableCharacters(true) + "). No TINKER input was written.");
    const StringList script = TinkerForceFieldScript(folder, exe, Edit3);

    if (std::string why; !MakeJobFolder(folder, why)) return refuse(why);
    const fs::path base = fs::path(folder) / Edit3;
    const std::pair<std::string, const StringList*> files[] = {
        {base.string() + ".xyz", &tmps}, {base.string() + ".sh", &script}, {base.string() + ".key", &key}};
    // Written in the order listed, stopping at the first failure. Files written before that stay
    // on disk, and `Written` names exactly those that succeeded.
    for (const auto& [path, lines] : files) {
        if (!WriteWholeFileAtomic(path, JoinLines(*lines, "\n")))
            return refuse("\"" + path + "\" cannot be written.");
        Written.push_back(path);
    }
    // Makes the script executable. A failure is ignored, since the files are already complete and
    // the script can still be passed to bash by name.
    fs::permissions(base.string() + ".sh", fs::perms(0775), fs::perm_options::replace, ec);
    s.log.Add(JobFilesLine(folder));
    finish();
}

void TinkerInputForm::Button4Click(Session& s) { FormClose(s); }

// Gives the menu item back before marking the window closed. Button4Click ends here as well, so
// both ways of closing leave the same state.
void TinkerInputForm::FormClose(Session& s) {
    s.Menu.SetEnabled("AMBERInputFileMaker1", true);
    Closed = true;
}

}  // namespace vx
