#include "prep/ui/PrepWindows.h"

#include "prep/ui/AddHydrogenWindow.h"
#include "prep/ui/AlternateLocationsWindow.h"
#include "prep/ui/AtomNameConverterWindow.h"
#include "prep/ui/ContactWaterWindows.h"
#include "prep/ui/GlycosylSetWindow.h"
#include "prep/ui/MissingHydrogensWindow.h"
#include "prep/ui/NucleicHydrogensWindow.h"
#include "prep/ui/PdbToolWindows.h"
#include "prep/ui/PointMutationWindow.h"
#include "prep/ui/ResidueSequenceWindow.h"
#include "prep/ui/SequenceBuilderWindows.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

void RegisterPrepWindows(WindowRegistry& r) {
    r.AddForm("Form30", ShowTForm30);  // "Glycosyl Set"
    // Utilities > Complete > "Missing Hydrogen Atoms".
    r.AddForm("Form114", ShowTForm114);
    // FMO > "PDB Utilities" > "Add Hydrogen Atoms to Protein PDB by ATOM Record".
    r.AddItem("AddHydrogenAtomstoPDBData1", OpenTForm112);
    // FMO > "PDB Utilities": the file tools.
    r.AddItem("FindContactingWater1", OpenTForm131);
    r.AddItem("FindContactingWatersMultiJobMode1", OpenTForm132);
    r.AddItem("ExtractMODEL1", OpenTForm135);
    r.AddItem("DeleteTERrecordserialnumberandRenumber1", OpenTForm136);
    r.AddItem("MakeSerialNumberSerial1", OpenTForm139);
    r.AddItem("TranslatetoCenter1", OpenTForm129);
    r.AddItem("PDBAtomNameFieldConverterforXleapAMBER1", OpenTForm130);
    // FMO > "PDB Utilities" > "Point Mutation".
    r.AddItem("PointMutation1", OpenTForm119);
    // FMO > "PDB Utilities" > "Add Hydrogen Atoms to Nucleic Acid PDB by ATOM Record".
    r.AddItem("AddHydrogenAtomstoNucleicAcidPDBbyATOMRecord1", OpenTForm124);
    // FMO > "PDB Utilities" > "Delete Alternate Location ( Atom Variant ) of PDB".
    r.AddItem("DeleteAlternateLocationAtomVariantinPDB1", OpenTForm115);
    // FMO > "PDB Utilities" > "PDB Atom Name Field Converter".
    r.AddItem("RepairWrongAtomNameField", OpenTForm116);
    // FMO > "PDB Utilities" > "Residue Sequence Viewer".
    r.AddForm("Form102", ShowTForm102);
    // Tools > Builders.
    r.AddForm("Form29", ShowTForm29);  // "Polypeptide Builder"
    r.AddForm("Form32", ShowTForm32);  // "Polynucleotide Builder"
}

}  // namespace vx
