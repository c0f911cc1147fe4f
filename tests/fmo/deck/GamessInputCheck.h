/*
 * Turns a deck's lines into plain option values and lists the combinations among them that GAMESS
 * refuses. GamessFmoCheckStops is the entry point: it calls ReadDeckRun, which parses the namelist
 * groups with DeckGroup, splits lists with Items and fills in defaults, so the checks see resolved
 * values, one per layer where an option is layered. Nothing is kept between calls. A number that
 * does not parse leaves as the exception of std::stoi or std::stod, not as a line of the result.
 */
#pragma once
// The options of an FMO deck read back from its groups as GAMESS reads
// them, and the checks GAMESS's FMO input code makes on them before a run
// (the public 2014 R1 sources, and a 2018 copy with the same checks): one
// line per check a deck fails. This reads the deck's text only, never the
// panel, so it holds the writer and the panel's table of limits to GAMESS.
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/Text.h"

namespace vxtest {

// The keywords of group `name` ("FMO", "CONTRL"): KEY (its "(1)" dropped) to
// its value, a list's items joined by commas. Absent group: empty.
inline std::map<std::string, std::string> DeckGroup(const vx::StringList& deck, const std::string& name) {
    std::map<std::string, std::string> keys;
    std::string text;
    bool in = false;
    for (const std::string& line : deck) {
        std::string upper = line;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        // The name must end at a space or at the line's end, so a search for "FMO" passes over "
        // $FMOPRP". The scan breaks at $END, so a second group of the same name is not read.
        if (!in && line.size() > 1 && line[0] == ' ' && upper.rfind(" $" + name, 0) == 0 &&
            (upper.size() == name.size() + 2 || upper[name.size() + 2] == ' ')) {
            in = true;
            upper = upper.substr(name.size() + 2);
        }
        if (!in) continue;
        const size_t end = upper.find("$END");
        text += " " + upper.substr(0, end);
        if (end != std::string::npos) break;
    }
    std::istringstream words(text);
    std::string key;
    for (std::string w; words >> w;) {
        const size_t eq = w.find('=');
        if (eq != std::string::npos) {
            key = w.substr(0, eq);
            if (const size_t paren = key.find('('); paren != std::string::npos) key = key.substr(0, paren);
            keys[key] = w.substr(eq + 1);
        } else if (!key.empty()) {
            // A word without "=" continues the last key's value, and the commas typed in the deck
            // are the separators: "RITRIM(1)=1.25, 1.25," is gathered as "1.25,1.25,", and the
            // loop below drops the last comma.
            keys[key] += w;
        }
    }
    for (auto& [k, v] : keys) {
        v.erase(std::remove(v.begin(), v.end(), ' '), v.end());
        while (!v.empty() && v.back() == ',') v.pop_back();
    }
    return keys;
}

// An empty text gives no items, which perLayer takes as "not given"; an empty item between two
// commas is kept.
inline std::vector<std::string> Items(const std::string& list) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(list);
    while (std::getline(in, item, ',')) out.push_back(item);
    return out;
}

// The $FMO and $CONTRL options GAMESS's checks read.
struct DeckRun {
    std::string Runtyp = "ENERGY";
    int NBody = 2, NLayer = 1, NFrag = 0;
    std::vector<std::string> Scf, Dft;  // per layer
    std::vector<int> Mplevl;
    std::vector<std::string> Cc;
    std::string Excitation;             // "CIS", "TDDFT" or ""
    int Pieda = 0;
    bool Pcm = false, Afo = false, Efmo = false, Fdd = false, Dftb = false, AnalyticForce = false;
    int PcmLevel = 1;
    double Resppc = 2.0;
    std::vector<double> Ritrim;
    // The size tests make a layer beyond the lists count as uncorrelated instead of reading past
    // their end.
    bool Correlated(size_t layer) const {
        return (layer < Mplevl.size() && Mplevl[layer] != 0) || (layer < Cc.size() && !Cc[layer].empty() && Cc[layer] != "NONE");
    }
};

