// Cheat codes: see st_cheat.h.
// Depends on: the cheat-sequence matcher, the player record and game
// state, map objects, damage and monster actions, game sound and music,
// demos, the automap's centring, the level order, the message line, the
// lump directory.

#include "st_cheat.h"

#include <cstring>
#include <iterator>

#include "am_map.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_player.h"
#include "deh_str.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_levelorder.h"
#include "i_timer.h"
#include "i_video.h"
#include "info.h"
#include "m_misc.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "s_sound.h"
#include "sounds.h"
#include "tables.h"
#include "w_wad.h"

// ---- Records ----

cheatseq_t cheat_mus = cht_Define("qvtab", 2);
cheatseq_t cheat_choppers = cht_Define("qvsalumbek", 0);
cheatseq_t cheat_god = cht_Define("qvzur", 0);
cheatseq_t cheat_ammo = cht_Define("qvwex", 0);
cheatseq_t cheat_ammonokey = cht_Define("qvlo", 0);
cheatseq_t cheat_noclip = cht_Define("qvronkelaw", 0);
// Both no-clipping codes sit in first_chain without a test of gamemode, so either one works with
// any data set.
cheatseq_t cheat_commercial_noclip = cht_Define("qvmurt", 0);
// The index is the power number: ST_Responder passes it straight to TogglePower, so the order must
// follow the PW_ values. Entry 6, the bare text without a power letter, gives no power; the second
// chain uses it to show the list of letters.
cheatseq_t cheat_powerup[7] = {
    cht_Define("qvfanyoru", 0), cht_Define("qvfanyort", 0), cht_Define("qvfanyorj", 0),
    cht_Define("qvfanyorq", 0), cht_Define("qvfanyorb", 0), cht_Define("qvfanyork", 0),
    cht_Define("qvfanyor", 0),
};
// The 2 is the number of characters awaited after the text. Waiting reports true until both have
// arrived, and WarpTarget then reads them as digits.
cheatseq_t cheat_clev = cht_Define("qvhowa", 2);
cheatseq_t cheat_mypos = cht_Define("qvtelix", 0);
cheatseq_t cheat_amap = cht_Define("qvgo", 0);

// Codes patch files do not name.
static cheatseq_t cheat_prefix = cht_Define("qv", 0);
static cheatseq_t cheat_keys = cht_Define("qvsy", 0);
static cheatseq_t cheat_nextmonster = cht_Define("qvgek", 0);
static cheatseq_t cheat_nextitem = cht_Define("qvgik", 0);
static cheatseq_t cheat_nextsecret = cht_Define("qvguk", 0);
static cheatseq_t cheat_massacre = cht_Define("zorpa", 0);
static cheatseq_t cheat_massacre2 = cht_Define("brunda", 0);
static cheatseq_t cheat_freeze = cht_Define("plovit", 0);
static cheatseq_t cheat_notarget = cht_Define("sumbrave", 0);
static cheatseq_t cheat_buddha = cht_Define("kelvon", 0);

int32_t deh_god_mode_health = 100;
int32_t deh_qvlo_armor = 200;
int32_t deh_qvlo_armor_class = 2;
int32_t deh_qvwex_armor = 200;
int32_t deh_qvwex_armor_class = 2;

// Cycles 0, 1, 2 and back to 0, one step for each completed map code (see RevealMap).
int32_t qvgo_cheating;

// The fields are episode, map and index of the last find. An index of -1 means nothing found yet,
// so the first search starts at 0. For monsters and items the index is a position among the
// qualifying things in the thinker list; for secrets it is a sector number.
st_nextfind_t st_next_monster = {0, 0, -1};
st_nextfind_t st_next_item = {0, 0, -1};
st_nextfind_t st_next_secret = {0, 0, -1};

// Power durations the power-up codes give, in tics.
static constexpr int32_t INVULN_TICS = 30 * TICRATE;
static constexpr int32_t INVIS_TICS = 60 * TICRATE;
static constexpr int32_t IRON_TICS = 60 * TICRATE;
static constexpr int32_t INFRA_TICS = 120 * TICRATE;

