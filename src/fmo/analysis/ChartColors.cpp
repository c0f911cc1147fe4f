/*
 * Builds one table of chart colour keys on first use and runs the colour dialog and its ini
 * storage from it. ChartColorState starts from the table's defaults, and ReadChartColors then
 * replaces one family at a time with the stored values. Color holds what is in force and Backup
 * what Cancel goes back to; the first is indexed by table position, the second by the key's own
 * Backup number. OpenColorDialog has to set the bars and the key before a button handler runs,
 * because both handlers work on that state.
 */
#include "fmo/analysis/ChartColors.h"

#include <string>

#include "common/IniFile.h"
#include "common/Text.h"

namespace vx {

namespace {

struct Rgb {
    int R, G, B;
};

// Variable names, sections and stems are built once into this storage so the
// table can hand out plain pointers.
struct KeyTable {
    std::array<ChartColorKey, kChartColorCount> Keys{};
    std::array<std::string, kChartColorCount * 4> Text;
    int n = 0;

    // Rows are appended in call order, and that order is the index used for Color, so moving an
    // Add call shifts the keys after it.
    void Add(std::string key, std::string var, std::string section, std::string stem, Rgb d, const char* form,
             int panel, std::string label, int backup, ColorFamily family) {
        // Row n owns the four slots from 4n on: row 2 uses Text[8] to Text[11].
        std::string* t = &Text[size_t(n) * 4];
        t[0] = std::move(key);
        t[1] = std::move(var);
        t[2] = std::move(section);
        t[3] = std::move(stem);
        labels[size_t(n)] = std::move(label);
        // The pointers are taken only after the strings sit in their slots, since assigning to a
        // string may change where its characters lie.
        Keys[size_t(n)] = {t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(), d.R, d.G, d.B, form, panel,
                           labels[size_t(n)].c_str(), backup, family};
        ++n;
    }
    std::array<std::string, kChartColorCount> labels;
};

KeyTable BuildKeys() {
    KeyTable t;
    const Rgb piedaP[9] = {{255, 0, 0},     {233, 0, 230},   {109, 255, 0},   {255, 109, 0},  {142, 0, 0},
                           {244, 255, 153}, {255, 204, 51},  {255, 204, 255}, {255, 204, 255}};
    const Rgb piedaM[9] = {{0, 0, 255},     {0, 106, 135},   {0, 226, 255},   {58, 84, 4},    {0, 0, 109},
                           {215, 226, 211}, {156, 204, 51},  {204, 204, 255}, {204, 204, 255}};
    const char* piedaLabel[9] = {"Etot", "Ees", "Eex", "Ect + mix", "Edisp", "CT amount", "Gsol", "Ebs", "Erc"};
    const int piedaPanel[9] = {2, 4, 6, 8, 10, 12, 16, 18, 18};
    // Plus and minus rows alternate, but the backups hold all nine plus colours first. For n = 3,
    // m = 1 the key "3M" gets table index 5, panel 6 + 1 = 7 and backup 9 + 3 - 1 = 11.
    for (int n = 1; n <= 9; ++n) {
        const std::string d = std::to_string(n);
        for (int m = 0; m < 2; ++m) {
            const std::string pm = m == 0 ? "P" : "M";
            t.Add(d + pm, "ChartColor" + d + pm, "Color" + d, "cl" + d + pm, m == 0 ? piedaP[n - 1] : piedaM[n - 1],
                  "Form110", piedaPanel[n - 1] + m,
                  std::string(piedaLabel[n - 1]) + (m == 0 ? " (Positive)" : " (Negative)"), m * 9 + n - 1,
                  ColorFamily::Pieda);
        }
    }
    const char* paLabel[5] = {"E", "EES", "EDI", "E_es", "Enones"};
    // These rows reuse the first five PIEDA defaults. Their variables are numbered straight
    // through, so k = 3, m = 1 gives key "PA_3M" with PAChartColor6 and panel 7. Backup -1 keeps
    // them out of saving and restoring.
    for (int k = 1; k <= 5; ++k) {
        const std::string d = std::to_string(k);
        for (int m = 0; m < 2; ++m) {
            const std::string pm = m == 0 ? "P" : "M";
            t.Add("PA_" + d + pm, "PAChartColor" + std::to_string(2 * k - 1 + m), "PA_Color" + d, "PA_cl" + d + pm,
                  m == 0 ? piedaP[k - 1] : piedaM[k - 1], "Form159", 2 * k + m,
                  std::string(paLabel[k - 1]) + (m == 0 ? " (Positive)" : " (Negative)"), -1,
                  ColorFamily::PartitionAnalysis);
        }
    }
    struct Level {
        const char *key, *var, *section, *stem;
        Rgb d;
        int panel;
        const char* label;
        int backup;
    };
    // The rows run from the highest level down, while the backup slots 18 to 23 climb from LP1 to
    // LP6. The names are spelled out because they follow no single pattern: L0 has section "LP0"
    // but stem "clL0".
    const Level levels[13] = {
        {"LP6", "LevelColorP6", "LP6", "clLP6", {190, 0, 45}, 13, "Over Level +5", 18 + 5},
        {"LP5", "LevelColorP5", "LP5", "clLP5", {190, 0, 45}, 1, "Level +5", 18 + 4},
        {"LP4", "LevelColorP4", "LP4", "clLP4", {255, 0, 255}, 2, "Level +4", 18 + 3},
        {"LP3", "LevelColorP3", "LP3", "clLP3", {255, 0, 0}, 3, "Level +3", 18 + 2},
        {"LP2", "LevelColorP2", "LP2", "clLP2", {255, 180, 0}, 4, "Level +2", 18 + 1},
        {"LP1", "LevelColorP1", "LP1", "clLP1", {255, 255, 205}, 5, "Level +1", 18},
        {"L0", "LevelColor0", "LP0", "clL0", {255, 255, 255}, 11, "Level 0", 24},
        {"LM1", "LevelColorM1", "LM1", "clLM1", {200, 255, 200}, 6, "Level -1", 25},
        {"LM2", "LevelColorM2", "LM2", "clLM2", {100, 190, 0}, 7, "Level -2", 26},
        {"LM3", "LevelColorM3", "LM3", "clLM3", {0, 190, 255}, 8, "Level -3", 27},
        {"LM4", "LevelColorM4", "LM4", "clLM4", {0, 0, 255}, 9, "Level -4", 28},
        {"LM5", "LevelColorM5", "LM5", "clLM5", {0, 0, 120}, 10, "Level -5", 29},
        {"LM6", "LevelColorM6", "LM6", "clLM6", {0, 0, 120}, 14, "Under Level -5", 30},
    };
    for (const Level& l : levels)
        t.Add(l.key, l.var, l.section, l.stem, l.d, "Form118", l.panel, l.label, l.backup, ColorFamily::Level);
    const Rgb solvP[11] = {{255, 0, 0},   {233, 0, 230},   {109, 255, 0},   {255, 109, 0}, {142, 0, 0}, {244, 255, 153},
                           {255, 204, 51}, {255, 128, 128}, {255, 204, 255}, {0, 113, 0},  {255, 0, 255}};
    const Rgb solvM[11] = {{0, 0, 255},    {0, 106, 135},   {0, 226, 255},   {58, 84, 4}, {0, 0, 109}, {215, 226, 211},
                           {156, 204, 51}, {160, 208, 208}, {156, 255, 255}, {22, 22, 0}, {153, 0, 255}};
    const char* solvLabel[11] = {"Surf_Cav", "Disp / Rep", "Surf_Es", "Cover", "Q_Cav", "Eps_Eff",
                                 "Ges",      "Gcav",       "Gdisp",   "Grep",  "Gsol"};
    // Backups continue after the levels, at 31: "s2M" gets 31 + 11 + 2 - 1 = 43 and panel 5. The
    // last, "s11M", gets 52, the final slot of kChartColorBackups.
    for (int n = 1; n <= 11; ++n) {
        const std::string d = std::to_string(n);
        for (int m = 0; m < 2; ++m) {
            const std::string pm = m == 0 ? "P" : "M";
            t.Add("s" + d + pm, "SolvChartColor" + d + pm, "sColor" + d, "scl" + d + pm,
                  m == 0 ? solvP[n - 1] : solvM[n - 1], "Form142", 2 * n + m,
                  std::string(solvLabel[n - 1]) + (m == 0 ? " (Positive)" : " (Negative)"), 31 + m * 11 + n - 1,
                  ColorFamily::Solvation);
        }
    }
    return t;
}

// The static is built during the first call and lives until the program ends, so callers may hold
// references to the keys.
const KeyTable& Table() {
    static const KeyTable t = BuildKeys();
    return t;
}


}  // namespace

const std::array<ChartColorKey, kChartColorCount>& ChartColorKeys() { return Table().Keys; }

// Compares text, not pointers, in a linear scan: "1M" gives 1 and "PA_1P" gives 18. Test for -1
// before using the result as an index.
int ChartColorIndex(std::string_view key) {
    const auto& k = ChartColorKeys();
    for (int i = 0; i < kChartColorCount; ++i)
        if (key == k[size_t(i)].Key) return i;
    return -1;
}

ChartColorState::ChartColorState() {
    const auto& k = ChartColorKeys();
    for (size_t i = 0; i < k.size(); ++i) {
        // For example, the default 255, 109, 0 of "4P" becomes 255 + 256 * 109 = 28159.
        Color[i] = ComposeColor(k[i].R, k[i].G, k[i].B);
        if (k[i].Backup >= 0) Backup[size_t(k[i].Backup)] = Color[i];
    }
}

// Keys of other families keep their colours and backups, so each family needs its own call.
void ReadChartColors(const IniFile& ini, ColorFamily family, ChartColorState& c) {
    const auto& keys = ChartColorKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const ChartColorKey& k = keys[i];
        if (k.Family != family) continue;
        const std::string stem = k.Stem;
        // ComposeColor masks each component instead of clamping it: a stored 300 becomes 44 and -1
        // becomes 255.
        c.Color[i] = ComposeColor(ini.ReadInteger(k.Section, stem + "_R", k.R), ini.ReadInteger(k.Section, stem + "_G", k.G),
                                  ini.ReadInteger(k.Section, stem + "_B", k.B));
        if (k.Backup >= 0) c.Backup[size_t(k.Backup)] = c.Color[i];
    }
}

