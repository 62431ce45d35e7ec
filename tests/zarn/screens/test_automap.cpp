// The automap on a fixture level of five rooms built from a grid: the
// colour of a line's midpoint under every rule of the four schemes, the
// exit and blink rules, hidden and revealed lines; the player arrows in one
// and in network games; things while revealed; marks with their digits;
// the level name and where it stops; the minimap's presets, shading and
// mirror; the overlay's shading. The controls driven by events and frames:
// start scale and kept zoom, key panning with remainders and clamping,
// follow mode, zoom per tic at capped and uncapped frame rates, wheel
// steps, max zoom, mouse panning, marks, the highlight cycle and every
// message. The colour remap of a replaced palette. Bad input: levels
// without vertexes or size, ten thousand marks, settings out of range.
//
// AUTOMAP_TEST_DUMP=<dir> writes the drawn frames as PNG files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "am_local.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_player.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "grid_level.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_timer.h"
#include "i_video.h"
#include "info.h"
#include "m_config.h"
#include "mk_widgets.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "play_state.h"
#include "process.h"
#include "r_data.h"
#include "r_main.h"
#include "render_fixture.h"
#include "screen_geometry.h"
#include "test_args.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

constexpr fixed_t U = FRACUNIT;
constexpr pixel_t kBack = 0xFF102030u;

// Distinct colours: the red channel is the palette index.
pixel_t TestColor(int i)
{
    return 0xFF000000u | (static_cast<pixel_t>(i) << 16) |
           (static_cast<pixel_t>(255 - i) << 8) | static_cast<pixel_t>((i * 37) & 0xFF);
}

// Palette index of a drawn pixel, -1 for anything else.
int IndexOf(pixel_t p)
{
    const int i = static_cast<int>((p >> 16) & 0xFF);
    return p == TestColor(i) ? i : -1;
}

// Glyph colour of the HUD font's character c, and mark digit colours.
constexpr int GlyphColour(int c)
{
    return 100 + (c - 33) % 60;
}
constexpr int DigitColour(int d)
{
    return 240 + d;
}

// Loads a WAD with the mark digits (3 x 5, one colour each) and the HUD
// font (5 x 7 glyphs) without the renderer's data.
void LoadPictures(const TempDir &dir, const std::string &playpal = "")
{
    WadWriter wad(true);
    if (!playpal.empty())
    {
        wad.Add("PLAYPAL", playpal);
    }
    for (int d = 0; d < 10; ++d)
    {
        wad.Add("AMMNUM" + std::to_string(d), MakeSolidPatch(3, 5, static_cast<uint8_t>(DigitColour(d))));
    }
    for (int c = 33; c <= 95; ++c)
    {
        char name[9];
        snprintf(name, sizeof(name), "STCFN%.3d", c);
        wad.Add(name, MakeSolidPatch(5, 7, static_cast<uint8_t>(GlyphColour(c))));
    }
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    W_Shutdown();
    const std::string path = wad.Write(dir.file("automap.wad"));
    ASSERT_NE(W_AddFile(path.c_str()), nullptr);
    W_GenerateHashTable();
    for (int i = 0; i < HU_FONTSIZE; ++i)
    {
        char name[9];
        snprintf(name, sizeof(name), "STCFN%.3d", HU_FONTSTART + i);
        hu_font[i] = V_CachePatchName(name, PU_STATIC);
    }
}

event_t Key(int key, evtype_t type = ev_keydown)
{
    event_t ev{};
    ev.type = type;
    ev.data1 = key;
    return ev;
}

bool Send(event_t ev)
{
    return AM_HandleEvent(&ev);
}

// Five rooms on a 10 x 5 grid of 64-unit cells:
//   A (0) cells 0..3 x 0..3, floor 0, ceiling 128
//   B (1) cells 4..5 x 0..3, floor 16, ceiling 128: the floors differ from A
//   C (2) cells 6..7 x 0..3, floor 16, ceiling 96: the ceilings differ from B
//   D (3) cells 8..9 x 0..3, floor = ceiling 16: a closed sector
//   E (4) cells 0..3 x 4, floor 0, ceiling 128: the same heights as A
class AutomapTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ResetPlayState();
        LoadPictures(dir_);
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = TestColor(i);
        }
        vid_truecolor = 1;
        original_playpal = 1;
        AM_Init();

        ResetAutomap();
        Screen(1, 320);

        level_ = std::make_unique<GridLevel>(10, 5);
        level_->Room(0, 0, 4, 4, 0, 128);
        level_->Room(4, 0, 6, 4, 16, 128);
        level_->Room(6, 0, 8, 4, 16, 96);
        level_->Room(8, 0, 10, 4, 16, 16);
        level_->Room(0, 4, 4, 5, 0, 128);
        level_->Install();
        for (int i = 0; i < numlines; ++i)
        {
            lines[i].flags |= ML_MAPPED;
        }

        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            players[i] = player_t{};
            playeringame[i] = 0;
        }
        playeringame[0] = 1;
        consoleplayer = displayplayer = 0;
        msg_show = 1;
        msg_text_shadows = 0;
        ultimatemsg = 0;
        player_ = &players[0];
        PlaceBody(0, 160, 160, 0);
        View(160, 160, 0);
    }

    void TearDown() override
    {
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            players[i] = player_t{};
        }
        memset(gamekeydown, 0, sizeof(gamekeydown));
        ResetAutomap();
        level_.reset();
        ReleaseFrame();
        W_Shutdown();
    }

    static void ResetAutomap()
    {
        automapactive = 0;
        am_followplayer = 1;
        am_grid = 0;
        bigstate = 0;
        qvgo_cheating = 0;
        AM_ResizeMarks(0);
        lastlevel = lastepisode = -1;
        mini_lastlevel = mini_lastepisode = -1;
        f_h_old = 0;
        automap_scheme = automap_smooth = automap_thick = automap_square = 0;
        automap_secrets = automap_blink = automap_rotate = automap_overlay = 0;
        automap_shading = automap_mouse_pan = automap_mini = automap_mini_thick = 0;
        automap_mini_zoom = 0;
        automap_mini_size = 4;
        automap_mini_shading = 7;
        mapangle = 0;
        curr_mtof_zoommul = mtof_zoommul = ftom_zoommul = FRACUNIT;
        key_prev_frac = mouse_prev_frac = 0;
        widget_levelname = 0;
        widget_alignment = 0;
        widget_scheme = 0;
        widget_enable = 0;
        dp_screen_size = 10;
        gp_flip_levels = 0;
        vid_uncapped_fps = 0;
        vid_showfps = 0;
        msg_local_time = 0;
        demo_timer = 0;
        vid_aspect_ratio_correct = 1;
        xom_spectating = 0;
        netgame = deathmatch = singledemo = 0;
        fractionaltic = 0;
        gameepisode = gamemap = 1;
        level_name = nullptr;
    }

    void Screen(int res, int width, int height = 0)
    {
        SetScreenGeometry(res, width, height);
        WIDESCREENDELTA = WIDESCREENDELTA < 0 ? 0 : WIDESCREENDELTA;
        buffer_.assign(static_cast<size_t>(SCREENAREA), kBack);
        I_VideoBuffer = buffer_.data();
        dest_screen = I_VideoBuffer;
        V_Init();
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            flipscreenwidth[x] = gp_flip_levels ? SCREENWIDTH - 1 - x : x;
        }
    }

    // Player n's body at (x, y) whole units, facing angle degrees.
    mobj_t *PlaceBody(int n, int x, int y, int degrees)
    {
        mobj_t *mo = P_SpawnMobj(x * U, y * U, ONFLOORZ, MT_PLAYER);
        mo->angle = static_cast<angle_t>(static_cast<uint64_t>(degrees) * ANG45 / 45);
        mo->old_x = mo->x;
        mo->old_y = mo->y;
        mo->old_angle = mo->angle;
        mo->player = &players[n];
        players[n].mobj = mo;
        return mo;
    }

    static void View(int x, int y, int degrees)
    {
        viewx = x * U;
        viewy = y * U;
        viewangle = static_cast<angle_t>(static_cast<uint64_t>(degrees) * ANG45 / 45);
    }

    pixel_t At(int x, int y) const { return buffer_[static_cast<size_t>(x) * SCREENHEIGHT + y]; }
    int IndexAt(int x, int y) const { return IndexOf(At(x, y)); }

    // The frame pixel of a world point (whole units) in the current window.
    static std::pair<int, int> PixelOf(double x, double y)
    {
        return {CXMTOF(static_cast<int64_t>(x * 4096)), CYMTOF(static_cast<int64_t>(y * 4096))};
    }

    // Palette indexes found in a box of radius r around a world point.
    std::vector<int> IndexesNear(double x, double y, int r) const
    {
        std::vector<int> found;
        const auto [px, py] = PixelOf(x, y);
        for (int i = px - r; i <= px + r; ++i)
        {
            for (int j = py - r; j <= py + r; ++j)
            {
                if (i >= 0 && j >= 0 && i < SCREENWIDTH && j < SCREENHEIGHT)
                {
                    found.push_back(IndexAt(i, j));
                }
            }
        }
        return found;
    }

    bool Near(double x, double y, int r, int index) const
    {
        for (int i : IndexesNear(x, y, r))
        {
            if (i == index)
            {
                return true;
            }
        }
        return false;
    }

    // Opens the map, stops following and shows the whole level (640 x 320
    // units at half a pixel per unit).
    void OpenWholeLevel()
    {
        AM_Start();
        am_followplayer = 0;
        EXPECT_TRUE(Send(Key(key_map_maxzoom)));
        AM_SetMapCenter(320 * U, 160 * U);
        ASSERT_EQ(scale_mtof, 524288);
    }

    void Draw(const char *dump = nullptr)
    {
        buffer_.assign(buffer_.size(), kBack);
        AM_Drawer();
        if (dump != nullptr)
        {
            EXPECT_TRUE(DumpFramePNG("AUTOMAP_TEST_DUMP", dump, buffer_));
        }
    }

    const char *Message() const { return player_->message != nullptr ? player_->message : ""; }

    line_t *Edge(int cx, int cy, GridLevel::edge_t e) { return level_->EdgeLine(cx, cy, e); }

    TempDir dir_;
    std::unique_ptr<GridLevel> level_;
    std::vector<pixel_t> buffer_;
    player_t *player_ = nullptr;
};