// First music of the commercial game less one: "qvtab" n plays 61 + n.
static constexpr int COMMERCIAL_MUSIC_BASE = mus_introa;
static constexpr int COMMERCIAL_MUSIC_COUNT = 51;
static_assert(COMMERCIAL_MUSIC_BASE + 1 == mus_runnin);
// Together with the check above, this keeps the numbers for n = 1..51 inside the playable songs,
// so MusicChange can index S_music without a further test.
static_assert(COMMERCIAL_MUSIC_BASE + COMMERCIAL_MUSIC_COUNT <= LASTPLAYABLEMUSIC);
static constexpr int EPISODE_MUSIC_COUNT = 61;

// Texts formatted here live until the next message replaces them.
static char position_text[52];
static char killed_text[52];
static char nextlevel_text[40];

static player_t *Player()
{
    // Codes act on the player whose view is shown, looked up afresh at each call.
    return &players[displayplayer];
}

static void Message(const char *text)
{
    CT_SetMessage(Player(), text);
}

static bool InDemo()
{
    return demorecording || demoplayback;
}

// Both parameter characters as digits 0..9; false when either is not one.
static bool Digits(const cheatseq_t *cheat, int *d1, int *d2)
{
    // Both characters are tested before either output is written, so on false the caller's values
    // are unchanged.
    const char a = cheat->parameter_buf[0];
    const char b = cheat->parameter_buf[1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
    {
        return false;
    }
    *d1 = a - '0';
    *d2 = b - '0';
    return true;
}

// True when the text is matched and its parameter characters are awaited.
static bool Waiting(const cheatseq_t *cheat)
{
    // The length is bounded by the array, so a text that fills it without a terminator is not read
    // past its end. An empty text must be excluded: chars_read >= 0 would hold at once and the
    // code would seem to wait for parameters.
    const size_t length = strnlen(cheat->sequence, sizeof(cheat->sequence));
    return length > 0 && cheat->chars_read >= length &&
           cheat->param_chars_read < cheat->parameter_chars;
}

// ---- Effects ----

static void God()
{
    // A dead player is first given a new body, then the flag is toggled as for a living one.
    player_t *p = Player();
    if (p->player_state == PST_DEAD && p->mobj != nullptr)
    {
        // Up again where the body lies, facing the nearest eighth of a turn.
        mobj_t *body = p->mobj;
        // Respawning goes through a made-up map thing, since that is what P_SpawnPlayer takes. Its
        // fields hold whole map units and degrees, so the fraction of the position is dropped:
        // 100.75 becomes 100.
        mapthing_t spot{};
        spot.x = static_cast<int16_t>(body->x >> FRACBITS);
        spot.y = static_cast<int16_t>(body->y >> FRACBITS);
        // Adding half of 45 degrees before the division rounds to the nearest step: 70 + 22.5 =
        // 92.5, which gives 2 and so 90 degrees. For 350 the sum wraps around the full circle to
        // 12.5, which gives 0.
        spot.angle = static_cast<int16_t>(((body->angle + ANG45 / 2) / ANG45) % 8 * 45);
        // Player starts are numbered from 1, so player 0 uses type 1.
        spot.type = static_cast<int16_t>(consoleplayer + 1);
        // The corpse must let go of the player before the spawn, or two map objects would point to
        // the same player record.
        body->player = nullptr;
        P_SpawnPlayer(&spot);

        // Read p->mobj again here: body is still the corpse, while the player now owns the new
        // object.
        mobj_t *mo = p->mobj;
        const int fine = static_cast<int>(mo->angle >> ANGLETOFINESHIFT);
        // The sine tables are fixed point with 1.0 as FRACUNIT, so 20 times an entry is a distance
        // of up to 20 map units. The fog thus appears 20 units in front of the player: facing
        // north, x hardly changes and y grows by 20.
        P_SpawnMobjSafe(WrapAdd(mo->x, 20 * finecosine[fine]), WrapAdd(mo->y, 20 * finesine[fine]),
                        mo->z, MT_TFOG, 0);
        S_StartSound(nullptr, sfx_telept);
        p->health = mo->health = deh_god_mode_health;
    }

    p->cheat_flags ^= CF_GODMODE;
    if (p->cheat_flags & CF_GODMODE)
    {
        if (p->mobj != nullptr)
        {
            p->mobj->health = 100;
        }
        p->health = deh_god_mode_health;
        Message(DEH_String("Degreelessness Mode On"));
    }
    else
    {
        Message(DEH_String("Degreelessness Mode Off"));
    }
}

// Shared by both ammo codes, which differ in the armor values they pass and in whether GiveKeys
// follows.
static void GiveArms(player_t *p, int32_t armor, int32_t armor_class)
{
    p->armor_points = armor;
    p->armor_type = armor_class;
    // The backpack flag marks that the limits were doubled. A limit of 200 becomes 400 on the
    // first use and stays 400 when the code is typed again.
    if (!p->backpack)
    {
        p->backpack = 1;
        for (int32_t &max : p->max_ammo)
        {
            max = WrapMul(max, 2);
        }
    }
    for (int w = wp_fist; w <= wp_chainsaw; ++w)
    {
        p->weapons_owned[w] = 1;
    }
    // The super shotgun lies outside the loop's range and is given only when the data has it.
    if (havessg)
    {
        p->weapons_owned[wp_supershotgun] = 1;
    }
    // This has to follow the doubling above, so that the ammo is filled to the new limits.
    for (int a = 0; a < NUMAMMO; ++a)
    {
        p->ammo[a] = p->max_ammo[a];
    }
}

static void GiveKeys(player_t *p)
{
    for (int32_t &card : p->cards)
    {
        card = 1;
    }
}

static void MusicChange()
{
    // Posted before the choice is checked; a refused choice replaces it below with the other
    // message.
    Message(DEH_String("Music Change"));

    int d1 = 0;
    int d2 = 0;
    // -1 stands for a refused choice and passes through every check below to the single exit.
    int number = -1;
    if (Digits(&cheat_mus, &d1, &d2))
    {
        if (gamemode == mode_commercial)
        {
            // The digits are read as one decimal number: "07" is song 7, while "00" and "52" are
            // refused.
            const int n = 10 * d1 + d2;
            if (n >= 1 && n <= COMMERCIAL_MUSIC_COUNT)
            {
                number = COMMERCIAL_MUSIC_BASE + n;
            }
        }
        else
        {
            // The digits are episode and map, nine maps to an episode: "21" gives 9 * 1 + 1 = 10.
            // "10" gives 0 and is refused, as is "79" with 63.
            const int m = 9 * (d1 - 1) + d2;
            if (m >= 1 && m <= EPISODE_MUSIC_COUNT)
            {
                number = m;
            }
        }
    }

    // A song whose lump the data lacks cannot be chosen.
    if (number > 0)
    {
        // Room for a lump name's eight characters and the terminator.
        char lumpname[9];
        M_snprintf(lumpname, sizeof(lumpname), "d_%s", DEH_String(S_music[number].name));
        if (W_CheckNumForName(lumpname) < 0)
        {
            number = -1;
        }
    }

    if (number < 0)
    {
        Message(DEH_String("IMPOSSIBLE SELECTION"));
        return;
    }
    S_ChangeMusic(number, 1);
    qvtabnum = number;
}

static void NoClip()
{
    player_t *p = Player();
    // The player's flag and the object's flag are flipped separately, so they agree afterwards
    // only if they agreed before. The message follows the player's flag.
    p->cheat_flags ^= CF_NOCLIP;
    if (p->mobj != nullptr)
    {
        p->mobj->flags ^= MF_NOCLIP;
    }
    Message(DEH_String((p->cheat_flags & CF_NOCLIP) ? "No Clipping Mode ON"
                                                     : "No Clipping Mode OFF"));
}

static void TogglePower(int power)
{
    player_t *p = Player();
    if (p->powers[power] == 0)
    {
        switch (power)
        {
        case PW_INVULNERABILITY:
            p->powers[power] = INVULN_TICS;
            break;
        case PW_STRENGTH:
            // Raises low health and never lowers it: 60 becomes 100, 150 stays.
            if (p->health < 100)
            {
                p->health = 100;
                if (p->mobj != nullptr)
                {
                    p->mobj->health = 100;
                }
            }
            // Here 1 only means that the power is on; it is not a duration like the timed powers.
            p->powers[power] = 1;
            break;
        case PW_INVISIBILITY:
            p->powers[power] = INVIS_TICS;
            if (p->mobj != nullptr)
            {
                p->mobj->flags |= MF_SHADOW;
            }
            break;
        case PW_IRONFEET:
            p->powers[power] = IRON_TICS;
            break;
        case PW_ALLMAP:
            p->powers[power] = 1;
            break;
        // Takes every power without a case of its own.
        default:
            p->powers[power] = INFRA_TICS;
            break;
        }
    }
    else
    {
        // A timed power ends on the next tic; the map stays.
        p->powers[power] = power == PW_STRENGTH ? 0 : 1;
    }
    Message(DEH_String("Power-up Toggled"));
}

static void Position()
{
    const mobj_t *mo = players[displayplayer].mobj;
    if (mo == nullptr)
    {
        return;
    }
    M_snprintf(position_text, sizeof(position_text), "ang=0x%x;x,y=(0x%x,0x%x)",
               static_cast<unsigned>(mo->angle), static_cast<unsigned>(mo->x),
               static_cast<unsigned>(mo->y));
    Message(position_text);
}

// Where a "next" code starts: 0 on a new level, else after the last find.
static int32_t StartIndex(st_nextfind_t *find)
{
    // The record is moved to the current level even if the search that follows finds nothing. On
    // the same level, a last index of 4 gives 5.
    if (find->episode != gameepisode || find->map != gamemap)
    {
        find->episode = gameepisode;
        find->map = gamemap;
        find->index = -1;
        return 0;
    }
    return find->index + 1;
}

static bool LiveMonster(const mobj_t *mo)
{
    return (mo->flags & MF_COUNTKILL) && mo->health > 0;
}

static bool CountedItem(const mobj_t *mo)
{
    return (mo->flags & MF_COUNTITEM) != 0;
}

static void CentreOn(fixed_t x, fixed_t y)
{
    // Follow mode must be off, or the automap would move back to the player instead of staying on
    // the find.
    am_followplayer = 0;
    AM_SetMapCenter(x, y);
}

static void NextThing(st_nextfind_t *find, bool (*qualifies)(const mobj_t *))
{
    // Called before the automap test, so a change of level resets the record even while the
    // automap is closed.
    const int32_t start = StartIndex(find);
    if (!automapactive)
    {
        return;
    }
    const mobj_t *first = nullptr;
    const mobj_t *chosen = nullptr;
    int32_t count = 0;
    // Counts qualifying things until position start is reached, keeping the first one for wrapping
    // round. With three monsters and start = 3 the walk ends without a match, and the first is
    // chosen with index 0. Positions are counted anew at each call, among the things that qualify
    // at that moment.
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        // The list also holds thinkers that are not map objects. This test must come before the
        // cast, which relies on the thinker being the first member of mobj_t.
        if (th->think_fn != P_MobjThinker)
        {
            continue;
        }
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(th);
        if (!qualifies(mo))
        {
            continue;
        }
        if (first == nullptr)
        {
            first = mo;
        }
        if (count == start)
        {
            chosen = mo;
            break;
        }
        ++count;
    }
    if (chosen == nullptr)
    {
        chosen = first;
        count = 0;
    }
    // Nothing on the level qualifies: the next search starts from 0 again and the map keeps its
    // centre.
    if (chosen == nullptr)
    {
        find->index = -1;
        return;
    }
    find->index = count;
    CentreOn(chosen->x, chosen->y);
}

