#pragma once
// The PDB file loader and the File menu command that opens a PDB file.
#include <cstdint>

namespace vx {

struct Session;

// Files larger than this are refused with a message before anything is read;
// the largest PDB files of a hundred thousand atoms are a few tens of MB.
inline constexpr uintmax_t kMaxPdbFileBytes = uintmax_t(1) << 30;

// Loads the PDB file named by CurrentFileName: the cleaned lines become the
// model text, the model is rebuilt and the previous molecule's state reset.
// An empty name does nothing; a missing, unreadable, oversized or refused
// file, or one whose rebuild fails, leaves the model as it was and says why in
// the worksheet.
void LoadPDB(Session& s);

// File > "Load New PDB File ( *.pdb )": asks for a file, starting in the last
// PDB folder, and loads it.
void New1Click(Session& s);

}  // namespace vx
