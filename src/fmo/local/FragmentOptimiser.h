#pragma once
// "Simple Optimization of FMO Fragment" (TForm150, held in s.Fmo.Form150):
// the options of the fragment's GAMESS (US) input and the runs, one fragment
// (local structure 1 as it stands), the range of the definer's "From Frag. #"
// and "To Frag. #" boxes or every fragment, one job after another. Each job
// writes "Vexil.inp" and the job scripts, removes the outputs of earlier
// jobs, runs the script waited with the window's events running, and hands
// "Vexil.out" to ParseGamessOutput4FMOFrag. Between fragments the stop flag
// s.Fmo.FragOptRunning is checked: "Abort Next Job", a failed read-back and
// closing the window set it, so a series ends after the job under way.
#include <functional>
#include <string>
#include <vector>

#include "fmo/local/FragmentInput.h"

namespace vx {

struct Session;

class FragmentOptimisationForm {
public:
    explicit FragmentOptimisationForm(Session& s);

    // ---- controls -------------------------------------------------------------------
    bool CheckBox7 = true;    // "Freeze Non-Hydrogen"
    bool CheckBox12 = false;  // "MP2"
    std::vector<std::string> ComboBox17Items{"5", "4", "3"};  // "Opttol 10**-"
    int ComboBox17 = 2;
    std::vector<std::string> ComboBox18Items{"PM3", "STO-3G", "3-21G", "6-31G", "6-31G*", "6-31+G*"};  // "Basis Set"
    int ComboBox18 = 0;
    std::vector<std::string> ComboBox19Items{"1", "2", "3"};  // "Mult"
    int ComboBox19 = 0;
    int RadioGroup3 = 0;  // " Dangling atoms are capped with ": "Hydrogen Atom", "CH3 and CONH2 / SCH3"
    int RadioGroup2 = 0;  // " Which to be minimized? ": single, a range, all
    bool Button4Enabled = false;  // "Execute"
    bool Button5Enabled = false;  // "Abort Next Job"
    // What each waits for while grey.
    std::string ExecuteWhy() const;
    static constexpr const char* AbortWhy =
        "Waits for a run over a range of fragments or over all of them: \"Execute\".";
    int Top = 497, Left = 574;    // WinPos.ini [Form150]
    bool Running = false;         // a run is under way (its loop is on the stack)
    bool Closed = false;
    // Asked for while a run changes the buttons, so the window shows them
    // during the run (set by the window).
    std::function<void()> Changed;

    // The input options the controls give, with the charge text.
    FragmentInputOptions Options(const std::string& charge) const;

    // Opening: the place from WinPos.ini and "Execute" as the definer would
    // leave it (fragment mode, viewer 1 open, the GAMESS (US) executable there).
    void FormCreate();
    void Button4Click();  // "Execute"
    void Button5Click();  // "Abort Next Job"
    // Saves the place; a run under way stops after its current job.
    void FormClose();

    // The run modes and one job (TForm105's routines).
    void OptimizeSpecifiedFragment();
    void OptimizeRangeOfFragments();
    void OptimizeAllTheFragment();
    void OptimizeFragment();

private:
    void Loop(int first, int last);
    bool OneFragment(int k);
    std::string SingleCharge() const;

    Session& s_;
};

// The rule of "Execute": fragment mode, local structure viewer 1 open and
// the GAMESS (US) executable there.
bool FragOptExecuteAllowed(const Session& s);

// The open form, or null.
FragmentOptimisationForm* FragOptForm(Session& s);
// Makes the form when there is none (the window's opener).
FragmentOptimisationForm& OpenFragOptForm(Session& s);
// Runs the form's close once and frees it; a run under way keeps its own
// reference and stops after its job.
void ReleaseFragOptForm(Session& s);

}  // namespace vx
