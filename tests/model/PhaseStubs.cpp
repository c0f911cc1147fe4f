// TEMPORARY: minimal stand-ins for the extraction, the array reset and
// phases 1 and 2, which are built on another branch. They are weak symbols, so
// the real functions take their place as soon as they are linked in; delete
// this file when those functions are merged. They handle only the simple
// internal HETATM / ATOM / TER / CONECT text the model tests use.
#include "app/Session.h"
#include "model/Rebuild.h"

namespace vx {

namespace {
bool Rec(const std::string& l, const char* name) { return Col(l, 1, 6) == name; }
}  // namespace

__attribute__((weak)) void ExtractPDBdata(Session& s) {
    Molecule& m = s.Mol;
    m.AtomRecordList.clear();
    m.ExtractedRecordList.clear();
    m.ConectRecordList.clear();
    m.MergedConectList.clear();
    m.EditConectList.clear();
    m.RegularConectList.clear();
    StringList atoms, het, con;
    for (const auto& l : m.PdbRecordList) {
        if (Rec(l, "ATOM  ")) {
            atoms.push_back(l);
            ++m.AtomRecordCount;
        } else if (Rec(l, "TER   ") && Trim(l).size() >= 10) {
            atoms.push_back(l);
            ++m.TerRecordCount;
        } else if (Rec(l, "HETATM")) {
            het.push_back(l);
            ++m.HetatmRecordCount;
        } else if (Rec(l, "CONECT") && Trim(l).size() > 11) {
            con.push_back(TrimRight(l));
            ++m.ConectRecordCount;
        }
    }
    for (auto* g : {&atoms, &het, &con}) m.AtomRecordList.insert(m.AtomRecordList.end(), g->begin(), g->end());
    m.MaxAtmNum = m.AtomRecordCount + m.HetatmRecordCount + m.TerRecordCount;
    m.BondCapacity = 4 * m.MaxAtmNum;
    m.TerSerial.clear();
    for (const auto& l : atoms)
        if (Rec(l, "TER   ")) m.TerSerial.push_back(StrToIntDef(Trim(Col(l, 7, 11)), 0));
    m.ChainEndBondIndex.assign(m.TerSerial.size(), 0);
    if (m.MaxAtmNum == 0) m.BondCount = 0;
}

__attribute__((weak)) void ResetArrays(Session& s) {
    Molecule& m = s.Mol;
    const size_t n = size_t(m.MaxAtmNum), b = size_t(m.BondCapacity);
    m.AtomSerial.assign(n, 0);
    m.AtomElement.assign(n, "");
    m.AtomRecordName.assign(n, "");
    if (!m.ResidueFieldsParsed) {
        m.ResidueName.assign(n, "");
        m.ChainID.assign(n, "");
        m.ResidueSeq.assign(n, "");
        m.AtomName.assign(n, "");
    }
    for (auto* v : {&m.AtomX, &m.AtomY, &m.AtomZ, &m.AtomRadius, &m.AtomBallRadius, &m.AtomCPKRadius,
                    &m.AtomStickRadius})
        v->assign(n, 0.0);
    m.AtomColor.assign(n, nullptr);
    m.ConRec.assign(9, std::vector<int>(n, 0));
    m.BondList.assign(2, std::vector<int>(b, 0));
    m.BondInGroup.assign(b, false);
    m.BondAngles.assign(2, std::vector<double>(b, 0.0));
    m.BondLength.assign(b, 0.0);
    m.AtomVisible.assign(n, true);
    m.ResSeqWork.clear();
    m.TQResidueList.clear();
    m.TQWork1.clear();
    m.TQWork2.clear();
    m.TQWork3.clear();
    m.ResidueTQColor.clear();
    m.TQResidueName.clear();
    m.TQResidueVisible.clear();
}

__attribute__((weak)) bool ParseAtomCoordinates(Session& s) {
    Molecule& m = s.Mol;
    for (int i = 0; i < m.MaxAtmNum; ++i) {
        const std::string& l = m.AtomRecordList[size_t(i)];
        m.AtomSerial[size_t(i)] = i + 1;
        if (Rec(l, "TER   ")) {
            m.AtomElement[size_t(i)] = "Du";
            continue;
        }
        m.AtomElement[size_t(i)] = Trim(Col(l, 13, 14));
        m.AtomX[size_t(i)] = StrToFloatDef(Col(l, 31, 38), 0);
        m.AtomY[size_t(i)] = StrToFloatDef(Col(l, 39, 46), 0);
        m.AtomZ[size_t(i)] = StrToFloatDef(Col(l, 47, 54), 0);
    }
    return true;
}

__attribute__((weak)) bool ParseATOMRecord(Session& s) {
    Molecule& m = s.Mol;
    for (int i = 0; i < m.MaxAtmNum; ++i) m.AtomRecordName[size_t(i)] = Trim(Col(m.AtomRecordList[size_t(i)], 1, 6));
    m.ResidueFieldsParsed = true;
    return true;
}

}  // namespace vx
