/*
 * Types the loaded molecule for MM3, writes the TINKER coordinate and keyword files, runs a shell
 * script on them through bash and reads the result back as the model. Tinker1Click composes the
 * script and looks for the program before it calls MakeMM3Input, so a refusal there leaves every
 * file alone. MakeMM3Input can also serve callers that want only the two input files and the
 * coordinate lines. Both test s.Outside.TinkerJobRunning, because events go on being handled while
 * the script runs and a second job would overwrite the files of the first.
 */
#include "inputs/TinkerJob.h"

#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "common/Process.h"
#include "common/QuotedWord.h"
#include "inputs/MM3Typing.h"
#include "io/TinkerReader.h"
#include "model/BondRule.h"
#include "model/Connectivity.h"
#include "session/CommandTable.h"
#include "session/JobFolders.h"
#include "session/ModelNeeded.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

std::string MM3AtomLine(int serial, std::string_view element, double x, double y, double z, int type,
                        const int* partners, int count) {
    std::string line = FormatInt(serial, 6) + " ";
    if (element.size() < 2) line.append(2 - element.size(), ' ');
    line += element;
    line += "  ";
    line += FormatFixed(x, 12, 6);
    line += FormatFixed(y, 12, 6);
    line += FormatFixed(z, 12, 6);
    line += FormatInt(type, 6);
    // Nothing is written for an absent partner, so count must leave out the zero entries: an atom
    // with two partners ends after two fields of six columns.
    for (int k = 0; k < count; ++k) line += FormatInt(partners[k], 6);
    return line;
}

std::string MM3HeaderLine(int atoms, const std::string& fileName) {
    return FormatInt(atoms, 6) + "  *** " + LastCharacters(fileName, 60) + " ***";
}

StringList MM3KeyLines(const std::string& prm) {
    return {TinkerParametersLine("parameters", " ", prm, "mm3.prm"), "NOVERSION"};
}

std::string TinkerRunLine(const std::string& program, const std::string& exeName, bool tinker5) {
    const auto is = [&](const char* name) { return exeName == name || exeName == std::string(name) + ".exe"; };
    std::string tail = " 0.1";
    // With tinker5 the command line names the output file itself, after the number: optimize gives
    // "Vexil.xyz 0.01 Vexil.xyz_2 -k Vexil.key". Newton takes two letters before its number, and a
    // program of another name keeps 0.1.
    if (tinker5) {
        if (is("optimize") || is("newton")) tail = is("newton") ? " A  A  0.01" : " 0.01";
        return program + " Vexil.xyz" + tail + " Vexil.xyz_2 -k Vexil.key";
    }
    // Without tinker5 the output name is left to TINKER and the number comes last; optimize gets
    // 0.01, the other programs 0.1.
    return program + " Vexil.xyz -k Vexil.key " + (is("optimize") ? "0.01" : "0.1");
}

TinkerScript MakeMM3Script(const std::string& folder, const std::string& programFolder, const std::string& exeName,
                           bool tinker5) {
    TinkerScript out;
    const std::string program = InFolder(programFolder, exeName);
    // Both names are tested before the first line is composed, so a refused script has no lines.
    // The loop holds pointers so that comparing the address tells which of the two the message
    // must name.
    for (const std::string* name : {&folder, &program})
        if (Unquotable(*name, true)) {
            out.Refusal = "The TINKER " + std::string(name == &folder ? "job folder" : "program") + " \"" + *name +
                          "\" holds a character that a shell script cannot quote (" + UnquotableCharacters(true) +
                          "). TINKER was not started.";
            return out;
        }
    StringList& l = out.Lines;
    l.push_back("#!/bin/bash");
    // The lines below use bare file names. If cd failed and the script went on, its rm and mv
    // would act on whatever folder it was started in.
    l.push_back("cd " + QuotedName(folder) + " || exit 1");
    l.push_back("cp Vexil.xyz Vexil-1.xyz");
    // TINKER asks on its terminal for what its command line lacks: the job
    // has nobody to answer, so it reads an empty input rather than waiting.
    l.push_back(TinkerRunLine(QuotedName(program), exeName, tinker5) + " < /dev/null");
    // The result takes over the input's name, while the starting geometry survives as Vexil-1.xyz.
    // When TINKER made no result, mv finds nothing to move and the folder is left without a
    // Vexil.xyz.
    l.push_back("rm -f Vexil.xyz");
    l.push_back("mv Vexil.xyz_2 Vexil.xyz");
    return out;
}

