/*
 * Reads and writes take separate paths here. A read goes through Load, which turns the file's
 * bytes into sections and upper-case lookup maps and keeps them in cache_ for as long as the bytes
 * stay the same. A write works on raw lines instead, so comments and unknown text survive: it
 * takes them from Lines, edits them and hands them to Commit. Commit stores them at once or,
 * between BeginUpdate and EndUpdate, holds them in pending_ for the next write to build on. Store
 * drops the cache, so the next read parses afresh.
 */
#include "common/IniFile.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "common/FileText.h"
#include "common/Text.h"

namespace vx {

namespace {

// Expects trimmed text. The closing bracket is not required.
bool IsSectionLine(std::string_view t) { return !t.empty() && t[0] == '['; }

// The text must start with '[', as IsSectionLine checks, because the first character is dropped
// unseen. "[ Main ] x" gives "Main"; without a ']' the rest of the line is the name.
std::string SectionName(std::string_view t) {
    t.remove_prefix(1);
    const size_t e = t.find(']');
    if (e != std::string_view::npos) t = t.substr(0, e);
    return Trim(t);
}

// Splits "key = value" into its trimmed parts; false for lines without '='
// and for comment lines.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    // key and value are views into the caller's line and last no longer than it does.
    const std::string_view t = TrimView(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    // The first '=' splits the line, so "a=b=c" has the key "a" and the value "b=c".
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = TrimView(t.substr(0, eq));
    value = TrimView(t.substr(eq + 1));
    return !key.empty();
}

// The quotes go before the length cut, so they do not count towards the limit. The size test keeps
// a lone quote character from being taken as both ends of a pair.
std::string Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (v.size() > IniFile::kMaxValueLength) v = v.substr(0, IniFile::kMaxValueLength);
    return std::string(v);
}

// The text to write for a value so that a read gives it back: in double
// quotes when it has outer blanks (a read trims them) or is itself wrapped in
// a pair of quotes (a read drops one pair).
std::string QuoteForReadBack(std::string_view v) {
    const bool outerBlanks = TrimView(v).size() != v.size();
    const bool wrapped = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
    if (!outerBlanks && !wrapped) return std::string(v);
    // The added pair is the one a read drops: 'a' in single quotes is written as "'a'" and comes
    // back with its single quotes.
    return "\"" + std::string(v) + "\"";
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The file's lines without a leading UTF-8 byte order mark; `hadBom` tells
// whether there was one, so that a rewrite keeps it.
std::vector<std::string> SplitRawText(std::string text, bool* hadBom = nullptr) {
    if (hadBom) *hadBom = false;
    // A text shorter than the mark compares unequal, so it needs no length check.
    if (text.compare(0, kUtf8Bom.size(), kUtf8Bom) == 0) {
        text.erase(0, kUtf8Bom.size());
        if (hadBom) *hadBom = true;
    }
    return SplitLines(text);
}

std::vector<std::string> ReadRawLines(const std::filesystem::path& p, bool* hadBom = nullptr) {
    std::string text;
    if (hadBom) *hadBom = false;
    if (!ReadWholeFile(p, text)) return {};
    return SplitRawText(std::move(text), hadBom);
}

}  // namespace

struct IniFile::Parsed {
    // What the parse was made from: the file's bytes. Comparing them (rather than
    // size and time, which a quick rewrite of the same length can leave unchanged)
    // makes every read see the file as it is now.
    struct Stamp {
        bool exists = false;
        std::string raw;
        bool operator==(const Stamp& o) const { return exists == o.exists && raw == o.raw; }
    };
    static Stamp StampOf(const std::filesystem::path& p) {
        Stamp s;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) return s;
        // A file that is there but cannot be read counts as missing, so reads give their defaults.
        s.exists = ReadWholeFile(p, s.raw);
        return s;
    }

