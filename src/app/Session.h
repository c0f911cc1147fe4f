#pragma once
// One running program's state: the molecule, the settings and element tables,
// the view, the menu items, the worksheet log and the prompt service. Core
// functions take what they use from here by reference; tests build as many
// independent sessions as they like.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/MenuState.h"
#include "app/Settings.h"
#include "common/IniFile.h"
#include "common/Log.h"
#include "common/Prompts.h"
#include "model/Elements.h"
#include "model/Molecule.h"
#include "render/SceneState.h"
#include "render/ViewState.h"

namespace vx {

inline constexpr const char* ProgramTitle = "Vexil 25.1.2.64";

struct Session {
    explicit Session(std::filesystem::path appFolder = {}, Prompts* prompts = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::filesystem::path AppFolder;  // program folder: settings files and work folders
    std::filesystem::path CurrentFolder;  // where verbose debug files are written
    std::string CurrentFileName;      // the structure file a loader reads

    Molecule Mol;
    Settings Set;
    ElementTable Elements;
    ViewState View;
    MenuState Menu;
    Log log;

    // The prompt service; a session without one answers from its own script.
    Prompts& prompt() { return prompts_ ? *prompts_ : scripted_; }
    ScriptedPrompts& scripted() { return scripted_; }
    void SetPrompts(Prompts* p) { prompts_ = p; }

    // Asks the main view to repaint (TMainForm.FormPaint); tests count calls.
    std::function<void()> RepaintRequest;
    int RepaintCount = 0;
    void FormPaint() {
        ++RepaintCount;
        if (RepaintRequest) RepaintRequest();
    }

    // What the scene renderer reads of other windows' marks.
    SceneState Scene;

    bool Verbose() const { return Menu.Checked("Verbose1"); }

    // The settings files, opened on AppFolder.
    IniFile& Ini(const std::string& fileName);

private:
    Prompts* prompts_ = nullptr;
    ScriptedPrompts scripted_;
    std::map<std::string, std::unique_ptr<IniFile>> inis_;
};

}  // namespace vx
