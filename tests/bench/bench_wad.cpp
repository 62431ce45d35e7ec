// The lump directory: opening a WAD file of several thousand lumps and
// building its name hash, and name look-ups with and without the hash.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "process.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

void Put32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

std::string LumpName(int i)
{
    char name[9] = "L0000000";
    for (int pos = 7; pos > 0 && i > 0; --pos, i /= 10)
    {
        name[pos] = static_cast<char>('0' + i % 10);
    }
    return name;
}

// A temporary WAD of count 16-byte lumps named L0000000, L0000001, ...
class BenchWad
{
  public:
    explicit BenchWad(int count) : path_(dir_.file("bench.wad"))
    {
        std::string bytes = "IWAD";
        Put32(bytes, static_cast<uint32_t>(count));
        Put32(bytes, static_cast<uint32_t>(12 + 16 * count));
        std::string directory;
        for (int i = 0; i < count; ++i)
        {
            Put32(directory, static_cast<uint32_t>(bytes.size()));
            Put32(directory, 16);
            std::string name = LumpName(i);
            directory += name;
            directory.append(8 - name.size(), '\0');
            bytes.append(16, static_cast<char>(i));
        }
        bytes += directory;
        if (!WriteWholeFile(path_, bytes))
        {
            abort();
        }
    }
    const char *path() const { return path_.c_str(); }

  private:
    // A folder of its own (under TMPDIR), removed with the file.
    TempDir dir_;
    std::string path_;
};

void Prepare()
{
    static bool zone_ready = false;
    if (!zone_ready)
    {
        Z_Shutdown();
        Z_Init();
        zone_ready = true;
    }
    W_Shutdown();
}

void BM_WadOpenAndHash(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    BenchWad wad(count);
    Prepare();
    for (auto _ : state)
    {
        W_Shutdown();
        W_AddFile(wad.path());
        W_GenerateHashTable();
        benchmark::DoNotOptimize(lumphash);
    }
    state.SetItemsProcessed(state.iterations() * count);
    W_Shutdown();
}
BENCHMARK(BM_WadOpenAndHash)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// Look-ups of present names (each in turn) and of absent ones, one in four.
void Lookups(benchmark::State &state, bool hashed)
{
    const int count = static_cast<int>(state.range(0));
    BenchWad wad(count);
    Prepare();
    W_AddFile(wad.path());
    if (hashed)
    {
        W_GenerateHashTable();
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
    {
        names.push_back(i % 4 == 3 ? "ABSENT" + std::to_string(i % 100) : LumpName(i));
    }
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(W_CheckNumForName(names[next].c_str()));
        next = next + 1 == names.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    W_Shutdown();
}

void BM_WadLookupHashed(benchmark::State &state)
{
    Lookups(state, true);
}
BENCHMARK(BM_WadLookupHashed)->Arg(2000)->Arg(8000);

void BM_WadLookupScan(benchmark::State &state)
{
    Lookups(state, false);
}
BENCHMARK(BM_WadLookupScan)->Arg(2000);

}  // namespace
