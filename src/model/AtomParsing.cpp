// Phase 1 of the rebuild: every ATOM, HETATM and TER line of the atom list
// gives its atom's serial, element, coordinates, radii and colour; then the
// optional centring and zoom.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "session/Session.h"
#include "common/ParallelSlabs.h"
#include "common/Text.h"
#include "model/RecordLines.h"
#include "model/Connectivity.h"
#include "model/ModelGeometry.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

struct ElementPick {
    int index = ElementTable::kX;  // entry of the element table
    char single = 0;               // the one-letter symbol that replaces the text, 0 to keep it
    bool virtualSite = false;      // no atom: stored as kVirtualSiteElement
};

bool IsDigit19(char c) { return c >= '1' && c <= '9'; }

// The element of the trimmed text of columns 13-14 of a line without a
// residue name (the program's own atom lines, written from an element text,
// and those of the readers). `longName` says that the atom name goes on in
// column 15 (a name such as "HO2'").
ElementPick PickElement(const ElementTable& table, std::string_view text, bool proteinPDB, bool longName) {
    auto entry = [&](std::string_view symbol) {
        const int i = table.IndexOf(symbol);
        return i < 0 ? ElementTable::kX : i;
    };
    auto single = [&](char c) {
        const char sym[2] = {c, 0};
        return ElementPick{entry(std::string_view(sym, 1)), c};
    };
    const size_t n = text.size();
    if (n == 0 || n > 2) return {};
    if (VirtualSiteElement(text) || text.starts_with("LP")) return {ElementTable::kX, 0, true};
    const char a = text[0];
    const bool oneLetter = a == 'C' || a == 'H' || a == 'N' || a == 'O' || a == 'P' || a == 'S' || a == 'F' || a == 'I';
    if (n == 1) {
        if (oneLetter) return single(a);
    } else {
        const char b = text[1];
        if (oneLetter && a != 'H' && IsDigit19(b)) return single(a);
        if (text == "OE") return single('O');
        if ((a >= '1' && a <= '3' && b == 'H') || (a == 'H' && (IsDigit19(b) || b == 'H' || b == 'D')))
            return single('H');
        if (a == 'H' && (b == 'E' || b == 'G') && proteinPDB) return single('H');
        // A hydroxyl hydrogen of a sugar ("HO2'", "HO3'", "HO5'") is not holmium; a
        // holmium atom carries no more than its symbol.
        if (text == "HO" && longName) return single('H');
        if (text == "Du") return {ElementTable::kDu, 0};
    }
    const int z = AtomNameToAtomicNumber(std::string(text));
    if (z >= 2) return {entry(AtomicNumberToAtomName(z)), 0};
    return {};
}

// The element of columns 77-78 ("H", " C", "CL", "Na ", "fe"), or no entry
// when they hold no element symbol.
std::optional<int> ColumnElement(const ElementTable& table, std::string_view text) {
    const int z = ElementColumnsNumber(text);
    if (z < 1) return std::nullopt;
    const int i = table.IndexOf(AtomicNumberToAtomName(z));
    if (i < 0) return std::nullopt;
    return i;
}

// Integer of a TER line's serial field: leading blanks allowed, nothing after the digits.
std::optional<int> TerSerial(std::string_view field) {
    const std::string t = TrimLeft(field);
    if (t.empty() || TrimRight(t).size() != t.size()) return std::nullopt;
    return ParseInt(t);
}

// (coordinates: unless they are taken whole from a rewrite)
bool SizedFor(const Molecule& m, size_t n, bool coordinatesTaken) {
    return m.AtomSerial.size() >= n && m.AtomElement.size() >= n &&
           (coordinatesTaken || (m.AtomX.size() >= n && m.AtomY.size() >= n && m.AtomZ.size() >= n)) &&
           m.AtomRadius.size() >= n && m.AtomBallRadius.size() >= n &&
           m.AtomCPKRadius.size() >= n && m.AtomStickRadius.size() >= n && m.AtomColor.size() >= n;
}

