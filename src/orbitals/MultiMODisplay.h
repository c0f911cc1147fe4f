#pragma once
// The MO multi display of the cube orbital viewer. "Calculate All MO Lobes
// and Show in Multi Display" (CubeMOViewer::Button3Click) takes the first
// twenty orbitals of the viewer's list in turn: each is extracted into the
// main set and slot k, the main view is repainted, a picture of it is saved
// when "Save All MO Lobes" is checked, and thumbnail k (form "Form63+k",
// orbitals/ui/MOThumbnailWindow.h) opens at its stored rectangle, captioned
// with Edit6 as typed and the orbital's number. A click on a thumbnail brings
// its slot back into the main view.
//
// The stored rectangles (s.Orbitals.MultiMOPlacement) live in MultiMO.ini,
// sections "MO1" .. "MO20" with keys "MOn_T", "MOn_L", "MOn_W", "MOn_H": read
// whenever the viewer is created, refreshed from the open thumbnails at the
// start of a run, written (all eighty keys, in one update) when it closes.
#include <array>
#include <string>
#include <string_view>

#include "orbitals/OrbitalState.h"

namespace vx {

struct Session;
struct CubeMOViewer;
struct DisplaySnapshot;

inline constexpr const char* kMultiMOIni = "MultiMO.ini";
inline constexpr const char* kDefaultMOBaseName = "MO_";

// The rectangles of thumbnails 1..20 on a fresh installation (180 x 180).
const std::array<ThumbRect, kMOThumbnails>& DefaultMultiMOPlacement();
// The form name of thumbnail n (1..20): "Form64" .. "Form83".
std::string ThumbnailFormName(int n);

// TForm31.FormCreate's part: Edit7 := CurrentFileName less its extension
// followed by "_MO", and the eighty stored values from MultiMO.ini (the
// defaults where a file, section or key is missing or a value is not an
// integer).
void MultiMOFormCreate(Session& s, CubeMOViewer& f);
// The stored rectangles of the open thumbnails from their windows.
void UpdatePositionSize(Session& s);
// Closes every open thumbnail (its flag cleared; the window hides).
void CloseMultiDisplay(Session& s);
// MultiMO.ini: an open thumbnail's current rectangle, any other slot's
// stored one, all twenty sections in one update. False (and one worksheet
// line naming the file) when it cannot be written.
bool SavePositionSize(Session& s);

// The base name of the pictures: Edit6 with leading and trailing blanks and
// control characters removed, "MO_" when that leaves nothing. False when the
// name is no plain file name (it holds "/", "\" or "..").
bool MultiMOBaseName(std::string_view edit6, std::string& base);
// "<folder>/<base><item>.png" (or ".bmp").
std::string MultiMOPictureFile(const std::string& folder, const std::string& base, const std::string& item,
                               bool png);
// What a refused base name shows.
std::string BadBaseNameMessage(std::string_view edit6);

// Thumbnail n clicked: the slot's lobes become the main set, the main window
// takes the thumbnail's caption, the main view repaints.
void MOThumbnailClick(Session& s, int n);
// Thumbnail n closed by its close box: its flag is cleared.
void MOThumbnailClose(Session& s, int n);
// Whether thumbnail n of opening `generation` is the one its slot shows now.
bool MOThumbnailCurrent(const Session& s, int n, int generation);
// The model the thumbnails draw (every atom with its display radius and
// colour, every bond), taken again at most once per repaint of the main view;
// null while no cube viewer is open.
const DisplaySnapshot* MOThumbnailModel(Session& s);

}  // namespace vx
