#include "app/Molekel.h"

#include "app/Handover.h"
#include "app/SettingsWriter.h"
#include "common/QuotedWord.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "edit/AtomEdits.h"
#include "inputs/MolekelLocation.h"
#include "session/JobFolders.h"
#include "session/Session.h"

namespace vx {

StringList MolekelPdbLines(const Molecule& m) {
    StringList lines;
    for (int i = 0; i < m.MaxAtmNum; ++i)
        lines.push_back(RewrittenAtomLine(m.AtomSerial[size_t(i)], m.AtomElement[size_t(i)], m.AtomX[size_t(i)],
                                          m.AtomY[size_t(i)], m.AtomZ[size_t(i)]));
    if (m.MaxAtmNum > 1)
        for (int i = 0; i < m.MaxAtmNum && size_t(i) < m.ConectStrings.size(); ++i)
            if (!m.ConectStrings[size_t(i)].empty()) lines.push_back(m.ConectStrings[size_t(i)]);
    lines.push_back("END");
    return lines;
}

void InvokeMolekel1Click(Session& s) {
    if (FileExists(InFolder(s.Set.MolekelBase, s.Set.MolekelExeName))) InvokeMolekel(s);
    else OpenMolekelLocation(s);
}

void OpenMolekelLocation(Session& s) {
    // The item stays enabled while the window is open; choosing it again
    // brings the open window back rather than a second one.
    if (!s.Outside.Form38 && FormAvailable(s, "Form38")) {
        auto form = std::make_shared<MolekelLocationForm>(s);
        form->SaveLocation = [&s] { return SaveMolekelLocation(s); };
        form->Invoke = [&s] { return InvokeMolekel(s); };
        s.Outside.Form38 = std::move(form);
    }
    OpenForm(s, "Form38", "Location of Molekel");
}

bool InvokeMolekel(Session& s) {
    const Settings& t = s.Set;
    // The structure and the batch file go to the job folder, never beside Molekel.
    const std::filesystem::path folder = JobFolder(s, JobProgram::Molekel);
    if (std::string why; !MakeJobFolder(folder, why)) {
        s.log.Add(why);
        return false;
    }
    const std::string pdb = (folder / "Vexil.pdb").string();
    if (!SaveLines(pdb, MolekelPdbLines(s.Mol))) {
        s.log.Add("Cannot write " + pdb);
        return false;
    }
    // The batch file for users who start Molekel by hand: written once, with
    // the folder and the program each in quotes.
    const std::string exe = InFolder(t.MolekelBase, t.MolekelExeName);
    const std::string bat = (folder / "Vexil.bat").string();
    if (!FileExists(bat) &&
        !SaveLines(bat, {DriveText(folder.string()), "cd \"" + folder.string() + "\"", "\"" + exe + "\" -pdb .\\Vexil.pdb"}))
        s.log.Add("Cannot write " + bat);
    const ProcessResult r = StartDetached(exe, {"-pdb", NameArgument(pdb)}, folder.string());
    if (!r.started) {
        s.log.Add("Cannot start " + exe);
        return false;
    }
    s.log.Add(JobFilesLine(folder));
    return true;
}

}  // namespace vx