bool IsAtomLine(std::string_view rec) { return rec == "HETATM" || rec == "ATOM  " || rec == "TER   "; }

// The coordinates of an atom line, X, Y and Z in columns 31-38, 39-46 and
// 47-54: the first field that does not read (3: the line ends before column
// 54, where a cut number would read), or -1 with the values in `xyz`.
int ReadCoordinateFields(std::string_view line, double xyz[3]) {
    if (line.size() < 54) return 3;
    for (int f = 0; f < 3; ++f) {
        const auto v = ParseFloat(ColView(line, 31 + 8 * f, 38 + 8 * f));
        if (!v) return f;
        xyz[f] = *v;
    }
    return -1;
}

// An element pick with the text it stores.
struct Pick {
    ElementPick pick;
    SharedText stored;
};

// The element picks a slab of lines has made, by the text of columns 13-14
// with whether the name goes on in column 15, and (for a rewrite's lines) by
// the element a line was written from. A model holds few distinct texts, so
// a small table on the stack seldom picks again; a pick depends on its text
// alone, so what a slab meets first changes nothing.
class PickTable {
public:
    PickTable(const ElementTable& table, bool proteinPDB, bool aligned)
        : table_(table), proteinPDB_(proteinPDB), aligned_(aligned), nameKey_(kNameSlots), nameFilled_(kNameSlots),
          byName_(kNameSlots) {}

    const Pick& ByText(std::string_view text, bool longName) {
        uint64_t key = uint64_t(text.size()) | (longName ? 4u : 0u);
        for (size_t k = 0; k < text.size() && k < 2; ++k) key |= uint64_t(uint8_t(text[k])) << (8 * (k + 1));
        key = key << 1 | 1;  // never 0, the mark of an empty slot
        const size_t slot = Slot(key);
        if (textKey_[slot] != key) {
            const ElementPick pick = PickElement(table_, text, proteinPDB_, longName);
            byText_[slot] = Pick{pick, pick.virtualSite ? SharedText(kVirtualSiteElement)
                                       : pick.single ? SharedText(1, pick.single)
                                                     : SharedText(text)};
            textKey_[slot] = key;
        }
        return byText_[slot];
    }

    // The element of an atom line with a residue name whose element columns
    // state none (ElementOfNames): atom name columns 13-16, residue name
    // columns 18-21. A one-letter element is stored as its capital, two
    // letters as the name spells them where the element table reads them
    // so ("FE", "Cl"), an atom of no element as "X".
    const Pick& ByNames(std::string_view name, std::string_view residue, bool drude) {
        if (drude) {
            if (virtual_.stored.empty()) virtual_ = Pick{{ElementTable::kX, 0, true}, SharedText(kVirtualSiteElement)};
            return virtual_;
        }
        uint64_t key = 0;
        for (size_t k = 0; k < 4; ++k) {
            key |= uint64_t(uint8_t(k < name.size() ? name[k] : ' ')) << (8 * k);
            key |= uint64_t(uint8_t(k < residue.size() ? residue[k] : ' ')) << (8 * (k + 4));
        }
        const size_t slot = NameSlot(key);
        if (!nameFilled_[slot] || nameKey_[slot] != key) {
            const NameElement e = ElementOfNames(name, residue, false, aligned_);
            Pick pick;
            if (e.virtualSite) {
                pick = Pick{{ElementTable::kX, 0, true}, SharedText(kVirtualSiteElement)};
            } else if (e.deuterium) {
                pick = Pick{{ElementTable::kX, 'D'}, SharedText("D")};
            } else if (e.z > 0 && !e.twoLetters) {
                const std::string symbol = AtomicNumberToAtomName(e.z);
                pick = Pick{{std::max(table_.IndexOf(symbol), 0), 0}, SharedText(symbol)};
            } else if (e.z > 0) {
                const std::string symbol = AtomicNumberToAtomName(e.z);
                std::string_view letters = TrimView(name);
                while (!letters.empty() && letters[0] >= '0' && letters[0] <= '9') letters.remove_prefix(1);
                letters = letters.substr(0, 2);
                const int i = table_.IndexOf(letters);
                pick = i >= 0 ? Pick{{i, 0}, SharedText(letters)} : Pick{{std::max(table_.IndexOf(symbol), 0), 0}, SharedText(symbol)};
            } else {
                pick = Pick{{ElementTable::kX, 0}, SharedText("X")};
            }
            byName_[slot] = pick;
            nameKey_[slot] = key;
            nameFilled_[slot] = 1;
        }
        return byName_[slot];
    }

