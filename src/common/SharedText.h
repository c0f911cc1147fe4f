#pragma once
// A short text stored once for the whole program: equal texts share one
// copy, and a SharedText is a pointer to it. The per-atom text fields of a
// model (element, atom and residue names, chain, layer marks ...) take a
// handful of distinct values over hundreds of thousands of atoms; as
// SharedText each costs eight bytes instead of a string's thirty-two.
//
// It reads as a const std::string (conversion, the usual const members,
// comparisons with strings, string views and C strings) and is assigned from
// any text. The stored copies are never freed, so a reference to the text
// stays valid for the life of the program; they are looked up under a lock,
// so any thread may make one (the store is split in shards, each under a
// lock of its own).
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class SharedText {
public:
    SharedText() noexcept : p_(&EmptyText()) {}
    SharedText(std::string_view t) : p_(t.empty() ? &EmptyText() : &Intern(t)) {}
    SharedText(const std::string& t) : SharedText(std::string_view(t)) {}
    SharedText(const char* t) : SharedText(std::string_view(t)) {}
    SharedText(size_t count, char c) : SharedText(std::string(count, c)) {}

    const std::string& str() const noexcept { return *p_; }
    operator const std::string&() const noexcept { return *p_; }
    operator std::string_view() const noexcept { return *p_; }

    // The const members of std::string that the model's readers use.
    size_t size() const noexcept { return p_->size(); }
    size_t length() const noexcept { return p_->size(); }
    bool empty() const noexcept { return p_->empty(); }
    const char* c_str() const noexcept { return p_->c_str(); }
    const char* data() const noexcept { return p_->data(); }
    char operator[](size_t i) const noexcept { return (*p_)[i]; }
    char front() const noexcept { return p_->front(); }
    char back() const noexcept { return p_->back(); }
    std::string::const_iterator begin() const noexcept { return p_->begin(); }
    std::string::const_iterator end() const noexcept { return p_->end(); }
    std::string substr(size_t pos = 0, size_t n = std::string::npos) const { return p_->substr(pos, n); }
    size_t find(std::string_view t, size_t pos = 0) const noexcept { return p_->find(t, pos); }
    size_t find(char c, size_t pos = 0) const noexcept { return p_->find(c, pos); }
    int compare(std::string_view t) const noexcept { return p_->compare(t); }
    bool starts_with(std::string_view t) const noexcept { return p_->starts_with(t); }

    // The stored copy of `t` when one is stored already, without storing it:
    // a thread may look texts up while their storing waits for another.
    static std::optional<SharedText> Stored(std::string_view t);

    void clear() noexcept { p_ = &EmptyText(); }
    SharedText& assign(std::string_view t) { return *this = SharedText(t); }
    SharedText& assign(size_t count, char c) { return *this = SharedText(count, c); }
    SharedText& operator+=(std::string_view t) { return *this = SharedText(*p_ + std::string(t)); }
    SharedText& operator+=(char c) { return *this = SharedText(*p_ + c); }

    // Equal texts share their copy: equality is one comparison of pointers.
    friend bool operator==(const SharedText& a, const SharedText& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const SharedText& a, std::string_view b) noexcept { return *a.p_ == b; }
    friend bool operator==(const SharedText& a, const std::string& b) noexcept { return *a.p_ == b; }
    friend bool operator==(const SharedText& a, const char* b) noexcept { return *a.p_ == b; }
    friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) noexcept {
        return a.p_ == b.p_ ? std::strong_ordering::equal : *a.p_ <=> *b.p_;
    }
    friend std::strong_ordering operator<=>(const SharedText& a, std::string_view b) noexcept { return *a.p_ <=> b; }
    friend std::string operator+(const SharedText& a, std::string_view b) { return *a.p_ + std::string(b); }
    friend std::string operator+(std::string_view a, const SharedText& b) { return std::string(a) + *b.p_; }
    friend std::string operator+(const SharedText& a, const SharedText& b) { return *a.p_ + *b.p_; }
    friend std::string operator+(const SharedText& a, const std::string& b) { return *a.p_ + b; }
    friend std::string operator+(const std::string& a, const SharedText& b) { return a + *b.p_; }
    friend std::string operator+(const SharedText& a, const char* b) { return *a.p_ + b; }
    friend std::string operator+(const char* a, const SharedText& b) { return a + *b.p_; }
    friend std::string operator+(const SharedText& a, char b) { return *a.p_ + b; }
    friend std::string operator+(char a, const SharedText& b) { return a + *b.p_; }
    friend std::ostream& operator<<(std::ostream& o, const SharedText& t) { return o << *t.p_; }

private:
    static const std::string& EmptyText() noexcept;
    static const std::string& Intern(std::string_view t);
    const std::string* p_;
};

// A column of per-atom texts. It is made from, assigned from and read as a
// list of strings as well.
class TextColumn : public std::vector<SharedText> {
public:
    using std::vector<SharedText>::vector;
    using std::vector<SharedText>::operator=;
    TextColumn() = default;
    TextColumn(const std::vector<std::string>& texts) : std::vector<SharedText>(texts.begin(), texts.end()) {}
    TextColumn& operator=(const std::vector<std::string>& texts) {
        assign(texts.begin(), texts.end());
        return *this;
    }
    operator std::vector<std::string>() const { return {begin(), end()}; }
    bool operator==(const TextColumn& o) const {
        return static_cast<const std::vector<SharedText>&>(*this) == static_cast<const std::vector<SharedText>&>(o);
    }
};

// A column and a list of strings are equal when their texts are, in order.
bool operator==(const TextColumn& a, const std::vector<std::string>& b);
inline std::vector<std::string> ToStrings(const TextColumn& column) { return column; }

}  // namespace vx

template <>
struct std::hash<vx::SharedText> {
    size_t operator()(const vx::SharedText& t) const noexcept { return std::hash<std::string>()(t.str()); }
};
