/*
 * Turns the fields of a utilities window into scripts for cubegen, formchk and freqchk, then
 * writes and starts them. The handlers keep the texts and the enabled flags in step; Button1Click
 * passes the chosen index to Exec, which finds the program, calls the matching script builder,
 * makes the folder, writes the script and starts it. A builder tests its names and numbers before
 * it adds a line, and reports trouble through Refusal. After a formchk script is written, its
 * target becomes the input of the next cubegen run.
 */
#include "inputs/GaussianUtilities.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "common/FileText.h"
#include "common/QuotedWord.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

std::string GuQ(std::string_view s) { return QuotedWord(s); }
// A file or folder of a shell line: one starting with "-" goes as "./-name".
std::string GuN(std::string_view s) { return QuotedName(s); }

// A path beside `file`, joined with the separator that path uses.
std::string GuBeside(const std::string& file, const std::string& name) {
    // One backslash anywhere in `file` selects "\": "C:\g\a.chk" leads to "C:\g\a.fch", "/g/a.chk"
    // to "/g/a.fch".
    return FolderOfPath(file) + (file.find('\\') != std::string::npos ? "\\" : "/") + name;
}

std::string GuWithoutExtension(const std::string& name) {
    // The whole string is searched, so a folder must be cut off beforehand: in "a.b/job" the cut
    // would fall inside the folder name.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The shell form keeps its scratch copies under the job folder, the batch form under the Gaussian
// folder. The file names are fixed, so each run reuses those of the last one.
std::string GuScratch(const GaussianUtilityPaths& p, const char* name) {
    return p.Shell ? p.Folder + "/Scratch/" + name : InFolder(InFolder(p.Base, "Scratch"), name);
}

struct GuNamed {
    const char* what;
    // A copy, since some of the checked values are local strings derived from the form.
    std::string value;
    bool path;  // quoted in the batch form too
};

// The first of `names` that the script's form cannot hold, as a refusal.
std::string GuRefusal(const std::vector<GuNamed>& names, bool shell) {
    for (const GuNamed& n : names) {
        // A shell script quotes every word, so one test fits all of them. A batch file quotes
        // paths alone; its options stand bare and need the stricter test.
        const bool bad = shell || n.path ? Unquotable(n.value, shell) : UnsafeBareBatchWord(n.value);
        if (!bad) continue;
        // This choice has to follow the same condition as the test above, or the message would
        // list the wrong characters.
        const char* chars = shell || n.path ? UnquotableCharacters(shell) : "\", %, &, |, <, >, ^ or a control character";
        return std::string("The ") + n.what + " \"" + n.value + "\" holds a character that a " +
               (shell ? "shell script" : "batch file") + " cannot take (" + chars + "). Nothing was written or started.";
    }
    return {};
}

// A typed number of the window held to lo .. hi: the message naming the box
// and nothing written, or empty when it holds.
struct GuTyped {
    const char* box;
    // A reference to a field of the form; the entries live for one call of GuNumberRefusal.
    const std::string& text;
    // Doubles serve both kinds of box; for whole numbers they are cast back to int, which loses
    // nothing for 32-bit limits.
    double lo, hi;
    bool whole;
};
std::string GuNumberRefusal(std::initializer_list<GuTyped> typed) {
    for (const GuTyped& t : typed) {
        if (t.whole) {
            if (!RangedInt(t.text, int(t.lo), int(t.hi)))
                return RangeMessage(t.box, t.text, int(t.lo), int(t.hi)) + " Nothing was written or started.";
            continue;
        }
        const std::optional<double> v = ParseFloat(t.text);
        // Written as a negated "inside the range" so that a NaN, which fails both comparisons,
        // would be refused as well.
        if (!v || !(*v >= t.lo && *v <= t.hi))
            return DecimalRangeMessage(t.box, t.text, t.lo, t.hi) + " Nothing was written or started.";
    }
    return {};
}

// The head of a script: the shell form changes to the job folder, the
// batch form sets the program folder as its search path.
void GuHead(const GaussianUtilityPaths& p, StringList& l) {
    if (p.Shell) {
        l.push_back("#!/bin/bash");
        // Without the exit, a failed cd would leave the commands after it running in whatever
        // directory the script was started from.
        l.push_back("cd " + GuN(p.Folder) + " || exit 1");
    } else {
        l.push_back("set path=" + GuQ(p.Base));
    }
}

// Comes last in each builder, because "pause" has to be the final batch line: it holds the console
// open until a key is pressed, so the program's output can be read.
ShellScript GuFinish(ShellScript out, const GaussianUtilityPaths& p, const char* name) {
    out.Shell = p.Shell;
    if (p.Shell) {
        out.Path = p.Folder + "/" + name + ".sh";
        out.Start = {"/bin/bash", out.Path, ShellShow::Normal};
    } else {
        out.Lines.push_back("pause");
        out.Path = InFolder(p.Folder.empty() ? p.Base : p.Folder, std::string(name) + ".bat");
        out.Start = {"", out.Path, ShellShow::Normal};
    }
    return out;
}

}  // namespace

