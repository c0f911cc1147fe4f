#pragma once
// "Extract MODEL": each MODEL ... ENDMDL pair of a PDB file written to a file
// of its own beside the input, without a save dialog.
#include <string>
#include <string_view>
#include <vector>

#include "prep/PdbFileTool.h"
#include "common/Text.h"

namespace vx {

struct ModelSplit {
    enum class Result { Split, NoModel, Unequal } Outcome = Result::NoModel;
    std::vector<StringList> Models;  // the lines strictly between each pair, in file order
};

// Pairs the k-th "MODEL " line with the k-th "ENDMDL" line (columns 1-6,
// exactly); an ENDMDL that does not come after its MODEL gives an empty model.
ModelSplit SplitModels(const StringList& lines);

// The input path without its extension, the suffix, k and ".pdb".
std::string ModelFileName(std::string_view inputPath, std::string_view suffix, int k);

// The run: open dialog, split, one file per model (replaced without a
// question). A file that cannot be written logs one line and removes the
// model files this run wrote.
PdbFileTool ExtractMODEL(Session& s, std::string_view suffix);

// "Extract MODEL" (TForm135).
struct ExtractModelForm : OneShotToolForm {
    ExtractModelForm() : OneShotToolForm("ExtractMODEL1") {}
    std::string Edit1 = "_M";
    std::vector<std::string> Written;  // the model files of the run
    // "Load PDB, Extract MODEL and Save": one run, then the window closes.
    void Button1Click(Session& s);
};

}  // namespace vx
