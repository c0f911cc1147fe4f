#pragma once
// Settings files in the classic profile layout ("[Section]" then "Key=Value").
//
// Semantics the settings code relies on:
// - a missing file, section or key gives the default passed to the read;
// - section and key names match without regard to case; the first of
//   duplicate keys wins; a value in a matching pair of quotes loses them;
//   values are read up to 2047 characters; a write puts a value in quotes
//   when a read would otherwise change it (outer blanks, outer quotes);
// - every read and write goes straight to the file: a write replaces the key
//   in place, appends a missing key to its section and a missing section to
//   the file, keeps every other line byte for byte, and writes CRLF;
// - integers accept "0x" hexadecimal; booleans are integers (0 false, anything
//   else true) written "1"/"0"; floats use "." whatever the locale.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& FileName() const { return path_; }
    bool FileExists() const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    double ReadFloat(std::string_view section, std::string_view key, double def) const;

    // Writes return false when the file cannot be written; the file is then
    // left as it was.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    bool WriteFloat(std::string_view section, std::string_view key, double value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSection(std::string_view section) const;  // key names in file order
    std::vector<std::string> ReadSections() const;
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

    static constexpr size_t kMaxValueLength = 2047;

    // Many writes in a row: between BeginUpdate and EndUpdate the writes are
    // made on the text in memory and stored once by EndUpdate, which returns
    // false (leaving the file as it was) when the file cannot be written.
    // Reads in between see the file as it was before the update.
    void BeginUpdate();
    bool EndUpdate();

private:
    struct Parsed;
    const Parsed& Load() const;  // cached by the file's bytes, parsed again when they change
    bool Store(const std::vector<std::string>& lines, bool bom);  // bom: start with a UTF-8 byte order mark
    // The current text: the pending update's, or the file's.
    std::vector<std::string> Lines(bool& bom) const;
    // Stores the text, or keeps it as the pending update's.
    bool Commit(std::vector<std::string>& lines, bool bom);

    std::filesystem::path path_;
    mutable std::shared_ptr<Parsed> cache_;
    bool updating_ = false;
    bool pendingBom_ = false;
    bool pendingDirty_ = false;
    std::vector<std::string> pending_;
};

}  // namespace vx
