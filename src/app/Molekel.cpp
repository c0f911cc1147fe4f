#include "app/Molekel.h"

#include "app/Handover.h"
#include "app/SettingsWriter.h"
#include "common/QuotedWord.h"
#include "common/FileText.h"
#include "common/Process.h"
#include "edit/AtomEdits.h"
#include "inputs/MolekelLocation.h"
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
    const std::string pdb = InFolder(t.MolekelBase, "Vexil.pdb");
    if (!SaveLines(pdb, MolekelPdbLines(s.Mol))) {
        s.log.Add("Cannot write " + pdb);
        return false;
    }
    // The batch file for users who start Molekel by hand: written once, with
    // the folder and the program name each in quotes.
    const std::string bat = InFolder(t.MolekelBase, "Vexil.bat");
    if (!FileExists(bat) &&
        !SaveLines(bat, {DriveText(t.MolekelBase), "cd \"" + t.MolekelBase + "\"",
                         "\"" + t.MolekelExeName + "\" -pdb .\\Vexil.pdb"}))
        s.log.Add("Cannot write " + bat);
    const ProcessResult r =
        StartDetached(InFolder(t.MolekelBase, t.MolekelExeName), {"-pdb", NameArgument(pdb)}, t.MolekelBase);
    if (!r.started) {
        s.log.Add("Cannot start " + InFolder(t.MolekelBase, t.MolekelExeName));
        return false;
    }
    return true;
}

}  // namespace vx
