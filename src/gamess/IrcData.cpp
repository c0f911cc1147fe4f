/*
 * Turns the reaction path packets of Firefly and GAMESS (US) into a model and a set of point
 * tables, in two passes over the same lines. The loader stores the lines in s.Irc, lets the
 * markers choose the layout and commits the first packet's geometry as the model. The point reader
 * goes through the stored lines again, so the loader must have run and the model must still have
 * the packets' atom count. Both passes size a packet by its gradient line and decode it from fixed
 * columns, with Firefly coordinates converted from bohr.
 */
#include "gamess/IrcData.h"

#include <filesystem>
#include <system_error>

#include "common/FileText.h"
#include "io/LoadFrame.h"
#include "io/LoaderCommon.h"
#include "gamess/ResultFiles.h"
#include "gamess/ResultFrame.h"
#include "io/StructureImport.h"
#include "model/Connectivity.h"
#include "session/Session.h"
#include "common/Units.h"

namespace vx {

namespace {

constexpr std::string_view kFireflyMarker = "BEGIN IRC INFORMATION PACKET";
constexpr std::string_view kGamessMarker = "IRC DATA PACKET FOR STEP";
constexpr std::string_view kFireflyGradient = "MASS-WEIGHTED GRADIENT";
constexpr std::string_view kGamessGradient = "QM MASS-WTD GRAD";

const ResultReaderParams kIrcParams{
    .DialogTitle = "Load new Firefly/WinGamess IRC Data",
    .Filter = "Firefly and WinGamess IRC (*.irc, *.trj)|*.irc;*.trj||All (*.*)|*.*",
    .Folder = &Settings::Gamess,
    .FolderOnlyWhenExists = false,
    .FolderFollowsFile = true,
    .HeaderPrefix = "GAMESS IRC Data: ",
    .MissingMessage = "Warning: File does not exist : GAMESS IRC data",
    .Separator = "------------------New GAMESS IRC Data------------------",
    .NoAtomMessage = "MaxAtmNum = 0 : There is no atom.",
};

// The header, separator and missing-file texts are the same as in kIrcParams, so a change to one
// belongs in both. The loader logs RefusalLine itself when it finds no marker.
const ReaderWords kIrcWords{
    "GAMESS IRC Data: ",
    "------------------New GAMESS IRC Data------------------",
    "Warning: File does not exist : GAMESS IRC data",
    "Warning: Loaded file does not contain IRC data!",
};

// 0: no marker, 1: a Firefly packet, 2: a GAMESS (US) packet.
int MarkerKind(const std::string& line) {
    if (ContainsText(line, kFireflyMarker)) return 1;
    if (ContainsText(line, kGamessMarker)) return 2;
    return 0;
}

// The line of a packet's first atom.
size_t FirstAtomLine(size_t h, bool firefly) { return h + (firefly ? 3 : 4); }

std::string LineText(size_t k) { return "Line " + IntToStr(int64_t(k) + 1); }

}  // namespace

// Counts by distance: with a GAMESS (US) marker at index 10 the atoms start at 14, and a gradient
// line at 19 gives 5 atoms. The rows between are not looked at; one that is no atom shows up when
// ReadIrcPacket cannot read its coordinates.
int IrcPacketAtoms(const StringList& lines, size_t h, bool firefly) {
    const std::string_view marker = firefly ? kFireflyGradient : kGamessGradient;
    const size_t first = FirstAtomLine(h, firefly);
    for (size_t g = first; g < lines.size(); ++g)
        if (ContainsText(lines[g], marker)) return int(g - first);
    return 0;
}

bool ReadIrcPacket(const StringList& lines, size_t h, bool firefly, int n, bool values, IrcPacket& out,
                   std::string& why) {
    // ParseIRCdata passes the same packet for every point, and the vectors are appended to below,
    // so the previous point has to go first.
    out = IrcPacket{};
    const size_t first = FirstAtomLine(h, firefly);
    const size_t gradientLine = first + size_t(n);
    // The gradient line is the last line the packet needs, so this one test covers every index
    // used below, the energy line included.
    if (gradientLine >= lines.size()) {
        why = "the IRC point at " + LineText(h) + " is cut off by the end of the file";
        return false;
    }
    // Only the coordinates are scaled; energy and gradient stay as printed.
    const double unit = firefly ? kBohrInAngstrom : 1.0;
    auto number = [&](size_t k, int a, int b, const char* what, double& v) {
        if (ColumnNumber(lines[k], a, b, v)) return true;
        why = LineText(k) + " of the IRC data cannot be read (" + what + " is not a number): " + TrimRight(lines[k]);
        return false;
    };
    if (values) {
        // The energy stands one line below a Firefly marker but two lines below a GAMESS (US) one.
        if (firefly ? !number(h + 1, 33, 52, "the energy", out.Energy) : !number(h + 2, 43, 62, "the energy", out.Energy))
            return false;
        // The field is on the line that ended the atom count, so `n` must be the result of
        // IrcPacketAtoms for the same packet.
        if (firefly ? !number(gradientLine, 36, 48, "the gradient", out.Gradient)
                    : !number(gradientLine, 35, 47, "the gradient", out.Gradient))
            return false;
    }
    out.Element.reserve(size_t(n));
    out.X.reserve(size_t(n));
    out.Y.reserve(size_t(n));
    out.Z.reserve(size_t(n));
    // Both layouts share these atom columns. A bad field leaves `out` partly filled, so callers
    // must drop the packet on false.
    for (int a = 0; a < n; ++a) {
        const size_t k = first + size_t(a);
        double x = 0, y = 0, z = 0;
        if (!number(k, 16, 35, "X", x) || !number(k, 36, 55, "Y", y) || !number(k, 56, 75, "Z", z)) return false;
        out.Element.push_back(Trim(ColView(lines[k], 1, 2)));
        out.X.push_back(x * unit);
        out.Y.push_back(y * unit);
        out.Z.push_back(z * unit);
    }
    return true;
}

void LoadGamessIrcData(Session& s) {
    ResultEntry entry;
    if (!OpenResultFile(s, kIrcParams, entry)) return CloseResultReader(s);
    IrcTables& t = s.Irc;
    // The lines stay in s.Irc after the load because ParseIRCdata reads them from there.
    t.IRCLines = std::move(entry.Lines);
    const StringList& lines = t.IRCLines;

    // The last marker decides the layout; the first packet gives the molecule.
    t.IRCLoadMode = true;
    size_t first = std::string::npos;
    int count = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const int kind = MarkerKind(lines[k]);
        if (kind == 0) continue;
        if (first == std::string::npos) first = k;
        ++count;
        t.IRCLoadMode = kind == 1;
    }
    t.IRCPointCount = count;
    s.log.Add("Number of IRC Point: " + IntToStr(count));
    // Returns ahead of the import, so the model is not replaced; just the caption is put back.
    if (count == 0) {
        s.log.Add(std::string(kIrcWords.RefusalLine));
        RestoreCaption(s, entry.OldCaptionPath);
        return CloseResultReader(s);
    }

