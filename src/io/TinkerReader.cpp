/*
 * Reads Tinker XYZ structures from three sources: a file the user picks, the bulk model inside a
 * WinGamess output, and the output of the program's own Tinker job. All three fill
 * Load.TinkerLines with a header and atom lines in fixed columns, which LoadTinkerOutput hands to
 * ConvertTinkerLines to become an ImportResult. User files are first brought into those columns by
 * NormaliseTinkerXyz; the other two sources are taken as they stand and checked by their first
 * atom line. The session flags BulkModelLoaded and TinkerJobFailed steer the conversion, so they
 * must be set before it runs.
 */
#include "io/TinkerReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "common/StatedCount.h"
#include "common/FileText.h"
#include "edit/AtomEdits.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

namespace {

const ReaderWords kTinkerWords{
    "Tinker XYZ File: ",
    "--------------------New Tinker XYZ File-------------------",
    kTinkerMissing,
    kTinkerRefusal,
};

// Names that mark a file written for a polypeptide or polynucleotide.
constexpr std::array<std::string_view, 8> kPolymerNames{"OH", "CT", "N3", "O2", "HA", "HB", "HC", "H1"};

// The atom type and the partners after the five leading fields.
constexpr size_t kMaxFurtherFields = 12;

// The atom type's column, the first partner column and the width of a
// partner field.
constexpr int kTypeColumn = 48;
// The partner numbered i from 0 starts in column 54 + 6 * i. NormaliseTinkerXyz writes its lines
// to this same grid, so the widths it uses and these constants must change together.
constexpr int kFirstPartnerColumn = 54;
constexpr int kPartnerWidth = 6;

// An atom line without its atom type (a file cut inside its last line).
const std::string kNoAtomType = RowEndsBefore("the atom line", "atom type");

// The line number counts from 1, so callers holding an index pass k + 1.
std::string LineNote(std::string_view fileName, size_t lineNumber, std::string_view what) {
    return "Warning: Line " + IntToStr(int64_t(lineNumber)) + " of " + std::string(fileName) + ": " +
           std::string(what);
}

// Builds a fresh result: notes and atoms the caller had gathered are left behind, and this note is
// the only one reported.
ImportResult Invalid(std::string note) {
    ImportResult r;
    r.Outcome = ImportOutcome::Invalid;
    r.Notes.push_back(std::move(note));
    return r;
}

// For polymer names one letter is the element: "CT" stands in columns 8-9 and gives C, while a
// single letter, or a name starting in column 9, leaves column 8 blank and is read from column 9.
// Otherwise columns 7-10 are taken whole, and a few atom names are turned into their element.
std::string ElementOfName(std::string_view line, bool polymer) {
    std::string_view sym;
    if (polymer) {
        sym = TrimView(ColView(line, 8, 8));
        if (sym.empty()) sym = TrimView(ColView(line, 9, 9));
    } else {
        sym = TrimView(ColView(line, 7, 10));
    }
    if (sym == "N+") return "N";
    if (sym == "S+") return "S";
    if (sym == "OW") return "O";
    if (sym == "HW") return "H";
    return std::string(sym);
}

// A name counts when it contains one of the listed names, so "HB2", read as "HB" from columns
// 7-10, is a hit.
bool HoldsPolymerName(std::string_view name) {
    for (auto p : kPolymerNames)
        if (ContainsText(name, p)) return true;
    return false;
}

// Appends `field` right-aligned in `width` columns.
void AppendRight(std::string& out, std::string_view field, size_t width) {
    if (field.size() < width) out.append(width - field.size(), ' ');
    out += field;
}

// Six numbers and nothing else: the periodic box of a Tinker XYZ file.
bool IsBoxLine(std::string_view line) {
    // An atom line without partners also has six fields, as in "1 C 0.0 0.0 0.0 5", but its name
    // is no number, so it is not mistaken for a box.
    std::string_view f[7];
    if (BlankFields(line, f, std::size(f)) != 6) return false;
    double v = 0;
    for (size_t i = 0; i < 6; ++i)
        if (!ReadFiniteNumber(f[i], v)) return false;
    return true;
}

}  // namespace

