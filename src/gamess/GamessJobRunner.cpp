/*
 * Carries the choices of the open options dialog through to a waited, detached or merely written
 * job. RunGamessJob makes the scripts, lets the caller's DeckWriter write the deck and starts
 * Vexil.sh through bash; after a waited run with exit status 0, ReadJobResults loads what the job
 * left. Refusals before that point return with the dialog open, but once the deck is written the
 * function ends in FormClose. Window events keep running during the wait, so JobRunning blocks a
 * second start, and MonitorEnergyConvergence can look at the output in the same folder meanwhile.
 */
#include "gamess/GamessJobRunner.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "common/QuotedWord.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "gamess/GamessDeck.h"
#include "gamess/GamessOpening.h"
#include "gamess/GamessOptionsForm.h"
#include "gamess/JobScripts.h"
#include "gamess/GamessOutput.h"
#include "gamess/GamessPunch.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace {

namespace fs = std::filesystem;

// The lines that say a job has started, by RUNTYP.
StringList StartLines(std::string_view runtyp, bool waitedShell) {
    // Only the optimization text differs between a waited and a detached start.
    if (runtyp == "OPTIMIZE")
        return {waitedShell ? "*** GAMESS Geometry Optimization has started." : "GAMESS Geometry Optimization has started."};
    if (runtyp == "SADPOINT") return {"GAMESS Transition Search has started."};
    if (runtyp == "ENERGY") return {"GAMESS Energy Calculation has started."};
    if (runtyp == "IRC") return {"GAMESS IRC Calculation has started."};
    if (runtyp == "HESSIAN") return {"GAMESS Hessian Calculation and", "Harmonic Vibrational Analysis has started."};
    if (runtyp == "RAMAN") return {"GAMESS Raman Calculation has started."};
    // Any other run type logs no start line; the job itself is not affected.
    return {};
}

void AddLines(Session& s, const StringList& lines) {
    for (const auto& l : lines) s.log.Add(l);
}

// Button2, Button6 and Execute are held while a job runs; Button9 works the other way round and is
// enabled just for that time.
void SetRunningButtons(GamessOptionsForm& f, bool running) {
    EnableFor({&f.Button2, &f.Button6}, !running, kWaitsForJobEnd);
    if (running) f.HoldExecute(kWaitsForJobEnd);
    else f.EnableExecute();
    f.Button9.EnableFor(running, kWaitsForJob);
}

