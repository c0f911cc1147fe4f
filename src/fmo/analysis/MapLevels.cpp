/*
 * Turns the shared record of predefined map levels into INI keys and back. Set numbers index three
 * things at once: the names, the default sets and the record's own sets, so the three must stay in
 * one order. Reading starts from the defaults and overwrites key by key; saving walks the shorter
 * list kSavedSets inside one BeginUpdate and EndUpdate pair. An editor touches the place of its
 * own window and no other, chosen by TopKey and LeftKey.
 */
#include "fmo/analysis/MapLevels.h"

#include <cmath>

#include "common/IniFile.h"
#include "common/Text.h"

namespace vx {

const char* LevelSetName(int set) {
    static const char* const names[kLevelSetCount] = {"Tot", "Ees", "Eex", "Ectmix", "Edisp", "Gsol", "Ebs",
                                                      "Erc", "Q",   "R",   "EEE",    "dDV",   "DeltaQ"};
    return set >= 0 && set < kLevelSetCount ? names[set] : "";
}

// An empty name gives -1 as well, because the names inside the range are all non-empty.
int LevelSetOf(const std::string& name) {
    for (int s = 0; s < kLevelSetCount; ++s)
        if (name == LevelSetName(s)) return s;
    return -1;
}

std::array<std::string, 10> LevelKeys(int set) {
    std::array<std::string, 10> k;
    const std::string p = LevelSetName(set);
    static const char* const tails[10] = {"5", "4", "3", "2", "1", "M1", "M2", "M3", "M4", "M5"};
    // Index 0 is the highest boundary: for R it gives R_10 and index 9 gives R_1, while for Tot
    // the same two indices give Tot_5 and Tot_M5.
    for (int i = 0; i < 10; ++i) k[size_t(i)] = p + "_" + (set == kRSet ? IntToStr(10 - i) : tails[i]);
    return k;
}

MapLevels DefaultMapLevels() {
    MapLevels m;
    const LevelSet energy{10, 8, 6, 4, 2, -2, -4, -6, -8, -10};
    const LevelSet charge{0.05, 0.04, 0.03, 0.02, 0.01, -0.01, -0.02, -0.03, -0.04, -0.05};
    // The energy levels go into all sets first, so the charge and distance sets must be assigned
    // after this loop or they would be overwritten.
    for (int s = 0; s < kLevelSetCount; ++s) m.Set[size_t(s)] = energy;
    m.Set[kQSet] = m.Set[kDeltaQSet] = charge;
    m.Set[kRSet] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    return m;
}

namespace {

const char* TopKey(LevelsEditorId e) { return e == LevelsEditorId::Pieda ? "Form126_Top" : "Form161_Top"; }
const char* LeftKey(LevelsEditorId e) { return e == LevelsEditorId::Pieda ? "Form126_Left" : "Form161_Left"; }

// The sets a save writes, in the file's order.
constexpr int kSavedSets[10] = {kTotSet, kEesSet, kEexSet, kEctmixSet, kEdispSet, kQSet, kRSet, kEEESet, kdDVSet,
                                kDeltaQSet};

}  // namespace

void ReadMapLevels(const IniFile& ini, LevelsEditorId editor, MapLevels& m) {
    const MapLevels defaults = DefaultMapLevels();
    const int top = ini.ReadInteger("Position", TopKey(editor), 450);
    const int left = ini.ReadInteger("Position", LeftKey(editor), 680);
    if (editor == LevelsEditorId::Pieda) {
        m.Form126_Top = top;
        m.Form126_Left = left;
    } else {
        m.Form161_Top = top;
        m.Form161_Left = left;
    }
    m.Comment_Levels = ini.ReadString("Comment", "Comment_Levels", "My predefined levels #1");
    for (int s = 0; s < kLevelSetCount; ++s) {
        const std::string section = std::string(LevelSetName(s)) + "_Levels";
        const auto keys = LevelKeys(s);
        for (int k = 0; k < 10; ++k) {
            const double def = defaults.Set[size_t(s)][size_t(k)];
            const double v = ini.ReadFloat(section, keys[size_t(k)], def);
            // The band tests compare values with these levels, and a NaN would fail them all, so a
            // non-finite entry falls back to the default of its own key.
            m.Set[size_t(s)][size_t(k)] = std::isfinite(v) ? v : def;
        }
    }
}

MapLevels ReadMapLevels(const IniFile& ini) {
    MapLevels m = DefaultMapLevels();
    ReadMapLevels(ini, LevelsEditorId::Pieda, m);
    return m;
}

std::string SaveMapLevels(IniFile& ini, LevelsEditorId editor, int top, int left, const MapLevels& m) {
    ini.BeginUpdate();
    bool ok = ini.WriteInteger("Position", TopKey(editor), top);
    // The write stands before "&& ok" so that it still runs after an earlier failure; swapping the
    // operands would skip the remaining writes.
    ok = ini.WriteInteger("Position", LeftKey(editor), left) && ok;
    ok = ini.WriteString("Comment", "Comment_Levels", m.Comment_Levels) && ok;
    for (int s : kSavedSets) {
        const std::string section = std::string(LevelSetName(s)) + "_Levels";
        const auto keys = LevelKeys(s);
        for (int k = 0; k < 10; ++k) ok = ini.WriteFloat(section, keys[size_t(k)], m.Set[size_t(s)][size_t(k)]) && ok;
    }
    // EndUpdate has to run even when a write failed, since it closes the bracket opened above, and
    // its own result counts towards success.
    ok = ini.EndUpdate() && ok;
    if (ok) return {};
    return "Unable to write to " + ini.FileName().string();
}

}  // namespace vx
