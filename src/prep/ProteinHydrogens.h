#pragma once
// FMO > "PDB Utilities" > "Add Hydrogen Atoms to Protein PDB by ATOM Record":
// hydrogens for the amino-acid residues of a PDB file's ATOM records from
// fixed residue templates, with the chosen protonation of the termini and of
// Asp, Glu, His, Lys and Arg, written beside the input as "<name>_H.pdb" with
// version 2 hydrogen names, renumbered records and translated CONECT records.
// Every input atom keeps its columns 55-80 (occupancy, temperature factor,
// segment, element, charge); an added hydrogen has occupancy 1.00 and the
// temperature factor and segment of the atom it is bonded to.
// The shown molecule is not touched.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

struct Session;
struct Settings;
class Log;

// The ten protonation settings (the window's check boxes set them; see
// AddHydrogenForm for which box sets which).
struct AddHOptions {
    bool AddHOption1 = true;    // N-terminal NH3+ (proline NH2+) instead of NH2 (NH)
    bool AddHOption2 = false;   // "HXT" on every OXT
    bool AddHOption3 = false;   // "HD2" on Asp OD2 and "HE2" on Glu OE2
    bool AddHOption4 = true;    // "HE2" on His NE2 (HD1 always)
    bool AddHOption5 = false;   // ask before each Asp and Glu hydrogen of option 3
    bool AddHOption6 = false;   // ask before each His HE2
    bool AddHOption7 = true;    // "3HZ" on Lys NZ
    bool AddHOption8 = true;    // "2HH1" on Arg NH1
    bool AddHOption9 = false;   // ask before each Lys 3HZ
    bool AddHOption10 = false;  // ask before each Arg 2HH1
};

// What a run asks of the user.
struct AddHQuestions {
    std::function<void(std::string_view)> Message;          // a centred message box
    std::function<bool()> UseExistingHydrogens;              // "How do you treat existing hydrogens?": true = "Use"
    std::function<bool(std::string_view)> Protonate;         // "Would you like to protonate HIS #57?": true = "Yes"
};

// The coordinates the residue step reads (those of the current group by atom
// name and the C of the group before); they live for one run.
struct ResidueReferences;

// What one residue step reads besides its group.
struct ResidueStep {
    const AddHOptions& Options;
    const std::unordered_set<std::string>& SSBondResidues;  // trimmed residue numbers of SSBOND records
    const std::unordered_set<std::string>& MetalBound;      // MetalBoundDonors of the file
    AddHQuestions& Ask;
    Log& log;
    ResidueReferences& Refs;
    bool NTerminus = true;  // cleared after the first line of each group
};

// The residue step for one group: `group` holds residue lines (columns 12-80
// of ATOM records) and possibly TER lines ("TER" and columns 12-27), `isTer`
// tells which. Reads the group's reference coordinates, then appends, line by
// line, the hydrogen lines its templates attach to `out`. A hydrogen whose
// reference atom is not in the group, an amide hydrogen without a C of the
// residue before within 2 Angstrom of N, or a hydrogen on an atom that binds a
// metal (MetalBound), is left out with one log line.
// Throws std::runtime_error for a coordinate that is not a number or a
// hydrogen coordinate too wide for its field.
void AddHydrogenToResidue(const std::vector<std::string>& group, const std::vector<bool>& isTer,
                          std::string_view residueName, ResidueStep& step, StringList& out);

// The Cys SG and His ND1 and NE2 atoms of a file's ATOM records that bind a
// metal atom of the file (by its element columns 77-78, else its atom and
// residue names naming the ion or both naming the metal) by the bond model's
// metal-donor rule
// (BondedByChemistry, model/BondRule.h, with the alternate-location letters of
// column 17), each as its columns 13-27 (name, location, residue, chain,
// number, insertion code). The residue step puts no hydrogen on them: a
// metal-bound thiolate or imidazole ring N has none.
std::unordered_set<std::string> MetalBoundDonors(const StringList& input, const Settings& set);

// One hydrogen line (PDB columns 12-78): "%6s%3s%2s%5s%3s%8.3f%8.3f%8.3f" from
// the name field, the residue name, the bearing line's chain field (positions
// 10-11) and residue-number field (positions 12-16), three blanks and the
// position; then occupancy "  1.00", the bearing line's temperature factor
// (positions 50-55, "0.00" when blank), six blanks, its segment (positions
// 62-65) and the element " H".
std::string HydrogenLine(std::string_view nameField, std::string_view residueName, std::string_view bearingLine,
                         double x, double y, double z);

