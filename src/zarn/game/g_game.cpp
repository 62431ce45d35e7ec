// The game core's state that the play code reads, and the fresh-life reset
// of a player.
// Depends on: the player record, the game tables (maxammo), the status bar
// redraw flag.

#include "g_game.h"

#include <cstring>

#include "info.h"
#include "p_local.h"

int32_t gameskill = 2;
int32_t gameepisode = 1;
int32_t gamemap = 1;
int32_t gamestate = GS_DEMOSCREEN;
int32_t gameaction = ga_nothing;
int32_t secretexit;

int32_t deathmatch;
int32_t netgame;
int32_t nomonsters;
int32_t respawnmonsters;
int32_t fastparm;
int32_t coop_spawns;
int32_t timelimit;
int32_t havessg;

int32_t playeringame[MAXPLAYERS];
player_t players[MAXPLAYERS];
int32_t consoleplayer;
int32_t displayplayer;

int32_t leveltime;
int32_t realleveltime;
int32_t oldleveltime;
int32_t totalkilled;
int32_t bodyqueslot;

int32_t demoplayback;
int32_t demorecording;
int32_t demostarttic;
int32_t demo_gotonextlvl;
int32_t demowarp_episode;
int32_t timingdemo;
int32_t nodrawers;
int32_t paused;
int32_t menuactive;
int32_t xom_freeze;

int32_t deh_initial_health = 100;
int32_t deh_initial_bullets = 50;
int32_t deh_bfg_cells_per_shot = 40;
int32_t deh_species_infighting = 0;

int aud_full_sounds = 0;

void G_PlayerReborn(int player)
{
    player_t *p = &players[player];

    int32_t frags[MAXPLAYERS];
    memcpy(frags, p->frags, sizeof(frags));
    const int32_t kill_count = p->kill_count;
    const int32_t item_count = p->item_count;
    const int32_t secret_count = p->secret_count;

    memset(p, 0, sizeof(*p));

    memcpy(p->frags, frags, sizeof(frags));
    p->kill_count = kill_count;
    p->item_count = item_count;
    p->secret_count = secret_count;

    // A button still held from the previous life does not fire or use.
    p->attack_held = 1;
    p->use_held = 1;
    p->player_state = PST_LIVE;
    p->health = deh_initial_health;
    p->ready_weapon = 1;
    p->pending_weapon = 1;
    p->weapons_owned[0] = 1;
    p->weapons_owned[1] = 1;
    p->ammo[0] = deh_initial_bullets;
    for (int i = 0; i < NUMAMMOSLOTS; ++i)
    {
        p->max_ammo[i] = maxammo[i];
    }

    if (player == consoleplayer)
    {
        st_fullupdate = 1;
    }
}
