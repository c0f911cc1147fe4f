/*
 * Switches a panel between having EFP water and having none, with Button21Click choosing the way
 * by whether EFPWaterLines is empty. Load reads a PDB file aside, keeps its atom records, checks
 * them in triples and stores them once nothing can refuse them. Where the profile sets
 * WaterSwitchesSolvent, loading also clears and greys "Use PCM", and Unload opens it again.
 */
#include "fmo/panels/EfpWater.h"

#include <cctype>
#include <filesystem>

#include "common/FileText.h"
#include "fmo/panels/FmoOptionRules.h"
#include "fmo/panels/FmoPanelForm.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace {

// Column numbers count from 1, as in the PDB format. A line shorter than the first column gives an
// empty view, where substr could throw; a line ending inside the range gives what is there.
std::string_view Columns(std::string_view line, size_t first, size_t count) {
    if (line.size() < first) return {};
    return line.substr(first - 1, count);
}

void ShowNoWater(FmoPanelForm& f) {
    f.Button21.Caption = "Load Water for EFP";
    f.Label35.Caption = "none";
}

void Unload(FmoPanelForm& f) {
    f.EFPWaterLines.clear();
    ShowNoWater(f);
    if (!f.Profile.WaterSwitchesSolvent) return;
    f.SetChecked(f.CheckBox18, false);
    EnableFor({&f.CheckBox18, &f.ComboBox32}, false, kOptWaitsForWater);
    f.CheckBox8.Enabled = true;
    EnablePCM(f);
}

// The first water (from 1) whose three records are not O, H, H in this
// order; 0 when all are.
size_t FirstMisorderedWater(const StringList& records) {
    static const char* const kOrder[] = {"O", "H", "H"};
    // Index 4 is compared with kOrder[1], "H"; a mismatch there reports water 4 / 3 + 1 = 2.
    for (size_t i = 0; i < records.size(); ++i)
        if (WaterRecordElement(records[i]) != kOrder[i % 3]) return i / 3 + 1;
    return 0;
}

void Load(FmoPanelForm& f) {
    Session& s = f.session();
    const std::string path = s.prompt().OpenFileName("Load Solvent for FMO/EFP", "PDB files ( *.pdb/*.ent )|*.pdb;*.PDB;*.ent;*ENT", "");
    if (path.empty()) return;
    // Read aside: a refused file changes nothing (the work lines included).
    StringList work;
    if (!LoadLines(path, work)) {
        s.prompt().Message("The solvent file could not be read: " + path);
        return;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    StringList records;
    for (const std::string& line : work)
        if (line.starts_with("ATOM  ") || line.starts_with("HETATM")) records.push_back(line);
    for (const std::string& r : records) {
        // Column 14 alone is read here, and a shorter record counts as blank. This only warns,
        // once; the order check below decides on refusal.
        const char c = r.size() >= 14 ? r[13] : ' ';
        if (c != 'O' && c != 'H') {
            s.prompt().Message("Warning : There is at least one atom other than O or H.");
            break;
        }
    }
    if (records.empty()) return;
    if (records.size() % 3 != 0) {
        s.log.Add("Water for EFP: " + name + " holds " + IntToStr(int(records.size())) +
                  " atom records, not three per water; no water was loaded.");
        return;
    }
    if (const size_t bad = FirstMisorderedWater(records)) {
        // $EFRAG takes each water as O1, H2, H3: any other triple is refused.
        s.prompt().Message("Water for EFP: water " + IntToStr(int(bad)) + " of " + name +
                           " (records " + IntToStr(int(3 * bad - 2)) + " to " + IntToStr(int(3 * bad)) +
                           ") is not O, H, H in this order. No water was loaded.");
        return;
    }
    s.Mol.WorkLines = std::move(work);
    f.EFPWaterLines = std::move(records);
    f.Button21.Caption = "Reset Water for EFP";
    f.Label35.Caption = name;
    if (!f.Profile.WaterSwitchesSolvent) return;
    f.CheckBox18.Enabled = true;
    f.ComboBox32.Enabled = true;
    f.ComboBox32.Select(0);
    f.CheckBox8.EnableFor(false, kOptWaitsForNoWater);
    f.SetChecked(f.CheckBox8, false);
    // Called directly because SetChecked runs the rule of CheckBox8 only on a change, and the box
    // may have been clear already.
    DisablePCM(f);
}

}  // namespace

std::string WaterRecordElement(std::string_view record) {
    // Number 0 falls through to the atom name, where digits and blanks are skipped: "1HW " gives
    // "H".
    if (const int z = ElementColumnsNumber(Columns(record, 77, 2))) return UpperCase(AtomicNumberToAtomName(z));
    for (char c : Columns(record, 13, 4))
        if (std::isalpha(static_cast<unsigned char>(c))) return std::string(1, char(std::toupper(c)));
    return {};
}

void Button21Click(FmoPanelForm& f) {
    if (!f.EFPWaterLines.empty()) Unload(f);
    else Load(f);
}

}  // namespace vx
