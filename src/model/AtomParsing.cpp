// Phase 1 of the rebuild: every ATOM, HETATM and TER line of the atom list
// gives its atom's serial, element, coordinates, radii and colour; then the
// optional centring and zoom.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "session/Session.h"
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
};

bool IsDigit19(char c) { return c >= '1' && c <= '9'; }

// The element of the trimmed text of columns 13-14. `longName` says that the
// atom name goes on in column 15 (a name such as "HO2'").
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

}  // namespace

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

    const double stick = s.Set.StickAtomRadius;
    // Element picks by text, with the text they store: few distinct texts
    // in any model.
    struct Pick {
        ElementPick pick;
        SharedText stored;
    };
    std::unordered_map<uint32_t, Pick> picks;
    std::unordered_map<const std::string*, const Pick*> byElement;
    size_t i = 0;
    for (const std::string& line : m.AtomRecordList) {
        const std::string_view rec = ColView(line, 1, 6);
        const bool atom = rec == "HETATM" || rec == "ATOM  ";
        if (!atom && rec != "TER   ") continue;
        if (i >= count) return false;  // more atom lines than atoms

        if (!atom) {
            const auto serial = TerSerial(ColView(line, 7, 11));
            if (!serial) return false;
            const ElementProps& du = s.Elements.E[size_t(ElementTable::kDu)];
            m.AtomSerial[i] = *serial;
            m.AtomElement[i] = "Du";
            m.AtomRadius[i] = du.Ball;
            m.AtomBallRadius[i] = du.Ball;
            m.AtomCPKRadius[i] = du.CPK;
            m.AtomStickRadius[i] = stick;
            m.AtomColor[i] = &s.Elements.E[size_t(ElementTable::kDu)].Color;
            m.AtomX[i] = m.AtomY[i] = m.AtomZ[i] = 0;
            ++i;
            continue;
        }

        if (rewritten) {
            m.AtomSerial[i] = int(i) + 1;
        } else {
            const auto serial = ParseInt(ColView(line, 7, 11));
            if (!serial) return false;
            m.AtomSerial[i] = *serial;
        }

        // A rewrite wrote line i from the element AtomElement[i] still holds
        // (ResetArrays left it), and the element columns follow from that
        // text alone: its lines' picks are known by element.
        const Pick* known = nullptr;
        const std::string* written = rewritten ? &m.AtomElement[i].str() : nullptr;
        if (written)
            if (const auto w = byElement.find(written); w != byElement.end()) known = w->second;
        if (!known) {
            const std::string_view text = TrimView(ColView(line, 13, 14));
            const std::string_view col15 = ColView(line, 15, 15);
            const bool longName = !col15.empty() && col15[0] != ' ';
            uint32_t key = uint32_t(text.size()) | (longName ? 4u : 0u);
            for (size_t k = 0; k < text.size() && k < 2; ++k) key |= uint32_t(uint8_t(text[k])) << (8 * (k + 1));
            auto it = picks.find(key);
            if (it == picks.end()) {
                const ElementPick pick = PickElement(s.Elements, text, m.ProteinPDB, longName);
                const SharedText stored = pick.single ? SharedText(1, pick.single) : SharedText(text);
                it = picks.emplace(key, Pick{pick, stored}).first;
            }
            known = &it->second;
            if (written) byElement.emplace(written, known);
        }
        const ElementPick pick = known->pick;
        m.AtomElement[i] = known->stored;

        ElementProps& e = s.Elements.E[size_t(pick.index)];
        m.AtomBallRadius[i] = e.Ball;
        m.AtomCPKRadius[i] = e.CPK;
        m.AtomStickRadius[i] = stick;
        m.AtomColor[i] = &e.Color;
        m.AtomRadius[i] = m.StyleBallAndStick ? e.Ball : m.StyleCPK ? e.CPK : stick;

        if (rewritten) {
            ++i;
            continue;
        }
        // A line cut inside the coordinates would give a cut number: refused.
        if (line.size() < 54) return false;
        const auto x = ParseFloat(ColView(line, 31, 38));
        const auto y = ParseFloat(ColView(line, 39, 46));
        const auto z = ParseFloat(ColView(line, 47, 54));
        if (!x || !y || !z) return false;
        // A value the eight columns cannot hold again (1e30, nan) would be
        // changed by the next rewrite of the structure: refused here.
        if (!handed)
            for (double v : {*x, *y, *z})
                if (!(v > -9999.0 && v < 9999.0) && !FitsCoordinateField(v))
                    throw UnwritableValueError(CoordinateTooWide(int(i) + 1, v));
        m.AtomX[i] = handed ? hx[i] : *x;
        m.AtomY[i] = handed ? hy[i] : *y;
        m.AtomZ[i] = handed ? hz[i] : *z;
        ++i;
    }
    // Fewer atom lines than atoms would leave atoms without element or colour.
    if (i != count) return false;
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
