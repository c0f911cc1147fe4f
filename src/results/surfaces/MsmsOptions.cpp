/*
 * Keeps the MSMS options and runs the calculation. Bar changes go straight into the settings and
 * the style state; Button1Click takes density and radius from the settings, writes the script and
 * the sphere file, runs bash, and reads the surface back. The checks and file writes come before
 * the buttons are disabled, so a refusal leaves the window open for another try. Window events are
 * still handled during the run, so Running guards against a second start, closing and release.
 */
#include "results/surfaces/MsmsOptions.h"

#include <memory>
#include <system_error>

#include "common/FileText.h"
#include "common/Process.h"
#include "common/QuotedWord.h"
#include "results/surfaces/MsmsInput.h"
#include "results/surfaces/MsmsOutput.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// A value the script passes unquoted: digits with at most one ".".
bool PlainMsmsNumber(const std::string& text) {
    // No sign, exponent or blank gets through: "1.5" and ".5" pass, while "1e3", "-1" and "." do
    // not.
    if (text.empty() || text.size() > 16) return false;
    int dots = 0, digits = 0;
    for (const char c : text) {
        if (c == '.') ++dots;
        else if (c >= '0' && c <= '9') ++digits;
        else return false;
    }
    return dots <= 1 && digits > 0;
}

// Lines end in LF alone, because bash would take a CR as part of the command.
std::string MsmsJoinedLines(const StringList& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

}  // namespace

// A refusal returns with Lines still empty, so the caller has to test Refusal before it writes the
// script.
MsmsScript MakeMsmsScript(const fs::path& folder, const std::string& exe, const std::string& density,
                          const std::string& probeRadius) {
    MsmsScript out;
    struct Named {
        const char* what;
        std::string value;
    };
    for (const Named& n : {Named{"MSMS folder", folder.string()}, Named{"MSMS executable", exe}})
        if (Unquotable(n.value, true)) {
            out.Refusal = std::string("The ") + n.what + " \"" + n.value +
                          "\" holds a character that a shell script cannot quote (" + UnquotableCharacters(true) +
                          "). MSMS was not started.";
            return out;
        }
    if (!PlainMsmsNumber(density) || !PlainMsmsNumber(probeRadius)) {
        out.Refusal = "The dot density \"" + density + "\" and the probe radius \"" + probeRadius +
                      "\" must be plain decimal numbers. MSMS was not started.";
        return out;
    }
    const std::string dir = folder.string();
    StringList& l = out.Lines;
    l.push_back("#!/bin/bash");
    // Without the exit, a failed cd would let MSMS run in whatever folder the shell started in.
    l.push_back("cd " + QuotedName(dir) + " || exit 1");
    // The two values stand unquoted, which PlainMsmsNumber allows for; density 3 and radius 1.5
    // give "-de 3 -prob 1.5". The redirected output becomes the report that ParseMsmsLog reads.
    l.push_back(QuotedWord(exe) + " -if " + QuotedName((folder / "Vexil.xyzr").string()) + " -de " + density +
                " -prob " + probeRadius + " -of " + QuotedName((folder / "Vexil").string()) + " > " +
                QuotedName((folder / "Vexil.out").string()));
    return out;
}

MsmsOptionsForm::MsmsOptionsForm(Session& s) : s_(s) {
    // Writes the fields directly, so building the form leaves the settings and the style state
    // untouched.
    const auto init = [this](int n, int lo, int hi) {
        Bar(n).Min = lo;
        Bar(n).Max = hi;
        Bar(n).Position = lo;
    };
    init(1, 1, 100);
    init(2, 1, 500);
    init(3, 10, 1000);
    for (int n = 4; n <= 6; ++n) init(n, -500, 500);
}

void MsmsOptionsForm::Open() {
    StyleState& st = s_.Scene.Styles;
    const double params[4] = {st.MsmsParam1, st.MsmsParam2, st.MsmsParam3, st.MsmsParam4};
    // Bars 3 to 6 take params[0] to params[3] times 100: a ratio of 1.25 becomes position 125,
    // which the handler turns back into 1.25. The handler is called whether or not the position
    // changed, since it also fills the Edit text.
    for (int n = 3; n <= 6; ++n) {
        Bar(n).SetPosition(int(Round(params[n - 3] * 100)));
        ScrollBarChange(n);
    }
    Settings& set = s_.Set;
    // A hand-edited setting that is no number starts its bar at the default.
    std::optional<int> density = ParseInt(set.MsmsDotDensity);
    if (!density) {
        s_.log.Add("The dot density \"" + set.MsmsDotDensity + "\" of the settings is no whole number: 30 is used.");
        density = 30;
    }
    std::optional<double> probe = ParseFloat(set.MsmsProbeRadius);
    if (!probe) {
        s_.log.Add("The probe radius \"" + set.MsmsProbeRadius + "\" of the settings is no number: 1.5 is used.");
        probe = 1.5;
    }
    // The handler writes the bar's value back to the settings, so a default of 30 or 1.5 also
    // replaces the unusable text there.
    Bar(1).SetPosition(*density);
    ScrollBarChange(1);
    Bar(2).SetPosition(int(Round(*probe * 100)));
    ScrollBarChange(2);
    s_.Menu.SetEnabled("Msms1", false);
}

void MsmsOptionsForm::MoveBar(int n, int position) {
    if (n < 1 || n > kBars) return;
    if (Bar(n).SetPosition(position)) ScrollBarChange(n);
}

