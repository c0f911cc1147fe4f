#pragma once
// The files an MSMS run leaves in its job folder: the surface ("Vexil.vert",
// "Vexil.face") read into the surface vertex set of s.Scene.Styles, and the
// console report ("Vexil.out") whose volume and area go to the worksheet.
//
// Every reader parses into a local surface and commits once: a file that is
// missing or holds a bad line leaves the earlier surface and the menu items
// as they were and says which file and line it could not read.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct Session;
struct StyleState;
class MenuState;

// A surface as read: positions and normals per vertex, triangles of vertex
// numbers counted from 1.
struct MsmsSurface {
    std::vector<double> X, Y, Z, NX, NY, NZ;
    std::vector<int> V1, V2, V3;
};

// The expansion ratio and the translation applied to the positions read back
// after a run (x * Ratio + DX, ...); normals stay as read.
struct MsmsPlacement {
    double Ratio = 1.0, DX = 0.0, DY = 0.0, DZ = 0.0;
};
MsmsPlacement PlacementOf(const StyleState& st);

// Reads the vertex lines of `text` after its first `headerLines` lines:
// position in columns 1-9, 11-19, 21-29 and normal in 31-39, 41-49, 51-59.
// Replaces `out` (its triangles too) and returns "" on success; otherwise the
// reason, naming `fileName` and the line (counted from 1 in the file), with
// `out` cleared. A large file is read on several threads.
std::string ReadMsmsVertices(std::string_view text, int headerLines, const MsmsPlacement& place,
                             const std::string& fileName, MsmsSurface& out);

// Reads the face lines of `text` after three header lines: vertex numbers in
// columns 1-6, 7-13 and 14-20, each between 1 and `vertexCount`, into the
// triangles of `out`; "" on success, else the reason with the triangles
// cleared.
std::string ReadMsmsFaces(std::string_view text, size_t vertexCount, const std::string& fileName,
                          MsmsSurface& out);

// Holds the records read from an MSMS vertex or face file (`text`) to the
// count its third line, MSMS's count line, states first: "" when they agree;
// else why not, naming `fileName`, the count stated and the count found
// (`what`: "vertices" or "triangles"), or saying that line 3 is no count line.
std::string MsmsCountProblem(std::string_view text, size_t found, const std::string& fileName, const char* what);

// Moves a surface into the vertex set; with `faces` false the triangles of an
// earlier run are kept. Enables the surface styles and their properties item.
void CommitMsmsSurface(StyleState& st, MenuState& menu, MsmsSurface&& surface, bool faces);

// The folder an MSMS job runs in (session/JobFolders.h): Jobs/MSMS under the
// program folder, wherever the executable lies (MsmsBase).
std::filesystem::path MsmsJobFolder(const Session& s);

// Reads "Vexil.vert" and "Vexil.face" of `folder` (three header lines each)
// with the expansion and translation of MsmsParam1..4 and commits them. False,
// with a message box and a worksheet line and nothing changed, when either
// file is missing or bad or holds more or fewer records than its count line
// states.
bool ParseMsmsOutput(Session& s, const std::filesystem::path& folder);

// The volume and area lines of a report: the line after the first that holds
// "SES_volume SES_area" (any letter case) gives the volume in columns 22-31
// and the area in columns 33-42, copied as they stand. Empty when there is no
// such line or it is the last.
std::vector<std::string> MsmsVolumeAreaLines(std::string_view report);

// Logs the volume and area of "Vexil.out" in `folder`; a report without them
// logs nothing, a missing report one line saying so. True when logged.
bool ParseMsmsLog(Session& s, const std::filesystem::path& folder);

}  // namespace vx
