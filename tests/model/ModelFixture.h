#pragma once
// Helpers for the model tests: atom lines in PDB columns, and a session whose
// atom list and per-atom arrays are set up as the extraction and the array
// reset leave them before a rebuild.
#include <string>
#include <vector>

#include "session/Session.h"
#include "common/Text.h"

namespace vxtest {

// An ATOM/HETATM line; `name4` is columns 13-16 exactly as written.
inline std::string AtomLine(const std::string& rec, int serial, const std::string& name4, const std::string& res3,
                            const std::string& chain, int resSeq, double x, double y, double z) {
    return vx::Format("%-6s%5d %-4s %3s %1s%4d    %8.3f%8.3f%8.3f  1.00  0.00",
                      {rec, serial, name4, res3, chain, resSeq, x, y, z});
}
inline std::string TerLine(int serial, const std::string& res3, const std::string& chain, int resSeq) {
    return vx::Format("TER   %5d      %3s %1s%4d", {serial, res3, chain, resSeq});
}

// Puts `lines` (atom lines, then CONECT lines) into the atom list, counts the
// records, and sizes and clears the per-atom arrays and the rebuild's lists.
inline void LoadAtomList(vx::Session& s, const std::vector<std::string>& lines) {
    vx::Molecule& m = s.Mol;
    m.AtomRecordList = lines;
    m.AtomRecordCount = m.HetatmRecordCount = m.TerRecordCount = m.ConectRecordCount = 0;
    for (const std::string& l : lines) {
        const std::string rec = vx::Col(l, 1, 6);
        if (rec == "ATOM  ") ++m.AtomRecordCount;
        else if (rec == "HETATM") ++m.HetatmRecordCount;
        else if (rec == "TER   ") ++m.TerRecordCount;
        else if (rec == "CONECT") ++m.ConectRecordCount;
    }
    const int n = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
    const size_t u = size_t(n);
    m.MaxAtmNum = n;
    m.AtomSerial.assign(u, 0);
    m.AtomElement.assign(u, "");
    m.AtomRecordName.assign(u, "");
    m.AtomName.assign(u, "");
    m.ResidueName.assign(u, "");
    m.ChainID.assign(u, "");
    m.ResidueSeq.assign(u, "");
    m.AtomX.assign(u, 0);
    m.AtomY.assign(u, 0);
    m.AtomZ.assign(u, 0);
    m.AtomRadius.assign(u, 0);
    m.AtomBallRadius.assign(u, 0);
    m.AtomCPKRadius.assign(u, 0);
    m.AtomStickRadius.assign(u, 0);
    m.AtomColor.assign(u, nullptr);
    m.AtomVisible.assign(u, true);
    m.ConectRecordList.clear();
    m.ResSeqPDB.clear();
    m.ResNamePDB.clear();
    m.HighlightResidueList.clear();
    m.ResidueFieldsParsed = false;
    m.ResCountIle = m.ResCountVal = m.ResCountGly = m.ResCountAla = m.ResCountTyr = 0;
    m.ResCountPhe = m.ResCountThr = m.ResCountCys = m.ResCountSer = m.ResCountTrp = 0;
    m.ResCountAsn = m.ResCountAsp = m.ResCountLeu = m.ResCountMet = m.ResCountGln = 0;
    m.ResCountGlu = m.ResCountLys = m.ResCountArg = m.ResCountPro = m.ResCountHis = 0;
    m.ResCountNucA = m.ResCountNucG = m.ResCountNucC = m.ResCountNucT = m.ResCountNucU = 0;
    m.ResCountNucI = m.ResCountUnknown = 0;
}

// "CONECT" and one "%5d" field per number.
inline std::string Conect(std::initializer_list<int> fields) {
    std::string s = "CONECT";
    for (int f : fields) s += vx::Format("%5d", {f});
    return s;
}

}  // namespace vxtest
