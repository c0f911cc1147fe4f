#pragma once
// The AMBER ff94 typing of protein atoms: the residue forms (backbone and
// side-chain atoms with their AMBER atom types and biotype numbers), the typer
// that turns (terminal variant, residue form, atom name) into an atom type and
// a biotype key, and the partial-charge table from biotype key to charge text.
//
// Biotype keys: "13" (an atom inside the chain, a terminal backbone atom or a
// water atom), "13N" / "13C" (a side-chain atom of an N- / C-terminal residue).
// Charges are texts with four decimals ("-0.4157"); nothing here parses them.
//
// The residue forms are the one source of the typing rows; other force-field
// writers derive their biotype tables from AmberResidueForms() too.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

// A side-chain atom of a residue form: one or more names that share one
// biotype number and one type ("CD1/CD2").
struct AmberSideAtom {
    const char* Names;
    const char* Type;
};

// One residue form: its code ("HIP", "CYX", ... or the residue name), the
// residue name it is chosen by in a PDB record, and the first biotype number
// of its ranges inside the chain, at the N terminus and at the C terminus.
struct AmberResidueForm {
    const char* Code;
    const char* ResidueName;
    int Middle, NTerminal, CTerminal;
    std::span<const AmberSideAtom> Side;
};

std::span<const AmberResidueForm> AmberResidueForms();

// One typing row: terminal variant ("-", "N", "C"), form code, atom name as
// the typer reads it (columns 14-16 trimmed), AMBER type and biotype key.
struct AmberTypeRow {
    std::string Variant, Form, Atom, Type, Key;
};

// All typing rows (residues inside the chain, N- and C-terminal residues,
// and water under the residue names HOH, WAT and TIP).
const std::vector<AmberTypeRow>& AmberTypeRows();

// The row for a variant, form code and atom name; nullptr when none.
const AmberTypeRow* FindAmberTypeRow(std::string_view variant, std::string_view form, std::string_view atom);

// The residue form for a record: residue name (columns 18-20 as read), the
// atom's histidine form ("P", "D", "E") and cysteine form ("-SS-" for the
// disulfide); empty when the residue is not typed.
std::string AmberFormCode(std::string_view residue, std::string_view hisForm, std::string_view cysForm);

// The biotype number of a key: its digits without the terminal letter
// ("13N" -> "13").
std::string AmberBiotypeOfKey(std::string_view key);

// The variant of every record's residue, one entry per record: a residue is a
// run of records with the residue number (columns 23-26) of its first record,
// whose residue name (columns 18-20) decides. Histidine: "P" when some atom of
// the residue is named "HD1" and some "HE2" (columns 14-16), "E" with "HE2"
// only, else "D"; "-" outside HIS. Cysteine: "SH" when some atom is named
// "HG" (columns 14-15), else "-SS-"; "-" outside CYS.
StringList AmberHistidineForms(const StringList& records);
StringList AmberCysteineForms(const StringList& records);

// One (key, charge text) row of the ff94 partial-charge table.
struct AmberChargeRow {
    const char* Key;
    const char* Charge;
};

// The partial-charge rows, sorted by key text.
std::span<const AmberChargeRow> AmberChargeRows();

// The charge text of a biotype key (exact, case-sensitive); empty when the
// key has no row.
std::string_view AmberChargeOf(std::string_view key);

}  // namespace vx