// ---- Colour remap ----

TEST_F(AutomapTest, ReplacedPaletteRemapsEachColourToItsNearestEntry)
{
    std::string palette(768 * 14, '\0');
    auto set = [&](int i, int r, int g, int b) {
        palette[static_cast<size_t>(3 * i)] = static_cast<char>(r);
        palette[static_cast<size_t>(3 * i + 1)] = static_cast<char>(g);
        palette[static_cast<size_t>(3 * i + 2)] = static_cast<char>(b);
    };
    set(77, 255, 1, 1);
    set(33, 207, 0, 207);
    set(34, 207, 0, 207);  // a tie keeps the first
    LoadPictures(dir_, palette);
    original_playpal = 0;
    AM_Init();
    EXPECT_EQ(automap_colors[176], 77);     // exact
    EXPECT_EQ(automap_colors[252], 33);     // (255, 1, 255) nearest
    EXPECT_EQ(highlightwallcolors, 33);
    EXPECT_EQ(automap_colors[0], 0);        // (1, 1, 1) nearest black, the first
    EXPECT_EQ(automap_colors[5], 5);        // not in the table: itself
    EXPECT_EQ(automap_colors[208], 33);     // white: nearer the purple than the red

    original_playpal = 1;
    AM_Init();
    for (int n = 0; n < 256; ++n)
    {
        ASSERT_EQ(automap_colors[n], n);
    }
    EXPECT_EQ(highlightwallcolors, 252);
}

// Data without a mark digit goes on without it, naming it once.
TEST_F(AutomapTest, MissingMarkDigitIsAWarning)
{
    WadWriter wad(true);
    for (int d = 0; d < 9; ++d)
    {
        wad.Add("AMMNUM" + std::to_string(d), MakeSolidPatch(3, 5, 1));
    }
    W_Shutdown();
    ASSERT_NE(W_AddFile(wad.Write(dir_.file("short.wad")).c_str()), nullptr);
    W_GenerateHashTable();
    EXPECT_EXIT(
        {
            AM_Init();
            exit(0);
        },
        ::testing::ExitedWithCode(0), "no lump AMMNUM9");
}

// ---- Walls ----

struct wall_case_t
{
    const char *what;
    int scheme;
    std::function<line_t *(AutomapTest *, GridLevel &)> setup;
    int expected;  // palette index at the line's midpoint; 0: not drawn (background)
};

TEST_F(AutomapTest, EveryLineTakesTheColourOfItsFirstMatchingRule)
{
    using G = GridLevel;
    auto ab = [](G &l, int row) { return l.EdgeLine(3, row, G::EAST); };
    auto bc = [](G &l, int row) { return l.EdgeLine(5, row, G::EAST); };
    auto cd = [](G &l, int row) { return l.EdgeLine(7, row, G::EAST); };
    auto ae = [](G &l, int col) { return l.EdgeLine(col, 3, G::NORTH); };
    auto west = [](G &l, int row) { return l.EdgeLine(0, row, G::WEST); };
    auto special = [](line_t *line, int s) {
        line->special = static_cast<int16_t>(s);
        return line;
    };
    auto flag = [](line_t *line, uint16_t f) {
        line->flags |= f;
        return line;
    };

    const wall_case_t cases[] = {
        // 0 "ORIGINAL"
        {"floor", 0, [&](AutomapTest *, G &l) { return ab(l, 0); }, 64},
        {"ceiling", 0, [&](AutomapTest *, G &l) { return bc(l, 0); }, 231},
        {"one-sided", 0, [&](AutomapTest *, G &l) { return west(l, 0); }, 176},
        {"secret flag", 0, [&](AutomapTest *, G &l) { return flag(ab(l, 1), ML_SECRET); }, 176},
        {"special 39", 0, [&](AutomapTest *, G &l) { return special(ab(l, 2), 39); }, 184},
        {"no door rule", 0, [&](AutomapTest *, G &l) { return special(ab(l, 1), 26); }, 64},
        {"no exit rule", 0, [&](AutomapTest *, G &l) { return special(west(l, 1), 11); }, 176},
        {"same heights", 0, [&](AutomapTest *, G &l) { return ae(l, 1); }, 0},
        // 1 "KRAB"
        {"special 97", 1, [&](AutomapTest *, G &l) { return special(ab(l, 2), 97); }, 119},
        {"secret flag", 1, [&](AutomapTest *, G &l) { return flag(ab(l, 1), ML_SECRET); }, 23},
        {"blue door", 1, [&](AutomapTest *, G &l) { return special(ab(l, 1), 26); }, 204},
        {"yellow door", 1, [&](AutomapTest *, G &l) { return special(bc(l, 2), 27); }, 231},
        {"red door", 1, [&](AutomapTest *, G &l) { return special(bc(l, 3), 28); }, 175},
        {"closed sector", 1, [&](AutomapTest *, G &l) { return cd(l, 0); }, 208},
        {"floor", 1, [&](AutomapTest *, G &l) { return ab(l, 0); }, 55},
        {"ceiling", 1, [&](AutomapTest *, G &l) { return bc(l, 0); }, 215},
        {"one-sided", 1, [&](AutomapTest *, G &l) { return west(l, 0); }, 23},
        {"exit", 1, [&](AutomapTest *, G &l) { return special(west(l, 1), 11); }, 195},
        {"exit two-sided", 1, [&](AutomapTest *, G &l) { return special(ae(l, 2), 52); }, 195},
        // 2 "REMASTER"
        {"secret flag", 2, [&](AutomapTest *, G &l) { return flag(special(ab(l, 1), 39), ML_SECRET); }, 184},
        {"special 1", 2, [&](AutomapTest *, G &l) { return special(bc(l, 1), 1); }, 81},
        {"blue door", 2, [&](AutomapTest *, G &l) { return special(ab(l, 1), 133); }, 200},
        {"yellow door", 2, [&](AutomapTest *, G &l) { return special(bc(l, 2), 136); }, 160},
        {"red door", 2, [&](AutomapTest *, G &l) { return special(bc(l, 3), 33); }, 176},
        {"special 125", 2, [&](AutomapTest *, G &l) { return special(ab(l, 2), 125); }, 120},
        {"floor", 2, [&](AutomapTest *, G &l) { return ab(l, 0); }, 72},
        {"ceiling", 2, [&](AutomapTest *, G &l) { return bc(l, 0); }, 64},
        {"one-sided", 2, [&](AutomapTest *, G &l) { return west(l, 0); }, 184},
        {"exit", 2, [&](AutomapTest *, G &l) { return special(west(l, 1), 124); }, 195},
        // 3 "TALVEN"
        {"special 97", 3, [&](AutomapTest *, G &l) { return special(ab(l, 2), 97); }, 120},
        {"secret flag", 3, [&](AutomapTest *, G &l) { return flag(ab(l, 1), ML_SECRET); }, 32},
        {"blue door", 3, [&](AutomapTest *, G &l) { return special(ab(l, 1), 99); }, 200},
        {"yellow door", 3, [&](AutomapTest *, G &l) { return special(bc(l, 2), 137); }, 228},
        {"red door", 3, [&](AutomapTest *, G &l) { return special(bc(l, 3), 134); }, 176},
        {"other special", 3, [&](AutomapTest *, G &l) { return special(bc(l, 1), 62); }, 254},
        {"floor", 3, [&](AutomapTest *, G &l) { return ab(l, 0); }, 163},
        {"ceiling", 3, [&](AutomapTest *, G &l) { return bc(l, 0); }, 75},
        {"one-sided", 3, [&](AutomapTest *, G &l) { return west(l, 0); }, 32},
        {"exit", 3, [&](AutomapTest *, G &l) { return special(west(l, 1), 51); }, 195},
        // Out of range: the original scheme.
        {"scheme 9", 9, [&](AutomapTest *, G &l) { return ab(l, 0); }, 64},
        {"scheme -1", -1, [&](AutomapTest *, G &l) { return bc(l, 0); }, 231},
    };

    OpenWholeLevel();
    for (const wall_case_t &c : cases)
    {
        for (int i = 0; i < numlines; ++i)
        {
            lines[i].special = 0;
            lines[i].flags = static_cast<uint16_t>((lines[i].flags & ~ML_SECRET) | ML_MAPPED);
        }
        automap_scheme = c.scheme;
        const line_t *line = c.setup(this, *level_);
        ASSERT_NE(line, nullptr) << c.what;
        Draw();
        const double mx = (line->v1->x / 65536.0 + line->v2->x / 65536.0) / 2;
        const double my = (line->v1->y / 65536.0 + line->v2->y / 65536.0) / 2;
        const auto [px, py] = PixelOf(mx, my);
        EXPECT_EQ(IndexAt(px, py), c.expected) << c.scheme << " " << c.what;
    }
    if (HasFailure())
    {
        DumpFramePNG("AUTOMAP_TEST_DUMP", "walls", buffer_);
    }
}

