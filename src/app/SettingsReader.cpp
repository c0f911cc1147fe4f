/*
 * Reads the settings from the ini files into a Session by way of tables, with one row per key
 * holding its section, type, default, setter and getter. TableBuilder fills the tables from
 * pointers to members of Settings; ReadKeys then walks a table in order, stores each value and
 * runs the row's follow-up, if it has one. The row order matters, because a follow-up combines
 * members that earlier rows have set. Vexil.ini is read before CurrDir.ini, whose folders partly
 * default to values from it. The reload of the defaults walks the same Vexil.ini table but picks
 * the source row by row.
 */
#include "app/SettingsReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "app/ElementSettings.h"
#include "session/JobFolders.h"
#include "session/Session.h"
#include "common/FileText.h"
#include "common/IniFile.h"
#include "common/Text.h"
#include "model/ModelGeometry.h"

namespace vx {

namespace {

// Upper limit for the stored zoom, applied in the setter of "EyeZdiff". There is no matching lower
// limit.
constexpr double kMaxZoom = 400.0;

// ---- values derived while reading ---------------------------------------------

void ComposeLightPositions(Session& s) {
    // Runs as the follow-up of "L4w", the last of the twenty position keys. Until then the five
    // vectors still hold the values from before the read, so a new component key has to stand
    // ahead of that row.
    Settings& t = s.Set;
    t.Light0Position = {t.L0x, t.L0y, t.L0z, t.L0w};
    t.Light1Position = {t.L1x, t.L1y, t.L1z, t.L1w};
    t.Light2Position = {t.L2x, t.L2y, t.L2z, t.L2w};
    t.Light3Position = {t.L3x, t.L3y, t.L3z, t.L3w};
    t.Light4Position = {t.L4x, t.L4y, t.L4z, t.L4w};
}

void ComposeSpecular(Session& s) {
    // Runs after "L0SA". Only light 0 has specular keys.
    Settings& t = s.Set;
    t.Light0Specular = {t.L0SR, t.L0SG, t.L0SB, t.L0SA};
    // Lights 1 to 4 get a fixed opaque black here, so each read of the table also resets whatever
    // their specular colours held before.
    t.Light1Specular = t.Light2Specular = t.Light3Specular = t.Light4Specular = {0.0f, 0.0f, 0.0f, 1.0f};
}

void ComposeAmbient(Session& s) {
    // Runs after "L0AA", when all four ambient components of light 0 are in place.
    Settings& t = s.Set;
    t.Light0Ambient = {t.L0AR, t.L0AG, t.L0AB, t.L0AA};
}

void ComposeDiffuse(Session& s) {
    // Runs after "L0DA", when all four diffuse components of light 0 are in place.
    Settings& t = s.Set;
    t.Light0Diffuse = {t.L0DR, t.L0DG, t.L0DB, t.L0DA};
}

// The right-button value has no key of its own in the table; it is always a tenth of MouseSens
// here, so 0.1 gives 0.01. Code that changes MouseSens by another way has to call this too.
void DeriveMouseSensRight(Session& s) { s.Set.MouseSensRight = s.Set.MouseSens / 10; }
// Keeps the stick atoms slightly thinner than the bonds: a BondRadius of 0.17 gives 0.1615. It
// reads BondRadius only, but hangs on the last row of its section, which comes after that key.
void DeriveStickAtomRadius(Session& s) { s.Set.StickAtomRadius = s.Set.BondRadius * 0.95; }
void DeriveSphereDivisions(Session& s) {
    // Copies the ball-and-stick divisions only; the CPK divisions have their own keys and are not
    // touched. Both sources must have been read, hence the follow-up on "VdivBS", the later of the
    // two.
    s.Set.SphereSlices = s.Set.HdivBS;
    s.Set.SphereStacks = s.Set.VdivBS;
}

// The programs' folders default to job folders under the program folder,
// which a user can write (a Windows folder such as "C:\\ff71g" exists on no
// Linux machine). The program's own path is set in "External Programs".
// The TINKER parameter folder, Molekel's folder and the DFTB parameter sets
// of FMO 5.3 default the same way.
template <JobProgram P>
SettingValue JobFolderDefault(const Session& s) {
    // The tables are static and shared by all sessions, while the program folder differs from
    // session to session. The folder therefore can't be a stored default and is worked out from
    // the session at each read. The program is a template argument, so each instance is a plain
    // function that fits DefaultIn without a capture.
    return DefaultJobFolder(s.AppFolder, P).string();
}
// Named arrays rather than literals at the point of use, because a string literal can't be a
// template argument while an array with static storage can.
constexpr char kDftb1[] = "3ob-3-1", kDftb2[] = "mio-1-1", kDftb3[] = "pbc-0-3", kDftb4[] = "matsci-0-3";
template <const char* Name>
SettingValue DftbFolderDefault(const Session& s) {
    // The parameter sets lie below the GAMESS (US) job folder: the first one defaults to that
    // folder followed by "3ob-3-1".
    return (DefaultJobFolder(s.AppFolder, JobProgram::GamessUS) / Name).string();
}

// ---- building the tables --------------------------------------------------------

class TableBuilder {
public:
    // Keeps a reference to the caller's vector, which has to outlive the builder. The finished
    // rows don't depend on the builder: their lambdas capture member pointers and indexes by
    // value, and the defaults are copied.
    explicit TableBuilder(std::vector<SettingKey>& rows) : rows_(rows) {}

    // Holds for the rows added after it, up to the next call. A row copies the name, so a later
    // change does not reach back.
    void Section(const char* name) { section_ = name; }