    LoadFrame frame(s);
    ImportResult result;
    const int n = IrcPacketAtoms(lines, first, t.IRCLoadMode);
    IrcPacket packet;
    std::string why;
    // Energy and gradient are not read here, so an unreadable one does not keep the molecule from
    // loading; ParseIRCdata reports it later. A count of 0 skips the read and passes an empty
    // structure to CommitResult.
    if (n > 0 && !ReadIrcPacket(lines, first, t.IRCLoadMode, n, false, packet, why)) {
        const std::string message = "Warning: " + why;
        s.prompt().Message(message);
        return RefuseResult(s, frame, entry.OldCaptionPath, {message});
    }
    result.Structure.Element = std::move(packet.Element);
    result.Structure.X = std::move(packet.X);
    result.Structure.Y = std::move(packet.Y);
    result.Structure.Z = std::move(packet.Z);
    result.Structure.BondsByDistance = true;
    if (!CommitResult(s, frame, kIrcWords, std::move(result), entry.OldCaptionPath)) return;
    for (const char* item : {"NormalModeViewer1", "MolecularOrbitalViewer1", "ElDensandElPot1", "CUBEMOViewer1",
                             "ADMPBOMDTrajectoryViewer1"})
        s.Menu.SetEnabled(item, false);
    s.Menu.SetEnabled("IRCDataViewer1", true);
    t.IRCIsGaussian = false;
    CloseResultReader(s);
}

void LoadNewGAMESSIRCdatairc1Click(Session& s) {
    if (!ResultDialog(s, kIrcParams)) return;
    LoadGamessIrcData(s);
    s.FormPaint();
}

