/*
 * Puts names in double quotes without escaping anything, so a text is fit for a script line only
 * once Unquotable has returned false for it.
 */
#include "common/QuotedWord.h"

namespace vx {

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and count as
// control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

}  // namespace

std::string QuotedWord(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string NameArgument(std::string_view name) {
    return name.starts_with('-') ? "./" + std::string(name) : std::string(name);
}

std::string QuotedName(std::string_view name) { return QuotedWord(NameArgument(name)); }

bool Unquotable(std::string_view s, bool shell) {
    for (char c : s) {
        if (c == '"' || IsControl(c)) return true;
        if (shell && (c == '$' || c == '`' || c == '\\')) return true;
        // A batch file expands %NAME% even between double quotes.
        if (!shell && c == '%') return true;
    }
    return false;
}

const char* UnquotableCharacters(bool shell) {
    return shell ? "\", $, `, \\ or a control character" : "\", % or a control character";
}

}  // namespace vx
