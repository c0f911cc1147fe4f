/*
 * Loads the display tables of elements and residues from two settings files and hands ball radii
 * on to the atoms of the model. Built-in tables supply the symbols that form the keys and most of
 * the fallback values. The element table has to be read before SetBallRadiiByElement runs, because
 * each atom gets its own copy of the radius.
 */
#include "app/ElementSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <unordered_map>

#include "session/Session.h"
#include "session/ModelNeeded.h"
#include "common/IniFile.h"

namespace vx {

namespace {

// A single-precision value of a settings file; the default where the text is
// no number or lies outside the float range.
float ReadSingle(const IniFile& ini, std::string_view section, const std::string& key, float def) {
    // Tested as a double before narrowing: 1e39 is finite but beyond FLT_MAX, and converting it to
    // float would be undefined, so the default is returned.
    const double v = ini.ReadFloat(section, key, double(def));
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return def;
    return float(v);
}

double ReadDouble(const IniFile& ini, std::string_view section, const std::string& key, double def) {
    const double v = ini.ReadFloat(section, key, def);
    return std::isfinite(v) ? v : def;
}

bool IsTwoLetterEntry(int i) {
    // The tests run left to right, so e[1] is read only once e[0] is known not to end the string.
    // "Cl" passes; "H" and "Du" do not.
    const char* e = kElementDefaults[size_t(i)].Symbol;
    return e[0] != '\0' && e[1] != '\0' && e[2] == '\0' && i != ElementTable::kDu;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

void ReadAtomProp(Session& s) {
    const IniFile& ini = s.Ini("AtomProp.ini");
    ElementTable& t = s.Elements;
    for (size_t i = 0; i < t.E.size(); ++i) {
        const std::string sym = kElementDefaults[i].Symbol;
        for (size_t c = 0; c < 4; ++c)
            t.E[i].Color[c] =
                ReadSingle(ini, "Color", sym + "_Color[" + std::to_string(c) + "]", kElementDefaults[i].Color[c]);
    }
    for (size_t i = 0; i < t.E.size(); ++i) {
        const std::string sym = kElementDefaults[i].Symbol;
        t.E[i].Ball = ReadDouble(ini, "Ball", sym + "_Ball", kElementDefaults[i].Ball);
    }
    for (size_t i = 0; i < t.E.size(); ++i) {
        const std::string sym = kElementDefaults[i].Symbol;
        // The default comes from DefaultCPKRadius by symbol, not from a column of kElementDefaults
        // as for colour and ball.
        t.E[i].CPK = ReadDouble(ini, "CPK", sym + "_CPK", DefaultCPKRadius(sym));
    }
}

void ReadTQC(Session& s) {
    const IniFile& ini = s.Ini("TQC.ini");
    for (size_t i = 0; i < s.TQC.TQC.size(); ++i) {
        const std::string name = kResidueColorDefaults[i].Name;
        for (size_t c = 0; c < 4; ++c)
            s.TQC.TQC[i][c] =
                ReadSingle(ini, "Color", name + "_TQC[" + std::to_string(c) + "]", kResidueColorDefaults[i].Color[c]);
    }
}

int BallEntryIndex(std::string_view symbol) {
    if (symbol == "1H" || symbol == "2H" || symbol == "3H") return 0;
    for (int i = 0; i < kElementCount; ++i) {
        const char* e = kElementDefaults[size_t(i)].Symbol;
        if (symbol == e) return i;
        // "CL" matches the entry "Cl" because Upper('l') is 'L'; "cl" fails on its first letter.
        if (IsTwoLetterEntry(i) && symbol.size() == 2 && symbol[0] == e[0] && symbol[1] == Upper(e[1])) return i;
    }
    return ElementTable::kX;
}

void SetBallRadiiByElement(Session& s) {
    Molecule& m = s.Mol;
    if (m.MaxAtmNum <= 0) return;
    // Every accepted spelling of every entry, looked up once per atom.
    std::unordered_map<std::string, int> index;
    index.reserve(200);
    for (int i = 0; i < kElementCount; ++i) {
        std::string e = kElementDefaults[size_t(i)].Symbol;
        // emplace keeps a key that is already there, so the lowest index wins, as in the scan of
        // BallEntryIndex.
        index.emplace(e, i);
        if (IsTwoLetterEntry(i)) {
            e[1] = Upper(e[1]);
            index.emplace(e, i);
        }
    }
    for (const char* h : {"1H", "2H", "3H"}) index.emplace(h, 0);

    // The smallest of the three bounds keeps the loop inside both arrays. The early return above
    // stops a negative count from becoming a huge size_t.
    const size_t n = std::min({size_t(m.MaxAtmNum), m.AtomElement.size(), m.AtomBallRadius.size()});
    for (size_t a = 0; a < n; ++a) {
        auto it = index.find(m.AtomElement[a]);
        const int e = it == index.end() ? ElementTable::kX : it->second;
        m.AtomBallRadius[a] = s.Elements.E[size_t(e)].Ball;
    }
}

bool BackupAtomProperties(Session& s) {
    if (s.Mol.MaxAtmNum < 1) {
        s.prompt().Message(LoadModelBefore("changing atom properties"));
        return false;
    }
    // CPK radii are not backed up, and a second call overwrites the earlier backup.
    for (auto& e : s.Elements.E) {
        e.BallBackup = e.Ball;
        e.ColorBackup = e.Color;
    }
    return true;
}

}  // namespace vx
