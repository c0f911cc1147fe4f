#pragma once
// The names of the files a probe-atom run leaves in its folder, which the
// input writers write and the result visualisers read.

namespace vx {

inline constexpr const char* kNboListFile = "NBOPAA_List.txt";    // the Gaussian inputs, one a line
inline constexpr const char* kNedaListFile = "NEDAPAA_List.txt";  // the Firefly inputs, one a line
inline constexpr const char* kProbeVertexFile = "Vexil.ver";      // the probe positions, one a line

}  // namespace vx
