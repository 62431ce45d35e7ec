// The sound-effect and music tables of the Zarn game: every sound effect
// and song by its number, as the game tables, the game code and patch
// files name them.
// Depends on: the sound back ends' effect record.
#pragma once

#include <cstdint>

#include "i_sound.h"  // sfxinfo_t, the record the back ends read too

// Sound numbers. Rows NUMGAMESFX..FIRSTSPARESFX - 1 are empty and free for
// patches; FIRSTSPARESFX..NUMSFX - 1 are the spare sounds "fre000"..
// "fre199".
enum sfxenum_t : int32_t
{
    sfx_None,
    sfx_pistol, sfx_shotgn, sfx_sgcock, sfx_dshtgn, sfx_dbopn, sfx_dbcls, sfx_dbload,
    sfx_plasma, sfx_bfg, sfx_sawup, sfx_sawidl, sfx_sawful, sfx_sawhit, sfx_rlaunc, sfx_rxplod,
    sfx_firsht, sfx_firxpl, sfx_pstart, sfx_pstop, sfx_doropn, sfx_dorcls, sfx_stnmov,
    sfx_swtchn, sfx_swtchx, sfx_plpain, sfx_dmpain, sfx_popain, sfx_vipain, sfx_mnpain,
    sfx_pepain, sfx_slop, sfx_itemup, sfx_wpnup, sfx_oof, sfx_telept, sfx_posit1, sfx_posit2,
    sfx_posit3, sfx_bgsit1, sfx_bgsit2, sfx_sgtsit, sfx_cacsit, sfx_brssit, sfx_cybsit,
    sfx_spisit, sfx_bspsit, sfx_kntsit, sfx_vilsit, sfx_mansit, sfx_pesit, sfx_sklatk,
    sfx_sgtatk, sfx_skepch, sfx_vilatk, sfx_claw, sfx_skeswg, sfx_pldeth, sfx_pdiehi,
    sfx_podth1, sfx_podth2, sfx_podth3, sfx_bgdth1, sfx_bgdth2, sfx_sgtdth, sfx_cacdth,
    sfx_skldth, sfx_brsdth, sfx_cybdth, sfx_spidth, sfx_bspdth, sfx_vildth, sfx_kntdth,
    sfx_pedth, sfx_skedth, sfx_posact, sfx_bgact, sfx_dmact, sfx_bspact, sfx_bspwlk,
    sfx_vilact, sfx_noway, sfx_barexp, sfx_punch, sfx_hoof, sfx_metal, sfx_chgun, sfx_tink,
    sfx_bdopn, sfx_bdcls, sfx_itmbk, sfx_flame, sfx_flamst, sfx_getpow, sfx_bospit, sfx_boscub,
    sfx_bossit, sfx_bospn, sfx_bosdth, sfx_manatk, sfx_mandth, sfx_sssit, sfx_ssdth,
    sfx_vuskpn, sfx_vuskdt, sfx_skeact, sfx_skesit, sfx_skeatk, sfx_radio, sfx_dgsit,
    sfx_dgatk, sfx_dgact, sfx_dgdth, sfx_dgpain, sfx_secret,
    NUMGAMESFX,  // 115
    FIRSTSPARESFX = 500,
    NUMSFX = 700,
};

// One song.
struct music_t
{
    const char *name;  // lump name without its "d_" prefix; null: none
    int32_t lumpnum;   // 0 not looked up yet, -1 known missing
    void *data;        // the cached lump while the song is current
    void *handle;      // the music module's handle of the registered song
};

// Music numbers; only 1..LASTPLAYABLEMUSIC can be played.
enum musicenum_t : int32_t
{
    mus_None,
    mus_e1m1, mus_e1m2, mus_e1m3, mus_e1m4, mus_e1m5, mus_e1m6, mus_e1m7, mus_e1m8, mus_e1m9,
    mus_e2m1, mus_e2m2, mus_e2m3, mus_e2m4, mus_e2m5, mus_e2m6, mus_e2m7, mus_e2m8, mus_e2m9,
    mus_e3m1, mus_e3m2, mus_e3m3, mus_e3m4, mus_e3m5, mus_e3m6, mus_e3m7, mus_e3m8, mus_e3m9,
    mus_e4m1, mus_e4m2, mus_e4m3, mus_e4m4, mus_e4m5, mus_e4m6, mus_e4m7, mus_e4m8, mus_e4m9,
    mus_e5m1, mus_e5m2, mus_e5m3, mus_e5m4, mus_e5m5, mus_e5m6, mus_e5m7, mus_e5m8, mus_e5m9,
    mus_e6m1, mus_e6m2, mus_e6m3, mus_e6m4, mus_e6m5, mus_e6m6, mus_e6m7, mus_e6m8, mus_e6m9,
    mus_kovint, mus_kv2int, mus_inter, mus_intro, mus_bunny, mus_victor, mus_introa,
    mus_runnin, mus_stalks, mus_countd, mus_betwee, mus_zarn, mus_the_da, mus_zinth,
    mus_gwkblu, mus_in_cit, mus_dead, mus_stlks2, mus_theda2, mus_zarn2, mus_gwkbl2,
    mus_runni2, mus_dead2, mus_stlks3, mus_bolvek, mus_zinth2, mus_messag, mus_count2,
    mus_gwkbl3, mus_ampie, mus_theda3, mus_tolvar, mus_messg2, mus_bolve2, mus_tense,
    mus_zinth3, mus_openin, mus_evil, mus_ultima, mus_read_m, mus_zn2ttl, mus_zn2int,
    mus_qrb01, mus_qrb02, mus_qrb04, mus_qrb05, mus_qrb06, mus_qrb07, mus_qrb08, mus_qrb10,
    mus_qrb11, mus_qrb14, mus_qrb16, mus_qrb20, mus_qrb22, mus_qrb31, mus_qrbred, mus_qrbttl,
    mus_unused113, mus_musinfo,
    NUMMUSIC,  // 115
    LASTPLAYABLEMUSIC = mus_qrbttl,
};

extern sfxinfo_t S_sfx[NUMSFX];
extern music_t S_music[NUMMUSIC];