// The number up to the first blank of the trimmed header: "  24  water" gives 24. The -1 for a
// header without a number is below any atom count, so a comparison with it never reports a file as
// cut short.
int64_t TinkerHeaderCount(std::string_view header) {
    const std::string_view h = TrimView(header);
    const auto count = ParseInt(h.substr(0, h.find(' ')));
    return count ? *count : -1;
}

// Tests the column layout itself: the serial 1 ends in column 6, and three coordinates of width 12
// with six decimals, starting in column 12, have their points in columns 17, 29 and 41. The length
// test comes first because the last index read is 40.
bool LooksLikeFirstTinkerAtom(std::string_view line) {
    return line.size() >= 41 && line[5] == '1' && line[16] == '.' && line[28] == '.' && line[40] == '.';
}

// Expects the header in lines[0] and atom k in lines[k], laid out in the fixed columns. Atoms are
// numbered by their position, not by the serial written in the line. With no atom line the outcome
// is still Converted, so callers must turn such lists away beforehand.
ImportResult ConvertTinkerLines(const StringList& lines, bool jobFailed, bool bulkModel, std::string_view fileName) {
    ImportResult r;
    r.Notes.push_back(bulkModel ? "parsing BulkModel in WinGamess/SIMOMM ..." : "parsing Tinker XYZ ...");
    // Blank lines at the end are not atoms; the header at index 0 is kept even when blank.
    size_t end = lines.size();
    while (end > 1 && TrimView(lines[end - 1]).empty()) --end;
    const size_t n = end > 0 ? end - 1 : 0;

    bool polymer = false;
    // One hit anywhere decides how the names of all atoms are read, so this search must finish
    // before the first element is taken. After a failed job it is skipped and the names are read
    // from columns 7-10.
    if (!jobFailed) {
        for (size_t k = 1; k < end && !polymer; ++k) polymer = HoldsPolymerName(TrimView(ColView(lines[k], 7, 10)));
        if (polymer) {
            r.Notes.push_back("*** Tinker XYZ for polypeptide and polynucleotide ***");
            r.Notes.push_back("");
        }
    }

    ImportedStructure& st = r.Structure;
    st.Element.reserve(n);
    st.X.reserve(n);
    st.Y.reserve(n);
    st.Z.reserve(n);
    st.ConectLines.reserve(n);
    StringList dropped;
    for (size_t k = 1; k < end; ++k) {
        const std::string& line = lines[k];
        double xyz[3];
        for (int c = 0; c < 3; ++c) {
            if (!ReadFiniteNumber(TrimView(ColView(line, 12 + 12 * c, 23 + 12 * c)), xyz[c]))
                return Invalid(LineNote(fileName, k + 1, "a coordinate in columns 12-47 is no number."));
        }
        // Every atom line has its atom type (columns 48-53): a line cut inside
        // its coordinates ends before it.
        if (TrimView(ColView(line, kTypeColumn, kFirstPartnerColumn - 1)).empty())
            return Invalid(LineNote(fileName, k + 1, kNoAtomType));
        st.Element.push_back(ElementOfName(line, polymer));
        st.X.push_back(xyz[0]);
        st.Y.push_back(xyz[1]);
        st.Z.push_back(xyz[2]);

        // Atom 1 with partners 2 and 5 gives "CONECT    1    2    5".
        std::string conect;
        conect.reserve(36);
        conect += "CONECT";
        AppendInt(conect, int64_t(k), 5);
        // There is no fixed number of partners: the first blank field ends the list, and the end
        // of the line counts as one.
        for (int col = kFirstPartnerColumn;; col += kPartnerWidth) {
            const std::string_view field = TrimView(ColView(line, col, col + kPartnerWidth - 1));
            if (field.empty()) break;
            const auto partner = ParseInt(field);
            if (!partner)
                return Invalid(LineNote(fileName, k + 1, "the bonded atom \"" + std::string(field) + "\" is no number."));
            // Only this partner is left out; the fields after it are still read. With 20 atoms, a
            // partner 21 or 0 is dropped.
            if (*partner < 1 || size_t(*partner) > n) {
                dropped.push_back("Warning: A bond to an atom that does not exist was dropped. : " + line);
                continue;
            }
            AppendInt(conect, *partner, 5);
        }
        // Pushed even for an atom without partners, so that the list keeps one line per atom.
        st.ConectLines.push_back(std::move(conect));
    }
    r.Notes.insert(r.Notes.end(), dropped.begin(), dropped.end());
    // The kept text is made only after all lines have been read: first every atom line, then every
    // CONECT line.
    st.Records.reserve(2 * n);
    for (size_t i = 0; i < n; ++i)
        st.Records.push_back(RewrittenAtomLine(int(i) + 1, st.Element[i], st.X[i], st.Y[i], st.Z[i]));
    for (const std::string& line : st.ConectLines) st.Records.push_back(line);
    return r;
}

