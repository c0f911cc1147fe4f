#pragma once
// Reading MOPAC output text by fixed fields: lines addressed by index, fields
// by 1-based first column and width, every failure a worksheet line that
// names the line (counted from 1) and the field.
#include <string>
#include <string_view>
#include <vector>

#include "common/Text.h"

namespace vx {

// A reading that cannot be used; its text is the worksheet line.
struct MopacUnusable {
    std::string Why;
};

struct MopacLines {
    const std::vector<std::string_view>& L;
    // A list made of some of the output's lines (a section without its page
    // feeds) gives the output line of each entry here: failures name those.
    const std::vector<size_t>* Origin = nullptr;

    size_t OutputLine(size_t k) const { return Origin && k < Origin->size() ? (*Origin)[k] : k; }
    [[noreturn]] void Fail(size_t k, const std::string& why) const {
        throw MopacUnusable{"Warning: MOPAC output, Line " + IntToStr(int64_t(OutputLine(k)) + 1) + ": " + why};
    }
    // Line k; a file that ends before it fails, naming what was looked for.
    std::string_view At(size_t k, std::string_view what) const {
        if (k < L.size()) return L[k];
        if (Origin && !Origin->empty())
            Fail(Origin->size() - 1, "the section ends here, before " + std::string(what) + ".");
        throw MopacUnusable{"Warning: MOPAC output: the file ends at Line " + IntToStr(int64_t(L.size())) +
                            " before " + std::string(what) + " (Line " + IntToStr(int64_t(k) + 1) + ")."};
    }
    std::string_view Field(size_t k, int first, int width) const {
        return TrimView(ColView(L[k], first, first + width - 1));
    }
    double Real(size_t k, int first, int width, std::string_view what) const {
        At(k, what);
        const std::string_view t = Field(k, first, width);
        if (const auto v = ParseFloat(t)) return *v;
        FailField(k, first, width, what, t);
    }
    int Int(size_t k, int first, int width, std::string_view what) const {
        At(k, what);
        const std::string_view t = Field(k, first, width);
        if (const auto v = ParseInt(t)) return *v;
        FailField(k, first, width, what, t);
    }
    [[noreturn]] void FailField(size_t k, int first, int width, std::string_view what, std::string_view t) const {
        Fail(k, std::string(what) + " in columns " + IntToStr(first) + "-" + IntToStr(first + width - 1) +
                    " is no number (\"" + std::string(t) + "\").");
    }
};

// The first 17 lines name MOPAC2007 or a later version ("MOPAC2007",
// "MOPAC2009", "MOPAC2012", "MOPAC2016" or "MOPAC v2...").
inline bool NamesModernMopac(const std::vector<std::string_view>& lines) {
    for (size_t k = 0; k < lines.size() && k < 17; ++k)
        for (std::string_view name : {"MOPAC2007", "MOPAC2009", "MOPAC2012", "MOPAC2016", "MOPAC v2"})
            if (ContainsText(lines[k], name)) return true;
    return false;
}

}  // namespace vx
