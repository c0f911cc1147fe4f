#pragma once
// $DATA of an FMO deck read card by card as GAMESS's input reader reads it,
// independently of the writer: where the reader would stop or misread, one
// line saying why. With a $BASIS group each card after the symmetry card is
// an atom card (label and nuclear charge) and a blank card stops the run;
// without one each atom card is followed by its basis cards (a keyword card,
// or a shell card with its primitive cards) and a blank card. Keywords are
// held to the elements GAMESS's own code gives them.
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/Text.h"
#include "model/Rebuild.h"

namespace vxtest {

// The elements (atomic numbers) GAMESS 2014 R1 gives a basis keyword of a
// $DATA entry, from its basis code and its own messages:
// - STO 3 and N21 3: H-Xe (basis code for STO-NG and N-21G);
// - N31 6: H-Kr (N-31G, K, Ca and Ga-Kr by Gordon's sets);
// - N311 6: H-Ne only (basext.src N311G: "ILLEGAL EXTENDED BASIS FUNCTION
//   REQUESTED" past Ne);
// - ccd: H-Ar, Ca, Ga-Kr ("CC-PVNZ BASIS DOES NOT EXIST FOR K.", "TM HAVE
//   ONLY TZ AND QZ-TYPE CC SETS" for Sc-Zn);
// - cct: H-Ar, Ca-Kr (triple zeta sets for the transition metals), no K;
// - accd, acct: H-Ar, Ga-Kr (no aug set for Ca: GAMESS falls back to the
//   plain set, which is no aug basis);
// - SBKJC: Li-Rn (the core potential's valence basis; H and He all-electron).
inline bool KeywordCovers(std::string keyword, int z) {
    for (char& c : keyword) c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto in = [z](int a, int b) { return z >= a && z <= b; };
    if (keyword == "STO 3" || keyword == "N21 3") return in(1, 54);
    if (keyword == "N31 6") return in(1, 36);
    if (keyword == "N311 6") return in(1, 10);
    if (keyword == "CCD") return in(1, 18) || z == 20 || in(31, 36);
    if (keyword == "CCT") return in(1, 18) || in(20, 36);
    if (keyword == "ACCD" || keyword == "ACCT") return in(1, 18) || in(31, 36);
    if (keyword == "SBKJC") return in(1, 86);
    return false;
}
// Keywords GAMESS's $BASIS GBASIS takes as the deck's one basis.
inline bool GroupKeywordCovers(const std::string& keyword, int z) {
    if (keyword == "DFTB") return true;   // by the DFTB parameter files, not the basis code
    if (keyword == "HF-3c") return z >= 1 && z <= 86;
    return KeywordCovers(keyword, z);
}

inline std::vector<std::string> ReaderWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}
inline bool ReaderNumber(const std::string& t) {
    if (t.empty()) return false;
    size_t used = 0;
    try {
        (void)std::stod(t, &used);
    } catch (...) {
        return false;
    }
    return used == t.size();
}

// A shell card as read with the exponents of its primitive cards (letter
// upper-cased: S, P, L, D, F, G).
struct ReadShell {
    char Letter = 'S';
    std::vector<double> Exponents;
};
// One entry as read: label, nuclear charge, basis set and layer (from the
// label's ".b-l"), whether its basis is a named placeholder for the user,
// its keyword cards and its shells in order.
struct ReadEntry {
    std::string Label;
    int Z = 0, Set = 1, Layer = 1;
    bool Placeholder = false;
    std::vector<std::string> Keywords;
    std::vector<ReadShell> Shells;
};
struct DataReading {
    std::vector<std::string> Stops;  // empty: GAMESS reads $DATA to its end
    std::vector<ReadEntry> Entries;
    std::string BasisGroup;          // the $BASIS keyword, empty for none
};