TEST_F(AutomapTest, SecretsRevealAndComputerMapDecideWhatIsShown)
{
    OpenWholeLevel();
    line_t *same = Edge(1, 3, GridLevel::NORTH);  // A | E, equal heights
    line_t *floor = Edge(3, 0, GridLevel::EAST);  // A | B
    line_t *wall = Edge(0, 0, GridLevel::WEST);   // one-sided in A
    sector_t *e = level_->sector(4);
    sector_t *a = level_->sector(0);
    auto colour = [&](const line_t *line) {
        Draw();
        const auto [px, py] = PixelOf((line->v1->x / 65536.0 + line->v2->x / 65536.0) / 2,
                                      (line->v1->y / 65536.0 + line->v2->y / 65536.0) / 2);
        return IndexAt(px, py);
    };

    // Secret sectors: unfound ones only with 2, found ones with 1 and 2.
    e->special = 9;
    EXPECT_EQ(colour(same), 0);
    automap_secrets = 1;
    EXPECT_EQ(colour(same), 0);
    automap_secrets = 2;
    EXPECT_EQ(colour(same), 252);
    e->special = 0;
    e->old_special = 9;
    EXPECT_EQ(colour(same), 112);
    automap_secrets = 1;
    EXPECT_EQ(colour(same), 112);
    // One-sided lines look at their front sector only.
    a->old_special = 9;
    EXPECT_EQ(colour(wall), 112);
    a->old_special = 0;
    e->old_special = 0;
    automap_secrets = 0;

    // Reveal: a line of equal heights shows only then.
    qvgo_cheating = 1;
    EXPECT_EQ(colour(same), 96);
    automap_scheme = 1;
    EXPECT_EQ(colour(same), 88);
    automap_scheme = 0;
    qvgo_cheating = 0;

    // Never seen: hidden, grey with the computer map; never drawn stays
    // hidden until revealed.
    floor->flags &= static_cast<uint16_t>(~ML_MAPPED);
    EXPECT_EQ(colour(floor), 0);
    player_->powers[PW_ALLMAP] = 1;
    automap_scheme = 3;
    EXPECT_EQ(colour(floor), 99);
    floor->flags |= ML_DONTDRAW;
    EXPECT_EQ(colour(floor), 0);
    floor->flags |= ML_MAPPED;
    EXPECT_EQ(colour(floor), 0);
    qvgo_cheating = 2;
    EXPECT_EQ(colour(floor), 163);
}

TEST_F(AutomapTest, LockedDoorsBlinkInEveryScheme)
{
    OpenWholeLevel();
    line_t *blue = Edge(3, 1, GridLevel::EAST);
    line_t *yellow = Edge(5, 2, GridLevel::EAST);
    line_t *red = Edge(5, 3, GridLevel::EAST);
    blue->special = 26;
    yellow->special = 34;
    red->special = 135;
    automap_blink = 1;
    for (int scheme = 0; scheme < 4; ++scheme)
    {
        automap_scheme = scheme;
        for (int tic : {3, 13})
        {
            gametic = tic;
            AM_Ticker();
            EXPECT_EQ(blinking_line, tic == 3);
            Draw();
            const struct
            {
                line_t *line;
                int on, off;
            } doors[] = {{blue, 206, 200}, {yellow, 165, 160}, {red, 184, 176}};
            for (const auto &d : doors)
            {
                const auto [px, py] = PixelOf((d.line->v1->x / 65536.0 + d.line->v2->x / 65536.0) / 2,
                                              (d.line->v1->y / 65536.0 + d.line->v2->y / 65536.0) / 2);
                EXPECT_EQ(IndexAt(px, py), tic == 3 ? d.on : d.off) << scheme << " " << tic;
            }
        }
    }
    automap_blink = 0;
    gametic = 3;
    AM_Ticker();
    EXPECT_EQ(blinking_line, 0);
}

// ---- Players and things ----

TEST_F(AutomapTest, SinglePlayerArrowAndItsLettersWhenRevealed)
{
    // Close up, following the player.
    AM_Start();
    Send(Key(key_map_zoomin));
    for (int i = 0; i < 100; ++i)
    {
        AM_Drawer();
    }
    ASSERT_EQ(scale_mtof, max_scale_mtof);
    Draw("arrow");
    EXPECT_TRUE(Near(160, 160, 1, 209));  // the centre, snapped to the pixel grid
    auto count = [&](int index) {
        int n = 0;
        for (int i : IndexesNear(160, 160, 80))
        {
            n += i == index;
        }
        return n;
    };
    const int plain = count(209);
    qvgo_cheating = 1;
    Draw("arrow-revealed");
    EXPECT_GT(count(209), plain + 20);

    // Spectating: the arrow pulses in its own colour, not remapped.
    qvgo_cheating = 0;
    xom_spectating = 1;
    arrow_color = 91;
    Draw();
    EXPECT_EQ(count(209), 0);
    EXPECT_GT(count(91), 0);
}