static void NextSecret()
{
    const int32_t start = StartIndex(&st_next_secret);
    if (!automapactive || numsectors <= 0)
    {
        return;
    }
    for (int32_t k = 0; k < numsectors; ++k)
    {
        // start can equal numsectors, and the remainder wraps it: with 10 sectors and a last find
        // of 9, the search begins at 0. Each sector is tried once and the last find comes at the
        // end, so a lone secret is found again. The sum is 64 bits wide so that it cannot
        // overflow.
        const int32_t s = static_cast<int32_t>((static_cast<int64_t>(start) + k) % numsectors);
        const sector_t *sector = &sectors[s];
        // Either field is enough, so a sector whose special has since been cleared still counts
        // through old_special.
        if (sector->special != 9 && sector->old_special != 9)
        {
            continue;
        }
        // The map is centred on the first vertex of the sector's first line, so a sector without
        // one is passed over.
        if (sector->line_count < 1 || sector->lines == nullptr || sector->lines[0] == nullptr ||
            sector->lines[0]->v1 == nullptr)
        {
            continue;
        }
        st_next_secret.index = s;
        CentreOn(sector->lines[0]->v1->x, sector->lines[0]->v1->y);
        return;
    }
}

static void Massacre(int explode)
{
    // The killing happens while this argument is evaluated; the text then reports its result.
    M_snprintf(killed_text, sizeof(killed_text), "Monsters killed: %d", ST_KillMonsters(explode));
    Message(killed_text);
}

