#pragma once
// The loaders' state: the file being read and the one "Save" rewrites, the
// caption, and what a load clears of the previous molecule.
#include <string>
#include <utility>
#include <vector>

#include "common/CompressedText.h"
#include "common/Text.h"
#include "io/TwoMoleculeState.h"

namespace vx {

inline constexpr const char* ProgramTitle = "Vexil 25.1.2.64";

struct Session;

// The readers of program outputs that other areas build (GAMESS, Firefly and
// Gaussian outputs in gamess; MOPAC outputs when its reader exists). The
// session fills them when it is made, so the load dispatch reaches them by
// these pointers; a null reader means its files count as of unknown type.
struct OutputReaders {
    void (*LoadGAMESS)(Session&) = nullptr;
    void (*LoadGaussian)(Session&) = nullptr;
    void (*LoadMOPACOutput4OptGeometry)(Session&) = nullptr;
};

struct LoadState {
    OutputReaders Outputs;           // the output readers of the load dispatch (set by the session)
    std::string CurrentFileName;     // the structure file a loader reads
    std::string SaveFileName;        // the file "Save" rewrites: the last one loaded or saved as; empty = none
    bool SaveKeepsAtomRecords = false;  // the model came from a PDB file with ATOM records, which "Save" leaves alone
    // The PDB file of ATOM records the model was read from before a save in
    // the HETATM/CONECT form (which writes none) and its reload; empty while
    // the model's own file is that file. The PDB utilities read it.
    std::string AtomRecordSource;
    std::string MainCaption = ProgramTitle;  // the main window's caption (the window mirrors it)
    std::string CaptionFileName;     // the path shown in the caption (cut to its last 45 characters)
    std::string LastDropFolder;      // folder of the last file dropped on the main window
    bool DialogFolderReset = false;  // the next coordinate-file dialog opens in the program folder's own sub-folder
    // Untouched copy of the last PDB file's text, kept compressed (it is read
    // again only when an FMO deck copies it); Lines() splits it as loaded.
    CompressedText RawFileLines;
    // The model the PDB loader built from RawFileLines: its rebuild number
    // (RebuildState::ModelBuild) and atom count, to tell whether the lines
    // still describe the model on the screen.
    long RawFileModelBuild = -1;
    int RawFileAtoms = -1;
    bool ShowHighlightOnLoad = false;
    // An import gives the rebuild the rule's bonds as CONECT text, and a
    // file's listed bonds as pairs alone, even where it could hand either as
    // partner rows. The model is the same either way; this lets the two be
    // compared.
    bool BondsThroughText = false;
    // A punch reader run from its menu item reads CurrentFileName; otherwise
    // the punch file of the job that just ran. Cleared by the after-load reset.
    bool PunchForMO = false;

    // TINKER geometries.
    StringList TinkerLines;          // header and atom lines in the TINKER xyz layout, for the line converter
    bool TinkerJobFailed = false;    // set while the result of a TINKER MM3 job is expected
    bool BulkModelLoaded = false;    // the TINKER lines come from a SIMOMM bulk model

    // State of the previous molecule, cleared by every load.
    int FirstBondCapacity = 0, SecondMaxAtmNum = 0, SecondBondCapacity = 0;
    bool UseAltCoords = false;
    double SecondShiftX = 0, SecondShiftY = 0, SecondShiftZ = 0;
    double SecondRotX = 0, SecondRotY = 0, SecondRotZ = 0;
    double SecondRotStepX = 0, SecondRotStepY = 0, SecondRotStepZ = 0;
    std::vector<double> OrientX, OrientY, OrientZ;

    // A second molecule beside the first and the windows that build and place it.
    TwoMoleculeState Two;
    // Loads that kept their model (LoadFrame::Commit), counted: a caller
    // learns whether a load it started made a model.
    long CommittedLoads = 0;
};

}  // namespace vx
