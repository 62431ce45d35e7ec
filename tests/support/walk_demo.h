// Demos of the console player walking, strafing, turning and firing in a
// fixed pattern on the first map, for any number of tics: the timing
// benchmarks play them, and the golden-frame tests hash frames along them.
// Depends on: nothing.
#pragma once

#include <string>

// A Zarn version 1.9 demo of player 1 on MAP01 (records of four bytes).
inline std::string ZarnWalkDemo(int tics)
{
    std::string demo;
    for (int b : {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})
    {
        demo.push_back(static_cast<char>(b));
    }
    for (int tic = 0; tic < tics; ++tic)
    {
        const int phase = tic / 35;
        demo.push_back(static_cast<char>(phase % 3 == 2 ? 0 : 25));
        demo.push_back(static_cast<char>(phase % 4 == 1 ? 24 : 0));
        demo.push_back(static_cast<char>(phase % 3 == 2 ? (phase % 2 ? 4 : -4) : 0));
        demo.push_back(static_cast<char>(phase % 5 == 4 && tic % 10 == 0 ? 1 : 0));
    }
    demo.push_back(static_cast<char>(0x80));
    return demo;
}

// A Mirel demo of player 1 (the fighter) on map 1 at skill 3, also looking
// up and down (records of six bytes).
inline std::string MirelWalkDemo(int tics)
{
    std::string demo = {2, 1, 1, 1, 0};
    demo.append(14, '\0');
    for (int tic = 0; tic < tics; ++tic)
    {
        const int phase = tic / 35;
        demo.push_back(static_cast<char>(phase % 3 == 2 ? 0 : 25));
        demo.push_back(static_cast<char>(phase % 4 == 1 ? 24 : 0));
        demo.push_back(static_cast<char>(phase % 3 == 2 ? (phase % 2 ? 4 : -4) : 0));
        demo.push_back(static_cast<char>(phase % 5 == 4 && tic % 10 == 0 ? 1 : 0));
        demo.push_back(static_cast<char>(phase % 6 == 3 ? (phase % 2 ? 1 : 15) : 0));
        demo.push_back(0);
    }
    demo.push_back(static_cast<char>(0x80));
    return demo;
}