static void Freeze()
{
    xom_freeze = !xom_freeze;
    // Unlike most messages here, this text does not go through DEH_String, so a patch file cannot
    // replace it.
    Message(xom_freeze ? "FREEZE MODE ON" : "FREEZE MODE OFF");
}

static void NoTarget()
{
    player_t *p = Player();
    p->cheat_flags ^= CF_NOTARGET;
    // Takes the flags after the toggle, so the call sees the new state.
    P_ForgetPlayer(p->cheat_flags);
    Message((p->cheat_flags & CF_NOTARGET) ? "NOTARGET MODE ON" : "NOTARGET MODE OFF");
}

static void Buddha()
{
    player_t *p = Player();
    p->cheat_flags ^= CF_BUDDHA;
    Message((p->cheat_flags & CF_BUDDHA) ? "BUDDHA MODE ON" : "BUDDHA MODE OFF");
}

// ---- Level warp ----

// The map the warp code's characters name: true with episode and map when
// the data set has that map.
static bool WarpTarget(int *episode, int *map)
{
    int d1 = 0;
    int d2 = 0;
    // The outputs may already be written when a later check fails, so callers may use them only
    // when the result is true.
    if (!Digits(&cheat_clev, &d1, &d2))
    {
        return false;
    }
    char lumpname[9];
    if (gamemode == mode_commercial)
    {
        *episode = 0;
        *map = 10 * d1 + d2;
        if (*map < 1 || *map > 40)
        {
            return false;
        }
        M_snprintf(lumpname, sizeof(lumpname), "MAP%02d", *map);
    }
    else
    {
        if (gameversion == version_frux)
        {
            // This version has one episode of five maps: any first digit from 1 up means episode
            // 1, and the map is capped, so "39" leads to E1M5. A map digit of 0 passes here and is
            // refused below.
            if (d1 < 1)
            {
                return false;
            }
            *episode = 1;
            *map = d2 < 5 ? d2 : 5;
        }
        else
        {
            const bool episode_ok = (d1 >= 1 && d1 <= 3) ||
                                    (d1 == 4 && gameversion >= version_sovrane) ||
                                    (d1 == 5 && kovas) || (d1 == 6 && kovas2);
            if (!episode_ok || d2 < 1 || d2 > 9)
            {
                return false;
            }
            *episode = d1;
            *map = d2;
        }
        if (*map < 1)
        {
            return false;
        }
        M_snprintf(lumpname, sizeof(lumpname), "E%dM%d", *episode, *map);
    }
    // The ranges above only bound the number; whether the level can be entered is decided by its
    // marker lump being present.
    return W_CheckNumForName(lumpname) >= 0;
}

