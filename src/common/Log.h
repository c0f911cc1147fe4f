#pragma once
// The worksheet log: the program's running record of what loaders, tools and
// jobs did. Logic appends lines here; the worksheet window shows them. A line
// holding line breaks is added as several lines.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Log {
public:
    void Add(std::string_view line);
    const std::vector<std::string>& Lines() const { return lines_; }
    size_t Count() const { return lines_.size(); }
    void Clear();
    // The last line becomes `line` (added when there is none).
    void ReplaceLast(std::string_view line);
    std::string Text() const;  // all lines joined with LF
    // Lines added since a mark taken by Count(); handy for tests.
    std::vector<std::string> Since(size_t mark) const;
    bool Contains(std::string_view line) const;  // exact line present

    // Called for every appended line (the worksheet window listens here).
    std::function<void(const std::string&)> OnAdd;
    std::function<void()> OnClear;
    std::function<void(const std::string&)> OnReplaceLast;

private:
    std::vector<std::string> lines_;
};

// Where a run writes its extra output while "Verbose" is on: more worksheet
// lines, and debug files in Folder.
struct VerboseOutput {
    bool On = false;
    std::filesystem::path Folder;
};

}  // namespace vx
