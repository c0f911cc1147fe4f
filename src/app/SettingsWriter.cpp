#include "app/SettingsWriter.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "session/Session.h"
#include "app/SettingsReader.h"
#include "common/IniFile.h"
#include "common/Text.h"

namespace vx {

namespace {

// The sections written whole from the settings, in writing order, after the
// platform mode.
constexpr std::string_view kDisplaySections[] = {
    "BondProperties", "BackgroundColor", "ArrowProperties",      "GraphicsQuality",
    "SpinningRate",   "DotSurfaceProperties", "IsoSurfaceProperties", "MOProperties"};

// Keys the saves copy from the file back into the file, so the file is
// complete; in writing order.
constexpr std::string_view kProgramKeys[] = {
    "TinkerBase", "TinkerPrm", "GamessBase", "MsmsBase", "WinGamessBase", "GaussianBase", "MOPACBase",
    "TinkerExeName", "TinkerPrmName", "GamessExeName", "MsmsExeName", "WinGamessExeName", "GaussianExeName",
    "MOPACExeName", "usePCGAMESS", "onlySymUnique"};
constexpr std::string_view kGamessOptionKeys[] = {
    "icharg", "mult", "scftyp", "runtyp", "maxit", "timlim", "memory", "opttol", "nstep", "method", "hess",
    "gbasis", "dftb", "ngauss", "exetyp", "damp", "shift", "rstrct", "dirscf", "local", "guess", "irest", "mesh",
    "pace", "saddle", "forwrd", "npoint", "stride", "dfttyp", "ieden", "iepot", "homominus", "lumoplus",
    "ndfunc", "npfunc", "nffunc", "diffsp", "diffs"};
constexpr std::string_view kMolekelKeys[] = {"MolekelBase", "MolekelExeName"};

// [ExternalProgram] in the order "Location of External Programs" writes it.
constexpr std::string_view kLocationKeys[] = {
    "TinkerBase", "TinkerPrm", "GamessBase", "MsmsBase", "WinGamessBase", "GaussianBase", "TinkerExeName",
    "TinkerPrmName", "GamessExeName", "MsmsExeName", "WinGamessExeName", "USERSCR", "GaussianExeName",
    "usePCGAMESS", "onlySymUnique", "MOPACBase", "MOPACExeName"};

constexpr std::string_view kAllPlaces[] = {"MFTop",  "MFLeft", "MFWidth", "MFHeight",
                                           "F2Top", "F2Left", "F41Top",  "F41Left"};

constexpr std::string_view kSavedPlaces[] = {"MFTop", "MFLeft", "MFWidth", "MFHeight", "F2Top", "F2Left"};

const SettingKey* FindKey(std::string_view section, std::string_view key) {
    for (const SettingKey& k : VexilIniKeys())
        if (k.Section == section && k.Key == key) return &k;
    return nullptr;
}

const SettingKey* FindKey(std::string_view key) {
    for (const SettingKey& k : VexilIniKeys())
        if (k.Key == key) return &k;
    return nullptr;
}

// Writes into Vexil.ini, storing the file once at the end; a failure is
// reported in the worksheet once and leaves the file as it was.
class Writer {
public:
    explicit Writer(Session& s) : s_(s), ini_(s.Ini("Vexil.ini")) { ini_.BeginUpdate(); }
    ~Writer() { Finish(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Stores the file; `saved` begins the line that names the file written.
    bool Finish(std::string_view saved = {}) {
        if (finished_) return ok_;
        finished_ = true;
        if (!ini_.EndUpdate() && ok_) Fail();
        if (ok_ && !saved.empty()) s_.log.Add(std::string(saved) + ini_.FileName().string());
        return ok_;
    }

    const Session& session() const { return s_; }
    bool Write(const std::string& section, const std::string& key, const std::string& text) {
        if (!ok_) return false;
        if (!ini_.WriteString(section, key, text)) Fail();
        return ok_;
    }
    // The key's current value under its own name or `name`.
    bool Write(const SettingKey& k, std::string_view name = {}) {
        return Write(k.Section, name.empty() ? k.Key : std::string(name), WrittenValueText(k, s_));
    }
    bool WriteSection(std::string_view section) {
        for (const SettingKey& k : VexilIniKeys())
            if (k.Section == section) {
                // The spinning rate is stored as "SpinRate"; names match
                // without regard to case, so it is the same key.
                if (!Write(k, k.Key == "spinRate" ? "SpinRate" : "")) return false;
            }
        return ok_;
    }
    bool Ok() const { return ok_; }
    IniFile& Ini() { return ini_; }

private:
    void Fail() {
        ok_ = false;
        s_.log.Add("Cannot write " + ini_.FileName().string());
    }
    Session& s_;
    IniFile& ini_;
    bool ok_ = true;
    bool finished_ = false;
};

using Kept = std::vector<std::pair<const SettingKey*, std::string>>;

// The values of `keys` as the file holds them now, a missing key at the
// start-up reader's default, so that writing them back never changes what
// the next start reads.
void Keep(Writer& w, std::span<const std::string_view> keys, Kept& kept) {
    for (std::string_view name : keys)
        if (const SettingKey* k = FindKey(name))
            kept.emplace_back(k, SettingValueText(*k, ReadSettingValue(w.Ini(), *k, DefaultOf(*k, w.session()))));
}

}  // namespace

std::string WrittenValueText(const SettingKey& k, const Session& s) { return SettingValueText(k, k.Get(s)); }

bool SavePreferences1Click(Session& s) {
    Writer w(s);
    w.WriteSection("OpenGL");

    // The program locations and GAMESS options as the file holds them; a
    // missing key takes the default the start-up reader would take, so the
    // save never changes what the next start reads.
    Kept kept;
    Keep(w, kProgramKeys, kept);
    Keep(w, kGamessOptionKeys, kept);
    Keep(w, kMolekelKeys, kept);

    if (const SettingKey* k = FindKey("AppControl", "Linux")) w.Write(*k);
    for (std::string_view section : kDisplaySections) w.WriteSection(section);
    for (const auto& [k, text] : kept) w.Write(k->Section, k->Key, text);
    for (std::string_view name : kSavedPlaces)
        if (const SettingKey* k = FindKey("PositionAndSize", name)) w.Write(*k);
    w.WriteSection("LabelColor");
    w.WriteSection("Tetrahedron");
    return w.Finish("Preferences saved to ");
}

bool SaveExternalProgramSettings(Session& s, const std::array<std::string, 4>* dftbPaths) {
    Writer w(s);
    // Read before anything is written.
    Kept kept;
    Keep(w, kGamessOptionKeys, kept);
    Keep(w, kMolekelKeys, kept);
    for (std::string_view name : kLocationKeys)
        if (const SettingKey* k = FindKey("ExternalProgram", name)) w.Write(*k);
    if (dftbPaths)
        for (size_t i = 0; i < dftbPaths->size(); ++i)
            w.Write("ExternalProgram", "DFTBpath" + std::to_string(i + 1), (*dftbPaths)[i]);
    for (const auto& [k, text] : kept) w.Write(k->Section, k->Key, text);
    for (std::string_view name : kAllPlaces)
        if (const SettingKey* k = FindKey("PositionAndSize", name)) w.Write(*k);
    w.WriteSection("LabelColor");
    return w.Finish();
}

bool SaveMolekelLocation(Session& s) {
    Writer w(s);
    for (std::string_view name : kMolekelKeys)
        if (const SettingKey* k = FindKey("Miscellaneous", name)) w.Write(*k);
    for (std::string_view name : kAllPlaces)
        if (const SettingKey* k = FindKey("PositionAndSize", name)) w.Write(*k);
    w.WriteSection("LabelColor");
    return w.Finish();
}

bool SaveLabelColor(Session& s) {
    Writer w(s);
    w.WriteSection("LabelColor");
    return w.Finish();
}

bool SavePositionandSize1Click(Session& s, const WindowPlaces& p) {
    Settings& t = s.Set;
    const int f41Top = p.ToolBoxOpen ? p.F41Top : t.F41Top;
    const int f41Left = p.ToolBoxOpen ? p.F41Left : t.F41Left;
    Writer w(s);
    const std::pair<const char*, int> places[] = {{"MFTop", p.MFTop},     {"MFLeft", p.MFLeft}, {"MFWidth", p.MFWidth},
                                                  {"MFHeight", p.MFHeight}, {"F2Top", p.F2Top},   {"F2Left", p.F2Left},
                                                  {"F41Top", f41Top},       {"F41Left", f41Left}};
    for (const auto& [key, value] : places) w.Write("PositionAndSize", key, IntToStr(value));
    w.WriteSection("LabelColor");
    if (!w.Finish("Position and size saved to ")) return false;
    // What was saved is now the program's idea of the places, so "Save
    // Current Preferences" writes these rather than the places of the start.
    t.MFTop = p.MFTop;
    t.MFLeft = p.MFLeft;
    t.MFWidth = p.MFWidth;
    t.MFHeight = p.MFHeight;
    t.F2Top = p.F2Top;
    t.F2Left = p.F2Left;
    return true;
}

}  // namespace vx
