/*
 * Turns the ATOM and HETATM records of a PDB file into a text file with one atom type and charge
 * per record. Button1Click picks the input and Button2Click does the whole run: it filters the
 * records, normalizes atom names, finds terminal residues, then calls the typing methods in order.
 * These methods share lists that run parallel to PDB1, so entry i of each list describes record i.
 * The order matters, because typing reads the terminal, histidine and cysteine lists, and the
 * charge step reads the keys that typing leaves in tmpPC.
 */
#include "inputs/AmberUtility.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "prep/PdbFileTool.h"
#include "common/FileText.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "inputs/AmberTables.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Both names are the full four characters of columns 13-16, blanks included. A To text of another
// length would shift the columns behind the name.
struct AmbRename {
    const char* From;
    const char* To;
};

constexpr AmbRename kAmbHB23[] = {{" HB2", "1HB "}, {" HB3", "2HB "}};
constexpr AmbRename kAmbGluNames[] = {{" HB2", "1HB "}, {" HB3", "2HB "}, {" HG2", "1HG "}, {" HG3", "2HG "}};
constexpr AmbRename kAmbGlnNames[] = {{" HB2", "1HB "}, {" HB3", "2HB "}, {" HG2", "1HG "},
                                      {" HG3", "2HG "}, {"HE21", "1HE2"}, {"HE22", "2HE2"}};
constexpr AmbRename kAmbMetNames[] = {{" HB2", "1HB "}, {" HB3", "2HB "}, {" HG2", "1HG "}, {" HG3", "2HG "},
                                      {" HE1", "1HE "}, {" HE2", "2HE "}, {" HE3", "3HE "}};
constexpr AmbRename kAmbProNames[] = {{" HB2", "1HB "}, {" HB3", "2HB "}, {" HG2", "1HG "},
                                      {" HG3", "2HG "}, {" HD2", "1HD "}, {" HD3", "2HD "}};
constexpr AmbRename kAmbArgNames[] = {{" HB2", "1HB "}, {" HB3", "2HB "}, {" HG2", "1HG "}, {" HG3", "2HG "},
                                      {" HD2", "1HD "}, {" HD3", "2HD "}, {"HH11", "1HH1"}, {"HH12", "2HH1"},
                                      {"HH21", "1HH2"}, {"HH22", "2HH2"}};
constexpr AmbRename kAmbLysNames[] = {{" HB2", "1HB "}, {" HB3", "2HB "}, {" HG2", "1HG "}, {" HG3", "2HG "},
                                      {" HD2", "1HD "}, {" HD3", "2HD "}, {" HE2", "1HE "}, {" HE3", "2HE "},
                                      {" HZ1", "1HZ "}, {" HZ2", "2HZ "}, {" HZ3", "3HZ "}};
constexpr AmbRename kAmbAsnNames[] = {{" HB2", "1HB "}, {" HB3", "2HB "}, {"HD21", "1HD2"}, {"HD22", "2HD2"}};
constexpr AmbRename kAmbLeuNames[] = {{" HB2", "1HB "}, {" HB3", "2HB "}, {"HD11", "1HD1"}, {"HD12", "2HD1"},
                                      {"HD13", "3HD1"}, {"HD21", "1HD2"}, {"HD22", "2HD2"}, {"HD23", "3HD2"}};
constexpr AmbRename kAmbIleNames[] = {{"HG12", "1HG1"}, {"HG13", "2HG1"}, {"HG21", "1HG2"}, {"HG22", "2HG2"},
                                      {"HG23", "3HG2"}, {"HD11", "1HD1"}, {"HD12", "2HD1"}, {"HD13", "3HD1"}};
constexpr AmbRename kAmbValNames[] = {{"HG11", "1HG1"}, {"HG12", "2HG1"}, {"HG13", "3HG1"},
                                      {"HG21", "1HG2"}, {"HG22", "2HG2"}, {"HG23", "3HG2"}};
constexpr AmbRename kAmbThrNames[] = {{"HG21", "1HG2"}, {"HG22", "2HG2"}, {"HG23", "3HG2"}};
constexpr AmbRename kAmbGlyNames[] = {{" HA2", "1HA "}, {" HA3", "2HA "}};
constexpr AmbRename kAmbAlaNames[] = {{" HB1", "1HB "}, {" HB2", "2HB "}, {" HB3", "3HB "}};
constexpr AmbRename kAmbWaterNames[] = {{" OH2", " O  "}};
constexpr AmbRename kAmbAnyNames[] = {{" H1 ", "1H  "}, {" H2 ", "2H  "}, {" H3 ", "3H  "}};

struct AmbResidueRenames {
    const char* Residue;
    std::span<const AmbRename> Renames;
};