bool ParseIRCdata(Session& s) {
    IrcTables& t = s.Irc;
    const Molecule& m = s.Mol;
    const StringList& lines = t.IRCLines;
    const bool firefly = t.IRCLoadMode;
    const int n = m.MaxAtmNum;
    // Called only before the tables are assigned and the files deleted, which is what makes its
    // second line true.
    auto refuse = [&](const std::string& why) {
        s.log.Add("Warning: " + why);
        s.log.Add("The IRC points were not read; the IRC tables and point files are as they were.");
        return false;
    };

    // Every packet into locals first.
    IrcTables got;
    std::vector<size_t> heads;
    for (size_t k = 0; k < lines.size(); ++k)
        if (MarkerKind(lines[k]) != 0) heads.push_back(k);
    const size_t points = heads.size();
    got.IRCX.resize(points);
    got.IRCY.resize(points);
    got.IRCZ.resize(points);
    got.IRCBondLength.resize(points);
    got.IRCBondAngles.resize(points);
    got.IRCEnergy.resize(points);
    got.IRCGradient.resize(points);
    IrcPacket packet;
    std::string why;
    for (size_t p = 0; p < points; ++p) {
        const int atoms = IrcPacketAtoms(lines, heads[p], firefly);
        // Each point is measured against the model's bonds and written with its elements, so the
        // counts must agree. A packet without a gradient line counts 0 and is refused here too
        // when the model has atoms.
        if (atoms != n)
            return refuse("the IRC point " + IntToStr(int64_t(p) + 1) + " at " + LineText(heads[p]) + " holds " +
                          IntToStr(atoms) + " atoms, the model " + IntToStr(n) + ".");
        if (!ReadIrcPacket(lines, heads[p], firefly, n, true, packet, why)) return refuse(why);
        got.IRCEnergy[p] = packet.Energy;
        got.IRCGradient[p] = packet.Gradient;
        // Has to come before the moves below, which take the coordinates out of the packet.
        MeasureBonds(m, packet.X, packet.Y, packet.Z, got.IRCBondLength[p], got.IRCBondAngles[p]);
        got.IRCX[p] = std::move(packet.X);
        got.IRCY[p] = std::move(packet.Y);
        got.IRCZ[p] = std::move(packet.Z);
    }
    // The fields are moved one by one because assigning `got` whole would wipe IRCLines,
    // IRCLoadMode and IRCIsGaussian, which it does not carry.
    t.IRCX = std::move(got.IRCX);
    t.IRCY = std::move(got.IRCY);
    t.IRCZ = std::move(got.IRCZ);
    t.IRCBondLength = std::move(got.IRCBondLength);
    t.IRCBondAngles = std::move(got.IRCBondAngles);
    t.IRCEnergy = std::move(got.IRCEnergy);
    t.IRCGradient = std::move(got.IRCGradient);
    t.IRCPointCount = int(points);

    // The point files replace the old set.
    const std::filesystem::path folder = s.AppFolder / "PDB" / "IRCResults";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Must run while the old list still exists; otherwise a path of 12 points after one of 20
    // would leave IRC_13 to IRC_20 behind.
    DeleteListedFiles(folder, "IRCResultsList.txt");
    StringList names;
    ImportedStructure point;
    // The elements come from the model, not from the packets, so they are the same in every point
    // file.
    point.Element.assign(m.AtomElement.begin(), m.AtomElement.begin() + n);
    point.BondsByDistance = true;
    for (size_t p = 0; p < points; ++p) {
        point.X = t.IRCX[p];
        point.Y = t.IRCY[p];
        point.Z = t.IRCZ[p];
        std::string problem;
        const StringList text = MakeImportedAtomLines(s.Set, point, problem);
        // A skipped point keeps its number: if point 2 fails, IRC_1.pdb and IRC_3.pdb are written
        // and the list holds those two names.
        if (!problem.empty()) {
            s.log.Add(problem);
            continue;
        }
        const std::string name = "IRC_" + IntToStr(int64_t(p) + 1) + ".pdb";
        if (SaveResultFile(s, folder / name, text)) names.push_back(name);
    }
    // The list names just the files that were saved, and is not written when there are none.
    if (!names.empty()) SaveResultFile(s, folder / "IRCResultsList.txt", names);
    return true;
}

}  // namespace vx