// Waits up to two seconds for a file the job writes last, the window's
// events running meanwhile.
bool AwaitFile(Session& s, const fs::path& p) {
    // A steady clock keeps the limit at two seconds even if the system time is changed meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        // Looked for before the deadline is tested, so a file that is already there returns at
        // once and the last look comes after the last sleep.
        if (FileExists(p)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        s.windows().ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

const char* kBatchNotRun =
    "Batch jobs cannot be started on Linux. The job files were written to the folder ";

// What a waited job left, read by the run-type flags.
void ReadJobResults(Session& s, const fs::path& folder, bool firefly) {
    GamessState& g = s.Gamess;
    // The first flag that matches decides, and with none of the four set nothing is read.
    if (g.RunTypeOptimize || g.RunTypeEnergy || g.RunTypeIRC) {
        ParseGamessOutput(s, folder);
    } else if (g.RunTypeHessian) {
        ParseGamessOutput(s, folder);
        // These tests must follow the parse above, since they judge the output of the job that has
        // just ended. Without normal termination no modes are read.
        if (!g.GamessNormalTermination) return;
        CheckImgFreq(s);
        // Modes are loaded automatically only for C1; for other point groups the user is asked to
        // load the punch file.
        if (g.PointGroup != "C1") {
            s.prompt().Message("Load Gamess Punch for Normal Mode of Vibration");
            return;
        }
        // Firefly's punch file lies in the job folder itself, that of GAMESS (US) under USERSCR.
        // If USERSCR is an absolute path, the join drops `folder` and uses USERSCR alone.
        const fs::path punch = firefly ? folder / "PUNCH" : folder / s.Set.USERSCR / "Vexil.dat";
        s.Load.PunchForMO = false;
        ParseGamessPunch(s, punch);
        LoadCorrespondOutFile(s, (folder / (firefly ? "Vexil.out_2" : "Vexil.out")).string());
    }
}

}  // namespace

std::string MissingJobProgram(const fs::path& folder, const std::string& program) {
    const fs::path p = folder / program;
    std::error_code ec;
    // The status follows symbolic links, so a link to an executable file passes. The error_code
    // form reports a failure through `ec` instead of throwing.
    const fs::file_status st = fs::status(p, ec);
    if (!ec && fs::is_regular_file(st) && (st.permissions() & fs::perms::owner_exec) != fs::perms::none) return {};
    // A folder or a file without the owner's execute bit is reported as "not an executable file";
    // a path that does not exist, or whose status cannot be read, as "missing".
    return "The job cannot start: \"./" + program + "\" is " +
           (!ec && fs::exists(st) ? "not an executable file" : "missing") + " in " + folder.string() +
           ", where the job script runs it. Put it there, or set the program's folder in Preferences > External "
           "Programs.";
}

void RunGamessJob(Session& s, const DeckWriter& writeDeck) {
    // Events processed during a waited job can lead back here, and JobRunning turns that second
    // call away.
    if (!s.Gamess.Form12 || s.Gamess.JobRunning) return;
    GamessOptionsForm& f = *s.Gamess.Form12;
    GamessState& g = s.Gamess;
    const Settings& set = s.Set;

    // 1-2.
    const std::string oldCaption = s.Load.MainCaption, oldCaptionPath = s.Load.CaptionFileName;
    // Kept with the two captions and put back after a waited run, because reading results, or
    // MonitorEnergyConvergence called during the wait, can set it to another file.
    const std::string oldFile = s.Load.CurrentFileName;
    const std::string base = Trim(f.Edit7.Text);
    if (base.empty()) {
        s.prompt().Message("Please specify the base file name.");
        return;
    }
    if (s.Mol.MaxAtmNum < 1) return;

    // 3. Frozen atoms.
    if (f.CheckBox6.Checked && !f.Memo1.Lines.empty()) {
        // The list is replaced only when the box is checked and the memo has lines; otherwise the
        // previous list stays. Blank memo lines are dropped.
        g.FrozenAtomList.clear();
        for (const auto& line : f.Memo1.Lines)
            if (std::string t = Trim(line); !t.empty()) g.FrozenAtomList.push_back(std::move(t));
    }

    // 4-5. Base name, job form and folder.
    g.GamessJobBaseName = base;
    const bool mac = set.WineskinApp;
    const bool linuxWine = set.Linux && !mac;
    const bool firefly = g.UsePCGAMESS;
    const bool windowsExe = firefly ? g.UseWineBash : g.WinGamessSelected;
    JobScriptOptions opts = JobScriptOptionsFromSettings(set, g.GamessVersionText);
    opts.Program = firefly ? GamessProgram::Firefly : GamessProgram::GamessUS;
    // Mac always takes the shell form; Linux takes it only for a program that is not a Windows
    // executable. Linux with a ".exe" Firefly therefore gets batch files, which are written but
    // not started below.
    opts.ShellForm = mac || (linuxWine && !windowsExe);
    opts.MacMode = mac;
    // A base name with a folder in it, such as "runs/water", becomes "Vexil" for the scripts on
    // Linux, while GamessJobBaseName keeps the full text.
    opts.BaseName = linuxWine && base.find('/') != std::string::npos ? "Vexil" : base;
    opts.RunTyp = f.ComboBox4.Text;
    opts.ScfTyp = f.ComboBox3.Text;
    opts.GBasis = f.ComboBox8.Text;
    opts.CiStep = g.Mcscf.McscfOption3;

    // 6. Scripts: refused names and unwritable folders stop here, the dialog open.
    const JobScripts scripts = MakeJobScripts(opts);
    AddLines(s, scripts.LogLines);
    // Holds the first reason to stop, from the script maker, the program check or the writing.
    // Each later step runs only while it is empty, so a refused job writes no scripts.
    std::string why = scripts.Refusal;
    // A script started here runs the program by its name in the job folder
    // (`./rungms`, `./firefly`): without it the job could only fail.
    const bool justWrite = f.CheckBox13.Checked;
    // The program is needed only if a start follows: with "just write" checked, or in batch form,
    // the files are written without it.
    if (why.empty() && opts.ShellForm && !justWrite && (f.RadioButton1.Checked || f.RadioButton2.Checked))
        why = MissingJobProgram(scripts.Folder, firefly ? set.GamessExeName : std::string("rungms"));
    if (why.empty()) WriteJobScripts(scripts, why);
    if (!why.empty()) {
        s.log.Add(why);
        s.prompt().Message(why);
        return;
    }
    const fs::path folder = scripts.Folder;

    // 7. The deck.
    if (!writeDeck(s)) return;

    // 8. The start.
    const std::string runtyp = f.ComboBox4.Text;
    // CheckBox13 overrides both start choices; then neither branch runs and the dialog just
    // closes.
    if (f.RadioButton1.Checked && !justWrite) {
        // 9-12. Waited: the old outputs go first, so only this job's are read.
        for (StringList* l : {&g.EnergyChangeList1, &g.EnergyChangeList2, &g.EnergyChangeList3, &g.EnergyChangeList4})
            l->clear();
        std::error_code ec;
        // A leftover Vexil.out_2 would satisfy AwaitFile at once. An output that does not exist is
        // no error for remove.
        for (const char* old : {"Vexil.out", "Vexil.out_2", "CopyVexil.out"}) fs::remove(folder / old, ec);
        if (!opts.ShellForm) {
            const std::string msg = kBatchNotRun + folder.string();
            s.log.Add(msg);
            s.prompt().Message(msg);
        } else {
            SetRunningButtons(f, true);
            AddLines(s, StartLines(runtyp, true));
            s.log.Add(JobFilesLine(folder));
            s.log.Add("*** Please wait patiently. ***");
            // Must be set before RunAndWait, whose callback processes events that may call
            // RunGamessJob again.
            g.JobRunning = true;
            const ProcessResult r = RunAndWait("/bin/bash", {NameArgument((folder / "Vexil.sh").string())}, folder.string(),
                                               [&] { s.windows().ProcessEvents(); });
            g.JobRunning = false;
            // A script that never started has no exit status, so this case is tested first.
            if (!r.started) {
                s.log.Add("Create Process : *** FAILED ***");
                s.log.Add("If this is the 1st run, it is normal.");
                s.log.Add("So, please try it again.");
                if (!r.error.empty()) s.log.Add(r.error);
            } else if (r.signalled || r.exitCode != 0) {
                SetRunningButtons(f, false);
                // A signal is named in preference to the status; an exit code of 3 reads "ended
                // with exit status 3".
                s.log.Add("Calculation failed: its script " + (r.signalled ? std::string("was ended by a signal")
                                                                            : "ended with exit status " +
                                                                                  std::to_string(r.exitCode)) +
                          "; see Vexil.out in " + folder.string() + ".");
            } else {
                s.log.Add("Calculation has finished.");
                SetRunningButtons(f, false);
                // A missing file only brings a warning; the results are still read afterwards.
                if (!AwaitFile(s, folder / "Vexil.out_2"))
                    s.prompt().Message("WARNING: Failed to find \"Vexil.out_2\".");
                ReadJobResults(s, folder, firefly);
            }
        }
        if (!s.Menu.Enabled("SummarizeEnergyChangesDuring1") && g.Form100Close) g.Form100Close();
        // Done for each outcome of the waited branch, including a failed start and the batch form.
        s.Load.CurrentFileName = oldFile;
        s.Load.MainCaption = oldCaption;
        s.Load.CaptionFileName = oldCaptionPath;
    } else if (f.RadioButton2.Checked && !justWrite) {
        // 13. Detached: started and left alone.
        if (opts.ShellForm) {
            // Nothing waits for this process: JobRunning stays false, the buttons are left alone
            // and no results are read here.
            StartDetached("/bin/bash", {NameArgument((folder / "Vexil.sh").string())}, folder.string());
        } else {
            const std::string msg = kBatchNotRun + folder.string();
            s.log.Add(msg);
            s.prompt().Message(msg);
        }
        AddLines(s, StartLines(runtyp, false));
        if (opts.ShellForm) s.log.Add(JobFilesLine(folder));
    }

    // 14.
    f.FormClose();
}

void MonitorEnergyConvergence(Session& s) {
    if (!s.Gamess.Form12) return;
    const GamessState& g = s.Gamess;
    const Settings& set = s.Set;
    const bool windowsExe = g.UsePCGAMESS ? g.UseWineBash : g.WinGamessSelected;
    // The same rule as ShellForm in RunGamessJob; keep the two in step, since the copy script is
    // run through bash here.
    const bool shell = set.WineskinApp || (set.Linux && !windowsExe);
    if (!shell) return;
    // The copy of the running output is made before it is loaded.
    const fs::path folder = GamessJobFolder(s);
    RunAndWait("/bin/bash", {NameArgument((folder / "CopyVexilOut.sh").string())}, folder.string(),
               [&] { s.windows().ProcessEvents(); });
    const fs::path copy = folder / "CopyVexil.out";
    // Without a copy the function ends before CurrentFileName is changed.
    if (!FileExists(copy)) return;
    // LoadGAMESS gets no path of its own, so the file name has to be set before the call.
    s.Load.CurrentFileName = copy.string();
    LoadGAMESS(s);
    // An optional hook: when it is not set, the output is loaded without a summary.
    if (g.SummarizeEnergyChanges) g.SummarizeEnergyChanges(s);
}

}  // namespace vx
