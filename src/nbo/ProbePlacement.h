#pragma once
// "NBO/NEDA/PAA (Probe Atom Analysis)" (Form145) as plain state: where the
// probe atom goes around the molecular surface (on the expanded surface,
// along one vertex's expansion direction, or along a line of the user's),
// what the main view shows of that choice, and "Create Input Files", which
// writes one Gaussian NBO input (Gaussian role) or one Firefly NEDA input
// (Firefly role) per probe point into a folder the user chooses.
//
// The form lives in s.Nbo while its window is open, one per role. It keeps
// the unexpanded vertices in s.Nbo.PAASaved* and puts them back on closing.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ScrollBarCtl.h"
#include "common/Text.h"
#include "nbo/ProbePositions.h"

namespace vx {

struct Session;

// The refusals of the openers while no surface with normals is loaded.
inline constexpr const char* kProbeNeedsSurfaceGaussian =
    "Please be sure to calculate Solvent Excluded Surface by MSMS, \r\nbefore performing NBO/PAA (Probe Atom Analysis)";
inline constexpr const char* kProbeNeedsSurfaceFirefly =
    "Please be sure to calculate Solvent Excluded Surface by MSMS, \r\nbefore performing NEDA/PAA (Probe Atom Analysis)";

class ProbePlacementForm {
public:
    static constexpr int kBars = 12;
    // The box beside bar n (1..12): "Edit4" for bar 1, "Edit5".."Edit10" for
    // the line's coordinates (bars 2..7), "Edit11", "Edit12", "Edit13",
    // "Edit19", "Edit20".
    static const char* BoxName(int n);
    // The caption a message gives that box.
    static const char* BoxCaption(int n);

    ProbePlacementForm(Session& s, bool gaussianRole);

    // The opening steps: the saved copy of the vertices (kept when another
    // probe window holds one), the "Vertex #" items, the panels, the normal
    // line of vertex 1, the label size and the centroid.
    void Open();

    // The placement type's radio group ("On an expanded SES", "Along
    // expansion direction", "Along user-specified line").
    void RadioGroup2Click(int index);
    // A bar moved by the user or from code; its change handler runs when
    // the position changed.
    void MoveBar(int n, int position);
    void ScrollBarChange(int n);
    // Text typed into the box beside bar n; used as typed by the placement.
    void SetBox(int n, const std::string& text);
    // "Calculate the surface composed of the center of probe atoms": the
    // shown surface, expanded about the origin by the SES ratio.
    void Button2Click();
    // "Vertex #" changed (chosen or typed).
    void ComboBox1Change(const std::string& text);
    // The From and To boxes into the line the main view draws.
    void SetPAALine();
    void CheckBox1Click(bool checked);  // "Show Normal Vector"
    void CheckBox2Click(bool checked);  // "Show the Line"
    void CheckBox3Click(bool checked);  // "Show Vertex Number"
    void CheckBox4Click(bool checked);  // "Show Box at Vertex"
    // "Create Input Files".
    void Button1Click();
    // "Save Keywords ": the role's keywords into NBONEDA.ini.
    void Button3Click();
    // Closing: the vertices back, the marks off, the trigger enabled again.
    void FormClose();

    // The probe points of the current type from the boxes; nothing, with a
    // message naming the box, when a box holds no usable value.
    std::optional<std::vector<ProbePoint>> ProbePoints();
    // The probe's element symbol; nothing, with the message, for an Atom X
    // that is no element.
    std::optional<std::string> ProbeSymbol();
    // The vertex chosen in "Vertex #" (from 0), nothing when its text names
    // no item.
    std::optional<int> ChosenVertex() const;

    ScrollBarCtl& Bar(int n) { return Bars[size_t(n - 1)]; }
    const ScrollBarCtl& Bar(int n) const { return Bars[size_t(n - 1)]; }

    const bool IsGaussian_NBO;
    // Gaussian role: the route (Edit1) and NBO keyword (Edit2) boxes.
    std::string Edit1, Edit2;
    // Firefly role: further keywords (Memo1) and the keyword groups (Memo2).
    StringList Memo1, Memo2;
    std::string Edit3;                  // the title; input k's title ends with k
    int RadioGroup1 = 0;                // probe: "He", "H", "Cl", "Br", "Atom X"
    std::string Edit18;                 // the Atom X symbol
    std::string Edit16 = "0", Edit17 = "1";  // charge, multiplicity (Gaussian)
    int RadioGroup2 = 0;                // placement type 1..3 as 0..2
    std::array<ScrollBarCtl, kBars> Bars;  // each bar greys with its box (Why)
    bool Button2Enabled = true;
    bool CheckBox1 = false, CheckBox1Enabled = false;  // "Show Normal Vector"
    bool CheckBox2 = false, CheckBox2Enabled = false;  // "Show the Line"
    // What the grey controls wait for: the placement they set, or the label
    // size bar the vertex numbers.
    static constexpr const char* SesWhy = "Waits for \"On an expanded SES\" to be chosen.";
    static constexpr const char* NormalWhy = "Waits for \"Along expansion direction\" to be chosen.";
    static constexpr const char* LineWhy = "Waits for \"Along user-specified line\" to be chosen.";
    static constexpr const char* LabelSizeWhy = "Waits for \"Show Vertex Number\" to be checked.";
    bool CheckBox3 = false, CheckBox4 = false;         // "Show Vertex Number", "Show Box at Vertex"
    StringList ComboBox1Items;          // "1" .. the vertex count
    std::string ComboBox1Text;
    double sqrrad = 1.6;
    double origCX = 0, origCY = 0, origCZ = 0;
    std::string SelectFolder;
    std::string Tit1, Tit2;
    // Gaussian role: the Link 0 lines of the "Gaussian Input" window that
    // opened this one (read when the inputs are written).
    std::function<StringList()> Link0Lines;
    bool Closed = false;

private:
    std::optional<double> BoxNumber(int n);
    std::optional<int> BoxCount(int n);
    void NormalVectorDisplay();
    Session& s_;
};

// Makes the probe-atom window's form of the role in s.Nbo and disables its
// trigger (the "NBO / PAA" button, or the menu item "NEDAPAA1"); the Gaussian
// role gets the saved route and NBO keywords. Refuses, with the role's
// message, while no surface with normals is loaded; gives the open form when
// the role has one. The caller shows "Form145".
ProbePlacementForm* OpenProbeWindow(Session& s, bool gaussianRole);

// The open form of the role, or null.
ProbePlacementForm* ProbeForm(Session& s, bool gaussianRole);

// Frees the role's form, its closing steps first (unless it closed itself).
void ReleaseProbeWindow(Session& s, bool gaussianRole);

}  // namespace vx
