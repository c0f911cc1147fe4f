/*
 * Runs the slots of the MO multi display: their window rectangles, open flags, picture names and
 * clicks, all held in the session so that they outlive the viewer. Creating the form loads the
 * stored rectangles. While a thumbnail is open its own rectangle is the current one, and
 * UpdatePositionSize or SavePositionSize picks it up by the slot's open flag. Slot numbers run
 * from 1 in the interface and from 0 in the arrays. The thumbnails share one snapshot of the
 * model, renewed by the main view's repaint count.
 */
#include "orbitals/MultiMODisplay.h"

#include <filesystem>

#include "common/IniFile.h"
#include "common/Text.h"
#include "orbitals/CubeMOViewer.h"
#include "render/DisplaySnapshot.h"
#include "session/Session.h"

namespace vx {

// A slot's lobes, caption, rectangle and open flag are all indexed by the same n - 1, so the
// arrays must agree in length.
static_assert(kMOThumbnails == kMultiMOSlots, "one thumbnail per lobe slot");

namespace {

// The section name is also the prefix of its keys: slot 3 reads and writes "MO3_T" in section
// "MO3".
std::string Section(int n) { return "MO" + std::to_string(n); }

bool ValidSlot(int n) { return n >= 1 && n <= kMOThumbnails; }

}  // namespace

const std::array<ThumbRect, kMOThumbnails>& DefaultMultiMOPlacement() {
    // Two columns of four (left 20 and 210), a column at 115 over the same
    // rows, and the top and bottom rows further right.
    static const std::array<ThumbRect, kMOThumbnails> places{{
        {5, 20, 180, 180},   {5, 210, 180, 180},   {185, 20, 180, 180},  {185, 210, 180, 180},
        {365, 20, 180, 180}, {365, 210, 180, 180}, {545, 20, 180, 180},  {545, 210, 180, 180},
        {5, 400, 180, 180},  {5, 590, 180, 180},   {5, 780, 180, 180},   {545, 400, 180, 180},
        {545, 590, 180, 180}, {545, 780, 180, 180}, {5, 115, 180, 180},  {185, 115, 180, 180},
        {365, 115, 180, 180}, {545, 115, 180, 180}, {5, 490, 180, 180},  {5, 680, 180, 180},
    }};
    return places;
}

std::string ThumbnailFormName(int n) { return "Form" + std::to_string(63 + n); }

void MultiMOFormCreate(Session& s, CubeMOViewer& f) {
    // Only the last extension goes: "run.v2.log" gives "run.v2_MO".
    f.Edit7 = std::filesystem::path(s.Load.CurrentFileName).replace_extension().string() + "_MO";
    const IniFile& ini = s.Ini(kMultiMOIni);
    for (int n = 1; n <= kMOThumbnails; ++n) {
        const std::string sec = Section(n);
        const ThumbRect& d = DefaultMultiMOPlacement()[size_t(n - 1)];
        ThumbRect& p = s.Orbitals.MultiMOPlacement[size_t(n - 1)];
        // Each value falls back on its own default, so a file that holds only some keys still
        // gives a complete rectangle.
        p.Top = ini.ReadInteger(sec, sec + "_T", d.Top);
        p.Left = ini.ReadInteger(sec, sec + "_L", d.Left);
        p.Width = ini.ReadInteger(sec, sec + "_W", d.Width);
        p.Height = ini.ReadInteger(sec, sec + "_H", d.Height);
    }
}

void UpdatePositionSize(Session& s) {
    OrbitalState& o = s.Orbitals;
    // Closed slots keep their stored rectangle, because the Place of a closed thumbnail is only
    // where its last window stood.
    for (size_t k = 0; k < size_t(kMOThumbnails); ++k)
        if (s.Scene.MultiMOOpen[k]) o.MultiMOPlacement[k] = o.MultiMOThumbs[k].Place;
}

// Only the flags change. Window positions are not stored here, so UpdatePositionSize has to run
// first if moves and resizes are to be kept.
void CloseMultiDisplay(Session& s) { s.Scene.MultiMOOpen.fill(false); }

bool SavePositionSize(Session& s) {
    IniFile& ini = s.Ini(kMultiMOIni);
    const OrbitalState& o = s.Orbitals;
    ini.BeginUpdate();
    for (int n = 1; n <= kMOThumbnails; ++n) {
        const std::string sec = Section(n);
        const size_t k = size_t(n - 1);
        // The flag decides the source, so saving has to come before the flags are cleared to catch
        // the windows' latest positions.
        const ThumbRect& p = s.Scene.MultiMOOpen[k] ? o.MultiMOThumbs[k].Place : o.MultiMOPlacement[k];
        ini.WriteInteger(sec, sec + "_T", p.Top);
        ini.WriteInteger(sec, sec + "_L", p.Left);
        ini.WriteInteger(sec, sec + "_W", p.Width);
        ini.WriteInteger(sec, sec + "_H", p.Height);
    }
    if (ini.EndUpdate()) return true;
    s.log.Add("Cannot write " + ini.FileName().string());
    return false;
}

bool MultiMOBaseName(std::string_view edit6, std::string& base) {
    std::string b = Trim(edit6);
    if (b.empty()) b = kDefaultMOBaseName;
    // The test for ".." refuses it anywhere in the name, so "a..b" fails too. On refusal `base`
    // keeps its old value.
    if (b.find('/') != std::string::npos || b.find('\\') != std::string::npos || b.find("..") != std::string::npos)
        return false;
    base = std::move(b);
    return true;
}

std::string MultiMOPictureFile(const std::string& folder, const std::string& base, const std::string& item,
                               bool png) {
    // Nothing is put between base and item: "MO_" and "12" give "MO_12.png".
    return folder + "/" + base + item + (png ? ".png" : ".bmp");
}

std::string BadBaseNameMessage(std::string_view edit6) {
    return "Base File Name \"" + Trim(edit6) +
           "\" is not a file name: it may not hold \"/\", \"\\\" or \"..\". No picture was saved.";
}

void MOThumbnailClick(Session& s, int n) {
    if (!ValidSlot(n)) return;
    // Lobes and caption are in place before FormPaint, so the repaint already shows the chosen
    // orbital.
    s.Scene.Lobes.CopyFrom(s.Scene.MultiMOLobes[size_t(n - 1)]);
    s.Load.MainCaption = s.Orbitals.MultiMOThumbs[size_t(n - 1)].Caption;
    s.FormPaint();
}

void MOThumbnailClose(Session& s, int n) {
    if (ValidSlot(n)) s.Scene.MultiMOOpen[size_t(n - 1)] = false;
}

bool MOThumbnailCurrent(const Session& s, int n, int generation) {
    // A slot can be open again with a newer window; the generation tells that window from a
    // leftover of an earlier opening.
    return ValidSlot(n) && s.Scene.MultiMOOpen[size_t(n - 1)] &&
           s.Orbitals.MultiMOThumbs[size_t(n - 1)].Generation == generation;
}

const DisplaySnapshot* MOThumbnailModel(Session& s) {
    CubeMOViewer* f = HeldCubeMOViewer(s);
    if (!f || f->Closed) return nullptr;
    // Every change of the model repaints the main view, so one copy per
    // repaint serves all twenty windows; the copy's storage is reused.
    if (f->ThumbnailModelPaint != s.RepaintCount || f->ThumbnailModel.SnapAtomCount != s.Mol.MaxAtmNum) {
        TakeSnapshot(f->ThumbnailModel, s.Mol, s.Elements, SnapRadius::Display);
        // Marks the copy as belonging to this repaint; without it each call would take a new
        // snapshot.
        f->ThumbnailModelPaint = s.RepaintCount;
    }
    return &f->ThumbnailModel;
}

}  // namespace vx
