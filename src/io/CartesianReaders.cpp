#include "io/CartesianReaders.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "session/Session.h"
#include "common/FileText.h"
#include "edit/EditModes.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "io/PdbLoader.h"
#include "model/Extraction.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

constexpr const char* kInvalidFormat = "Warning : Invalid format was found. Please check the loaded file.";

// The columns of one format's atom lines.
struct AtomLineLayout {
    int SerialFirst, SerialLast;
    std::array<int, 3> CoordFirst, CoordLast;
    int PartnerFirst, PartnerWidth;
    bool PartnersEndAtBlank;  // the partner list ends at the first blank field
};

// ".vcc": symbol 1-3, serial 4-10, X 11-27, Y 28-44, Z 45-61, partners of 7 from 62.
constexpr AtomLineLayout kVccLayout{4, 10, {11, 28, 45}, {27, 44, 61}, 62, 7, true};
// ".cc1"/".cc2": symbol 1-3, serial 4-8 (the "%5d" field), X 9-20, Y 21-32,
// Z 33-44, type code 45-49, partners of 5 from 50.
constexpr AtomLineLayout kCcLayout{4, 8, {9, 21, 33}, {20, 32, 44}, 50, 5, false};

constexpr int kMaxPartners = 8;

CartesianCheck Invalid(CartesianRecords& out, std::string problem) {
    out = CartesianRecords{};
    out.Problem = std::move(problem);
    return CartesianCheck::InvalidFormat;
}

bool BlankAt(const std::string& line, int column) {
    return size_t(column) <= line.size() && line[size_t(column - 1)] == ' ';
}

// A value the internal HETATM line ("%8.3f") holds in its eight columns.
bool FitsRecord(double v) { return std::isfinite(v) && v > -999.9995 && v < 9999.9995; }

struct ParsedAtom {
    std::string Symbol;
    int Serial = 0;
    std::array<int, kMaxPartners> Partners{};
    int PartnerCount = 0;
    bool HasBondColumns = false;
};

// Reads the atom lines lines[first .. first + n - 1]; false (with the
// worksheet line in `problem`) at the first field that is no number.
bool ReadAtoms(const StringList& lines, size_t first, int n, const AtomLineLayout& lay, CartesianRecords& out,
               std::vector<ParsedAtom>& atoms, std::string& problem) {
    atoms.assign(size_t(n), ParsedAtom{});
    out.X.assign(size_t(n), 0.0);
    out.Y.assign(size_t(n), 0.0);
    out.Z.assign(size_t(n), 0.0);
    std::array<std::vector<double>*, 3> xyz{&out.X, &out.Y, &out.Z};
    static constexpr const char* kAxis[3] = {"X", "Y", "Z"};
    for (int i = 0; i < n; ++i) {
        const std::string& line = lines[first + size_t(i)];
        const std::string where = "Line " + IntToStr(int64_t(first + size_t(i) + 1)) + ": ";
        ParsedAtom& a = atoms[size_t(i)];
        a.Symbol = Trim(ColView(line, 1, 3));
        const auto serial = ParseInt(ColView(line, lay.SerialFirst, lay.SerialLast));
        if (!serial) {
            problem = where + "the atom number is no number.";
            return false;
        }
        a.Serial = *serial;
        for (int k = 0; k < 3; ++k) {
            const auto v = ParseFloat(ColView(line, lay.CoordFirst[size_t(k)], lay.CoordLast[size_t(k)]));
            if (!v) {
                problem = where + "the " + kAxis[k] + " coordinate is no number.";
                return false;
            }
            if (!FitsRecord(*v)) {
                problem = where + "the " + kAxis[k] + " coordinate is out of the range -999.999 .. 9999.999.";
                return false;
            }
            (*xyz[size_t(k)])[size_t(i)] = *v;
        }
        a.HasBondColumns = line.size() > size_t(lay.PartnerFirst);
        for (int j = 0; j < kMaxPartners; ++j) {
            const int from = lay.PartnerFirst + lay.PartnerWidth * j;
            const std::string_view field = TrimView(ColView(line, from, from + lay.PartnerWidth - 1));
            if (field.empty()) {
                if (lay.PartnersEndAtBlank) break;
                continue;
            }
            const auto p = ParseInt(field);
            if (!p) {
                problem = where + "a bonded atom number is no number.";
                return false;
            }
            a.Partners[size_t(a.PartnerCount++)] = *p;
        }
    }
    return true;
}

