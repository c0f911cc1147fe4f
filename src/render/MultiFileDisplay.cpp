/*
 * Loads the listed files one after another through the session's load dispatch and freezes a copy
 * of the model for each in a numbered display slot. The slots and their open flags live in the
 * session, while the controller form holds the file list and the remembered window places. An open
 * window's place is read from its slot and a closed one's from DispPlacement, so places must be
 * collected or saved before the open flags are cleared. Closing the controller follows that order:
 * save, close the displays, enable the menu item.
 */
#include "render/MultiFileDisplay.h"

#include <algorithm>
#include <filesystem>

#include "session/Session.h"

namespace vx {

namespace {

// Button1 stays disabled for the length of "Load All and Show", whatever
// way it ends.
struct DisabledWhileLoading {
    explicit DisabledWhileLoading(bool& enabled) : enabled_(enabled) { enabled_ = false; }
    // Runs on the early return for a missing loader and on an exception too, so the button cannot
    // stay disabled.
    ~DisabledWhileLoading() { enabled_ = true; }
    // A copy would enable the button again when it is destroyed, while the loading still goes on.
    DisabledWhileLoading(const DisabledWhileLoading&) = delete;
    DisabledWhileLoading& operator=(const DisabledWhileLoading&) = delete;
    bool& enabled_;
};

std::string SectionOf(int n) { return "Disp" + std::to_string(n); }

// False means only that no loader is connected. The dispatch gives no result back, so true does
// not tell whether the file could be read.
bool RunLoadDispatch(Session& s) {
    if (!s.MultiFile.SelectLoadEngine) {
        s.log.Add("### Multi File ( in Drag-and-Drop Mode ) : no file loader is connected. ###");
        return false;
    }
    s.MultiFile.SelectLoadEngine(s);
    return true;
}

}  // namespace

// Defined here because destroying the unique_ptr needs the complete MultiFileForm, which the state
// header only declares.
MultiFileState::MultiFileState() = default;
MultiFileState::~MultiFileState() = default;

const std::array<DispRect, kMultiDispSlots>& DefaultDispPlacement() {
    // Each entry is top, left, width, height. Slots 1 to 8 fill four rows of two columns; slots 9
    // and 10 lie between the columns of the first two rows and overlap them.
    static const std::array<DispRect, kMultiDispSlots> places{{
        {5, 20, 180, 180},
        {5, 210, 180, 180},
        {185, 20, 180, 180},
        {185, 210, 180, 180},
        {365, 20, 180, 180},
        {365, 210, 180, 180},
        {545, 20, 180, 180},
        {545, 210, 180, 180},
        {5, 110, 180, 180},
        {185, 110, 180, 180},
    }};
    return places;
}

std::string DisplayFormName(int n) { return "Form" + std::to_string(89 + n); }

MultiFileForm::MultiFileForm(Session& s) : ses_(s) {}

void MultiFileForm::FormCreate() {
    const IniFile& ini = ses_.Ini(kMultiDispIni);
    for (int n = 1; n <= kMultiDispSlots; ++n) {
        const std::string sec = SectionOf(n);
        const DispRect& d = DefaultDispPlacement()[size_t(n - 1)];
        DispRect& p = DispPlacement[size_t(n - 1)];
        // Each key falls back on its own, so a section with only its _L entry takes the other
        // three values from the defaults.
        p.Top = ini.ReadInteger(sec, sec + "_T", d.Top);
        p.Left = ini.ReadInteger(sec, sec + "_L", d.Left);
        p.Width = ini.ReadInteger(sec, sec + "_W", d.Width);
        p.Height = ini.ReadInteger(sec, sec + "_H", d.Height);
    }
}

void MultiFileForm::WMDropFiles(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        // Checked before each append, so with 8 files listed a drop of 5 adds the first 2.
        // Duplicates are kept and take a slot each.
        if (ListBox1.size() >= size_t(kMultiDispSlots)) break;
        if (!p.empty()) ListBox1.push_back(p);
    }
}

void MultiFileForm::Button1Click() {
    DisabledWhileLoading busy(Button1Enabled);
    // Must come before CloseMultiDisplay, as it copies only the places of windows still flagged
    // open; OpenDisplay then reuses them.
    UpdatePositionSize();
    CloseMultiDisplay();
    const std::vector<std::string> files = ListBox1;  // a load cannot change the list under the loop
    for (size_t k = 0; k < files.size() && k < size_t(kMultiDispSlots); ++k) {
        ses_.Load.CurrentFileName = files[k];
        // The old displays are closed by now, so without a loader none stay open.
        if (!RunLoadDispatch(ses_)) return;
        if (k == 0) ses_.FormPaint();
        OpenDisplay(int(k) + 1);
    }
    ses_.FormPaint();
}

