#pragma once
// A session holding a good model (a two-model PDB) that files are dropped on,
// as the reader tests use it: what a drop said, and whether a refused one
// left the model and the files on disk as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "common/Text.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

namespace vxtest {

// Every file below `dir` with its size: what a refused load must not change.
inline std::set<std::pair<std::string, uintmax_t>> FilesBelow(const std::filesystem::path& dir) {
    std::set<std::pair<std::string, uintmax_t>> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files.emplace(e.path().string(), e.file_size());
    return files;
}

struct DropSession {
    TempDir home;
    vx::Session s{home.path()};
    vx::Molecule before;
    std::set<std::pair<std::string, uintmax_t>> files;
    size_t mark = 0;  // the worksheet's length before the last drop
    DropSession() {
        vx::WMDropFiles(s, {TestData("pdb_two_models.pdb").string()});
        before = s.Mol;
        files = FilesBelow(home.path());
    }
    // Drops `file`; the worksheet lines and message boxes of this drop alone
    // are kept apart from those before it.
    void Drop(const std::filesystem::path& file) {
        mark = s.log.Count();
        s.scripted().messages.clear();
        vx::WMDropFiles(s, {file.string()});
    }
    vx::StringList Since() const { return s.log.Since(mark); }
    // The worksheet lines of the last drop that hold "Warning".
    vx::StringList Warnings() const {
        vx::StringList w;
        for (const std::string& l : Since())
            if (vx::ContainsText(l, "Warning")) w.push_back(l);
        return w;
    }
    // The model's bonds: atom numbers from 1, the lower first, sorted.
    std::vector<std::pair<int, int>> Bonds() const {
        std::vector<std::pair<int, int>> b;
        for (int k = 0; k < s.Mol.BondCount; ++k) {
            const int i = s.Mol.BondList[0][size_t(k)], j = s.Mol.BondList[1][size_t(k)];
            b.emplace_back(std::min(i, j), std::max(i, j));
        }
        std::sort(b.begin(), b.end());
        return b;
    }
    // The model and the files on disk as they were.
    bool Kept() const { return s.Mol == before && FilesBelow(home.path()) == files; }
};

}  // namespace vxtest
