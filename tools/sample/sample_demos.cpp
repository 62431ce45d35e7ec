// The title-loop demos: the lumps recorded by the engine on the sample
// maps (sample_demo_data.cpp, written by record_demos.cpp).

#include <stdexcept>
#include <string>

#include "sample.h"
#include "sample_demo_data.h"

void AddDemos(WadWriter &wad)
{
    for (const sample_demo_t &demo : sample_demos)
    {
        if (demo.hex == nullptr)
        {
            continue;
        }
        const std::string hex = demo.hex;
        if (hex.empty())
        {
            continue;  // not recorded yet
        }
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
        {
            bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
        wad.Add(demo.lump, bytes);
    }
}