// Must run right after its file's load, since the snapshot copies the session's current model,
// which the next load replaces.
void MultiFileForm::OpenDisplay(int n) {
    MultiFileState& m = ses_.MultiFile;
    MultiDispSlot& slot = m.Slot(n);
    ++slot.Generation;
    slot.FName_M = ses_.Load.CurrentFileName;
    slot.Caption = std::filesystem::path(slot.FName_M).filename().string();
    slot.Place = DispPlacement[size_t(n - 1)];
    TakeSnapshot(slot.Snapshot, ses_.Mol, ses_.Elements, SnapRadius::Display);
    // Set after the slot is filled, so a window flagged open has its caption, place and copy
    // ready.
    m.MultiDispOpen[size_t(n - 1)] = true;
    ses_.ShowForm(DisplayFormName(n));
}

void MultiFileForm::Button2Click(const std::vector<int>& selectedRows) {
    // Rows are marked first and removed together, so the numbers keep their meaning: rows 0 and 2
    // of A, B, C leave B. Repeated or out-of-range rows do no harm.
    std::vector<bool> drop(ListBox1.size(), false);
    for (int r : selectedRows)
        if (r >= 0 && size_t(r) < drop.size()) drop[size_t(r)] = true;
    std::vector<std::string> kept;
    for (size_t i = 0; i < ListBox1.size(); ++i)
        if (!drop[i]) kept.push_back(ListBox1[i]);
    ListBox1 = std::move(kept);
}

void MultiFileForm::Button3Click() { FormClose(); }

void MultiFileForm::UpdatePositionSize() {
    const MultiFileState& m = ses_.MultiFile;
    for (int n = 1; n <= kMultiDispSlots; ++n)
        if (m.Open(n)) DispPlacement[size_t(n - 1)] = m.Slot(n).Place;
}

void MultiFileForm::CloseMultiDisplay() {
    for (bool& open : ses_.MultiFile.MultiDispOpen) open = false;
}

bool MultiFileForm::SavePositionSize() {
    IniFile& ini = ses_.Ini(kMultiDispIni);
    const MultiFileState& m = ses_.MultiFile;
    ini.BeginUpdate();
    for (int n = 1; n <= kMultiDispSlots; ++n) {
        const std::string sec = SectionOf(n);
        const DispRect& p = m.Open(n) ? m.Slot(n).Place : DispPlacement[size_t(n - 1)];
        ini.WriteInteger(sec, sec + "_T", p.Top);
        ini.WriteInteger(sec, sec + "_L", p.Left);
        ini.WriteInteger(sec, sec + "_W", p.Width);
        ini.WriteInteger(sec, sec + "_H", p.Height);
    }
    if (ini.EndUpdate()) return true;
    ses_.log.Add("Cannot write " + ini.FileName().string());
    return false;
}

void MultiFileForm::FormClose() {
    if (Closed) return;
    // Set before the work, so a repeated close neither saves nor enables the item again. A failed
    // save is logged and the close goes on.
    Closed = true;
    SavePositionSize();
    CloseMultiDisplay();
    ses_.Menu.SetEnabled(kMultiFileItem, true);
}

void LoadNewinMultiFileDragandDropMode1Click(Session& s) {
    if (s.MultiFile.Form89) return;
    s.MultiFile.Form89 = std::make_unique<MultiFileForm>(s);
    s.MultiFile.Form89->FormCreate();
    s.Menu.SetEnabled(kMultiFileItem, false);
}

void CloseMultiFileController(Session& s) {
    if (!s.MultiFile.Form89) return;
    // Form89 is already empty while FormClose runs; the form is freed when this function returns.
    auto form = std::move(s.MultiFile.Form89);
    form->FormClose();
}

void DisplayWindowClick(Session& s, int n) {
    // The range is tested first because Open indexes the array without a check.
    if (n < 1 || n > kMultiDispSlots || !s.MultiFile.Open(n)) return;
    s.Load.CurrentFileName = s.MultiFile.Slot(n).FName_M;
    RunLoadDispatch(s);
}

void DisplayWindowClose(Session& s, int n) {
    if (n >= 1 && n <= kMultiDispSlots) s.MultiFile.MultiDispOpen[size_t(n - 1)] = false;
}

}  // namespace vx
