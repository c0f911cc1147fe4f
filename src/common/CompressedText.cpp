#include "common/CompressedText.h"

#include <algorithm>
#include <stdexcept>

#include <zlib.h>

namespace vx {

namespace {

// zlib counts in unsigned int: larger texts go in and out in slices.
constexpr size_t kSlice = size_t(1) << 30;

}  // namespace

CompressedText::CompressedText(std::string_view text) : size_(text.size()) {
    if (text.empty()) return;
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("The text could not be compressed.");
    // Text deflates to well under half its size at the fast level; the buffer
    // grows when it does not, and is cut to the stream's size at the end.
    std::string out(text.size() / 3 + 64, '\0');
    size_t in = 0, used = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.avail_in == 0 && in < text.size()) {
            const size_t n = std::min(kSlice, text.size() - in);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + in));
            z.avail_in = uInt(n);
            in += n;
        }
        if (used == out.size()) out.resize(out.size() + out.size() / 2);
        const size_t room = std::min(kSlice, out.size() - used);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        z.avail_out = uInt(room);
        rc = deflate(&z, in == text.size() ? Z_FINISH : Z_NO_FLUSH);
        used += room - z.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            deflateEnd(&z);
            throw std::runtime_error("The text could not be compressed.");
        }
    }
    deflateEnd(&z);
    out.resize(used);
    out.shrink_to_fit();
    data_ = std::move(out);
}

std::string CompressedText::Text() const {
    std::string out(size_, '\0');
    if (size_ == 0) return out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw std::runtime_error("The text could not be expanded.");
    size_t in = 0, used = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.avail_in == 0 && in < data_.size()) {
            const size_t n = std::min(kSlice, data_.size() - in);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_.data() + in));
            z.avail_in = uInt(n);
            in += n;
        }
        const size_t room = std::min(kSlice, out.size() - used);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        z.avail_out = uInt(room);
        rc = inflate(&z, Z_NO_FLUSH);
        used += room - z.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END) break;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END || used != size_) throw std::runtime_error("The text could not be expanded.");
    return out;
}

}  // namespace vx
