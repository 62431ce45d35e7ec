// What the Mirel simulation (the actors and the world) uses of the game
// core and of the screens above it: the game state that the game core owns
// and every Mirel module reads (the current game, the level clocks, the
// level exit, the network, demo and start-up flags), the gameplay settings,
// the run control and the local view that the player think keeps, the
// level set-up's calls back into game flow, sound and sound sequences, the
// status bar's inventory cursor and flash, and the player message slot.
// The simulation includes no header of the game core, the renderer, the
// screens or the menus: it declares here what it needs, and the modules
// named at each section define it and include this header.
// Depends on: fixed point and angles.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "tables.h"

struct player_t;

// ---- Game state (g_game.cpp) ----

enum gamestate_t : int32_t
{
    GS_LEVEL = 0,
    GS_INTERMISSION = 1,
    GS_FINALE = 2,
    GS_DEMOSCREEN = 3,
};

// Requests run at the start of the next tic.
enum gameaction_t : int32_t
{
    ga_nothing = 0,
    ga_loadlevel = 1,
    ga_initnew = 2,
    ga_newgame = 3,
    ga_loadgame = 4,
    ga_savegame = 5,
    ga_playdemo = 6,
    ga_completed = 7,
    ga_leavemap = 8,
    ga_singlereborn = 9,
    ga_victory = 10,
    ga_worlddone = 11,  // never requested
    ga_screenshot = 12,
    ga_rewind = 13,
    // The recording starts over with a new game (the menus and the level
    // keys while recording): G_DoRecordNew.
    ga_recordnew = 14,
};

extern gamestate_t gamestate;
extern gameaction_t gameaction;
extern int32_t gameskill;     // 0-based
extern int32_t gameepisode;
extern int32_t gamemap;
extern int32_t deathmatch;    // 0 co-operative; "-deathmatch" sets 1
// Deathmatch time limit in minutes, 0 for none: "-timer", or in a network
// game the controller's, from the settings every player receives.
extern int32_t timelimit;
// Bit 1: the pause every player sees (it travels in the commands); bit 2:
// the local pause of demos and the intermission.
extern int32_t paused;
extern int32_t usergame;      // a game the player started (not a demo)
extern int32_t GameLoadSlot;  // slot of a pending load
// Slot reloaded after death; -1 none.
extern int32_t OnDeathLoadSlot;
// Level clock: tics of the level, and the values the frame display compares
// to know whether the clock moved since the last frame.
extern int32_t leveltime;
extern int32_t realleveltime;
extern int32_t oldleveltime;

// Pending level exit and the entry positions of hub travel and rebirth.
extern int32_t LeaveMap;
extern int32_t LeavePosition;
extern int32_t RebornPosition;

// Requests leaving the level for map at entry position (hub travel, g_hub).
void G_Completed(int map, int position);

// ---- Start-up and network (d_main.cpp, d_net.cpp, d_args.cpp) ----

// The most players a Mirel game holds.
extern int32_t maxplayers;
extern int32_t netgame;  // a network game (also "-solo-net")
// The class this player asks for: "-class N", else gp_default_class; held
// to the three player classes.
extern int32_t player_class;

extern int32_t nomonsters;   // "-nomonsters"
extern int32_t randomclass;  // "-randclass": random classes in deathmatch
extern int32_t testcontrols; // "-testcontrols"

// ---- Demos (g_demo.cpp) ----

extern int32_t demorecording;
extern int32_t demoplayback;
extern int32_t timingdemo;   // "-timedemo": run as fast as possible
extern int32_t nodrawers;    // run without drawing frames
// A played demo runs without drawing, one tic per frame, until it spawns
// the player in its next level (set by the next-level key).
extern int32_t demo_gotonextlvl;

// ---- Level set-up's calls back (g_hub.cpp, g_rewind.cpp, d_display.cpp) ----

// The level set-up precaches the level's graphics (off while a demo
// starts).
extern int32_t precache;
// The level set-up's deathmatch step: every player in game moved from a
// placeholder body to a deathmatch start.
void G_DeathMatchSpawnPlayers();
extern int32_t rewind_restoring;  // a rewind key frame is being restored
// The game state drawn last; -1 forces a wipe at the next frame.
extern int32_t wipegamestate;

