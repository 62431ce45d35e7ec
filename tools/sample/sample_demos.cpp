// Demos: a header for version 1.9 and short tic records.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sample.h"

// ---------------------------------------------------------------------------
// Demos: a header for version 1.9 and short tic records
// ---------------------------------------------------------------------------

std::string Demo(int map, int seconds, int turn)
{
    std::string demo;
    for (int b : {109, 2, 1, map, 0, 0, 0, 0, 0, 1, 0, 0, 0})
    {
        demo.push_back(static_cast<char>(b));
    }
    for (int tic = 0; tic < seconds * 35; ++tic)
    {
        int phase = tic / 35;
        int forward = phase % 3 == 2 ? 0 : 25;
        int side = phase % 4 == 1 ? 24 : 0;
        int angle = phase % 3 == 2 ? turn : 0;
        demo.push_back(static_cast<char>(forward));
        demo.push_back(static_cast<char>(side));
        demo.push_back(static_cast<char>(angle));
        demo.push_back(static_cast<char>(phase % 5 == 4 && tic % 10 == 0 ? 1 : 0));
    }
    demo.push_back(static_cast<char>(0x80));
    return demo;
}
