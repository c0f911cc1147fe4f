#pragma once
// The main menu as one table: every item's name, caption, parent, kind and
// state at start. The window builds its menu bar from it; logic reads and
// sets the items by name through the session's MenuState.
#include <span>
#include <string>
#include <string_view>

namespace vx {

class MenuState;
struct MenuItem;
struct Session;

// Flags of a row: 'c' checks and unchecks itself when chosen; 'r' a radio
// item of its group (checks itself, unchecks the others); 'u' with 'r': the
// checked item unchecks when chosen again; 'x' checked at
// start; 'd' disabled at start; 'h' hidden at start; '-' a separator.
struct MenuRow {
    const char* Name;
    const char* Caption;
    const char* Parent;  // "" for a menu of the menu bar
    const char* Flags;
    const char* Group;   // radio group, "" for none
};

std::span<const MenuRow> MenuTable();

// Menu item `name` as a user finds it: the captions of its menus and its own
// caption quoted, 'FMO > PDB Utilities > "Make Serial Number Serial"'; empty
// for a name the table lacks.
std::string MenuItemPath(std::string_view name);

// Defines every row of the table in the menu state, in table order.
void LoadMenuTable(MenuState& menu);

// Chooses an item as a click does: a self-checking item toggles its check,
// a radio item checks itself and unchecks the other items of its group (or,
// flagged 'u' and already checked, unchecks itself).
void ToggleMenuItem(MenuState& menu, const char* name);

// What a grey item waits for, in the words its tips give: a model, a second
// molecule, an output of a named kind, an open window; empty for an item
// that is never grey for a reason of its own.
std::string_view GreyReason(std::string_view name);

// Whether what the item's grey reason waits for is there, read from the
// session (the reason and this condition are one row); true for an item
// with no reason of its own. An item is grey for its reason only while this
// is false.
bool WaitedForIsThere(const Session& s, std::string_view name);

// Enables the item exactly while what its grey reason waits for is there:
// the enabling of the items whose condition is just that.
void EnableAsWaitedFor(Session& s, std::string_view name);

// The tip of an item as it stands: while grey, the outside program it lacks
// (MenuItem::Why) or else what it waits for; otherwise, and for an item with
// no reason, its hint.
std::string_view ItemTip(const MenuItem& item);

}  // namespace vx
