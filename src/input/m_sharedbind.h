// The configuration rows of the shared layer's settings that both engines
// use, bound in one place (see m_sharedbind.cpp for the groups), the
// settings both engines keep only for their configuration files, and the
// row records and binders each engine's own rows go through.
// Depends on: the configuration binder.
#pragma once

#include <cstddef>

// Binds every shared setting row to its variable; each engine calls it
// from its own binding function, before the configuration file is read.
void M_BindSharedSettings();

// ---- Rows of a binding table ----

struct m_int_row_t
{
    const char *name;
    int *location;
};

struct m_string_row_t
{
    const char *name;
    char **location;
};

// A control with a second binding: both rows bound together.
struct m_key_pair_row_t
{
    const char *name;
    int *location;
    const char *name2;
    int *location2;
};

void M_BindIntRows(const m_int_row_t *rows, size_t count);
void M_BindStringRows(const m_string_row_t *rows, size_t count);
void M_BindKeyPairRows(const m_key_pair_row_t *rows, size_t count);

template <size_t N>
void M_BindIntRows(const m_int_row_t (&rows)[N])
{
    M_BindIntRows(rows, N);
}

template <size_t N>
void M_BindStringRows(const m_string_row_t (&rows)[N])
{
    M_BindStringRows(rows, N);
}

template <size_t N>
void M_BindKeyPairRows(const m_key_pair_row_t (&rows)[N])
{
    M_BindKeyPairRows(rows, N);
}

// The chat keys of players 1 to count ("key_multi_msgplayerN" and
// "key_multi_msgplayerN_2"), set to defaults and no second key, and the
// chat macros "chatmacro0" .. (texts the configuration replaces without
// freeing).
void M_BindMessagePlayerKeys(int *keys, int *keys2, const int *defaults, int count);
void M_BindChatMacros(char **macros, int count);

// ---- Settings no module of either engine owns ----

// A screenshot folder per maps file: the screenshot path reads it through
// its row, the options pages change it.
extern int organize_screenshots;

// Kept for the configuration file only.
extern int show_startup_launcher;
extern int launcher_position_x;
extern int launcher_position_y;
extern int launcher_width_x;
extern int launcher_width_y;
extern char *launcher_default_iwad;
extern char *launcher_command_line;
extern int vid_vga_porch_flash;
extern int vid_fullscreen_width;
extern int vid_fullscreen_height;
