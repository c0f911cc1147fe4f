#pragma once
// Tools > "Load MSMS vertex ( *.vert )": an MSMS vertex file made at some
// other time or place becomes the surface vertex set, as written (no
// expansion or translation), with or without a molecule. The triangles of an
// earlier run are kept.
#include <string>

namespace vx {

struct Session;

// Loads `file`: its first line must hold "MSMS" and its second "#vertex" (any
// letter case), the third is MSMS's count line, then one vertex a line. A
// file that fails the header test gives "Please select MSMS vertex file"; a
// bad vertex line a message naming the file and line, and a file holding
// more or fewer vertex lines than its count line states a message naming the
// file and both counts. In every such case nothing changes. True when loaded.
bool LoadMsmsVertexFile(Session& s, const std::string& file);

// TMainForm.LoadMSMSvert1Click: the open dialog, then LoadMsmsVertexFile.
void LoadMSMSvert1Click(Session& s);

}  // namespace vx