    // The pattern of the typed helpers: the default comes from the member's initial value in
    // Settings, and the setter and getter reach the same member of whichever session they are
    // given. The type tag and the alternative held in the value must agree, since std::get throws
    // on a mismatch.
    SettingKey& Str(std::string key, std::string Settings::*m) {
        return Add(std::move(key), IniType::String, def_.*m,
                   [m](Session& s, const SettingValue& v) { s.Set.*m = std::get<std::string>(v); },
                   [m](const Session& s) -> SettingValue { return s.Set.*m; });
    }
    SettingKey& Int(std::string key, int Settings::*m) {
        return Add(std::move(key), IniType::Integer, def_.*m,
                   [m](Session& s, const SettingValue& v) { s.Set.*m = std::get<int>(v); },
                   [m](const Session& s) -> SettingValue { return s.Set.*m; });
    }
    SettingKey& Bool(std::string key, bool Settings::*m) {
        return Add(std::move(key), IniType::Boolean, def_.*m,
                   [m](Session& s, const SettingValue& v) { s.Set.*m = std::get<bool>(v); },
                   [m](const Session& s) -> SettingValue { return s.Set.*m; });
    }
    // Values of this type travel as double and are narrowed to float only when stored. The tag
    // still says Single, which lets the reader check the float range and the text form use the
    // shorter float digits.
    SettingKey& Single(std::string key, float Settings::*m) {
        return Add(std::move(key), IniType::Single, double(def_.*m),
                   [m](Session& s, const SettingValue& v) { s.Set.*m = float(std::get<double>(v)); },
                   [m](const Session& s) -> SettingValue { return double(s.Set.*m); });
    }
    SettingKey& Dbl(std::string key, double Settings::*m) {
        return Add(std::move(key), IniType::Double, def_.*m,
                   [m](Session& s, const SettingValue& v) { s.Set.*m = std::get<double>(v); },
                   [m](const Session& s) -> SettingValue { return s.Set.*m; });
    }
    // A key of a group of settings (Settings::Label, Settings::Arrow).
    template <class G>
    SettingKey& Dbl(std::string key, G Settings::*g, double G::*m) {
        // Two member pointers in a row: the first picks the group inside Settings, the second the
        // value inside the group.
        return Add(std::move(key), IniType::Double, def_.*g.*m,
                   [g, m](Session& s, const SettingValue& v) { s.Set.*g.*m = std::get<double>(v); },
                   [g, m](const Session& s) -> SettingValue { return s.Set.*g.*m; });
    }
    template <class G>
    void Color(const std::string& name, G Settings::*g, RGBA G::*m) {
        // Adds four rows and returns nothing, so a single component has to be looked up through
        // Row to change its properties. The index is captured by value; a reference to the loop
        // variable would dangle once the loop ends.
        for (size_t i = 0; i < 4; ++i)
            Add(name + "[" + std::to_string(i) + "]", IniType::Single, double((def_.*g.*m)[i]),
                [g, m, i](Session& s, const SettingValue& v) { (s.Set.*g.*m)[i] = float(std::get<double>(v)); },
                [g, m, i](const Session& s) -> SettingValue { return double((s.Set.*g.*m)[i]); });
    }
    // A colour: four single-precision keys, the name with the index 0 to 3 in
    // square brackets.
    void Color(const std::string& name, RGBA Settings::*m) {
        // "Bond_Color" becomes the keys "Bond_Color[0]" to "Bond_Color[3]", each with its own
        // default. A file that gives only some components thus still yields a complete colour.
        for (size_t i = 0; i < 4; ++i)
            Add(name + "[" + std::to_string(i) + "]", IniType::Single, double((def_.*m)[i]),
                [m, i](Session& s, const SettingValue& v) { (s.Set.*m)[i] = float(std::get<double>(v)); },
                [m, i](const Session& s) -> SettingValue { return double((s.Set.*m)[i]); });
    }
    template <size_t N>
    SettingKey& StrAt(std::string key, std::array<std::string, N> Settings::*m, size_t i) {
        // The index counts from 0 while the callers name the keys from 1, so "Line1" is element 0.
        // The index is not checked and has to be below N.
        return Add(std::move(key), IniType::String, (def_.*m)[i],
                   [m, i](Session& s, const SettingValue& v) { (s.Set.*m)[i] = std::get<std::string>(v); },
                   [m, i](const Session& s) -> SettingValue { return (s.Set.*m)[i]; });
    }
    SettingKey& Custom(std::string key, IniType type, SettingValue def,
                       std::function<void(Session&, const SettingValue&)> set,
                       std::function<SettingValue(const Session&)> get) {
        // For values kept outside Settings, such as menu marks and the zoom. The caller has to
        // supply a default whose type fits the tag; a boolean row needs a bool, a double row 0.0
        // and not 0.
        return Add(std::move(key), type, std::move(def), std::move(set), std::move(get));
    }

    SettingKey& Row(std::string_view key) {
        // Searches from the end and compares the key alone, without the section. Where two
        // sections share a key name, the row added last is found, so call this right after the
        // rows concerned.
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
            if (it->Key == key) return *it;
        return rows_.back();  // not reached for the keys used below
    }

private:
    SettingKey& Add(std::string key, IniType type, SettingValue def, std::function<void(Session&, const SettingValue&)> set,
                    std::function<SettingValue(const Session&)> get) {
        // The properties not set here keep the initial values of SettingKey; the caller changes
        // them through the returned reference.
        SettingKey k;
        k.Section = section_;
        k.Key = std::move(key);
        k.Type = type;
        k.Default = std::move(def);
        k.Set = std::move(set);
        k.Get = std::move(get);
        rows_.push_back(std::move(k));
        // The reference points into the vector and may dangle after the next row is added, as
        // growth moves the rows. Use it at once, as the chained assignments below do.
        return rows_.back();
    }