TEST_F(AutomapTest, NetworkArrowsInSlotColoursAndDeathmatchHidesTheViewer)
{
    netgame = 1;
    playeringame[1] = playeringame[2] = playeringame[3] = 1;
    PlaceBody(1, 480, 160, 0);
    PlaceBody(2, 80, 60, 90);
    PlaceBody(3, 80, 280, 180);
    players[3].powers[PW_INVISIBILITY] = 100;
    OpenWholeLevel();
    Draw("coop");
    EXPECT_TRUE(Near(160, 160, 1, 112));
    EXPECT_TRUE(Near(480, 160, 1, 96));
    EXPECT_TRUE(Near(80, 60, 1, 64));
    EXPECT_TRUE(Near(80, 280, 1, 246));
    EXPECT_FALSE(Near(80, 280, 12, 176));

    deathmatch = 1;
    Draw("deathmatch");
    EXPECT_FALSE(Near(160, 160, 12, 112));
    EXPECT_TRUE(Near(480, 160, 1, 96));
    singledemo = 1;
    Draw();
    EXPECT_TRUE(Near(160, 160, 1, 112));
}

TEST_F(AutomapTest, RevealedThingsByKindAndColour)
{
    struct thing_case_t
    {
        mobjtype_t type;
        int x, y;
        std::function<void(mobj_t *)> change;
        int expected;  // -1: the pulsing red of the moment
    };
    mobj_t *target = nullptr;
    const thing_case_t cases[] = {
        {MT_TROOP, 60, 200, nullptr, -1},
        {MT_TROOP, 60, 100, [&](mobj_t *mo) { mo->health = 0; }, 96},
        {MT_BARREL, 200, 60, nullptr, 231},
        {MT_SKULL, 320, 60, [](mobj_t *mo) { mo->flags &= ~MF_COUNTKILL; }, 231},
        {MT_HEALTHBONUS, 320, 200, nullptr, 112},
        {MT_CLIP, 440, 200, nullptr, 96},
        {MT_BLUECARD, 440, 60, nullptr, 200},
        {MT_YELLOWSKULL, 560, 60, nullptr, 160},
        {MT_REDCARD, 560, 200, nullptr, 176},
        {MT_PUFF, 200, 200, nullptr, 96},
    };
    std::vector<mobj_t *> spawned;
    for (const thing_case_t &c : cases)
    {
        mobj_t *mo = P_SpawnMobj(c.x * U, c.y * U, ONFLOORZ, c.type);
        mo->old_x = mo->x;
        mo->old_y = mo->y;
        if (c.change)
        {
            c.change(mo);
        }
        spawned.push_back(mo);
        target = mo;
    }
    OpenWholeLevel();
    Draw();
    for (const thing_case_t &c : cases)
    {
        EXPECT_FALSE(Near(c.x, c.y, 10, c.expected < 0 ? qvgo_reds_inactive : c.expected)) << c.type;
    }

    qvgo_cheating = 2;
    Draw("things");
    for (const thing_case_t &c : cases)
    {
        EXPECT_TRUE(Near(c.x, c.y, 10, c.expected < 0 ? qvgo_reds_inactive : c.expected)) << c.type;
    }
    // A monster chasing a target pulses in the active reds.
    spawned[0]->target = target;
    spawned[0]->state = &states[mobjinfo[MT_TROOP].see_state];
    qvgo_reds_active = 174;
    Draw();
    EXPECT_TRUE(Near(60, 200, 10, 174));
    // The viewer's own body is not a thing; its arrow is drawn instead.
    EXPECT_FALSE(Near(160, 160, 12, qvgo_reds_inactive));
}

TEST_F(AutomapTest, ColourAnimationRunsPerTic)
{
    std::vector<int> reds, arrows;
    qvgo_reds_inactive = 176;
    qvgo_reds_direction = 0;
    arrow_color = 80;
    arrow_color_direction = 0;
    for (gametic = 1; gametic <= 40; ++gametic)
    {
        AM_Ticker();
        reds.push_back(qvgo_reds_inactive);
        arrows.push_back(arrow_color);
        EXPECT_EQ(qvgo_reds_active, 172 + (gametic >> 1) % 10);
    }
    // The inactive red steps every second tic between 176 and 186.
    EXPECT_EQ(reds[0], 177);
    EXPECT_EQ(reds[1], 177);
    EXPECT_EQ(reds[18], 186);
    EXPECT_EQ(reds[20], 185);
    // The arrow colour runs 80..96 and back, one step a tic.
    EXPECT_EQ(arrows[15], 96);
    EXPECT_EQ(arrows[16], 95);
    EXPECT_EQ(arrows[31], 80);
    EXPECT_EQ(arrows[32], 81);
}

// ---- Marks ----

TEST_F(AutomapTest, MarksShowTheirDigitsRightToLeft)
{
    OpenWholeLevel();
    am_followplayer = 1;  // marks go at the player
    for (int i = 0; i < 13; ++i)
    {
        ASSERT_TRUE(Send(Key(key_map_mark)));
        EXPECT_STREQ(Message(), ("Marked Spot " + std::to_string(i)).c_str());
    }
    for (int i = 0; i < 13; ++i)
    {
        markpoints[i].x = -1;  // empty: not drawn
    }
    markpoints[0] = {200 << 12, 100 << 12};
    markpoints[12] = {400 << 12, 200 << 12};
    am_followplayer = 0;
    Draw("marks");

    // The last digit's top left corner: a pixel left of the mark, two up.
    const auto digit_at = [&](int world_x, int world_y) {
        const int px = MTOF((int64_t{world_x} << 12) - m_x);
        const int y = (f_h + f_y - MTOF((int64_t{world_y} << 12) - m_y)) - 2;
        return std::pair<int, int>{px - 1, y};
    };
    const auto [x0, y0] = digit_at(200, 100);
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 5; ++j)
        {
            EXPECT_EQ(IndexAt(x0 + i, y0 + j), DigitColour(0));
        }
    }
    const auto [x12, y12] = digit_at(400, 200);
    EXPECT_EQ(IndexAt(x12, y12), DigitColour(2));
    EXPECT_EQ(IndexAt(x12 + 2, y12 + 4), DigitColour(2));
    EXPECT_EQ(IndexAt(x12 - 4, y12), DigitColour(1));
    EXPECT_EQ(IndexAt(x12 - 2, y12 + 4), DigitColour(1));
}

TEST_F(AutomapTest, ClearMarkKeyRemovesTheLastOrAllWithRun)
{
    AM_Start();
    player_->message = nullptr;
    // No marks: the key is not used and no message is posted.
    EXPECT_FALSE(Send(Key(key_map_clearmark)));
    EXPECT_EQ(player_->message, nullptr);

    for (int i = 0; i < 3; ++i)
    {
        Send(Key(key_map_mark));
    }
    EXPECT_TRUE(Send(Key(key_map_clearmark)));
    EXPECT_STREQ(Message(), "Cleared Spot 2");
    EXPECT_EQ(markpointnum, 2);

    gamekeydown[key_speed] = true;
    EXPECT_TRUE(Send(Key(key_map_clearmark)));
    EXPECT_STREQ(Message(), "All Marks Cleared");
    EXPECT_EQ(markpointnum, 0);
}

TEST_F(AutomapTest, TenThousandMarksAreKeptAndDrawn)
{
    OpenWholeLevel();
    for (int i = 0; i < 10000; ++i)
    {
        Send(Key(key_map_mark));
    }
    EXPECT_EQ(markpointnum, 10000);
    EXPECT_GE(markpointnum_max, 10000);
    EXPECT_STREQ(Message(), "Marked Spot 9999");
    Draw();
    AM_MiniDrawer();
}

// ---- Level name ----

TEST_F(AutomapTest, LevelNameLinesAndWhereTheyStop)
{
    level_name = "ab\nc";
    AM_LevelNameDrawer();
    EXPECT_EQ(IndexAt(0, 160), GlyphColour('A'));
    EXPECT_EQ(IndexAt(5, 160), GlyphColour('B'));
    EXPECT_EQ(IndexAt(0, 172), GlyphColour('C'));
    EXPECT_EQ(IndexAt(5, 172), -1);

    // A wide frame: from the frame's left edge (alignment 0) or the 4:3
    // edge (1); glyphs stop before one would pass the right edge.
    Screen(1, 426);
    const std::string long_name(100, 'M');
    level_name = long_name.c_str();
    for (int alignment : {0, 1})
    {
        buffer_.assign(buffer_.size(), kBack);
        widget_alignment = alignment;
        AM_LevelNameDrawer();
        const int first = alignment == 0 ? 0 : WIDESCREENDELTA;
        EXPECT_EQ(IndexAt(first, 160), GlyphColour('M'));
        if (first > 0)
        {
            EXPECT_EQ(At(first - 1, 160), kBack);
        }
        const int glyphs = (426 - first) / 5;
        EXPECT_EQ(IndexAt(first + glyphs * 5 - 1, 166), GlyphColour('M')) << alignment;
        for (int x = first + glyphs * 5; x < 426; ++x)
        {
            EXPECT_EQ(At(x, 160), kBack) << alignment << " " << x;
        }
    }

    // Characters outside the font advance four pixels.
    Screen(1, 320);
    level_name = "a b~c";
    AM_LevelNameDrawer();
    EXPECT_EQ(IndexAt(9, 160), GlyphColour('B'));
    EXPECT_EQ(IndexAt(18, 160), GlyphColour('C'));
}