// The bulk flag is used up here, so it names this conversion only. TinkerJobFailed is left as it
// is, because ParseTinkerOutput still needs it after the load.
ImportResult LoadTinkerOutput(Session& s, std::string_view fileName) {
    const bool bulk = s.Load.BulkModelLoaded;
    s.Load.BulkModelLoaded = false;
    return ConvertTinkerLines(s.Load.TinkerLines, s.Load.TinkerJobFailed, bulk, fileName);
}

// Rewrites a blank-separated file into the fixed columns that ConvertTinkerLines reads, then
// decides whether the result is a Tinker file and whether it is whole. The rewriting comes first
// because the later checks read the rewritten lines.
ImportResult NormaliseTinkerXyz(std::string_view text, std::string_view fileName, StringList& tinkerLines) {
    tinkerLines.clear();
    // Views into text, not copies: the check of the last line below compares their addresses with
    // the end of text.
    std::vector<std::string_view> lines = LineViews(text);
    ImportResult r;
    bool ranToEnd = false;
    bool headerHasTitle = false;
    int64_t stated = 0;
    size_t endLine = 0;  // the line (from 1) that ended the atom list, or the last line
    if (!lines.empty()) {
        const std::string_view header = TrimView(lines[0]);
        const size_t blank = header.find(' ');
        // The header is already trimmed, so a blank inside it means something follows the count:
        // "24 water" has a title, "24" has none.
        headerHasTitle = blank != std::string_view::npos;
        const std::string_view countText = header.substr(0, blank);
        const auto count = ParseInt(countText);
        if (!count) return Invalid(LineNote(fileName, 1, "the atom count \"" + std::string(countText) + "\" is no integer."));
        std::string head;
        AppendInt(head, *count, 6);
        head += "  ";
        if (headerHasTitle) head += TrimView(header.substr(blank));
        tinkerLines.reserve(lines.size());
        tinkerLines.push_back(std::move(head));

        size_t k = 1;
        // A periodic box line (six numbers: the cell lengths and angles) may
        // follow the header; it is no atom.
        if (k < lines.size() && IsBoxLine(TrimView(lines[k]))) ++k;
        for (; k < lines.size(); ++k) {
            const std::string_view line = TrimView(lines[k]);
            std::string_view f[5 + kMaxFurtherFields];
            // A line with more fields reports one above the array size; the cap brings that back
            // to 17, which keeps the atom type and the first eleven partners.
            const size_t count = std::min(BlankFields(line, f, std::size(f)), std::size(f));
            // A short or blank line ends the atom list without refusing the file; the count checks
            // after the loop judge whether the list was complete.
            if (count < 5) break;
            const auto serial = ParseInt(f[0]);
            double xyz[3];
            if (!serial || !ReadFiniteNumber(f[2], xyz[0]) || !ReadFiniteNumber(f[3], xyz[1]) || !ReadFiniteNumber(f[4], xyz[2])) break;
            // Serial, name and three good coordinates make this an atom line, so a missing type is
            // an error here and not the end of the list.
            if (count == 5) {
                tinkerLines.clear();
                return Invalid(LineNote(fileName, k + 1, kNoAtomType));
            }

            const auto misfit = [&](std::string_view field) {
                return Invalid(LineNote(fileName, k + 1,
                                        "the field \"" + std::string(field) + "\" does not fit the Tinker XYZ columns."));
            };
            std::string out;
            out.reserve(54 + 6 * (count - 5));
            AppendInt(out, *serial, 6);
            // The field grows when the number is too long: 1000000 takes seven columns and is
            // refused, as it would shift every later field.
            if (out.size() != 6) return misfit(f[0]);
            if (f[1].size() > 3) return misfit(f[1]);
            // Both branches fill columns 7-11. "HN1" becomes "  HN1" and "CT" becomes " CT  ", the
            // placement ElementOfName reads.
            if (f[1].size() == 3) {
                AppendRight(out, f[1], 5);
            } else {
                AppendRight(out, f[1], 3);
                out += "  ";
            }
            for (int c = 0; c < 3; ++c) {
                const size_t before = out.size();
                AppendFixed(out, xyz[c], 12, 6);
                // Six decimals and the point leave five characters in front: -9999 still fits,
                // -10000 needs 13 columns and is refused.
                if (out.size() - before != 12) return misfit(f[2 + c]);
            }
            for (size_t j = 5; j < count; ++j) {
                if (f[j].size() > 6) return misfit(f[j]);
                // The first of these is the atom type in columns 48-53, the rest are partners from
                // column 54. A six-character field touches its neighbour without a blank, which
                // does no harm because the converter cuts by column.
                AppendRight(out, f[j], 6);
            }
            tinkerLines.push_back(std::move(out));
        }
        ranToEnd = k == lines.size();
        stated = *count;
        endLine = std::min(k, lines.size() - 1) + 1;
    }
    // Two ways to be accepted: a titled header with every further line an atom line, or a first
    // atom line of the expected shape. The points of a rewritten line already stand in place, so
    // that second test hangs on the serial's last digit being 1. A titled header alone is accepted
    // but ends as NoAtoms; an empty text is refused.
    if (tinkerLines.size() < 2) r.Notes.push_back(kTinkerNoData);
    const bool accepted =
        (ranToEnd && headerHasTitle) || (tinkerLines.size() >= 2 && LooksLikeFirstTinkerAtom(tinkerLines[1]));
    if (!accepted || tinkerLines.size() < 2) {
        r.Outcome = accepted ? ImportOutcome::NoAtoms : ImportOutcome::Refused;
        return r;
    }
    // A line that is no atom ends the list as the end of a frame does: fewer
    // atoms than the header states means the list was cut there.
    const int64_t read = int64_t(tinkerLines.size()) - 1;
    // A header of 24 followed by 20 atom lines and a blank line is refused here, with the blank
    // line's number in the message.
    if (read < stated) {
        tinkerLines.clear();
        return Invalid(LineNote(fileName, endLine, (ranToEnd ? "the file ends after " : "the atom list ends after ") +
                                                       IntToStr(read) + " of the " + IntToStr(stated) +
                                                       " atoms its header states."));
    }
    // More atom lines than the header states: the list runs on.
    if (read > stated) {
        // A negative count in the header is passed on as 0, since the unsigned conversion would
        // turn it into a huge number.
        tinkerLines.clear();
        return Invalid(LineNote(fileName, 1, StatedCountRefusal("the header", uint64_t(std::max<int64_t>(stated, 0)),
                                                                "atoms", uint64_t(read))));
    }
    // A file that ends in its last atom line, without a line break, may have
    // been cut inside the line's last bonded atom: the lists name each bond
    // from both its atoms, and a bonded atom whose own line does not name
    // the last atom back is refused.
    if (ranToEnd && lines.back().data() + lines.back().size() == text.data() + text.size()) {
        // The header takes index 0, so the last index is also the last atom's number.
        const size_t atom = tinkerLines.size() - 1;
        // The views returned point into tinkerLines and are void once that list is cleared.
        const auto partners = [&](size_t a) {
            std::vector<std::string_view> out;
            for (int col = kFirstPartnerColumn;; col += kPartnerWidth) {
                const std::string_view field = TrimView(ColView(tinkerLines[a], col, col + kPartnerWidth - 1));
                if (field.empty()) return out;
                out.push_back(field);
            }
        };
        const std::vector<std::string_view> last = partners(atom);
        const auto p = last.empty() ? std::nullopt : ParseInt(last.back());
        // Suppose atom 130 is bonded to 123 and the file ends after "12": atom 12 does not list
        // 130, so the cut shows. Only an earlier atom can be looked up this way; other numbers are
        // left to the converter.
        if (p && *p >= 1 && size_t(*p) < atom) {
            const std::vector<std::string_view> back = partners(size_t(*p));
            if (std::none_of(back.begin(), back.end(), [&](std::string_view b) { return ParseInt(b) == int(atom); })) {
                // The message quotes the line's text: made before the lines go.
                std::string why = LineNote(fileName, lines.size(),
                                           "the last bonded atom \"" + std::string(last.back()) +
                                               "\" does not name atom " + IntToStr(int64_t(atom)) +
                                               " back: the file ends inside that number.");
                tinkerLines.clear();
                return Invalid(std::move(why));
            }
        }
    }
    return r;
}