namespace {

std::string JoinedLines(const StringList& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l;
        text += '\n';
    }
    return text;
}

constexpr const char* kTinkerBusy = "A TINKER job is still running. Wait until it has finished.";

}  // namespace

bool MakeMM3Input(Session& s) {
    // Both results are emptied before the first check, so no refusal below can leave the types or
    // lines of an earlier molecule behind.
    s.Gamess.SimommLines.clear();
    std::vector<int>& types = s.Outside.MM3AtomType;
    types.clear();
    const Molecule& m = s.Mol;
    if (s.Outside.TinkerJobRunning) {
        s.prompt().Message(kTinkerBusy);
        return false;
    }
    // Atoms count from 1 here. Row 1 of an atom's connectivity column is its first partner, so a
    // zero there means that it has no bond.
    for (int a = 1; a <= m.MaxAtmNum; ++a) {
        const int column = ConRecColumn(m, a);
        if (ConRecAt(m, 0, column) == 0 || ConRecAt(m, 1, column) == 0) {
            s.prompt().Message("  ******** WARNING:  There is an isolated atom. ********\r\n\r\n"
                               "To execute TINKER-MM3 calculation, make a bond to the atom.");
            return false;
        }
    }
    // A TINKER coordinate line lists at most four partners: a fifth bond
    // would be known to one of its atoms only.
    for (int a = 1; a <= m.MaxAtmNum; ++a)
        if (ConRecAt(m, 5, ConRecColumn(m, a)) != 0) {
            const std::string element = size_t(a) <= m.AtomElement.size() ? m.AtomElement[size_t(a - 1)].str() : "";
            s.prompt().Message("The atom #" + IntToStr(a) + " (" + element +
                               ") has more than four bonded partners, more than a TINKER MM3 input can hold. "
                               "No TINKER input was written.");
            return false;
        }
    // An empty type list is the sign of failure; the typing then names the atom and element for
    // the message. This comes before the folder is made, so an untypable molecule creates none.
    const std::vector<MM3Atom> atoms = MM3AtomsOf(m);
    MM3Typing typing = EvaluateMM3AtomType(atoms);
    if (typing.Types.empty()) {
        s.prompt().Message(MM3TypingWarning(typing.FailedAtom, typing.FailedElement));
        return false;
    }
    const fs::path folder = JobFolder(s, JobProgram::TINKER);
    if (std::string why; !MakeJobFolder(folder, why)) {
        s.prompt().Message(why);
        return false;
    }
    StringList lines;
    lines.push_back(MM3HeaderLine(m.MaxAtmNum, s.Load.CurrentFileName));
    for (size_t i = 0; i < atoms.size(); ++i) {
        const MM3Atom& a = atoms[i];
        // The partner list is filled from the front and ends at the first zero: {2, 5, 0, 0} gives
        // a count of 2. The test against 4 comes first and keeps the index inside a full list.
        int count = 0;
        while (count < 4 && a.Partner[size_t(count)] != 0) ++count;
        const int serial = i < m.AtomSerial.size() ? m.AtomSerial[i] : int(i + 1);
        lines.push_back(MM3AtomLine(serial, a.Element, m.AtomX[i], m.AtomY[i], m.AtomZ[i], typing.Types[i],
                                    a.Partner.data(), count));
    }
    const fs::path xyz = folder / "Vexil.xyz", key = folder / "Vexil.key";
    if (!WriteWholeFileAtomic(xyz, JoinedLines(lines)) ||
        !WriteWholeFileAtomic(key, JoinedLines(MM3KeyLines(s.Set.TinkerPrm)))) {
        s.prompt().Message("The TINKER input files cannot be written in \"" + folder.string() + "\".");
        return false;
    }
    types = std::move(typing.Types);
    s.Gamess.SimommLines = std::move(lines);
    return true;
}