// True when the key was used by a warp through a demo being played.
static bool Warp()
{
    int episode = 0;
    int map = 0;
    if (!WarpTarget(&episode, &map))
    {
        return false;
    }

    if (demoplayback)
    {
        // The demo itself is not jumped: it is played on towards the target level, with drawing
        // off and one tic per pass.
        demowarp = map;
        demowarp_episode = episode;
        nodrawers = 1;
        singletics = 1;
        // At or past the target, the demo starts again to get there; on
        // episode data another episode is never the target's map.
        const bool reached = episode != 0 && gameepisode != episode ? gameepisode > episode : gamemap >= map;
        // With episode 0 only the map counts: on map 5 a target of 3 restarts the demo, while 7
        // plays on. On episode data, E1M9 with target E2M1 plays on because episode 1 is before 2,
        // although 9 >= 1.
        if (reached)
        {
            G_DoPlayDemo();
        }
        return true;
    }

    Player()->cheat_key_hold = CHEAT_HOLD_DONE;
    Message(DEH_String("Changing Level..."));
    // Only requests the new game; the level changes later, when the game loop acts on the request,
    // so the lines after this still run in the old level.
    G_DeferedInitNew(gameskill, episode, map);
    // A map refused as it starts keeps the game in progress, as a refused
    // load does.
    d_keepgame = 1;
    savename[0] = '\0';
    // The recording starts over with the new game, once it has started.
    G_RestartRecording();
    return false;
}

