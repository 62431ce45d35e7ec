// The menus in process (see menu_fixture.h).

#include "menu_fixture.h"

#include <cstring>

#include "ct_chat.h"
#include "d_iwad.h"
#include "d_main.h"
#include "g_game.h"
#include "g_save.h"
#include "g_ticcmd.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_sound.h"
#include "m_local.h"
#include "p_local.h"
#include "play_state.h"
#include "r_main.h"
#include "s_sound.h"
#include "screen_geometry.h"
#include "st_stuff.h"
#include "test_args.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

// Colours of the test pictures, by palette index.
constexpr uint8_t FIRST_GLYPH_COLOUR = 100;

// Sound numbers in start order, filled by RecordStart and emptied by Sounds().
std::vector<int> started;

// One fixed answer for every sound, so the test WAD needs no sound lumps.
int RecordLump(sfxinfo_t *)
{
    return 1;
}

// The sound number is the entry's position in S_sfx, so sfx must point into that table. The
// channel doubles as the handle.
int RecordStart(sfxinfo_t *sfx, int channel, int, int, int)
{
    started.push_back(static_cast<int>(sfx - S_sfx));
    return channel;
}

bool NotPlaying(int)
{
    return false;
}

bool RecordInit(int)
{
    return true;
}

void Nothing()
{
}

void NothingParams(int, int, int)
{
}

void NothingStop(int)
{
}

// The entries are matched by position, so their order must follow sound_module_t.
sound_module_t recording_sound = {
    nullptr, 0, RecordInit, Nothing, RecordLump, Nothing, NothingParams,
    RecordStart, NothingStop, NotPlaying, nullptr,
};

// SetUp swaps these tables into cr and keeps the former pointers in saved_ranges for TearDown to
// put back.
uint8_t fake_ranges[CRMAX][256];
uint8_t *saved_ranges[CRMAX];

// savegamedir points into this string's buffer while a test runs, so the string must not be
// changed in between.
std::string save_folder;

}  // namespace

// Red holds the index itself, so all 256 colours differ. Index 100 gives red 100, green 155 and
// blue 3700 & 255 = 116.
pixel_t MenuFixture::IndexColour(int i)
{
    return 0xFF000000u | (static_cast<pixel_t>(i) << 16) | (static_cast<pixel_t>(255 - i) << 8) |
           static_cast<pixel_t>((i * 37) & 0xFF);
}

// Small letters share the capitals' glyphs: 'a' folds to 65 and gives index 100 + 65 - 33 = 132.
// Meant for '!' to '_' after folding, which covers indexes 100 to 162; LoadWad paints the glyphs
// by the same formula.
pixel_t MenuFixture::GlyphColour(char c)
{
    int u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
    {
        u -= 'a' - 'A';
    }
    return IndexColour(FIRST_GLYPH_COLOUR + u - '!');
}

// Widths cycle through 3 to 6 by character code, so 'A' (65) is 3 + 1 = 4 wide. Characters without
// a glyph, such as the space, count as 4.
int MenuFixture::GlyphWidth(char c)
{
    int u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
    {
        u -= 'a' - 'A';
    }
    if (u == 'W')
    {
        return 9;  // one wide glyph for width limits
    }
    return u >= '!' && u <= '_' ? 3 + u % 4 : 4;
}

// Can be called again within a test to replace the WAD. The font pointers are fetched anew each
// time, because the old ones belong to the lumps just shut down.
void MenuFixture::LoadWad(const std::vector<std::string> &drop)
{
    WadWriter wad(true);
    // Leaves out a lump whose name is in drop. The level pictures below are added past this
    // filter, so drop has no effect on them.
    auto add = [&](const std::string &name, const std::string &data) {
        for (const std::string &d : drop)
        {
            if (d == name)
            {
                return;
            }
        }
        wad.Add(name, data);
    };
    add("PLAYPAL", MakePlaypal());
    add("COLORMAP", MakeColormap());
    AddLevelPictures(wad, {{"NOTEX", 64, 64}});
    for (int c = '!'; c <= '_'; ++c)
    {
        char name[9];
        // The precision pads to three digits, so '!' becomes STCFN033; eight characters and the
        // terminator fill the array exactly.
        snprintf(name, sizeof(name), "STCFN%.3d", c);
        add(name, MakeSolidPatch(GlyphWidth(static_cast<char>(c)), kGlyphHeight,
                                 static_cast<uint8_t>(FIRST_GLYPH_COLOUR + c - '!')));
    }
    static const char *const rows[] = {
        "M_ZARN",  "M_NGAME", "M_OPTION", "M_LOADG", "M_SAVEG", "M_RDTHIS", "M_QUITG",
        "M_NEWG",  "M_SKILL", "M_JKILL",  "M_ROUGH", "M_HURT",  "M_ULTRA",  "M_NMARE",
        "M_EPISOD", "M_EPI1", "M_EPI2",   "M_EPI3",  "M_EPI4",  "M_EPI5",   "M_EPI6",
        "M_SFXVOL", "M_MUSVOL", "M_SVOL",
    };
    // From here on the menu pictures use indexes 200 to 211, clear of the glyphs' 100 to 162, so a
    // pixel shows which kind of picture was drawn.
    for (const char *name : rows)
    {
        add(name, MakeSolidPatch(40, 10, 200));
    }
    add("M_SKULL1", MakeSolidPatch(16, 16, 201));
    add("M_SKULL2", MakeSolidPatch(16, 16, 202));
    add("M_THERML", MakeSolidPatch(8, 8, 203));
    add("M_THERMM", MakeSolidPatch(8, 8, 203));
    add("M_THERMR", MakeSolidPatch(8, 8, 203));
    add("M_THERMO", MakeSolidPatch(8, 8, 204));
    add("M_LSLEFT", MakeSolidPatch(8, 8, 205));
    add("M_LSCNTR", MakeSolidPatch(8, 8, 205));
    add("M_LSRGHT", MakeSolidPatch(8, 8, 205));
    for (const char *name : {"brdr_t", "brdr_b", "brdr_l", "brdr_r", "brdr_tl", "brdr_tr", "brdr_bl",
                             "brdr_br"})
    {
        add(name, MakeSolidPatch(8, 8, 206));
    }
    add("FLOOR4_8", MakeFlat(207));
    add("FLOOR7_2", MakeFlat(208));
    add("HELP", MakeSolidPatch(320, 200, 209));
    add("HELP1", MakeSolidPatch(320, 200, 210));
    add("HELP2", MakeSolidPatch(320, 200, 211));
    ASSERT_TRUE(LoadTestWad(wad, dir_.file("menu.wad")));

    // A failed load has already returned through ASSERT_TRUE, so the font is fetched only from a
    // loaded WAD.
    for (int i = 0; i < HU_FONTSIZE; ++i)
    {
        char name[9];
        snprintf(name, sizeof(name), "STCFN%.3d", HU_FONTSTART + i);
        hu_font[i] = V_CachePatchName(name, PU_STATIC);
    }
}

