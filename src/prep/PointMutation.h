#pragma once
// FMO > "PDB Utilities" > "Point Mutation": one amino-acid residue of a
// hydrogenated protein PDB file (version 2 hydrogen names, no alternate
// locations) is replaced by another amino acid. The new residue keeps the old
// backbone, CB and alpha hydrogen; its side chain comes from a fixed template
// placed in the frame that CA, CB and HA define. A broken disulfide gives the
// partner cysteine a thiol hydrogen, every record is renumbered and the
// CONECT records follow the atoms that kept their places.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

struct Session;

// The one-letter code of a three-letter amino-acid name ("LYS" gives "K");
// anything else gives "".
std::string Conv3to1(std::string_view name);

// The twenty names of the "To" list, in list order.
std::span<const char* const> MutationTargets();

struct MutPoint {
    double x = 0, y = 0, z = 0;
};

// The frame of a residue: the direction of CA->CB and the turn about it.
struct MutationFrame {
    double Theta = 0, Phi = 0, Omega = 0, Ty = 0, sign = 1, sign2 = 1;
};

// The frame from CA, CB and HA (Omega before any extra rotation).
MutationFrame CalcThetaOmegaPhi(MutPoint ca, MutPoint cb, MutPoint ha);

// A glycine's "2HA " moved 0.4149 Angstrom further out along CA->2HA, where
// its CB stands.
MutPoint CalcAngles4GLY(MutPoint ca, MutPoint cb);

// A template point (origin CB, +y along CA->CB) carried into the model.
MutPoint PlaceTemplatePoint(const MutationFrame& f, MutPoint ca, MutPoint local);

// Which of the window's protonation boxes keeps a template row.
enum class ProtonationBox { None, AspGlu, His, Lys, Arg };

struct SideChainAtom {
    const char* Name;  // the four columns 13-16
    double x, y, z;
    bool Heavy;
    ProtonationBox Box = ProtonationBox::None;
};

// One target residue: its template and the two ways a residue may differ
// from the common order of lines.
struct SideChainTemplate {
    const char* Residue;
    std::span<const SideChainAtom> Atoms;
    bool HasCB = true;                // glycine: no " CB " line, its HA written "1HA "
    bool OwnAmideHydrogens = false;   // proline: the hydrogens on N its own way
};

// The template of a target name, or null for a name outside the twenty.
const SideChainTemplate* FindSideChainTemplate(std::string_view residue);

// The stored atoms of the residue being replaced.
struct MutationResidue {
    MutPoint N, CA, C, O, CB, HA, H, ProCD;
    std::optional<MutPoint> OXT, HXT, H1, H2, H3;
};

struct ProtonationChoice {
    bool AspGlu = false, His = true, Lys = true, Arg = true;
    bool Keeps(ProtonationBox b) const;
};

// The new residue's lines, each " <name><TL>" and X, Y, Z as "%8.3f":
// N, CA, C, O, CB, heavy side-chain atoms, OXT, the hydrogens on N, HA,
// side-chain hydrogens, HXT. `orig` is the old residue's one-letter code
// ("P": the amide hydrogen goes to ProCD).
StringList BuildResidue(const SideChainTemplate& t, const MutationResidue& r, const MutationFrame& f,
                        std::string_view orig, std::string_view TL, const ProtonationChoice& boxes);

// One mutation of a file's lines.
struct MutationRequest {
    std::string Key;    // "Mutate": columns 18-26 of the residue's lines
    std::string To;     // "To": the new residue's name
    int RotNANB = 0;    // degrees about CA-CB
    ProtonationChoice Boxes;
};

enum class MutationStop { Done, NoAlphaHydrogen, Refused };

struct MutationOutcome {
    MutationStop Stop = MutationStop::Refused;
    std::string Message;   // why it was refused
    StringList Lines;      // the new file (Done)
    StringList PDBPart1, AfterMutation, PDBPart2;  // the lists before numbering, for "Verbose"
};

// The whole mutation over the lines of `WholePDB`, up to the text to save.
MutationOutcome MakeMutation(const StringList& WholePDB, const MutationRequest& req);

// The window's state ("Point Mutation", TForm119).
struct MutationForm {
    StringList WholePDB;
    StringList ResList;
    std::string basename, Dir, InputPath;
    std::string orig, mut, TL;
    int RotNANB = 0;
    std::string Edit2 = "0";
    std::string Edit1;                 // output name without extension
    std::string Mutate;                // ComboBox1 text
    std::string To = "ALA";            // ComboBox2 text
    ProtonationChoice Boxes;           // CheckBox3 .. CheckBox6
    bool isAcceptable = false;
    bool Button1Enabled = true, Button2Enabled = false, ListsEnabled = false;
    // What the grey controls wait for.
    static constexpr const char* ListsWhy = "Waits for a protein PDB file that can be mutated: \"Load PDB\".";
    static constexpr const char* RunWhy = "Waits for the run under way to end.";
    const char* Button2Why() const { return Button1Enabled ? ListsWhy : RunWhy; }
    bool Closed = false;
    std::string LastOutput;            // the file written by the last "Execute"

    void Open(Session& s);
    void FormClose(Session& s);
    // "Load PDB".
    void Button1Click(Session& s);
    // Either list changed.
    void ComboBoxChange();
    // The rotation slider moved.
    void ScrollBar1Change(int position);
    // "Execute".
    void Button2Click(Session& s);
};

// Reads a file for the window: the open dialog, the checks and the lists.
// True when the file is accepted.
bool LoadPDB4PointMutation(Session& s, MutationForm& f);

}  // namespace vx