// ---- Saves (sv_save.cpp) ----

// True when the reborn slot's game file can be opened (Use after death
// reloads it).
bool SV_RebornSlotAvailable();

// ---- Gameplay settings (d_settings.cpp) ----

extern int gp_death_use_action;
extern int phys_torque;
extern int phys_weapon_alignment;
extern int phys_breathing;
extern int a11y_move_bob;
extern int a11y_weapon_bob;

// ---- Input and the local view (g_controls.cpp, g_ticcmd.cpp, d_view.cpp) ----

extern int always_run;  // run unless the speed control is held
// The run control is held (key, mouse button or gamepad button).
int speedkeydown();
// Forgets all recorded input, carries and pending requests.
void G_ClearInput();

// The console player's turning as local input has already applied it.
struct localview_t
{
    angle_t oldangle;      // turn of the previous tic
    angle_t angle;         // turn of the current tic
    int16_t ticangleturn;  // key and gamepad part of the last command's turn
    double rawangle;       // mouse turn gathered since the last command
    int32_t angleoffset;   // turned since the last command (an angle)
};
extern localview_t localview;

// The free spectator camera (active while xom_spectating is set); while it
// is off, the player think keeps it on the console player's body.
extern fixed_t XOM_camera_x;
extern fixed_t XOM_camera_y;
extern fixed_t XOM_camera_z;
extern angle_t XOM_camera_ang;

// ---- Sound (s_sound.cpp) ----

// Effect volume in use, 0..15; 0: no effect is started.
extern int sfxVolume;
// The map whose song plays (-1 none or a song by name), and a request to
// restart the song of the next S_StartSong even when it is the one playing.
extern int32_t Mus_Song;
extern int32_t mus_force_replay;

// Starts sound from origin (any record laid out like the head of a map
// object; null: the listener itself, centred and at full loudness) at full
// volume. Sound 0 is none. Nothing starts while the effect volume is 0 or
// drawing is suppressed.
void S_StartSound(void *origin, int sound);
// The same at volume 0..127.
void S_StartSoundAtVolume(void *origin, int sound, int volume);
// True while sound from origin is still heard.
bool S_GetSoundPlayingInfo(void *origin, int sound);
// Stops every channel playing from origin (a map object leaving the world,
// a sound sequence stopping).
void S_StopOriginSounds(void *origin);
// Stops every playing effect and frees every channel.
void S_StopAllSound();
// Plays map's song (from the map information; "DEFSONG": none), looping.
void S_StartSong(int map);

// ---- Sound sequences (sn_sonix.cpp) ----

// Starts sequence row sequence on origin, stopping the one running there
// first. A row without a compiled block starts nothing.
void SN_BeginSequence(void *origin, int sequence);
// The first row named exactly name (letter case counts); an unknown name
// does nothing.
void SN_BeginSequenceNamed(void *origin, const char *name);
// Stops the sequences of origin: their sounds end and their stop sound
// plays.
void SN_StopSequence(void *origin);
// Stops every sequence without playing their stop sounds (level set-up,
// the intermission, loading a game).
void SN_StopAllSequences();

// ---- Status bar (sb_bar.cpp) ----

// -1 asks for the whole bar to be drawn again on the next frame.
extern int SB_state;
// The inventory cursor: the selected slot and its place 0..6 in the bar;
// inventory: the bar is open (the game core's inventory keys move these).
extern int inv_ptr;
extern int curpos;
extern int inventory;
// Artifact-use flash countdown (4 when an artifact is used).
extern int ArtifactFlash;
// Takes the display player's class pictures and colours.
void SB_SetClassData();

// ---- Player messages (ct_message.cpp, ct_chat.cpp) ----

// Tics a message shows.
constexpr int MESSAGETICS = 140;

extern int msg_show;  // player messages are shown

// Posts an ordinary message: when the slot is not locked and messages are
// on, copies at most 79 characters of text, shows it for MESSAGETICS, clears
// the state words and the yellow flag. Otherwise does nothing.
void CT_SetMessage(player_t *player, const char *text);
// A priority post (received chat, key pickups, script prints): takes the
// slot whatever holds it, for tics, with the lock set and the yellow flag
// as given; at most 79 characters.
void CT_SetPriorityMessage(player_t *player, const char *text, int tics, bool yellow);
