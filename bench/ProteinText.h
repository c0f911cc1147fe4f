/*
 * Builds the structure from internal coordinates: Place turns a bond length, angle and dihedral
 * into a point, Strand chains such points residue by residue, and Builder stores each atom as a
 * finished record line plus an entry in a bond table. The serial number ties the two together,
 * being both printed in the record and used as the index into bonds. MakeProteinWithWaters sends
 * ten strands and then the waters through one Builder, and turns the bond table into CONECT lines
 * only after the last atom. Nothing is random, so repeated calls give the same text.
 */
#pragma once
// A generated protein of alanine strands with hydrogens and a block of
// water, about 90 000 atoms, as PDB record text: with or without CONECT
// records listing every bond. Shared by the rebuild and load benchmarks.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vxbench {

using vx::StringList;
using Vec = std::array<double, 3>;

inline Vec Sub(Vec a, Vec b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec Cross(Vec a, Vec b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
inline Vec Unit(Vec a) {
    const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / l, a[1] / l, a[2] / l};
}

// The atom at bond length l from c, angle theta (b-c-d) and dihedral phi (a-b-c-d), degrees.
inline Vec Place(Vec a, Vec b, Vec c, double l, double theta, double phi) {
    const double t = theta * M_PI / 180, p = phi * M_PI / 180;
    const Vec bc = Unit(Sub(c, b));
    // n is perpendicular to the a-b-c plane, and m lies in that plane on a's side of the b-c axis,
    // so phi 0 puts the new atom on a's side and phi 180 opposite. With a, b and c on one line the
    // cross product is zero and the result is NaN.
    const Vec n = Unit(Cross(Sub(b, a), bc));
    const Vec m = Cross(n, bc);
    const double d0 = -l * std::cos(t), d1 = l * std::sin(t) * std::cos(p), d2 = l * std::sin(t) * std::sin(p);
    return {c[0] + d0 * bc[0] + d1 * m[0] + d2 * n[0], c[1] + d0 * bc[1] + d1 * m[1] + d2 * n[1],
            c[2] + d0 * bc[2] + d1 * m[2] + d2 * n[2]};
}

struct Builder {
    StringList atomLines;
    std::vector<std::vector<int>> bonds{{}};  // per serial its partners; index 0 unused
    int serial = 0;

    int Atom(const char* record, const char* name, const char* res, char chain, int resSeq, Vec p, const char* el) {
        ++serial;
        atomLines.push_back(vx::Format("%-6s%5d %-4s %3s %c%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s",
                                       {record, serial, name, res, std::string(1, chain), resSeq, p[0], p[1], p[2], el}));
        bonds.emplace_back();
        return serial;
    }
    void Bond(int a, int b) {
        bonds[size_t(a)].push_back(b);
        bonds[size_t(b)].push_back(a);
    }
    // A TER record uses up a serial too, so it adds an empty partner list; without it, later
    // serials would no longer match their index in bonds.
    void Ter(char chain, int resSeq) {
        ++serial;
        atomLines.push_back(vx::Format("TER   %5d      ALA %c%4d", {serial, std::string(1, chain), resSeq}));
        bonds.emplace_back();
    }
};

// An extended alanine strand along a start point and direction.
inline void Strand(Builder& b, char chain, int residues, Vec origin) {
    Vec n{origin[0], origin[1], origin[2]}, ca{origin[0] + 1.458, origin[1], origin[2]};
    // No residue precedes the first one, so a helper point 1 Angstrom from N along y stands in as
    // the dihedral's first atom.
    Vec c = Place({origin[0], origin[1] + 1, origin[2]}, n, ca, 1.525, 111.2, -60);
    int prevC = 0;
    Vec prevO{}, prevCpos{};
    for (int r = 1; r <= residues; ++r) {
        const int iN = b.Atom("ATOM", " N", "ALA", chain, r, n, "N");
        const int iCA = b.Atom("ATOM", " CA", "ALA", chain, r, ca, "C");
        const int iC = b.Atom("ATOM", " C", "ALA", chain, r, c, "C");
        // The next N and this O share the angle's atoms and differ by 180 degrees in dihedral,
        // which puts them on opposite sides of C.
        const Vec nNext = Place(n, ca, c, 1.329, 116.2, 130);
        const Vec o = Place(n, ca, c, 1.231, 120.5, 130 + 180);
        const int iO = b.Atom("ATOM", " O", "ALA", chain, r, o, "O");
        const Vec cb = Place(c, n, ca, 1.53, 110.5, -122.5);
        const int iCB = b.Atom("ATOM", " CB", "ALA", chain, r, cb, "C");
        const int iHA = b.Atom("ATOM", " HA", "ALA", chain, r, Place(c, n, ca, 1.09, 109.5, 118), "H");
        b.Bond(iN, iCA);
        b.Bond(iCA, iC);
        b.Bond(iC, iO);
        b.Bond(iCA, iCB);
        b.Bond(iCA, iHA);
        const char* hb[] = {" HB1", " HB2", " HB3"};
        for (int k = 0; k < 3; ++k) b.Bond(iCB, b.Atom("ATOM", hb[k], "ALA", chain, r, Place(n, ca, cb, 1.09, 109.5, 60 + 120 * k), "H"));
        // Serials start at 1, so 0 marks the first residue, which gets H1 and H2 in place of the
        // peptide bond and its single H.
        if (prevC) {
            b.Bond(prevC, iN);
            b.Bond(iN, b.Atom("ATOM", " H", "ALA", chain, r, Place(prevO, prevCpos, n, 1.01, 119, 180), "H"));
        } else {
            b.Bond(iN, b.Atom("ATOM", " H1", "ALA", chain, r, Place(c, ca, n, 1.01, 109.5, 60), "H"));
            b.Bond(iN, b.Atom("ATOM", " H2", "ALA", chain, r, Place(c, ca, n, 1.01, 109.5, 180), "H"));
        }
        // The last residue has no next N, so its place is taken by the second carboxyl oxygen.
        if (r == residues) b.Bond(iC, b.Atom("ATOM", " OXT", "ALA", chain, r, nNext, "O"));
        const Vec caNext = Place(ca, c, nNext, 1.458, 121.7, 180);
        const Vec cNext = Place(c, nNext, caNext, 1.525, 111.2, -120);
        prevC = iC;
        prevO = o;
        prevCpos = c;
        n = nNext;
        ca = caNext;
        c = cNext;
    }
    b.Ter(chain, residues);
}

// The count handed back through `atoms` is the last serial, which includes the ten TER records: 90
// 030 for 90 020 atoms.
inline StringList MakeProteinWithWaters(bool conect, int* atoms) {
    Builder b;
    // 10 strands of 600 residues (10 atoms a residue), 10 Angstrom apart
    for (int k = 0; k < 10; ++k) Strand(b, char('A' + k), 600, {0.0, 10.0 * (k % 5), 10.0 * (k / 5)});
    // waters on a 3.1 Angstrom grid beside the strands
    int w = 0;
    // The grid has 24 x 22 x 20 = 10 560 sites, so the tests on w end all three loops at 10 000
    // waters.
    for (int i = 0; i < 24 && w < 10000; ++i)
        for (int j = 0; j < 22 && w < 10000; ++j)
            for (int k = 0; k < 20 && w < 10000; ++k, ++w) {
                const Vec o{-20.0 - 3.1 * i, 3.1 * j, 3.1 * k};
                const int io = b.Atom("HETATM", " O", "HOH", 'W', w % 9999 + 1, o, "O");
                b.Bond(io, b.Atom("HETATM", " H1", "HOH", 'W', w % 9999 + 1, {o[0] + 0.957, o[1], o[2]}, "H"));
                b.Bond(io, b.Atom("HETATM", " H2", "HOH", 'W', w % 9999 + 1, {o[0] - 0.24, o[1] + 0.927, o[2]}, "H"));
            }
    StringList text = b.atomLines;
    if (conect)
        for (size_t a = 1; a < b.bonds.size(); ++a) {
            const auto& p = b.bonds[a];
            // A CONECT record holds four partners, so a longer list would continue in another
            // record with the same first serial. Each bond appears twice, once from either end,
            // and TER serials give no record.
            for (size_t k = 0; k < p.size(); k += 4) {
                std::string line = "CONECT" + vx::FormatInt(int64_t(a), 5);
                for (size_t m = k; m < p.size() && m < k + 4; ++m) line += vx::FormatInt(p[m], 5);
                text.push_back(line);
            }
        }
    *atoms = b.serial;
    return text;
}

}  // namespace vxbench
