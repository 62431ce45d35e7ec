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

// Mana kind, raise, lower, ready, attack, hold-attack and flash states.
constexpr weaponinfo_t WeaponInfo[NUMWEAPONS][NUMCLASSES] = {
    {
        {MANA_NONE, 988, 987, 986, 989, 989, 0},
        {MANA_NONE, 1149, 1148, 1147, 1150, 1150, 0},
        {MANA_NONE, 1349, 1348, 1347, 1350, 1350, 0},
        {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0},
        {},
    },
    {
        {MANA_NONE, 1011, 1010, 1009, 1012, 1012, 0},
        {MANA_1, 1192, 1189, 1168, 1193, 1193, 0},
        {MANA_1, 1557, 1556, 1555, 1558, 1560, 0},
        {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0},
        {},
    },
    {
        {MANA_NONE, 1062, 1061, 1060, 1063, 1063, 0},
        {MANA_2, 1234, 1233, 1221, 1235, 1235, 0},
        {MANA_2, 1398, 1397, 1373, 1399, 1399, 0},
        {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0},
        {},
    },
    {
        {MANA_BOTH, 1111, 1110, 1098, 1112, 1112, 0},
        {MANA_BOTH, 1310, 1309, 1308, 1311, 1311, 0},
        {MANA_BOTH, 1505, 1504, 1469, 1506, 1506, 0},
        {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0},
        {},
    },
};

// Stand-in: enters the state without its actions.
void P_SetPsprite(player_t *player, int position, int32_t state)
{
    P_SetPspriteNF(player, position, state);
}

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
