#pragma once
// The ions a lone atom may be, in one table: the element, its usual charge
// and the names molecular-dynamics force fields give it besides its symbol.
// The rebuild reads an ion from its names by it (IonNameNumber, model/Rebuild.h)
// and the FMO fragment charges take the usual charge from it, so an ion added
// here is both read and charged. The metals and the formal charge of a PDB
// atom line are here too, for the charges and for the PDB writer.
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace vx {

struct IonEntry {
    int z;                                // atomic number
    int charge;                           // the usual charge of the ion
    std::array<std::string_view, 3> names;  // upper case: the symbol, then force-field names
};

// Li, Na, K, Rb, Cs (+1), Mg, Ca, Sr, Ba, Zn, Cd (+2), F, Cl, Br, I (-1).
std::span<const IonEntry> IonTable();

// The usual charge of the ion of an element symbol in its standard form or in
// capitals ("Na", "NA"; not "na"); nullopt for an element that is no ion of
// the table.
std::optional<int> UsualIonCharge(std::string_view symbol);

// Whether an element symbol (standard form or capitals) names a metal: the
// alkali and alkaline-earth metals, Al, the transition metals, the
// lanthanides and actinides, Ga, In, Sn, Tl, Pb, Bi, Po and the heavier
// elements up to Lv (also those past the element table, "Ra", "U").
bool MetalElement(std::string_view symbol);

// How far a metal of the coordination table reaches to bond a donor atom: Mg,
// Ca, Mn, Fe, Co, Ni, Cu, Zn, Cd and Hg to N, O, S and the halides F, Cl, Br,
// I, by atomic numbers. Each pair's usual bond length (Zn-S 2.33, Fe-N 2.05,
// Ca-O 2.40, Mg-O 2.08 Angstrom) plus kCoordinationTolerance; 0 where the
// table holds no such pair (another metal, another partner).
inline constexpr double kCoordinationTolerance = 0.30;
double CoordinationReach(int metal, int donor);

// The formal charge a PDB ATOM or HETATM line states in columns 79-80
// ("2+", "1-", or sign first "+2"); nullopt for none.
std::optional<int> StatedFormalCharge(std::string_view record);

}  // namespace vx
