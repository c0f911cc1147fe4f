/*
 * Turns a GAMESS input deck back into option settings and a model. LoadGamessInput goes over the
 * same lines twice: first for the option keys and the point group up to $DATA, then for the
 * coordinate section, whose text passes through Tokenizer and AtomsOfTokens into an
 * ImportedStructure. The model is handed over only at the end, by CommitImport, so a deck refused
 * for its coordinates has already changed the option settings.
 */
#include "gamess/GamessInputReader.h"

#include <cmath>

#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/ResultFiles.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "model/Rebuild.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {


const ResultReaderParams kInputParams{
    .DialogTitle = "Load GAMESS input file",
    .Filter = "Gamess Input ( *.inp )|*.inp;*.INP",
    .Folder = &Settings::Gamess,
    .FolderOnlyWhenExists = false,
    .FolderFollowsFile = false,
    .HeaderPrefix = "GAMESS Input: ",
    .MissingMessage = "Warning: File does not exist : GAMESS Input",
    .Separator = "---New GAMESS Input for Cartesian Coordinate---",
    .NoAtomMessage = "MaxAtmNum = 0 ",
};

// Texts for CommitImport, while kInputParams serves the dialog and the opening of the file. The
// prefix, separator and missing-file texts stand in both, so change them together.
const ReaderWords kInputWords{
    "GAMESS Input: ",
    "---New GAMESS Input for Cartesian Coordinate---",
    "Warning: File does not exist : GAMESS Input",
    "Warning: Loaded file is not a GAMESS input with Cartesian coordinates.",
};

// The option keys in the order they are tested, with their variables.
struct OptionKey {
    std::string_view Key;
    std::string Settings::*Value;  // null: LoadedGamessInput3
    const char* Default;           // null: not reset
};
// Each key includes its "=", so DIFFS= does not match inside DIFFSP=. The last key includes the
// mantissa, which leaves just the exponent digits as the value: OPTTOL=1.0E-5 stores "5".
const OptionKey kKeys[] = {
    {"ICHARG=", &Settings::icharg, "0"},     {"MULT=", &Settings::mult, "1"},
    {"SCFTYP=", &Settings::scftyp, "RHF"},   {"RUNTYP=", &Settings::runtyp, "ENERGY"},
    {"DFTTYP=", nullptr, nullptr},           {"GUESS=", &Settings::guess, "HUCKEL"},
    {"GBASIS=", &Settings::gbasis, "PM3"},   {"NGAUSS=", &Settings::ngauss, "3"},
    {"NDFUNC=", &Settings::ndfunc, "0"},     {"NPFUNC=", &Settings::npfunc, "0"},
    {"NFFUNC=", &Settings::nffunc, "0"},     {"DIFFSP=", &Settings::diffsp, ".FALSE."},
    {"DIFFS=", &Settings::diffs, ".FALSE."}, {"OPTTOL=1.0E-", &Settings::opttol, "4"},
};

// The position of `key` in `line`, letter case ignored; npos when absent.
size_t FindText(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) return std::string::npos;
    for (size_t p = 0; p + key.size() <= line.size(); ++p)
        if (SameText(line.substr(p, key.size()), key)) return p;
    return std::string::npos;
}

// Gives an empty line past the end, so a deck that stops right after $DATA reads as one with a
// blank group line.
const std::string& LineAt(const StringList& lines, size_t k) {
    static const std::string empty;
    return k < lines.size() ? lines[k] : empty;
}

// The search includes line `from` itself; npos when no line from there on contains the text.
size_t FirstFrom(const StringList& lines, std::string_view text, size_t from = 0) {
    for (size_t k = from; k < lines.size(); ++k)
        if (ContainsText(lines[k], text)) return k;
    return std::string::npos;
}

}  // namespace