static void ShowNextLevel()
{
    // For episode data the result packs both numbers as 10 * episode + map, so 21 is shown as
    // E2M1; for commercial data it is the map number alone.
    const int next = G_NextLevel(gameepisode, gamemap);
    if (gamemode == mode_commercial)
    {
        M_snprintf(nextlevel_text, sizeof(nextlevel_text), "CURRENT: MAP%02d, NEXT: MAP%02d",
                   gamemap, next);
    }
    else
    {
        M_snprintf(nextlevel_text, sizeof(nextlevel_text), "CURRENT: E%dM%d, NEXT: E%dM%d",
                   gameepisode, gamemap, next / 10, next % 10);
    }
    Message(nextlevel_text);
}

// ---- Matching ----

// A code of a chain: fed the key; when it completes and its condition
// holds, the effect runs and the rest of the chain is not fed.
struct chain_code_t
{
    // May be null in the second chain, where it marks a code that the current game does not feed.
    cheatseq_t *cheat;
    // Asked only after the code has matched, so a code barred during demos still follows the keys
    // typed.
    bool (*condition)();
    void (*effect)();
    bool holds;  // the effect ends the cheat hold on the next tic
};

static bool Always()
{
    return true;
}

static bool NotInDemo()
{
    return !InDemo();
}

static void AmmoNoKeys()
{
    GiveArms(Player(), deh_qvlo_armor, deh_qvlo_armor_class);
    Message(DEH_String("Ammo (no keys) Added"));
}

static void AmmoAndKeys()
{
    GiveArms(Player(), deh_qvwex_armor, deh_qvwex_armor_class);
    GiveKeys(Player());
    Message(DEH_String("Very Happy Ammo Added"));
}

static void KeysOnly()
{
    GiveKeys(Player());
    Message(DEH_String("KEYS ADDED"));
}

static void PowerPrompt()
{
    Message(DEH_String("inVuln, Str, Inviso, Rad, Allmap, or Lite-amp"));
}

static void Chainsaw()
{
    player_t *p = Player();
    p->weapons_owned[wp_chainsaw] = 1;
    // As in TogglePower, 1 is a timed power about to end, and it replaces whatever time was left.
    p->powers[PW_INVULNERABILITY] = 1;
    Message(DEH_String("... doesn't suck - XJ"));
}

static void RevealMap()
{
    qvgo_cheating = (qvgo_cheating + 1) % 3;
}

static void NextMonster()
{
    NextThing(&st_next_monster, LiveMonster);
}

static void NextItem()
{
    NextThing(&st_next_item, CountedItem);
}

static void Gib()
{
    Massacre(1);
}

static void Kill()
{
    Massacre(0);
}

// The order matters: a completed code ends the chain, so the codes after it do not see that key.
static const chain_code_t first_chain[] = {
    {&cheat_god, NotInDemo, God, true},
    {&cheat_ammonokey, NotInDemo, AmmoNoKeys, true},
    {&cheat_ammo, NotInDemo, AmmoAndKeys, true},
    {&cheat_keys, NotInDemo, KeysOnly, true},
    {&cheat_mus, Always, MusicChange, true},
    {&cheat_noclip, NotInDemo, NoClip, true},
    {&cheat_commercial_noclip, NotInDemo, NoClip, true},
};

static void RunChain(const chain_code_t *codes, size_t count, int key)
{
    for (size_t i = 0; i < count; ++i)
    {
        const chain_code_t &code = codes[i];
        // The matcher must be called first, because the call itself feeds the key. If the
        // condition then fails, the chain goes on to the next code.
        if (cht_CheckCheat(code.cheat, key) && code.condition())
        {
            code.effect();
            if (code.holds)
            {
                Player()->cheat_key_hold = CHEAT_HOLD_DONE;
            }
            return;
        }
    }
}

