#include "nbo/ProbeInputs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "io/LoadState.h"
#include "model/Rebuild.h"
#include "session/Session.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProbeInputsEol = "\r\n";

// A list entry this run may delete: a point number and the role's extension,
// nothing else (no folder part, so the file can only lie in the set's folder).
bool ProbeInputsListedName(std::string_view name, std::string_view ext) {
    if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return false;
    const std::string_view digits = name.substr(0, name.size() - ext.size());
    for (const char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

// Deletes the inputs an earlier run listed in `list` (a missing one is skipped).
void ProbeInputsRemoveListed(const fs::path& folder, const char* list, std::string_view ext) {
    StringList lines;
    if (!LoadLines(folder / list, lines)) return;
    for (const std::string& line : lines) {
        if (!ProbeInputsListedName(line, ext)) continue;
        const fs::path p = folder / line;
        std::error_code ec;
        if (fs::is_regular_file(fs::symlink_status(p, ec))) fs::remove(p, ec);
    }
}

void ProbeInputsAddLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append(kProbeInputsEol);
}

struct ProbeInputsRole {
    bool Gaussian;
    const char* Ext;
    const char* List;
};

// The folder made, the old inputs gone; false with a message when the folder
// cannot be made.
bool ProbeInputsPrepare(Session& s, const ProbeInputRequest& in, const ProbeInputsRole& role) {
    if (in.Points.empty()) {
        s.prompt().Message("No probe points to write.");
        return false;
    }
    if (in.Folder.empty() || !MakeFolder(in.Folder)) {
        s.prompt().Message("Cannot create the folder " + in.Folder);
        return false;
    }
    ProbeInputsRemoveListed(in.Folder, role.List, role.Ext);
    return true;
}

bool ProbeInputsSave(Session& s, const fs::path& p, std::string_view text) {
    if (WriteWholeFileAtomic(p, text)) return true;
    s.prompt().Message("Cannot write " + p.string());
    return false;
}

// The input of every point, then the list, the run file and the vertex file.
bool ProbeInputsWrite(Session& s, const ProbeInputRequest& in, const ProbeInputsRole& role, const std::string& head,
                      const std::string& atoms, const StringList& runFile) {
    const fs::path folder(in.Folder);
    std::string list, vertices, text;
    for (size_t i = 0; i < in.Points.size(); ++i) {
        const std::string k = IntToStr(int64_t(i + 1));
        const ProbePoint& p = in.Points[i];
        text.assign(head);
        if (role.Gaussian) {
            ProbeInputsAddLine(text, in.Title + k);
            ProbeInputsAddLine(text, "");
            ProbeInputsAddLine(text, in.Charge + "    " + in.Multiplicity);
            text.append(atoms);
            ProbeInputsAddLine(text, GaussianProbeAtomLine(in.Probe, s.Mol.MaxAtmNum + 1, p[0], p[1], p[2]));
            ProbeInputsAddLine(text, " ");
            ProbeInputsAddLine(text, in.NboKeywords);
            ProbeInputsAddLine(text, "  ");
        } else {
            ProbeInputsAddLine(text, in.Title + k);
            ProbeInputsAddLine(text, "C1  0");
            text.append(atoms);
            ProbeInputsAddLine(text, Format("  %-3s%4.1f%8.3f%8.3f%8.3f",
                                            {in.Probe, double(AtomNameToAtomicNumber(in.Probe)), p[0], p[1], p[2]}));
            ProbeInputsAddLine(text, " $END");
            ProbeInputsAddLine(text, " ");
        }
        const std::string name = k + role.Ext;
        if (!ProbeInputsSave(s, folder / name, text)) return false;
        ProbeInputsAddLine(list, name);
        ProbeInputsAddLine(vertices, Format("%9.3f %9.3f %9.3f", {p[0], p[1], p[2]}));
    }
    return ProbeInputsSave(s, folder / role.List, list) &&
           ProbeInputsSave(s, folder / (role.Gaussian ? "Vexil.bcf" : "Vexil_NEDA.bat"),
                           JoinLines(runFile, kProbeInputsEol)) &&
           ProbeInputsSave(s, folder / kProbeVertexFile, vertices);
}

bool ProbeInputsIsDummy(const Session& s, size_t i) { return s.Mol.AtomElement[i].str() == "Du"; }

size_t ProbeInputsAtomCount(const Session& s) {
    const Molecule& m = s.Mol;
    return std::min({size_t(std::max(m.MaxAtmNum, 0)), m.AtomElement.size(), m.AtomX.size(), m.AtomY.size(),
                     m.AtomZ.size()});
}

}  // namespace