    Stamp stamp;
    struct Section {
        std::string name;
        // Spelled as in the file, while the map beside it holds the upper-case form.
        std::vector<std::string> keys;                      // in file order, first occurrence only
        std::unordered_map<std::string, std::string> values;  // upper-case key -> value
    };
    std::vector<Section> sections;
    // Positions rather than pointers, since sections moves its elements as it grows.
    std::unordered_map<std::string, size_t> index;  // upper-case section -> first section of that name
};

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

bool IniFile::FileExists() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(path_, ec);
}

// The file is read on each call; the cache saves only the parse. The reference returned stays good
// until a later Load finds other bytes or Store drops the cache, so callers copy out what they
// return.
const IniFile::Parsed& IniFile::Load() const {
    Parsed::Stamp now = Parsed::StampOf(path_);
    if (cache_ && cache_->stamp == now) return *cache_;
    auto p = std::make_shared<Parsed>();
    p->stamp = std::move(now);
    if (p->stamp.exists) {
        // Null until the first header, so keys above it are ignored. Adding a section may move the
        // others, but cur is set again right after.
        Parsed::Section* cur = nullptr;
        // The split works on a copy: the stamp must keep its bytes, mark included, for the next
        // comparison.
        for (const auto& line : SplitRawText(p->stamp.raw)) {
            const std::string_view t = TrimView(line);
            if (IsSectionLine(t)) {
                const std::string name = SectionName(t);
                const std::string up = UpperCase(name);
                auto it = p->index.find(up);
                if (it == p->index.end()) {
                    p->sections.push_back({name, {}, {}});
                    p->index.emplace(up, p->sections.size() - 1);
                    cur = &p->sections.back();
                } else {
                    cur = &p->sections[it->second];  // a repeated section continues the first
                }
                continue;
            }
            std::string_view k, v;
            if (cur && SplitKeyLine(line, k, v)) {
                std::string up = UpperCase(k);
                // emplace refuses a key already there, and only an accepted one is listed: "A=1"
                // then "a=2" leaves the value "1" and the one key "A".
                if (cur->values.emplace(up, Unquote(v)).second) cur->keys.emplace_back(k);
            }
        }
    }
    cache_ = std::move(p);
    return *cache_;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const Parsed& p = Load();
    auto s = p.index.find(UpperCase(section));
    if (s == p.index.end()) return std::string(def);
    const auto& sec = p.sections[s->second];
    auto k = sec.values.find(UpperCase(key));
    if (k == sec.values.end()) return std::string(def);
    // A key present with nothing after '=' gives an empty string, not def.
    return k->second;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    // The empty default lets a missing key and an empty value take the same way to def.
    const std::string s = ReadString(section, key, "");
    return StrToIntDef(s, def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    const std::string s = ReadString(section, key, "");
    if (s.empty()) return def;
    return StrToFloatDef(s, def);
}

bool IniFile::SectionExists(std::string_view section) const {
    const Parsed& p = Load();
    return p.index.count(UpperCase(section)) != 0;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    const Parsed& p = Load();
    auto s = p.index.find(UpperCase(section));
    if (s == p.index.end()) return false;
    return p.sections[s->second].values.count(UpperCase(key)) != 0;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
    const Parsed& p = Load();
    auto s = p.index.find(UpperCase(section));
    if (s == p.index.end()) return {};
    return p.sections[s->second].keys;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> r;
    for (const auto& s : Load().sections) r.push_back(s.name);
    return r;
}

bool IniFile::Store(const std::vector<std::string>& lines, bool bom) {
    const bool ok = WriteWholeFileAtomic(path_, (bom ? std::string(kUtf8Bom) : std::string()) + JoinLines(lines, "\r\n"));
    // Dropped whether or not the write succeeded; the next read then parses what is on disk.
    cache_.reset();
    return ok;
}

std::vector<std::string> IniFile::Lines(bool& bom) const {
    // Before the first write of an update there is no pending text yet, so that write starts from
    // the file.
    if (updating_ && pendingDirty_) {
        bom = pendingBom_;
        return pending_;
    }
    return ReadRawLines(path_, &bom);
}

// During an update this empties the caller's lines and returns true, as a failure can show only in
// EndUpdate.
bool IniFile::Commit(std::vector<std::string>& lines, bool bom) {
    if (!updating_) return Store(lines, bom);
    pending_ = std::move(lines);
    pendingBom_ = bom;
    pendingDirty_ = true;
    return true;
}

// Calling this again before EndUpdate discards the writes held so far.
void IniFile::BeginUpdate() {
    updating_ = true;
    pendingDirty_ = false;
    pending_.clear();
}

bool IniFile::EndUpdate() {
    if (!updating_) return true;
    updating_ = false;
    // An update without changes leaves the file untouched.
    if (!pendingDirty_) return true;
    pendingDirty_ = false;
    return Store(pending_, pendingBom_);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    bool bom = false;
    std::vector<std::string> lines = Lines(bom);
    // The whole line is rebuilt, so "width = 5" written as Width 7 becomes "Width=7", with the
    // caller's spelling and no blanks around '='.
    const std::string newLine = std::string(key) + "=" + QuoteForReadBack(value);
    // Find the first section of that name.
    size_t secStart = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = TrimView(lines[i]);
        if (IsSectionLine(t) && SameText(SectionName(t), section)) {
            secStart = i;
            break;
        }
    }
    if (secStart == lines.size()) {
        // A blank line sets the new section apart, unless the text is empty or already ends in
        // one.
        if (!lines.empty() && !TrimView(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(newLine);
        return Commit(lines, bom);
    }
    // Last non-blank line of the section, where a new key goes so that it stays above the blank
    // lines before the next header. With "[A]", "x=1", "", "[B]" it ends at 1 and the key is
    // inserted at 2; in an empty section it follows the header.
    size_t lastContent = secStart;
    for (size_t i = secStart + 1; i < lines.size(); ++i) {
        const std::string_view t = TrimView(lines[i]);
        // Only the first section of the name is searched. If the key stands in a later one, the
        // line added here comes earlier in the file and wins on reading.
        if (IsSectionLine(t)) break;
        std::string_view k, v;
        if (SplitKeyLine(lines[i], k, v) && SameText(k, key)) {
            lines[i] = newLine;
            return Commit(lines, bom);
        }
        if (!t.empty()) lastContent = i;
    }
    lines.insert(lines.begin() + std::ptrdiff_t(lastContent + 1), newLine);
    return Commit(lines, bom);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, IntToStr(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    return WriteString(section, key, FloatToStr(value));
}

bool IniFile::EraseSection(std::string_view section) {
    bool bom = false;
    std::vector<std::string> lines = Lines(bom);
    std::vector<std::string> out;
    bool skipping = false, changed = false;
    for (auto& l : lines) {
        const std::string_view t = TrimView(l);
        // Each header decides anew, so repeated sections of that name all go, with their comments
        // and blank lines.
        if (IsSectionLine(t)) skipping = SameText(SectionName(t), section);
        if (skipping) {
            changed = true;
            continue;
        }
        out.push_back(std::move(l));
    }
    // Nothing matched means nothing to write, which counts as success.
    return changed ? Commit(out, bom) : true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    bool bom = false;
    std::vector<std::string> lines = Lines(bom);
    bool inSec = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = TrimView(lines[i]);
        if (IsSectionLine(t)) {
            // Set at each header, so repeated sections of the name are searched as well, unlike in
            // WriteString.
            inSec = SameText(SectionName(t), section);
            continue;
        }
        std::string_view k, v;
        if (inSec && SplitKeyLine(lines[i], k, v) && SameText(k, key)) {
            lines.erase(lines.begin() + std::ptrdiff_t(i));
            return Commit(lines, bom);
        }
    }
    return true;
}

}  // namespace vx