inline DeckRun ReadDeckRun(const vx::StringList& deck) {
    DeckRun r;
    const auto contrl = DeckGroup(deck, "CONTRL"), fmo = DeckGroup(deck, "FMO"), prp = DeckGroup(deck, "FMOPRP"),
               pcm = DeckGroup(deck, "PCM"), force = DeckGroup(deck, "FORCE"), basis = DeckGroup(deck, "BASIS");
    const auto get = [](const std::map<std::string, std::string>& g, const std::string& k) {
        const auto at = g.find(k);
        return at == g.end() ? std::string() : at->second;
    };
    if (!get(contrl, "RUNTYP").empty()) r.Runtyp = get(contrl, "RUNTYP");
    if (!get(fmo, "NBODY").empty()) r.NBody = std::stoi(get(fmo, "NBODY"));
    if (!get(fmo, "NLAYER").empty()) r.NLayer = std::stoi(get(fmo, "NLAYER"));
    if (!get(fmo, "NFRAG").empty()) r.NFrag = std::stoi(get(fmo, "NFRAG"));
    // At least one layer, so that the per-layer lists are never empty.
    const size_t layers = size_t(std::max(r.NLayer, 1));
    // $FMO goes before $CONTRL, and that before the fallback. A short list repeats its last value
    // and a long one is cut: MPLEVL=0,2 with NLAYER=3 becomes 0,2,2.
    const auto perLayer = [&](const std::string& key, const std::string& fallback) {
        std::vector<std::string> v = Items(get(fmo, key));
        if (v.empty()) v.push_back(get(contrl, key).empty() ? fallback : get(contrl, key));
        v.resize(layers, v.back());
        return v;
    };
    r.Scf = perLayer("SCFTYP", "RHF");
    r.Dft = perLayer("DFTTYP", "NONE");
    for (const std::string& m : perLayer("MPLEVL", "0")) r.Mplevl.push_back(std::stoi(m));
    r.Cc = perLayer("CCTYP", "NONE");
    if (get(contrl, "CITYP") == "CIS") r.Excitation = "CIS";
    if (get(contrl, "TDDFT") == "EXCITE") r.Excitation = "TDDFT";
    if (!get(prp, "IPIEDA").empty()) r.Pieda = std::stoi(get(prp, "IPIEDA"));
    // DeckGroup returns an empty map for a group without keywords too, so the raw lines are
    // searched as well: " $PCM $END" still turns PCM on.
    r.Pcm = !DeckGroup(deck, "PCM").empty() || std::any_of(deck.begin(), deck.end(), [](const std::string& l) {
        return l.rfind(" $PCM ", 0) == 0;
    });
    // The sign is dropped because only the size is compared with NBODY: IFMO=-1 gives level 1.
    if (!get(pcm, "IFMO").empty()) r.PcmLevel = std::abs(std::stoi(get(pcm, "IFMO")));
    r.Afo = !get(fmo, "RAFO").empty();
    r.Efmo = get(fmo, "IEFMO") == "1";
    r.Fdd = !get(fmo, "MODFD").empty();
    r.Dftb = get(basis, "GBASIS") == "DFTB";
    r.AnalyticForce = get(force, "METHOD") == "ANALYTIC";
    // Later lines of $FMO override earlier ones, as GAMESS's namelist reads them.
    if (!get(fmo, "RESPPC").empty()) r.Resppc = std::stod(get(fmo, "RESPPC"));
    // Has to follow the reading of RESPPC, since EFMO overrides whatever the deck gives there.
    if (r.Efmo) r.Resppc = 0;
    for (const std::string& t : Items(get(fmo, "RITRIM"))) r.Ritrim.push_back(std::stod(t));
    return r;
}

