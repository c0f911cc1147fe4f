#include "io/XyzReader.h"

#include <cmath>

#include "common/StatedCount.h"
#include "session/Session.h"
#include "common/ParallelSlabs.h"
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

ImportResult ParseFreeFormattedXyz(std::string_view text, int threads, std::string_view fileName) {
    ImportResult r;
    std::vector<std::string_view> lines = LineViews(text);
    while (!lines.empty() && TrimView(lines.back()).empty()) lines.pop_back();
    if (lines.empty()) {
        r.Outcome = ImportOutcome::NoAtoms;
        return r;
    }

    size_t first = 0;
    if (const std::string_view head = TrimView(lines[0]); Utf8Length(head) <= kCountLineLength) {
        const auto count = ParseInt(head);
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

    // Each slab fills its own atoms and stops at its first bad line.
    ImportedStructure& st = r.Structure;
    const size_t atoms = lines.size() - first;
    st.Element.resize(atoms);
    for (auto* v : {&st.X, &st.Y, &st.Z}) v->resize(atoms);
    const int slabs = ReadingSlabs(atoms, threads);
    FirstFailure failure(slabs);
    ForEachNumberedSlab(int64_t(atoms), slabs, [&](int slab, int64_t b, int64_t e) {
        for (size_t i = size_t(b); i < size_t(e); ++i) {
            std::string_view f[4];
            if (BlankFields(TrimView(lines[first + i]), f, 4) != 4) return failure.Fail(slab, i, ImportOutcome::Refused);
            if (!ReadFiniteNumber(f[1], st.X[i]) || !ReadFiniteNumber(f[2], st.Y[i]) ||
                !ReadFiniteNumber(f[3], st.Z[i]))
                return failure.Fail(slab, i, ImportOutcome::Invalid);
            st.Element[i].assign(f[0]);
        }
    });
    if (failure.Failed()) {
        // The atoms before the bad line stay, as they do in a reading line by line.
        r.Outcome = failure.Outcome();
        st.Element.resize(failure.Row());
        for (auto* v : {&st.X, &st.Y, &st.Z}) v->resize(failure.Row());
        return r;
    }
    // A file that ends in its last atom's Z, without a line break, may have
    // been cut inside it: a Z without the decimals or the exponent that the
    // coordinates of the line before and its own X and Y show alike is refused.
    if (atoms >= 2 && lines.back().data() + lines.back().size() == text.data() + text.size()) {
        std::string_view last[4], before[4];
        BlankFields(TrimView(lines.back()), last, 4);
        BlankFields(TrimView(lines[lines.size() - 2]), before, 4);
        if (const std::string_view part = NumberCutShort(last[3], {last[1], last[2], before[1], before[2], before[3]});
            !part.empty()) {
            r.Outcome = ImportOutcome::Invalid;
            r.Notes.push_back("Warning: Line " + IntToStr(int64_t(lines.size())) + " of " + std::string(fileName) + ": " +
                              RowEndsBefore("the last number \"" + std::string(last[3]) + "\"", part));
            return r;
        }
    }
    st.BondsByDistance = true;
    st.KeepLongCoords = true;
    return r;
}

void LoadFFXYZ(Session& s) {
    if (RunStructureReader(s, kXyzWords,
                           [&](std::string& text) { return ParseFreeFormattedXyz(text, 0, s.Load.CurrentFileName); })) {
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
