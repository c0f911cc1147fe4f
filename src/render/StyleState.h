#pragma once
// What the wire and see-through styles read besides the model and the
// settings: the wire antialiasing switch, the dot size, the molecular surface
// (vertices, probe-atom colours and marks, the potential-coloured mesh), the
// isosurfaces, and the group buttons of the "TQ Representation" window.
#include <array>
#include <functional>
#include <vector>

#include "model/Molecule.h"

namespace vx {

struct StyleState {
    // "Antialiasing for Wire Model" (on from the start, never saved).
    bool WireAntialias = true;
    // Point size of the dotted surfaces, in pixels.
    double DotPointSize = 1.0;

    // ---- molecular surface (vertices in Angstrom) -----------------------------
    int PAAVertexCount = 0;
    std::vector<double> PAAVertexX, PAAVertexY, PAAVertexZ;
    // The unit normal at each vertex, as MSMS wrote it.
    std::vector<double> MsmsNormalX, MsmsNormalY, MsmsNormalZ;
    // The triangles of the last MSMS run: vertex numbers counted from 1.
    int MsmsFaceCount = 0;
    std::vector<int> MsmsFaceV1, MsmsFaceV2, MsmsFaceV3;
    // Applied to the vertices read back after an MSMS run: v * MsmsParam1 plus
    // the translation MsmsParam2..4 (X, Y, Z, Angstrom). Kept for the session.
    double MsmsParam1 = 1.0, MsmsParam2 = 0.0, MsmsParam3 = 0.0, MsmsParam4 = 0.0;
    // Called when an MSMS job has ended and its surface was read back, so a
    // window that colours the surface can offer its mapping (empty: nobody).
    std::function<void()> MsmsSurfaceJobEnded;
    // Probe-atom analysis results drawn on the surface.
    bool ShowPAADots = false;
    std::vector<RGBA> PAAProbeColor;  // per vertex
    double PAADotRadius = 0;          // added to the bead radius with probe colours
    bool ShowPAALabels = false;       // "Show Box at Vertex"
    int PAADotSize = 0;               // vertex chosen in a visualiser's list (from 0)
    int PAALineIndex = 0;             // vertex chosen in the probe-atom window (from 0)
    bool ShowPAAProbeLine1 = false;   // "Show Normal Vector": vertex PAALineIndex to (PAALineX, ...)
    double PAALineX = 0, PAALineY = 0, PAALineZ = 0;
    bool ShowPAAProbeLine2 = false;   // "Show the Line"
    double PAALineX1 = 0, PAALineY1 = 0, PAALineZ1 = 0, PAALineX2 = 0, PAALineY2 = 0, PAALineZ2 = 0;
    // The solvent-excluded surface coloured by the mapped potential.
    bool ShowSESMesh = false;
    int SESTriangleCount = 0;  // segments
    std::array<std::vector<double>, 2> SESTriangleX, SESTriangleY, SESTriangleZ;  // [end][segment]
    std::array<std::vector<int>, 2> SESTriangleVertex;                          // [end][segment]
    std::vector<RGBA> SESVertexColor;                                           // per surface vertex

    // ---- isosurfaces of the density and potential viewer -----------------------
    bool ShowIsoDens = false, IsoDensAsMesh = false, ShowIsoDensMesh = false;
    int IsoDensCount = 0, IsoDensMeshCount = 0;
    std::vector<double> IsoDensX, IsoDensY, IsoDensZ;
    std::array<std::vector<double>, 2> IsoDensMeshX, IsoDensMeshY, IsoDensMeshZ;
    bool ShowIsoPot = false, IsoPotAsMesh = false, IsoPotBothSigns = false, ShowIsoPotMesh = false;
    int IsoPotPlusCount = 0, IsoPotMinusCount = 0, IsoPotMeshPlusCount = 0, IsoPotMeshMinusCount = 0;
    std::vector<double> IsoPotPlusX, IsoPotPlusY, IsoPotPlusZ, IsoPotMinusX, IsoPotMinusY, IsoPotMinusZ;
    std::array<std::vector<double>, 2> IsoPotMeshPlusX, IsoPotMeshPlusY, IsoPotMeshPlusZ;
    std::array<std::vector<double>, 2> IsoPotMeshMinusX, IsoPotMeshMinusY, IsoPotMeshMinusZ;

    // ---- "TQ Representation" window ------------------------------------------------
    // Toggle flag of each group button (Button1 .. Button4); False = captioned
    // "Uncheck".
    std::array<bool, 4> TQGroupToggled{};
};

}  // namespace vx
