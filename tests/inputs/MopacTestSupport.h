#pragma once
// What the MOPAC window tests share: a session in a temporary folder with a
// MOPAC folder of its own, a molecule loaded from XYZ text, and the window's
// form opened as Calculations > "MOPAC" opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "io/SessionForLoads.h"
#include "inputs/MopacForm.h"
#include "session/Session.h"

namespace vxtest {

struct MopacSession : SaveSession {
    std::filesystem::path mopac = home / "mopac folder";   // the executable
    std::filesystem::path job = home / "Jobs" / "MOPAC";  // where the jobs write

    MopacSession() {
        std::filesystem::create_directories(mopac);
        s.Set.MOPACBase = mopac.string();
        s.Menu.SetChecked("AutoCentering", false);
    }
    // Loads a structure written as `name` into the home folder.
    void LoadText(const std::string& name, const std::string& text) {
        const std::filesystem::path p = home / name;
        WriteText(p, text);
        Load(p);
    }
    void LoadWater() { LoadText("water.xyz", "3\nwater\nO 0 0 0\nH 0.957 0 0\nH -0.24 0.926 0\n"); }
    // A fake MOPAC in the MOPAC folder running `body`.
    void FakeMopac(const std::string& name, const std::string& body) {
        const std::filesystem::path exe = mopac / name;
        WriteText(exe, "#!/bin/bash\n" + body + "\n");
        std::filesystem::permissions(exe, std::filesystem::perms(0755));
        s.Set.MOPACExeName = name;
    }
    vx::MopacForm& Open() {
        vx::MOPACClick(s);
        EXPECT_TRUE(s.Outside.Form61);
        return *s.Outside.Form61;
    }
    vx::MopacForm& Form() { return *s.Outside.Form61; }
    bool Logged(const std::string& line) const { return s.log.Contains(line); }
    bool LoggedPart(const std::string& part) const {
        const auto& l = s.log.Lines();
        return std::any_of(l.begin(), l.end(), [&](const std::string& x) { return x.find(part) != std::string::npos; });
    }
};

}  // namespace vxtest
