#include "io/LoadFrame.h"

#include <exception>
#include <utility>

#include "session/Session.h"

namespace vx {

// Everything a load may change before it knows whether the file is good.
struct LoadFrame::Kept {
    Molecule Mol;
    MenuState Menu;
    StringList RawFileLines;
    std::string MainCaption, CaptionFileName, SaveFileName;
    bool MissingResidueWarning = false, ShowDistanceWarningOnLoad = false, ShowHighlightOnLoad = false;
    bool MultiFrameBonds = false, UseAltCoords = false, SafetyMode = false, ModelLoaded = false;
    int IsolatedAtomCount = 0;
    RebuildState::DistanceWarningWindow Form123;
};

LoadFrame::LoadFrame(Session& s) : s_(s), kept_(std::make_unique<Kept>()) {
    Kept& k = *kept_;
    k.Mol = s.Mol;
    k.Menu = s.Menu;
    k.RawFileLines = s.Load.RawFileLines;
    k.MainCaption = s.Load.MainCaption;
    k.CaptionFileName = s.Load.CaptionFileName;
    k.SaveFileName = s.Load.SaveFileName;
    k.MissingResidueWarning = s.Rebuild.MissingResidueWarning;
    k.ShowDistanceWarningOnLoad = s.Rebuild.ShowDistanceWarningOnLoad;
    k.ShowHighlightOnLoad = s.Load.ShowHighlightOnLoad;
    k.MultiFrameBonds = s.Rebuild.MultiFrameBonds;
    k.UseAltCoords = s.Load.UseAltCoords;
    k.SafetyMode = s.Rebuild.SafetyMode;
    k.ModelLoaded = s.Rebuild.ModelLoaded;
    k.IsolatedAtomCount = s.Rebuild.IsolatedAtomCount;
    k.Form123 = s.Rebuild.Form123;
}

LoadFrame::~LoadFrame() {
    if (kept_) PutBack();
}

void LoadFrame::Commit() { kept_.reset(); }

void LoadFrame::Refuse(const std::string& why) {
    if (!why.empty()) s_.log.Add(why);
    if (kept_) PutBack();
}

bool LoadFrame::RunLoadStep(const std::function<void()>& step, const std::string& why) {
    if (!kept_) return false;
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Refuse(why + " (" + e.what() + ")");
    } catch (...) {
        Refuse(why);
    }
    return false;
}

void LoadFrame::PutBack() {
    std::unique_ptr<Kept> kept = std::move(kept_);
    Kept& k = *kept;
    Session& s = s_;
    s.Mol = std::move(k.Mol);
    s.Menu.RestoreStates(k.Menu);
    s.Load.RawFileLines = std::move(k.RawFileLines);
    s.Load.MainCaption = std::move(k.MainCaption);
    s.Load.CaptionFileName = std::move(k.CaptionFileName);
    s.Load.SaveFileName = std::move(k.SaveFileName);
    s.Rebuild.MissingResidueWarning = k.MissingResidueWarning;
    s.Rebuild.ShowDistanceWarningOnLoad = k.ShowDistanceWarningOnLoad;
    s.Load.ShowHighlightOnLoad = k.ShowHighlightOnLoad;
    s.Rebuild.MultiFrameBonds = k.MultiFrameBonds;
    s.Load.UseAltCoords = k.UseAltCoords;
    s.Rebuild.SafetyMode = k.SafetyMode;
    s.Rebuild.ModelLoaded = k.ModelLoaded;
    s.Rebuild.IsolatedAtomCount = k.IsolatedAtomCount;
    s.Rebuild.Form123 = std::move(k.Form123);
    s.FormPaint();
}

}  // namespace vx