// Shared by FormChkScript and Exec, so the file the script writes and the one offered to cubegen
// afterwards are the same. With "/g/a.chk" and an empty Edit4 it is "/g/test.fch".
std::string FormChkTarget(const GaussianUtilitiesForm& f) {
    return GuBeside(f.CheckFile, f.Edit4.empty() ? "test.fch" : f.Edit4);
}

// Orbitals is 0 while the number is unknown; the fixed cap then limits the sequence.
int GaussianUtilitiesForm::SequenceLimit() const { return Orbitals > 0 ? Orbitals : MaxSequentialCubes; }

// Returns 0 when the file cannot be opened or holds none of the counts, which SequenceLimit reads
// as unknown.
int FormattedCheckpointOrbitals(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    // The counts stand in the header; the orbital energies come before the
    // first coefficient array, so the reading stops there.
    // The count is the last field of its line ("I   7", "R   N=   7").
    auto count = [](std::string line) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Trailing blanks and a CR are gone by now, so what follows the last blank is the count
        // itself. Left in place, they would make that last word empty or unreadable.
        const size_t blank = line.find_last_of(' ');
        // A word that is no number, and a zero or negative count, all become 0, so the sums below
        // work on values that are not negative.
        const std::optional<int> v = ParseInt(blank == std::string::npos ? line : line.substr(blank + 1));
        return v && *v > 0 ? *v : 0;
    };
    int alpha = 0, beta = 0, independent = 0, basis = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 44) continue;
        if (line.starts_with("Number of basis functions")) basis = count(line);
        else if (line.starts_with("Number of independent functions")) independent = count(line);
        else if (line.starts_with("Alpha Orbital Energies")) alpha = count(line);
        else if (line.starts_with("Beta Orbital Energies")) beta = count(line);
        else if (line.starts_with("Alpha MO coefficients")) break;
    }
    // Separate beta orbitals are added to the alpha ones: 7 and 7 give 14, while a file without
    // beta energies gives 7. Comparing with INT_MAX - beta first keeps the sum from overflowing.
    if (alpha > 0) return alpha > INT_MAX - beta ? INT_MAX : alpha + beta;
    // Without orbital energies the function counts stand in. The independent ones go first,
    // because linear dependence can leave fewer orbitals than basis functions.
    return independent > 0 ? independent : basis;
}