    // The element columns 77-78 state (their text as it stands), or null
    // when they state none; "EP" states a virtual site. It is stored in its
    // standard form ("Na", "Cl", "Br"; the single capital of C, H, N, O, P,
    // S, F and I), which the internal record lines read back as the same
    // element.
    const Pick* ByColumns(std::string_view text) {
        if (text.empty() || text.size() > 2) return nullptr;
        uint64_t key = uint64_t(text.size());
        for (size_t k = 0; k < text.size(); ++k) key |= uint64_t(uint8_t(text[k])) << (8 * (k + 1));
        key = key << 1 | 1;
        const size_t slot = Slot(key);
        if (columnKey_[slot] != key) {
            const std::optional<int> index = ColumnElement(table_, text);
            // A virtual site states "EP" (the program's Save As writes it so).
            const bool site = !index && TrimView(text) == kVirtualSiteElement;
            byColumns_[slot] = index ? Pick{{*index, 0}, SharedText(table_.E[size_t(*index)].Symbol)}
                               : site ? Pick{{ElementTable::kX, 0, true}, SharedText(kVirtualSiteElement)}
                                      : Pick{};
            columnFound_[slot] = index.has_value() || site;
            columnKey_[slot] = key;
        }
        return columnFound_[slot] ? &byColumns_[slot] : nullptr;
    }

    // The ion an atom is by its atom and residue names (IonNameNumber), or
    // null; `z` gets its atomic number.
    const Pick* ByIonName(std::string_view atomName, std::string_view residueName, int& z) {
        z = IonNameNumber(atomName, residueName);
        if (!z) return nullptr;
        Pick& pick = byIon_[size_t(z)];
        if (pick.stored.empty()) {
            const std::string symbol = AtomicNumberToAtomName(z);
            const int i = table_.IndexOf(symbol);
            if (i < 0) return nullptr;
            pick = Pick{{i, 0}, SharedText(symbol)};
        }
        return &pick;
    }

    const Pick* ByElement(const std::string* written) const {
        const size_t slot = Slot(uint64_t(reinterpret_cast<uintptr_t>(written)));
        return elementKey_[slot] == written ? &byElement_[slot] : nullptr;
    }
    void KeepForElement(const std::string* written, const Pick& pick) {
        const size_t slot = Slot(uint64_t(reinterpret_cast<uintptr_t>(written)));
        elementKey_[slot] = written;
        byElement_[slot] = pick;
    }

private:
    static constexpr size_t kSlots = 64;
    static size_t Slot(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 58); }
    // A protein holds some hundreds of distinct atom and residue names.
    static constexpr size_t kNameSlots = 1024;
    static size_t NameSlot(uint64_t key) { return size_t((key * 0x9E3779B97F4A7C15ull) >> 54); }
    const ElementTable& table_;
    const bool proteinPDB_;
    const bool aligned_;
    std::vector<uint64_t> nameKey_;
    std::vector<char> nameFilled_;
    std::vector<Pick> byName_;
    Pick virtual_;
    uint64_t textKey_[kSlots] = {};
    Pick byText_[kSlots];
    uint64_t columnKey_[kSlots] = {};
    bool columnFound_[kSlots] = {};
    Pick byColumns_[kSlots];
    const std::string* elementKey_[kSlots] = {};
    Pick byElement_[kSlots];
    Pick byIon_[87];
};

// The first line of a slab that stops the phase: an unreadable line, or a
// coordinate that no eight columns hold again (the atom and its value).
struct LineFailure {
    static constexpr size_t kNone = size_t(-1);
    size_t line = kNone;
    bool unwritable = false;
    int atom = 0;
    double value = 0;
};

