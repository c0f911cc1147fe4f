#pragma once
// Open Babel's atom and bond counts of a file's first molecule, and that
// molecule itself (elements, coordinates, bonds), the yardstick of the reader
// tests.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "common/Text.h"

namespace vxtest {

struct ObCounts {
    int atoms = -1, bonds = -1;
};

// "title atoms bonds" on the first line of Open Babel's text output; -1 when
// it cannot read the file. `before` goes ahead of the file name ("-itxyz"),
// `after` right after it (read options: "-ab").
inline ObCounts OpenBabelCounts(const std::string& obabel, const TempDir& dir, const std::filesystem::path& file,
                                std::initializer_list<std::string> before = {},
                                std::initializer_list<std::string> after = {}) {
    const std::filesystem::path out = dir / "obabel.txt";
    std::error_code ec;
    std::filesystem::remove(out, ec);
    std::vector<std::string> args(before);
    args.push_back(file.string());
    args.insert(args.end(), after.begin(), after.end());
    for (std::string a : {std::string("-l"), std::string("1"), std::string("-otxt"),
                          std::string("--append"), std::string("atoms bonds"), std::string("---errorlevel"),
                          std::string("0"), std::string("-O"), out.string()})
        args.push_back(std::move(a));
    const auto r = vx::RunAndWait(obabel, args);
    ObCounts c;
    vx::StringList lines;
    if (!r.started || r.exitCode != 0 || !vx::LoadLines(out, lines) || lines.empty()) return c;
    std::istringstream words(lines[0]);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.size() >= 2) {
        c.atoms = vx::StrToIntDef(w[w.size() - 2], -1);
        c.bonds = vx::StrToIntDef(w.back(), -1);
    }
    return c;
}

// Open Babel's reading of a file's first molecule, written by it as a Molfile
// and read back here from its fixed columns: elements, coordinates (four
// decimals) and bonds (atom numbers from 1, the lower first, sorted). Empty
// when it cannot read the file.
struct ObMolecule {
    std::vector<std::string> Element;
    std::vector<double> X, Y, Z;
    std::vector<std::pair<int, int>> Bonds;
};

// Open Babel's output of a file's first molecule in `format` ("mol",
// "xyz"); no lines when it cannot read the file.
inline vx::StringList OpenBabelOutput(const std::string& obabel, const TempDir& dir, const std::filesystem::path& file,
                                      std::initializer_list<std::string> before, const std::string& format) {
    const std::filesystem::path out = dir / ("obabel." + format);
    std::error_code ec;
    std::filesystem::remove(out, ec);
    std::vector<std::string> args(before);
    args.push_back(file.string());
    for (const std::string& a : {std::string("-l"), std::string("1"), "-o" + format, std::string("---errorlevel"),
                                 std::string("0"), std::string("-O")})
        args.push_back(a);
    args.push_back(out.string());
    const auto r = vx::RunAndWait(obabel, args);
    vx::StringList lines;
    if (!r.started || r.exitCode != 0 || !vx::LoadLines(out, lines)) lines.clear();
    return lines;
}

inline ObMolecule OpenBabelMolecule(const std::string& obabel, const TempDir& dir, const std::filesystem::path& file,
                                    std::initializer_list<std::string> before = {}) {
    ObMolecule m;
    const vx::StringList lines = OpenBabelOutput(obabel, dir, file, before, "mol");
    if (lines.size() < 4) return m;
    const int atoms = vx::StrToIntDef(vx::Trim(vx::Col(lines[3], 1, 3)), 0);
    const int bonds = vx::StrToIntDef(vx::Trim(vx::Col(lines[3], 4, 6)), 0);
    for (int i = 0; i < atoms && 4 + size_t(i) < lines.size(); ++i) {
        const std::string& l = lines[4 + size_t(i)];
        m.X.push_back(vx::ParseFloat(vx::Col(l, 1, 10)).value_or(0));
        m.Y.push_back(vx::ParseFloat(vx::Col(l, 11, 20)).value_or(0));
        m.Z.push_back(vx::ParseFloat(vx::Col(l, 21, 30)).value_or(0));
        m.Element.push_back(vx::Trim(vx::Col(l, 32, 34)));
    }
    for (int b = 0; b < bonds && 4 + size_t(atoms + b) < lines.size(); ++b) {
        const std::string& l = lines[4 + size_t(atoms + b)];
        const int i = vx::StrToIntDef(vx::Trim(vx::Col(l, 1, 3)), 0), j = vx::StrToIntDef(vx::Trim(vx::Col(l, 4, 6)), 0);
        m.Bonds.emplace_back(std::min(i, j), std::max(i, j));
    }
    std::sort(m.Bonds.begin(), m.Bonds.end());
    return m;
}

// Open Babel's reading of a file's first molecule as element symbols and
// coordinates (its XYZ output, which holds any number of atoms), in its
// order; empty when it cannot read the file.
struct ObAtom {
    std::string Element;
    double X = 0, Y = 0, Z = 0;
};

inline std::vector<ObAtom> OpenBabelAtoms(const std::string& obabel, const TempDir& dir,
                                          const std::filesystem::path& file,
                                          std::initializer_list<std::string> before = {}) {
    std::vector<ObAtom> atoms;
    const vx::StringList lines = OpenBabelOutput(obabel, dir, file, before, "xyz");
    if (lines.size() < 2) return atoms;
    const int n = vx::StrToIntDef(vx::Trim(lines[0]), 0);
    for (int i = 0; i < n && 2 + size_t(i) < lines.size(); ++i) {
        std::istringstream words(lines[2 + size_t(i)]);
        ObAtom a;
        words >> a.Element >> a.X >> a.Y >> a.Z;
        atoms.push_back(a);
    }
    return atoms;
}

}  // namespace vxtest