// Writes one cubegen line for the chosen kind, or with CheckBox6 one line per orbital of a range.
// The range is tested first, then the characters, then the numbers, and the first failure is the
// one returned.
ShellScript CubeGenScript(const GaussianUtilitiesForm& f, const GaussianUtilityPaths& p) {
    ShellScript out;
    const bool sh = p.Shell;
    std::vector<GuNamed> names{{"formatted checkpoint file", f.FormattedCheckFile, true},
                               {"base file name", f.Edit5, true},
                               {"memory", f.Edit1, false},
                               {"number of points", f.Edit6, false}};
    // Put in front because GuRefusal names the first bad entry: a bad folder or program is
    // reported ahead of the typed fields.
    if (sh) names.insert(names.begin(), {{"job folder", p.Folder, true}, {"cubegen executable", p.Program, true}});
    else names.insert(names.begin(), GuNamed{"Gaussian folder", p.Base, true});
    int first = 0, last = 0;
    if (f.CheckBox6) {
        if (!TryStrToInt(Trim(f.ComboBox6), first) || !TryStrToInt(Trim(f.ComboBox7), last)) {
            // The first box is read again to tell which one failed. With from "3" and to "x" it
            // succeeds, so the message names "to" and shows 'x'.
            const bool fromGood = TryStrToInt(Trim(f.ComboBox6), first);
            const std::string& bad = fromGood ? f.ComboBox7 : f.ComboBox6;
            out.Refusal = std::string("\"") + (fromGood ? "to" : "from") + "\" (Generate Sequential Cube MOs): '" + bad +
                          "' is not a valid integer value.";
            return out;
        }
        // One script line per orbital: nothing beyond the orbitals there are.
        const int limit = f.SequenceLimit();
        for (const auto& [box, text] : {std::pair{"from", &f.ComboBox6}, std::pair{"to", &f.ComboBox7}})
            if (!RangedInt(*text, 1, limit)) {
                out.Refusal = RangeMessage(box, *text, 1, limit) +
                              (f.Orbitals > 0 ? " The formatted checkpoint holds " + IntToStr(f.Orbitals) + " orbitals."
                                              : std::string()) +
                              " Nothing was written or started.";
                return out;
            }
        // A range typed backwards is accepted: from 5 to 3 writes cubes 3, 4 and 5. Equal ends
        // give a single cube.
        if (first > last) std::swap(first, last);
    } else {
        // A sequence writes "MO=" and the number itself, so these boxes are tested only when a
        // single cube is asked for.
        names.push_back({"cube kind", f.ComboBox1, false});
        names.push_back({f.ComboBox1 == "MO" ? "orbital" : "density type", f.ComboBox1 == "MO" ? f.ComboBox5 : f.ComboBox4,
                         false});
    }
    // Has to come before any line is built, since the batch form puts the options into its lines
    // without quotes.
    out.Refusal = GuRefusal(names, sh);
    // Memory in words (0: the default); points per side -2, -3, -4 for the
    // coarse, medium and fine grids, 0 for the default, else a count.
    if (out.Refusal.empty())
        out.Refusal = GuNumberRefusal({{"memory", f.Edit1, 0, GaussianUtilitiesForm::MaxMemoryWords, true},
                                       {"Number of points per side", f.Edit6, -4, GaussianUtilitiesForm::MaxPointsPerSide,
                                        true}});
    if (!out.Refusal.empty()) return out;

    GuHead(p, out.Lines);
    // The shell form quotes every argument; the batch form writes the
    // options as typed.
    auto word = [sh](const std::string& w) { return sh ? GuQ(w) : w; };
    // File names take the "./-name" form in the shell script, so that cubegen does not read a
    // leading "-" as an option; the batch form just quotes them.
    auto file = [sh](const std::string& w) { return sh ? GuN(w) : GuQ(w); };
    const std::string program = sh ? GuQ(p.Program) : std::string("cubegen.exe");
    const std::string& F = f.FormattedCheckFile;
    if (!f.CheckBox6) {
        // An orbital comes from ComboBox5 and a density type from ComboBox4, the same choice as in
        // the test above: "MO" with "5" gives "MO=5".
        const std::string field = f.ComboBox1 == "MO" ? "MO=" + f.ComboBox5 : f.ComboBox1 + "=" + f.ComboBox4;
        out.Lines.push_back(program + " " + word(f.Edit1) + " " + word(field) + " " + file(F) + " " +
                            file(GuBeside(F, f.Edit5 + ".cube")) + " " + word(f.Edit6) + " " + word("h"));
    } else {
        // The extension goes before the number is added: "water.x" with orbitals 3 to 4 gives
        // "water_3.cube" and "water_4.cube". The single cube above keeps the typed name whole,
        // "water.x.cube".
        const std::string base = GuWithoutExtension(f.Edit5);
        for (int n = first; n <= last; ++n)
            out.Lines.push_back(program + " " + word(f.Edit1) + " " + word("MO=" + IntToStr(n)) + " " + file(F) + " " +
                                file(GuBeside(F, base + "_" + IntToStr(n) + ".cube")) + " " + word(f.Edit6) + " " +
                                word("h"));
    }
    return GuFinish(std::move(out), p, "CubeGen");
}

