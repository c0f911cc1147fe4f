#pragma once
// The one quoting rule of the job scripts the program writes: every folder,
// path and base name stands in double quotes, and a name that such a word
// cannot hold is refused before any file is written. A shell script's quoted
// word cannot hold ", $, `, \ or a control character as itself; a batch
// file's cannot hold ", % or a control character.
#include <string>
#include <string_view>

namespace vx {

// `s` in double quotes.
std::string QuotedWord(std::string_view s);

// A file or folder name that a program takes as a name, never as an option:
// a name starting with "-" gets "./" before it (it can only be a relative
// one). NameArgument gives it bare, for the arguments of a started process;
// QuotedName in double quotes, for a script line.
std::string NameArgument(std::string_view name);
std::string QuotedName(std::string_view name);

// True when `s` holds a character that a double-quoted word of a shell script
// (shell) or of a batch file (!shell) cannot hold as itself.
bool Unquotable(std::string_view s, bool shell);

// The characters the rule refuses, as the refusal messages list them.
const char* UnquotableCharacters(bool shell);

}  // namespace vx