// ---- Full map, overlay and minimap ----

TEST_F(AutomapTest, FullMapClearsItsFrameAndOverlayShadesTheView)
{
    AM_Start();
    Draw();
    EXPECT_EQ(IndexAt(2, 2), 0);          // background: colour 0
    EXPECT_EQ(At(2, 170), kBack);         // the status bar's rows are left alone

    automap_overlay = 1;
    automap_shading = 12;                 // factor 32
    buffer_.assign(buffer_.size(), 0xFFFFFFFFu);
    AM_Drawer();
    EXPECT_EQ(At(2, 2), 0xFF1F1F1Fu);
    EXPECT_EQ(At(2, 170), 0xFFFFFFFFu);
    dp_screen_size = 11;                  // full-screen HUD: every row
    buffer_.assign(buffer_.size(), 0xFFFFFFFFu);
    AM_Drawer();
    EXPECT_EQ(At(2, 170), 0xFF1F1F1Fu);

    automap_shading = 0;
    buffer_.assign(buffer_.size(), 0xFFFFFFFFu);
    AM_Drawer();
    EXPECT_EQ(At(2, 2), 0xFFFFFFFFu);
    automap_shading = 40;                 // out of range: left alone
    AM_Drawer();
    EXPECT_EQ(At(2, 2), 0xFFFFFFFFu);

    // The crosshair marks the centre while not following, in light grey.
    uint8_t grey[256];
    memset(grey, 93, sizeof(grey));
    uint8_t *saved = V_Cr(CR_LIGHTGRAY);
    cr[CR_LIGHTGRAY] = grey;
    automap_overlay = 0;
    am_followplayer = 0;
    AM_SetMapCenter(600 * U, 300 * U);
    Draw();
    cr[CR_LIGHTGRAY] = saved;
    EXPECT_EQ(IndexAt(160, 84), 93);
    EXPECT_EQ(IndexAt(160, 86), 93);
    EXPECT_EQ(IndexAt(159, 85), 93);
    EXPECT_EQ(IndexAt(161, 85), 93);
    EXPECT_EQ(IndexAt(159, 84), 0);
}

TEST_F(AutomapTest, MinimapPresetsPlaceAndCutItsRectangle)
{
    struct mini_case_t
    {
        int res, width, height, size;
        std::function<void()> setup;
        int x0, y0, w, h;
    };
    const mini_case_t cases[] = {
        {1, 320, 200, 1, nullptr, 272, 9, 48, 36},
        {1, 320, 200, 4, nullptr, 248, 9, 72, 60},
        {1, 320, 200, 7, nullptr, 224, 9, 96, 84},
        {2, 640, 400, 2, nullptr, 528, 18, 112, 88},
        {1, 320, 200, 4, [] { vid_showfps = 1; msg_local_time = 2; }, 248, 27, 72, 60},
        {1, 320, 200, 4, [] { demoplayback = 1; demo_timer = 1; }, 248, 18, 72, 60},
        {1, 320, 60, 7, [] { vid_showfps = 1; }, 224, 18, 96, 42},  // cut at the bottom
        {1, 64, 200, 7, nullptr, 0, 9, 64, 84},                      // cut at the left
        {1, 320, 200, 0, nullptr, 272, 9, 48, 36},                   // out of range: nearest
        {1, 320, 200, 99, nullptr, 224, 9, 96, 84},
    };
    automap_mini_shading = 13;
    for (const mini_case_t &c : cases)
    {
        vid_showfps = msg_local_time = demo_timer = demoplayback = 0;
        Screen(c.res, c.width, c.height);
        automap_mini_size = c.size;
        if (c.setup)
        {
            c.setup();
        }
        AM_MiniDrawer();
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 0; y < SCREENHEIGHT; ++y)
            {
                const bool inside = x >= c.x0 && x < c.x0 + c.w && y >= c.y0 && y < c.y0 + c.h;
                if (!inside)
                {
                    ASSERT_EQ(At(x, y), kBack) << c.size << " at " << x << "," << y;
                }
            }
        }
        EXPECT_NE(At(c.x0, c.y0), kBack) << c.size;
        EXPECT_NE(At(c.x0 + c.w - 1, c.y0 + c.h - 1), kBack) << c.size;
    }
    demoplayback = 0;
    EXPECT_FALSE(HasFailure());
}

TEST_F(AutomapTest, MinimapShowsTheSameLayersAndLeavesTheFullMapAlone)
{
    automap_mini_shading = 13;
    automap_mini_zoom = 1;
    AM_MiniDrawer();  // sets itself up for the level

    AM_Start();
    am_followplayer = 0;
    AM_SetMapCenter(256 * U, 128 * U);
    Send(Key(key_map_maxzoom));
    const int64_t mx = m_x, my = m_y, mw = m_w, mh = m_h;
    const int32_t scale = scale_mtof;
    AM_Close();
    AM_MiniDrawer();
    EXPECT_EQ(m_x, mx);
    EXPECT_EQ(m_y, my);
    EXPECT_EQ(m_w, mw);
    EXPECT_EQ(m_h, mh);
    EXPECT_EQ(scale_mtof, scale);
    EXPECT_EQ(f_w, SCREENWIDTH);
    EXPECT_EQ(drawing_minimap, 0);

    // Following the view near the wall between A and B: the wall and the
    // arrow are inside the rectangle (248, 9, 72 x 60).
    am_followplayer = 1;
    View(240, 128, 0);
    buffer_.assign(buffer_.size(), kBack);
    AM_MiniDrawer();
    DumpFramePNG("AUTOMAP_TEST_DUMP", "minimap", buffer_);
    int walls = 0, arrow = 0;
    for (int x = 248; x < 320; ++x)
    {
        for (int y = 9; y < 69; ++y)
        {
            walls += IndexAt(x, y) == 64;
            arrow += IndexAt(x, y) == 209;
        }
    }
    EXPECT_GT(walls, 10);
    EXPECT_GT(arrow, 10);

    // Mirrored levels mirror inside the rectangle only.
    const std::vector<pixel_t> plain = buffer_;
    gp_flip_levels = 1;
    buffer_.assign(buffer_.size(), kBack);
    AM_MiniDrawer();
    gp_flip_levels = 0;
    int drawn = 0, mirrored = 0;
    for (int x = 248; x < 320; ++x)
    {
        for (int y = 9; y < 69; ++y)
        {
            const pixel_t p = plain[static_cast<size_t>(x) * SCREENHEIGHT + y];
            drawn += p != 0;
            mirrored += p != 0 && p == At(248 + 319 - x, y);
        }
    }
    EXPECT_GT(drawn, 20);
    EXPECT_EQ(mirrored, drawn);
}

TEST_F(AutomapTest, SettingsOutOfRangeAreHeldAsTheyAreRead)
{
    for (default_t &def : zarn_defaults_list)
    {
        if (def.type != DEFAULT_SECTION)
        {
            def.bound = 0;
            def.location = nullptr;
        }
    }
    D_BindVariables();
    const std::string path = dir_.write("in.ini",
                                        "automap_scheme                99\n"
                                        "automap_thick                 -3\n"
                                        "automap_shading               40\n"
                                        "automap_mini_size             0\n"
                                        "automap_mini_thick            9\n"
                                        "automap_mini_shading          200\n");
    SetArgs({"marl-zarn", "-config", path});
    zarn_defaults.filename = nullptr;
    ::testing::internal::CaptureStderr();
    M_LoadDefaults();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(automap_scheme, 3);
    EXPECT_EQ(automap_thick, 0);
    EXPECT_EQ(automap_shading, 12);
    EXPECT_EQ(automap_mini_size, 1);
    EXPECT_EQ(automap_mini_thick, 6);
    EXPECT_EQ(automap_mini_shading, 13);

    // Drawn with them, and with values that bypassed the file.
    automap_overlay = 1;
    AM_Start();
    Draw();
    AM_MiniDrawer();
    automap_scheme = -7;
    automap_thick = 44;
    automap_mini_size = 1000;
    automap_mini_thick = -2;
    automap_mini_shading = -1;
    automap_shading = 13;
    Draw();
    AM_MiniDrawer();
}