// The internal records of the parsed atoms: atom k (from 1) is the k-th line;
// serials and partners are mapped to these numbers by the serials read (the
// first atom of a repeated serial; a partner that names no atom is left out).
void MakeRecords(const std::vector<ParsedAtom>& atoms, CartesianRecords& out) {
    const int n = int(atoms.size());
    bool serial = true;
    for (int i = 0; i < n && serial; ++i) serial = atoms[size_t(i)].Serial == i + 1;
    std::unordered_map<int, int> numberOf;
    if (!serial) {
        numberOf.reserve(size_t(n) * 2);
        for (int i = 0; i < n; ++i) numberOf.emplace(atoms[size_t(i)].Serial, i + 1);
    }
    const auto number = [&](int read) -> int {
        if (serial) return read >= 1 && read <= n ? read : 0;
        auto it = numberOf.find(read);
        return it == numberOf.end() ? 0 : it->second;
    };

    StringList& rec = out.Records;
    rec.clear();
    rec.reserve(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        std::string line = "HETATM";
        line.reserve(54);
        AppendInt(line, i + 1, 5);
        const std::string& e = atoms[size_t(i)].Symbol;
        if (e.size() < 3) line.append(3 - e.size(), ' ');
        line += e;
        line.append(16, ' ');
        AppendFixed(line, out.X[size_t(i)], 8, 3);
        AppendFixed(line, out.Y[size_t(i)], 8, 3);
        AppendFixed(line, out.Z[size_t(i)], 8, 3);
        rec.push_back(std::move(line));
    }
    for (int i = 0; i < n; ++i) {
        const ParsedAtom& a = atoms[size_t(i)];
        if (!a.HasBondColumns) continue;
        std::string line = "CONECT";
        AppendInt(line, number(a.Serial), 5);
        for (int j = 0; j < a.PartnerCount; ++j) {
            const int p = number(a.Partners[size_t(j)]);
            if (p != 0) AppendInt(line, p, 5);
        }
        rec.push_back(std::move(line));
    }
}

// First atom line lengths: the atom fields, then 0 to 8 partner fields.
bool AllowedLength(const std::string& line, const AtomLineLayout& lay) {
    const int base = lay.PartnerFirst - 1;
    const int len = int(line.size());
    return len >= base && len <= base + kMaxPartners * lay.PartnerWidth && (len - base) % lay.PartnerWidth == 0;
}

CartesianCheck Convert(const StringList& lines, size_t first, int n, const AtomLineLayout& lay,
                       CartesianRecords& out) {
    std::vector<ParsedAtom> atoms;
    std::string why;
    if (!ReadAtoms(lines, first, n, lay, out, atoms, why)) return Invalid(out, why);
    MakeRecords(atoms, out);
    return CartesianCheck::Accepted;
}

}  // namespace

CartesianCheck ConvertVCCtoPDB(const StringList& lines, CartesianRecords& out) {
    out = CartesianRecords{};
    if (lines.size() < 3) return Invalid(out, "The file has fewer than three lines.");
    if (!ContainsText(lines[0], "Vexil Cartesian Coordinate")) return CartesianCheck::NotThisFormat;
    const auto count = ParseInt(lines[1]);
    if (!count) return Invalid(out, "Line 2: the atom count is no number.");
    const int n = *count;
    if (n < 1 || n > MaxExtractableAtoms || lines.size() != size_t(n) + 2) return CartesianCheck::NotThisFormat;
    const std::string& firstAtom = lines[2];
    if (!BlankAt(firstAtom, 4) || !BlankAt(firstAtom, 11) || !BlankAt(firstAtom, 28) || !BlankAt(firstAtom, 45) ||
        !AllowedLength(firstAtom, kVccLayout))
        return CartesianCheck::NotThisFormat;
    return Convert(lines, 2, n, kVccLayout, out);
}