// The checkpoint is copied to a scratch file, formchk converts that copy into a second scratch
// file, and the result is copied to the target beside the checkpoint. The program itself therefore
// sees just the fixed scratch names.
ShellScript FormChkScript(const GaussianUtilitiesForm& f, const GaussianUtilityPaths& p) {
    ShellScript out;
    const bool sh = p.Shell;
    const std::string target = FormChkTarget(f);
    // The target is tested as a whole path, since it joins the checkpoint's folder with the typed
    // Edit4.
    std::vector<GuNamed> names{{"checkpoint file", f.CheckFile, true}, {"formatted checkpoint file", target, true}};
    if (sh) names.insert(names.begin(), {{"job folder", p.Folder, true}, {"formchk executable", p.Program, true}});
    else names.insert(names.begin(), GuNamed{"Gaussian folder", p.Base, true});
    out.Refusal = GuRefusal(names, sh);
    if (!out.Refusal.empty()) return out;

    const std::string chk = GuScratch(p, "Vexil.chk"), fch = GuScratch(p, "Vexil.fch");
    if (sh) {
        // A step that fails ends the script, so an earlier run's scratch copy
        // is never passed on as this file's result.
        GuHead(p, out.Lines);
        out.Lines.push_back("mkdir -p " + GuN(p.Folder + "/Scratch") + " || exit 1");
        // No exit here: rm -f counts a missing file as success, the usual case on a first run.
        out.Lines.push_back("rm -f " + GuN(chk) + " " + GuN(fch));
        out.Lines.push_back("cp " + GuN(f.CheckFile) + " " + GuN(chk) + " || exit 1");
        out.Lines.push_back(GuQ(p.Program) + " " + GuN(chk) + " " + GuN(fch) + " || exit 1");
        // As the last command, this copy gives the script its exit status without an explicit
        // exit.
        out.Lines.push_back("cp " + GuN(fch) + " " + GuN(target));
    } else {
        // copy is built into the command interpreter, so it works before GuHead sets the search
        // path.
        out.Lines.push_back("copy " + GuQ(f.CheckFile) + " " + GuQ(chk));
        GuHead(p, out.Lines);
        // Found by its bare name through the search path that GuHead has just set.
        out.Lines.push_back("formchk.exe " + GuQ(chk) + " " + GuQ(fch));
        out.Lines.push_back("copy " + GuQ(fch) + " " + GuQ(target));
    }
    return GuFinish(std::move(out), p, "FormChk");
}

// Runs freqchk on a scratch copy of the checkpoint, passes all the answers as arguments and sends
// what it prints to a report file.
ShellScript FreqChkScript(const GaussianUtilitiesForm& f, const GaussianUtilityPaths& p) {
    ShellScript out;
    const bool sh = p.Shell;
    // The report lies beside the checkpoint under its base name: "/g/water.chk" gives
    // "/g/water.freq".
    const std::string report = GuBeside(f.CheckFile, BaseNameOfPath(f.CheckFile) + ".freq");
    std::vector<GuNamed> names{{"checkpoint file", f.CheckFile, true},
                               {"report file", report, true},
                               {"temperature", f.Edit7, false},
                               {"pressure", f.Edit8, false},
                               {"scale factor", f.Edit9, false}};
    if (sh) names.insert(names.begin(), {{"job folder", p.Folder, true}, {"freqchk executable", p.Program, true}});
    else names.insert(names.begin(), GuNamed{"Gaussian folder", p.Base, true});
    out.Refusal = GuRefusal(names, sh);
    // The scale factor 0 asks for freqchk's default.
    if (out.Refusal.empty())
        out.Refusal = GuNumberRefusal({{"Tempereture ( K )", f.Edit7, 0.01, 100000, false},
                                       {"Pressure ( Atm )", f.Edit8, 0.0001, 100000, false},
                                       {"Scale factor for freqs", f.Edit9, 0, 10, false}});
    if (!out.Refusal.empty()) return out;

    const std::string chk = GuScratch(p, "Vexil.chk");
    const std::string hyper = f.CheckBox4 ? "y" : "n", isotopes = f.CheckBox5 ? "y" : "n";
    if (sh) {
        GuHead(p, out.Lines);
        out.Lines.push_back("mkdir -p " + GuN(p.Folder + "/Scratch") + " || exit 1");
        out.Lines.push_back("rm -f " + GuN(chk));
        out.Lines.push_back("cp " + GuN(f.CheckFile) + " " + GuN(chk) + " || exit 1");
        // The report needs no "./" in front: it follows ">", so the shell opens it and no program
        // reads it as an option. The argument order has to stay the same as in the batch line
        // below.
        out.Lines.push_back(GuQ(p.Program) + " " + GuN(chk) + " " + GuQ(hyper) + " " + GuQ(f.Edit7) + " " +
                            GuQ(f.Edit8) + " " + GuQ(f.Edit9) + " " + GuQ(isotopes) + " > " + GuQ(report));
    } else {
        out.Lines.push_back("copy " + GuQ(f.CheckFile) + " " + GuQ(chk));
        GuHead(p, out.Lines);
        // The three numbers stand bare here, which is why their entries in `names` are not marked
        // as paths and get the stricter test.
        out.Lines.push_back("freqchk.exe " + GuQ(chk) + " " + hyper + " " + f.Edit7 + " " + f.Edit8 + " " + f.Edit9 +
                            " " + isotopes + " > " + GuQ(report));
    }
    return GuFinish(std::move(out), p, "FreqChk");
}