// What every slab reads alike.
struct PhaseInput {
    const StringList& lines;
    size_t count;          // atoms of the model
    bool rewritten;        // the rewrite's own atom lines: only their element is read
    const std::vector<double>* handed[3];  // exact coordinates handed over, or null
    double stick;
    const std::vector<char>& drude;  // per line: a Drude particle (empty: none)
    bool aligned;                    // the file puts one-letter atom names in column 14
};

// Per atomic number, the atoms a slab read as ions by their names.
using IonCounts = std::array<int, 87>;

// Reads lines [b, e) of the atom list, whose first atom line is atom
// `atom`, into the atom arrays: each atom writes only its own entries.
// Returns how many atom lines it read; stops at the first line that fails,
// noting it in `failure`. `asNumbered`: `atom` was taken to be b, as it is
// when every line before the atom count is an atom line; a line there that
// is none stops the slab with `misnumbered` set.
size_t ReadAtomLines(Session& s, const PhaseInput& in, size_t b, size_t e, size_t atom, LineFailure& failure,
                     bool asNumbered, bool& misnumbered, IonCounts& ions) {
    Molecule& m = s.Mol;
    PickTable picks(s.Elements, m.ProteinPDB, in.aligned);
    const size_t first = atom;
    const auto fail = [&](size_t line) {
        failure.line = line;
        return atom - first;
    };
    for (size_t l = b; l < e; ++l) {
        const std::string& line = in.lines[l];
        const std::string_view rec = ColView(line, 1, 6);
        if (!IsAtomLine(rec)) {
            if (asNumbered && l < in.count) {
                misnumbered = true;
                return atom - first;
            }
            continue;
        }
        const size_t i = atom++;
        if (i >= in.count) return fail(l);  // more atom lines than atoms

        if (rec == "TER   ") {
            const auto serial = TerSerial(ColView(line, 7, 11));
            if (!serial) return fail(l);
            const ElementProps& du = s.Elements.E[size_t(ElementTable::kDu)];
            m.AtomSerial[i] = *serial;
            m.AtomElement[i] = "Du";
            m.AtomRadius[i] = du.Ball;
            m.AtomBallRadius[i] = du.Ball;
            m.AtomCPKRadius[i] = du.CPK;
            m.AtomStickRadius[i] = in.stick;
            m.AtomColor[i] = &s.Elements.E[size_t(ElementTable::kDu)].Color;
            m.AtomX[i] = m.AtomY[i] = m.AtomZ[i] = 0;
            continue;
        }

        if (in.rewritten) {
            m.AtomSerial[i] = int(i) + 1;
        } else {
            const auto serial = ParseInt(ColView(line, 7, 11));
            if (!serial) return fail(l);
            m.AtomSerial[i] = *serial;
        }

        // A rewrite wrote line i from the element AtomElement[i] still holds
        // (ResetArrays left it), and the element columns follow from that
        // text alone: its lines' picks are known by element.
        const Pick* known = nullptr;
        const std::string* written = in.rewritten ? &m.AtomElement[i].str() : nullptr;
        if (written) known = picks.ByElement(written);
        if (!known) {
            // Element columns 77-78 that state an element decide it (" SOD"
            // stated "NA" is sodium, "HC12" stated " H" hydrogen); where they
            // state the name's own element the name's text stays ("CL").
            // Without them, the atom and residue names give it
            // (ElementOfNames), and an atom whose atom and residue names both
            // name one ion is that ion (" CL " of residue "CL", "SOD" of
            // "SOD"), in the element's standard form unless the name gives it
            // too. A line without a residue name is read by its element text.
            const Pick* byColumns = written ? nullptr : picks.ByColumns(ColView(line, 77, 78));
            // (A blank name, or the dummy "Du", is read as its text.)
            const std::string_view name = TrimView(ColView(line, 13, 16));
            const auto byText = [&] {
                const std::string_view col15 = ColView(line, 15, 15);
                return &picks.ByText(TrimView(ColView(line, 13, 14)), !col15.empty() && col15[0] != ' ');
            };
            if (!written && !byColumns && !TrimView(ColView(line, 18, 20)).empty() && !name.empty() && name != "Du")
                known = &picks.ByNames(ColView(line, 13, 16), ColView(line, 18, 21),
                                       !in.drude.empty() && in.drude[l] != 0);
            else
                known = byText();
            if (byColumns) {
                if (byColumns->pick.index != known->pick.index ||
                    byColumns->pick.virtualSite != known->pick.virtualSite)
                    known = byColumns;
            } else if (int z = 0; !written) {
                // (An ion whose columns 13-14 spell its symbol, "CL  ", "Na+ ",
                // keeps that text, uncounted.)
                if (const Pick* ion = picks.ByIonName(ColView(line, 13, 16), ColView(line, 18, 20), z)) {
                    const Pick* spelled = byText();
                    if (ion->pick.index != spelled->pick.index) {
                        known = ion;
                        ++ions[size_t(z)];
                    } else if (known->pick.index != ion->pick.index) {
                        known = spelled;
                    }
                }
            }
            if (written) picks.KeepForElement(written, *known);
        }
        const ElementPick pick = known->pick;
        m.AtomElement[i] = known->stored;

        ElementProps& el = s.Elements.E[size_t(pick.index)];
        m.AtomBallRadius[i] = el.Ball;
        m.AtomCPKRadius[i] = el.CPK;
        m.AtomStickRadius[i] = in.stick;
        m.AtomColor[i] = &el.Color;
        m.AtomRadius[i] = m.StyleBallAndStick ? el.Ball : m.StyleCPK ? el.CPK : in.stick;

        if (in.rewritten) continue;
        double xyz[3];
        if (ReadCoordinateFields(line, xyz) >= 0) return fail(l);
        const bool handed = in.handed[0] != nullptr;
        // A value the eight columns cannot hold again (1e30, nan) would be
        // changed by the next rewrite of the structure: refused here.
        if (!handed)
            for (double v : xyz)
                if (!(v > -9999.0 && v < 9999.0) && !FitsCoordinateField(v)) {
                    failure = {l, true, int(i) + 1, v};
                    return atom - first;
                }
        m.AtomX[i] = handed ? (*in.handed[0])[i] : xyz[0];
        m.AtomY[i] = handed ? (*in.handed[1])[i] : xyz[1];
        m.AtomZ[i] = handed ? (*in.handed[2])[i] : xyz[2];
    }
    return atom - first;
}

