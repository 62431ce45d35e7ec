// The weapon framework. Stand-in until the module is built: a spawned
// player's weapon sprite enters the raise state of its ready weapon and the
// sprites count their states down; the actions do nothing.
// Depends on: the player record, the game tables.

#include "p_pspr.h"

#include "d_player.h"
#include "info.h"
#include "p_action.h"

void A_WeaponReady(mobj_t *, player_t *, pspdef_t *) {}
void A_Lower(mobj_t *, player_t *, pspdef_t *) {}
void A_Raise(mobj_t *, player_t *, pspdef_t *) {}
void A_ReFire(mobj_t *, player_t *, pspdef_t *) {}
void A_Light0(mobj_t *, player_t *, pspdef_t *) {}

// Raise states of the four weapons per class (fighter, cleric, mage, pig).
static const int32_t RaiseStates[4][NUMWEAPONS] = {
    {S_PUNCHUP, S_FAXEUP, S_FHAMMERUP, S_FSWORDUP},
    {S_CMACEUP, S_CSTAFFUP, S_CFLAMEUP, S_CHOLYUP},
    {S_MWANDUP, S_CONEUP, S_MLIGHTNINGUP, S_MSTAFFUP},
    {S_SNOUTUP, S_SNOUTUP, S_SNOUTUP, S_SNOUTUP},
};

void P_SetPspriteNF(player_t *player, int position, int32_t state)
{
    pspdef_t *psp = &player->psprites[position];
    int guard = 0;
    do
    {
        if (state == S_NULL)
        {
            psp->state = nullptr;
            break;
        }
        const state_t *st = &states[state];
        psp->state = st;
        psp->tics = st->tics;
        if (st->misc1)
        {
            psp->sx = st->misc1 << 16;
        }
        if (st->misc2)
        {
            psp->sy = st->misc2 << 16;
        }
        state = st->next_state;
    } while (!psp->tics && ++guard < NUMSTATES);
}

void P_SetupPsprites(player_t *player, int32_t raise_state)
{
    player->psprites[ps_flash].state = nullptr;
    player->pending_weapon = WP_NOCHANGE;
    pspdef_t *psp = &player->psprites[ps_weapon];
    psp->sy = psp->draw_y = psp->old_draw_y = 128 << 16;
    const int cls = player->player_class >= 0 && player->player_class < 4 ? player->player_class : 0;
    const int weapon = player->ready_weapon >= 0 && player->ready_weapon < NUMWEAPONS ? player->ready_weapon : 0;
    P_SetPspriteNF(player, ps_weapon, raise_state >= 0 ? raise_state : RaiseStates[cls][weapon]);
}

void P_MovePsprites(player_t *player)
{
    for (pspdef_t &psp : player->psprites)
    {
        if (psp.state && psp.tics != -1 && --psp.tics == 0)
        {
            P_SetPspriteNF(player, static_cast<int>(&psp - player->psprites), psp.state->next_state);
        }
    }
}
