#pragma once
// The main window's creation as logic: every start-up step that needs no
// window, in the order the program runs them.
#include <filesystem>
#include <string>

namespace vx {

struct Session;

// Reads the settings, resets the view state and the view orientation, writes
// the banner with the proverb of that index, sets the zoom bar from the saved
// zoom, creates the work folders and sets the start-up states of the menu
// items. The menu table must be loaded.
void MainFormCreate(Session& s, int proverbIndex);

// The version part of the GAMESS (US) executable's name: the text between its
// first and its last "." ("gamess.11-32.exe" gives "11-32"); empty when it
// has fewer than two.
std::string GamessVersionText(const std::string& exeName);

// Creates AppFolder/PDB, AppFolder/PDB/OptResults and AppFolder/PDB/IRCResults
// where missing; a folder that cannot be created is not reported.
void CreateWorkFolders(const std::filesystem::path& appFolder);



}  // namespace vx
