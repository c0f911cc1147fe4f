#include "io/LoadFrame.h"

#include <exception>
#include <utility>

#include "app/Session.h"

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
    Session::DistanceWarningWindow Form123;
};

LoadFrame::LoadFrame(Session& s) : s_(s), kept_(std::make_unique<Kept>()) {
    Kept& k = *kept_;
    k.Mol = s.Mol;
    k.Menu = s.Menu;
    k.RawFileLines = s.RawFileLines;
    k.MainCaption = s.MainCaption;
    k.CaptionFileName = s.CaptionFileName;
    k.SaveFileName = s.SaveFileName;
    k.MissingResidueWarning = s.MissingResidueWarning;
    k.ShowDistanceWarningOnLoad = s.ShowDistanceWarningOnLoad;
    k.ShowHighlightOnLoad = s.ShowHighlightOnLoad;
    k.MultiFrameBonds = s.MultiFrameBonds;
    k.UseAltCoords = s.UseAltCoords;
    k.SafetyMode = s.SafetyMode;
    k.ModelLoaded = s.ModelLoaded;
    k.IsolatedAtomCount = s.IsolatedAtomCount;
    k.Form123 = s.Form123;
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
    s.RawFileLines = std::move(k.RawFileLines);
    s.MainCaption = std::move(k.MainCaption);
    s.CaptionFileName = std::move(k.CaptionFileName);
    s.SaveFileName = std::move(k.SaveFileName);
    s.MissingResidueWarning = k.MissingResidueWarning;
    s.ShowDistanceWarningOnLoad = k.ShowDistanceWarningOnLoad;
    s.ShowHighlightOnLoad = k.ShowHighlightOnLoad;
    s.MultiFrameBonds = k.MultiFrameBonds;
    s.UseAltCoords = k.UseAltCoords;
    s.SafetyMode = k.SafetyMode;
    s.ModelLoaded = k.ModelLoaded;
    s.IsolatedAtomCount = k.IsolatedAtomCount;
    s.Form123 = std::move(k.Form123);
    s.FormPaint();
}

}  // namespace vx
