/*
 * Parses the mode numbers of a block header and checks them against the block's place in the
 * table. A list parsed without nullopt has at least one number, which the check needs, since it
 * reads both ends of the list before testing anything.
 */
#include "results/readers/ModeNumbers.h"

#include "common/Text.h"
#include "results/readers/OutputFrame.h"

namespace vx {

std::optional<std::vector<int>> ModeNumbersOf(std::string_view text) {
    std::vector<int> out;
    for (std::string_view w : BlankSeparatedWords(text)) {
        const auto v = ParseInt(w);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::string ModeNumbersProblem(const std::vector<int>& numbers, size_t values, size_t before, size_t atoms,
                               std::string_view valuesLine, std::string_view atomsFrom) {
    const std::string names =
        IntToStr(numbers.front()) + (numbers.size() > 1 ? "-" + IntToStr(numbers.back()) : std::string());
    if (numbers.size() != values)
        return "the block numbers " + IntToStr(int64_t(numbers.size())) + " modes (" + names + "), but its " +
               std::string(valuesLine) + " holds " + IntToStr(int64_t(values)) + ".";
    // After 6 modes a block must read 7, 8 and so on; a header starting with 8 fails at c = 0,
    // where 6 + 0 + 1 = 7 is due.
    for (size_t c = 0; c < numbers.size(); ++c)
        if (numbers[c] != int64_t(before + c + 1))
            return "the block's modes are numbered " + names + ", but the " + IntToStr(int64_t(before)) +
                   (before == 1 ? " mode" : " modes") + " before it call for mode " + IntToStr(int64_t(before + 1)) +
                   " next: a block repeated or out of sequence.";
    // The numbers are consecutive by now, so the sum is the block's last mode: with 3 atoms, 8
    // modes before and a block 9-10, 10 > 9 fails.
    if (before + numbers.size() > 3 * atoms)
        return "mode " + IntToStr(int64_t(3 * atoms + 1)) + " lies past the " + IntToStr(int64_t(3 * atoms)) +
               " modes (3 x " + IntToStr(int64_t(atoms)) + " atoms) of " + std::string(atomsFrom) + ".";
    return "";
}

}  // namespace vx
