/*
 * Finds the MOPAC program, builds the bash script that runs it on a deck, and judges the text that
 * the run leaves behind. The script is only returned as lines in memory, so a caller has to look
 * at Refusal before saving or running it. Its commands depend on their order: enter the folder,
 * drop old output, run, then copy deck and output into the archive folder. The verdict works on
 * text alone and opens no file.
 */
#include "inputs/MopacJob.h"

#include <unistd.h>

#include <system_error>

#include "common/FileText.h"
#include "common/Process.h"
#include "common/QuotedWord.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

std::string MopacExecutable(const Settings& set) {
    const std::string configured = InFolder(set.MOPACBase, set.MOPACExeName);
    std::error_code ec;
    // A configured file without execute permission is passed over, and the PATH search below gets
    // its turn. With the error_code overload a file system error counts as "no such file" instead
    // of throwing.
    if (!set.MOPACExeName.empty() && fs::is_regular_file(configured, ec) && ::access(configured.c_str(), X_OK) == 0)
        return configured;
    if (set.MOPACExeName.empty()) return {};
    return FindExecutable(set.MOPACExeName);
}

MopacScript MakeMopacScript(const fs::path& folder, const std::string& exe, const std::string& exeName,
                            const std::string& base) {
    MopacScript out;
    struct Named {
        const char* what;
        std::string value;
    };
    // The three names are checked before the first line is added, so a refusal comes back with
    // empty Lines and names the first value that failed.
    for (const Named& n : {Named{"job folder", folder.string()}, Named{"MOPAC executable", exe},
                           Named{"base file name", base}})
        if (Unquotable(n.value, true)) {
            out.Refusal = std::string("The ") + n.what + " \"" + n.value +
                          "\" holds a character that a shell script cannot quote (" + UnquotableCharacters(true) +
                          "). No job files were written.";
            return out;
        }
    const bool f606 = ContainsText(exeName, "606");
    const bool rm1 = ContainsText(exeName, "RM1");
    const std::string archive = rm1 ? "Vexil" : "VexilArch";
    StringList& l = out.Lines;
    l.push_back("#!/bin/bash");
    // Without the exit, a failed cd would let the rm and cp lines act in whatever folder the shell
    // started in.
    l.push_back("cd " + QuotedName(folder.string()) + " || exit 1");
    // Output left by an earlier job could otherwise pass for the result of a run that wrote none.
    l.push_back("rm -f Vexil.out");
    if (f606) {
        l.push_back("rm -f FOR006");
        l.push_back("rm -f FOR012");
        l.push_back("cp Vexil.dat FOR005");
        l.push_back(QuotedWord(exe) + " FOR005");
        // The output is read back as "Vexil.out" whichever archive form follows.
        l.push_back("cp FOR006 Vexil.out");
    } else {
        l.push_back(QuotedWord(exe) + " Vexil.dat");
    }
    std::error_code ec;
    if (!fs::is_directory(folder / archive, ec)) l.push_back("mkdir -p " + QuotedName((folder / archive).string()));
    // With exeName "mopac606" and base "water" the deck goes to VexilArch/water.FOR005; "RM1" in
    // the name takes precedence here and gives Vexil/water.dat.
    if (!rm1 && f606) {
        l.push_back("cp FOR005 " + QuotedWord(archive + "/" + base + ".FOR005"));
    } else {
        l.push_back("cp Vexil.dat " + QuotedWord(archive + "/" + base + ".dat"));
    }
    l.push_back("cp Vexil.out " + QuotedWord(archive + "/" + base + ".out"));
    return out;
}

namespace {

// The text of a box line without its frame: "* JOB ENDED NORMALLY  *" gives
// "JOB ENDED NORMALLY"; false for a line that is no box line.
bool BoxLine(std::string_view line, std::string& inner) {
    std::string_view t = TrimView(line);
    if (t.empty() || t.front() != '*') return false;
    while (!t.empty() && t.front() == '*') t.remove_prefix(1);
    while (!t.empty() && t.back() == '*') t.remove_suffix(1);
    inner = std::string(TrimView(t));
    return true;
}

}  // namespace

MopacVerdict JudgeMopacOutput(std::string_view text) {
    MopacVerdict v;
    const std::vector<std::string_view> lines = SplitLineViews(text);
    // The value lines.size() means "not found", both here and for the box line searched below.
    size_t last = lines.size();
    for (size_t i = lines.size(); i-- > 0;)
        if (!TrimView(lines[i]).empty()) {
            last = i;
            break;
        }
    // The box that holds the last "JOB ENDED NORMALLY".
    size_t ended = lines.size();
    for (size_t i = last == lines.size() ? 0 : last + 1; i-- > 0;)
        if (ContainsText(lines[i], "JOB ENDED NORMALLY")) {
            ended = i;
            break;
        }
    bool othersInBox = false;
    if (ended != lines.size()) {
        size_t first = ended;
        std::string inner;
        while (first > 0 && BoxLine(lines[first - 1], inner)) --first;
        // The box is the unbroken run of lines starting with a star around the line found. A line
        // of stars alone gives an empty inner text and is skipped; any other unexpected text
        // becomes a message and rules out a normal end.
        for (size_t i = first; i < lines.size() && BoxLine(lines[i], inner); ++i) {
            if (inner.empty() || inner.find_first_not_of('*') == std::string::npos) continue;
            if (SameText(inner, "JOB ENDED NORMALLY") ||
                SameText(inner, "Error and normal termination messages reported in this calculation"))
                continue;
            v.Messages.push_back(inner);
            othersInBox = true;
        }
    }
    const bool done = last != lines.size() && ContainsText(lines[last], "== MOPAC DONE ==");
    v.Normal = done && ended != lines.size() && !othersInBox;
    if (!v.Normal && v.Messages.empty()) {
        if (last != lines.size()) v.Messages.emplace_back(TrimView(lines[last]));
        else v.Messages.emplace_back("(the output is empty)");
    }
    return v;
}

}  // namespace vx
