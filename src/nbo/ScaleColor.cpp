/*
 * Edits one NEDA level colour at a time on plain form state, without touching a widget. Opening
 * copies a level from the shared PAALevelColor array into three bar positions, bar moves rebuild
 * the preview, and the apply step writes the mix back to the array. The tmp copies that cancelling
 * returns to change here only after a successful save, so colours applied just for the session can
 * still be undone.
 */
#include "nbo/ScaleColor.h"

#include <algorithm>
#include <optional>

#include "common/IniFile.h"
#include "nbo/ProbeResultScaling.h"
#include "nbo/ProbeResultState.h"
#include "session/Session.h"

namespace vx {

namespace {

// The level named by `curr` (1 .. 12), 0 for any other text.
int ScaleColorLevel(const std::string& curr) {
    const std::optional<int> n = RangedInt(curr, 1, 12);
    return n ? *n : 0;
}

}  // namespace

void ScaleColorOpen(ProbeResultState& p, int level) {
    if (level < 1 || level > 12) return;
    ScaleColorForm& f = p.Form147;
    const int c = p.PAALevelColor[size_t(level - 1)];
    f.Label1 = NedaLevelTitles()[size_t(level - 1)];
    f.Panel1 = c;
    f.R = ProbeRed(c);
    f.G = ProbeGreen(c);
    f.B = ProbeBlue(c);
    const std::array<int, 3> rgb = {f.R, f.G, f.B};
    // Each call rebuilds Panel1 from all three bars, so the preview still mixes in the previous
    // level's bars until the third call.
    for (int k = 0; k < 3; ++k) ScaleColorBarChange(f, k, rgb[size_t(k)]);
    f.curr = IntToStr(level);
    f.Visible = true;
}

void ScaleColorBarChange(ScaleColorForm& f, int bar, int position) {
    if (bar < 0 || bar > 2) return;
    f.ScrollBar[size_t(bar)] = std::clamp(position, 0, 255);
    f.Label567[size_t(bar)] = IntToStr(f.ScrollBar[size_t(bar)]);
    f.Panel1 = ProbeColorOf(f.ScrollBar[0], f.ScrollBar[1], f.ScrollBar[2]);
}

void ScaleColorCheckBox1Click(ScaleColorForm& f, bool checked) {
    f.CheckBox1 = checked;
    f.Button1Caption = checked ? "Apply and Save" : "Temporarily Apply";
}

bool ScaleColorButton1Click(Session& s) {
    ProbeResultState& p = s.ProbeResults;
    ScaleColorForm& f = p.Form147;
    // Text outside 1 to 12, such as the empty curr before a first opening, gives 0 and leaves the
    // colours as they are.
    if (const int level = ScaleColorLevel(f.curr))
        p.PAALevelColor[size_t(level - 1)] = ProbeColorOf(f.ScrollBar[0], f.ScrollBar[1], f.ScrollBar[2]);
    bool written = true;
    if (f.CheckBox1) {
        IniFile& ini = s.Ini("NBONEDA.ini");
        ini.BeginUpdate();
        // All twelve levels are written, so colours applied earlier for the session are saved too;
        // level 3 gives section Color3 with ncl3_R, ncl3_G and ncl3_B.
        for (int level = 1; level <= 12; ++level) {
            const std::string section = "Color" + IntToStr(level), stem = "ncl" + IntToStr(level);
            const int c = p.PAALevelColor[size_t(level - 1)];
            ini.WriteInteger(section, stem + "_R", ProbeRed(c));
            ini.WriteInteger(section, stem + "_G", ProbeGreen(c));
            ini.WriteInteger(section, stem + "_B", ProbeBlue(c));
        }
        written = ini.EndUpdate();
        if (written) {
            f.tmp = p.PAALevelColor;
            f.Visible = false;
        } else {
            s.prompt().Message("NBONEDA.ini could not be written; the colours are applied for this session only.");
        }
    }
    s.FormPaint();
    return written;
}

void ScaleColorButton2Click(Session& s) {
    ProbeResultState& p = s.ProbeResults;
    p.PAALevelColor = p.Form147.tmp;
    p.Form147.Visible = false;
}

}  // namespace vx