// ---- the window's handlers --------------------------------------------------------------------------

void GaussianUtilitiesForm::SetEdit3(const std::string& text) {
    // Unchanged text returns at once and leaves Button1Enabled as it was, so a call does not
    // guarantee a fresh value.
    if (Edit3 == text) return;
    Edit3 = text;
    // Edit3 belongs to choices 1 and 2. A new text while choice 0 is active switches the button
    // off, even when the text is not empty.
    Button1Enabled = !Edit3.empty() && (RadioGroup1 == 1 || RadioGroup1 == 2);
}

void GaussianUtilitiesForm::SetEdit4(const std::string& text) {
    if (Edit4 == text) return;
    Edit4 = text;
    // The counterpart for choice 0: a new Edit4 switches the button off under choices 1 and 2.
    Button1Enabled = !Edit4.empty() && RadioGroup1 == 0;
}

void GaussianUtilitiesForm::RadioGroup1Click(int index) {
    // Stored first whatever its value; an index outside 0 to 2 leaves the button untouched.
    RadioGroup1 = index;
    if (index == 0) Button1Enabled = !Edit4.empty();
    else if (index == 1 || index == 2) Button1Enabled = !Edit3.empty();
}

void GaussianUtilitiesForm::ComboBox1Change(const std::string& text) {
    ComboBox1 = text;
    // A sequence exists for orbitals alone, so any change of kind ends it and the box has to be
    // ticked again.
    CheckBox6 = false;
    SequenceEnabled = false;
    const bool mo = text == "MO", current = text == "CurrentDensity", shielding = text == "ShieldingDensity";
    ComboBox5Enabled = CheckBox6Enabled = mo;
    ComboBox4Enabled = !mo;
    // "ShieldingDensity" opens ComboBox2, ComboBox3 and Edit2, "CurrentDensity" just ComboBox2,
    // and other kinds none of them.
    ComboBox2Enabled = current || shielding;
    ComboBox3Enabled = Edit2Enabled = shielding;
}

void GaussianUtilitiesForm::CheckBox6Click(bool checked) {
    CheckBox6 = checked;
    SequenceEnabled = checked;
}