// The geometry comes first because SCREENAREA sizes the frame. Both buffer pointers are set again
// on each call, since assign may move the pixels.
void MenuFixture::Screen(int res, int width)
{
    SetScreenGeometry(res, width);
    frame_.assign(static_cast<size_t>(SCREENAREA), kBackground);
    I_VideoBuffer = frame_.data();
    dest_screen = I_VideoBuffer;
    V_Init();
    scaledviewwidth = SCREENWIDTH;
}

void MenuFixture::Clear(pixel_t colour)
{
    std::fill(frame_.begin(), frame_.end(), colour);
}

// The session reset comes before the fixture's own settings so that it cannot undo them, and
// Restart comes last so that M_Init runs with the WAD, screen, sound and save folder in place.
void MenuFixture::SetUp()
{
    SetArgs({"test", "-nogui"});
    ResetGameSession();
    gamemode = mode_retail;
    gamemission = mission_zarn;
    gameversion = version_zarn_1_9;
    kovas = false;
    kovas2 = false;
    usergame = 0;
    gamestate = GS_DEMOSCREEN;

    LoadWad();
    for (int i = 0; i < CRMAX; ++i)
    {
        // Every entry of table i is i: range 3 turns any index into 3, which is drawn as
        // IndexColour(3), the value RangeColour(3) returns.
        memset(fake_ranges[i], i, 256);
        saved_ranges[i] = V_Cr(i);
        cr[i] = fake_ranges[i];
    }
    for (int i = 0; i < 256; ++i)
    {
        pal_color[i] = IndexColour(i);
    }
    vid_truecolor = 1;
    vid_widescreen = 0;
    msg_text_shadows = 0;
    dp_translation = nullptr;
    dp_translucent = 0;
    Screen(1, 320);

    sound_module = &recording_sound;
    snd_SfxVolume = 120;
    snd_channels = 8;
    memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
    started.clear();

    save_folder = dir_.path() + "/";
    savegamedir = save_folder.data();
    Restart();
}

// Menu variables keep their values between tests in one process, so they are put back by hand
// before M_Init. Game settings such as gamemode are left alone for the test to choose.
void MenuFixture::Restart()
{
    for (menu_t *page : {&MainDef, &EpiDef, &LoadDef, &SaveDef, &SoundDef, &MK_Def_Main})
    {
        page->lastOn = 0;
    }
    menu_highlight = 1;
    menu_esc_key = 0;
    dp_menu_shading = 0;
    shade_wait = -100;
    menu_mouse_allow = 0;
    menu_mouse_allow_click = 0;
    // The test clock stands still: the mouse must not wait for it.
    mousewait = -100;
    joywait = 0;
    ultimatemsg = 0;
    msg_show = 1;
    joybuttons_prev = 0;
    joybuttons_blocked = 0;
    KbdIsBinding = MouseIsBinding = GamepadIsBinding = 0;
    saveStringEnter = 0;
    savepage = 0;
    messageFillBG = 0;
    messageRoutine = nullptr;
    sendsave = 0;
    epi = 0;
    M_Init();
    // Throws away whatever was recorded so far, so a test's first Sounds() holds only its own.
    Sounds();
}

// Pointers into the fixture's frame, save folder and font are dropped before the WAD is shut down,
// so that no global outlives what it points to.
void MenuFixture::TearDown()
{
    for (int i = 0; i < CRMAX; ++i)
    {
        cr[i] = saved_ranges[i];
    }
    sound_module = &sound_null_module;
    memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
    menuactive = 0;
    messageToPrint = 0;
    saveStringEnter = 0;
    savegamedir = nullptr;
    savegame_otherdir.clear();
    I_VideoBuffer = nullptr;
    dest_screen = nullptr;
    for (patch_t *&glyph : hu_font)
    {
        glyph = nullptr;
    }
    W_Shutdown();
    ResetGameSession();
}

bool MenuFixture::Event(evtype_t type, int data1, int data2, int data3, int data4)
{
    const event_t ev = {type, data1, data2, data3, data4, 0};
    return M_Responder(&ev);
}

bool MenuFixture::Key(int key, int ch)
{
    return Event(ev_keydown, key, key, ch);
}

// The swap hands over the record and leaves it empty, so a second call in a row returns nothing.
// The channels are cleared too, so earlier sounds do not occupy them.
std::vector<int> MenuFixture::Sounds()
{
    std::vector<int> out;
    out.swap(started);
    memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
    return out;
}
