#pragma once
// What the load and save tests share: a session in a temporary folder whose
// loads reach the same steps as from the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "common/FileText.h"
#include "io/LoadDispatch.h"
#include "session/Session.h"

namespace vxtest {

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
