#pragma once
// A large text kept deflated in memory (zlib, a fast level) and inflated when
// read: a file's text that is rarely read again costs a fraction of its size.
// The text is cut into slices of a mebibyte, each its own zlib stream, so that
// the slices deflate and inflate on several threads at once. Moves cheaply;
// copies copy the compressed bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

class CompressedText {
public:
    static constexpr size_t SliceBytes = size_t(1) << 20;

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
        std::vector<uint64_t>().swap(ends_);
        size_ = 0;
    }
    // One text always deflates to the same bytes, so equal texts compare equal.
    bool operator==(const CompressedText&) const = default;

private:
    std::string data_;            // the slices' zlib streams one after another
    std::vector<uint64_t> ends_;  // where each slice's stream ends in data_
    size_t size_ = 0;
};

}  // namespace vx