// Bars 1 and 2 are stored as text, which MakeMsmsScript passes on. Bars 3 to 6 are stored as
// numbers, which PlacementOf hands to the vertex reader, so moving them does not shift a surface
// already read.
void MsmsOptionsForm::ScrollBarChange(int n) {
    StyleState& st = s_.Scene.Styles;
    const int p = Bar(n).Position;
    const double value = p / 100.0;
    switch (n) {
        case 1:
            Bar(1).Edit = IntToStr(p);
            s_.Set.MsmsDotDensity = Bar(1).Edit;
            return;
        case 2:
            Bar(2).Edit = FloatToStr(value);
            s_.Set.MsmsProbeRadius = Bar(2).Edit;
            return;
        case 3: st.MsmsParam1 = value; break;
        case 4: st.MsmsParam2 = value; break;
        case 5: st.MsmsParam3 = value; break;
        case 6: st.MsmsParam4 = value; break;
        default: return;
    }
    Bar(n).Edit = FloatToStr(value);
}

void MsmsOptionsForm::Button3Click() { MoveBar(1, 3); }

void MsmsOptionsForm::Button1Click() {
    if (Running || Closed) return;
    if (s_.Mol.MaxAtmNum <= 0 || !s_.Rebuild.ModelLoaded) return Finish();
    // The window and its form stay alive until the job has been read.
    const std::shared_ptr<MsmsOptionsForm> keep = s_.Outside.Form14;
    const fs::path folder = MsmsJobFolder(s_);
    const std::string exe = InFolder(s_.Set.MsmsBase, s_.Set.MsmsExeName);
    // Remembered because the item is disabled during the job. It is put back when nothing was
    // read; after a successful read CommitMsmsSurface has enabled the item.
    const bool dottedEnabled = s_.Menu.Enabled("SeeThrough1");
    const auto refuse = [&](const std::string& why) {
        s_.log.Add(why);
        s_.prompt().Message(why);
    };
    const MsmsScript script = MakeMsmsScript(folder, exe, s_.Set.MsmsDotDensity, s_.Set.MsmsProbeRadius);
    if (!script.Refusal.empty()) return refuse(script.Refusal);
    if (std::string why; !MakeJobFolder(folder, why)) return refuse(why + " MSMS was not started.");
    // Outputs of an earlier run left there would be read as this run's.
    std::error_code ec;
    for (const char* name : {"Vexil.vert", "Vexil.face", "Vexil.out"}) {
        fs::remove(folder / name, ec);
        // What counts is whether the name still exists afterwards, so a file that was missing from
        // the start passes.
        if (fs::exists(folder / name, ec))
            return refuse("The earlier MSMS output " + (folder / name).string() +
                          " cannot be removed. MSMS was not started.");
    }
    const fs::path job = folder / "Vexil.sh";
    if (!WriteWholeFileAtomic(job, MsmsJoinedLines(script.Lines)))
        return refuse("The MSMS job script " + job.string() + " cannot be written. MSMS was not started.");
    if (!MakeMsmsInput(s_, folder)) return;

    Button1Enabled = Button2Enabled = false;
    s_.Menu.SetEnabled("SeeThrough1", false);
    // Must be set before the wait: its callback processes window events, so the other handlers can
    // be entered while this call is still on the stack.
    Running = true;
    bool announced = false;
    // Called from the wait callback and again after it, so a run that ends before the first
    // callback still gets its start lines, and gets them once.
    const auto announce = [&] {
        if (announced) return;
        announced = true;
        s_.log.Add("MSMS has started.");
        s_.log.Add(JobFilesLine(folder));
        s_.log.Add("*** Please wait. ***");
    };
    const ProcessResult r = RunAndWait("/bin/bash", {NameArgument(job.string())}, folder.string(), [&] {
        announce();
        s_.windows().ProcessEvents();
    });
    // Has to be cleared before Finish, because FormClose refuses while it is set.
    Running = false;
    bool read = false;
    if (!r.started) {
        LogStartFailure(s_.log, r);
    } else {
        announce();
        s_.log.Add("Calculation has finished.");
        // The exit code says nothing sure: the output files decide.
        read = ParseMsmsOutput(s_, folder);
        if (read) ParseMsmsLog(s_, folder);
    }
    if (!read) s_.Menu.SetEnabled("SeeThrough1", dottedEnabled);
    // The isosurface window sets this hook while it is open, to enable its mapping button once a
    // surface has arrived.
    if (read && s_.Scene.Styles.MsmsSurfaceJobEnded) s_.Scene.Styles.MsmsSurfaceJobEnded();
    Finish();
}

void MsmsOptionsForm::Finish() {
    s_.FormPaint();
    Closed = true;
    FormClose();
}

void MsmsOptionsForm::Button2Click() {
    if (Running) return;
    Closed = true;
    FormClose();
}

bool MsmsOptionsForm::FormClose() {
    if (Running) return false;
    Closed = true;
    s_.Menu.SetEnabled("Msms1", true);
    return true;
}

bool MakeMsmsOptionsForm(Session& s) {
    if (s.Mol.MaxAtmNum <= 0 || !s.Rebuild.ModelLoaded) return false;
    if (s.Outside.Form14 && !s.Outside.Form14->Closed) return false;  // one window at a time
    auto form = std::make_shared<MsmsOptionsForm>(s);
    s.Outside.Form14 = form;
    form->Open();
    return true;
}

// While the job runs, Button1Click is still executing inside the form, so the form is kept.
void ReleaseMsmsOptionsForm(Session& s) {
    const std::shared_ptr<MsmsOptionsForm> f = s.Outside.Form14;
    if (!f || f->Running) return;
    f->FormClose();
    s.Outside.Form14.reset();
}

}  // namespace vx