void OpenColorDialog(ChartColorState& c, const std::string& caption, const std::string& label, int color,
                     const std::string& key) {
    c.Caption = caption;
    c.Label1 = label;
    c.Panel1 = color;
    c.R = RedOf(color);
    c.G = GreenOf(color);
    c.B = BlueOf(color);
    // Each call recomputes the preview from all three bars, so it may mix in the previous colour
    // until the third call has run.
    ColorScrollBarChange(c, 0, c.R);
    ColorScrollBarChange(c, 1, c.G);
    ColorScrollBarChange(c, 2, c.B);
    c.Label567 = {IntToStr(c.R), IntToStr(c.G), IntToStr(c.B)};
    c.curr = key;
    c.Visible = true;
}

// An unknown bar is ignored and the position is clamped, so 300 becomes 255. The components R, G
// and B keep the colour the dialog was opened with.
void ColorScrollBarChange(ChartColorState& c, int bar, int position) {
    if (bar < 0 || bar > 2) return;
    position = position < 0 ? 0 : position > 255 ? 255 : position;
    c.ScrollBar[size_t(bar)] = position;
    c.Label567[size_t(bar)] = IntToStr(position);
    c.Panel1 = ComposeColor(c.ScrollBar[0], c.ScrollBar[1], c.ScrollBar[2]);
}

