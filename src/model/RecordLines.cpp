#include "model/RecordLines.h"

#include <algorithm>
#include <cmath>

#include "common/Text.h"
#include "model/Connectivity.h"
#include "model/Molecule.h"

namespace vx {

bool AppendCoordinateField(std::string& line, double v) {
    if (std::isfinite(v))
        for (int prec = 3; prec >= 0; --prec) {
            const size_t at = line.size();
            AppendFixed(line, v, 8, prec);
            if (line.size() - at == 8) return true;
            line.resize(at);
        }
    AppendFixed(line, v, 8, 3);
    return false;
}

bool FitsCoordinateField(double v) {
    std::string field;
    return AppendCoordinateField(field, v);
}

std::string CoordinateTooWide(int atom, double v) {
    return "Atom #" + IntToStr(atom) + " has a coordinate (" + FloatToStrG(v, 15) +
           ") too wide for the atom record; the structure was not changed.";
}

namespace {

void AppendAtomLineStart(std::string& line, int serial, std::string_view element) {
    line.reserve(56);
    line += "HETATM";
    AppendInt(line, serial, 5);
    if (element.size() < 3) line.append(3 - element.size(), ' ');
    line += element;
    line.append(16, ' ');
}

}  // namespace

bool TryRewrittenAtomLine(int serial, std::string_view element, double x, double y, double z, std::string& line) {
    line.clear();
    AppendAtomLineStart(line, serial, element);
    bool fits = AppendCoordinateField(line, x);
    fits = AppendCoordinateField(line, y) && fits;
    return AppendCoordinateField(line, z) && fits;
}

void AppendRewrittenAtomLine(std::string& out, int serial, std::string_view element, double x, double y, double z) {
    AppendAtomLineStart(out, serial, element);
    AppendFixed(out, x, 8, 3);
    AppendFixed(out, y, 8, 3);
    AppendFixed(out, z, 8, 3);
}

std::string RewrittenAtomLine(int serial, std::string_view element, double x, double y, double z) {
    std::string line;
    AppendRewrittenAtomLine(line, serial, element, x, y, z);
    return line;
}

void AppendConectField(std::string& line, int number) { AppendInt(line, number, 5); }


StringList MoleculeRecords(const Molecule& m, int shift, bool skipUnnamed, std::vector<double>& x,
                           std::vector<double>& y, std::vector<double>& z) {
    const size_t n = std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomSerial.size(), m.AtomElement.size(),
                               m.AtomX.size(), m.AtomY.size(), m.AtomZ.size()});
    StringList lines;
    lines.reserve(2 * n);
    x.clear();
    y.clear();
    z.clear();
    x.reserve(n);
    y.reserve(n);
    z.reserve(n);
    std::string line;
    for (size_t i = 0; i < n; ++i) {
        if (skipUnnamed && m.AtomElement[i].empty()) continue;
        if (!TryRewrittenAtomLine(m.AtomSerial[i] + shift, m.AtomElement[i], m.AtomX[i], m.AtomY[i], m.AtomZ[i], line))
            throw UnwritableValueError("Atom #" + IntToStr(int64_t(i) + 1) +
                                       " has a coordinate that the atom record cannot hold.");
        lines.push_back(line);
        x.push_back(m.AtomX[i]);
        y.push_back(m.AtomY[i]);
        z.push_back(m.AtomZ[i]);
    }
    AppendConectRecords(m, shift, lines);
    return lines;
}

void AppendConectRecords(const Molecule& m, int shift, StringList& lines) {
    std::string line;
    for (int n = 1; n <= m.MaxAtmNum; ++n) {
        const int c = ConRecColumn(m, n);
        const int own = ConRecAt(m, 0, c);
        if (own == 0) continue;
        line = "CONECT";
        AppendConectField(line, own + shift);
        for (size_t r = 1; r <= 8; ++r)
            if (const int p = ConRecAt(m, r, c); p != 0) AppendConectField(line, p + shift);
        lines.push_back(line);
    }
}

}  // namespace vx
