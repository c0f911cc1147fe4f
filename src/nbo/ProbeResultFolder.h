#pragma once
// The steps both probe visualisers share: the vertex file of the chosen folder
// becomes the shown vertices, the list file gives the number of outputs, and
// a list longer than the vertex file is noted.
#include <string>
#include <string_view>

#include "common/Text.h"
#include "nbo/ProbeResultReaders.h"

namespace vx {

struct Session;

// Reads "Vexil.ver" of `folder`. False, after a message, when it is missing
// ("No Vexil.ver found.") or holds a line that is not three numbers.
bool ReadProbeVertexFile(Session& s, const std::string& folder, ProbeVertices& v);

// The probe positions replace the surface vertices; the per-vertex values,
// scaled values and colours are recreated zeroed.
void CommitProbeVertices(Session& s, ProbeVertices&& v);

// Enables the four surface items (the two see-through styles, the dotted wire
// style and the surface properties).
void EnableProbeSurfaceItems(Session& s);

// The lines of the list file `listName` of `folder`; false when it is missing.
bool ReadProbeList(const std::string& folder, std::string_view listName, StringList& list);

// "1" .. count, the vertex choice.
StringList ProbeVertexItems(size_t count);

// One worksheet line when the list names more or fewer outputs than there are
// vertices (the two may differ: nothing is refused).
void NoteListAgainstVertices(Session& s, std::string_view listName, size_t outputs, size_t vertices);

}  // namespace vx
