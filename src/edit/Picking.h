#pragma once
// What a click on the main view does with the object under the cursor: the
// choice among the selection-buffer hit records, and the click dispatch to
// the pick echo, the measurement chains and the edit modes.
#include <cstdint>
#include <functional>
#include <vector>

namespace vx {

struct Session;

// The words of the selection buffer the pick pass starts with.
inline constexpr int kSelectBufferWords = 5000;

// The hit chosen from a selection buffer.
struct SelectHit {
    int name = 0;           // the nearest object's name; 0 = nothing
    bool overflow = false;  // the buffer was too small: pick again with RequiredSelectBufferWords
};

// Chooses among `hits` hit records of four words each (name count 1, minimum
// depth, maximum depth, name): the record with the smallest minimum depth
// (unsigned), the earlier record on ties. 0 hits give name 0. A negative
// count means the buffer overflowed: the result is the first record's name
// and `overflow` is set, so the caller can pick again with a buffer large
// enough. Records past the end of `buffer` are never read.
SelectHit PickNearestHit(const std::vector<uint32_t>& buffer, int hits);

// Words of a selection buffer that cannot overflow when `objects` named
// objects are drawn with a name stack of depth one (one record per name, plus
// one for the initial name 0).
int RequiredSelectBufferWords(int objects);

// One drawing of the scene in selection mode into `buffer` (its size is the
// selection buffer's); returns the hit count the render-mode switch reports
// (negative on overflow).
using SelectPass = std::function<int(std::vector<uint32_t>& buffer)>;

// Runs the pick pass with the usual buffer and, when that overflows, once more
// with a buffer large enough for `objects` named objects; returns the chosen
// hit of the last pass.
SelectHit RunPickPasses(const SelectPass& pass, int objects);

// The whole choice of one click: the passes over the atoms (or, while bonds
// are picked, the bonds), then the validation. A pass that throws counts as a
// click on nothing.
int GetSelectBufferHit(Session& s, const SelectPass& pass);

// The same choice from a function that finds the raw name directly (the
// pick on the CPU): a function that throws counts as a click on nothing, and
// the name is validated.
int GetPickHit(Session& s, const std::function<int()>& nearestName);

// Stores the raw pick result in LastSelectHit and validates it: an atom name
// above MaxAtmNum (or a bond name above BondCount while bonds are picked), or
// a negative one, shows the warning and gives 0.
int ValidateSelectHit(Session& s, int name);

// Clears the chain of picked atoms (SelectedAtom1 .. SelectedAtom4).
void ResetSelectedAtom1234(Session& s);

// The click dispatch, called with the validated pick result (an atom name
// counted from 1 or, while an FMO panel picks bonds, a bond number; 0 when the
// click hit nothing): logs the selected atom, fills the chain of picked atoms
// and completes the armed measurement or edit.
void AtomPicked(Session& s, int name);

}  // namespace vx
