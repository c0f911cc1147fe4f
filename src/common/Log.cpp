/*
 * Keeps the log as a list of single lines and tells a listener of each change through optional
 * callbacks, called after the list has changed. Add splits text with line breaks, and ReplaceLast
 * falls back on it when a plain swap will not do.
 */
#include "common/Log.h"

#include <algorithm>

#include "common/Text.h"

namespace vx {

void Log::Add(std::string_view line) {
    if (line.find_first_of("\r\n") == std::string_view::npos) {
        lines_.emplace_back(line);
        if (OnAdd) OnAdd(lines_.back());
        return;
    }
    auto parts = SplitLines(line);
    // Text that splits into nothing still adds one empty line.
    if (parts.empty()) parts.emplace_back();
    for (auto& p : parts) {
        lines_.push_back(std::move(p));
        if (OnAdd) OnAdd(lines_.back());
    }
}

void Log::Clear() {
    lines_.clear();
    if (OnClear) OnClear();
}

void Log::ReplaceLast(std::string_view line) {
    // With "x", "y" held, replacing by "a\nb" removes "y" and adds "a" and "b".
    if (lines_.empty() || line.find_first_of("\r\n") != std::string_view::npos) {
        if (!lines_.empty()) lines_.pop_back();
        // A window that cannot replace a line shows the whole log again.
        if (OnClear && OnAdd) {
            OnClear();
            for (const std::string& l : lines_) OnAdd(l);
        }
        Add(line);
        return;
    }
    lines_.back() = std::string(line);
    if (OnReplaceLast) OnReplaceLast(lines_.back());
}

std::string Log::Text() const { return JoinLines(lines_, "\n"); }

std::vector<std::string> Log::Since(size_t mark) const {
    // Clear can leave an old mark past the end.
    if (mark >= lines_.size()) return {};
    return {lines_.begin() + std::ptrdiff_t(mark), lines_.end()};
}

bool Log::Contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace vx