// ---- Opening and scale ----

TEST_F(AutomapTest, FirstOpeningStartsAtTheLevelScaleAndReopeningKeepsTheZoom)
{
    AM_Start();
    EXPECT_EQ(automapactive, 1);
    EXPECT_EQ(min_scale_mtof, 524288);
    EXPECT_EQ(max_scale_mtof, 168 * 32768);
    EXPECT_EQ(scale_mtof, FixedDiv(524288, 45875));
    EXPECT_EQ(scale_ftom, FixedDiv(FRACUNIT, scale_mtof));
    EXPECT_EQ(m_x + m_w / 2, 160 << 12);  // centred on the player
    EXPECT_EQ(m_w, FTOM(320));
    EXPECT_EQ(m_h, FTOM(168));

    scale_mtof = 1000000;
    AM_Close();
    AM_Start();
    EXPECT_EQ(scale_mtof, 1000000);

    gamemap = 2;
    AM_Start();
    EXPECT_EQ(scale_mtof, FixedDiv(524288, 45875));
}

TEST_F(AutomapTest, TinyLevelStartsAtItsWholeLevelScale)
{
    level_ = std::make_unique<GridLevel>(1, 1, 16);
    level_->Room(0, 0, 1, 1, 0, 128);
    level_->Install();
    PlaceBody(0, 8, 8, 0);
    AM_Start();
    EXPECT_EQ(min_scale_mtof, 168 * 65536);
    EXPECT_EQ(scale_mtof, min_scale_mtof);  // the start scale exceeds the maximum
}

TEST_F(AutomapTest, ScaleFollowsAFrameHeightChange)
{
    AM_Start();
    const int32_t before = scale_mtof;
    Screen(2, 640);
    AM_LevelInit(1);
    EXPECT_EQ(scale_mtof, static_cast<int32_t>(int64_t{before} * 336 / 168));
    AM_LevelInit(0);
    EXPECT_EQ(scale_mtof, FixedDiv(min_scale_mtof, 45875));
}

TEST_F(AutomapTest, ThicknessSettingsGiveDiscRadii)
{
    const struct
    {
        int res, setting, radius;
    } cases[] = {{1, 0, 0}, {1, 3, 3}, {1, 6, 0}, {2, 6, 1}, {4, 6, 2}, {6, 6, 3}, {1, 7, 0}, {1, -1, 0}};
    for (const auto &c : cases)
    {
        vid_resolution = c.res;
        EXPECT_EQ(AM_Thickness(c.setting), c.radius) << c.res << " " << c.setting;
    }
    vid_resolution = 1;
}

TEST_F(AutomapTest, RotationHoldsItsAngleInOverlayWithoutFollowing)
{
    automap_rotate = 1;
    AM_Start();
    players[0].mobj->angle = ANG45;
    Draw();
    EXPECT_EQ(mapangle, ANG90 - ANG45);
    automap_overlay = 1;
    am_followplayer = 0;
    players[0].mobj->angle = ANG180;
    Draw();
    EXPECT_EQ(mapangle, ANG90 - ANG45);  // held while looking around
    automap_mini = 1;
    AM_MiniDrawer();
    EXPECT_EQ(mapangle, ANG90 - ANG45);
    am_followplayer = 1;
    Draw();
    EXPECT_EQ(mapangle, ANG90 - ANG180);
}

TEST_F(AutomapTest, DeathmatchShowsEveryLineFromTheStart)
{
    for (int i = 0; i < numlines; ++i)
    {
        lines[i].flags &= static_cast<uint16_t>(~ML_MAPPED);
    }
    deathmatch = 1;
    AM_Start();
    for (int i = 0; i < numlines; ++i)
    {
        EXPECT_TRUE(lines[i].flags & ML_MAPPED);
    }
}

// ---- Events ----

TEST_F(AutomapTest, ClosedMapOnlyAnswersItsToggleMinimapKeyAndButton)
{
    EXPECT_FALSE(Send(Key(key_map_grid)));
    EXPECT_FALSE(Send(Key(key_map_toggle, ev_keyup)));
    st_fullupdate = 0;
    EXPECT_TRUE(Send(Key(key_map_toggle)));
    EXPECT_EQ(automapactive, 1);
    EXPECT_EQ(st_fullupdate, 1);

    EXPECT_TRUE(Send(Key(key_map_maxzoom)));
    EXPECT_EQ(bigstate, 1);
    EXPECT_TRUE(Send(Key(key_map_toggle)));
    EXPECT_EQ(automapactive, 0);
    EXPECT_EQ(bigstate, 0);

    key_map_mini = 'n';
    EXPECT_TRUE(Send(Key('n')));
    EXPECT_EQ(automap_mini, 1);
    // The same key on both: opens and toggles the minimap.
    key_map_mini = key_map_toggle;
    EXPECT_TRUE(Send(Key(key_map_toggle)));
    EXPECT_EQ(automapactive, 1);
    EXPECT_EQ(automap_mini, 0);
    key_map_mini = 0;
    AM_Close();

    // The gamepad button toggles the map and paces itself.
    event_t pad{};
    pad.type = ev_joystick;
    pad.data1 = 1 << joybautomap;
    EXPECT_TRUE(AM_HandleEvent(&pad) && automapactive);
    EXPECT_GE(joywait, I_GetTime() + 4);
    EXPECT_TRUE(AM_HandleEvent(&pad));
    EXPECT_EQ(automapactive, 0);
    pad.data1 = 1 << (joybautomap + 1);
    EXPECT_FALSE(AM_HandleEvent(&pad));
}

TEST_F(AutomapTest, ToggleKeysPostTheirMessages)
{
    AM_Start();
    const struct
    {
        int *key;
        const char *on, *off;
        std::function<int()> value;
    } toggles[] = {
        {&key_map_follow, "Follow Mode ON", "Follow Mode OFF", [] { return am_followplayer; }},
        {&key_map_grid, "Grid ON", "Grid OFF", [] { return am_grid; }},
        {&key_map_rotate, "ROTATE MODE ON", "ROTATE MODE OFF", [] { return automap_rotate; }},
        {&key_map_overlay, "OVERLAY MODE ON", "OVERLAY MODE OFF", [] { return automap_overlay; }},
        {&key_map_mousepan, "MOUSE PANNING MODE ON", "MOUSE PANNING MODE OFF",
         [] { return automap_mouse_pan; }},
    };
    key_map_mousepan = 'p';
    for (const auto &t : toggles)
    {
        for (int i = 0; i < 2; ++i)
        {
            const int before = t.value();
            st_fullupdate = 0;
            EXPECT_TRUE(Send(Key(*t.key)));
            EXPECT_EQ(t.value(), !before);
            EXPECT_STREQ(Message(), t.value() ? t.on : t.off);
            if (t.key == &key_map_overlay)
            {
                EXPECT_EQ(st_fullupdate, t.value() ? 0 : 1);
            }
        }
    }
    key_map_mousepan = 0;
    EXPECT_FALSE(Send(Key('k')));
}

