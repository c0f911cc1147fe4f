#pragma once
// The IRC data of Firefly (".irc") and GAMESS (US) (".trj"): File > "Load New
// GAMESS" > "Firefly IRC ( *.irc) and Gamess IRC (*.trj )" makes the molecule
// of the first point the model; the point reader, run when the IRC viewer
// opens, fills the IRC tables (s.Irc) and writes every point as
// PDB/IRCResults/IRC_<n>.pdb with the list IRCResultsList.txt.
//
// A packet is found by its marker line, wherever it stands: lines before the
// first packet and packets of unequal spacing are read as they are.
#include <string>
#include <vector>

#include "common/Text.h"

namespace vx {

struct Session;

// One point of the path as its packet gives it.
struct IrcPacket {
    double Energy = 0, Gradient = 0;
    std::vector<std::string> Element;  // columns 1-2 trimmed
    std::vector<double> X, Y, Z;       // Angstrom (Firefly bohr converted)
};

// The atoms of the packet whose marker is line `h` (from 0): the lines
// between the coordinate block's start and the packet's gradient line; 0
// when the packet has no gradient line.
int IrcPacketAtoms(const StringList& lines, size_t h, bool firefly);

// Reads `n` atoms of the packet at line `h` and, with `values`, its energy
// and gradient. False with `why` naming the line (from 1) when a field is not
// a number or the packet runs past the end of the lines.
bool ReadIrcPacket(const StringList& lines, size_t h, bool firefly, int n, bool values, IrcPacket& out,
                   std::string& why);

// The loader: reads CurrentFileName.
void LoadGamessIrcData(Session& s);
// The menu item: its own dialog, then the loader.
void LoadNewGAMESSIRCdatairc1Click(Session& s);

// The point reader (the IRC viewer calls it when the tables hold no Gaussian
// path): every packet into the IRC tables with the bond geometry of every
// point, then the point files. A packet whose atom count differs from the
// model's (a model edited since the load), a field that is not a number or a
// packet cut by the end of the file is reported in the worksheet and leaves
// the tables and the point files as they were. True when the tables were
// filled.
bool ParseIRCdata(Session& s);

}  // namespace vx
