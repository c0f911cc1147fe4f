#include "io/XyzReader.h"

#include <cmath>

#include "session/Session.h"
#include "io/LoaderCommon.h"

namespace vx {

namespace {

const ReaderWords kXyzWords{
    "Free Formatted / WebLab XYZ File: ",
    "------------------New Free Formatted / WebLab XYZ File--------------------",
    "Warning: File does not exist. : New Free Formatted / WebLab XYZ File",
    "Warning: Loaded file is not a free formatted/WebLab xyz file!",
};

// A count line has at most this many characters.
constexpr size_t kCountLineLength = 6;

}  // namespace

ImportResult ParseFreeFormattedXyz(std::string_view text) {
    ImportResult r;
    std::vector<std::string_view> lines = LineViews(text);
    for (auto& l : lines) l = TrimView(l);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) {
        r.Outcome = ImportOutcome::NoAtoms;
        return r;
    }

    size_t first = 0;
    if (Utf8Length(lines[0]) <= kCountLineLength) {
        const auto count = ParseInt(lines[0]);
        if (!count || *count < 0) {
            r.Outcome = ImportOutcome::Invalid;
            return r;
        }
        const size_t n = size_t(*count);
        if (lines.size() == n + 2)
            first = 2;
        else if (lines.size() == n + 1)
            first = 1;
    }

    ImportedStructure& st = r.Structure;
    const size_t atoms = lines.size() - first;
    st.Element.reserve(atoms);
    st.X.reserve(atoms);
    st.Y.reserve(atoms);
    st.Z.reserve(atoms);
    for (size_t k = first; k < lines.size(); ++k) {
        std::string_view f[4];
        if (BlankFields(lines[k], f, 4) != 4) {
            r.Outcome = ImportOutcome::Refused;
            return r;
        }
        double x = 0, y = 0, z = 0;
        if (!ReadFiniteNumber(f[1], x) || !ReadFiniteNumber(f[2], y) || !ReadFiniteNumber(f[3], z)) {
            r.Outcome = ImportOutcome::Invalid;
            return r;
        }
        st.Element.emplace_back(f[0]);
        st.X.push_back(x);
        st.Y.push_back(y);
        st.Z.push_back(z);
    }
    st.BondsByDistance = true;
    st.KeepLongCoords = true;
    return r;
}

void LoadFFXYZ(Session& s) {
    if (RunStructureReader(s, kXyzWords, [](std::string& text) { return ParseFreeFormattedXyz(text); })) {
        s.Mol.WorkLines.clear();
        // "Save" rewrites the file in the WebLab XYZ layout.
        BindSaveToLoadedFile(s, s.Load.CurrentFileName);
        s.Menu.SetEnabled("Save", true);
    }
    FinishStructureLoad(s);
}

void LoadNewFreeFormattedXYZFilexyz1Click(Session& s) {
    const std::string folder = CoordinateDialogFolder(s, "XYZ");
    s.Load.CurrentFileName = s.prompt().OpenFileName("Load new Free Formatted / WebLab XYZ File",
                                                "Free formatted / WebLab XYZ ( *.xyz )|*.xyz", folder);
    LoadFFXYZ(s);
    s.FormPaint();
}

}  // namespace vx
