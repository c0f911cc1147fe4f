#pragma once
// The files of an FMO panel: the fragment definition (".def"), its text from
// the fragment state and its reading, whole, before anything changes; the
// residue sequence (".rsq") that names the fragments.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct FmoState;
class FmoPanelForm;
struct PanelActions;

// The definition-file buttons of a profile row.
void AddFmoFileActions(PanelActions& actions);

// "Save As Def. File" and "Load Def. File".
void SaveDefFile(FmoPanelForm& f);
void LoadDefFile(FmoPanelForm& f);

// The file's text (CR LF after every line): the bond items of FMOBND_List of
// 20 characters that are not non-bonded points, then the per-fragment
// sections and, with `activeSections`, the active fragments and atoms.
// Items of another length are left out and listed in `Invalid`; a value its
// field cannot hold leaves the text empty and names itself in `Refusal`.
struct DefText {
    std::string Text;
    StringList Invalid;
    std::string Refusal;
};
DefText DefFileText(const FmoState& f, const StringList& nonBonded, const std::string& header, bool activeSections);

// A fragment definition file read: the pairs, the five sections (a section
// the file lacks is empty), or why it is refused.
struct DefContent {
    enum class Outcome { Read, NotDef, BadField } Result = Outcome::NotDef;
    std::vector<int> Bda, Baa;
    std::vector<int> Charge, Layer, ActiveFrag, ActiveAtom;
    StringList Names, LayerText;
    std::string BadField;  // the first field that is no number or no atom of the model
};
DefContent ReadDef(const StringList& lines, int atomCount, bool activeSections);

// "Load RSQ File": the residue sequence table into s.Fmo, which names the
// fragments while the panel's FMOResSeqLoaded is set.
void LoadRsqFile(FmoPanelForm& f);

// A residue sequence file: every line (after any byte-order mark) exactly 15
// characters, residue number, name and listed atom in five columns each,
// kept as trimmed text; no line at all is an empty table.
struct RsqContent {
    bool Valid = false;
    StringList ResidueSeq, ResName, CAPDB;
};
RsqContent ReadRsq(std::string bytes);

}  // namespace vx
