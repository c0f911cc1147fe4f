/*
 * Binds command names to the click handlers that load, combine and save structures, so that a
 * command table can reach them by string. The handlers live in the included reader and save units;
 * this code only pairs each with its key.
 */
#include "io/IoCommands.h"

#include "io/CartesianReaders.h"
#include "io/CifReader.h"
#include "io/Mol2Reader.h"
#include "io/MolfileReader.h"
#include "io/PdbLoader.h"
#include "io/SaveCommands.h"
#include "io/SecondMolecule.h"
#include "io/SecondPlacement.h"
#include "io/TinkerReader.h"
#include "io/TwoMoleculeDrop.h"
#include "io/UTChemReader.h"
#include "io/UserSubstituents.h"
#include "io/XyzReader.h"
#include "session/CommandTable.h"

namespace vx {

// Handlers are passed as functions, not called, so no file is touched here. A new command needs
// its header included above and a row below.
void RegisterIoCommands(CommandTable& t) {
    t.Add("New1", New1Click);
    t.Add("LoadNewFreeFormattedXYZFilexyz1", LoadNewFreeFormattedXYZFilexyz1Click);
    t.Add("LoadNewMDLMOLFilemol1", LoadNewMDLMOLFilemol1Click);
    t.Add("LoadNewTriposMol2Filemol21", LoadNewTriposMol2Filemol21Click);
    t.Add("LoadNewCIFFilecif1", LoadNewCIFFilecif1Click);
    t.Add("LoadNewVCC1", LoadNewVCC1Click);
    t.Add("LoadNewCartesianCoordinateFilecc1cc21", LoadNewCartesianCoordinateFilecc1cc21Click);
    t.Add("LoadNewTinkerXYZ", LoadNewTinkerXYZClick);
    t.Add("LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1", LoadNewWinGamessOutputoutforBulkModelinSIMOMMCalc1Click);
    // The one row whose handler is not the key plus "Click", so neither name can be derived from
    // the other.
    t.Add("LoadUTChemOutput1", LoadUTChemOutputatom1Click);
    // A second molecule
    t.Add("Rendezvous2", Rendezvous2Click);
    t.Add("Rendezvous", RendezvousClick);
    t.Add("AdjustRelativeDistance1", AdjustRelativeDistance1Click);
    t.Add("LoadTwoFilesforGeometryComparison1", LoadTwoFilesforGeometryComparison1Click);
    t.Add("LoadOneFileforGeometricInformation1", LoadOneFileforGeometricInformation1Click);
    // Saving
    t.Add("Save", SaveClick);
    t.Add("SaveAsPDB", SaveAsPDBClick);
    // The key has a lowercase "as", unlike its neighbours; spelling must be kept exactly.
    t.Add("SaveasWebLab1", SaveasWebLab1Click);
    t.Add("SaveAsCC2", SaveAsCC2Click);
    t.Add("SaveAsVCC", SaveAsVCCClick);
    t.Add("Substituent1", Substituent1Click);
    t.Add("ShowDipoleMoment1", ShowDipoleMoment1Click);
}

}  // namespace vx