    std::vector<SettingKey>& rows_;
    // A Settings object that is never changed, built only to supply the initial values as
    // defaults. Changing an initial value in Settings thereby changes the default of its key as
    // well.
    const Settings def_{};
    std::string section_;
};

std::vector<SettingKey> BuildVexilIniKeys() {
    using S = Settings;
    std::vector<SettingKey> rows;
    // Room for the whole table in one allocation. It is only a capacity: further rows would still
    // be added correctly, at the cost of moving the existing ones.
    rows.reserve(420);
    TableBuilder b(rows);

    b.Section("OpenGL");
    {
        // This array and the names below run in parallel, and the loop counts to a fixed 20. A key
        // added to one needs its partner at the same place in the other, and a new count.
        float S::*const pos[] = {&S::L0x, &S::L0y, &S::L0z, &S::L0w, &S::L1x, &S::L1y, &S::L1z,
                                 &S::L1w, &S::L2x, &S::L2y, &S::L2z, &S::L2w, &S::L3x, &S::L3y,
                                 &S::L3z, &S::L3w, &S::L4x, &S::L4y, &S::L4z, &S::L4w};
        const char* const names[] = {"L0x", "L0y", "L0z", "L0w", "L1x", "L1y", "L1z", "L1w", "L2x", "L2y",
                                     "L2z", "L2w", "L3x", "L3y", "L3z", "L3w", "L4x", "L4y", "L4z", "L4w"};
        for (size_t i = 0; i < 20; ++i) b.Single(names[i], pos[i]);
        // Attached by name after the loop, because the follow-up must wait for the last component.
        b.Row("L4w").After = ComposeLightPositions;
    }
    b.Int("SHININESS", &S::SHININESS);
    b.Single("L0SR", &S::L0SR);
    b.Single("L0SG", &S::L0SG);
    b.Single("L0SB", &S::L0SB);
    b.Single("L0SA", &S::L0SA).After = ComposeSpecular;
    b.Single("L0AR", &S::L0AR);
    b.Single("L0AG", &S::L0AG);
    b.Single("L0AB", &S::L0AB);
    b.Single("L0AA", &S::L0AA).After = ComposeAmbient;
    b.Single("L0DR", &S::L0DR);
    b.Single("L0DG", &S::L0DG);
    b.Single("L0DB", &S::L0DB);
    b.Single("L0DA", &S::L0DA).After = ComposeDiffuse;
    b.Single("L0CA", &S::L0CA);
    b.Single("L1CA", &S::L1CA);
    b.Single("L2CA", &S::L2CA);
    b.Single("L3CA", &S::L3CA);
    // The reload of the defaults hands the lights to the window right after this key. Light
    // settings added below it would be read too late for that.
    b.Single("L4CA", &S::L4CA);

    b.Section("AppControl");
    b.Str("ExceptionMessage", &S::ExceptionMessage);
    b.Bool("F41StayOnTop", &S::F41StayOnTop);
    b.Bool("Linux", &S::Linux);
    b.Dbl("LB_dX", &S::Label, &LabelSettings::LB_dX);
    b.Dbl("LB_dY", &S::Label, &LabelSettings::LB_dY);
    b.Dbl("LB_dZ", &S::Label, &LabelSettings::LB_dZ);
    b.Dbl("LB_Size", &S::Label, &LabelSettings::LB_Size);
    b.Str("LB_Font", &S::LB_Font);
    b.Bool("EM64T", &S::EM64T);
    b.Dbl("MBoxMargin", &S::MBoxMargin).Reload = ReloadSource::VexilIni;
    // The reload skips this row altogether, so the value read at start stays in force.
    b.Bool("WineskinApp", &S::WineskinApp).Reload = ReloadSource::NotRead;
    b.Dbl("MousePickSize", &S::MousePickSize).Reload = ReloadSource::VexilIni;
    // The menu item's check mark is the only store for this setting; there is no member in
    // Settings that could drift away from it.
    b.Custom(
        "ShowHydrogenBonds", IniType::Boolean, false,
        [](Session& s, const SettingValue& v) { s.Menu.SetChecked("ShowHydrogenBonds1", std::get<bool>(v)); },
        [](const Session& s) -> SettingValue { return s.Menu.Checked("ShowHydrogenBonds1"); });
    b.Bool("asPNG", &S::asPNG);
    // The zoom is cut on reading: 1000 becomes 400, while 250 stays. The getter returns the zoom
    // in use, so it gives the cut value and later changes of the view, not the text of the file.
    b.Custom(
        "EyeZdiff", IniType::Double, 0.0,
        [](Session& s, const SettingValue& v) { s.View.Zoom = std::min(std::get<double>(v), kMaxZoom); },
        [](const Session& s) -> SettingValue { return s.View.Zoom; });
    b.Int("SafetyModeLevel", &S::SafetyModeLevel);
    b.Dbl("NearMissLength", &S::NearMissLength);
    b.Dbl("TransSens", &S::TransSens);
    b.Bool("AddPause2Bat", &S::AddPause2Bat);
    b.Bool("UseVexilDriveLetter", &S::UseVexilDriveLetter);
    b.Custom(
        "AutoCentering", IniType::Boolean, false,
        [](Session& s, const SettingValue& v) {
            // As a result a missing key, which reads as false, never unchecks the item, neither at
            // start nor on a reload.
            if (std::get<bool>(v)) s.Menu.SetChecked("AutoCentering", true);  // false leaves the item as it is
        },
        [](const Session& s) -> SettingValue { return s.Menu.Checked("AutoCentering"); });
    b.Bool("AutoZoom", &S::AutoZoom);
    b.Str("DotDensity", &S::MsmsDotDensity);
    b.Str("ProbeRadius", &S::MsmsProbeRadius);
    b.Bool("Tinker5", &S::Tinker5);
    // The default is true here, unlike the other menu rows: without the key, the item ends up
    // checked and hydrogen bond detection is skipped.
    b.Custom(
        "SkipHBondDetection", IniType::Boolean, true,
        [](Session& s, const SettingValue& v) { s.Menu.SetChecked("SkipHydrogenBondDetection1", std::get<bool>(v)); },
        [](const Session& s) -> SettingValue { return s.Menu.Checked("SkipHydrogenBondDetection1"); });
    b.Str("SavePIEDA_Suffix", &S::SavePIEDA_Suffix);
    b.Int("AllowedIsolatedAtoms", &S::AllowedIsolatedAtoms);
    b.Dbl("MouseSens", &S::MouseSens).After = DeriveMouseSensRight;

    b.Section("FreqScaleFactors");
    {
        std::string S::*const methods[] = {&S::Method1, &S::Method2, &S::Method3, &S::Method4,
                                           &S::Method5, &S::Method6, &S::Method7, &S::Method8};
        double S::*const factors[] = {&S::ScaleFactor1, &S::ScaleFactor2, &S::ScaleFactor3, &S::ScaleFactor4,
                                      &S::ScaleFactor5, &S::ScaleFactor6, &S::ScaleFactor7, &S::ScaleFactor8};
        // All names come first, then all factors; entry i of one list belongs to entry i of the
        // other, with key numbers one above the array index.
        for (size_t i = 0; i < 8; ++i) b.Str("Method" + std::to_string(i + 1), methods[i]);
        for (size_t i = 0; i < 8; ++i) b.Dbl("ScaleFactor" + std::to_string(i + 1), factors[i]);
    }

    b.Section("FMO");
    b.Int("NumNodes", &S::NumNodes);
    b.Int("NumCPU", &S::NumCPU);
    b.Int("MemPerNode", &S::MemPerNode);
    b.Str("FMOVersion", &S::FMOVersion);

    b.Section("NMR");
    b.Dbl("Ref_H_Custom1", &S::Ref_H_Custom1);
    b.Dbl("Ref_C_Custom1", &S::Ref_C_Custom1);
    b.Dbl("Ref_H_Custom2", &S::Ref_H_Custom2);
    b.Dbl("Ref_C_Custom2", &S::Ref_C_Custom2);
    b.Dbl("Ref_H_Custom3", &S::Ref_H_Custom3);
    b.Dbl("Ref_C_Custom3", &S::Ref_C_Custom3);
    b.Str("NMRCustom1Comment", &S::NMRCustom1Comment);
    b.Str("NMRCustom2Comment", &S::NMRCustom2Comment);
    b.Str("NMRCustom3Comment", &S::NMRCustom3Comment);

    b.Section("UTChem");
    b.Str("SCRATCH", &S::SCRATCH);
    b.Str("NPROC", &S::NPROC);
    b.Str("BOOT", &S::BOOT);

    b.Section("Utilities");
    b.Dbl("ApproximityCriterion", &S::ApproximityCriterion);
    b.Dbl("ApproximityCriteria4DumpDiff", &S::ApproximityCriteria4DumpDiff);
    b.Str("GnuplotBase", &S::GnuplotBase);
    b.Str("GnuplotExeName", &S::GnuplotExeName);

    b.Section("Gaussian");
    b.Str("Mem", &S::Mem);
    b.Str("Nproc", &S::Nproc);
    {
        std::string S::*const routes[] = {
            &S::CustomRoute1,  &S::CustomRoute2,  &S::CustomRoute3,  &S::CustomRoute4,  &S::CustomRoute5,
            &S::CustomRoute6,  &S::CustomRoute7,  &S::CustomRoute8,  &S::CustomRoute9,  &S::CustomRoute10,
            &S::CustomRoute11, &S::CustomRoute12, &S::CustomRoute13, &S::CustomRoute14, &S::CustomRoute15,
            &S::CustomRoute16, &S::CustomRoute17, &S::CustomRoute18, &S::CustomRoute19, &S::CustomRoute20,
            &S::CustomRoute21, &S::CustomRoute22, &S::CustomRoute23, &S::CustomRoute24, &S::CustomRoute25,
            &S::CustomRoute26, &S::CustomRoute27, &S::CustomRoute28, &S::CustomRoute29, &S::CustomRoute30};
        for (size_t i = 0; i < 30; ++i) b.Str("CustomRoute" + std::to_string(i + 1), routes[i]);
    }

    b.Section("MOPAC");
    {
        std::string S::*const presets[] = {
            &S::MOPAC_Custom1,  &S::MOPAC_Custom2,  &S::MOPAC_Custom3,  &S::MOPAC_Custom4,  &S::MOPAC_Custom5,
            &S::MOPAC_Custom6,  &S::MOPAC_Custom7,  &S::MOPAC_Custom8,  &S::MOPAC_Custom9,  &S::MOPAC_Custom10,
            &S::MOPAC_Custom11, &S::MOPAC_Custom12, &S::MOPAC_Custom13, &S::MOPAC_Custom14, &S::MOPAC_Custom15,
            &S::MOPAC_Custom16, &S::MOPAC_Custom17, &S::MOPAC_Custom18, &S::MOPAC_Custom19, &S::MOPAC_Custom20};
        for (size_t i = 0; i < 20; ++i) b.Str("MOPAC_Custom" + std::to_string(i + 1), presets[i]);
    }

    b.Section("BondProperties");
    b.Color("Bond_Color", &S::Bond_Color);
    // A default for the reload only. With no such key in either file, the start-up read takes the
    // initial value in Settings, 0.9, while the reload takes 0.63. The value is written as a float
    // widened to double, to match what a single-precision row yields. The fourth component has no
    // separate default and uses the ordinary one.
    b.Row("Bond_Color[0]").ReloadDefault = double(0.63f);
    b.Row("Bond_Color[1]").ReloadDefault = double(0.75f);
    b.Row("Bond_Color[2]").ReloadDefault = double(0.95f);
    b.Dbl("BondRadius", &S::BondRadius);
    b.Dbl("BondCriterion", &S::BondCriterion);
    b.Dbl("BondLimit", &S::BondLimit);
    b.Dbl("HX_Max", &S::HX_Max);
    b.Color("H_Bond_Color", &S::H_Bond_Color);
    b.Dbl("H_BondCriterion", &S::H_BondCriterion);
    // Last row of the section, so BondRadius has been stored when the stick radius is derived from
    // it.
    b.Dbl("H_BondAngleCriterion", &S::H_BondAngleCriterion).After = DeriveStickAtomRadius;

    b.Section("BackgroundColor");
    b.Dbl("BG_Red", &S::BG_Red);
    b.Dbl("BG_Green", &S::BG_Green);
    b.Dbl("BG_Blue", &S::BG_Blue);

    b.Section("ArrowProperties");
    b.Color("Arrow_Color", &S::Arrow, &ArrowSettings::Arrow_Color);
    b.Dbl("Arrow_Rad", &S::Arrow, &ArrowSettings::Arrow_Rad);
    b.Color("ArrowHead_Color", &S::Arrow, &ArrowSettings::ArrowHead_Color);
    b.Dbl("ArrowHead_Rad", &S::Arrow, &ArrowSettings::ArrowHead_Rad);
    b.Dbl("ArrowHead_Len", &S::Arrow, &ArrowSettings::ArrowHead_Len);

    b.Section("GraphicsQuality");
    // Rows marked this way take the user's value from Vexil.ini even when the defaults are
    // reloaded, so these quality settings survive the command.
    b.Int("HdivBS", &S::HdivBS).Reload = ReloadSource::VexilIni;
    {
        // Held in a named reference because two properties are set. It must not be used after the
        // next row is added.
        SettingKey& v = b.Int("VdivBS", &S::VdivBS);
        v.Reload = ReloadSource::VexilIni;
        v.After = DeriveSphereDivisions;
    }
    b.Int("HdivCPK", &S::HdivCPK).Reload = ReloadSource::VexilIni;
    b.Int("VdivCPK", &S::VdivCPK).Reload = ReloadSource::VexilIni;

    b.Section("SpinningRate");
    b.Dbl("spinRate", &S::spinRate).Reload = ReloadSource::VexilIni;

    b.Section("DotSurfaceProperties");
    b.Color("Dot_Color", &S::Dot_Color);
    b.Dbl("Dot_Ball", &S::Dot_Ball);

    b.Section("IsoSurfaceProperties");
    b.Color("ElDensColor", &S::ElDensColor);
    b.Color("P_ElPotColor", &S::P_ElPotColor);
    b.Color("N_ElPotColor", &S::N_ElPotColor);

    b.Section("MOProperties");
    b.Color("PPhase_Color", &S::PPhase_Color);
    b.Color("NPhase_Color", &S::NPhase_Color);
    // Only components 1 and 2 get their own reload defaults; components 0 and 3 use the same
    // default at start and on a reload.
    b.Row("NPhase_Color[1]").ReloadDefault = double(0.7f);
    b.Row("NPhase_Color[2]").ReloadDefault = double(1.0f);
    b.Dbl("MODotSize", &S::MODotSize).Reload = ReloadSource::VexilIni;

    b.Section("ExternalProgram");
    // The folder depends on the session, so DefaultIn replaces the stored default of these rows.
    // Mind the pairing: "GamessBase" takes the Firefly job folder and "WinGamessBase" the GAMESS
    // (US) one, while both TINKER keys start from the same folder.
    b.Str("TinkerBase", &S::TinkerBase).DefaultIn = JobFolderDefault<JobProgram::TINKER>;
    b.Str("TinkerPrm", &S::TinkerPrm).DefaultIn = JobFolderDefault<JobProgram::TINKER>;
    b.Str("GamessBase", &S::GamessBase).DefaultIn = JobFolderDefault<JobProgram::Firefly>;
    b.Str("MsmsBase", &S::MsmsBase).DefaultIn = JobFolderDefault<JobProgram::MSMS>;
    b.Str("WinGamessBase", &S::WinGamessBase).DefaultIn = JobFolderDefault<JobProgram::GamessUS>;
    b.Str("GaussianBase", &S::GaussianBase).DefaultIn = JobFolderDefault<JobProgram::Gaussian>;
    b.Str("TinkerExeName", &S::TinkerExeName);
    b.Str("TinkerPrmName", &S::TinkerPrmName);
    b.Str("GamessExeName", &S::GamessExeName);
    b.Str("MsmsExeName", &S::MsmsExeName);
    // Applies only when the reload finds no such key; the start-up read uses the initial value in
    // Settings instead.
    b.Str("WinGamessExeName", &S::WinGamessExeName).ReloadDefault = std::string("gamess.2021.R2.P2.intel.msucc.exe");
    b.Str("DFTBpath1", &S::DFTBpath1).DefaultIn = DftbFolderDefault<kDftb1>;
    b.Str("DFTBpath2", &S::DFTBpath2).DefaultIn = DftbFolderDefault<kDftb2>;
    b.Str("DFTBpath3", &S::DFTBpath3).DefaultIn = DftbFolderDefault<kDftb3>;
    b.Str("DFTBpath4", &S::DFTBpath4).DefaultIn = DftbFolderDefault<kDftb4>;
    b.Str("USERSCR", &S::USERSCR);
    b.Str("GaussianExeName", &S::GaussianExeName);
    b.Bool("usePCGAMESS", &S::usePCGAMESS);
    b.Bool("onlySymUnique", &S::onlySymUnique);
    b.Str("MOPACBase", &S::MOPACBase);
    b.Str("MOPACExeName", &S::MOPACExeName);

    b.Section("GamessOptions");
    {
        // All options are kept as text, also those that look like numbers, and are stored exactly
        // as the ini reader returns them. No range is checked here.
        const std::pair<const char*, std::string S::*> options[] = {
            {"icharg", &S::icharg},       {"mult", &S::mult},         {"scftyp", &S::scftyp},
            {"runtyp", &S::runtyp},       {"maxit", &S::maxit},       {"timlim", &S::timlim},
            {"memory", &S::memory},       {"opttol", &S::opttol},     {"nstep", &S::nstep},
            {"method", &S::method},       {"hess", &S::hess},         {"gbasis", &S::gbasis},
            {"ngauss", &S::ngauss},       {"dftb", &S::dftb},         {"exetyp", &S::exetyp},
            {"damp", &S::damp},           {"shift", &S::shift},       {"rstrct", &S::rstrct},
            {"dirscf", &S::dirscf},       {"local", &S::local},       {"guess", &S::guess},
            {"irest", &S::irest},         {"mesh", &S::mesh},         {"ieden", &S::ieden},
            {"iepot", &S::iepot},         {"pace", &S::pace},         {"saddle", &S::saddle},
            {"forwrd", &S::forwrd},       {"npoint", &S::npoint},     {"stride", &S::stride},
            {"dfttyp", &S::dfttyp},       {"homominus", &S::homominus}, {"lumoplus", &S::lumoplus},
            {"ndfunc", &S::ndfunc},       {"npfunc", &S::npfunc},     {"nffunc", &S::nffunc},
            {"diffsp", &S::diffsp},       {"diffs", &S::diffs}};
        for (const auto& [key, member] : options) b.Str(key, member);
        // These two reload defaults belong together, as basis set name and its number; change them
        // as a pair.
        b.Row("gbasis").ReloadDefault = std::string("PM3");
        b.Row("ngauss").ReloadDefault = std::string("3");
    }

    b.Section("Miscellaneous");
    b.Str("MolekelBase", &S::MolekelBase).DefaultIn = JobFolderDefault<JobProgram::Molekel>;
    b.Str("MolekelExeName", &S::MolekelExeName);

    b.Section("PositionAndSize");
    b.Int("MFTop", &S::MFTop);
    b.Int("MFLeft", &S::MFLeft);
    b.Int("MFWidth", &S::MFWidth);
    b.Int("MFHeight", &S::MFHeight);
    b.Int("F2Top", &S::F2Top);
    b.Int("F2Left", &S::F2Left);
    b.Int("F41Top", &S::F41Top);
    // Last of the window places. The reload moves the windows as soon as this key is stored, so a
    // further position key belongs above it.
    b.Int("F41Left", &S::F41Left);

    b.Section("LabelColor");
    b.Dbl("LB_Red", &S::Label, &LabelSettings::LB_Red);
    b.Dbl("LB_Green", &S::Label, &LabelSettings::LB_Green);
    b.Dbl("LB_Blue", &S::Label, &LabelSettings::LB_Blue);

    b.Section("Tetrahedron");
    b.Dbl("TH_red", &S::TH_red);
    b.Dbl("TH_green", &S::TH_green);
    b.Dbl("TH_blue", &S::TH_blue);
    b.Dbl("TH_al", &S::TH_al);
    b.Int("TH_lw", &S::TH_lw);
    return rows;
}

std::vector<SettingKey> BuildVdwRadiiIniKeys() {
    using S = Settings;
    std::vector<SettingKey> rows;
    // None of these rows has a reload property or a follow-up. The reload of the defaults walks
    // the Vexil.ini table only, so the radii stay as they are.
    TableBuilder b(rows);
    b.Section("Radii");
    const std::pair<const char*, double S::*> radii[] = {
        {"vdw_H", &S::vdw_H},   {"vdw_C", &S::vdw_C},   {"vdw_N", &S::vdw_N},   {"vdw_O", &S::vdw_O},
        {"vdw_F", &S::vdw_F},   {"vdw_P", &S::vdw_P},   {"vdw_S", &S::vdw_S},   {"vdw_Si", &S::vdw_Si},
        {"vdw_Sn", &S::vdw_Sn}, {"vdw_Cl", &S::vdw_Cl}, {"vdw_Br", &S::vdw_Br}, {"vdw_I", &S::vdw_I},
        {"vdw_Ag", &S::vdw_Ag}, {"vdw_Ar", &S::vdw_Ar}, {"vdw_As", &S::vdw_As}, {"vdw_Au", &S::vdw_Au},
        {"vdw_Cd", &S::vdw_Cd}, {"vdw_Cu", &S::vdw_Cu}, {"vdw_Ga", &S::vdw_Ga}, {"vdw_He", &S::vdw_He},
        {"vdw_Hg", &S::vdw_Hg}, {"vdw_In", &S::vdw_In}, {"vdw_K", &S::vdw_K},   {"vdw_Kr", &S::vdw_Kr},
        {"vdw_Li", &S::vdw_Li}, {"vdw_Mg", &S::vdw_Mg}, {"vdw_Na", &S::vdw_Na}, {"vdw_Ne", &S::vdw_Ne},
        {"vdw_Ni", &S::vdw_Ni}, {"vdw_Pb", &S::vdw_Pb}, {"vdw_Pd", &S::vdw_Pd}, {"vdw_Pt", &S::vdw_Pt},
        {"vdw_Se", &S::vdw_Se}, {"vdw_Te", &S::vdw_Te}, {"vdw_Tl", &S::vdw_Tl}, {"vdw_U", &S::vdw_U},
        {"vdw_Xe", &S::vdw_Xe}, {"vdw_Zn", &S::vdw_Zn}, {"vdw_X", &S::vdw_X}};
    for (const auto& [key, member] : radii) b.Dbl(key, member);
    return rows;
}

std::vector<SettingKey> BuildNBONEDAIniKeys() {
    using S = Settings;
    std::vector<SettingKey> rows;
    TableBuilder b(rows);
    b.Section("Gaussian");
    b.Str("Route", &S::Route);
    b.Str("NBO", &S::NBO);
    b.Section("Firefly");
    // Both sections use "Line1", "Line2" and so on. The section name keeps them apart in the file,
    // but Row could not tell them apart.
    for (size_t i = 0; i < 15; ++i) b.StrAt("Line" + std::to_string(i + 1), &S::FireflyLines, i);
    b.Section("Additional");
    for (size_t i = 0; i < 3; ++i) b.StrAt("Line" + std::to_string(i + 1), &S::AdditionalLines, i);
    return rows;
}

std::vector<SettingKey> BuildLissajousIniKeys() {
    using S = Settings;
    std::vector<SettingKey> rows;
    // LoadSettings does not read this table; ReadKeys applies it to a session when given it
    // together with an ini file.
    TableBuilder b(rows);
    b.Section("Freq");
    b.Dbl("w1", &S::w1);
    b.Dbl("w2", &S::w2);
    b.Dbl("w3", &S::w3);
    b.Section("Phase");
    b.Dbl("p2", &S::p2);
    b.Dbl("p3", &S::p3);
    b.Section("TimeStep");
    b.Dbl("s", &S::s);
    return rows;
}

std::vector<SettingKey> BuildWinPosIniKeys() {
    using S = Settings;
    std::vector<SettingKey> rows;
    // One section per window, integers only, with no check that a place lies on the screen.
    // LoadSettings does not read this table either.
    TableBuilder b(rows);
    b.Section("Form103");
    b.Int("F103_T", &S::F103_T);
    b.Int("F103_L", &S::F103_L);
    b.Int("F103_W1", &S::F103_W1);
    b.Int("F103_W2", &S::F103_W2);
    b.Int("F103_H", &S::F103_H);
    b.Section("Form140");
    b.Int("F140_T", &S::F140_T);
    b.Int("F140_L", &S::F140_L);
    b.Int("F140_W1", &S::F140_W1);
    b.Int("F140_H1", &S::F140_H1);
    b.Int("F140_W2", &S::F140_W2);
    b.Int("F140_H2", &S::F140_H2);
    b.Section("Form154");
    b.Int("F154_T", &S::F154_T);
    b.Int("F154_L", &S::F154_L);
    b.Int("F154_W1", &S::F154_W1);
    b.Int("F154_W2", &S::F154_W2);
    b.Int("F154_H", &S::F154_H);
    b.Section("Form156");
    b.Int("F156_T", &S::F156_T);
    b.Int("F156_L", &S::F156_L);
    b.Int("F156_W1", &S::F156_W1);
    b.Int("F156_W2", &S::F156_W2);
    b.Int("F156_H", &S::F156_H);
    return rows;
}

// Program folders in the root of a drive (or empty) break the job scripts;
// the user is warned once, and the values stay as read.
void RootFolderCheck(Session& s) {
    std::string lines;
    auto test = [&](const std::string& folder, const char* line) {
        // Judged by length alone: "C:\" has three characters and is reported, as is an empty path,
        // while "C:\t" with four passes.
        if (folder.size() >= 4) return;
        // The break goes in front of every line but the first, so the message has no empty line at
        // its end.
        if (!lines.empty()) lines += "\r\n";
        lines += line;
    };
    test(s.Set.TinkerBase, "Tinker executable should not be installed in the root folder.");
    test(s.Set.TinkerPrm, "Tinker parameter should not be installed in the root folder.");
    test(s.Set.GamessBase, "PC GAMESS executable should not be installed in the root folder.");
    test(s.Set.MsmsBase, "MSMS executable should not be installed in the root folder.");
    // One message for all findings, and none when every tested folder passes.
    if (!lines.empty()) s.prompt().Message("************************ WARNING ************************\r\n" + lines);
}

void ReadCurrDir(Session& s) {
    const IniFile& ini = s.Ini("CurrDir.ini");
    Settings& t = s.Set;
    // The only folder here that defaults to a place below the program folder. The other defaults
    // are the base folders just read from Vexil.ini; if this ran before that read, they would be
    // the older values.
    const std::string pdbDefault = (s.AppFolder / "PDB").string();
    t.PDB = ini.ReadString("CurrDir", "PDB", pdbDefault);
    t.Gaussian = ini.ReadString("CurrDir", "Gaussian", t.GaussianBase);
    t.GaussianScr = ini.ReadString("CurrDir", "GaussianScr", t.GaussianBase);
    t.NBOPAA = ini.ReadString("CurrDir", "NBOPAA", t.GaussianBase);
    t.NEDAPAA = ini.ReadString("CurrDir", "NEDAPAA", t.GaussianBase);
    t.Gamess = ini.ReadString("CurrDir", "Gamess", t.GamessBase);
}

}  // namespace

const std::vector<SettingKey>& VexilIniKeys() {
    // Built on the first call and then shared by all sessions, so a row must not hold anything
    // that belongs to one session. The reference stays valid until the program ends.
    static const std::vector<SettingKey> keys = BuildVexilIniKeys();
    return keys;
}

const std::vector<SettingKey>& VdwRadiiIniKeys() {
    static const std::vector<SettingKey> keys = BuildVdwRadiiIniKeys();
    return keys;
}

const std::vector<SettingKey>& NBONEDAIniKeys() {
    static const std::vector<SettingKey> keys = BuildNBONEDAIniKeys();
    return keys;
}

const std::vector<SettingKey>& LissajousIniKeys() {
    static const std::vector<SettingKey> keys = BuildLissajousIniKeys();
    return keys;
}

const std::vector<SettingKey>& WinPosIniKeys() {
    static const std::vector<SettingKey> keys = BuildWinPosIniKeys();
    return keys;
}

SettingValue ReadSettingValue(const IniFile& ini, const SettingKey& k, const SettingValue& def) {
    // The type tag selects both the ini read and the alternative taken from the default. A default
    // of another type makes std::get throw.
    switch (k.Type) {
        case IniType::String:
            return ini.ReadString(k.Section, k.Key, std::get<std::string>(def));
        case IniType::Integer:
            return ini.ReadInteger(k.Section, k.Key, std::get<int>(def));
        case IniType::Boolean:
            return ini.ReadBool(k.Section, k.Key, std::get<bool>(def));
        case IniType::Single: {
            const double d = std::get<double>(def);
            const double v = ini.ReadFloat(k.Section, k.Key, d);
            // Infinity, NaN and numbers beyond the float range fall back to the default, because
            // converting them to float has no usable result. For example, 1E39 exceeds the limit
            // of about 3.4E38 and is dropped.
            if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return d;
            // Narrowed and widened again, so the value equals what the setter will store and what
            // the getter will return.
            return double(float(v));
        }
        case IniType::Double:
            return ini.ReadFloat(k.Section, k.Key, std::get<double>(def));
    }
    return def;
}

std::string ShortestNumberText(double value, bool single) {
    // The fewest digits that read back as the same value ("0.9", not
    // "0.899999976158142" for a single; "0.1" and "0.30000000000000004" for
    // doubles), in plain form where the full text is plain ("10", not "1E1").
    const float f = float(value);
    // For a single, the digits are taken from the rounded float, so the comparison below works on
    // the value really stored.
    const double d = single ? double(f) : value;
    // NaN compares unequal even to itself and would fail every round trip below, so such values
    // leave here.
    if (!std::isfinite(d)) return FloatToStr(d);
    const std::string full = FloatToStrG(d, 17);
    const bool plain = full.find('E') == std::string::npos;
    // Tries one digit more each time and stops at the first text that reads back unchanged. For
    // the double 0.38, one digit gives 0.4, which differs; two digits give 0.38, which is
    // returned.
    for (int p = 1; p <= 17; ++p) {
        std::string t = FloatToStrG(d, p);
        // Only numbers that are plain at full length refuse the exponent. 128 passes over its one-
        // and two-digit forms and ends as "128", while 1E20 may keep its short form.
        if (plain && t.find('E') != std::string::npos) continue;
        const auto back = ParseFloat(t);
        if (back && (single ? float(*back) == f : *back == d)) return t;
    }
    // Reached when no attempt was accepted; seventeen significant digits are enough to identify
    // any double.
    return full;
}

std::string SettingValueText(const SettingKey& k, const SettingValue& v) {
    switch (k.Type) {
        case IniType::String:
            return std::get<std::string>(v);
        case IniType::Integer:
            return IntToStr(std::get<int>(v));
        case IniType::Boolean:
            // Written as digits, not as words.
            return std::get<bool>(v) ? "1" : "0";
        case IniType::Single:
            return ShortestNumberText(std::get<double>(v), true);
        case IniType::Double:
            return ShortestNumberText(std::get<double>(v), false);
    }
    return {};
}

SettingValue DefaultOf(const SettingKey& key, const Session& s) {
    // A default that depends on the session wins over the stored one.
    return key.DefaultIn ? key.DefaultIn(s) : key.Default;
}

void ReadKeys(Session& s, const IniFile& ini, const std::vector<SettingKey>& keys) {
    for (const SettingKey& k : keys) {
        // A missing key overwrites the member with the default instead of leaving it alone: a
        // BondRadius changed to 0.2 goes back to 0.17 when the file has no such key.
        k.Set(s, ReadSettingValue(ini, k, DefaultOf(k, s)));
        // Must follow the setter, since the follow-up reads the member just stored. The setter
        // does not run it, so code that calls Set on its own has to call After as well.
        if (k.After) k.After(s);
    }
}

void LoadSettings(Session& s) {
    ReadKeys(s, s.Ini("Vexil.ini"), VexilIniKeys());
    // Needs the program folders from Vexil.ini, and therefore stands right after that read.
    RootFolderCheck(s);
    ReadKeys(s, s.Ini("VdwRadii.ini"), VdwRadiiIniKeys());
    // Must come after Vexil.ini, whose GaussianBase and GamessBase serve as defaults here.
    ReadCurrDir(s);
    ReadKeys(s, s.Ini("NBONEDA.ini"), NBONEDAIniKeys());
}

void LoadDefaultSettings(Session& s) {
    const std::filesystem::path path = s.AppFolder / "DefaultVexil.ini";
    // Only informs the user. The loop below runs either way, with the rows' defaults standing in
    // for the file.
    if (!FileExists(path)) s.prompt().Message("DefaultVexil.ini does not exist. Thus, internal default settings are applied.");
    const IniFile defaults(path);
    const IniFile& vexil = s.Ini("Vexil.ini");
    for (const SettingKey& k : VexilIniKeys()) {
        if (k.Reload == ReloadSource::NotRead) continue;
        // Rows marked VexilIni go back to the user's own file; the remaining ones use the file of
        // defaults.
        const IniFile& from = k.Reload == ReloadSource::VexilIni ? vexil : defaults;
        // The default is chosen in three steps: the row's reload default, then the
        // session-dependent one, then the stored one. It counts only if the chosen file lacks the
        // key.
        k.Set(s, ReadSettingValue(from, k, k.ReloadDefault ? *k.ReloadDefault : DefaultOf(k, s)));
        // Derived values have to follow the reload too, and must be ready before the windows are
        // called below.
        if (k.After) k.After(s);
        // The reload hands the new lights and window places on at once.
        if (k.Key == "L4CA") s.windows().ApplyLightState();
        // Tied to the key's name and its place in the table: by now the whole "PositionAndSize"
        // section has been stored. Renaming the key would silently stop the call.
        if (k.Key == "F41Left") s.windows().ApplyWindowPlacement();
    }
}

void LoadDefaultPreferences1Click(Session& s) {
    LoadDefaultSettings(s);
    // Has to follow the reload, so that the radii are set with the new settings in place; the
    // style's own radii come next.
    SetBallRadiiByElement(s);
    const Molecule& m = s.Mol;
    // The first style that is set decides. In any other style no further radii are set, and only
    // the repaint follows.
    if (m.StyleBallAndStick)
        SetBallAndStickRadii(s);
    else if (m.StyleCPK || m.StyleSeeThrough)
        SetCPKRadii(s);
    else if (m.StyleStick)
        SetStickRadii(s);
    // Last, so that the picture is drawn once with both the settings and the radii renewed.
    s.FormPaint();
}

}  // namespace vx
