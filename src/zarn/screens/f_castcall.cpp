// The cast call after the last map of the 32-map sets: the game's
// characters one after another on a fixed background, each walking,
// attacking now and then, and dying at a key press, with its name below.
// The states come from tables that patch files change, so the sprite and
// frame of each are checked before they index the sprite tables.
// Depends on: the finale's tables and state (f_local.h), the game tables,
// the renderer's sprite definitions, the display's wipe request, the menu
// font, the picture cache, patch strings, game sound and music.

#include <cstddef>

#include "d_display.h"
#include "deh_str.h"
#include "f_finale.h"
#include "f_local.h"
#include "f_texts.h"
#include "g_game.h"
#include "info.h"
#include "m_menu.h"
#include "r_data.h"
#include "r_things.h"
#include "s_sound.h"
#include "v_video.h"
#include "z_zone.h"

cast_state_t cast;

// Tics a state without an end (a corpse) is shown before the next member.
static constexpr int CAST_HOLD = 15;
// State changes before a member attacks, and before an attack gives up.
static constexpr int CAST_ATTACK_AT = 12;
static constexpr int CAST_ATTACK_END = 24;

static const mobjinfo_t &Member()
{
    return mobjinfo[castorder[cast.castnum].type];
}

static const state_t *State(int number)
{
    // Patched thing rows are checked when the patch is read; a state
    // outside the table would be a program fault, so it ends as state 0.
    return &states[number >= 0 && number < NUMSTATES ? number : S_NULL];
}

static int StateNumber(const state_t *state)
{
    return static_cast<int>(state - states);
}

static void SetTics()
{
    cast.casttics = cast.caststate->tics;
    if (cast.casttics == -1)
    {
        cast.casttics = CAST_HOLD;
    }
}

void F_StartCast()
{
    // Entering the cast call is wiped; starting over a cast that already
    // shows is not, since under the fixed rules every tic with a button
    // starts it over and each wipe runs in real time.
    if (finale.finalestage != F_STAGE_CAST)
    {
        wipegamestate = -1;
    }
    cast.castnum = 0;
    cast.castdeath = 0;
    finale.finalestage = F_STAGE_CAST;
    cast.caststate = State(Member().see_state);
    cast.casttics = cast.caststate->tics;
    cast.castframes = 0;
    cast.castonmelee = 0;
    cast.castattacking = 0;
    S_ChangeMusic(S_MK_Get_Music(MUSKIND_CAST), 1);
}

static void StopAttack()
{
    cast.castattacking = 0;
    cast.castframes = 0;
    cast.caststate = State(Member().see_state);
}

void F_CastTicker()
{
    if (cast.caststate->tics == -1 || cast.caststate->next_state == S_NULL)
    {
        // The death is over: the next member walks in.
        ++cast.castnum;
        cast.castdeath = 0;
        if (castorder[cast.castnum].name == nullptr)
        {
            cast.castnum = 0;
        }
        if (Member().see_sound != 0)
        {
            S_StartSound(nullptr, Member().see_sound);
        }
        cast.caststate = State(Member().see_state);
        cast.castframes = 0;
        cast.castattacking = 0;
    }
    else if (StateNumber(cast.caststate) == S_PLAY_ATK1)
    {
        // The hero shows only the first frame of its attack.
        StopAttack();
    }
    else
    {
        cast.caststate = State(cast.caststate->next_state);
        ++cast.castframes;
        const int number = StateNumber(cast.caststate);
        for (const cast_sound_t &row : cast_sounds)
        {
            if (row.state == number)
            {
                S_StartSound(nullptr, row.sound);
                break;
            }
        }

        if (cast.castframes == CAST_ATTACK_AT)
        {
            cast.castattacking = 1;
            const mobjinfo_t &info = Member();
            cast.caststate = State(cast.castonmelee ? info.melee_state : info.missile_state);
            cast.castonmelee ^= 1;
            // A member without this kind of attack uses the other one.
            if (StateNumber(cast.caststate) == S_NULL)
            {
                cast.caststate = State(cast.castonmelee ? info.melee_state : info.missile_state);
            }
        }
        else if (cast.castattacking &&
                 (cast.castframes == CAST_ATTACK_END ||
                  cast.caststate == State(Member().see_state)))
        {
            StopAttack();
        }
    }
    SetTics();
}

bool F_CastKeyDown(const event_t *ev)
{
    if (finale.finalestage != F_STAGE_CAST || ev->type != ev_keydown)
    {
        return false;
    }
    if (cast.castdeath)
    {
        return true;  // already dying
    }
    cast.castdeath = 1;
    cast.caststate = State(Member().death_state);
    cast.casttics = cast.caststate->tics;
    cast.castframes = 0;
    cast.castattacking = 0;
    if (Member().death_sound != 0)
    {
        S_StartSound(nullptr, Member().death_sound);
    }
    return true;
}

void F_CastDrawer()
{
    V_DrawPatchFullScreen(V_CacheOptionalPatchName(DEH_String(cast_background), PU_CACHE));
    M_WriteTextCentered(180, DEH_String(castorder[cast.castnum].name), nullptr);

    // Sprite and frame come from patchable states: one the sprite tables
    // do not have is not drawn.
    const state_t *state = cast.caststate;
    if (state == nullptr || sprites == nullptr || state->sprite < 0 || state->sprite >= numsprites)
    {
        return;
    }
    const spritedef_t &def = sprites[state->sprite];
    const int frame = state->frame & FF_FRAMEMASK;
    if (frame >= def.numframes || def.spriteframes == nullptr)
    {
        return;
    }
    const spriteframe_t &sprframe = def.spriteframes[frame];
    if (sprframe.lump[0] < 0)
    {
        return;
    }
    // A damaged picture is left out, named once.
    const patch_t *patch = V_CacheOptionalPatchNum(firstspritelump + sprframe.lump[0], PU_CACHE);
    if (sprframe.flip[0])
    {
        V_DrawPatchFlipped(160, 170, patch);
    }
    else
    {
        V_DrawPatch(160, 170, patch);
    }
}
