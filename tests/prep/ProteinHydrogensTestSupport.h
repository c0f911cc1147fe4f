#pragma once
// Small peptides as PDB text for the protein hydrogen tests, and the
// reading of the tool's output back into atoms.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "prep/ProteinHydrogens.h"
#include "session/Settings.h"
#include "common/Log.h"
#include "common/Text.h"

namespace vxtest {

// A residue of a made-up chain: its name and any atoms beyond the backbone
// and the side chain of its kind ("OXT"), or fewer ("-CG" drops CG).
struct PepResidue {
    std::string Name;
    std::vector<std::string> Extra = {};
    std::string Chain = "A";
    int Number = 0;  // 0: its place in the chain, counted from 1
};

inline const std::vector<std::string>& SideChainAtoms(const std::string& res) {
    static const std::map<std::string, std::vector<std::string>> side = {
        {"ALA", {"CB"}},
        {"GLY", {}},
        {"PRO", {"CB", "CG", "CD"}},
        {"SER", {"CB", "OG"}},
        {"CYS", {"CB", "SG"}},
        {"ASP", {"CB", "CG", "OD1", "OD2"}},
        {"GLU", {"CB", "CG", "CD", "OE1", "OE2"}},
        {"HIS", {"CB", "CG", "ND1", "CD2", "CE1", "NE2"}},
        {"LYS", {"CB", "CG", "CD", "CE", "NZ"}},
        {"ARG", {"CB", "CG", "CD", "NE", "CZ", "NH1", "NH2"}},
        {"VAL", {"CB", "CG1", "CG2"}},
    };
    static const std::vector<std::string> none;
    const auto it = side.find(res);
    return it == side.end() ? none : it->second;
}

// The four-column atom name field of a PDB line.
inline std::string NameField(const std::string& n) {
    std::string f = n.size() < 4 ? " " + n : n;
    f.resize(4, ' ');
    return f;
}

inline std::string AtomLine(const char* record, int serial, const std::string& name, const std::string& res,
                            const std::string& chain, int number, double x, double y, double z, char alt = ' ') {
    char buf[100];
    std::snprintf(buf, sizeof buf, "%-6s%5d %4s%c%3s %1s%4d    %8.3f%8.3f%8.3f  1.00  0.00", record, serial,
                  NameField(name).c_str(), alt, res.c_str(), chain.c_str(), number, x, y, z);
    return buf;
}

// A chain with a plausible backbone: every residue is the last one moved by
// (2.6, 2.61, 0), so each C lies 1.33 Angstrom from the next N; side chains
// zigzag away from CB. `gapAfter` (a residue place, from 1) moves every later
// residue 5 Angstrom further along z.
inline vx::StringList Peptide(const std::vector<PepResidue>& residues, int firstSerial = 1, int gapAfter = 0) {
    vx::StringList lines;
    int serial = firstSerial;
    double shiftZ = 0;
    for (size_t i = 0; i < residues.size(); ++i) {
        const PepResidue& r = residues[i];
        const int number = r.Number ? r.Number : int(i + 1);
        const double ox = 2.6 * double(i), oy = 2.61 * double(i), oz = shiftZ;
        struct A {
            std::string name;
            double x, y, z;
        };
        std::vector<A> atoms = {{"N", 0, 0, 0}, {"CA", 1.46, 0, 0}, {"C", 2.0, 1.42, 0}, {"O", 1.25, 2.4, 0}};
        const std::vector<std::string>& side = SideChainAtoms(r.Name);
        for (size_t k = 0; k < side.size(); ++k)
            atoms.push_back({side[k], k % 2 ? 2.8 : 2.0, -0.8 - 0.3 * double(k), 1.2 + 1.2 * double(k)});
        for (const std::string& e : r.Extra) {
            if (e == "OXT") atoms.push_back({"OXT", 3.2, 1.5, 0.3});
            if (e[0] == '-') std::erase_if(atoms, [&](const A& a) { return a.name == e.substr(1); });
        }
        for (const A& a : atoms)
            lines.push_back(AtomLine("ATOM", serial++, a.name, r.Name, r.Chain, number, a.x + ox, a.y + oy, a.z + oz));
        if (gapAfter && int(i + 1) == gapAfter) shiftZ += 5.0;
    }
    return lines;
}

// A TER record repeating the residue of `last`, or a bare one.
inline std::string PepTerLine(int serial, const std::string& res = "", const std::string& chain = "", int number = 0) {
    char buf[40];
    if (res.empty()) std::snprintf(buf, sizeof buf, "TER   %5d", serial);
    else std::snprintf(buf, sizeof buf, "TER   %5d      %3s %1s%4d", serial, res.c_str(), chain.c_str(), number);
    return buf;
}

// One record of the output.
struct OutAtom {
    std::string Record, Name, Residue, Chain;
    int Serial = 0;
    std::string Number;  // columns 23-27 trimmed
    double X = 0, Y = 0, Z = 0;
    bool Hydrogen() const { return Name.size() > 1 && Name[1] == 'H'; }
};

inline std::vector<OutAtom> AtomsOf(const vx::StringList& text) {
    std::vector<OutAtom> out;
    for (const std::string& l : text) {
        const std::string rec = vx::Trim(vx::Col(l, 1, 6));
        if (rec != "ATOM" && rec != "HETATM" && rec != "TER") continue;
        OutAtom a;
        a.Record = rec;
        a.Serial = vx::StrToIntDef(vx::Col(l, 7, 11), 0);
        a.Name = vx::Col(l, 13, 16);
        a.Residue = vx::Col(l, 18, 20);
        a.Chain = vx::Trim(vx::Col(l, 22, 22));
        a.Number = vx::Trim(vx::Col(l, 23, 27));
        a.X = vx::StrToFloatDef(vx::Col(l, 31, 38), 0);
        a.Y = vx::StrToFloatDef(vx::Col(l, 39, 46), 0);
        a.Z = vx::StrToFloatDef(vx::Col(l, 47, 54), 0);
        out.push_back(a);
    }
    return out;
}

// The trimmed names of the hydrogens of one residue, in output order.
inline std::vector<std::string> HydrogenNames(const vx::StringList& text, const std::string& number,
                                              const std::string& chain = "A") {
    std::vector<std::string> names;
    for (const OutAtom& a : AtomsOf(text))
        if (a.Record == "ATOM" && a.Number == number && a.Chain == chain && a.Hydrogen())
            names.push_back(vx::Trim(a.Name));
    return names;
}

// A run over lines with scripted answers: the protonation questions are
// answered from `answers` (No once empty) and recorded.
struct ScriptedRun {
    vx::Log log;
    vx::Settings set;  // the bond criteria of the metal-donor rule
    std::vector<std::string> messages, questions;
    std::vector<bool> answers;
    bool useExisting = false;
    bool askedExisting = false;

    vx::AddHRun operator()(const vx::StringList& lines, const vx::AddHOptions& o = {}) {
        vx::AddHQuestions ask;
        ask.Message = [this](std::string_view t) { messages.emplace_back(t); };
        ask.UseExistingHydrogens = [this] {
            askedExisting = true;
            return useExisting;
        };
        ask.Protonate = [this](std::string_view q) {
            questions.emplace_back(q);
            if (answers.empty()) return false;
            const bool a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        return vx::AddHydrogenByATOMRecord(lines, "prot.pdb", o, ask, log, set);
    }
};

}  // namespace vxtest
