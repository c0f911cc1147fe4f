/*
 * Works out which text each atom carries and keeps the label settings that its menu commands and
 * properties window edit. Three flags choose the text: one for site labels in the molecule, and
 * two for numbers and symbols in the scene, which may be on together. The click handlers keep site
 * labels exclusive of the other two and copy each flag to its menu check before repainting. The
 * properties window takes a backup on opening, writes changes straight into the session, and puts
 * the backup back on cancel.
 */
#include "render/Labels.h"

#include <algorithm>
#include <cmath>

#include "session/Session.h"
#include "common/Text.h"
#include "render/Overlays.h"

namespace vx {

bool AtomLabelsShown(const Session& s) {
    return s.Mol.ShowSiteLabels || s.Scene.ShowAtomNumbers || s.Scene.ShowAtomSymbols;
}

std::string AtomLabelText(const Session& s, int i) {
    const Molecule& m = s.Mol;
    if (i < 0) return {};
    const size_t k = size_t(i);
    // Each text array may be shorter than the atom count, so an index past its end gives an empty
    // string instead of a read out of bounds.
    auto element = [&]() { return k < m.AtomElement.size() ? m.AtomElement[k].str() : std::string(); };
    auto number = [&]() { return k < m.AtomSerial.size() ? IntToStr(m.AtomSerial[k]) : std::string(); };
    // Site labels are tested first and win over the other two flags. An atom without one gets an
    // empty text, with no fallback to its element or number.
    if (m.ShowSiteLabels) return k < m.AtomSiteLabel.size() ? m.AtomSiteLabel[k] : std::string();
    if (s.Scene.ShowAtomNumbers && s.Scene.ShowAtomSymbols) return element() + number();
    if (s.Scene.ShowAtomNumbers) return number();
    if (s.Scene.ShowAtomSymbols) return element();
    return {};
}

std::vector<std::string> AtomLabelTexts(const Session& s) {
    const Molecule& m = s.Mol;
    // The result has one entry per atom even while labels are off, so it can be indexed by atom in
    // either case.
    std::vector<std::string> out(size_t(std::max(0, m.MaxAtmNum)));
    if (!AtomLabelsShown(s)) return out;
    for (int i = 0; i < m.MaxAtmNum; ++i)
        if (size_t(i) < m.AtomVisible.size() && m.AtomVisible[size_t(i)]) out[size_t(i)] = AtomLabelText(s, i);
    return out;
}

std::string VertexLabelText(int k) { return IntToStr(k + 1); }

// Decodes one character per step. The bytes C3 85 give (3 << 6) | 5 = 0xC5, one glyph; CE B1 give
// 0x3B1, of which the low byte B1 is kept.
std::vector<unsigned char> LabelGlyphCodes(std::string_view t) {
    std::vector<unsigned char> out;
    out.reserve(t.size());
    size_t i = 0;
    while (i < t.size()) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        int len = 0;
        unsigned cp = 0;
        // Lead bytes C0, C1 and those above F4 never occur in valid UTF-8, so they leave len at 0.
        // So does plain ASCII, which then takes the single-byte branch below.
        if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07u;
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = len > 0 && i + size_t(len) <= t.size();
        for (int j = 1; ok && j < len; ++j) {
            const unsigned char d = static_cast<unsigned char>(t[i + size_t(j)]);
            if ((d & 0xC0u) != 0x80u) ok = false;
            else cp = (cp << 6) | (d & 0x3Fu);
        }
        if (ok) {
            out.push_back(static_cast<unsigned char>(cp & 0xFFu));
            i += size_t(len);
        } else {
            // Only the lead byte is consumed, so the bytes after a broken sequence are each
            // examined afresh.
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

namespace {

void SiteLabelsOff(Session& s) {
    s.Mol.ShowSiteLabels = false;
    s.Menu.SetChecked("ShowatomsitelabelofCIF1", false);
}

}  // namespace

void SetNumericLabels(Session& s, bool on) {
    s.Scene.ShowAtomNumbers = on;
    s.Menu.SetChecked("ShowAtomNumber1", on);
    // AtomLabelText prefers site labels, so leaving them on would hide the numbers just switched
    // on.
    if (on) SiteLabelsOff(s);
}

void ShowAtomNumber1Click(Session& s) {
    SetNumericLabels(s, !s.Scene.ShowAtomNumbers);
    s.FormPaint();
}

void ShowAtomSymbols1Click(Session& s) {
    s.Scene.ShowAtomSymbols = !s.Scene.ShowAtomSymbols;
    s.Menu.SetChecked("ShowAtomSymbols1", s.Scene.ShowAtomSymbols);
    if (s.Scene.ShowAtomSymbols) SiteLabelsOff(s);
    s.FormPaint();
}

void ShowatomsitelabelofCIF1Click(Session& s) {
    s.Mol.ShowSiteLabels = !s.Mol.ShowSiteLabels;
    s.Menu.SetChecked("ShowatomsitelabelofCIF1", s.Mol.ShowSiteLabels);
    if (s.Mol.ShowSiteLabels) {
        s.Scene.ShowAtomNumbers = false;
        s.Scene.ShowAtomSymbols = false;
        s.Menu.SetChecked("ShowAtomNumber1", false);
        s.Menu.SetChecked("ShowAtomSymbols1", false);
    }
    s.FormPaint();
}

// ---- "Label Properties" ---------------------------------------------------------

namespace {

double* LabelSetting(Settings& t, int bar) {
    switch (bar) {
        case 1: return &t.Label.LB_Red;
        case 2: return &t.Label.LB_Green;
        case 3: return &t.Label.LB_Blue;
        case 4: return &t.Label.LB_dX;
        case 5: return &t.Label.LB_dY;
        case 6: return &t.Label.LB_dZ;
        case 7: return &t.Label.LB_Size;
        default: return nullptr;
    }
}

// Replaces the whole selection rather than adding to it. Both ends are inclusive and are clipped
// to the existing atoms; hi below lo leaves no atom labelled.
void SetVisibleRange(Molecule& m, int lo, int hi) {
    m.AtomVisible.assign(size_t(std::max(0, m.MaxAtmNum)), false);
    for (int i = std::max(lo, 0); i <= hi && i < m.MaxAtmNum; ++i) m.AtomVisible[size_t(i)] = true;
}

}  // namespace

LabelPropertiesBackup LabelPropertiesOpen(Session& s) {
    LabelPropertiesBackup b;
    const Settings& t = s.Set;
    b.Label = t.Label;
    const Molecule& m = s.Mol;
    // The visibility array may be shorter or longer than the atom count, so the scan stops at the
    // smaller of the two.
    const int n = std::min<int>(m.MaxAtmNum, int(m.AtomVisible.size()));
    for (int i = 0; i < n; ++i) {
        if (!m.AtomVisible[size_t(i)]) continue;
        if (!b.AnyLabelled) b.tmpL = i;
        b.tmpH = i;
        b.AnyLabelled = true;
    }
    s.Menu.SetEnabled("LabelProperties1", false);
    return b;
}

int LabelBarMin(int bar) { return bar >= 4 && bar <= 6 ? -100 : 0; }
int LabelBarMax(int) { return 100; }

double LabelBarValue(const Session& s, int bar) {
    const Settings& t = s.Set;
    const double values[7] = {t.Label.LB_Red, t.Label.LB_Green, t.Label.LB_Blue, t.Label.LB_dX, t.Label.LB_dY, t.Label.LB_dZ, t.Label.LB_Size};
    return bar >= 1 && bar <= 7 ? values[bar - 1] : 0.0;
}

int LabelBarPosition(const Session& s, int bar) { return BarPositionOf(LabelBarValue(s, bar)); }

// Bar 4 at -25 stores -0.25 and returns that value as text, while bar 1 at 50 stores 0.5 and
// returns "50". An unknown bar changes nothing and does not repaint.
std::string LabelBarChanged(Session& s, int bar, int position) {
    double* v = LabelSetting(s.Set, bar);
    if (!v) return {};
    *v = position / 100.0;
    s.FormPaint();
    return bar <= 3 ? IntToStr(position) : FloatToStr(*v);
}

bool SetLabelRange(Session& s, const std::string& from, const std::string& to) {
    // Both texts are parsed before anything is touched, so one bad entry leaves the old range
    // whole. "5" and "2" label indexes 1 to 4.
    const auto a = ParseInt(Trim(from)), b = ParseInt(Trim(to));
    if (!a || !b) return false;
    // Atom numbers lo..hi are indexes lo - 1 .. hi - 1.
    SetVisibleRange(s.Mol, std::min(*a, *b) - 1, std::max(*a, *b) - 1);
    s.FormPaint();
    return true;
}

void LabelPropertiesCancel(Session& s, const LabelPropertiesBackup& b) {
    Settings& t = s.Set;
    t.Label = b.Label;
    if (b.AnyLabelled) SetVisibleRange(s.Mol, b.tmpL, b.tmpH);
    else SetVisibleRange(s.Mol, 0, -1);
    LabelPropertiesClosed(s);
    s.FormPaint();
}

void LabelPropertiesClosed(Session& s) { s.Menu.SetEnabled("LabelProperties1", true); }

}  // namespace vx
