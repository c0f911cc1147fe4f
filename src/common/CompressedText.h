#pragma once
// A large text kept deflated in memory (zlib, a fast level) and inflated when
// read: a file's text that is rarely read again costs a fraction of its size.
// The text is cut into slices of a mebibyte, each its own zlib stream, so that
// the slices deflate and inflate on several threads at once.
//
// A text can also be deflated later (Later): a thread of its own, at the
// lowest priority, deflates it while the program goes on (a load draws its
// first frame meanwhile), and lets the text go once its last slice is stored.
// Whatever reads it before then (its text, lines, stored size, a comparison)
// first takes over what is left and finishes it, so nothing ever sees a copy
// half made. Copies share the finished streams.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/Text.h"

namespace vx {

class CompressedText {
public:
    static constexpr size_t SliceBytes = size_t(1) << 20;

    CompressedText() = default;
    explicit CompressedText(std::string_view text);
    // `text` deflated on a thread of its own, which holds it until then.
    static CompressedText Later(std::string text);

    bool empty() const { return size_ == 0; }  // a text of any byte has a line
    size_t size() const { return size_; }      // bytes of the text itself
    size_t StoredBytes() const;
    std::string Text() const;
    // The text's lines, split as the loaders split a file (SplitLines).
    StringList Lines() const { return SplitLines(Text()); }
    // Whether every slice is stored (a text deflated later may still be under way).
    bool Stored() const;
    void clear() {
        store_.reset();
        size_ = 0;
    }
    // One text always deflates to the same bytes, so equal texts compare equal.
    bool operator==(const CompressedText& other) const;

    struct Store;

private:
    std::shared_ptr<Store> store_;  // null for the empty text
    size_t size_ = 0;
};

}  // namespace vx
