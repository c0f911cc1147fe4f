/*
 * Replays viewer frames from memory in place of loading their files again. Show stamps the file
 * and looks for a kept model with the same stamp and the same checked menu items. On a miss it
 * runs LoadPDB and copies the resulting session fields into a Model; on a hit it copies them back
 * and repeats the after-load steps. The two copy lists must stay matched: a field saved but not
 * restored, or the reverse, would make a cached frame differ from a loaded one.
 */
#include "results/viewers/FrameCache.h"

#include <filesystem>
#include <system_error>

#include "edit/EditModes.h"
#include "io/LoaderCommon.h"
#include "io/PdbLoader.h"
#include "model/BondRule.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

// What tells a file apart from an earlier version of it.
struct FrameFileStamp {
    uintmax_t Size = 0;
    std::filesystem::file_time_type Time{};
    bool operator==(const FrameFileStamp&) const = default;
};

namespace {

// A missing or unreadable file gives false instead of an exception, and Show then bypasses the
// cache. `out` may be half filled in that case.
bool StampOf(const std::string& file, FrameFileStamp& out) {
    std::error_code ec;
    out.Size = std::filesystem::file_size(file, ec);
    if (ec) return false;
    out.Time = std::filesystem::last_write_time(file, ec);
    return !ec;
}

// The checked items: the display modes and options a rebuild reads.
std::vector<bool> CheckedItems(const MenuState& menu) {
    // States are compared by position, so two lists match only if the menu has the same length and
    // order as well as the same checks.
    std::vector<bool> checked;
    checked.reserve(menu.Order().size());
    for (const std::string& name : menu.Order()) checked.push_back(menu.Checked(name));
    return checked;
}

}  // namespace

// What LoadPDB leaves of the file: the model and the load's own fields.
struct FrameCache::Model {
    FrameFileStamp Stamp;
    std::vector<bool> Modes;
    Molecule Mol;
    CompressedText RawFileLines;
    std::string MainCaption, CaptionFileName, SaveFileName, PdbFolder;
    bool MissingResidueWarning = false, MultiFrameBonds = false, UseAltCoords = false, SafetyMode = false;
    int IsolatedAtomCount = 0;
};

// Defined here because Model is incomplete in the header, and destroying the map's unique_ptr
// values needs the full type.
FrameCache::FrameCache() = default;
FrameCache::~FrameCache() = default;

void FrameCache::Clear() { models_.clear(); }

// LoadPDB receives only the session, so the caller must already have set the session up to load
// `file`, the name the result is stored under.
void FrameCache::Show(Session& s, const std::string& file) {
    FrameFileStamp stamp;
    // Taken before the load: if the file changes while being read, the kept stamp is the older one
    // and the next Show loads again.
    const bool stamped = StampOf(file, stamp);
    if (!s.Rebuild.QuietReload || !stamped) {
        LoadPDB(s);
        return;
    }
    auto it = models_.find(file);
    if (it == models_.end() || !(it->second->Stamp == stamp) || it->second->Modes != CheckedItems(s.Menu)) {
        if (it != models_.end()) models_.erase(it);
        const long committed = s.Load.CommittedLoads;
        LoadPDB(s);
        if (s.Load.CommittedLoads == committed) return;  // refused: nothing to keep
        auto m = std::make_unique<Model>();
        m->Stamp = stamp;
        // Read after the load, so a check the load itself changes is part of what the next Show
        // compares with.
        m->Modes = CheckedItems(s.Menu);
        m->Mol = s.Mol;
        m->RawFileLines = s.Load.RawFileLines;
        m->MainCaption = s.Load.MainCaption;
        m->CaptionFileName = s.Load.CaptionFileName;
        m->SaveFileName = s.Load.SaveFileName;
        m->PdbFolder = s.Set.PDB;
        m->MissingResidueWarning = s.Rebuild.MissingResidueWarning;
        m->MultiFrameBonds = s.Rebuild.MultiFrameBonds;
        m->UseAltCoords = s.Load.UseAltCoords;
        m->SafetyMode = s.Rebuild.SafetyMode;
        m->IsolatedAtomCount = s.Rebuild.IsolatedAtomCount;
        // emplace leaves an existing key untouched, which is why the outdated entry was erased
        // before loading.
        models_.emplace(file, std::move(m));
        return;
    }
    // The steps of a quiet LoadPDB of the file, with the model it built.
    const Model& m = *it->second;
    ++Hits;
    s.Load.ShowHighlightOnLoad = false;
    ClearDistanceWarning(s);
    s.Set.PDB = m.PdbFolder;
    ClearBeforeConvert(s);
    CloseLSV(s);
    // The kept model goes in after the clearing calls above, so they cannot wipe it.
    s.Mol = m.Mol;
    s.Load.RawFileLines = m.RawFileLines;
    s.Load.MainCaption = m.MainCaption;
    s.Load.CaptionFileName = m.CaptionFileName;
    s.Load.SaveFileName = m.SaveFileName;
    s.Rebuild.MissingResidueWarning = m.MissingResidueWarning;
    s.Rebuild.MultiFrameBonds = m.MultiFrameBonds;
    s.Load.UseAltCoords = m.UseAltCoords;
    s.Rebuild.SafetyMode = m.SafetyMode;
    s.Rebuild.IsolatedAtomCount = m.IsolatedAtomCount;
    s.Rebuild.ModelLoaded = true;
    // A new build: whatever keeps work by the model's build number redoes it.
    s.Rebuild.ModelBuild = ++s.Rebuild.Builds;
    // A hit counts as a committed load too, so code that compares this counter, as Show does, sees
    // success.
    ++s.Load.CommittedLoads;
    // Follows the new build number and the restored model, tying the raw lines to both.
    s.Load.RawFileModelBuild = s.Rebuild.ModelBuild;
    s.Load.RawFileAtoms = s.Mol.MaxAtmNum;
    s.FormPaint();  // the rebuild's picture

    s.Rebuild.ShowDistanceWarningOnLoad = false;
    ResetProperties(s);
    ResetEditButtons(s);
    s.Menu.SetChecked("AlignFourAtoms1", false);
    ResetPreviousMolecule(s);
    BindSaveToLoadedFile(s, file);
    if (s.Menu.Enabled("SummarizeEnergyChangesDuring1") && !s.Menu.Enabled("IRCDataViewer1") &&
        !s.Mol.ResSeqPDB.empty()) {
        s.Menu.SetEnabled("HighlightPDBResidue", true);
        s.log.Add(std::string(87, '-'));
        s.log.Add("FMO Menu >> PDB Utilities >>");
        s.log.Add("Residue Sequence Viewer : Enabled");
    }
    CheckExternalPrograms(s);
}

}  // namespace vx