TEST_F(AutomapTest, PanKeysActOnlyWhileNotFollowingAndMirrorWithTheLevel)
{
    AM_Start();
    EXPECT_FALSE(Send(Key(key_map_east)));
    EXPECT_FALSE(Send(Key(key_map_north)));
    EXPECT_EQ(m_paninc.x, 0);

    am_followplayer = 0;
    const int64_t step = FTOM(4);
    const struct
    {
        int key;
        int flip;
        int64_t x, y;
    } cases[] = {
        {key_map_east, 0, step, 0},  {key_map_west, 0, -step, 0}, {key_map_north, 0, 0, step},
        {key_map_south, 0, 0, -step}, {key_map_east, 1, -step, 0}, {key_map_west, 1, step, 0},
    };
    for (const auto &c : cases)
    {
        gp_flip_levels = c.flip;
        m_paninc = {0, 0};
        EXPECT_TRUE(Send(Key(c.key)));
        EXPECT_EQ(m_paninc.x, c.x);
        EXPECT_EQ(m_paninc.y, c.y);
        EXPECT_FALSE(Send(Key(c.key, ev_keyup)));
        EXPECT_EQ(m_paninc.x, 0);
        EXPECT_EQ(m_paninc.y, 0);
    }
    // Running doubles the step.
    gamekeydown[key_speed] = true;
    Send(Key(key_map_north));
    EXPECT_EQ(m_paninc.y, FTOM(8));
}

TEST_F(AutomapTest, KeyPanningCarriesRemaindersAcrossUncappedFrames)
{
    AM_Start();
    am_followplayer = 0;
    AM_SetMapCenter(320 * U, 160 * U);
    Send(Key(key_map_east));
    const int64_t step = m_paninc.x;
    const int64_t start = m_x;

    // Capped: a whole step every frame.
    AM_Drawer();
    EXPECT_EQ(m_x, start + step);
    AM_Drawer();
    EXPECT_EQ(m_x, start + 2 * step);

    // Uncapped while the level runs: the frames of one tic add up to one
    // step exactly, whatever the fractions.
    vid_uncapped_fps = 1;
    realleveltime = 11;
    oldleveltime = 10;
    const int64_t base = m_x;
    key_prev_frac = 0;
    for (int32_t f : {12345, 23456, 34567, 65535})
    {
        fractionaltic = f;
        AM_Drawer();
    }
    fractionaltic = 0;  // the next tic begins
    AM_Drawer();
    EXPECT_EQ(m_x, base + step);
    // The same fraction twice moves nothing.
    AM_Drawer();
    EXPECT_EQ(m_x, base + step);

    // Paused: whole steps again.
    realleveltime = oldleveltime;
    AM_Drawer();
    EXPECT_EQ(m_x, base + 2 * step);
}

TEST_F(AutomapTest, PanningStopsAtTheLevelsEdge)
{
    AM_Start();
    am_followplayer = 0;
    Send(Key(key_map_east));
    Send(Key(key_map_north));
    for (int i = 0; i < 400; ++i)
    {
        AM_Drawer();
    }
    EXPECT_EQ(m_x + (m_w >> 1), max_x);
    EXPECT_EQ(m_y + (m_h >> 1), max_y);
    Send(Key(key_map_west));
    Send(Key(key_map_south));
    for (int i = 0; i < 400; ++i)
    {
        AM_Drawer();
    }
    EXPECT_EQ(m_x + (m_w >> 1), min_x);
    EXPECT_EQ(m_y + (m_h >> 1), min_y);
}

TEST_F(AutomapTest, RotatedPanningMovesAlongTheScreen)
{
    automap_rotate = 1;
    AM_Start();
    am_followplayer = 0;
    AM_SetMapCenter(320 * U, 160 * U);
    mapangle = ANG90;  // the map turned a quarter
    const int64_t x = m_x, y = m_y;
    Send(Key(key_map_east));
    AM_changeWindowLoc();
    // The fine tables hold no exact zero: a few map units of the other axis.
    EXPECT_NEAR(static_cast<double>(m_x - x), 0, 16);
    EXPECT_NEAR(static_cast<double>(m_y - y), -static_cast<double>(FTOM(4)), 16);
}

TEST_F(AutomapTest, FollowModeCentresOnTheViewAndSnapsAtResolutionOne)
{
    AM_Start();
    View(300, 100, 0);
    viewx += 1234;
    AM_Drawer();
    EXPECT_EQ(m_x, FTOM(MTOF((300 * U + 1234) >> 4)) - m_w / 2);
    EXPECT_EQ(m_y, FTOM(MTOF((100 * U) >> 4)) - m_h / 2);

    // Finer frames follow the view exactly.
    Screen(2, 640);
    AM_LevelInit(0);
    AM_Start();
    AM_Drawer();
    EXPECT_EQ(m_x, ((300 * U + 1234) >> 4) - m_w / 2);
    EXPECT_EQ(m_y, ((100 * U) >> 4) - m_h / 2);
}

TEST_F(AutomapTest, ZoomKeysStepPerFrameWhenCappedAndPerTicWhenUncapped)
{
    AM_Start();
    am_followplayer = 0;
    AM_SetMapCenter(320 * U, 160 * U);
    const int64_t cx = m_x + m_w / 2;
    int32_t s = scale_mtof;

    Send(Key(key_map_zoomin));
    AM_Drawer();
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t{s} * 68157) >> 16));
    EXPECT_NEAR(static_cast<double>(m_x + m_w / 2), static_cast<double>(cx), 1);  // keeps its centre
    s = scale_mtof;
    AM_Drawer();
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t{s} * 68157) >> 16));
    Send(Key(key_map_zoomin, ev_keyup));
    s = scale_mtof;
    AM_Drawer();
    EXPECT_EQ(scale_mtof, s);

    // Uncapped while the level runs: each frame starts from the tic's
    // scale, so only the last frame of the tic counts, and a whole tic
    // comes close to one key step.
    vid_uncapped_fps = 1;
    realleveltime = 11;
    oldleveltime = 10;
    AM_Ticker();
    s = scale_mtof;
    Send(Key(key_map_zoomin));
    for (int32_t f : {10000, 30000, 60000})
    {
        fractionaltic = f;
        AM_Drawer();
    }
    const int32_t three_frames = scale_mtof;
    EXPECT_GT(three_frames, s);
    EXPECT_LT(three_frames, static_cast<int32_t>((int64_t{s} * 68157) >> 16));
    AM_Drawer();  // the same fraction again: the same scale
    EXPECT_EQ(scale_mtof, three_frames);
    fractionaltic = 60000;
    scale_mtof = s;
    prev_scale_mtof = s;
    AM_Drawer();
    EXPECT_EQ(scale_mtof, three_frames);
    AM_Ticker();
    EXPECT_EQ(prev_scale_mtof, three_frames);

    // Paused: whole steps per frame.
    realleveltime = oldleveltime;
    Send(Key(key_map_zoomin));
    s = scale_mtof;
    AM_Drawer();
    AM_Drawer();
    const int32_t once = static_cast<int32_t>((int64_t{s} * 68157) >> 16);
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t{once} * 68157) >> 16));
}

TEST_F(AutomapTest, ZoomStopsAtTheScaleLimits)
{
    AM_Start();
    Send(Key(key_map_zoomout));
    for (int i = 0; i < 200; ++i)
    {
        AM_Drawer();
    }
    EXPECT_EQ(scale_mtof, min_scale_mtof);
    Send(Key(key_map_zoomin2));
    for (int i = 0; i < 400; ++i)
    {
        AM_Drawer();
    }
    EXPECT_EQ(scale_mtof, max_scale_mtof);
    EXPECT_EQ(m_h, FTOM(168));
}

TEST_F(AutomapTest, WheelNotchesZoomOneStepPerTicWhenUncapped)
{
    AM_Start();
    event_t wheel{};
    wheel.type = ev_mouse;
    wheel.data1 = 8;  // up
    int32_t s = scale_mtof;
    EXPECT_TRUE(AM_HandleEvent(&wheel));
    AM_Drawer();
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t{s} * 70778) >> 16));
    AM_Drawer();  // one notch is one step
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t{s} * 70778) >> 16));

    vid_uncapped_fps = 1;
    realleveltime = 11;
    oldleveltime = 10;
    AM_Ticker();
    s = scale_mtof;
    for (int i = 0; i < 2; ++i)
    {
        AM_HandleEvent(&wheel);
        fractionaltic = 20000 * (i + 1);
        AM_Drawer();
    }
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t{s} * 70778) >> 16));

    // Down, running: two thirds.
    vid_uncapped_fps = 0;
    gamekeydown[key_speed] = true;
    wheel.data1 = 16;
    s = scale_mtof;
    AM_HandleEvent(&wheel);
    AM_Drawer();
    EXPECT_EQ(scale_mtof, std::max(min_scale_mtof, static_cast<int32_t>((int64_t{s} * 43690) >> 16)));

    // While a menu is open the wheel is left to it.
    menuactive = 1;
    EXPECT_FALSE(AM_HandleEvent(&wheel));
    menuactive = 0;
}

