#pragma once
// GAMESS input decks back in: File > "Load New GAMESS" > "Input ( *.inp ) for
// Cartesian Coordinates". Fourteen option keys go into the GAMESS options
// (so the options dialog opens as the deck was), the point group and DFT
// functional into s.Gamess.LoadedGamessInput1..3, and the Cartesian atoms of
// the deck's $FMOXYZ or else $DATA group become the model and the
// long-format set. Coordinates of a deck with UNITS=BOHR are converted.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;
struct ImportedStructure;

// Splits a line at every comma and blank; appends the non-empty pieces to
// `tokens` (tabs belong to a token).
void Tokenizer(std::string_view line, StringList& tokens);

// The atoms of a coordinate section's tokens, five a atom: label, nuclear
// charge or element, X, Y, Z (multiplied by `unit`). The element is the
// symbol of the charge rounded half to even when the token is a number, else
// the token itself. False when a coordinate is not a number.
bool AtomsOfTokens(const StringList& tokens, double unit, ImportedStructure& out);

// The loader: reads CurrentFileName.
void LoadGamessInput(Session& s);
// The menu item: its own dialog, then the loader.
void LoadNewGAMESSInput1Click(Session& s);

}  // namespace vx
