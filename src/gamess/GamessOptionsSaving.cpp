// "Save Options" of the GAMESS options dialog: the dialog's choices become the
// user's defaults, in Vexil.ini and in the settings held in memory, together
// with the Molekel location, the window placement and the label colour.
#include <functional>
#include <stdexcept>

#include "common/IniFile.h"
#include "gamess/GamessOptionsForm.h"
#include "session/Session.h"

namespace vx {

namespace {

struct SavedOption {
    const char* Key;
    std::function<std::string(const GamessOptionsForm&)> Value;
    std::string Settings::*Member;  // the in-memory copy; null: written to the file only
};

std::function<std::string(const GamessOptionsForm&)> TextOf(ComboBoxCtl GamessOptionsForm::*box) {
    return [box](const GamessOptionsForm& f) { return (f.*box).Text; };
}
std::function<std::string(const GamessOptionsForm&)> TextOf(EditCtl GamessOptionsForm::*edit) {
    return [edit](const GamessOptionsForm& f) { return (f.*edit).Text; };
}
std::function<std::string(const GamessOptionsForm&)> OneIfChecked(CheckBoxCtl GamessOptionsForm::*box) {
    return [box](const GamessOptionsForm& f) { return std::string((f.*box).Checked ? "1" : "0"); };
}

// The GamessOptions keys in the order they are written.
const std::vector<SavedOption>& SavedOptions() {
    using F = GamessOptionsForm;
    using S = Settings;
    static const std::vector<SavedOption> kOptions = {
        {"icharg", TextOf(&F::ComboBox1), &S::icharg},     {"mult", TextOf(&F::ComboBox2), &S::mult},
        {"scftyp", TextOf(&F::ComboBox3), &S::scftyp},     {"runtyp", TextOf(&F::ComboBox4), &S::runtyp},
        {"maxit", TextOf(&F::ComboBox5), &S::maxit},       {"timlim", TextOf(&F::Edit1), &S::timlim},
        {"memory", TextOf(&F::Edit2), &S::memory},         {"opttol", TextOf(&F::ComboBox6), &S::opttol},
        {"nstep", TextOf(&F::ComboBox7), &S::nstep},       {"method", TextOf(&F::ComboBox19), &S::method},
        {"hess", TextOf(&F::ComboBox22), &S::hess},        {"gbasis", TextOf(&F::ComboBox8), &S::gbasis},
        {"ngauss", TextOf(&F::ComboBox9), &S::ngauss},     {"exetyp", TextOf(&F::ComboBox10), &S::exetyp},
        {"damp", TextOf(&F::ComboBox11), &S::damp},        {"shift", TextOf(&F::ComboBox12), &S::shift},
        {"rstrct", TextOf(&F::ComboBox26), &S::rstrct},    {"dirscf", TextOf(&F::ComboBox34), &S::dirscf},
        {"local", TextOf(&F::ComboBox13), &S::local},      {"guess", TextOf(&F::ComboBox14), &S::guess},
        {"irest", TextOf(&F::ComboBox15), &S::irest},      {"mesh", TextOf(&F::ComboBox17), nullptr},
        {"pace", TextOf(&F::ComboBox16), &S::pace},        {"saddle", TextOf(&F::ComboBox20), &S::saddle},
        {"forwrd", TextOf(&F::ComboBox21), &S::forwrd},    {"npoint", TextOf(&F::Edit4), &S::npoint},
        {"stride", TextOf(&F::Edit5), &S::stride},         {"dfttyp", TextOf(&F::ComboBox18), &S::dfttyp},
        {"dftb", TextOf(&F::ComboBox35), &S::dftb},        {"ieden", OneIfChecked(&F::CheckBox1), nullptr},
        {"iepot", OneIfChecked(&F::CheckBox2), nullptr},   {"homominus", TextOf(&F::ComboBox29), &S::homominus},
        {"lumoplus", TextOf(&F::ComboBox30), &S::lumoplus},
    };
    return kOptions;
}

}  // namespace

void GamessOptionsForm::Button3Click() {
    IniFile& ini = s_.Ini("Vexil.ini");
    Settings& set = s_.Set;
    const std::string molekelBase = ini.ReadString("Miscellaneous", "MolekelBase", "c:\\molekel4.3.win32");
    const std::string molekelExe = ini.ReadString("Miscellaneous", "MolekelExeName", "molekel4.3.win32.exe");

    // All keys are stored at once: a file that cannot be written stays as it
    // was, and so do the settings in memory.
    ini.BeginUpdate();
    for (const SavedOption& o : SavedOptions()) ini.WriteString("GamessOptions", o.Key, o.Value(*this));
    ini.WriteString("Miscellaneous", "MolekelBase", molekelBase);
    ini.WriteString("Miscellaneous", "MolekelExeName", molekelExe);
    const std::pair<const char*, int> placement[] = {
        {"MFTop", set.MFTop},   {"MFLeft", set.MFLeft}, {"MFWidth", set.MFWidth},   {"MFHeight", set.MFHeight},
        {"F2Top", set.F2Top},   {"F2Left", set.F2Left}, {"F41Top", set.F41Top},     {"F41Left", set.F41Left},
    };
    for (const auto& [key, value] : placement) ini.WriteInteger("PositionAndSize", key, value);
    ini.WriteFloat("LabelColor", "LB_Red", set.Label.LB_Red);
    ini.WriteFloat("LabelColor", "LB_Green", set.Label.LB_Green);
    ini.WriteFloat("LabelColor", "LB_Blue", set.Label.LB_Blue);
    if (!ini.EndUpdate()) throw std::runtime_error("Cannot write " + ini.FileName().string());

    for (const SavedOption& o : SavedOptions())
        if (o.Member) set.*o.Member = o.Value(*this);
}

}  // namespace vx