bool ElementColumnsBlank(std::string_view line) { return TrimView(ColView(line, 77, 78)).empty(); }

// Whether a file puts one-letter atom names in column 14 (" CA ", as the
// PDB does, with two-letter elements in column 13): some atom line begins
// its name with a blank and a letter. Files written by some
// molecular-dynamics tools begin every name in column 13.
bool NamesAligned(const StringList& lines) {
    for (const std::string& line : lines) {
        const std::string_view rec = ColView(line, 1, 6);
        if (rec != "ATOM  " && rec != "HETATM") continue;
        const std::string_view name = ColView(line, 13, 14);
        if (name.size() == 2 && name[0] == ' ' && name[1] != ' ') return true;
    }
    return false;
}

// A Drude particle sits on its atom, or a few hundredths of an Angstrom
// from it; a deuterium is a bond length away.
constexpr double kDrudeReach = 0.35;

// Per line, whether its atom is a Drude particle: a name "D" and more
// within kDrudeReach of another atom of its residue ("DC" on "C", "DOH2" on
// "OH2", "DOT2" on a C-terminus's "OXT"), or where its coordinates do not
// read, followed by the name of another atom of its residue; the residue's
// lines together, alike in columns 18-27, without element columns. Empty when
// no line is one.
std::vector<char> DrudeParticles(const StringList& lines) {
    std::vector<char> drude;
    const auto atomLine = [](std::string_view line) {
        const std::string_view rec = ColView(line, 1, 6);
        return rec == "ATOM  " || rec == "HETATM";
    };
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::string& line = lines[l];
        if (!atomLine(line) || !ElementColumnsBlank(line)) continue;
        const std::string_view name = TrimView(ColView(line, 13, 16));
        if (name.size() < 2 || (name[0] != 'D' && name[0] != 'd')) continue;
        const std::string_view heavy = name.substr(1);
        const std::string_view residue = ColView(line, 18, 27);
        double at[3];
        const bool placed = ReadCoordinateFields(line, at) < 0;
        // The other atoms of its residue: any one it sits on (a deuterium,
        // "DN" beside "N", is a bond away); without coordinates, the one of
        // the name it follows.
        bool found = false;
        for (const int step : {-1, 1})
            for (size_t k = l; !found;) {
                if ((step < 0 && k == 0) || (step > 0 && k + 1 >= lines.size())) break;
                k = step < 0 ? k - 1 : k + 1;
                const std::string& other = lines[k];
                if (!atomLine(other) || ColView(other, 18, 27) != residue) break;
                double xyz[3];
                const bool near = placed && ReadCoordinateFields(other, xyz) < 0 &&
                                  std::hypot(xyz[0] - at[0], xyz[1] - at[1], xyz[2] - at[2]) < kDrudeReach;
                found = near || (!placed && TrimView(ColView(other, 13, 16)) == heavy);
            }
        if (!found) continue;
        if (drude.empty()) drude.assign(lines.size(), 0);
        drude[l] = 1;
    }
    return drude;
}

}  // namespace

