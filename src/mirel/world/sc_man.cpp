// The script lexer.
// Depends on: the lump directory, zone memory, the file reader, the fatal
// error routine.

#include "sc_man.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "i_system.h"
#include "m_misc.h"
#include "w_wad.h"
#include "z_zone.h"

constexpr int SCRIPT_NAME_SIZE = 16;

static char StringBuffer[MAX_SCRIPT_TOKEN + 1];
char *sc_String = StringBuffer;
int32_t sc_Number;
int32_t sc_Line;
bool AlreadyGot;

int32_t sc_FileScripts;
const char *sc_ScriptsDir = "";

static const char *ScriptBuffer;
// Read position and size as indexes: after a quoted token cut by the end of
// the script the position lies one byte beyond the end.
static size_t ScriptPos;
static size_t ScriptSize;
static int32_t ScriptLumpNum = -1;
static char ScriptName[SCRIPT_NAME_SIZE];
// Where the script came from, for error lines: "lump NAME of FILE" or
// "file PATH".
static std::string ScriptSource;
static bool ScriptOpen;

// The base name without folder and extension, at most 8 characters, upper
// case.
static void ExtractFileBase(const char *path, char *out)
{
    const char *base = M_BaseName(path);
    int n = 0;
    while (base[n] != '\0' && base[n] != '.' && n < 8)
    {
        out[n] = static_cast<char>(toupper(static_cast<unsigned char>(base[n])));
        ++n;
    }
    out[n] = '\0';
}

static void StartScript(const char *data, size_t size)
{
    ScriptBuffer = data;
    ScriptPos = 0;
    ScriptSize = size;
    sc_Line = 1;
    ScriptOpen = true;
    AlreadyGot = false;
    sc_String = StringBuffer;
}

static void OpenLump(const char *name)
{
    const int lump = W_GetNumForName(name);
    const auto *data = static_cast<const char *>(W_CacheLumpNum(lump, PU_STATIC));
    ScriptLumpNum = lump;
    M_StringCopy(ScriptName, name, sizeof(ScriptName));
    ScriptSource = std::string("lump ") + std::string(lumpinfo[lump]->name, strnlen(lumpinfo[lump]->name, 8)) +
                   " of " + W_LumpFilePath(lump);
    StartScript(data, static_cast<size_t>(W_LumpLength(lump)));
}

static void OpenFile(const char *path)
{
    uint8_t *data = nullptr;
    const int size = M_ReadFile(path, &data);
    ScriptLumpNum = -1;
    ExtractFileBase(path, ScriptName);
    ScriptSource = std::string("file ") + path;
    StartScript(reinterpret_cast<const char *>(data), static_cast<size_t>(size));
}

void SC_Open(const char *name)
{
    SC_Close();
    if (!sc_FileScripts)
    {
        OpenLump(name);
        return;
    }
    // The whole path, however deep the scripts folder.
    const std::string path = std::string(sc_ScriptsDir) + name + ".txt";
    OpenFile(path.c_str());
}

void OpenScript(const char *name, int kind)
{
    SC_Close();
    if (kind == 1)
    {
        OpenLump(name);
    }
    else
    {
        OpenFile(name);
    }
}

const char *SC_Source()
{
    return ScriptSource.c_str();
}

int SC_LumpNum()
{
    return ScriptLumpNum;
}

void SC_Close()
{
    if (!ScriptOpen)
    {
        return;
    }
    if (ScriptLumpNum >= 0)
    {
        W_ReleaseLumpNum(ScriptLumpNum);
    }
    else
    {
        Z_Free(const_cast<char *>(ScriptBuffer));
    }
    ScriptBuffer = nullptr;
    ScriptOpen = false;
}

// Control characters, the space and every byte from 128 up separate tokens.
static bool IsSpace(char c)
{
    return static_cast<signed char>(c) <= 32;
}

static bool AtEnd()
{
    return ScriptPos >= ScriptSize;
}

bool SC_GetString()
{
    if (!ScriptOpen)
    {
        I_Error("SC_ call before SC_Open().");
    }
    if (AlreadyGot)
    {
        AlreadyGot = false;
        return true;
    }
    if (AtEnd())
    {
        return false;
    }

    // White space and comments.
    for (;;)
    {
        while (!AtEnd() && IsSpace(ScriptBuffer[ScriptPos]))
        {
            if (ScriptBuffer[ScriptPos++] == '\n')
            {
                ++sc_Line;
            }
        }
        if (AtEnd())
        {
            return false;
        }
        if (ScriptBuffer[ScriptPos] != ';')
        {
            break;
        }
        while (!AtEnd() && ScriptBuffer[ScriptPos] != '\n')
        {
            ++ScriptPos;
        }
        if (AtEnd())
        {
            return false;
        }
        ++ScriptPos;
        ++sc_Line;
    }

    int length = 0;
    if (ScriptBuffer[ScriptPos] == '"')
    {
        ++ScriptPos;
        while (!AtEnd() && ScriptBuffer[ScriptPos] != '"')
        {
            StringBuffer[length++] = ScriptBuffer[ScriptPos++];
            if (length == MAX_SCRIPT_TOKEN)
            {
                break;
            }
        }
        // Consumes the closing quote, or the byte after a cut token.
        ++ScriptPos;
    }
    else
    {
        while (!AtEnd() && !IsSpace(ScriptBuffer[ScriptPos]) && ScriptBuffer[ScriptPos] != ';')
        {
            StringBuffer[length++] = ScriptBuffer[ScriptPos++];
            if (length == MAX_SCRIPT_TOKEN)
            {
                break;
            }
        }
    }
    StringBuffer[length] = '\0';
    return true;
}

void SC_MustGetString()
{
    if (!SC_GetString())
    {
        SC_ScriptError("Missing string.");
    }
}

void SC_MustGetNumber()
{
    if (!SC_GetString())
    {
        SC_ScriptError("Missing integer.");
    }
    char *stopper = nullptr;
    long long value = strtoll(sc_String, &stopper, 0);
    if (*stopper != '\0')
    {
        I_Error("SC_GetNumber: Bad numeric constant \"%s\". Script %s, Line %d (%s)", sc_String,
                ScriptName, sc_Line, ScriptSource.c_str());
    }
    // A 32-bit conversion saturates at its limits.
    value = value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value;
    sc_Number = static_cast<int32_t>(value);
}

bool SC_Compare(const char *text)
{
    return strcasecmp(text, sc_String) == 0;
}

void SC_ScriptError(const char *message)
{
    if (message == nullptr)
    {
        message = "Bad syntax.";
    }
    // Some callers' messages end in a newline; the error is one line. The
    // length is cut in place: I_Error may leave this frame without running
    // its destructors, so nothing here is allocated.
    int length = static_cast<int>(strlen(message));
    while (length > 0 && message[length - 1] == '\n')
    {
        --length;
    }
    I_Error("Script error, \"%s\" line %d: %.*s (%s)", ScriptName, sc_Line, length, message, ScriptSource.c_str());
}
