/*
 * Composes the text of a small output file in memory, with numbers known beforehand. PaOutput
 * appends finished lines to one list in file order: run header, geometry, the optional pair table,
 * the partition tables and the closing line. The options add lines and leave the others unchanged.
 * Table rows are laid out by PutRight at fixed columns counted from 1, so a row's layout rests on
 * column numbers and not on the blanks between fields. The lines come back without line ends.
 */
#pragma once
// A small GAMESS FMO output with a partition analysis of three segments over
// two carbon atoms, optionally with a plain pair table of some fragments and
// a Firefly banner. The segment pairs, in kcal/mol and Angstrom:
//   (2, 1): R 3.5, R rel 1.2, E_ES -5, E_DI -1.5, Ees 2, Enones 0.5, Etot -4
//   (3, 1): R 4.0, R rel 1.4, E_ES 3, E_DI -3, Ees -1, Enones 0.25, Etot 1.75
//   (3, 2): R 0 (never charted), E_ES 7, E_DI 1, Ees 1, Enones 1, Etot 9
#include <string>

#include "common/FileText.h"
#include "common/Text.h"
#include "gamess/GamessOutput.h"

namespace vxtest {

struct PaOutputOptions {
    bool Firefly = false;
    // A value of 1 gives the fragment list and the table heading but no rows, since a row needs
    // two fragments.
    int PairFragments = 0;  // a plain pair table of this many fragments (0: none)
};

// `text` right-aligned in columns first .. first+width-1 of `line`.
inline void PutRight(std::string& line, int first, int width, const std::string& text) {
    // Last column of the field: first 53 and width 9 give 61. Text longer than the width runs into
    // the columns to its left, and text longer than `end` makes the subtraction wrap, so that
    // replace() throws.
    const size_t end = size_t(first - 1 + width);
    // The line grows but is never cut, so fields can be put in any order.
    if (line.size() < end) line.resize(end, ' ');
    line.replace(end - text.size(), text.size(), text);
}

inline vx::StringList PaOutput(const PaOutputOptions& o) {
    using vx::FormatFixed;
    vx::StringList t = {" EXECUTION OF GAMESS BEGUN Mon Aug  5 12:54:31 2019"};
    if (o.Firefly) t.push_back(" Firefly version 8.2.0");
    t.push_back("                    " + std::string(vx::kFmoCreditLine) + ",");
    t.push_back(" Cartesian coordinates for the CONVERGED geometry");
    for (int a = 0; a < 2; ++a)
        t.push_back("  " + vx::FormatInt(6, 5) + FormatFixed(1.5 * a, 19, 12) + FormatFixed(0, 19, 12) +
                    FormatFixed(0, 19, 12));
    t.push_back("");
    if (o.PairFragments > 0) {
        std::string head = "    I    J DL  Z    R   Q(I->J)";
        PutRight(head, 53, 9, "EIJ-EI-EJ");
        PutRight(head, 66, 8, "dDIJ*VIJ");
        PutRight(head, 78, 5, "total");
        for (const char* l : {"                  The Fragment Molecular Orbital (FMO) method.", "   Version 5.4",
                              " One-body FMO properties.", " =======================", "", "   E"})
            t.push_back(l);
        for (int k = 1; k <= o.PairFragments; ++k)
            t.push_back("    " + std::to_string(k) + "(F" + std::to_string(k) + "      ,L1)    -74.962620286");
        t.push_back("");
        t.push_back(head);
        t.push_back(" " + std::string(90, '-'));
        // Each pair once with the larger number first: 3 fragments give (2, 1), (3, 1) and (3, 2).
        for (int i = 2; i <= o.PairFragments; ++i)
            for (int j = 1; j < i; ++j) {
                std::string row;
                PutRight(row, 1, 5, std::to_string(i));
                PutRight(row, 6, 5, std::to_string(j));
                PutRight(row, 11, 3, "N1");
                PutRight(row, 14, 3, "0");
                PutRight(row, 17, 7, "1.50");
                PutRight(row, 24, 8, "0.0100");
                PutRight(row, 49, 13, FormatFixed(0.001 * (i + j - 2), 13, 6));
                PutRight(row, 62, 12, "0.0");
                // The total follows from the pair numbers, so a value read back can be checked:
                // pair (3, 2) has -6.000.
                PutRight(row, 74, 9, FormatFixed(-1.0 * i * j, 9, 3));
                t.push_back(row);
            }
        t.push_back("");
    }
    // The partition analysis.
    std::string count = " Number of segments:";
    PutRight(count, 22, 9, "3");
    for (const char* l : {" Partition analysis", ""}) t.push_back(l);
    t.push_back(count);
    t.push_back("");
    t.push_back(" Atom Name Segment Seg name");
    for (int a = 0; a < 2; ++a) {
        std::string row;
        PutRight(row, 16, 7, "1");
        PutRight(row, 34, 5, "1.0");
        PutRight(row, 39, 10, "0.25");
        t.push_back(row);
    }
    t.push_back("");
    t.push_back(" Seg Name  NAT Qsolute qsolvent");
    t.push_back(" ---");
    const char* names[3] = {"SEGA", "SEGB", "SEGC"};
    for (int k = 0; k < 3; ++k) {
        std::string r;
        PutRight(r, 1, 8, std::to_string(k + 1));
        // The number ends in column 8; this leaves column 9 blank, so the name starts in column
        // 10.
        r.resize(9, ' ');
        r += names[k];
        r.resize(18, ' ');
        // First column and width of each number. The fields adjoin, 23 + 8 = 31 up to column 115,
        // so a changed width shifts the fields after it.
        const int cols[8][2] = {{23, 8}, {31, 8}, {39, 14}, {53, 12}, {65, 12}, {77, 12}, {89, 12}, {101, 15}};
        for (const auto& c : cols) PutRight(r, c[0], c[1], "0.5");
        t.push_back(r);
    }
    t.push_back("");
    t.push_back(" solute dipole (x,y,z)");
    t.push_back(" ---");
    for (int k = 0; k < 3; ++k) {
        std::string r = "    1";
        // Ten fields of nine columns, from 18-26 to 99-107.
        for (int c = 18; c <= 99; c += 9) PutRight(r, c, 9, "0.1");
        t.push_back(r);
    }
    t.push_back("");
    t.push_back(" Segment pair properties");
    t.push_back("");
    t.push_back("");
    t.push_back("");
    // Segment numbers are held as doubles to share the row with the energies, and are cast back to
    // int when printed.
    const double pairs[3][9] = {{2, 1, 3.5, 1.2, -5, -1.5, 2, 0.5, -4},
                                {3, 1, 4.0, 1.4, 3, -3, -1, 0.25, 1.75},
                                {3, 2, 0, 0, 7, 1, 1, 1, 9}};
    // Entry k belongs to p[2 + k], as the first two values of a pair are its segment numbers.
    const int cols[7][2] = {{19, 7}, {26, 7}, {33, 9}, {42, 9}, {51, 9}, {60, 9}, {69, 9}};
    for (const auto& p : pairs) {
        std::string r;
        PutRight(r, 2, 8, std::to_string(int(p[0])));
        PutRight(r, 10, 8, std::to_string(int(p[1])));
        for (int k = 0; k < 7; ++k) PutRight(r, cols[k][0], cols[k][1], FormatFixed(p[2 + k], cols[k][1], 3));
        t.push_back(r);
    }
    t.push_back("");
    t.push_back(" EXECUTION OF GAMESS TERMINATED NORMALLY");
    return t;
}

}  // namespace vxtest