void ColorCheckBox1Click(ChartColorState& c, bool checked) {
    c.CheckBox1 = checked;
    c.Button1Caption = checked ? "Apply and Save" : "Temporarily Apply";
}

namespace {

// Uses find because indexing the map would add an empty entry for a window that does not exist.
void SetSwatch(ChartColorState& c, const ChartColorKey& k, int color) {
    auto it = c.Swatches.find(k.SwatchForm);
    if (it != c.Swatches.end() && it->second) it->second(k.SwatchPanel, color);
}

}  // namespace

// Takes the colour from the bars. A key not in the table changes no colour, yet saving and
// repainting still go ahead.
bool ColorButton1Click(ChartColorState& c, IniFile& ini) {
    const int color = ComposeColor(c.ScrollBar[0], c.ScrollBar[1], c.ScrollBar[2]);
    const int i = ChartColorIndex(c.curr);
    if (i >= 0) {
        c.Color[size_t(i)] = color;
        SetSwatch(c, ChartColorKeys()[size_t(i)], color);
    }
    bool written = true;
    if (c.CheckBox1) {
        ini.BeginUpdate();
        // Writes each colour that has a backup, not just the edited one, so colours applied
        // temporarily under other keys are saved too.
        for (size_t j = 0; j < ChartColorKeys().size(); ++j) {
            const ChartColorKey& k = ChartColorKeys()[j];
            if (k.Backup < 0) continue;
            const std::string stem = k.Stem;
            ini.WriteInteger(k.Section, stem + "_R", RedOf(c.Color[j]));
            ini.WriteInteger(k.Section, stem + "_G", GreenOf(c.Color[j]));
            ini.WriteInteger(k.Section, stem + "_B", BlueOf(c.Color[j]));
            c.Backup[size_t(k.Backup)] = c.Color[j];
        }
        written = ini.EndUpdate();
        // Hidden only after saving; a temporary apply leaves the dialog open and the backups
        // untouched, so Cancel can still undo it.
        c.Visible = false;
    }
    if (c.RepaintCharts) c.RepaintCharts();
    return written;
}

// Puts back all colours that have a backup, since several keys may have been applied since the
// last save or read. Repainting comes last so the charts draw the restored values.
void ColorButton2Click(ChartColorState& c) {
    const auto& keys = ChartColorKeys();
    for (size_t j = 0; j < keys.size(); ++j)
        if (keys[j].Backup >= 0) c.Color[j] = c.Backup[size_t(keys[j].Backup)];
    const int i = ChartColorIndex(c.curr);
    if (i >= 0 && keys[size_t(i)].Backup >= 0) SetSwatch(c, keys[size_t(i)], c.Color[size_t(i)]);
    c.Visible = false;
    if (c.RepaintCharts) c.RepaintCharts();
}

}  // namespace vx
