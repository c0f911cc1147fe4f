/*
 * Turns a molecule and one of its coordinate sets into the text lines of four file formats; the
 * model is only read. Each writer takes its loop limit from AtomCount and builds one string per
 * atom from fixed-width fields. The two formats that put partners on the atom's own line find them
 * through PartnerColumns and ListedPartners, while the PDB writer walks the ConRec columns
 * directly after its atom lines. Where skipped dummy atoms make the count unknown in advance, a
 * placeholder line is pushed first and filled in after the loop.
 */
#include "io/StructureWriters.h"

#include <algorithm>
#include <array>
#include <optional>

#include "model/Connectivity.h"
#include "model/IonTable.h"
#include "model/Molecule.h"
#include "model/Rebuild.h"

namespace vx {

namespace {

constexpr std::string_view kDummy = "Du";

// The atoms a writer lists: MaxAtmNum, never more than the arrays hold.
size_t AtomCount(const Molecule& m, const CoordinateArrays& c) {
    // A negative count is taken as 0 before the cast, which would otherwise make it a huge size_t.
    size_t n = m.MaxAtmNum < 0 ? 0 : size_t(m.MaxAtmNum);
    n = std::min({n, m.AtomElement.size(), c.X->size(), c.Y->size(), c.Z->size()});
    return n;
}

void AppendRight(std::string& out, std::string_view text, size_t width) {
    if (text.size() < width) out.append(width - text.size(), ' ');
    out.append(text);
}

void AppendLeft(std::string& out, std::string_view text, size_t width) {
    out.append(text);
    if (text.size() < width) out.append(width - text.size(), ' ');
}

// Per atom number k (1..MaxAtmNum) the ConRec column filed under it: the
// column whose row 0 is k and whose first partner is not 0; -1 for none.
std::vector<int> PartnerColumns(const Molecule& m, size_t atoms) {
    // One slot more than there are atoms, because atom numbers start at 1; slot 0 stays -1.
    std::vector<int> col(atoms + 1, -1);
    if (m.ConRec.size() < 2) return col;
    const size_t columns = std::min(m.ConRec[0].size(), m.ConRec[1].size());
    for (size_t c = 0; c < columns; ++c) {
        const int own = m.ConRec[0][c];
        // Columns whose atom number lies outside 1 to the atom count are passed over. If two
        // columns with partners name the same atom, the later one wins; a column without a first
        // partner never replaces one that has it.
        if (own >= 1 && size_t(own) < col.size() && m.ConRec[1][c] != 0) col[size_t(own)] = int(c);
    }
    return col;
}

// The partners of a column in row order up to the first 0 (at most eight).
int ListedPartners(const Molecule& m, int col, std::array<int, 8>& out) {
    // Partners 4, 7, 0, 9 give a count of 2: the 9 behind the gap is not listed. Entries of out
    // from the count onwards keep what the previous atom left there, so a caller must read only
    // the first n.
    int n = 0;
    for (size_t row = 1; row <= 8; ++row) {
        const int p = ConRecAt(m, row, col);
        if (p == 0) break;
        out[size_t(n++)] = p;
    }
    return n;
}

// Atomic numbers by symbol, remembered for the symbol just seen.
class AtomicNumbers {
public:
    int Of(const std::string& symbol) {
        if (symbol != last_) {
            last_ = symbol;
            z_ = AtomNameToAtomicNumber(symbol);
        }
        return z_;
    }

private:
    // Starts as a string that is no element symbol, so the first call looks its symbol up even
    // when that symbol is empty.
    std::string last_ = "\x01";
    int z_ = 0;
};

// What the model keeps of an atom's ATOM or HETATM line beside its element
// and place, for the PDB writer: the alternate-location letter (column 17,
// ' ' for none), the occupancy (columns 55-60) and the temperature factor
// (columns 61-66), each as "%6.2f" where it read as a number that fits, else
// 1.00 and 0.00 as for an atom the model holds none of.
struct StatedColumns {
    char AltLoc = ' ';
    std::string Occupancy = "  1.00", Temperature = "  0.00";
};

StatedColumns StatedColumnsOf(const Molecule& m, size_t i) {
    StatedColumns c;
    if (i < m.AltLocation.size())
        if (const std::string_view alt = m.AltLocation[i]; alt.size() == 1 && alt[0] > ' ' && alt[0] <= '~')
            c.AltLoc = alt[0];
    // The columns hold whole hundredths: 1250 becomes " 12.50". A value such as 100000 would print
    // as "1000.00", seven characters, and the default stays, because a wider field would push
    // everything after it out of its columns.
    const auto keep = [&](const std::vector<int>& column, std::string& out) {
        if (i >= column.size() || column[i] == kNoHundredths) return;
        std::string text = FormatFixed(column[i] / 100.0, 6, 2);
        if (text.size() == 6) out = std::move(text);
    };
    keep(m.Occupancy, c.Occupancy);
    keep(m.TempFactor, c.Temperature);
    return c;
}

}  // namespace

StringList MakePdbLines(const Molecule& m, const CoordinateArrays& c, bool keepEmptyConect, bool* dummySkipped) {
    const size_t n = AtomCount(m, c);
    StringList lines;
    // Room for one HETATM and one CONECT line per atom, plus END.
    lines.reserve(2 * n + 1);
    bool skipped = false;
    for (size_t i = 0; i < n; ++i) {
        const std::string& e = m.AtomElement[i];
        if (e == kDummy) {
            skipped = true;
            continue;
        }
        std::string line;
        line.reserve(80);
        line += "HETATM";
        AppendInt(line, i < m.AtomSerial.size() ? m.AtomSerial[i] : int(i + 1), 5);
        const StatedColumns stated = StatedColumnsOf(m, i);
        // The symbol ends in column 14, so with the two blanks after it the alternate-location
        // letter falls in column 17, and the residue text then fills columns 18-30 up to the
        // coordinates.
        AppendRight(line, e, 3);
        line += "  ";
        line += stated.AltLoc;
        line += "LIG A   1    ";
        AppendFixed(line, c.x(i), 8, 3);
        AppendFixed(line, c.y(i), 8, 3);
        AppendFixed(line, c.z(i), 8, 3);
        line += stated.Occupancy;
        line += stated.Temperature;
        line += "          ";
        // The line is 78 characters long here when every field kept its width. A longer symbol or
        // number makes it longer, and the charge is then left out, since it would no longer land
        // in columns 79-80.
        AppendRight(line, e, 2);
        // A formal charge the atom's line stated stays in columns 79-80.
        if (i < m.AtomRecordList.size())
            if (const std::optional<int> q = StatedFormalCharge(m.AtomRecordList[i]); q && line.size() == 78) {
                // The digit comes before the sign: a charge of -1 is written "1-", +2 is written
                // "2+".
                line += char('0' + (*q < 0 ? -*q : *q));
                line += *q < 0 ? '-' : '+';
            }
        lines.push_back(std::move(line));
    }
    if (n > 1) {
        for (size_t col = 0; col < n; ++col) {
            std::string line;
            const int own = ConRecAt(m, 0, int(col));
            if (own != 0) {
                line += "CONECT";
                AppendInt(line, own, 5);
            }
            // Zeros are skipped rather than ending the row, so a partner behind a gap is still
            // written, unlike in ListedPartners.
            for (size_t row = 1; row <= 8; ++row) {
                const int p = ConRecAt(m, row, int(col));
                if (p != 0) AppendInt(line, p, 5);
            }
            if (!line.empty() || keepEmptyConect) lines.push_back(std::move(line));
        }
    }
    lines.emplace_back("END");
    if (dummySkipped) *dummySkipped = skipped;
    return lines;
}

StringList MakeCc2Lines(const Molecule& m, const CoordinateArrays& c) {
    const size_t n = AtomCount(m, c);
    const bool withDummies = c.Set == CoordinateSet::Stationary;
    const std::vector<int> partnerCol = PartnerColumns(m, n);
    AtomicNumbers numbers;
    StringList lines;
    lines.reserve(n + 1);
    lines.emplace_back();  // the count, once the lines are known
    std::array<int, 8> partners{};
    for (size_t i = 0; i < n; ++i) {
        const std::string& e = m.AtomElement[i];
        if (!withDummies && e == kDummy) continue;
        // The number is the atom's position in the model, also when dummies before it were
        // skipped: with atom 2 left out, atom 3 is still written as 3, and the partner numbers
        // keep pointing at the right atoms.
        const int k = int(i + 1);
        const int listed = ListedPartners(m, partnerCol[size_t(k)], partners);
        std::string line;
        line.reserve(50 + 5 * size_t(listed));
        AppendRight(line, e, 3);
        AppendInt(line, k, 5);
        AppendFixed(line, c.x(i), 12, 6);
        AppendFixed(line, c.y(i), 12, 6);
        AppendFixed(line, c.z(i), 12, 6);
        // A carbon with four listed partners gets 10 * 6 + 4 = 64. The second digit group counts
        // the partners written behind it, so both must come from the same listed value.
        AppendInt(line, 10 * numbers.Of(e) + listed, 5);
        for (int p = 0; p < listed; ++p) AppendInt(line, partners[size_t(p)], 5);
        lines.push_back(std::move(line));
    }
    // The placeholder itself is not an atom line, hence the minus one.
    lines.front() = FormatInt(int64_t(lines.size() - 1), 3);
    return lines;
}

StringList MakeWebLabXyzLines(const Molecule& m, const CoordinateArrays& c) {
    const size_t n = AtomCount(m, c);
    const bool precise = c.Set != CoordinateSet::Display;
    StringList lines;
    lines.reserve(n + 2);
    lines.emplace_back();  // the count, once the lines are known
    lines.emplace_back();
    for (size_t i = 0; i < n; ++i) {
        const std::string& e = m.AtomElement[i];
        if (e == kDummy) continue;
        std::string line;
        line.reserve(56);
        AppendLeft(line, e, 3);
        if (precise) {
            line += "  ";
            AppendFixed(line, c.x(i), 17, 10);
            AppendFixed(line, c.y(i), 17, 10);
            AppendFixed(line, c.z(i), 17, 10);
        } else {
            line += "         ";
            AppendFixed(line, c.x(i), 12, 3);
            AppendFixed(line, c.y(i), 12, 3);
            AppendFixed(line, c.z(i), 12, 3);
        }
        lines.push_back(std::move(line));
    }
    // The count line and the empty line below it are taken off.
    lines.front() = IntToStr(int64_t(lines.size() - 2));
    return lines;
}

StringList MakeVccLines(const Molecule& m, const CoordinateArrays& c, std::string_view headerPath) {
    const size_t n = AtomCount(m, c);
    const std::vector<int> partnerCol = PartnerColumns(m, n);
    StringList lines;
    lines.reserve(n + 2);
    lines.push_back("Vexil Cartesian Coordinate : " + std::string(headerPath));
    // No atom is skipped in this format, so the count is known before the loop.
    lines.push_back(IntToStr(int64_t(n)));
    std::array<int, 8> partners{};
    for (size_t i = 0; i < n; ++i) {
        const int k = int(i + 1);
        const int listed = ListedPartners(m, partnerCol[size_t(k)], partners);
        std::string line;
        // 3 for the symbol, 7 for the number and 3 * 17 for the coordinates make 61, then 7 per
        // partner.
        line.reserve(61 + 7 * size_t(listed));
        AppendRight(line, m.AtomElement[i], 3);
        AppendInt(line, k, 7);
        AppendFixed(line, c.x(i), 17, 10);
        AppendFixed(line, c.y(i), 17, 10);
        AppendFixed(line, c.z(i), 17, 10);
        for (int p = 0; p < listed; ++p) AppendInt(line, partners[size_t(p)], 7);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace vx