// Reads the $DATA group of `deck` (its lines) card by card.
inline DataReading ReadGamessData(const vx::StringList& deck) {
    DataReading r;
    int groups = 0;
    for (const std::string& l : deck)
        if (l.starts_with(" $BASIS")) {
            ++groups;
            const size_t at = l.find("GBASIS=");
            if (at != std::string::npos) r.BasisGroup = ReaderWords(l.substr(at + 7))[0];
        }
    if (groups > 1) r.Stops.push_back("two $BASIS groups");
    std::vector<std::string> data;
    bool in = false;
    for (const std::string& l : deck) {
        if (!in && vx::TrimRight(l) == " $DATA") in = true;
        if (in) data.push_back(l);
        if (in && vx::Trim(l) == "$END") break;
    }
    if (data.size() < 4 || vx::Trim(data.back()) != "$END") {
        r.Stops.push_back("no whole $DATA group");
        return r;
    }
    const bool group = !r.BasisGroup.empty();
    const auto stop = [&](size_t i, const std::string& why) {
        r.Stops.push_back("$DATA line " + std::to_string(i) + " \"" + data[i] + "\": " + why);
    };
    // An atom card: label and nuclear charge; the label's element must carry that charge.
    const auto atomCard = [&](size_t i) -> bool {
        const std::vector<std::string> w = ReaderWords(data[i]);
        if (w.empty()) {
            stop(i, group ? "BLANK CARD FOUND WHILE TRYING TO READ INPUT ATOM (both $BASIS and basis lines?)"
                          : "a blank card where an atom card belongs");
            return false;
        }
        if (w.size() < 2 || !ReaderNumber(w[1])) {
            stop(i, "read as an atom card without a nuclear charge");
            return false;
        }
        ReadEntry e;
        e.Label = w[0];
        e.Z = int(std::stod(w[1]));
        const size_t dot = w[0].find('.');
        const std::string symbol = w[0].substr(0, dot);
        if (vx::AtomNameToAtomicNumber(symbol) != e.Z || double(e.Z) != std::stod(w[1])) {
            stop(i, "an atom card whose label is no element of nuclear charge " + w[1]);
            return false;
        }
        if (dot != std::string::npos) {
            const std::string tail = w[0].substr(dot + 1);
            if (tail.size() == 3 && tail[1] == '-') e.Set = tail[0] - '0', e.Layer = tail[2] - '0';
        }
        r.Entries.push_back(e);
        return true;
    };
    size_t i = 3;  // after " $DATA", the title and the symmetry card
    const size_t end = data.size() - 1;
    while (i < end) {
        if (!atomCard(i)) return r;
        ++i;
        if (group) continue;
        ReadEntry& e = r.Entries.back();
        bool named = false;
        // Basis cards up to the blank card.
        for (;;) {
            if (i >= end) {
                stop(end, "$END read as a basis card: no blank card closes the " + e.Label + " entry");
                return r;
            }
            const std::vector<std::string> w = ReaderWords(data[i]);
            if (w.empty()) {
                ++i;
                break;
            }
            const std::string t = vx::Trim(data[i]);
            if (t.starts_with("<") && t.ends_with(">")) {
                e.Placeholder = true;
                named = true;
                ++i;
                continue;
            }
            std::string letter = w[0];
            for (char& c : letter) c = char(std::toupper(static_cast<unsigned char>(c)));
            const bool shell = letter.size() == 1 && std::string("SPDFGL").find(letter[0]) != std::string::npos &&
                               w.size() >= 2 && ReaderNumber(w[1]);
            if (!shell) {
                if (KeywordCovers(t, e.Z)) {
                    e.Keywords.push_back(t);
                    ++i;
                    continue;
                }
                const bool known = KeywordCovers(t, 1);
                stop(i, known ? "GAMESS has no " + t + " basis for the " + e.Label + " entry (Z=" +
                                    std::to_string(e.Z) + ")"
                              : "ILLEGAL BASIS FUNCTION TYPE in the " + e.Label + " entry");
                return r;
            }
            const int n = std::stoi(w[1]);
            const size_t columns = letter == "L" ? 4 : 3;
            e.Shells.push_back({letter[0], {}});
            ++i;
            for (int k = 0; k < n; ++k, ++i) {
                const std::vector<std::string> p = i < end ? ReaderWords(data[i]) : std::vector<std::string>();
                bool ok = p.size() >= columns;
                for (size_t c = 0; ok && c < columns; ++c) ok = ReaderNumber(p[c]);
                if (!ok) {
                    stop(i, "ERROR READING a primitive of the " + letter + " shell of the " + e.Label + " entry");
                    return r;
                }
                e.Shells.back().Exponents.push_back(std::stod(p[1]));
            }
        }
        if (named) e.Placeholder = true;
    }
    if (group)
        for (const ReadEntry& e : r.Entries)
            if (!GroupKeywordCovers(r.BasisGroup, e.Z))
                r.Stops.push_back("GAMESS has no $BASIS " + r.BasisGroup + " for " + e.Label);
    return r;
}

// The elements (atomic numbers) of $FMOXYZ with the basis sets they take
// there (".2" marks basis set 2).
inline std::set<std::pair<int, int>> FmoxyzElements(const vx::StringList& deck) {
    std::set<std::pair<int, int>> out;
    bool in = false;
    for (const std::string& l : deck) {
        if (vx::TrimRight(l) == " $FMOXYZ") {
            in = true;
            continue;
        }
        if (!in) continue;
        if (vx::Trim(l) == "$END") break;
        const std::vector<std::string> w = ReaderWords(l);
        if (w.size() < 2) continue;
        std::string e = w[1];
        if (e.size() == 2) e[1] = char(std::tolower(static_cast<unsigned char>(e[1])));
        out.insert({vx::AtomNameToAtomicNumber(e), w[0].ends_with(".2") ? 2 : 1});
    }
    return out;
}

// What GAMESS would stop on in `deck` for $DATA and $FMOXYZ together: the
// reader's stops, and every element of $FMOXYZ without its entry in each
// layer (`layers`); a placeholder not named in a comment of the deck.
inline std::vector<std::string> DeckDataFaults(const vx::StringList& deck, int layers) {
    DataReading r = ReadGamessData(deck);
    std::vector<std::string> faults = r.Stops;
    if (!faults.empty()) return faults;
    // Basis set 1 in every layer; basis set 2 (the carboxylate atoms marked
    // ".2") in the layer of those atoms, which $FMOXYZ does not say: in one at least.
    for (const auto& [z, set] : FmoxyzElements(deck)) {
        int found = 0;
        for (int layer = 1; layer <= layers; ++layer)
            for (const ReadEntry& e : r.Entries) found += e.Z == z && e.Set == set && e.Layer == layer;
        if (found < (set == 1 ? layers : 1))
            faults.push_back("Basis set not found for iz= " + std::to_string(z) + " (basis set " +
                             std::to_string(set) + ")");
    }
    for (const ReadEntry& e : r.Entries) {
        if (!e.Placeholder) continue;
        bool warned = false;
        for (const std::string& l : deck)
            warned = warned || (l.starts_with("! ") && l.find(" " + e.Label) != std::string::npos);
        if (!warned) faults.push_back("the placeholder of " + e.Label + " is named nowhere");
    }
    return faults;
}

}  // namespace vxtest