namespace {

std::string GuInitialFolder(const Session& s) {
    // With the error_code form a folder that cannot be examined counts as missing instead of
    // throwing, and the dialog opens in the Gaussian folder.
    std::error_code ec;
    const std::string& scr = s.Set.GaussianScr;
    return !scr.empty() && fs::is_directory(scr, ec) ? scr : s.Set.GaussianBase;
}

std::string GuFileName(const std::string& path) {
    const size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace

void GaussianUtilitiesForm::Button3Click(Session& s) {
    // Whatever the dialog returns replaces CheckFile, an empty answer included; Exec later stops
    // on an empty path.
    CheckFile = s.prompt().OpenFileName("Load Gaussian check file", "Gaussian check ( *.chk )|*.chk", GuInitialFolder(s));
    // The comparison is case-sensitive. A path with another extension is kept in CheckFile, but
    // the name fields and the remembered folder stay as they were.
    if (fs::path(CheckFile).extension() == ".chk") {
        const std::string name = GuFileName(CheckFile);
        SetEdit3(name);
        SetEdit4(GuWithoutExtension(name) + ".fch");
        // Cleared so that cubes are not named after an earlier file; Button1Click asks for a new
        // base name before cubegen runs.
        Edit5.clear();
        // A newly loaded checkpoint selects formchk, even when freqchk was chosen before.
        if (RadioGroup1 != 1) RadioGroup1Click(1);
        s.Set.GaussianScr = FolderOfPath(CheckFile);
    }
    // Needed when choice 1 was already active: SetEdit4 has then switched the button off, and
    // RadioGroup1Click was not called to set it again.
    if (!CheckFile.empty()) Button1Enabled = true;
}

void GaussianUtilitiesForm::Button4Click(Session& s) {
    FormattedCheckFile = s.prompt().OpenFileName("Load Gaussian formatted check file",
                                                 "Gaussian formatted check ( *.fch )|*.fch;*.fchk", GuInitialFolder(s));
    const fs::path ext = fs::path(FormattedCheckFile).extension();
    if (ext == ".fch" || ext == ".fchk") {
        const std::string name = GuFileName(FormattedCheckFile);
        SetEdit3("");
        SetEdit4(name);
        Edit5 = GuWithoutExtension(name);
        // Counted once at loading; the limit of a cube sequence rests on this number until another
        // file is taken.
        Orbitals = FormattedCheckpointOrbitals(FormattedCheckFile);
        if (RadioGroup1 != 0) RadioGroup1Click(0);
        s.Set.GaussianScr = FolderOfPath(FormattedCheckFile);
    }
    if (!FormattedCheckFile.empty()) Button1Enabled = true;
}

void GaussianUtilitiesForm::Button1Click(Session& s) {
    // Choice 0 alone needs Edit5, since the cube files are named after it.
    if (RadioGroup1 == 0 && Edit5.empty()) {
        s.prompt().Message("Specify base file name of cube MO.");
        return;
    }
    // This range test guards the table lookup in Exec, which has no check of its own.
    if (RadioGroup1 >= 0 && RadioGroup1 <= 2) Exec(s, RadioGroup1);
}

void GaussianUtilitiesForm::Exec(Session& s, int utility) {
    struct Utility {
        const char* program;  // Windows form, and the Linux name without ".exe"
        const char* linuxName;
        const char* inputMessage;
        const char* logLine;
    };
    // The order is that of RadioGroup1 and of the `utility` tests below: 0 cubegen, 1 formchk, 2
    // freqchk. A new entry has to keep all three in step.
    static const Utility kUtilities[] = {
        {"cubegen.exe", "cubegen", "Load formatted checkpoint file, before execution of CubeGen.",
         "*** CubeGen has started ***"},
        {"formchk.exe", "formchk", "Load checkpoint file, before execution of FormChk.", "*** FormChk has started ***"},
        {"freqchk.exe", "freqchk", "Load checkpoint file, before execution of FreqChek.", "*** FreqChk has started ***"},
    };
    const Utility& u = kUtilities[utility];
    const Settings& t = s.Set;
    GaussianUtilityPaths p;
    // Either setting selects the shell form, whereas the job run in GaussianRun.cpp looks at Linux
    // alone.
    p.Shell = t.Linux || t.WineskinApp;
    if (p.Shell) {
        const std::string base = ReplaceAll(t.GaussianBase, "\\", "/");
        p.Program = GaussianProgramPath(base, u.linuxName);
        if (p.Program.empty()) {
            s.prompt().Message(InFolder(base, u.linuxName) + " does NOT exist.");
            return;
        }
        p.Folder = JobFolder(s, JobProgram::Gaussian).string();
    } else {
        p.Base = t.GaussianBase;
        p.Folder = JobFolder(s, JobProgram::Gaussian).string();
        if (!FileExists(InFolder(t.GaussianBase, u.program))) {
            s.prompt().Message(InFolder(t.GaussianBase, u.program) + " does NOT exist.");
            return;
        }
    }
    // Cubegen reads the formatted checkpoint, the other two the plain one.
    const std::string& input = utility == 0 ? FormattedCheckFile : CheckFile;
    if (input.empty()) {
        s.prompt().Message(u.inputMessage);
        return;
    }
    const ShellScript script =
        utility == 0 ? CubeGenScript(*this, p) : utility == 1 ? FormChkScript(*this, p) : FreqChkScript(*this, p);
    std::string why = script.Refusal;
    // Both forms write into this folder, so it is made for the shell script as well. A refusal
    // skips this step and the writing.
    if (why.empty()) MakeJobFolder(p.Folder, why);
    if (why.empty()) WriteShellScript(script, why);
    if (!why.empty()) {
        s.log.Add(why);
        s.prompt().Message(why);
        return;
    }
    // A following CubeGen run takes the file this run is to produce.
    if (utility == 1) {
        FormattedCheckFile = FormChkTarget(*this);
        // The new file is still to be written and cannot be counted yet, so the number goes back
        // to unknown and SequenceLimit uses its fixed cap.
        Orbitals = 0;
    }
    // The script has to be complete on disk by now, because the starter gets no more than its path
    // and the way to run it.
    const ProcessResult r = Starter(script.Start);
    if (!r.started) {
        if (script.Start.Operation.empty()) {
            s.log.Add(r.error);
        } else {
            LogStartFailure(s.log, r);
        }
        return;
    }
    s.log.Add(u.logLine);
    s.log.Add(JobFilesLine(p.Folder));
}

void GaussianUtilitiesForm::FormClose(Session& s) {
    s.Menu.SetEnabled("GaussianUtilities1", true);
    Closed = true;
}

}  // namespace vx