namespace {

// The frame of the file readers that hand TINKER lines to the converter:
// `collect` fills Load.TinkerLines from the file's text (Converted) or says
// why not; a loaded model has "Auto Centering" off and Save unbound.
void RunTinkerFileReader(Session& s, const ReaderWords& words,
                         const std::function<ImportResult(std::string_view, const std::string&)>& collect) {
    const std::string path = s.Load.CurrentFileName;
    const bool loaded = RunStructureReader(s, words, [&](std::string& text) {
        ImportResult pre = collect(text, path);
        // A text the collector turned away goes back with its own notes, and the converter does
        // not run.
        if (pre.Outcome != ImportOutcome::Converted) return pre;
        ImportResult r = LoadTinkerOutput(s, path);
        // The collector's notes come first in the worksheet, then the converter's, in the order
        // the steps ran.
        pre.Notes.insert(pre.Notes.end(), r.Notes.begin(), r.Notes.end());
        r.Notes = std::move(pre.Notes);
        // The model keeps the file's coordinates (a refusal puts the item back).
        if (r.Outcome == ImportOutcome::Converted && s.Menu.Checked("AutoCentering")) {
            s.Menu.SetChecked("AutoCentering", false);
            r.Notes.push_back("*** Auto Centering : OFF ***");
        }
        return r;
    });
    // Done for every ending. After a refusal by the collector, LoadTinkerOutput has not run and
    // the bulk flag may still be set, which would mislabel the next Tinker file.
    s.Load.TinkerLines.clear();
    s.Load.BulkModelLoaded = false;
    if (loaded) UnbindSave(s);
    FinishStructureLoad(s);
}

const ReaderWords kBulkModelWords{
    "WinGamess Output File: ",
    "----------------New WinGamess Output File---------------",
    "Warning: File does not exist : WinGamess Output",
    "Warning: Loaded file is not WinGamess/SIMOMM Output File!",
};

// Ten hyphens in a row anywhere in the line are enough.
bool IsHyphenLine(std::string_view line) { return line.find("----------") != std::string_view::npos; }

}  // namespace