// The same name can map differently by residue, which is why the tables are separate: " HB2"
// becomes "2HB " in ALA but "1HB " in SER, and "HG12" becomes "1HG1" in ILE but "2HG1" in VAL.
constexpr AmbResidueRenames kAmbRenames[] = {
    {"GLY", kAmbGlyNames}, {"ALA", kAmbAlaNames}, {"SER", kAmbHB23},      {"CYS", kAmbHB23},
    {"PHE", kAmbHB23},     {"TYR", kAmbHB23},     {"TRP", kAmbHB23},      {"HIS", kAmbHB23},
    {"ASP", kAmbHB23},     {"GLU", kAmbGluNames}, {"GLN", kAmbGlnNames},  {"MET", kAmbMetNames},
    {"PRO", kAmbProNames}, {"ARG", kAmbArgNames}, {"LYS", kAmbLysNames},  {"ASN", kAmbAsnNames},
    {"LEU", kAmbLeuNames}, {"ILE", kAmbIleNames}, {"VAL", kAmbValNames},  {"THR", kAmbThrNames},
    {"HOH", kAmbWaterNames}, {"WAT", kAmbWaterNames}, {"TIP", kAmbWaterNames},
};

// Stops at the first match, so a new name is not fed back into the same table. A name without an
// entry is returned unchanged.
std::string AmbApply(std::span<const AmbRename> renames, std::string name) {
    for (const AmbRename& r : renames)
        if (name == r.From) return r.To;
    return name;
}

// The residue number of a record (columns 23-26); nothing when not an integer.
std::optional<int> AmbResidueNumber(std::string_view line) { return ParseInt(TrimView(ColView(line, 23, 26))); }

// The blanks after "ATOM" count, and a line shorter than six characters never matches.
bool AmbIsAtomRecord(std::string_view line) {
    const std::string_view rec = line.substr(0, std::min<size_t>(6, line.size()));
    return rec == "ATOM  " || rec == "HETATM";
}

}  // namespace

// Moving the digit to column 13 lets the typing step, which reads columns 14-16, see one name for
// equivalent hydrogens. In SER, " HB2" and " HB3" become "1HB " and "2HB ", and both are then
// looked up as "HB".
std::string NormalizeAmberHydrogenName(std::string_view record) {
    std::string name = Col(record, 13, 16);
    const std::string residue = Col(record, 18, 20);
    // Applied whatever the residue is. The results, such as "1H  ", occur in no residue table, so
    // the second pass leaves them alone.
    name = AmbApply(kAmbAnyNames, std::move(name));
    for (const AmbResidueRenames& r : kAmbRenames)
        if (residue == r.Residue) {
            name = AmbApply(r.Renames, std::move(name));
            break;
        }
    std::string out = Col(record, 1, 12);
    out += name;
    out += Copy(record, 17, 120);
    return out;
}

void GaussianAmberForm::Button1Click(Session& s) {
    const std::string name = s.prompt().OpenFileName(kAmberUtilityOpenTitle, kPdbToolOpenFilter, "");
    // A cancelled dialog leaves the earlier choice and the button state untouched.
    if (name.empty()) return;
    Edit1 = name;
    // The output name starts from the input's stem: "1abc.pdb" gives "1abc", and the run later
    // adds the suffix to make "1abc_GAATPC.txt".
    Edit2 = fs::path(name).stem().string();
    Button2Enabled = true;
}

void GaussianAmberForm::Check_HistidineType() { HisTypeList = AmberHistidineForms(PDB1); }

void GaussianAmberForm::Check_CysType() { CysTypeList = AmberCysteineForms(PDB1); }

// Needs ResidueTypeList, HisTypeList and CysTypeList filled for the current PDB1, one entry per
// record, because they are indexed without a check. Atoms that find no form or row keep empty
// texts, so the lists stay parallel.
void GaussianAmberForm::FindAMBER_AT_PC() {
    const size_t n = PDB1.size();
    GaussianAmberAtomType.assign(n, {});
    AmberCharge.assign(n, {});
    tmpPC.assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        const std::string& v = ResidueTypeList[i];
        if (v != "N" && v != "C" && v != "-") continue;
        const std::string form = AmberFormCode(Col(PDB1[i], 18, 20), HisTypeList[i], CysTypeList[i]);
        if (form.empty()) continue;
        if (const AmberTypeRow* row = FindAmberTypeRow(v, form, Trim(Col(PDB1[i], 14, 16)))) {
            GaussianAmberAtomType[i] = row->Type;
            tmpPC[i] = row->Key;
        }
    }
}

// Must follow FindAMBER_AT_PC, which sizes AmberCharge and fills the keys. A key without a charge
// row leaves the charge text empty.
void GaussianAmberForm::Convert2PartialCharge() {
    for (size_t i = 0; i < PDB1.size() && i < tmpPC.size(); ++i) {
        const std::string_view charge = AmberChargeOf(tmpPC[i]);
        if (!charge.empty()) AmberCharge[i] = std::string(charge);
    }
}

