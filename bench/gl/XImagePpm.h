#pragma once
// A picture read from the X server written as a binary PPM (the benchmarks'
// screenshots of the windows they time).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>

namespace vxbench {

inline void WriteXImagePpm(XImage* img, int w, int h, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const unsigned long p = XGetPixel(img, c, r);
            const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 16) & 0xff),
                                          static_cast<unsigned char>((p >> 8) & 0xff),
                                          static_cast<unsigned char>(p & 0xff)};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

}  // namespace vxbench
