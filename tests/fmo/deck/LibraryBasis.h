#pragma once
// What a $DATA entry's basis is, held to psi4's basis library
// (/usr/share/psi4/basis, the Debian package psi4-data): the set the panel
// names for an element (its basis, with the diffuse shells of "Heavy Atoms"
// and "All Atoms"), the set a GAMESS keyword gives it, and the comparison of
// an entry read by GamessDataReader.h with the named set, function for
// function per shell type (GAMESS's Cartesian counts: d 6, f 10; an L shell
// is an s and a p shell of the same exponents) and exponent for exponent.
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GamessDataReader.h"

namespace vxtest {

inline const std::filesystem::path& LibraryFolder() {
    static const std::filesystem::path folder = "/usr/share/psi4/basis";
    return folder;
}
inline bool LibraryPresent() { return std::filesystem::is_directory(LibraryFolder()); }

// A shell of one angular momentum (S, P, D, F, G) and its exponents.
struct LibShell {
    char Type = 'S';
    std::vector<double> Exponents;
};
using LibSet = std::vector<LibShell>;

// Appends a shell read as `letter` (an L or SP shell as its s and p shells).
inline void AddShell(LibSet& set, char letter, const std::vector<double>& exponents) {
    if (letter == 'L') {
        set.push_back({'S', exponents});
        set.push_back({'P', exponents});
    } else {
        set.push_back({letter, exponents});
    }
}

// One basis file of the library, element symbol (mixed case) to its set;
// read once, empty where the file is absent. A file that repeats an
// element or ends inside a shell is refused with its line (an exception).
inline const std::map<std::string, LibSet>& LibraryFile(const std::string& stem) {
    static std::map<std::string, std::unique_ptr<std::map<std::string, LibSet>>> cache;
    std::unique_ptr<std::map<std::string, LibSet>>& slot = cache[stem];
    if (slot) return *slot;
    slot = std::make_unique<std::map<std::string, LibSet>>();
    std::ifstream in(LibraryFolder() / (stem + ".gbs"));
    std::string line, element;
    int number = 0;
    const auto refuse = [&](const std::string& why) {
        throw std::runtime_error(stem + ".gbs line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> w = ReaderWords(line);
        if (w.empty() || w[0][0] == '!' || w[0] == "cartesian" || w[0] == "spherical") continue;
        if (w[0] == "****") {
            element.clear();
            continue;
        }
        if (element.empty()) {
            if (w.size() == 2 && w[1] == "0") element = w[0];
            if (!element.empty() && slot->count(element)) refuse(element + " a second time");
            continue;
        }
        if (w.size() < 2 || !ReaderNumber(w[1])) continue;
        const int n = std::stoi(w[1]);
        std::vector<double> exponents;
        for (int k = 0; k < n; ++k) {
            if (!std::getline(in, line)) refuse("the file ends inside a shell of " + element);
            ++number;
            std::string text = line;
            for (char& c : text)
                if (c == 'D' || c == 'd') c = 'E';  // Fortran exponents
            const std::vector<std::string> p = ReaderWords(text);
            if (p.empty() || !ReaderNumber(p[0])) refuse("no exponent in a shell of " + element);
            exponents.push_back(std::stod(p[0]));
        }
        AddShell((*slot)[element], w[0] == "SP" ? 'L' : w[0][0], exponents);
    }
    return *slot;
}

// The file of a basis by its name ("6-31+G*" -> "6-31pgs"); empty for none.
inline std::string LibraryStem(const std::string& name) {
    std::string stem;
    for (const char c : name) {
        if (c == '+') stem += 'p';
        else if (c == '*') stem += 's';
        else stem += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::filesystem::exists(LibraryFolder() / (stem + ".gbs")) ? stem : std::string();
}

// The library's set of basis `name` for element `symbol`; false where it has none.
inline bool LibrarySet(const std::string& name, const std::string& symbol, LibSet& out) {
    const std::string stem = LibraryStem(name);
    if (stem.empty()) return false;
    const std::map<std::string, LibSet>& file = LibraryFile(stem);
    const auto it = file.find(symbol);
    if (it == file.end()) return false;
    out = it->second;
    return true;
}

inline bool SameExponents(const LibShell& a, const LibShell& b) {
    if (a.Type != b.Type || a.Exponents.size() != b.Exponents.size()) return false;
    for (size_t i = 0; i < a.Exponents.size(); ++i)
        if (std::abs(a.Exponents[i] - b.Exponents[i]) > 1e-5 * std::abs(b.Exponents[i])) return false;
    return true;
}

// The shells of `a` that `b` does not hold (each shell of `b` matched once).
inline LibSet ShellsBeyond(const LibSet& a, const LibSet& b) {
    std::vector<bool> used(b.size(), false);
    LibSet out;
    for (const LibShell& s : a) {
        bool found = false;
        for (size_t j = 0; j < b.size() && !found; ++j)
            if (!used[j] && SameExponents(s, b[j])) used[j] = found = true;
        if (!found) out.push_back(s);
    }
    return out;
}

// The set the panel names for one entry. `basis` is the panel's item
// ("6-31G*", "cc-pVDZ", "aug-cc-pVDZ" for AP's basis set 2); `diffuse` adds
// the "+" shell (heavy atoms) and for hydrogen, with `hydrogenToo`, the "++"
// one. The Pople sets with a diffuse shell are the library's own files
// (6-31+G*, 6-311++G**); 3-21G and the cc sets take the 6-31+G family's
// diffuse shells, as no library holds such a set whole.
struct NamedSet {
    std::string Name;  // as messages give it: "6-31+G*", "cc-pVDZ + 6-31+G diffuse"
    bool Known = false;
    LibSet Shells;
};
inline NamedSet PanelNamedSet(const std::string& basis, const std::string& symbol, bool diffuse, bool hydrogenToo) {
    NamedSet n{basis, false, {}};
    const bool hydrogen = symbol == "H";
    const bool add = diffuse && (!hydrogen || hydrogenToo);
    if (!add) {
        n.Known = LibrarySet(basis, symbol, n.Shells);
        return n;
    }
    const std::string plus = hydrogen ? "++" : "+";
    const size_t g = basis.find('G');
    if (basis.starts_with("6-31") && g != std::string::npos) {
        n.Name = basis.substr(0, g) + plus + basis.substr(g);
        n.Known = LibrarySet(n.Name, symbol, n.Shells);
        return n;
    }
    n.Name = basis == "3-21G" ? "3-21" + plus + "G" : basis + " + 6-31" + plus + "G diffuse";
    LibSet with, without;
    if (!LibrarySet(basis, symbol, n.Shells) || !LibrarySet("6-31" + plus + "G", symbol, with) ||
        !LibrarySet("6-31G", symbol, without))
        return n;
    for (const LibShell& s : ShellsBeyond(with, without)) n.Shells.push_back(s);
    n.Known = true;
    return n;
}

// GAMESS's own set of a keyword for element `z`, as far as it is the
// library's: `Library` names the library set it equals over `First`-`Last`,
// or (`Same` false) the set GAMESS gives there instead, with `TightD` d
// shells more than the library's and the reason in `Note`.
struct KeywordSet {
    const char* Keyword;
    const char* Library;
    int First, Last;
    bool Same;
    int TightD;
    const char* Note;
};
inline constexpr KeywordSet kKeywordSets[] = {
    {"STO 3", "STO-3G", 1, 10, true, 0, ""},
    {"STO 3", "STO-3G", 11, 54, false, 0,
     "GAMESS's own STO-3G past Ne, other exponents than the library's (sulphur 3sp 1.799, 0.502, 0.196 "
     "where the library has 2.029, 0.566, 0.222)"},
    {"N21 3", "3-21G", 1, 54, true, 0, ""},
    {"N31 6", "6-31G", 1, 18, true, 0, ""},
    {"N31 6", "6-31G", 19, 20, false, 0, "GAMESS's 6-31G of K and Ca, not the library's"},
    {"N31 6", "6-31G", 21, 36, true, 0, ""},
    {"N311 6", "6-311G", 1, 10, true, 0, ""},
    {"CCD", "cc-pVDZ", 1, 10, true, 0, ""},
    {"CCD", "cc-pVDZ", 11, 18, false, 1, "GAMESS's ccd is cc-pV(D+d)Z for Na-Ar, a tight d shell more"},
    {"CCD", "cc-pVDZ", 20, 20, true, 0, ""},
    {"CCD", "cc-pVDZ", 31, 36, true, 0, ""},
    {"CCT", "cc-pVTZ", 1, 10, true, 0, ""},
    {"CCT", "cc-pVTZ", 11, 18, false, 1, "GAMESS's cct is cc-pV(T+d)Z for Na-Ar, a tight d shell more"},
    {"CCT", "cc-pVTZ", 20, 36, true, 0, ""},
    {"ACCD", "aug-cc-pVDZ", 1, 10, true, 0, ""},
    {"ACCD", "aug-cc-pVDZ", 11, 18, false, 1, "GAMESS's accd is aug-cc-pV(D+d)Z for Na-Ar, a tight d shell more"},
    {"ACCD", "aug-cc-pVDZ", 31, 36, true, 0, ""},
};
inline const KeywordSet* KeywordSetOf(const std::string& keyword, int z) {
    std::string k = keyword;
    for (char& c : k) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const KeywordSet& s : kKeywordSets)
        if (k == s.Keyword && z >= s.First && z <= s.Last) return &s;
    return nullptr;
}

// Functions per angular momentum, as GAMESS counts them (Cartesian).
struct FunctionCounts {
    int S = 0, P = 0, D = 0, F = 0, G = 0;
    int Total() const { return S + P + D + F + G; }
    bool operator==(const FunctionCounts&) const = default;
};
inline FunctionCounts CountFunctions(const LibSet& set) {
    FunctionCounts c;
    for (const LibShell& s : set) {
        switch (s.Type) {
        case 'S': c.S += 1; break;
        case 'P': c.P += 3; break;
        case 'D': c.D += 6; break;
        case 'F': c.F += 10; break;
        default: c.G += 15; break;
        }
    }
    return c;
}
// "d 6 f 0, library d 6 f 10": the types that differ, else both totals.
inline std::string CountsBeside(const FunctionCounts& deck, const FunctionCounts& library) {
    std::string a, b;
    const std::pair<const char*, int> d[] = {{"s", deck.S}, {"p", deck.P}, {"d", deck.D}, {"f", deck.F}, {"g", deck.G}};
    const int l[] = {library.S, library.P, library.D, library.F, library.G};
    for (size_t i = 0; i < 5; ++i) {
        if (d[i].second == l[i]) continue;
        a += std::string(a.empty() ? "" : " ") + d[i].first + " " + std::to_string(d[i].second);
        b += std::string(b.empty() ? "" : " ") + d[i].first + " " + std::to_string(l[i]);
    }
    if (a.empty()) return std::to_string(deck.Total()) + " functions, as many as the library's";
    return a + " (" + std::to_string(deck.Total()) + " functions), library " + b + " (" +
           std::to_string(library.Total()) + ")";
}
inline std::string ShellsText(const LibSet& set, size_t most = 3) {
    std::string t;
    for (size_t i = 0; i < set.size() && i < most; ++i) {
        std::ostringstream o;
        o << (t.empty() ? "" : ", ") << set[i].Type << " " << set[i].Exponents.front();
        if (set[i].Exponents.size() > 1) o << ".." << set[i].Exponents.back();
        t += o.str();
    }
    if (set.size() > most) t += " and " + std::to_string(set.size() - most) + " more";
    return t;
}

// Where the entry `e` (its keyword, `groupKeyword` where a $BASIS group
// gives it, and its shells) is not `named`: one sentence; empty where it is.
// A placeholder is right only where the library lacks the named set.
inline std::string EntryAgainstNamed(const ReadEntry& e, const std::string& groupKeyword, const NamedSet& named) {
    const std::string symbol = e.Label.substr(0, e.Label.find('.'));
    if (e.Placeholder)
        return named.Known ? "a placeholder, though the library has " + named.Name + " for " + symbol : "";
    if (!named.Known) return "no library has " + named.Name + " for " + symbol + ", and the entry names no placeholder";
    std::vector<std::string> keywords = e.Keywords;
    if (!groupKeyword.empty()) keywords.push_back(groupKeyword);
    if (keywords.size() > 1) return "two basis keywords";
    LibSet deck;
    for (const ReadShell& s : e.Shells) AddShell(deck, s.Letter, s.Exponents);
    if (!keywords.empty()) {
        const KeywordSet* k = KeywordSetOf(keywords[0], e.Z);
        LibSet base;
        if (!k || !LibrarySet(k->Library, symbol, base))
            return "keyword " + keywords[0] + ", which this test does not know for " + symbol;
        if (!k->Same) {
            for (int d = 0; d < k->TightD; ++d) base.push_back({'D', {0.0}});
            for (const LibShell& s : deck) base.push_back(s);
            return "keyword " + keywords[0] + " (" + k->Note + "): " +
                   CountsBeside(CountFunctions(base), CountFunctions(named.Shells));
        }
        // The keyword's set is the library's: its shells stand in the entry.
        deck.insert(deck.begin(), base.begin(), base.end());
    }
    const FunctionCounts have = CountFunctions(deck), want = CountFunctions(named.Shells);
    if (!(have == want)) return CountsBeside(have, want);
    const LibSet extra = ShellsBeyond(deck, named.Shells), lacking = ShellsBeyond(named.Shells, deck);
    if (extra.empty() && lacking.empty()) return "";
    return "other exponents than the library's: the entry's " + ShellsText(extra) + " where the library has " +
           ShellsText(lacking);
}

}  // namespace vxtest
