// Runs of a Mirel level for the save, rewind and demo tests.

#include "mirel_walk.h"

#include "mirel_checksum.h"
#include "p_acs.h"
#include "p_world.h"

// Makes a run repeatable and checkable: input follows from the tic number alone, world state folds
// into one number per tic, and two such series are searched for their first mismatch.
ticcmd_t MirelWalkCommand(int tic)
{
    ticcmd_t cmd{};
    // Tics 0 to 79 go forward, 80 to 119 back, then the cycle repeats.
    cmd.forwardmove = static_cast<int8_t>((tic / 40) % 3 == 2 ? -20 : 25);
    cmd.sidemove = static_cast<int8_t>((tic / 25) % 2 ? 8 : -8);
    cmd.angleturn = static_cast<int16_t>((tic % 90 < 45 ? 1 : -1) * 256);
    if (tic % 37 == 5)
    {
        cmd.buttons = BT_USE;
    }
    return cmd;
}

uint64_t MirelHubChecksum()
{
    uint64_t h = MirelWorldChecksum();
    auto mix = [&h](int64_t v) {
        h ^= static_cast<uint64_t>(v);
        h *= 0x100000001b3ull;
    };
    for (int i = 0; i < po_NumPolyobjs; ++i)
    {
        mix(polyobjs[i].angle);
        mix(polyobjs[i].startSpot.x);
        mix(polyobjs[i].startSpot.y);
    }
    for (int i = 0; i < ACScriptCount; ++i)
    {
        mix(ACSInfo[i].state);
    }
    return h;
}

long FirstChecksumDifference(const std::vector<uint64_t> &a, const std::vector<uint64_t> &b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        if (a[i] != b[i])
        {
            return static_cast<long>(i);
        }
    }
    // When one series is a prefix of the other, the shorter length is returned: 3 tics against 5
    // give 3.
    return a.size() == b.size() ? -1 : static_cast<long>(a.size() < b.size() ? a.size() : b.size());
}