void Tinker1Click(Session& s) {
    if (!ModelLoadedFor(s, "making a TINKER-MM3 job")) return;
    if (s.Outside.TinkerJobRunning) return s.prompt().Message(kTinkerBusy);
    const fs::path folder = JobFolder(s, JobProgram::TINKER);
    const std::string base = folder.string();
    const TinkerScript script = MakeMM3Script(base, s.Set.TinkerBase, s.Set.TinkerExeName, s.Set.Tinker5);
    if (!script.Refusal.empty()) {
        s.log.Add(script.Refusal);
        return s.prompt().Message(script.Refusal);
    }
    // Looked up here because bash starts even when the program it is to run is absent, and
    // r.started below tells only about bash.
    if (const std::string program = InFolder(s.Set.TinkerBase, s.Set.TinkerExeName); !FileExists(program)) {
        const std::string why = "The TINKER program \"" + program +
                                "\" does not exist. Choose it in Preferences > External Programs. TINKER was not started.";
        s.log.Add(why);
        return s.prompt().Message(why);
    }
    if (!MakeMM3Input(s)) {
        s.Load.TinkerJobFailed = false;
        return;
    }
    // TINKER writes its result as "Vexil.xyz_2": an earlier one left there
    // would be taken for this run's.
    const fs::path result = folder / "Vexil.xyz_2", job = folder / "Vexil.sh";
    std::error_code ec;
    // An error of remove is not examined; what counts is whether the file is still there, which
    // the next line tests.
    fs::remove(result, ec);
    if (fs::exists(result, ec) || !WriteWholeFileAtomic(job, JoinedLines(script.Lines))) {
        const std::string why = "The TINKER job files cannot be written in \"" + base + "\". TINKER was not started.";
        s.log.Add(why);
        return s.prompt().Message(why);
    }
    // The distance check follows the writes, so that its "Done." never
    // stands before a file that could not be written.
    CheckInteratomicDistance(s);
    // Kept now because the read-back changes these fields; they are restored after
    // ParseTinkerOutput.
    const std::string kept = s.Load.CurrentFileName;
    const std::string keptCaption = s.Load.MainCaption, keptCaptionPath = s.Load.CaptionFileName;
    s.Outside.TinkerJobRunning = true;
    // Stays true during the wait and the read-back, and is cleared at the end whether or not bash
    // could be started.
    s.Load.TinkerJobFailed = true;
    s.log.Add("*** Tinker(MM3) has started. ***");
    s.log.Add(JobFilesLine(folder));
    // Blocks until the script ends but calls the event loop meanwhile, so other commands can run
    // in between. The running flag must therefore be set before this call and cleared after it.
    const ProcessResult r = RunAndWait("/bin/bash", {NameArgument(job.string())}, base, [&s] { s.windows().ProcessEvents(); });
    s.Outside.TinkerJobRunning = false;
    if (!r.started) {
        LogStartFailure(s.log, r);
    } else {
        s.log.Add("... finished.");
        ParseTinkerOutput(s);
        // The caption and the current file go on naming the structure file;
        // Save stays bound to the result as the read-back bound it.
        s.Load.CurrentFileName = kept;
        s.Load.CaptionFileName = keptCaptionPath;
        s.Load.MainCaption = keptCaption;
        s.FormPaint();
    }
    s.Load.TinkerJobFailed = false;
}

void RegisterTinkerCommands(CommandTable& t) { t.Add("Tinker1", Tinker1Click); }

}  // namespace vx