std::string UnreadableAtomField(std::string_view line) {
    const std::string_view rec = ColView(line, 1, 6);
    if (!IsAtomLine(rec)) return {};
    const auto field = [&](const char* name, int first, int last) {
        return std::string(name) + " (columns " + IntToStr(first) + "-" + IntToStr(last) +
               ") does not read as a number: \"" + std::string(ColView(line, first, last)) + "\".";
    };
    const std::string_view serial = ColView(line, 7, 11);
    if (rec == "TER   " ? !TerSerial(serial) : !ParseInt(serial)) return field("the serial number", 7, 11);
    if (rec == "TER   ") return {};
    double xyz[3];
    const int bad = ReadCoordinateFields(line, xyz);
    if (bad == 3)
        return "the atom record ends at column " + IntToStr(int64_t(line.size())) +
               ", before the end of its coordinates (column 54).";
    if (bad >= 0) return field(bad == 0 ? "the X coordinate" : bad == 1 ? "the Y coordinate" : "the Z coordinate",
                               31 + 8 * bad, 38 + 8 * bad);
    return {};
}

bool ParseAtomCoordinates(Session& s) {
    Molecule& m = s.Mol;
    if (!s.Rebuild.MultiFrameBonds && !s.Rebuild.QuietReload) s.log.Add("parsing new atom coordinates...");
    if (s.Verbose())
        s.log.Add("ATOM : " + IntToStr(m.AtomRecordCount) + "  HETATM : " + IntToStr(m.HetatmRecordCount) +
                  "  TER : " + IntToStr(m.TerRecordCount));
    const size_t count = size_t(m.MaxAtmNum < 0 ? 0 : m.MaxAtmNum);
    // The rewrite's own atom lines: atom i + 1 at line i, written from the
    // handed coordinates. Only their element is read; the coordinates are
    // taken whole.
    const bool rewritten = m.HandedAtomLines && m.HandedX.size() == count && m.HandedY.size() == count &&
                           m.HandedZ.size() == count;
    if (!SizedFor(m, count, rewritten)) return false;

    // Exact coordinates handed over by a rewrite of the structure.
    std::vector<double> hx = std::move(m.HandedX), hy = std::move(m.HandedY), hz = std::move(m.HandedZ);
    m.HandedX.clear();
    m.HandedY.clear();
    m.HandedZ.clear();
    m.HandedAtomLines = false;
    const bool handed = hx.size() == count && hy.size() == count && hz.size() == count;

    // Slabs of lines on threads for a large model. Each slab takes the atom
    // number of its first line to be the line's index, as it is when the
    // atom lines come first (a slab that finds otherwise stops, and the
    // slabs read again, each numbered by the atom lines before it). Each
    // stops at its own first bad line; the earliest of those is the line a
    // reading on one thread stops at.
    const StringList& lines = m.AtomRecordList;
    const size_t total = lines.size();
    const int slabs = int(std::min<size_t>(size_t(RebuildSlabs(s.Rebuild.Threads, total)), std::max<size_t>(total, 1)));
    const std::vector<char> drude = rewritten ? std::vector<char>() : DrudeParticles(lines);
    const PhaseInput in{lines,
                        count,
                        rewritten,
                        {handed ? &hx : nullptr, handed ? &hy : nullptr, handed ? &hz : nullptr},
                        s.Set.StickAtomRadius,
                        drude,
                        !rewritten && NamesAligned(lines)};
    std::vector<size_t> firstAtom(size_t(slabs), 0), atomLines(size_t(slabs), 0);
    std::vector<LineFailure> failures(static_cast<size_t>(slabs));
    std::vector<char> misnumbered(size_t(slabs), 0);
    std::vector<IonCounts> ions(static_cast<size_t>(slabs));
    const auto read = [&](bool asNumbered) {
        ForEachNumberedSlab(int64_t(total), slabs, [&](int k, int64_t b, int64_t e) {
            bool wrong = false;
            ions[size_t(k)].fill(0);
            atomLines[size_t(k)] = ReadAtomLines(s, in, size_t(b), size_t(e),
                                                 asNumbered ? size_t(b) : firstAtom[size_t(k)], failures[size_t(k)],
                                                 asNumbered, wrong, ions[size_t(k)]);
            misnumbered[size_t(k)] = wrong;
        });
    };
    read(slabs > 1);
    if (std::find(misnumbered.begin(), misnumbered.end(), 1) != misnumbered.end()) {
        ForEachNumberedSlab(int64_t(total), slabs, [&](int k, int64_t b, int64_t e) {
            size_t atoms = 0;
            for (int64_t l = b; l < e; ++l) atoms += IsAtomLine(ColView(lines[size_t(l)], 1, 6));
            atomLines[size_t(k)] = atoms;
        });
        for (size_t k = 1; k < size_t(slabs); ++k) firstAtom[k] = firstAtom[k - 1] + atomLines[k - 1];
        std::fill(failures.begin(), failures.end(), LineFailure{});
        read(false);
    }
    // Slabs stop at their own first failure: the earliest line's is the one.
    for (const LineFailure& f : failures) {
        if (f.line == LineFailure::kNone) continue;
        if (f.unwritable) throw UnwritableValueError(CoordinateTooWide(f.atom, f.value));
        return false;
    }
    // Fewer atom lines than atoms would leave atoms without element or colour.
    if (std::accumulate(atomLines.begin(), atomLines.end(), size_t(0)) != count) return false;
    if (!s.Rebuild.MultiFrameBonds && !s.Rebuild.QuietReload) {
        int all = 0;
        std::string each;
        for (size_t z = 1; z < 87; ++z) {
            int k = 0;
            for (const IonCounts& c : ions) k += c[z];
            if (!k) continue;
            all += k;
            each += (each.empty() ? "" : ", ") + IntToStr(k) + " " + AtomicNumberToAtomName(int(z));
        }
        if (all)
            s.log.Add(IntToStr(all) + (all == 1 ? " atom" : " atoms") +
                      " read as ions by their atom and residue names, without element columns: " + each);
    }
    if (rewritten) {
        m.AtomX = std::move(hx);
        m.AtomY = std::move(hy);
        m.AtomZ = std::move(hz);
    }

    if (s.Menu.Checked("AutoCentering")) {
        MoveToCenter(s);
        s.log.Add("### Automatically moved to center ###");
    }
    if (s.Set.AutoZoom && !m.EditModeActive) SetAutoZoom(s);
    if (s.Verbose()) s.log.Add("Phase 1: Done");
    return true;
}

}  // namespace vx
