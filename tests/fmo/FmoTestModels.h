#pragma once
// Small models for the fragmentation tests, set straight into a session: the
// elements and the connectivity records as the rebuild lays them out (one
// record per bonded atom, in atom order, so an atom without bonds shifts the
// records of the atoms after it).
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "common/Text.h"
#include "fmo/panels/FmoPanelForm.h"
#include "session/Session.h"

namespace vxtest {

using Bonds = std::vector<std::pair<int, int>>;

inline void SetModel(vx::Session& s, const std::vector<std::string>& elements, const Bonds& bonds) {
    vx::Molecule& m = s.Mol;
    const int n = int(elements.size());
    m.MaxAtmNum = n;
    m.AtomElement = elements;
    std::vector<std::vector<int>> partners(size_t(n) + 1);
    for (const auto& [a, b] : bonds) {
        partners[size_t(a)].push_back(b);
        partners[size_t(b)].push_back(a);
    }
    m.ConRec.assign(9, std::vector<int>(size_t(n), 0));
    m.ConRecColumnOf.assign(size_t(n) + 1, -1);
    int col = 0;
    for (int a = 1; a <= n; ++a) {
        if (partners[size_t(a)].empty()) continue;
        m.ConRec[0][size_t(col)] = a;
        for (size_t k = 0; k < partners[size_t(a)].size() && k < 8; ++k) m.ConRec[k + 1][size_t(col)] = partners[size_t(a)][k];
        m.ConRecColumnOf[size_t(a)] = col++;
    }
    m.ConRecColumnCount = col;
    m.FragMarkA.assign(size_t(n), "");
    m.FragMarkB.assign(size_t(n), "");
    m.FragMarkC.assign(size_t(n), "");
}

// `count` waters O, H, H from atom 1 on, each bonded within itself.
inline std::pair<std::vector<std::string>, Bonds> Waters(int count) {
    std::vector<std::string> e;
    Bonds b;
    for (int w = 0; w < count; ++w) {
        const int o = 3 * w + 1;
        e.insert(e.end(), {"O", "H", "H"});
        b.push_back({o, o + 1});
        b.push_back({o, o + 2});
    }
    return {e, b};
}

// The domains of the panel as numbers.
inline std::vector<std::vector<int>> Domains(const vx::FmoPanelForm& f) {
    std::vector<std::vector<int>> d;
    for (const auto& list : f.DomList) {
        d.emplace_back();
        for (const std::string& a : list) d.back().push_back(std::stoi(a));
    }
    return d;
}

inline std::vector<int> Numbers(const vx::StringList& list) {
    std::vector<int> v;
    for (const std::string& a : list) v.push_back(std::stoi(a));
    return v;
}

// A session in its own folder with a model set and the panel of `formName` open.
struct PanelSession {
    TempDir home;
    vx::Session s{home.path()};
    vx::FmoPanelForm* Open(const std::vector<std::string>& elements, const Bonds& bonds,
                           const char* formName = "Form156") {
        SetModel(s, elements, bonds);
        s.Windows.FMOPanelOpen = true;
        return vx::OpenFmoPanel(s, formName);
    }
};

// The sum of the ICHARG values of a deck's $FMO group.
inline int DeckChargeSum(const vx::StringList& deck) {
    int sum = 0;
    bool in = false;
    for (const std::string& line : deck) {
        const size_t at = line.find("ICHARG(1)=");
        if (at != std::string::npos) in = true;
        else if (line.find('=') != std::string::npos) in = false;
        if (!in) continue;
        std::string values = at == std::string::npos ? line : line.substr(at + 10);
        std::replace(values.begin(), values.end(), ',', ' ');
        std::istringstream read(values);
        for (int q = 0; read >> q;) sum += q;
    }
    return sum;
}

}  // namespace vxtest
