#pragma once
// A large text kept deflated in memory (zlib, a fast level) and inflated when
// read: a file's text that is rarely read again costs a fraction of its size.
// Moves cheaply; copies copy the compressed bytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

class CompressedText {
public:
    CompressedText() = default;
    explicit CompressedText(std::string_view text);

    bool empty() const { return size_ == 0; }  // a text of any byte has a line
    size_t size() const { return size_; }      // bytes of the text itself
    size_t StoredBytes() const { return data_.size(); }
    std::string Text() const;
    // The text's lines, split as the loaders split a file (SplitLines).
    StringList Lines() const { return SplitLines(Text()); }
    void clear() {
        std::string().swap(data_);
        size_ = 0;
    }
    // One text always deflates to the same bytes, so equal texts compare equal.
    bool operator==(const CompressedText&) const = default;

private:
    std::string data_;  // the zlib stream
    size_t size_ = 0;
};

}  // namespace vx