// The button stays disabled during the run, and each return below passes through finish, which
// enables it again. LastOutput is cleared at the start, so a run that fails cannot show the file
// of an earlier one.
void GaussianAmberForm::Button2Click(Session& s) {
    Button2Enabled = false;
    s.log.Add("Making Gaussian-AMBER Atom Type and Partial Charge ...");
    PDB1.clear();
    tmps.clear();
    ResidueTypeList.clear();
    LastOutput.clear();
    const fs::path workFolder = s.AppFolder / "Work";
    auto saveVerbose = [&](const char* name, const StringList& list) {
        if (!s.Verbose()) return;
        MakeFolder(workFolder);
        if (!SaveLines(workFolder / name, list))
            s.log.Add("*** Gaussian/AMBER Utility: cannot write " + (workFolder / name).string());
    };
    // "Done." follows only a written file: a refusal above it stands alone.
    auto finish = [&](bool done) {
        if (done) s.log.Add("Done.");
        Button2Enabled = true;
    };

    std::error_code ec;
    // The error_code overload reports a bad path as "not a file" instead of throwing. An empty
    // path ends the run without a message.
    if (Edit1.empty() || !fs::is_regular_file(Edit1, ec)) {
        if (!Edit1.empty()) s.log.Add("Warning: Specified PDB File does not exist.");
        finish(false);
        return;
    }
    PdbFileTool tool{"Gaussian/AMBER Utility", Edit1, {}};
    if (!LoadLines(Edit1, tmps)) {
        tool.Fail(s.log, "cannot read " + Edit1);
        finish(false);
        return;
    }
    // A file with HETATM records alone is refused here. Once there is one ATOM record, the HETATM
    // records are kept too.
    const bool hasAtom = std::any_of(tmps.begin(), tmps.end(),
                                     [](const std::string& l) { return l.compare(0, 6, "ATOM  ") == 0; });
    if (!hasAtom) {
        s.log.Add("*** WARNING : There is NO ATOM record in the PDB file");
    } else {
        std::erase_if(tmps, [](const std::string& l) { return !AmbIsAtomRecord(l); });
        for (const std::string& l : tmps) PDB1.push_back(NormalizeAmberHydrogenName(l));
        // Terminal variants: a residue is a run of records with one residue number.
        std::vector<int> numbers;
        numbers.reserve(PDB1.size());
        for (const std::string& l : PDB1) {
            const auto number = AmbResidueNumber(l);
            if (!number) {
                tool.Fail(s.log, "'" + Trim(Col(l, 23, 26)) + "' is not a valid residue number: " + TrimRight(l));
                // One unreadable residue number ends the whole run. The records are dropped so
                // that no half-processed list stays behind.
                PDB1.clear();
                finish(false);
                return;
            }
            numbers.push_back(*number);
        }
        size_t i = 0;
        while (i < PDB1.size()) {
            // Starting at i + 1 means each pass takes at least one record, so the outer loop ends.
            // Residue numbers 5, 5, 6 give the runs 0-1 and 2.
            size_t end = i + 1;
            while (end < PDB1.size() && numbers[end] == numbers[i]) ++end;
            std::set<std::string> names;
            for (size_t k = i; k < end; ++k) names.insert(Trim(Col(PDB1[k], 13, 16)));
            // "1H" and "2H" must both be present for "N", and this is tested first, so a residue
            // that also has "OXT" still counts as "N". The names are already normalized, so " H1 "
            // in the file is found as "1H".
            const char* variant = names.count("1H") && names.count("2H") ? "N" : (names.count("OXT") ? "C" : "-");
            // The variant is repeated for each record of the run, which keeps ResidueTypeList in
            // step with PDB1.
            ResidueTypeList.insert(ResidueTypeList.end(), end - i, variant);
            i = end;
        }
    }
    saveVerbose("ResidueType.txt", ResidueTypeList);
    if (!hasAtom || PDB1.empty()) {
        finish(false);
        return;
    }
    Check_HistidineType();
    saveVerbose("HisType.txt", HisTypeList);
    Check_CysType();
    saveVerbose("CysType.txt", CysTypeList);
    FindAMBER_AT_PC();
    Convert2PartialCharge();

    StringList out;
    out.reserve(PDB1.size());
    size_t width = 0;
    for (size_t k = 0; k < PDB1.size(); ++k) {
        // A type N with charge -0.4157 gives "-N--0.4157", the second dash of the pair being the
        // minus sign. An untyped atom gives "--", so the output keeps one line per record.
        out.push_back("-" + GaussianAmberAtomType[k] + "-" + AmberCharge[k]);
        width = std::max(width, out.back().size());
    }
    // The padding can only be done once the widest line is known. With "-N--0.4157" as the widest,
    // "--" gets eight blanks.
    for (std::string& l : out) l.resize(width, ' ');
    const fs::path target = fs::path(Edit1).parent_path() / (Edit2 + kAmberUtilityOutputSuffix);
    const bool written = tool.Write(s, target.string(), out);
    if (written) LastOutput = tool.OutputPath;
    finish(written);
}

void GaussianAmberForm::Button3Click(Session& s) { FormClose(s); }

void GaussianAmberForm::FormClose(Session& s) {
    // Makes the menu entry available again once the window is closed.
    s.Menu.SetEnabled("GaussianAMBERUtility1", true);
    Closed = true;
}

}  // namespace vx