void Tokenizer(std::string_view line, StringList& tokens) {
    std::string token;
    for (char c : line) {
        if (c == ',' || c == ' ') {
            if (!token.empty()) tokens.push_back(std::move(token));
            // A moved-from string has no specified content, so it must be cleared before the next
            // piece is gathered.
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
}

bool AtomsOfTokens(const StringList& tokens, double unit, ImportedStructure& out) {
    // The division drops leftover tokens, so the caller checks for a multiple of five first. For
    // the second atom (k = 1) the label is token 5, the charge 6 and the coordinates 7 to 9. After
    // a false return `out` is only partly filled.
    const size_t atoms = tokens.size() / 5;
    out.Element.resize(atoms);
    out.X.resize(atoms);
    out.Y.resize(atoms);
    out.Z.resize(atoms);
    for (size_t k = 0; k < atoms; ++k) {
        const std::string& e = tokens[5 * k + 1];
        double charge = 0;
        out.Element[k] = ReadFiniteNumber(e, charge) ? AtomicNumberToAtomName(int(std::nearbyint(charge))) : e;
        double* v[3] = {&out.X[k], &out.Y[k], &out.Z[k]};
        for (int c = 0; c < 3; ++c) {
            if (!ReadFiniteNumber(tokens[5 * k + 2 + size_t(c)], *v[c])) return false;
            *v[c] *= unit;
        }
    }
    return true;
}

void LoadGamessInput(Session& s) {
    GamessState& g = s.Gamess;
    Settings& set = s.Set;
    g.GamessInputLoaded = true;
    ResultEntry entry;
    if (!OpenResultFile(s, kInputParams, entry)) return CloseResultReader(s);
    const StringList& lines = entry.Lines;

    // The option keys, up to the $DATA line.
    for (const auto& k : kKeys)
        if (k.Value) set.*k.Value = k.Default;
        else set.dfttyp = "NONE";
    // A key found again on a later line overwrites the earlier value, so the last one before $DATA
    // counts.
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        for (const auto& k : kKeys) {
            const size_t at = FindText(line, k.Key);
            if (at == std::string::npos) continue;
            const size_t from = at + k.Key.size();
            // The value runs to the next blank or the end of the line: "MULT=3 $END" gives "3".
            const size_t end = std::min(line.find(' ', from), line.size());
            const std::string value = line.substr(from, end - from);
            // A key followed directly by a blank leaves the variable as it was.
            if (value.empty()) continue;
            if (k.Value) set.*k.Value = value;
            else g.LoadedGamessInput3 = value;
        }
        // Tested after the keys, so options on the $DATA line itself are still taken before the
        // loop ends.
        if (ContainsText(line, "$DATA")) {
            // The point group in upper case, as the dialog lists it.
            const std::string group = Trim(LineAt(lines, n + 2));
            // The group stands two lines below $DATA, after the title. "Cnv 2" gives the symbol
            // "CNV" and the axis "2"; without a blank the whole line is the symbol and the axis
            // stays untouched.
            const size_t blank = group.find(' ');
            const std::string symbol = UpperCase(group.substr(0, blank));
            if (!symbol.empty()) g.LoadedGamessInput1 = symbol;
            const std::string axis = blank == std::string::npos ? std::string() : Trim(group.substr(blank + 1));
            if (!axis.empty()) g.LoadedGamessInput2 = axis;
            break;
        }
    }

    // The coordinate section.
    LoadFrame frame(s);
    auto keep = [&](const std::string& why) {
        RefuseResult(s, frame, entry.OldCaptionPath, {"Warning: " + why});
    };
    size_t header = FirstFrom(lines, "$FMOXYZ");
    const bool fmo = header != std::string::npos;
    if (!fmo) header = FirstFrom(lines, "$DATA");
    // Searched from the header on, because the option groups above it have their own $END.
    const size_t end = header == std::string::npos ? header : FirstFrom(lines, "$END", header);
    if (end == std::string::npos)
        return keep("The input has no $FMOXYZ or $DATA group with its $END: no atoms were loaded.");
    const bool c1 = !fmo && ContainsText(LineAt(lines, header + 2), "C1");
    s.log.Add(fmo ? "*** Gamess FMO input ***" : c1 ? "*** Gamess input ***" : "*** Gamess symmetry input ***");
    StringList tokens;
    // The atoms start right after $FMOXYZ, three lines after $DATA for C1 (title and group come
    // between), and four lines after it for other groups, which have one more line before the
    // atoms.
    for (size_t k = header + (fmo ? 1 : c1 ? 3 : 4); k < end; ++k) Tokenizer(Trim(lines[k]), tokens);
    // Tokens of all lines are pooled, so only the total is checked: 3 atoms must give 15 tokens.
    if (tokens.empty() || tokens.size() % 5 != 0)
        return keep("The coordinate section does not hold atoms of five fields each (a Z-matrix?): no atoms were "
                    "loaded.");
    // UNITS=BOHR in $CONTRL: the coordinates are in bohr.
    bool bohr = false;
    // Blanks are removed first so that "UNITS = BOHR" matches too; only lines above the coordinate
    // header are searched.
    for (size_t k = 0; k < header && !bohr; ++k) bohr = ContainsText(ReplaceAll(lines[k], " ", ""), "UNITS=BOHR");
    ImportResult result;
    if (!AtomsOfTokens(tokens, bohr ? kBohrInAngstrom : 1.0, result.Structure)) {
        s.prompt().Message("Internal Coordinate System?");
        return RefuseResult(s, frame, entry.OldCaptionPath, {"Internal Coordinate System?"});
    }
    // The deck lists atoms without bonds, so the import is asked to find them from distances.
    result.Structure.BondsByDistance = true;
    result.Structure.KeepLongCoords = true;
    // If the commit fails, the caption path saved in `entry` when the file was opened is put back.
    if (!CommitImport(s, frame, kInputWords, std::move(result))) {
        RestoreCaption(s, entry.OldCaptionPath);
        return CloseResultReader(s);
    }
    UnbindSave(s);
    CloseResultReader(s);
}

void LoadNewGAMESSInput1Click(Session& s) {
    // When the dialog returns false, neither the loaded flag nor the model is touched.
    if (!ResultDialog(s, kInputParams)) return;
    s.Gamess.GamessInputLoaded = true;
    LoadGamessInput(s);
    s.FormPaint();
}

}  // namespace vx