// Every check of GAMESS's FMO input code that the deck fails.
inline std::vector<std::string> GamessFmoCheckStops(const vx::StringList& deck) {
    const DeckRun r = ReadDeckRun(deck);
    std::vector<std::string> stops;
    // A failed check only adds its line and the rest still run, so one deck can return several, in
    // the order of the checks.
    const auto stop = [&](const std::string& why) { stops.push_back(why); };
    bool correlated = false, dft = false, rhf = true, mcscf = false, open = false, openCorrelated = false;
    for (size_t l = 0; l < r.Scf.size(); ++l) {
        correlated = correlated || r.Correlated(l);
        dft = dft || r.Dft[l] != "NONE";
        rhf = rhf && r.Scf[l] == "RHF";
        mcscf = mcscf || r.Scf[l] == "MCSCF";
        const bool o = r.Scf[l] == "ROHF" || r.Scf[l] == "UHF";
        open = open || o;
        // Both conditions must meet in the same layer: SCFTYP=UHF,RHF with MPLEVL=0,2 passes,
        // MPLEVL=2,0 does not.
        openCorrelated = openCorrelated || (o && r.Correlated(l));
    }
    // An excited state counts as correlated for the trimer and Hessian checks. Set after the loop,
    // it leaves openCorrelated alone, so UHF with TDDFT is not reported as MP2 or CC.
    if (!r.Excitation.empty()) correlated = true;
    // The trimer thresholds: a correlated three-body run adds RITRIM(4), 2.0 unless given.
    if (r.NBody == 3 && correlated && r.Ritrim.size() >= 3) {
        // With RITRIM=1.25,1.25,1.25 the fourth is taken as 2.0, and 1.25 < 2.0 fails; fewer than
        // three values are not checked.
        const double fourth = r.Ritrim.size() >= 4 ? r.Ritrim[3] : 2.0;
        if (r.Ritrim[2] < fourth) stop("Invalid trimer option ritrim(3) is smaller than ritrim(4)");
    }
    // NFrag is 0 when the deck gives no NFRAG, and then there is nothing to compare.
    if (r.NFrag > 0 && r.NBody > r.NFrag) stop("nbody should not be larger than nfg");
    if (r.Pieda != 0 && (r.Runtyp != "ENERGY" || r.NBody != 2 || r.NLayer != 1 || !rhf || dft || r.Afo ||
                         !r.Excitation.empty()))
        stop("PIEDA has to be run as RUNTYP=ENERGY, nbody=2, MODORB=3; RHF, MP2 or CC only.");
    if (r.Excitation == "CIS" && (r.NBody > 1 || r.Runtyp != "ENERGY")) stop("This FMO-CI is not implemented.");
    if (r.Excitation == "TDDFT" && r.NBody == 3) stop("FMO-TDDFT with three bodies");
    if (r.Excitation == "TDDFT" && r.NBody < 2) stop("FMO-TDDFT of one body");
    if (r.Excitation == "TDDFT" && r.Pcm && r.Runtyp != "ENERGY") stop("FMO-TDDFT PCM gradient");
    if (mcscf && r.NBody == 3) stop("FMO-MCSCF with three bodies");
    if (openCorrelated) stop("FMO-ROHF or UHF may not be combined with MP2 or CC.");
    if (open && r.Afo) stop("FMO-ROHF or UHF with AFO");
    if (open && r.Pcm) stop("FMO-ROHF or UHF with PCM");
    if (r.Runtyp == "FMOHESS") {
        // RESPPC defaults to 2.0, so a Hessian deck passes only if it writes RESPPC=0 itself. UHF
        // and DFT are let through here; DFT is refused below only with METHOD=ANALYTIC.
        bool bad = correlated || mcscf || r.Afo || r.Pcm || r.NLayer > 1 || r.Efmo || r.Dftb || r.Resppc != 0;
        for (const std::string& s : r.Scf) bad = bad || s == "ROHF";
        if (bad) stop("Analytic FMO Hessian is implemented only for gas-phase R/U-HF/DFT with HOP, no RESPPC.");
        if (dft && r.AnalyticForce) stop("analytic DFT Hessian");
    }
    if (r.Pcm && r.Fdd) stop("FMO/FD with PCM");
    if (r.Pcm && r.PcmLevel > r.NBody) stop("PCM level above the n-body order");
    if (r.Fdd && r.NLayer < 2) stop("FMO/FDD of one layer");
    if (r.Efmo && r.NBody == 3) stop("EFMO with three bodies");
    if (r.NBody == 3 && r.NLayer > 1 && (r.Runtyp != "ENERGY" || r.Pcm)) stop("multilayer FMO3 needs ENERGY, no PCM");
    if (r.Dftb) {
        const auto fmo = DeckGroup(deck, "FMO");
        const auto modgrd = fmo.find("MODGRD");
        if (modgrd != fmo.end() && modgrd->second == "42" && r.Runtyp != "ENERGY") stop("DFTB with MODGRD=42");
        // EFMO is left out because ReadDeckRun sets its RESPPC to 0, which would otherwise fail
        // every such deck.
        if (!r.Efmo && r.Resppc == 0) stop("DFTB with RESPPC=0");
    }
    return stops;
}

}  // namespace vxtest
