#include "app/Commands.h"

#include "app/MainServices.h"
#include "app/ModelTools.h"
#include "app/PlatformModes.h"
#include "app/SettingsReader.h"
#include "app/SettingsWriter.h"
#include "edit/EditCommands.h"
#include "gamess/GamessCommands.h"
#include "io/IoCommands.h"
#include "model/ModelCommands.h"
#include "render/RenderCommands.h"

namespace vx {

namespace {

void RegisterAppCommands(CommandTable& t) {
    t.Add("LoadDefaultPreferences1", LoadDefaultPreferences1Click);
    t.Add("SavePreferences1", [](Session& s) { SavePreferences1Click(s); });
    t.Add("LinuxMode1", LinuxMode1Click);
    t.Add("ResetCurrentDirectoryofPDB1", ResetCurrentDirectoryofPDB1Click);
    // Model tools
    t.Add("Dump", DumpClick);
    t.Add("ShowTERRecord1", ShowTERRecord1Click);
    t.Add("FindIsolatedAtom1", FindIsolatedAtom1Click);
    t.Add("SmallInteratomicDistance1", SmallInteratomicDistance1Click);
    t.Add("Hatomwhichhastwobonds1", Hatomwhichhastwobonds1Click);
    t.Add("CalculateRMSD1", CalculateRMSD1Click);
    t.Add("MolecularBox", MolecularBoxClick);
    t.Add("ShowOnlySymmetryUniqueforGAMESS1", ShowOnlySymmetryUniqueforGAMESS1Click);
    t.Add("DifferentColorforEachMolecule1", DifferentColorforEachMolecule1Click);
    t.Add("EraseWorksheet", EraseWorksheetClick);
    // Tools and windows that other parts of the program build
    t.Add("DumpDiff1", DumpDiff1Click);
    t.Add("DumpDiff2", DumpDiff2Click);
    t.Add("LeastSquaresFit1", LeastSquaresFit1Click);
    t.Add("VanderWaalsVolume1", VanderWaalsVolume1Click);
    t.Add("PickOutSpecifiedAtom1", PickOutSpecifiedAtom1Click);
    t.Add("FindContactingWater1", FindContactingWater1Click);
    t.Add("FindContactingWatersMultiJobMode1", FindContactingWatersMultiJobMode1Click);
    t.Add("ExtractMODEL1", ExtractMODEL1Click);
    t.Add("DeleteTERrecordserialnumberandRenumber1", DeleteTERrecordserialnumberandRenumber1Click);
    t.Add("MakeSerialNumberSerial1", MakeSerialNumberSerial1Click);
    t.Add("FindNeighboringFragments1", FindNeighboringFragments1Click);
    t.Add("UTChem1", UTChem1Click);
}

}  // namespace

const CommandTable& Commands() {
    // One line per area; a new area adds its line here.
    static const CommandTable table = [] {
        CommandTable t;
        RegisterAppCommands(t);
        RegisterIoCommands(t);
        RegisterModelCommands(t);
        RegisterEditCommands(t);
        RegisterRenderCommands(t);
        RegisterGamessCommands(t);
        return t;
    }();
    return table;
}

CommandFn FindCommand(std::string_view itemName) { return Commands().Find(itemName); }

}  // namespace vx
