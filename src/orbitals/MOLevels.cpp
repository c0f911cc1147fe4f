/*
 * Turns the ascending orbital energies of one spin set into pixel rows and sideways offsets, then
 * paints them and writes them as a PostScript page from that stored diagram. ShowLoadedLevels
 * takes the energies of a read, sets the range and scale and builds the first diagram. Later
 * changes of range or scale update MaxEV, MinEV and fac and rebuild through MakeLevelDiagram,
 * while painting and saving only read the result. The energies live in the session, so the
 * handlers that need them take it as an argument.
 */
#include "orbitals/MOLevels.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/Prompts.h"
#include "common/FileText.h"
#include "io/LoadState.h"
#include "session/Session.h"

namespace vx {

namespace {

// A row in pixels, rounded half to even; kept far inside int for any energy
// and scale (such a row lies far outside the box and the page anyway).
int Row(double v) {
    // Converting a double outside the range of int is undefined, so the value is clamped first.
    // The limit also leaves room for later sums: two rows at opposite limits differ by
    // 2,000,000,000, and adding 200 still fits a 32-bit int.
    constexpr double kLimit = 1e9;
    // A NaN fails every comparison, so the clamp would let it through to the conversion.
    if (std::isnan(v)) return 0;
    return int(Round(std::clamp(v, -kLimit, kLimit)));
}

const StringList kBottomItems{"-0.1", "-0.2", "-0.3", "-0.4", "-0.5", "-0.6", "-0.7", "-0.8", "-0.9", "-1.0",
                              "-2.0", "-3.0", "-4.0", "-5.0", "-6.0", "-7.0", "-8.0", "-9.0", "-10.0", "Min"};
const StringList kTopItems{"Max", "10.0", "9.0", "8.0", "7.0", "6.0", "5.0", "4.0", "3.0", "2.0",
                           "1.0", "0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"};
// Both defaults count from 0 in the lists above. ShowLoadedLevels sets MinEV and MaxEV to the same
// two values, so these must change together.
constexpr int kBottomDefault = 9;  // "-1.0"
constexpr int kTopDefault = 10;    // "1.0"

// The text inside a PostScript string: "(", ")" and "\" escaped.
std::string PostScriptText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string MoveLine(int x, int y, const char* op) { return IntToStr(x) + "   " + IntToStr(y) + "  " + op; }

}  // namespace

void BuildLevelDiagram(const std::vector<double>& e, double maxEV, double minEV, double fac, LevelDiagram& d) {
    const size_t n = e.size();
    d.Levels.resize(n);
    d.offX.assign(n, 0);
    // Higher energies get smaller rows. With maxEV 1.0 and fac 250, an energy of -0.5 lands on row
    // 375.
    for (size_t i = 0; i < n; ++i) d.Levels[i] = Row((maxEV - e[i]) * fac);
    // Compares neighbours, not the ends of a group: 0, 0.00008 and 0.00016 form one group of three
    // although the ends lie 0.00016 apart. It reads e[k + 1], so each call first checks that this
    // index exists.
    auto degenerate = [&](size_t k) { return e[k + 1] - e[k] < kDegenerateGap; };
    // Each pass places one whole group and jumps past it. A run of five close levels therefore
    // becomes a group of four and a single level, which keeps offset 0.
    for (size_t j = 0; j < n;) {
        if (j + 1 >= n || !degenerate(j)) {
            j += 1;
        } else if (j + 2 < n && degenerate(j + 1)) {
            if (j + 3 < n && degenerate(j + 2)) {
                // Neighbours in a group stand at least 55 apart, so their 50-pixel lines never
                // touch.
                d.offX[j] = -85, d.offX[j + 1] = -28, d.offX[j + 2] = 28, d.offX[j + 3] = 85;
                j += 4;
            } else {
                d.offX[j] = -55, d.offX[j + 1] = 0, d.offX[j + 2] = 55;
                j += 3;
            }
        } else {
            d.offX[j] = -30, d.offX[j + 1] = 30;
            j += 2;
        }
    }
    d.ZeroLevel = Row(maxEV * fac);
    d.MinLevel = Row((maxEV - minEV) * fac);
    d.MaxLevel = 0;
}

// An index outside the items, such as -1, is stored as given and empties the text. No change
// handler runs, so the caller has to set the range itself.
void RangeBox::Choose(int index) {
    ItemIndex = index;
    Text = index >= 0 && size_t(index) < Items.size() ? Items[size_t(index)] : std::string();
}

MOLevelsForm::MOLevelsForm(Spin spin)
    : Which(spin),
      Caption(spin == Spin::Alpha ? "Alpha MO Levels" : "Beta MO Levels"),
      Background(spin == Spin::Alpha ? kAlphaLevelsBackground : kBetaLevelsBackground),
      Label7(spin == Spin::Alpha ? "Alpha" : "Beta"),
      DesignLeft(spin == Spin::Alpha ? 161 : 408) {
    ComboBox1.Items = kBottomItems;
    ComboBox1.Choose(kBottomDefault);
    ComboBox2.Items = kTopItems;
    ComboBox2.Choose(kTopDefault);
}

std::vector<double>& MOLevelsForm::List(Session& s) const {
    return Which == Spin::Alpha ? s.Orbitals.MOLevelEnergy : s.Orbitals.MOLevelEnergyBeta;
}
const std::vector<double>& MOLevelsForm::List(const Session& s) const {
    return Which == Spin::Alpha ? s.Orbitals.MOLevelEnergy : s.Orbitals.MOLevelEnergyBeta;
}

const char* MOLevelsForm::MenuItem() const {
    return Which == Spin::Alpha ? "GaussianMOLevelsGraphicalViewer1" : "GAMESSGaussianMOLevelsGraphicalViewerBeta1";
}

// MaxEV, MinEV and fac must be set before this call. MOLevelsOK is what lets FillDisplayList draw,
// and it is set even when the list is empty.
void MOLevelsForm::MakeLevelDiagram(const Session& s) {
    BuildLevelDiagram(List(s), MaxEV, MinEV, fac, Diagram);
    MOLevelsOK = true;
    Button4Enabled = true;
}

void MOLevelsForm::MoveScrollBar1(const Session& s, int position) {
    if (ScrollBar1.SetPosition(position)) ScrollBar1Change(s);
}
void MOLevelsForm::MoveScrollBar2(const Session& s, int position) {
    if (ScrollBar2.SetPosition(position)) ScrollBar2Change(s);
}
void MOLevelsForm::MoveScrollBar3(int position) {
    if (ScrollBar3.SetPosition(position)) ScrollBar3Change();
}

void MOLevelsForm::ScrollBar1Change(const Session& s) {
    const std::vector<double>& list = List(s);
    const int p = ScrollBar1.Position;
    // A number beyond the list (a window that has read nothing) shows no energy.
    Edit1 = p >= 1 && size_t(p) <= list.size() ? FloatToStr(list[size_t(p - 1)]) : std::string();
    Edit2 = IntToStr(p);
}

void MOLevelsForm::ScrollBar2Change(const Session& s) {
    const int p = ScrollBar2.Position;
    Edit4 = IntToStr(p);
    // Without a range (top not above bottom) no finite scale exists.
    if (!(MaxEV > MinEV)) return;
    // The bar gives the height of the whole range in pixels. Position 500 with CheckBox1 ticked
    // means 5000 pixels, so a range from -1.0 to 1.0 gets fac 2500.
    const double pixels = CheckBox1 ? 10.0 * p : CheckBox2 ? 100.0 * p : double(p);
    fac = pixels / (MaxEV - MinEV);
    MakeLevelDiagram(s);
}

void MOLevelsForm::ScrollBar3Change() {
    Edit5 = IntToStr(ScrollBar3.Position);
    // The shift is added only when the spans are made, so the diagram needs no rebuild; the
    // PostScript page does not use it.
    offY = ScrollBar3.Position;
}

// Ticking one box clears the other, so at most one factor applies. The scale itself changes the
// next time ScrollBar2Change runs.
void MOLevelsForm::CheckBox1Click(bool checked) {
    CheckBox1 = checked;
    if (checked) CheckBox2 = false;
}
void MOLevelsForm::CheckBox2Click(bool checked) {
    CheckBox2 = checked;
    if (checked) CheckBox1 = false;
}

namespace {

// The range end a box's text gives: the list's entry for its word, else the
// text as a number; nothing for a text that is neither.
std::optional<double> RangeValue(const std::vector<double>& list, std::string_view text, std::string_view word,
                                 bool last) {
    if (text == word) {
        // front() and back() are undefined on an empty vector.
        if (list.empty()) return std::nullopt;
        return last ? list.back() : list.front();
    }
    std::optional<double> v = ParseFloat(Trim(text));
    // An infinite end could pass the caller's comparison and would make fac 0.
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

void SyncItem(RangeBox& box, std::string_view text) {
    box.Text = std::string(text);
    const auto it = std::find(box.Items.begin(), box.Items.end(), box.Text);
    box.ItemIndex = it == box.Items.end() ? -1 : int(it - box.Items.begin());
}

}  // namespace

void MOLevelsForm::ComboBox1Change(const Session& s, std::string_view text) {
    SyncItem(ComboBox1, text);
    const std::optional<double> v = RangeValue(List(s), text, "Min", false);
    // Equal ends would divide by zero below, so the top must be strictly greater. With the top at
    // 1.0, a bottom of -0.5 gives fac 333.33 and puts -0.5 on row 500.
    if (!v || !(MaxEV > *v)) return;
    MinEV = *v;
    fac = 500.0 / (MaxEV - MinEV);
    MakeLevelDiagram(s);
}

void MOLevelsForm::ComboBox2Change(const Session& s, std::string_view text) {
    SyncItem(ComboBox2, text);
    const std::optional<double> v = RangeValue(List(s), text, "Max", true);
    if (!v || !(*v > MinEV)) return;
    MaxEV = *v;
    fac = 500.0 / (MaxEV - MinEV);
    MakeLevelDiagram(s);
}

void MOLevelsForm::ShowLoadedLevels(Session& s, std::vector<double>&& levels, int homo) {
    std::vector<double>& list = List(s);
    list = std::move(levels);
    ScrollBar1.Enabled = true;
    ScrollBar1.Min = 1;
    // An empty list still gives a maximum of 1, so it never falls below the minimum.
    ScrollBar1.Max = std::max(int(list.size()), 1);
    ScrollBar1.SetPosition(homo);
    Edit2Hint = "HOMO: #" + IntToStr(ScrollBar1.Position);
    ScrollBar2.Enabled = true;
    ScrollBar3.Enabled = true;
    MinEV = -1.0;
    MaxEV = 1.0;
    ComboBox1.Choose(kBottomDefault);
    ComboBox2.Choose(kTopDefault);
    fac = 500.0 / (MaxEV - MinEV);
    MakeLevelDiagram(s);
    // Called directly because SetPosition above does not fill the edit boxes, and the energy must
    // be refreshed even if the new HOMO has the same number as the old selection.
    ScrollBar1Change(s);
}

void MOLevelsForm::FillDisplayList(const Session& s, std::vector<LevelSpan>& out) const {
    out.clear();
    if (!MOLevelsOK) return;
    const LevelDiagram& d = Diagram;
    // The diagram was built from the list; a list changed since (the other
    // window's reader does not touch it, but be safe) draws what both hold.
    const size_t n = std::min({List(s).size(), d.Levels.size(), d.offX.size()});
    // Room for the level lines, two red marks, 93 dots of the zero line and 56 dashes for each end
    // of the range.
    out.reserve(n + 2 + 93 + 2 * 56);
    for (size_t i = 0; i < n; ++i) out.push_back({70 + d.offX[i], d.Levels[i] + offY, 50, kLevelBlack});
    const int p = ScrollBar1.Position;
    if (p >= 1 && size_t(p) <= n) {
        const int y = d.Levels[size_t(p - 1)] + offY;
        // The two marks cover columns 3 to 64 and 125 to 186, on either side of a single level at
        // 70 to 119.
        out.push_back({3, y, 62, kLevelRed});
        out.push_back({125, y, 62, kLevelRed});
    }
    for (int k = 0; k <= 92; ++k) out.push_back({3 * k + 1, d.ZeroLevel + offY, 1, kLevelBlue});
    for (int k = 0; k <= 55; ++k) out.push_back({5 * k + 1, d.MinLevel + offY, 2, kLevelLime});
    for (int k = 0; k <= 55; ++k) out.push_back({5 * k + 1, d.MaxLevel + offY, 2, kLevelAqua});
}

std::vector<LevelSpan> MOLevelsForm::DisplayList(const Session& s) const {
    std::vector<LevelSpan> out;
    FillDisplayList(s, out);
    return out;
}

StringList MOLevelsForm::PostScriptLines() const {
    const LevelDiagram& d = Diagram;
    const size_t n = std::min(d.Levels.size(), d.offX.size());
    StringList out;
    out.reserve(n + 422);
    out.push_back(std::string("%! ") + ProgramTitle);
    out.push_back("gsave");
    out.push_back("/Times-Roman findfont");
    out.push_back("12 scalefont setfont");
    out.push_back("");
    for (size_t i = 0; i < n; ++i) {
        // PostScript's y axis points up, so rows are flipped: the bottom of the range sits at 200
        // and higher energies lie above it. With MinLevel 500, row 375 becomes y 325.
        const int y = d.MinLevel - d.Levels[i] + 200;
        out.push_back(MoveLine(d.offX[i] + 120, y, "moveto") + "     " + MoveLine(d.offX[i] + 170, y, "lineto"));
    }
    out.push_back("     ");
    const int y0 = d.MinLevel - d.ZeroLevel + 200;
    for (int k = 0; k <= 92; ++k) {
        out.push_back(MoveLine(3 * k + 1, y0, "moveto"));
        out.push_back(MoveLine(3 * k + 2, y0, "lineto"));
    }
    // The text starts at the current point, which the last lineto left at the right end of the
    // line, so each label must directly follow its line.
    out.push_back("( 0.0) show");
    auto dashes = [&](int y) {
        for (int k = 0; k <= 55; ++k) {
            out.push_back(MoveLine(5 * k + 1, y, "moveto"));
            out.push_back(MoveLine(5 * k + 3, y, "lineto"));
        }
    };
    dashes(200);
    out.push_back("( " + PostScriptText(ComboBox1.Text) + ") show");
    dashes(d.MinLevel - d.MaxLevel + 200);
    out.push_back("( " + PostScriptText(ComboBox2.Text) + ") show");
    // One stroke paints the path gathered from all the moveto and lineto pairs, so it has to come
    // before showpage.
    out.push_back("stroke");
    out.push_back("showpage");
    out.push_back("grestore");
    return out;
}

void MOLevelsForm::Button4Click(Session& s) {
    const std::string path = SaveFileNameAskingOverwrite(s.prompt(), "Save MO Levels Diagram As PostScript File",
                                                         "PostScript file ( *.ps )|*.ps", "MOLevels", "ps");
    if (path.empty()) return;
    if (!SaveLines(path, PostScriptLines())) s.log.Add("Warning: The file cannot be written : " + path);
}

void MOLevelsForm::FormClose(Session& s) { s.Menu.SetEnabled(MenuItem(), true); }

void MOLevelsForm::Button2Click(Session& s) {
    FormClose(s);
    // Only a mark: the object stays in the session until ReleaseMOLevelsForm resets it, and the
    // mark keeps that function from running FormClose again.
    Closed = true;
}

// Returns null when no window is held. The pointer refers into the session and is invalid once
// ReleaseMOLevelsForm has run.
MOLevelsForm* HeldMOLevelsForm(Session& s, Spin spin) {
    std::optional<MOLevelsForm>& held = spin == Spin::Alpha ? s.Orbitals.Form40 : s.Orbitals.Form88;
    return held ? &*held : nullptr;
}

MOLevelsForm& OpenMOLevelsForm(Session& s, Spin spin) {
    std::optional<MOLevelsForm>& held = spin == Spin::Alpha ? s.Orbitals.Form40 : s.Orbitals.Form88;
    // A window already held comes back with its range, diagram and bars untouched.
    if (!held) {
        held.emplace(spin);
        held->ScrollBar1.Enabled = false;
        held->ScrollBar2.Enabled = false;
        held->ScrollBar3.Enabled = false;
        held->ScrollBar3.Min = -1000;
        held->ScrollBar3.Max = 500;
    }
    return *held;
}

void ReleaseMOLevelsForm(Session& s, Spin spin) {
    std::optional<MOLevelsForm>& held = spin == Spin::Alpha ? s.Orbitals.Form40 : s.Orbitals.Form88;
    if (held && !held->Closed) held->FormClose(s);
    held.reset();
}

}  // namespace vx