CartesianCheck ConvertCCtoPDB(const StringList& lines, CartesianRecords& out) {
    out = CartesianRecords{};
    if (lines.empty()) return CartesianCheck::NotThisFormat;
    // The count right-aligned in three columns, or without blanks when it
    // needs four digits or more.
    const std::string& head = lines[0];
    const bool threeColumns = head.size() == 3;
    const bool wide = head.size() > 3 && head.find_first_not_of("0123456789") == std::string::npos;
    if (!threeColumns && !wide) return CartesianCheck::NotThisFormat;
    const auto count = ParseInt(head);
    if (!count) return Invalid(out, "Line 1: the atom count is no number.");
    const int n = *count;
    if (n < 0 || n > MaxExtractableAtoms || lines.size() != size_t(n) + 1) return CartesianCheck::NotThisFormat;
    if (n == 0) return CartesianCheck::NoAtoms;
    const std::string& firstAtom = lines[1];
    if (!BlankAt(firstAtom, 4) || !BlankAt(firstAtom, 9) || !BlankAt(firstAtom, 21) || !BlankAt(firstAtom, 33) ||
        !BlankAt(firstAtom, 45) || !AllowedLength(firstAtom, kCcLayout))
        return CartesianCheck::NotThisFormat;
    return Convert(lines, 1, n, kCcLayout, out);
}