// The caller must have put the path in CurrentFileName. The collector writes straight into the
// session's line list, where LoadTinkerOutput picks it up.
void LoadTinker(Session& s) {
    RunTinkerFileReader(s, kTinkerWords, [&](std::string_view text, const std::string& path) {
        return NormaliseTinkerXyz(text, path, s.Load.TinkerLines);
    });
}

// Looks for a "Bulk Model" title between two hyphen lines and copies the count line and atom lines
// below it unchanged. An output can print the model several times, so the search runs backwards
// and takes the last one.
ImportResult FindBulkModel(std::string_view text, std::string_view fileName, StringList& tinkerLines, bool& found) {
    tinkerLines.clear();
    found = false;
    const std::vector<std::string_view> lines = LineViews(text);
    ImportResult r;
    size_t start = 0, count = 0;
    // Stops at index 1, because a title needs a line above it.
    for (size_t i = lines.size(); i-- > 1;) {
        if (i + 1 >= lines.size() || !ContainsText(lines[i], "Bulk Model") || !IsHyphenLine(lines[i - 1]) ||
            !IsHyphenLine(lines[i + 1]))
            continue;
        if (i + 2 >= lines.size())
            return Invalid(LineNote(fileName, i + 1, "the bulk model ends with the file, before its atom count."));
        const auto n = ParseInt(ColView(lines[i + 2], 1, 6));
        if (!n || *n < 0)
            return Invalid(LineNote(fileName, i + 3, "the bulk model's atom count is no integer."));
        // The count line is at i + 2, so the last atom is at i + 2 + n: with the title at index
        // 100 and 20 atoms, index 122 must exist.
        if (i + 2 + size_t(*n) >= lines.size())
            return Invalid(LineNote(fileName, i + 3,
                                    "the bulk model of " + IntToStr(*n) + " atoms is cut short by the end of the file."));
        start = i + 2;
        count = size_t(*n);
        found = true;
        break;
    }
    // Without a title both start and count are 0 and only the file's first line is copied, which
    // the size test below then refuses.
    if (!lines.empty())
        for (size_t k = start; k <= start + count; ++k) tinkerLines.emplace_back(lines[k]);
    if (tinkerLines.size() < 2) r.Notes.push_back(kTinkerNoData);
    // These lines were not rewritten, so here the test really checks that the file's own columns
    // match those the converter cuts by.
    if (tinkerLines.size() < 2 || !LooksLikeFirstTinkerAtom(tinkerLines[1])) r.Outcome = ImportOutcome::Refused;
    return r;
}

void LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1Click(Session& s) {
    s.Load.CurrentFileName = s.prompt().OpenFileName("Load new WinGamess Output (*.out) File",
                                                     "Gamess output ( *out/*.log )|*.out;*.log", s.Set.Gamess);
    s.Load.BulkModelLoaded = false;
    RunTinkerFileReader(s, kBulkModelWords, [&](std::string_view text, const std::string& path) {
        bool found = false;
        ImportResult r = FindBulkModel(text, path, s.Load.TinkerLines, found);
        // Set between the search and the conversion, which follows directly and picks its opening
        // note by this flag.
        s.Load.BulkModelLoaded = found;
        return r;
    });
    s.FormPaint();
}

void LoadNewTinkerXYZClick(Session& s) {
    s.Load.CurrentFileName =
        s.prompt().OpenFileName("Load new Tinker (*.xyz) File", "Tinker xyz files ( *.xyz )|*.xyz", s.Set.TinkerBase);
    LoadTinker(s);
    s.FormPaint();
}


// A path holding a blank is put in quotes, so that it stays one value: "my prm" as the folder
// gives a quoted path, "prm" a bare one, provided the name has no blank.
std::string TinkerParametersLine(std::string_view keyword, std::string_view blanks, const std::string& prm,
                                 const std::string& name) {
    const std::string path = InFolder(prm, name);
    return std::string(keyword) + std::string(blanks) +
           (path.find(' ') != std::string::npos ? "\"" + path + "\"" : path);
}

