// Fuzzes the configuration file: the input is a configuration file, read
// into every variable the Zarn engine binds (each value parsed by its row's
// type, keys translated, ranges clamped), then written back, read again
// and written again. The two written files must be equal: whatever the
// reader made of the input, the writer's form of it reads back to itself.
//
// The files live in a private folder of this process (scratch_files.h); string settings
// replaced by each read are freed by the configuration layer, so memory
// does not grow from one input to the next.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "d_main.h"
#include "m_argv.h"
#include "m_config.h"
#include "process.h"
#include "scratch_files.h"

namespace
{

std::string input_path;
std::string first_path;
std::string second_path;

void UseFile(const std::string &path)
{
    static char program[] = "fuzz";
    static char nogui[] = "-nogui";
    static char config[] = "-config";
    static std::string current;
    current = path;
    static char *args[5];
    args[0] = program;
    args[1] = nogui;
    args[2] = config;
    args[3] = current.data();
    args[4] = nullptr;
    myargc = 4;
    myargv = args;
}

// Reads path and writes it to out; returns what was written.
std::string ReadAndWrite(const std::string &path, const std::string &out)
{
    UseFile(path);
    M_LoadDefaults();
    UseFile(out);
    M_LoadDefaults();  // names the output file; it does not exist yet
    M_SaveDefaults();
    return ReadWholeFile(out);
}

void Setup()
{
    input_path = FuzzPath("input.ini");
    first_path = FuzzPath("first.ini");
    second_path = FuzzPath("second.ini");
    // The reader's progress lines would only be noise.
    if (freopen("/dev/null", "w", stdout) == nullptr)
    {
        abort();
    }
    D_BindVariables();
    M_BindStringVariable("autoload_path", &autoload_path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        Setup();
        ready = true;
    }
    FuzzWriteFile(input_path, data, size);
    unlink(first_path.c_str());
    unlink(second_path.c_str());
    const std::string first = ReadAndWrite(input_path, first_path);
    const std::string second = ReadAndWrite(first_path, second_path);
    if (first.empty() || first != second)
    {
        fprintf(stderr, "fuzz_config: the written file does not read back to itself\n");
        abort();
    }
    return 0;
}
