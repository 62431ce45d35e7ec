// The sample's title-loop demos DEMO1 .. DEMO3: recordings the engine made
// of itself on the sample maps (mirel_demo_data.cpp), turned back into
// bytes.

#include <stdexcept>
#include <string>

#include "mirel_demo_data.h"
#include "mirel_sample.h"

namespace
{

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    throw std::invalid_argument("mirel_demo_data: not a hex digit");
}

}  // namespace

void AddMirelDemos(WadWriter &wad)
{
    for (const mirel_demo_t &demo : mirel_demos)
    {
        if (demo.hex == nullptr)
        {
            continue;  // not recorded yet
        }
        std::string bytes;
        for (const char *p = demo.hex; p[0] != '\0' && p[1] != '\0'; p += 2)
        {
            bytes += static_cast<char>(HexDigit(p[0]) * 16 + HexDigit(p[1]));
        }
        wad.Add(demo.lump, bytes);
    }
}