// Loads the job's own output without RunStructureReader, since the caption is handled differently:
// it is set before the load frame opens and goes back only when the file is missing.
void ParseTinkerOutput(Session& s) {
    CheckExternalPrograms(s);
    // Must be taken before SetCaptionToFile, for the branch that puts the former caption back.
    const std::string keptCaption = s.Load.CaptionFileName;
    const std::string path = (JobFolder(s, JobProgram::TINKER) / "Vexil.xyz").string();
    s.Load.CurrentFileName = path;
    SetCaptionToFile(s, path);
    if (s.Verbose()) s.log.Add(std::string(kTinkerWords.VerboseLead) + path);
    std::string text;
    if (!FileExists(path)) {
        s.Load.CaptionFileName = keptCaption;
        if (keptCaption.empty())
            s.Load.MainCaption = ProgramTitle;
        else
            RestoreCaption(s, keptCaption);
        s.log.Add(kTinkerMissing);
        // The list of reasons appears only for a failed job; the flag is then cleared so that it
        // is not shown again for the next missing file.
        if (s.Load.TinkerJobFailed) {
            for (const char* line : {
                     "***************** Possible Reasons ****************",
                     "[1] Some required potential energy ",
                     "     parameters may not be defined in mm3.prm.",
                     "  ",
                     "[2] If mm3.prm is O.K., ",
                     "     then check the parameter \"Tinker5\" in Vexil.ini",
                     "     and set it properly.",
                     "     For Tinker 5 or above, Tinker5=1",
                     "     For Tinker 4.2 or before, Tinker5=0",
                     "  ",
                     "[3] If you have error message like \"No jvm.dll found.\",",
                     "     copy TINKER/jre/bin/client/jvm.dll to TINKER/bin",
                     "*******************************************************",
                     "If you set the parameter \"AddPause2Bat\" in Vexil.ini to 1,",
                     "batch file execution of Tinker is paused at the end",
                     "of the job. This can be helpful for debug.",
                     "*******************************************************",
                 })
                s.log.Add(line);
            s.Load.TinkerJobFailed = false;
        }
    } else if (!ReadWholeFile(path, text)) {
        s.log.Add("Warning: File cannot be read. : " + path);
    } else {
        // The caption keeps the job output's path whatever the outcome.
        LoadFrame frame(s);
        s.log.Add(std::string(kTinkerWords.Separator));
        s.Load.TinkerLines = SplitLines(text);
        text.clear();
        const StringList& tl = s.Load.TinkerLines;
        // Counts as ConvertTinkerLines does, without the header and the blank lines at the end, so
        // both agree on the number of atoms.
        size_t atoms = tl.size();
        while (atoms > 1 && TrimView(tl[atoms - 1]).empty()) --atoms;
        atoms = atoms > 0 ? atoms - 1 : 0;
        const int64_t stated = tl.empty() ? -1 : TinkerHeaderCount(tl[0]);
        if (tl.size() < 2 || !LooksLikeFirstTinkerAtom(tl[1])) {
            frame.Refuse(kTinkerRefusal);
        } else if (int64_t(atoms) < stated) {
            // A job output cut short: its header still states every atom.
            frame.Refuse(LineNote(path, atoms + 1,
                                  "the file ends after " + IntToStr(int64_t(atoms)) + " of the " + IntToStr(stated) +
                                      " atoms its header states."));
            s.log.Add("The model on the screen was kept.");
        } else if (CommitImport(s, frame, kTinkerWords, LoadTinkerOutput(s, path))) {
            // The flag is read only once the model is in place. After a failed job Save is bound
            // to this file, while a finished job leaves Save unbound like the other Tinker
            // readers.
            if (s.Load.TinkerJobFailed) {
                BindSaveToLoadedFile(s, path);
                s.Menu.SetEnabled("Save", true);
            } else {
                UnbindSave(s);
            }
        }
        // Comes after the whole chain of outcomes, because tl refers to this list and the
        // converter reads from it.
        s.Load.TinkerLines.clear();
    }
    // Set on its own instead of through FinishStructureLoad, as CheckExternalPrograms already ran
    // at the start.
    s.Load.DialogFolderReset = true;
}

}  // namespace vx
