#include "io/LoadFrame.h"

#include <exception>
#include <utility>

#include "model/BondRule.h"
#include "session/Session.h"

namespace vx {

// Everything a load may change before it knows whether the file is good.
struct LoadFrame::Kept {
    Molecule Mol;
    MenuState Menu;
    CompressedText RawFileLines;
    std::string MainCaption, CaptionFileName, SaveFileName;
    bool MissingResidueWarning = false, ShowDistanceWarningOnLoad = false, ShowHighlightOnLoad = false;
    bool MultiFrameBonds = false, UseAltCoords = false, SafetyMode = false, ModelLoaded = false;
    int IsolatedAtomCount = 0;
    long ModelBuild = 0;
    RebuildState::DistanceWarningWindow Form123;

    // Calls f(live, saved) for every field above but the menu, whose states
    // are put back by the menu itself.
    template <class F>
    void EachField(Session& s, F&& f) {
        f(s.Mol, Mol);
        f(s.Load.RawFileLines, RawFileLines);
        f(s.Load.MainCaption, MainCaption);
        f(s.Load.CaptionFileName, CaptionFileName);
        f(s.Load.SaveFileName, SaveFileName);
        f(s.Rebuild.MissingResidueWarning, MissingResidueWarning);
        f(s.Rebuild.ShowDistanceWarningOnLoad, ShowDistanceWarningOnLoad);
        f(s.Load.ShowHighlightOnLoad, ShowHighlightOnLoad);
        f(s.Rebuild.MultiFrameBonds, MultiFrameBonds);
        f(s.Load.UseAltCoords, UseAltCoords);
        f(s.Rebuild.SafetyMode, SafetyMode);
        f(s.Rebuild.ModelLoaded, ModelLoaded);
        f(s.Rebuild.IsolatedAtomCount, IsolatedAtomCount);
        f(s.Rebuild.ModelBuild, ModelBuild);
        f(s.Rebuild.Form123, Form123);
    }
};

LoadFrame::LoadFrame(Session& s, Text text) : s_(s), kept_(std::make_unique<Kept>()) {
    kept_->Menu = s.Menu;
    if (text == Text::Refilled) {
        // The large lists move aside first; the copy below then takes them empty.
        Molecule& m = s.Mol;
        PackedLines records = std::move(m.PdbRecordList);
        StringList atoms = std::move(m.AtomRecordList), conect = std::move(m.ConectStrings);
        CompressedText raw = std::move(s.Load.RawFileLines);
        m.PdbRecordList.clear();
        m.AtomRecordList.clear();
        m.ConectStrings.clear();
        s.Load.RawFileLines.clear();
        kept_->EachField(s, [](const auto& live, auto& saved) { saved = live; });
        kept_->Mol.PdbRecordList = std::move(records);
        kept_->Mol.AtomRecordList = std::move(atoms);
        kept_->Mol.ConectStrings = std::move(conect);
        kept_->RawFileLines = std::move(raw);
    } else {
        kept_->EachField(s, [](const auto& live, auto& saved) { saved = live; });
    }
    // Every load starts without the previous molecule's distance warning; a
    // refused load puts it back with the rest.
    ClearDistanceWarning(s);
}

LoadFrame::~LoadFrame() {
    if (kept_) PutBack();
}

void LoadFrame::Commit() {
    if (kept_) ++s_.Load.CommittedLoads;
    // A new model: the file it came from is its own (a save's reload sets it again).
    s_.Load.AtomRecordSource.clear();
    kept_.reset();
}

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
    s_.Menu.RestoreStates(kept->Menu);
    kept->EachField(s_, [](auto& live, auto& saved) { live = std::move(saved); });
    s_.FormPaint();
}

}  // namespace vx
