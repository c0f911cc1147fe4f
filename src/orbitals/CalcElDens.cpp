/*
 * Turns the loaded semi-empirical orbitals into an electron density and writes that density out as
 * cube text. The calculation fills the density box in the orbital state, and saving later reads
 * the same box, so a calculation has to come first. The text is built whole in memory and only
 * then handed to the file writer. Lengths are kept in Angstrom and divided by the bohr radius on
 * output.
 */
#include "orbitals/CalcElDens.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "common/FileText.h"
#include "common/Log.h"
#include "model/Molecule.h"
#include "model/Rebuild.h"
#include "orbitals/GridBox.h"
#include "orbitals/OrbitalState.h"
#include "orbitals/SemiEmpDensity.h"
#include "orbitals/SlaterTables.h"
#include "session/MenuTable.h"
#include "session/Session.h"

namespace vx {

namespace {

// One formatted header or atom line, CR LF ended; a number too wide for its
// field widens the line.
template <typename... A>
void Line(std::string& out, const char* format, A... args) {
    // The first call only measures, so no line is cut to a fixed buffer. A negative result is a
    // format error and adds just the line end.
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n > 0) {
        const size_t at = out.size();
        // One byte more for the zero that snprintf writes at the end; the second resize drops it
        // again.
        out.resize(at + size_t(n) + 1);
        std::snprintf(out.data() + at, size_t(n) + 1, format, args...);
        out.resize(at + size_t(n));
    }
    out += "\r\n";
}

// Two blanks and the value as 0.00000E+00 (at least two exponent digits).
char* PutValue(char* p, char* end, double v) {
    *p++ = ' ';
    *p++ = ' ';
    // to_chars ignores the locale, so the decimal sign is a point everywhere. It writes a small e,
    // which the loop below finds from the back: 1.23457e-05 becomes 1.23457E-05.
    const std::to_chars_result r = std::to_chars(p, end, v, std::chars_format::scientific, 5);
    for (char* q = r.ptr - 1; q > p; --q)
        if (*q == 'e') {
            *q = 'E';
            break;
        }
    return r.ptr;
}

}  // namespace

bool CalculateElDensWithSemiEmpMO(Session& s, int threads) {
    OrbitalState& o = s.Orbitals;
    if (!EvaluateSemiEmpiricalDensity(o, s.Mol, s.log, threads)) return false;
    // The grid now holds a new density, so a potential loaded earlier no longer belongs to it.
    o.PotentialLoaded = false;
    s.Menu.SetEnabled("ElDensandElPot1", true);
    EnableAsWaitedFor(s, "IsosurfaceProperties1");
    return true;
}

std::string ElDensCubeText(const BoxGrid& d, const Molecule& mol, Log& log) {
    const double bohr = kBohrInAngstrom;
    const int atoms = GridAtomCount(mol);
    // Each value takes at most 15 characters (a sign and a three-digit
    // exponent), each line 2 more for its end.
    const size_t perColumn = size_t((d.NZ + 5) / 6) * 2 + size_t(d.NZ) * 15;
    const size_t values = size_t(d.NX) * size_t(d.NY) * perColumn;
    std::string out;
    out.reserve(1024 + size_t(atoms) * 60 + values);
    out += " $CUBE\r\n";
    out += " Job title: Calculated electron density with semiempirical MOs by Vexil\r\n";
    out += " RHF density\r\n";
    Line(out, "%4d%13.6f%13.6f%13.6f", atoms, d.OriginX / bohr, d.OriginY / bohr, d.OriginZ / bohr);
    const double step = d.Step / bohr;
    Line(out, "%4d%11.6f%11.6f%11.6f", d.NX, step, 0.0, 0.0);
    Line(out, "%4d%11.6f%11.6f%11.6f", d.NY, 0.0, step, 0.0);
    Line(out, "%4d%11.6f%11.6f%11.6f", d.NZ, 0.0, 0.0, step);
    for (int a = 0; a < atoms; ++a) {
        const std::string& sym = mol.AtomElement[size_t(a)];
        const int z = AtomNameToAtomicNumber(sym);
        // An unknown symbol is reported but its atom is still written, with number 0, so the atom
        // count in the header stays right.
        if (z == 0) log.Add("*** Unrecognizable atom name [" + sym + "] was found! ***");
        Line(out, "%4d%10.4f%13.6f%13.6f%13.6f", z, double(z), mol.AtomX[size_t(a)] / bohr,
             mol.AtomY[size_t(a)] / bohr, mol.AtomZ[size_t(a)] / bohr);
    }
    // The values into the reserved room, six per line, every (ix, iy) on
    // lines of its own.
    const size_t head = out.size();
    // Grows the text to the upper bound so that the values can be written through a bare pointer;
    // the resize after the loops cuts off what was not used.
    out.resize(head + values);
    char* p = out.data() + head;
    char* const end = out.data() + out.size();
    const double* v = d.Values.data();
    for (int ix = 0; ix < d.NX; ++ix)
        for (int iy = 0; iy < d.NY; ++iy)
            for (int iz = 0; iz < d.NZ; iz += 6) {
                // The last line of a column may be short: NZ = 7 gives six values, then one. The
                // pointer v simply runs on, as z is the fastest index in Values.
                const int last = std::min(iz + 6, d.NZ);
                for (int k = iz; k < last; ++k) p = PutValue(p, end, *v++);
                *p++ = '\r';
                *p++ = '\n';
            }
    out.resize(size_t(p - out.data()));
    out += " $END\r\n";
    return out;
}

bool SaveCalculatedElDens(Session& s, const std::filesystem::path& folder) {
    const BoxGrid& d = s.Orbitals.DensityBoxGrid;
    // The text builder reads NX * NY * NZ values without checking, so a grid of another size must
    // be turned away here.
    if (d.Values.empty() || d.Values.size() != size_t(d.NX) * size_t(d.NY) * size_t(d.NZ)) {
        s.log.Add("No electron density has been calculated yet.");
        return false;
    }
    const std::string text = ElDensCubeText(d, s.Mol, s.log);
    if (!WriteWholeFileAtomic(folder / kCalcElDensFile, text)) {
        s.log.Add("Error: 'CalcElDens.txt' could not be written in " + folder.string() + ".");
        return false;
    }
    s.log.Add("Calculated ElDens has been saved to 'CalcElDens.txt'");
    s.log.Add("in GAMESS Cube format.");
    s.log.Add("Therefore, it can be merged to the pertinet punch file.");
    return true;
}

bool SaveCalculatedElDens(Session& s) {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    // If the current folder cannot be determined, the relative path "." is used instead of
    // throwing.
    if (ec) here = ".";
    return SaveCalculatedElDens(s, here);
}

}  // namespace vx