TEST_F(AutomapTest, MaxZoomShowsTheWholeLevelAndGoesBack)
{
    AM_Start();
    am_followplayer = 0;
    const int64_t x = m_x, y = m_y, w = m_w;
    Send(Key(key_map_maxzoom));
    EXPECT_EQ(scale_mtof, min_scale_mtof);
    EXPECT_EQ(m_x + m_w / 2, x + w / 2);
    Send(Key(key_map_maxzoom));
    EXPECT_EQ(m_x, x);
    EXPECT_EQ(m_y, y);
    EXPECT_EQ(m_w, w);
    EXPECT_EQ(scale_mtof, FixedDiv(320 << 16, static_cast<int32_t>(w)));
}

TEST_F(AutomapTest, MousePansByItsMotionWithinTheLevel)
{
    AM_Start();
    event_t move{};
    move.type = ev_mouse;
    move.data2 = 64;
    // Following, or with mouse panning off: not used.
    automap_mouse_pan = 1;
    EXPECT_FALSE(AM_HandleEvent(&move));
    am_followplayer = 0;
    automap_mouse_pan = 0;
    EXPECT_FALSE(AM_HandleEvent(&move));

    automap_mouse_pan = 1;
    mouseSensitivity = 5;
    mouse_sensitivity_y = 3;
    AM_SetMapCenter(320 * U, 160 * U);
    move.data2 = 7;
    move.data3 = -11;
    EXPECT_TRUE(AM_HandleEvent(&move));
    EXPECT_EQ(mouse_pan_x, 1);   // 35 / 32
    EXPECT_EQ(mouse_pan_sub_x, 3);
    EXPECT_EQ(mouse_pan_y, -2);  // -33 / 32, rounded down
    EXPECT_EQ(mouse_pan_sub_y, 31);
    const int64_t x = m_x, y = m_y;
    AM_Drawer();
    EXPECT_EQ(m_x, x + FTOM(1));
    EXPECT_EQ(m_y, y + FTOM(-2));
    EXPECT_EQ(mouse_pan_x, 0);
    EXPECT_EQ(mouse_pan_y, 0);

    // Mirrored levels reverse horizontal motion.
    gp_flip_levels = 1;
    move.data2 = 7;
    move.data3 = 0;
    mouse_pan_sub_x = 0;
    AM_HandleEvent(&move);
    const int64_t before = m_x;
    AM_Drawer();
    EXPECT_EQ(m_x, before - FTOM(1));
    gp_flip_levels = 0;

    // Far past the edge: the centre stops at the bound.
    move.data2 = 100000;
    move.data3 = 0;
    AM_HandleEvent(&move);
    AM_Drawer();
    EXPECT_NEAR(static_cast<double>(m_x + (m_w >> 1)), max_x, static_cast<double>(FTOM(2)));
}

TEST_F(AutomapTest, HighlightCyclesSectorLineAndClear)
{
    AM_Start();
    am_followplayer = 0;
    AM_SetMapCenter(100 * U, 100 * U);  // in room A
    level_->sector(0)->tag = 7;
    Edge(3, 1, GridLevel::EAST)->tag = 7;
    Edge(5, 2, GridLevel::EAST)->tag = 7;

    EXPECT_TRUE(Send(Key(key_map_highlight)));
    EXPECT_STREQ(Message(), "HIGHLIGHT SECTOR 0, TAG 7");
    EXPECT_EQ(highlight.links.count, 2);  // to both tagged lines

    Send(Key(key_map_highlight));
    // Room A's lines nearest (100, 100): the floor-change line at x 256 is
    // 156 away, the west wall 100, the south wall 100: the first of those.
    ASSERT_NE(highlight.line, nullptr);
    const int n = static_cast<int>(highlight.line - lines);
    EXPECT_STREQ(Message(), ("HIGHLIGHT LINE " + std::to_string(n) + ", TAG 0").c_str());
    EXPECT_EQ(highlight.links.count, 0);  // tag 0: no connectors

    Send(Key(key_map_highlight));
    EXPECT_STREQ(Message(), "HIGHLIGHT CLEARED");
    EXPECT_EQ(highlight.tag, 0);

    Send(Key(key_map_highlight));
    EXPECT_STREQ(Message(), "HIGHLIGHT SECTOR 0, TAG 7");
    Send(Key(key_map_highlight));
    // Moving the window starts again with the sector under the centre.
    AM_SetMapCenter(450 * U, 100 * U);
    Send(Key(key_map_highlight));
    EXPECT_STREQ(Message(), "HIGHLIGHT SECTOR 2, TAG 0");

    // A tagged line connects to every sector of its tag.
    AM_SetMapCenter(256 * U, 96 * U);  // on the tagged line between A and B
    Send(Key(key_map_highlight));
    level_->sector(2)->tag = 7;
    Send(Key(key_map_highlight));
    EXPECT_EQ(highlight.tag, 7);
    EXPECT_EQ(highlight.line, Edge(3, 1, GridLevel::EAST));
    EXPECT_EQ(highlight.links.count, 2);
    Draw("highlight");
    EXPECT_TRUE(Near(256, 96, 1, highlightwallcolors));

    // Opening again clears it.
    AM_Start();
    EXPECT_EQ(highlight.tag, 0);
    EXPECT_EQ(highlight.links.connectors, nullptr);
}

TEST_F(AutomapTest, RotationTurnsTheMapAroundTheWindowCentre)
{
    automap_rotate = 1;
    AM_Start();
    View(160, 160, 90);  // facing north: the map does not turn
    mapcenter = {160 << 12, 160 << 12};
    mappoint_t p = {(160 + 50) << 12, 160 << 12};
    AM_transformPoint(&p);
    EXPECT_NEAR(static_cast<double>(p.x), (160 + 50) << 12, 128);
    EXPECT_NEAR(static_cast<double>(p.y), 160 << 12, 128);

    View(160, 160, 0);  // facing east: east is drawn up
    p = {(160 + 50) << 12, 160 << 12};
    AM_transformPoint(&p);
    EXPECT_NEAR(static_cast<double>(p.x), 160 << 12, 128);
    EXPECT_NEAR(static_cast<double>(p.y), (160 + 50) << 12, 128);

    // Square aspect squeezes y by 5/6 around the centre.
    automap_rotate = 0;
    automap_square = 1;
    p = {0, (160 + 60) << 12};
    AM_transformPoint(&p);
    EXPECT_EQ(p.y, (160 << 12) + (60 << 12) * 5 / 6);
    vid_aspect_ratio_correct = 0;
    p = {0, (160 + 60) << 12};
    AM_transformPoint(&p);
    EXPECT_EQ(p.y, (160 + 60) << 12);
}

// ---- Bad input ----

TEST_F(AutomapTest, LevelsWithoutVertexesOrSizeDrawWithoutFault)
{
    // No vertexes: the bounds stay at their starting extremes.
    const int32_t saved = numvertexes;
    numvertexes = 0;
    const int32_t saved_lines = numlines;
    numlines = 0;
    AM_Start();
    EXPECT_EQ(min_x, 134217727);
    EXPECT_EQ(max_x, -134217728);
    Draw();
    automap_mini = 1;
    AM_MiniDrawer();
    Send(Key(key_map_zoomin));
    AM_Drawer();
    Send(Key(key_map_maxzoom));
    AM_Drawer();
    numvertexes = saved;
    numlines = saved_lines;

    // Every vertex in one place.
    for (int i = 0; i < numvertexes; ++i)
    {
        vertexes[i].x = vertexes[i].y = 64 * U;
    }
    gamemap = 5;
    AM_Start();
    EXPECT_EQ(min_scale_mtof, INT32_MAX);
    am_followplayer = 0;
    automap_smooth = 1;
    automap_thick = 6;
    AM_LevelInit(0);
    Draw();
    Send(Key(key_map_zoomout));
    AM_Drawer();
    mini_lastlevel = -1;
    AM_MiniDrawer();
}

}  // namespace
