// What the two title-loop demo recorders share: the headless set-up of a
// recording run (files cleared, a configuration without window, sound or
// mouse, the dummy drivers, the clock whose first reading lets the pilot
// hook into the engine's loop, the program's arguments) and the source
// file of the demos built from the recordings (each demo cut after its end
// marker and written as hexadecimal text, beside the end state the pilot
// saved). Header only: each recorder is one program of its own.
// Depends on: SDL (the clock), the timer's source hook, the argument list.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "i_timer.h"
#include "m_argv.h"

// ---- A recording run ----

inline uint64_t RecorderFrequency()
{
    return SDL_GetPerformanceFrequency();
}

inline uint32_t RecorderTicks()
{
    return SDL_GetTicks();
}

// Clears OUTPUT.lmp and OUTPUT.txt (a recording never replaces a file),
// writes OUTPUT.ini with the headless settings and the engine's own extra
// lines, selects the dummy drivers and sets the clock, whose counter is
// the pilot's hook. Returns the configuration's path.
inline std::string StartRecordingRun(const std::string &output, const char *extra_settings,
                                     uint64_t (*counter)())
{
    remove((output + ".lmp").c_str());
    remove((output + ".txt").c_str());
    const std::string config = output + ".ini";
    if (FILE *file = fopen(config.c_str(), "w"))
    {
        fputs("vid_fullscreen 0\nvid_startup_delay 0\nvid_vsync 0\n", file);
        fputs(extra_settings, file);
        fputs("mouse_enable 0\nsnd_sfxdevice 0\nsnd_musicdevice 0\n", file);
        fclose(file);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    static timer_source_t clock;
    clock = {counter, RecorderFrequency, RecorderTicks};
    I_SetTimerSource(&clock);
    return config;
}

// Makes args the program's command line; they live as long as the program.
inline void SetProgramArguments(const std::vector<std::string> &args)
{
    static std::vector<std::string> kept;
    static std::vector<char *> argv;
    kept = args;
    argv.clear();
    for (std::string &a : kept)
    {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    myargc = static_cast<int>(kept.size());
    myargv = argv.data();
}

// ---- The source file of the demos ----

inline std::string ReadRecordingFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// OUTPUT.lmp up to and with its end marker (the recording may carry a
// footer after it), read as records of record_size bytes after a header of
// header_size, and the end state in OUTPUT.txt ("key value" lines). False,
// with a message, when the demo has no end marker.
inline bool ReadRecording(const std::string &output, size_t header_size, size_t record_size, std::string *lump,
                          std::map<std::string, long> *results)
{
    *lump = ReadRecordingFile(output + ".lmp");
    size_t end = header_size;
    while (end < lump->size() && static_cast<uint8_t>((*lump)[end]) != 0x80)
    {
        end += record_size;
    }
    if (end >= lump->size())
    {
        fprintf(stderr, "%s.lmp: no end marker\n", output.c_str());
        return false;
    }
    lump->resize(end + 1);
    std::ifstream in(output + ".txt");
    std::string key;
    long value;
    while (in >> key >> value)
    {
        (*results)[key] = value;
    }
    return true;
}

// The bytes as a quoted hexadecimal string literal, 40 bytes a line, the
// lines after the first indented by five spaces.
inline void WriteHexLiteral(std::ostream &out, const std::string &bytes)
{
    out << "\"";
    for (size_t k = 0; k < bytes.size(); ++k)
    {
        char hex[3];
        snprintf(hex, sizeof(hex), "%02x", static_cast<uint8_t>(bytes[k]));
        out << hex;
        if (k % 40 == 39 && k + 1 < bytes.size())
        {
            out << "\"\n     \"";
        }
    }
    out << "\"";
}

// Writes text to the source file; 0 when it was written.
inline int WriteSourceFile(const std::string &path, const std::string &text)
{
    std::ofstream file(path);
    file << text;
    return file ? 0 : 1;
}

// ---- The command line ----

// "IWAD N OUTPUT" records demo N; "--assemble SOURCE.cpp OUTPUT..." writes
// the source file from the recordings.
inline int RecorderMain(int argc, char **argv, int (*record)(const std::string &, int, const std::string &),
                        int (*assemble)(const std::string &, const std::vector<std::string> &))
{
    if (argc >= 3 && std::string(argv[1]) == "--assemble")
    {
        return assemble(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    if (argc != 4)
    {
        fprintf(stderr, "usage: %s IWAD N OUTPUT | --assemble SOURCE.cpp OUTPUT...\n", argv[0]);
        return 2;
    }
    return record(argv[1], atoi(argv[2]), argv[3]);
}
