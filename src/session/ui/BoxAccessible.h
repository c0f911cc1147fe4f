#pragma once
// A text box (a one-line QLineEdit, the text box of a list too, or a
// multi-line QPlainTextEdit) as the accessibility interface sees it: its
// name, its text as its value, its caret and selection, and the writes of an
// assistive tool (a whole new value, or text inserted, deleted or replaced).
// A box that only shows a value (read-only) says read-only, never editable as
// well. A grey box and a read-only box refuse every write, as they refuse the
// keyboard: the text stays the one the window gave them, and nothing that
// follows a new text runs. The main window installs this once for every box
// of the program.

namespace vx {

// Gives every text box of the application this interface (once a
// process; boxes asked for before keep the one they were given).
void InstallBoxAccessibility();

}  // namespace vx
