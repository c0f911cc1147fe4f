/*
 * Optimises FMO fragments one at a time by running a GAMESS (US) job for each and waiting for it.
 * Button4Click picks the run mode; the two series modes go through Loop and OneFragment, and all
 * three save the deck with SaveFragment before OptimizeFragment writes the scripts, runs them and
 * reads the output back. Window events are served during a job, so clicks, a close or a changed
 * model can arrive in the middle of a run. The flag s.Fmo.FragOptRunning carries a stop request:
 * true means stop, and it is cleared when a run starts.
 */
#include "fmo/local/FragmentOptimiser.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/QuotedWord.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "fmo/local/FragmentOptimisation.h"
#include "gamess/JobScripts.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

const char* kBatchNotRun = "Batch jobs cannot be started on Linux. The job files were written to the folder ";

// The file name of a path without folder and extension.
std::string BareName(const std::string& path) {
    // Both separators count, so "C:\mol\abc.pdb" gives "abc". Just the last extension goes:
    // "a.b.pdb" gives "a.b", and ".pdb" gives an empty name, which OptimizeFragment replaces with
    // "Vexil".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace

FragmentOptimisationForm::FragmentOptimisationForm(Session& s) : s_(s) {}

FragmentInputOptions FragmentOptimisationForm::Options(const std::string& charge) const {
    // An index of -1 or one past the list gives an empty text instead of a read outside the
    // vector.
    auto text = [](const std::vector<std::string>& items, int index) {
        return index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : std::string();
    };
    FragmentInputOptions o;
    o.Charge = charge;
    o.MultIndex = ComboBox19;
    o.MultText = text(ComboBox19Items, ComboBox19);
    o.Opttol = text(ComboBox17Items, ComboBox17);
    o.BasisIndex = ComboBox18;
    o.MP2 = CheckBox12;
    o.FreezeHeavy = CheckBox7;
    o.GroupCaps = RadioGroup3 == 1;
    return o;
}

void FragmentOptimisationForm::FormCreate() {
    const IniFile& winPos = s_.Ini("WinPos.ini");
    Top = winPos.ReadInteger("Form150", "F150_T", 497);
    Left = winPos.ReadInteger("Form150", "F150_L", 574);
    Button4Enabled = FragOptExecuteAllowed(s_);
}

void FragmentOptimisationForm::Button4Click() {
    // RunAndWait serves window events, so a second click can arrive while the first run is still
    // on the stack.
    if (Running || !Button4Enabled) return;
    // A close of the window during the run frees the held form; the run keeps it.
    const std::shared_ptr<FragmentOptimisationForm> keep = s_.Fmo.Form150;
    if (RadioGroup2 != 0) Button5Enabled = true;
    // An earlier abort, failure or close leaves the flag true; uncleared, it would make Loop stop
    // before its first fragment.
    s_.Fmo.FragOptRunning = false;
    if (Changed) Changed();
    switch (RadioGroup2) {
        case 0: OptimizeSpecifiedFragment(); break;
        case 1: OptimizeRangeOfFragments(); break;
        default: OptimizeAllTheFragment(); break;
    }
}

void FragmentOptimisationForm::Button5Click() {
    // The job under way is not killed. Loop sees the flag when it comes to the next fragment.
    s_.Fmo.FragOptRunning = true;
    Button5Enabled = false;
}

void FragmentOptimisationForm::FormClose() {
    if (Closed) return;
    IniFile& winPos = s_.Ini("WinPos.ini");
    winPos.BeginUpdate();
    winPos.WriteInteger("Form150", "F150_T", Top);
    winPos.WriteInteger("Form150", "F150_L", Left);
    winPos.EndUpdate();
    if (Running) s_.Fmo.FragOptRunning = true;
    Closed = true;
}

std::string FragmentOptimisationForm::SingleCharge() const {
    const FmoState& f = s_.Fmo;
    // The text in the definer wins while its hook is set. Otherwise the stored charge is taken by
    // the 1-based fragment number: fragment 3 reads FMO_Charge[2], and a number outside the list
    // gives "0".
    if (f.Definer.ChargeText) return f.Definer.ChargeText();
    const int k = f.LSVFragFirst[0];
    return k >= 1 && size_t(k) <= f.FMO_Charge.size() ? IntToStr(f.FMO_Charge[size_t(k - 1)]) : "0";
}

// Expects the deck to be saved already. It reports failures to the log and returns nothing, so
// callers learn of a failed read-back through FragOptRunning.
void FragmentOptimisationForm::OptimizeFragment() {
    Session& s = s_;
    GamessState& g = s.Gamess;
    const Settings& set = s.Set;
    g.RunTypeOptimize = true;
    g.RunTypeEnergy = g.RunTypeHessian = g.RunTypeIRC = false;
    g.IsGamessUSOutput = true;
    g.ExeTypeRun = true;
    g.GamessJobBaseName = BareName(s.Load.CurrentFileName);

    JobScriptOptions opts = JobScriptOptionsFromSettings(set, g.GamessVersionText);
    opts.Program = GamessProgram::GamessUS;
    opts.ShellForm = FragmentJobShellForm(set);
    opts.MacMode = set.WineskinApp;
    opts.BaseName = g.GamessJobBaseName.empty() ? "Vexil" : g.GamessJobBaseName;
    opts.RunTyp = "OPTIMIZE";
    // Index 0 is multiplicity 1, a closed shell, hence RHF; multiplicities 2 and 3 have unpaired
    // electrons and take ROHF.
    opts.ScfTyp = ComboBox19 == 0 ? "RHF" : "ROHF";
    opts.GBasis = ComboBox18 == 0 ? "PM3" : "";
    const JobScripts scripts = MakeJobScripts(opts);
    // Scripts that were refused are not written; either way the reason ends up in why, and an
    // empty why means the job can go on.
    std::string why = scripts.Refusal;
    if (why.empty()) WriteJobScripts(scripts, why);
    Button4Enabled = false;
    if (Changed) Changed();
    if (!why.empty()) {
        s.log.Add(why);
        s.log.Add("Create Process : *** FAILED ***");
        return;
    }
    // Only this job's output may be read back.
    const fs::path folder = scripts.Folder;
    // The error_code overloads do not throw, and a file that is not there simply leaves nothing to
    // remove.
    std::error_code ec;
    fs::remove(folder / "Vexil.out", ec);
    fs::remove(folder / set.USERSCR / "Vexil.dat", ec);
    if (!opts.ShellForm) {
        s.log.Add(kBatchNotRun + folder.string());
        s.log.Add("Create Process : *** FAILED ***");
        return;
    }
    s.log.Add("Fragment Optimization has started.");
    s.log.Add(JobFilesLine(folder));
    // Blocks until the script ends while the callback keeps the window alive. Session and form
    // state may differ afterwards, so nothing read before this call should be taken as current
    // after it.
    const ProcessResult r = RunAndWait("/bin/bash", {NameArgument((folder / "Vexil.sh").string())}, folder.string(),
                                       [&] { s.windows().ProcessEvents(); });
    // This catches a job that did not start. How a started job went is judged from its output by
    // the read-back.
    if (!r.started) {
        LogStartFailure(s.log, r);
        return;
    }
    s.log.Add("Calculation has finished.");
    ParseGamessOutput4FMOFrag(s);
}

void FragmentOptimisationForm::OptimizeSpecifiedFragment() {
    Running = true;
    Button4Enabled = false;
    std::string why;
    // The charge goes into the deck as typed in the definer: a whole number only.
    const std::string charge = Trim(SingleCharge());
    int value = 0;
    // The parsed number is turned back into text for the deck, so stray blanks from the edit box
    // do not reach it.
    if (!TryStrToInt(charge, value)) {
        why = "Fragment charge should be an integer.";
        s_.log.Add(why);
        s_.prompt().Message(why);
    } else if (!SaveFragment(s_, Options(IntToStr(value)), why)) {
        s_.log.Add(why);
        s_.prompt().Message(why);
    } else {
        OptimizeFragment();
    }
    Running = false;
    Button4Enabled = true;
}

// Takes a 0-based fragment index. False ends the series: no such fragment, or its deck could not
// be saved. True says that OptimizeFragment was called, not that the optimisation succeeded.
bool FragmentOptimisationForm::OneFragment(int k) {
    Session& s = s_;
    FmoState& f = s.Fmo;
    if (k < 0 || size_t(k) >= f.FMO_Frag.size()) return false;
    if (f.Definer.SelectFragment) f.Definer.SelectFragment(1, k);
    // The hook above is empty when no definer is open, so the range and the atom marks are set
    // here as well. The range is 1-based: k = 4 is stored as 5.
    f.LSVFragFirst[0] = f.LSVFragLast[0] = k + 1;
    const std::string charge = size_t(k) < f.FMO_Charge.size() ? IntToStr(f.FMO_Charge[size_t(k)]) : "0";
    const std::string name = size_t(k) < f.FMO_FragName.size() ? f.FMO_FragName[size_t(k)] : std::string();
    if (f.Definer.ShowChargeAndName) f.Definer.ShowChargeAndName(charge, name);
    std::vector<bool>& member = s.Mol.LSV1FragMember;
    member.assign(size_t(std::max(s.Mol.MaxAtmNum, 0)), false);
    for (const std::string& a : f.FMO_Frag[size_t(k)]) {
        // Atom numbers are kept as text and count from 1, so "5" marks member[4]. Entries that are
        // not numbers or lie outside the model are skipped.
        int n = 0;
        if (TryStrToInt(a, n) && n >= 1 && n <= s.Mol.MaxAtmNum) member[size_t(n - 1)] = true;
    }
    if (f.MoveSelectedAtomsToCenter) f.MoveSelectedAtomsToCenter(s, 1);
    s.FormPaint();
    std::string why;
    if (!SaveFragment(s, Options(charge), why)) {
        s.log.Add(why);
        s.prompt().Message(why);
        return false;
    }
    OptimizeFragment();
    return true;
}

void FragmentOptimisationForm::Loop(int first, int last) {
    Session& s = s_;
    FmoState& f = s.Fmo;
    for (int k = first; k <= last; ++k) {
        if (f.FragOptRunning) {
            // k is 0-based, so it equals the 1-based number of the fragment that ran last: a
            // failure in fragment 3 (k = 2) is noticed at k = 3 and reported as #3.
            const std::string msg = "Optimization has stopped at Fragment #" + IntToStr(k) + "\r\nCheck " +
                                    (FragmentJobFolder(s.Set) / "Vexil.out").string() + ".";
            s.log.Add(msg);
            if (!Closed) s.prompt().Message(msg);
            break;
        }
        // A model or a definition replaced meanwhile ends the series.
        if (size_t(k) >= f.FMO_Frag.size() || !OneFragment(k)) break;
    }
}

void FragmentOptimisationForm::OptimizeRangeOfFragments() {
    Session& s = s_;
    FmoState& f = s.Fmo;
    Running = true;
    Button4Enabled = false;
    // Both ends must be read before the hooks below, because selecting a fragment in the definer
    // overwrites the stored range with that one fragment. A reversed range such as 5 to 3 gives a
    // = b = 4, so fragment 5 alone runs; a first value of 0 gives -1, which Loop ends without a
    // job.
    const int a = f.LSVFragFirst[0] - 1;
    const int b = std::max(f.LSVFragLast[0] - 1, a);
    if (f.Definer.CheckSyncBox1) f.Definer.CheckSyncBox1();
    if (f.Definer.SelectFragment && a >= 0) f.Definer.SelectFragment(1, a);
    if (f.MoveSelectedAtomsToCenter) f.MoveSelectedAtomsToCenter(s, 1);
    s.FormPaint();
    Loop(a, b);
    Running = false;
    Button4Enabled = true;
}

void FragmentOptimisationForm::OptimizeAllTheFragment() {
    Session& s = s_;
    FmoState& f = s.Fmo;
    Running = true;
    Button4Enabled = false;
    if (f.Definer.CheckSyncBox1) f.Definer.CheckSyncBox1();
    if (f.Definer.SelectFragment) f.Definer.SelectFragment(1, 0);
    // With no items the call becomes Loop(0, -1), which runs nothing.
    const int items = f.Definer.FragmentItems ? f.Definer.FragmentItems() : f.NumFrag;
    Loop(0, items - 1);
    Running = false;
    Button4Enabled = true;
}

bool FragOptExecuteAllowed(const Session& s) {
    return s.Scene.LSVFragmentMode && s.Fmo.LSVRanges[0].Open &&
           FileExists(InFolder(s.Set.WinGamessBase, s.Set.WinGamessExeName));
}

std::string FragmentOptimisationForm::ExecuteWhy() const {
    if (Running) return "Waits for the optimisation under way to end.";
    if (!s_.Scene.LSVFragmentMode || !s_.Fmo.LSVRanges[0].Open)
        return "Waits for \"by FMO Fragment\" in the Local Structure Definer with Local Structure Viewer # 1 open.";
    return "Waits for the GAMESS (US) program " + InFolder(s_.Set.WinGamessBase, s_.Set.WinGamessExeName) +
           ": Preferences > External Programs.";
}

FragmentOptimisationForm* FragOptForm(Session& s) {
    // A closed form can still be held here while its run finishes; it counts as no form.
    const auto& f = s.Fmo.Form150;
    return f && !f->Closed ? f.get() : nullptr;
}

FragmentOptimisationForm& OpenFragOptForm(Session& s) {
    if (!FragOptForm(s)) {
        // Replacing a closed form whose job is still running is possible because Button4Click
        // holds its own reference to the old one.
        s.Fmo.Form150 = std::make_shared<FragmentOptimisationForm>(s);
        s.Fmo.Form150->FormCreate();
    }
    return *s.Fmo.Form150;
}

void ReleaseFragOptForm(Session& s) {
    if (!s.Fmo.Form150) return;
    s.Fmo.Form150->FormClose();
    s.Fmo.Form150.reset();
}

}  // namespace vx