// How a run over lines ended.
enum class AddHStop { Done, NoAtomRecord, NewerNames, Failed };

struct AddHRun {
    AddHStop Stop = AddHStop::Failed;
    StringList Text;  // the new file's lines (when Done)
    int AddedHydrogens = 0;
};

// The run over a file's lines, up to the text to save: the checks (no ATOM
// record, alternate locations, newer hydrogen names), the residue walk, the
// existing hydrogens ("Use" or "Discard"), the renumbered output and the
// translated CONECT records. `inputName` is the file's name without folder;
// `set` holds the bond criteria of the metal-donor rule. Failures (a bad
// coordinate, more records than five columns can number) log "*** Add
// Hydrogen Atoms failed: <reason>".
AddHRun AddHydrogenByATOMRecord(const StringList& input, std::string_view inputName, const AddHOptions& options,
                                AddHQuestions& ask, Log& log, const Settings& set);

// What sets one kind of hydrogen run apart (amino acids, nucleotides); the
// checks, the walk, the file's own hydrogens, the renumbering and the CONECT
// translation are shared.
struct HydrogenRunKind {
    std::string ToolName;  // in failure lines
    // True for a line whose hydrogen name (columns 13-16) is of the newer
    // naming that the templates do not write.
    std::function<bool(std::string_view line)> NewerName;
    // True for an ATOM record (up to column 80) that is the file's own
    // hydrogen of a residue the templates treat.
    std::function<bool(std::string_view record)> ExistingHydrogen;
    // A TER record between groups or closing one.
    std::function<void()> StrandBreak;
    // The residue step: appends the group's hydrogen lines to `out`.
    std::function<void(const std::vector<std::string>& group, const std::vector<bool>& isTer,
                       std::string_view residueName, StringList& out)>
        Residue;
};

// The shared run over a file's lines (see AddHydrogenByATOMRecord below).
AddHRun AddHydrogenRun(const StringList& input, std::string_view inputName, const HydrogenRunKind& kind,
                       AddHQuestions& ask, Log& log);

// A run over lines, its questions and its log.
using HydrogenRunner = std::function<AddHRun(const StringList& input, std::string_view inputName, AddHQuestions& ask,
                                             Log& log)>;

// A hydrogen command on the session: the open dialog, the missing-residue
// warning, `runner`, the save dialog ("<name>_H.pdb" beside the input) and the
// write, the failures named after `toolName`.
PdbFileTool AddHydrogenCommand(Session& s, const std::string& toolName, const HydrogenRunner& runner);

// The whole command on the session: the open dialog, the run, the save dialog
// ("<name>_H.pdb" beside the input) and the write. The returned tool holds the
// input and output paths; CurrentFileName and the model stay as they were.
PdbFileTool AddHydrogenByATOMRecord(Session& s, const AddHOptions& options);

// The window "Add Hydrogen Atoms to Protein PDB" (TForm112): ten check boxes,
// "Load New PDB and Execute" runs once and closes the window.
struct AddHydrogenForm {
    // CheckBox1 .. CheckBox10 (index 0 .. 9) in their designed states.
    std::array<bool, 10> Checked{true, false, false, false, true, false, true, false, true, false};
    std::array<bool, 10> Enabled{true, true, true, false, true, true, true, true, true, true};
    bool Button1Enabled = true;
    // What a grey "Ask One by One" box waits for, and the grey button.
    static constexpr const char* AskWhy = "Waits for the \"Protonate\" box above it to be checked.";
    static constexpr const char* Button1Why = "Waits for the run under way to end.";
    std::string Button1Caption = "Load New PDB and Execute";
    bool Closed = false;
    PdbFileTool LastRun;  // the paths of the run

    // The opener: disables the menu item.
    void Open(Session& s);
    // A click on CheckBox<n> (1-10) that left it `checked`; a "Protonate" box
    // enables its "Ask One by One" box, or disables and clears it.
    void CheckBoxClick(int n, bool checked);
    // The options the boxes give (CheckBox4 sets option 5, CheckBox5 option 4,
    // CheckBox8 option 9, CheckBox9 option 8).
    AddHOptions Options() const;
    // "Load New PDB and Execute": one run, then the window closes.
    void Button1Click(Session& s);
    // Enables the menu item again.
    void FormClose(Session& s);
};

}  // namespace vx