std::string GaussianProbeAtomLine(const std::string& element, int label, double x, double y, double z) {
    const std::string number = IntToStr(label);
    if (element.size() + number.size() < 5) return Format("%3s%-5d%15.6f%15.6f%15.6f", {element, label, x, y, z});
    return Format("%3s%5s%15.6f%15.6f%15.6f", {element, "", x, y, z});
}

bool SaveAsNBOPAA(Session& s, const ProbeInputRequest& in) {
    const ProbeInputsRole role{true, ".gjf", kNboListFile};
    if (!ProbeInputsPrepare(s, in, role)) return false;
    std::string head;
    ProbeInputsAddLine(head, std::string("!*** Gaussian INPUT generated by ") + ProgramTitle + " ***");
    for (const std::string& l : in.Link0) ProbeInputsAddLine(head, l);
    ProbeInputsAddLine(head, in.Route);
    ProbeInputsAddLine(head, "");
    std::string atoms;
    const Molecule& m = s.Mol;
    for (size_t i = 0, n = ProbeInputsAtomCount(s); i < n; ++i)
        if (!ProbeInputsIsDummy(s, i))
            ProbeInputsAddLine(atoms, GaussianProbeAtomLine(m.AtomElement[i].str(), int(i + 1), m.AtomX[i], m.AtomY[i],
                                                            m.AtomZ[i]));
    StringList run = {"!", "!User created batch file", "!start=1", "!"};
    for (size_t k = 1; k <= in.Points.size(); ++k) {
        const std::string n = IntToStr(int64_t(k));
        run.push_back(InFolder(in.Folder, n + ".gjf") + " , " + n + ".out");
    }
    return ProbeInputsWrite(s, in, role, head, atoms, run);
}

bool SaveAsNEDAPAA(Session& s, const ProbeInputRequest& in) {
    const ProbeInputsRole role{false, ".inp", kNedaListFile};
    if (!ProbeInputsPrepare(s, in, role)) return false;
    std::string head;
    ProbeInputsAddLine(head, std::string("!*** Firefly INPUT generated by ") + ProgramTitle + " ***");
    for (const std::string& l : in.KeywordGroups) ProbeInputsAddLine(head, " " + l);
    for (const std::string& l : in.AdditionalKeywords) ProbeInputsAddLine(head, " " + l);
    ProbeInputsAddLine(head, " $DATA");
    std::string atoms;
    const Molecule& m = s.Mol;
    for (size_t i = 0, n = ProbeInputsAtomCount(s); i < n; ++i) {
        if (ProbeInputsIsDummy(s, i)) continue;
        const std::string e = m.AtomElement[i].str();
        ProbeInputsAddLine(atoms, Format("  %-3s%4.1f%8.3f%8.3f%8.3f",
                                         {e, double(AtomNameToAtomicNumber(e)), m.AtomX[i], m.AtomY[i], m.AtomZ[i]}));
    }
    const std::string& base = s.Set.GamessBase;
    const std::string& exe = s.Set.GamessExeName;
    StringList run = {DriveText(InFolder(base, exe)), "cd \"" + base + "\"", ""};
    for (size_t k = 1; k <= in.Points.size(); ++k) {
        const std::string n = IntToStr(int64_t(k));
        run.push_back("copy \"" + InFolder(in.Folder, n + ".inp") + "\" INPUT");
        run.push_back("del PUNCH.OLD");
        run.push_back("ren PUNCH PUNCH.OLD");
        run.push_back(exe + " > Vexil.out");
        run.push_back("copy Vexil.out \"" + InFolder(in.Folder, n + ".out") + "\"");
        run.push_back("");
    }
    run.push_back("pause");
    run.push_back("");
    return ProbeInputsWrite(s, in, role, head, atoms, run);
}

}  // namespace vx
