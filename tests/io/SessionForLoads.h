#pragma once
// What the load and save tests share: a session in a temporary folder whose
// loads reach the same steps as from the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "TestSupport.h"
#include "common/FileText.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

namespace vxtest {

// Files in `folder` whose names start with `prefix`; 0 for a missing folder.
inline int CountFiles(const std::filesystem::path& folder, const std::string& prefix) {
    int n = 0;
    if (std::filesystem::exists(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().starts_with(prefix)) ++n;
    return n;
}

// A line with each text starting at its column (from 1), blanks between.
inline std::string At(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string line;
    for (const auto& [col, text] : fields) {
        if (line.size() < size_t(col - 1)) line.resize(size_t(col - 1), ' ');
        line.replace(size_t(col - 1), text.size(), text);
    }
    return line;
}

struct SaveSession {
    TempDir home;
    vx::Session s{home.path()};
    SaveSession() {
        s.Menu.SetEnabled("SummarizeEnergyChangesDuring1", true);
        s.Menu.SetEnabled("IRCDataViewer1", false);
    }
    std::filesystem::path Write(const std::string& name, const vx::StringList& lines) {
        const std::filesystem::path p = home / name;
        EXPECT_TRUE(vx::SaveLines(p, lines));
        return p;
    }
    void Load(const std::filesystem::path& p) {
        s.Load.CurrentFileName = p.string();
        vx::SelectLoadEngine(s);
    }
    vx::StringList Read(const std::filesystem::path& p) {
        vx::StringList l;
        EXPECT_TRUE(vx::LoadLines(p, l));
        return l;
    }
};

}  // namespace vxtest
