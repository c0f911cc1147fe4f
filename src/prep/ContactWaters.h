#pragma once
// "Find Contacting Waters": out of a PDB file of waters (PDB2, three atom
// records per water in file order), the waters that come closer than a
// criterion to any atom of a solute file (PDB1), saved in PDB2 order as
// "<PDB1 name>_ContactWat_<criterion>A.pdb"; one pair of files, or up to ten
// pairs one after the other in the multi-job window.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

// The atom records (ATOM, HETATM) of a file and their coordinates. Throws
// std::runtime_error naming a record whose coordinate is not a number.
struct ContactAtoms {
    StringList Records;
    std::vector<double> X, Y, Z;
};
ContactAtoms ReadContactAtoms(const StringList& lines);

// The widest criterion a typed box takes (Angstrom).
inline constexpr double kMaxContactCriterion = 100;

// The waters (0-based, ascending) with an atom closer than `criterion`
// (strictly) to a solute atom. A water count of records not a multiple of
// three examines no water. `step` runs before each water with its index and
// returns false to stop the search (what was found so far is returned).
std::vector<int> FindContactingWaters(const ContactAtoms& solute, const ContactAtoms& water, double criterion,
                                      const std::function<bool(int)>& step = {});

// The progress label after water k of n ("" when it does not change there);
// `done` tells that the last water was reached ("Done." is then logged).
std::string ContactProgressLabel(int k, int n, bool& done);

// The proposed output name: the solute file's name without folder and
// extension, "_ContactWat_", the criterion text as typed and "A.pdb".
std::string ContactWaterName(std::string_view solutePath, std::string_view criterionText);

// What a search reports while it runs.
struct ContactJobHooks {
    std::function<void(const std::string&)> Progress;  // the label's new text
    std::function<void()> Pump;                       // lets the windows handle their events
    std::function<bool()> Stopped;                    // the window's stop flag
};

// One job on two files: reads both (with "Verbose", dumps their atom
// records into Work/ under the program folder), searches and offers the
// result for saving in the solute file's folder. `job` 0 logs "Finding contacting water...", job n
// adds "  [Job n]". Throws on a missing file, a criterion that is not a
// number or a coordinate that is not one (nothing is written then).
PdbFileTool FindContactingWaterJob(Session& s, const std::string& pdb1, const std::string& pdb2,
                                   std::string_view criterionText, int job, const ContactJobHooks& hooks);

// The two windows' shared state: the criterion bar and box, the progress
// label, the buttons and the stop flag.
struct ContactWaterFormBase {
    explicit ContactWaterFormBase(const char* item, int largeStep) : Item(item), LargeChange(largeStep) {}
    const char* Item;
    int LargeChange;
    int ScrollBar1 = 50;           // 1..200, tenths of an Angstrom
    std::string Criterion = "5";   // the criterion box
    std::string Label8;            // progress
    bool ButtonsEnabled = true;    // the search and close buttons
    static constexpr const char* ButtonsWhy = "Waits for the search under way to end.";
    bool Stopped = false;          // set by closing the window
    bool Running = false;
    bool Closed = false;
    std::function<void()> Pump;    // the window's event handling during a search

    void Open(Session& s);
    // The bar moved: the box shows position / 10.
    void ScrollBar1Change(int position);
    // Closing: the stop flag is set and the item enabled again.
    void FormClose(Session& s);

protected:
    ContactJobHooks Hooks(Session& s);
};

// "Find Contacting Waters" (TForm131).
struct ContactWaterForm : ContactWaterFormBase {
    ContactWaterForm() : ContactWaterFormBase("FindContactingWater1", 10) {}
    std::string Edit1, Edit2;  // PDB1, PDB2 paths
    // "Browse" for PDB1 (1) or PDB2 (2).
    void Browse(Session& s, int which);
    // "Find Contacting Waters and Save As PDB".
    void Button3Click(Session& s);
};

// "Find Contacting Waters ( in Multi Job Mode )" (TForm132).
struct MultiContactWaterForm : ContactWaterFormBase {
    MultiContactWaterForm() : ContactWaterFormBase("FindContactingWatersMultiJobMode1", 1) {}
    static constexpr size_t kMaxFiles = 10;
    std::array<std::vector<std::string>, 2> Lists;  // ListBox1 (PDB1), ListBox2 (PDB2)
    int Chosen = 0;                                  // 0: RadioButton1 (PDB1), 1: RadioButton2 (PDB2)
    std::string DeleteCaption() const;
    // Dropped files go to the chosen list, up to ten in it.
    void DropFiles(const std::vector<std::string>& paths);
    // Removes the selected rows (0-based) of the chosen list.
    void DeleteSelected(const std::vector<int>& rows);
    // "Find Contacting Waters and Save As PDB": the warning when the lists
    // differ in length, otherwise one job per pair.
    void Button1Click(Session& s);
};

}  // namespace vx
