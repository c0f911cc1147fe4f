#pragma once
// Open Babel's atom and bond counts of a file's first molecule, the yardstick
// of the reader tests.
#include <filesystem>
#include <initializer_list>
#include <sstream>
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

}  // namespace vxtest