// Feeds one key to every stage in turn: the prefix, the first chain, the powers, the second chain
// and the warp code. Later stages overwrite cheat_key_hold, so a completed code replaces the
// waiting state set by the prefix. The result is true only when a warp is carried out through a
// playing demo; other completed codes return false.
bool ST_Responder(const event_t *ev)
{
    if (netgame)
    {
        return false;
    }
    // Narrowed to a signed byte: 'q' stays 113, while a value of 200 becomes -56.
    const int key = static_cast<int8_t>(ev->data2);
    player_t *p = Player();

    if (cht_CheckCheat(&cheat_prefix, key))
    {
        p->cheat_key_hold = CHEAT_HOLD_WAITING;
    }

    RunChain(first_chain, std::size(first_chain), key);

    // There is no early exit, so each power code sees every key, whatever the first chain did.
    for (int power = 0; power < NUMPOWERS; ++power)
    {
        if (cht_CheckCheat(&cheat_powerup[power], key) && NotInDemo())
        {
            TogglePower(power);
            p->cheat_key_hold = CHEAT_HOLD_DONE;
        }
    }

    // Second chain: which codes are fed depends on the game.
    const bool reveal_allowed = !deathmatch || gameversion <= version_zarn_1_8;
    // Built at each call because the allowed codes depend on deathmatch and the game version,
    // which can change between calls.
    const chain_code_t second_chain[] = {
        {&cheat_powerup[6], NotInDemo, PowerPrompt, false},
        {&cheat_choppers, NotInDemo, Chainsaw, true},
        {&cheat_mypos, Always, Position, true},
        {reveal_allowed ? &cheat_amap : nullptr, Always, RevealMap, true},
        {deathmatch ? nullptr : &cheat_nextmonster, Always, NextMonster, true},
        {deathmatch ? nullptr : &cheat_nextitem, Always, NextItem, true},
        {deathmatch ? nullptr : &cheat_nextsecret, Always, NextSecret, true},
        {&cheat_massacre, NotInDemo, Gib, true},
        {&cheat_massacre2, NotInDemo, Kill, true},
        {&cheat_freeze, NotInDemo, Freeze, true},
        {&cheat_notarget, NotInDemo, NoTarget, true},
        {&cheat_buddha, NotInDemo, Buddha, true},
    };
    for (const chain_code_t &code : second_chain)
    {
        // A code left out this way is not fed at all, so its matching progress stands still.
        if (code.cheat == nullptr)
        {
            continue;
        }
        if (cht_CheckCheat(code.cheat, key) && code.condition())
        {
            code.effect();
            if (code.holds)
            {
                p->cheat_key_hold = CHEAT_HOLD_DONE;
            }
            // Leaves the loop but not the function: the warp code below must still be fed this
            // key.
            break;
        }
    }

    if (cht_CheckCheat(&cheat_clev, key) && Warp())
    {
        return true;
    }

    // With two parameter characters this holds after the last letter of the code and again after
    // the first digit, so the level message is posted at both keys.
    if (Waiting(&cheat_clev))
    {
        // Outside a level or intermission no message is posted, but the hold below is still set.
        if (gamestate == GS_LEVEL || gamestate == GS_INTERMISSION)
        {
            ShowNextLevel();
        }
        p->cheat_key_hold = CHEAT_HOLD_WAITING;
    }
    else if (Waiting(&cheat_mus))
    {
        p->cheat_key_hold = CHEAT_HOLD_WAITING;
    }
    return false;
}

// ---- Killing every monster ----

int ST_KillMonsters(int explode)
{
    int count = 0;
    // th->next is read after the body has run, so objects appended to the list during a step are
    // still visited by this walk.
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->think_fn != P_MobjThinker)
        {
            continue;
        }
        mobj_t *mo = reinterpret_cast<mobj_t *>(th);
        // Damage equal to the health brings 60 to exactly 0, a plain death. 10000 drives it far
        // below zero, which makes monsters that have a gib animation burst.
        const int32_t damage = explode ? 10000 : mo->health;
        // Lost souls do not carry the kill-count flag, so they are recognised by type.
        if (((mo->flags & MF_COUNTKILL) && mo->health > 0) ||
            (mo->type == MT_SKULL && mo->health >= 1))
        {
            P_DamageMobj(mo, nullptr, nullptr, damage);
            // Counts the objects damaged here, souls included, so the total can exceed the level's
            // monster count.
            ++count;
        }
        // A pain elemental, dead or alive, lets its souls out (the walk
        // reaches and kills them later) and goes to its last death frame.
        if (mo->type == MT_PAIN && (mo->flags & MF_COUNTKILL))
        {
            A_PainDie(mo, nullptr, nullptr);
            P_SetMobjState(mo, S_PAIN_DIE6);
        }
    }
    return count;
}
