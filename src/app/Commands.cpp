/*
 * Builds the one table that leads from a menu item's name to the function that runs it, and looks
 * names up in it. The first call of either public function creates the table; after that it is
 * only read. Every area contributes through a Register function that takes the table by reference
 * and adds its own entries, and the app folder's entries are added here in the same way. A command
 * works on the Session it is handed, not on anything kept here.
 */
#include "app/Commands.h"

#include "app/FmoMenu.h"
#include "app/LocalStructureMenu.h"
#include "app/LoaderMenu.h"
#include "app/MainServices.h"
#include "app/ModelTools.h"
#include "app/Molekel.h"
#include "app/OutsideCommands.h"
#include "app/PlatformModes.h"
#include "app/ResultOpeners.h"
#include "app/SettingsReader.h"
#include "app/SettingsWriter.h"
#include "edit/EditCommands.h"
#include "fmo/FmoCommands.h"
#include "gamess/GamessCommands.h"
#include "inputs/MopacCommands.h"
#include "inputs/TinkerJob.h"
#include "io/IoCommands.h"
#include "results/surfaces/MsmsVertexLoader.h"
#include "model/ModelCommands.h"
#include "render/RenderCommands.h"
#include "tools/ToolsCommands.h"

namespace vx {

namespace {

// The texts are the keys FindCommand searches by, so each must equal the menu item's name, final
// digit included: "DumpDiff1" and "DumpDiff2" are separate commands. Renaming an item without its
// entry leaves the lookup with nothing to find.
void RegisterAppCommands(CommandTable& t) {
    t.Add("LoadDefaultPreferences1", LoadDefaultPreferences1Click);
    // The lambda gives the table a function that takes just the session; anything
    // SavePreferences1Click returns is dropped.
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
    t.Add("PickOutSpecifiedAtom1", PickOutSpecifiedAtom1Click);
    t.Add("FindNeighboringFragments1", FindNeighboringFragments1Click);
    t.Add("UTChem1", UTChem1Click);
    // Outside programs, the FMO menu, result viewers and loaders: each hands
    // over to the window or reader of its area once that is built.
    t.Add("InvokeMolekel1", InvokeMolekel1Click);
    t.Add("Gaussian1", Gaussian1Click);
    t.Add("GaussianUtilities1", GaussianUtilities1Click);
    t.Add("ONIOMLayers1", ONIOMLayers1Click);
    t.Add("SIMOMMLayers1", SIMOMMLayers1Click);
    t.Add("AMBERInputFileMaker1", AMBERInputFileMaker1Click);
    t.Add("GaussianAMBERUtility1", GaussianAMBERUtility1Click);
    t.Add("NBOonSESUtilities1", NBOonSESUtilities1Click);
    t.Add("NEDAPAA1", NEDAPAA1Click);
    t.Add("Msms1", Msms1Click);
    t.Add("ElDensandElPot1", ElDensandElPot1Click);
    t.Add("LoadMSMSvert1", LoadMSMSvert1Click);
    t.Add("FireflyNEDAPAAUtility1", FireflyNEDAPAAUtility1Click);
    t.Add("CompleteMissingH1", CompleteMissingH1Click);
    t.Add("FMOInput1", FMOInput1Click);
    t.Add("UseFMO41GUI1", UseFMO41GUI1Click);
    t.Add("UseFMO53GUI1", UseFMO53GUI1Click);
    t.Add("UseFMO54GUI1", UseFMO54GUI1Click);
    t.Add("UseFMO55GUI1", UseFMO55GUI1Click);
    t.Add("MakeFMODifferenceFile1", MakeFMODifferenceFile1Click);
    t.Add("LocalStructureViewer1", LocalStructureViewer1Click);
    t.Add("LocalStructureViewer2", LocalStructureViewer2Click);
    t.Add("LocalStructureViewer3", LocalStructureViewer3Click);
    t.Add("LocalStructureViewer4", LocalStructureViewer4Click);
    t.Add("HighlightPDBResidue", HighlightPDBResidueClick);
    // These two add to the same table, so the command of a result viewer or loader may be
    // registered there and not in the list above.
    RegisterResultCommands(t);
    RegisterLoaderMenuCommands(t);
}

}  // namespace

// The static is initialised once, on the first call, and the language makes other threads wait
// until that is done. The returned reference stays valid until the program ends.
const CommandTable& Commands() {
    // One line per area; a new area adds its line here.
    static const CommandTable table = [] {
        // Filled as a local first, because the static it becomes is const and takes no further
        // entries.
        CommandTable t;
        RegisterAppCommands(t);
        RegisterIoCommands(t);
        RegisterModelCommands(t);
        RegisterEditCommands(t);
        RegisterRenderCommands(t);
        RegisterGamessCommands(t);
        RegisterToolsCommands(t);
        RegisterFmoCommands(t);
        RegisterMopacCommands(t);
        RegisterTinkerCommands(t);
        return t;
    }();
    return table;
}

// Works even as the very first use, since Commands() builds the table on demand. Test the result
// for nullptr before calling it.
CommandFn FindCommand(std::string_view itemName) { return Commands().Find(itemName); }

}  // namespace vx