namespace {

// What tells the two readers apart in the worksheet and on disk.
struct CartesianFormat {
    const char* Kind;         // "Vexil Cartesian Coordinate File"
    const char* RefusalLine;  // the file is not of this kind
    const char* DebugFile;    // the converted records, in verbose mode
    CartesianCheck (*Convert)(const StringList&, CartesianRecords&);
};

const CartesianFormat kVcc{"Vexil Cartesian Coordinate File",
                           "Warning: Loaded file is not a Vexil Cartesian coordinate file!", "VCCtoPDB.pdb",
                           &ConvertVCCtoPDB};
const CartesianFormat kCc{"Cartesian Coordinate File", "Warning: Loaded file is not a Cartesian coordinate file!",
                          "CCtoPDB.pdb", &ConvertCCtoPDB};

constexpr const char* kModelKept = "The model on the screen was kept.";

// The converted file becomes the model: records and counts, then the rebuild.
void InstallRecords(Session& s, StringList fileLines, CartesianRecords& rec, const CartesianFormat& f) {
    Molecule& m = s.Mol;
    ClearBeforeConvert(s);
    m.PdbRecordList = std::move(fileLines);
    for (StringList* list : {&m.ExtractedRecordList, &m.ConectRecordList, &m.MergedConectList, &m.EditConectList,
                             &m.RegularConectList, &m.SecondFileLines, &m.WorkLines, &m.WorkLines3,
                             &m.GroupMemberList, &m.GroupMemberList2})
        list->clear();
    for (std::vector<int>* v :
         {&m.TerSerial, &m.ChainEndBondIndex, &m.HelixStartSerial, &m.HelixEndSerial, &m.HelixStartBond,
          &m.HelixEndBond, &m.SheetStartSerial, &m.SheetEndSerial, &m.SheetStartBond, &m.SheetEndBond,
          &m.TurnStartSerial, &m.TurnEndSerial, &m.TurnStartBond, &m.TurnEndBond})
        v->clear();
    const int n = rec.Count();
    m.AtomRecordList = std::move(rec.Records);
    m.HetatmRecordCount = n;
    m.MaxAtmNum = n;
    m.BondCapacity = 4 * n;
    m.MultiModelFound = false;
    if (s.Verbose()) {
        const auto debug = s.CurrentFolder / f.DebugFile;
        if (!SaveLines(debug, m.AtomRecordList)) s.log.Add("Warning: Cannot write file : " + debug.string());
    }
}

void LoadCartesian(Session& s, const CartesianFormat& f) {
    s.Load.ShowHighlightOnLoad = false;
    const std::string path = s.Load.CurrentFileName;
    const auto finish = [&] {
        CheckExternalPrograms(s);
        s.Load.DialogFolderReset = true;
    };
    // Everything up to the conversion leaves the model, its caption and the
    // Save binding untouched.
    const auto refuse = [&](const std::string& line) {
        if (!line.empty()) s.log.Add(line);
        s.log.Add(kModelKept);
        finish();
    };

    if (s.Verbose() && !path.empty()) s.log.Add(std::string(f.Kind) + ": " + path);
    if (!FileExists(path)) {
        if (!path.empty()) s.log.Add(std::string("Warning: File does not exist. : New ") + f.Kind);
        return finish();
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxPdbFileBytes) return refuse("Warning: File is too large to be loaded. : " + path);
    std::string text;
    if (ec || !ReadWholeFile(path, text)) return refuse("Warning: File cannot be read. : " + path);

    s.log.Add(std::string("---------------------New ") + f.Kind + "-----------------------");
    StringList lines = SplitLines(text);
    text = std::string();
    CartesianRecords rec;
    switch (f.Convert(lines, rec)) {
        case CartesianCheck::NotThisFormat:
            return refuse(f.RefusalLine);
        case CartesianCheck::InvalidFormat:
            s.prompt().Message(kInvalidFormat);
            return refuse(rec.Problem);
        case CartesianCheck::NoAtoms:
            return refuse("MaxAtmNum = 0 : There is no atom.");
        case CartesianCheck::Accepted:
            break;
    }

    // The rebuild replaces the user's model only when it runs through.
    LoadFrame frame(s);
    SetCaptionToFile(s, path);
    InstallRecords(s, std::move(lines), rec, f);
    CloseLSV(s);
    ResetArrays(s);
    const bool built = frame.RunLoadStep(
        [&] {
            BuildMoleculeFromPDB(s);
            if (s.Mol.MaxAtmNum == 0) throw std::runtime_error("no atom was built");
        },
        kInvalidFormat);
    if (!built) {
        s.prompt().Message(kInvalidFormat);
        s.log.Add(kModelKept);
        return finish();
    }
    frame.Commit();

    ResetProperties(s);
    ResetEditButtons(s);
    s.Menu.SetChecked("AlignFourAtoms1", false);
    ResetPreviousMolecule(s);
    Molecule& m = s.Mol;
    m.LongX = std::move(rec.X);
    m.LongY = std::move(rec.Y);
    m.LongZ = std::move(rec.Z);
    m.LongCoordsValid = true;
    BindSaveToLoadedFile(s, path);
    finish();
}

void OpenCartesianFile(Session& s, const char* title, const char* filter, const char* folder,
                       void (*load)(Session&)) {
    // Either way the dialog opens in the program folder's sub-folder of the
    // format, where the program keeps such files.
    s.Load.DialogFolderReset = false;
    s.Load.CurrentFileName = s.prompt().OpenFileName(title, filter, (s.AppFolder / folder).string());
    load(s);
    s.FormPaint();
}

}  // namespace

void LoadVCC(Session& s) { LoadCartesian(s, kVcc); }

void LoadCC12(Session& s) { LoadCartesian(s, kCc); }

void LoadNewVCC1Click(Session& s) {
    OpenCartesianFile(s, "Load new Vexil Cartesian Coordinate File", "Vexil Cartesian Format ( *.vcc )|*.vcc;*.VCC",
                      "VCC", &LoadVCC);
}

void LoadNewCartesianCoordinateFilecc1cc21Click(Session& s) {
    OpenCartesianFile(s, "Load new Cartesian Coordinate 1/2 File",
                      "Cartesian coordinate ( *.cc1/*.cc2 ) |*.cc1;*.cc2", "CC", &LoadCC12);
}

}  // namespace vx
