// The Mirel automap on a loaded level: the controls as a table of keys and
// the state each changes (with the messages), panning by keys and by the
// mouse with the level mirrored, the point transform, zooming by key and
// wheel, full zoom on and off, marks, the highlight cycle with its
// connectors, the gamepad toggle, the saved state put back; the drawing:
// every line colour rule of the full map (and the reveal levels), things,
// the arrow, marks of two digits, the minimap's frame, shading and level
// memory; and the map opened through the game's event dispatch and drawn
// by the frame display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "am_draw.h"
#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_events.h"
#include "d_loop.h"
#include "d_player.h"
#include "d_settings.h"
#include "d_view.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_demo.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_timer.h"
#include "i_video.h"
#include "v_video.h"
#include "m_fixed.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "mirel_world_fixture.h"
#include "mk_widgets.h"
#include "p_mobj.h"
#include "p_world.h"
#include "r_geom.h"
#include "r_main.h"
#include "sb_bar.h"
#include "test_args.h"

namespace
{

constexpr int64_t U = 4096;  // map units per world unit

pixel_t Entry(int i)
{
    return 0xFF000000u | static_cast<pixel_t>(i) | static_cast<pixel_t>(i) << 16;
}

// Six rooms side by side, 256 units each; the player starts in room 0.
mirel_plan_t Rooms()
{
    mirel_plan_t plan;
    for (int i = 0; i < 6; ++i)
    {
        plan.rooms.push_back({i * 256, 0, (i + 1) * 256, 256, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    }
    mirel_thing_t start;
    start.x = 128;
    start.y = 128;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

event_t Key(evtype_t type, int key)
{
    return event_t{type, key, 0, 0, 0, 0};
}

class MirelAutomapPlay : public ::testing::Test
{
protected:
    TempDir dir;
    test_frame_t *frame = nullptr;

    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Rooms())}}), dir.file("am.wad"));
        AM_Init();
        SetMirelScreen(1);
        vid_truecolor = 1;
        frame = new test_frame_t;
        for (int i = 0; i < SCREENWIDTH; ++i)
        {
            flipscreenwidth[i] = i;
        }
        SetUpMirelLevel(1);
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = Entry(i);
        }
        gamestate = GS_LEVEL;
        msg_show = 1;
        viewx = players[0].mo->x;
        viewy = players[0].mo->y;
        viewangle = players[0].mo->angle;
        AM_Stop();
        am_followplayer = 1;
        am_grid = 0;
        frontu_cheating = 0;
        automap_rotate = 0;
        automap_overlay = 0;
        automap_smooth = 0;
        automap_textured_bg = 0;
        automap_mouse_pan = 0;
        automap_mini = 0;
        gp_flip_levels = 0;
        widget_levelname = 1;
        widget_totaltime = 1;
        AM_ClearMarks();
        for (int i = 0; i < numlines; ++i)
        {
            lines[i].flags |= ML_MAPPED;
        }
        // The map keeps its zoom and place while the level number stays
        // the same: each test's level is a new one, seen as after a level
        // change.
        AM_LevelInit(0);
        mini_lastlevel = -1;
    }
    void TearDown() override
    {
        AM_Stop();
        gamekeydown[key_speed] = 0;
        gp_flip_levels = 0;
        automap_smooth = 1;
        automap_textured_bg = 1;
        vid_truecolor = 0;
        delete frame;
    }
    bool Send(evtype_t type, int key)
    {
        const event_t ev = Key(type, key);
        return AM_Responder(&ev);
    }
    void Open()
    {
        ASSERT_TRUE(Send(ev_keydown, key_map_toggle));
        ASSERT_EQ(automapactive, 1);
    }
    std::string Message() const { return players[0].message; }
    pixel_t At(int x, int y) const { return frame->pixels[static_cast<size_t>(x) * SCREENHEIGHT + y]; }
    void Clear()
    {
        std::fill(frame->pixels.begin(), frame->pixels.end(), 0);
    }
    // The map line (x, 0)..(x, 256) of a room border: its frame column and
    // the middle row.
    pixel_t BorderPixel(int x) const { return At(CXMTOF(x * U), CYMTOF(128 * U)); }
    // A window of the whole level that stays put, with the level's edges
    // clear of the frame's faded border and its middle border clear of the
    // centre crosshair.
    void WholeLevel()
    {
        am_followplayer = 0;
        scale_mtof = static_cast<int32_t>(int64_t(min_scale_mtof) * 3 / 4);
        scale_ftom = FixedDiv(65536, scale_mtof);
        m_w = FTOM(f_w);
        m_h = FTOM(f_h);
        m_x = (min_x + max_x) / 2 - m_w / 2 + 32 * U;
        m_y = (min_y + max_y) / 2 - m_h / 2;
        m_x2 = m_x + m_w;
        m_y2 = m_y + m_h;
    }
};

TEST_F(MirelAutomapPlay, KeysAndTheStateTheyChange)
{
    // Closed: only the toggle and minimap keys are taken.
    key_map_mini = 'n';
    EXPECT_FALSE(Send(ev_keydown, 'q'));
    EXPECT_TRUE(Send(ev_keydown, 'n'));
    EXPECT_EQ(automap_mini, 1);
    SB_state = 0;
    Open();
    EXPECT_EQ(SB_state, -1);
    EXPECT_FALSE(Send(ev_keydown, 'n')) << "the minimap key is passed on while the map is open";
    EXPECT_EQ(automap_mini, 1);

    const struct
    {
        int key;
        bool taken;
        const char *message;  // null: unchanged
        int *flag;
        int value;
    } cases[] = {
        {KEY_RIGHTARROW, false, nullptr, &am_followplayer, 1},  // following: the player moves instead
        {'f', true, "FOLLOW MODE OFF", &am_followplayer, 0},
        {'g', true, "GRID ON", &am_grid, 1},
        {'r', true, "ROTATE MODE ON", &automap_rotate, 1},
        {'r', true, "ROTATE MODE OFF", &automap_rotate, 0},
        {'o', true, "OVERLAY MODE ON", &automap_overlay, 1},
        {'o', true, "OVERLAY MODE OFF", &automap_overlay, 0},
        {'c', false, nullptr, &markpointnum, 0},  // no marks: passed on
        {'m', true, "MARKED SPOT 0", &markpointnum, 1},
        {'m', true, "MARKED SPOT 1", &markpointnum, 2},
        {'c', true, "CLEARED SPOT 1", &markpointnum, 1},
        {'f', true, "FOLLOW MODE ON", &am_followplayer, 1},
        {'q', false, nullptr, &am_followplayer, 1},
    };
    for (const auto &c : cases)
    {
        players[0].message[0] = '\0';
        EXPECT_EQ(Send(ev_keydown, c.key), c.taken) << c.key;
        EXPECT_EQ(Message(), c.message ? c.message : "") << c.key;
        EXPECT_EQ(*c.flag, c.value) << c.key;
    }
    key_map_mousepan = 'p';
    EXPECT_TRUE(Send(ev_keydown, 'p'));
    EXPECT_EQ(Message(), "MOUSE PANNING MODE ON");
    automap_mouse_pan = 0;
    key_map_mousepan = 0;

    // Overlay mode switches the smoothed colours to the overlay table.
    automap_textured_bg = 1;
    Send(ev_keydown, 'o');
    EXPECT_EQ(antialias, antialias_overlay);
    Send(ev_keydown, 'o');
    EXPECT_EQ(antialias, antialias_normal);

    // The run key clears every mark at once.
    Send(ev_keydown, 'm');
    gamekeydown[key_speed] = 1;
    EXPECT_TRUE(Send(ev_keydown, 'c'));
    EXPECT_EQ(Message(), "ALL MARKS CLEARED");
    EXPECT_EQ(markpointnum, 0);
    gamekeydown[key_speed] = 0;

    // The toggle closes it and leaves full zoom.
    Send(ev_keydown, '0');
    EXPECT_EQ(bigstate, 1);
    SB_state = 0;
    EXPECT_TRUE(Send(ev_keydown, KEY_TAB));
    EXPECT_EQ(automapactive, 0);
    EXPECT_EQ(bigstate, 0);
    EXPECT_EQ(SB_state, -1);
    key_map_mini = 0;
    automap_mini = 0;
}

TEST_F(MirelAutomapPlay, KeyPanFollowsTheMirrorAndStopsOnRelease)
{
    for (const int flip : {0, 1})
    {
        gp_flip_levels = flip;
        Open();
        Send(ev_keydown, 'f');  // stop following
        const int64_t x0 = m_x;
        const int64_t y0 = m_y;
        EXPECT_TRUE(Send(ev_keydown, KEY_RIGHTARROW));
        EXPECT_TRUE(Send(ev_keydown, KEY_UPARROW));
        AM_UpdateWindow();
        const int64_t step = FTOM(4);
        EXPECT_EQ(m_x - x0, flip ? -step : step) << flip;
        EXPECT_EQ(m_y - y0, step) << flip;
        EXPECT_FALSE(Send(ev_keyup, KEY_RIGHTARROW));
        EXPECT_FALSE(Send(ev_keyup, KEY_UPARROW));
        const int64_t x1 = m_x;
        AM_UpdateWindow();
        EXPECT_EQ(m_x, x1) << "released";
        EXPECT_EQ(m_x2, m_x + m_w);
        Send(ev_keydown, 'f');
        Send(ev_keydown, KEY_TAB);
    }
}

TEST_F(MirelAutomapPlay, ZoomByKeyAndWheelWithinTheLimits)
{
    Open();
    const int32_t s0 = scale_mtof;
    Send(ev_keydown, '=');
    AM_UpdateWindow();
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t(s0) * 68157) >> 16));
    EXPECT_EQ(m_w, FTOM(f_w));
    Send(ev_keyup, '=');
    const int32_t s1 = scale_mtof;
    AM_UpdateWindow();
    EXPECT_EQ(scale_mtof, s1) << "released";

    // With the run key the step is larger; held long enough it stops at
    // the closest scale.
    gamekeydown[key_speed] = 1;
    Send(ev_keydown, '=');
    AM_UpdateWindow();
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t(s1) * 70778) >> 16));
    for (int i = 0; i < 200; ++i)
    {
        AM_UpdateWindow();
    }
    EXPECT_EQ(scale_mtof, max_scale_mtof);
    Send(ev_keyup, '=');
    gamekeydown[key_speed] = 0;

    // A wheel step applies once.
    event_t wheel = {ev_mouse, 16, 0, 0, 0, 0};
    EXPECT_TRUE(AM_Responder(&wheel));
    const int32_t s2 = scale_mtof;
    AM_UpdateWindow();
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t(s2) * 60681) >> 16));
    AM_UpdateWindow();
    EXPECT_EQ(scale_mtof, static_cast<int32_t>((int64_t(s2) * 60681) >> 16));
}

TEST_F(MirelAutomapPlay, MousePanMovesWholePixelsAndStaysOnTheLevel)
{
    Open();
    event_t motion = {ev_mouse, 0, 32, -32, 0, 0};
    EXPECT_FALSE(AM_Responder(&motion)) << "following: the mouse turns the player";
    Send(ev_keydown, 'f');
    EXPECT_FALSE(AM_Responder(&motion)) << "mouse panning off";
    automap_mouse_pan = 1;
    mouseSensitivity = 5;
    mouse_sensitivity_y = 5;
    for (const int flip : {0, 1})
    {
        gp_flip_levels = flip;
        const int64_t x0 = m_x, y0 = m_y;
        EXPECT_TRUE(AM_Responder(&motion));  // 32 x 5 / 32: 5 pixels each way
        AM_UpdateWindow();
        EXPECT_EQ(m_x - x0, flip ? -FTOM(5) : FTOM(5)) << flip;
        EXPECT_EQ(m_y - y0, -FTOM(5)) << flip;
        AM_UpdateWindow();
        EXPECT_EQ(m_x - x0, flip ? -FTOM(5) : FTOM(5)) << "moved once";
    }
    gp_flip_levels = 0;
    // A long pan stops with the window centre at the level's edge (to a
    // few pixels: the step is cut in whole pixels).
    motion.data2 = 100000;
    motion.data3 = 0;
    AM_Responder(&motion);
    AM_UpdateWindow();
    EXPECT_LE(std::abs(m_x + m_w / 2 - max_x), FTOM(4));
    automap_mouse_pan = 0;
}

TEST_F(MirelAutomapPlay, PointsTurnAboutTheCentreAndSqueezeInTheSquareAspect)
{
    mapcenter = {1000 * U, 1000 * U};
    automap_rotate = 1;
    am_followplayer = 1;
    viewangle = 0;  // the map turns a quarter: east becomes north
    mappoint_t p = {1010 * U, 1000 * U};
    AM_transformPoint(&p);
    EXPECT_NEAR(static_cast<double>(p.x), 1000.0 * U, 64);  // the tables' rounding
    EXPECT_NEAR(static_cast<double>(p.y), 1010.0 * U, 64);
    automap_rotate = 0;
    const int old_correct = vid_aspect_ratio_correct;
    vid_aspect_ratio_correct = 1;
    automap_square = 1;
    p = {1010 * U, 1060 * U};
    AM_transformPoint(&p);
    EXPECT_EQ(p.x, 1010 * U);
    EXPECT_EQ(p.y, 1050 * U);
    automap_square = 0;
    vid_aspect_ratio_correct = old_correct;
}

TEST_F(MirelAutomapPlay, FullZoomReturnsToTheSavedWindowOrThePlayer)
{
    Open();
    Send(ev_keydown, 'f');
    m_x += 100 * U;
    const int64_t x = m_x, y = m_y, w = m_w, h = m_h;
    Send(ev_keydown, '0');
    EXPECT_EQ(scale_mtof, min_scale_mtof);
    EXPECT_EQ(m_x + m_w / 2, x + w / 2) << "the centre stays";
    Send(ev_keydown, '0');
    EXPECT_EQ(m_x, x);
    EXPECT_EQ(m_y, y);
    EXPECT_EQ(m_w, w);
    EXPECT_EQ(m_h, h);
    EXPECT_EQ(scale_mtof, FixedDiv(f_w << 16, static_cast<fixed_t>(w)));

    // Following: back onto the player.
    Send(ev_keydown, 'f');
    Send(ev_keydown, '0');
    Send(ev_keydown, '0');
    EXPECT_EQ(m_x, (players[0].mo->x >> 4) - m_w / 2);
    EXPECT_EQ(m_y, (players[0].mo->y >> 4) - m_h / 2);
}

TEST_F(MirelAutomapPlay, HighlightCyclesSectorLineClearedAndRestartsAfterAMove)
{
    // Room 0 (tag 5) and every line with first argument 5 get connectors.
    sectors[0].tag = 5;
    sectors[2].tag = 5;
    int tagged_lines = 0;
    for (int i = 0; i < numlines; ++i)
    {
        if (lines[i].frontsector == &sectors[3] || lines[i].backsector == &sectors[3])
        {
            lines[i].args[0] = 5;
            ++tagged_lines;
        }
    }
    ASSERT_GT(tagged_lines, 0);
    Open();
    Send(ev_keydown, 'f');
    // The centre a little left of room 0's right wall.
    m_x = 240 * U - m_w / 2;
    m_y = 128 * U - m_h / 2;

    EXPECT_TRUE(Send(ev_keydown, 'h'));
    EXPECT_EQ(Message(), "HIGHLIGHT SECTOR 0, TAG 5");
    EXPECT_EQ(highlight.links.count, tagged_lines);

    Send(ev_keydown, 'h');
    ASSERT_NE(highlight.line, nullptr);
    EXPECT_EQ(highlight.line->vertex1->x, 256 * FRACUNIT) << "the nearest line is the right wall";
    const int index = static_cast<int>(highlight.line - lines);
    EXPECT_EQ(Message(), "HIGHLIGHT LINE " + std::to_string(index) + ", TAG 0");
    EXPECT_EQ(highlight.links.count, 0) << "tag 0: no connectors";

    Send(ev_keydown, 'h');
    EXPECT_EQ(Message(), "HIGHLIGHT CLEARED");
    Send(ev_keydown, 'h');
    EXPECT_EQ(Message(), "HIGHLIGHT SECTOR 0, TAG 5");

    // A line with a tag joins the sectors of that tag.
    Send(ev_keydown, 'h');
    highlight.line->args[0] = 5;
    Send(ev_keydown, 'h');  // cleared
    m_x += 300 * U;         // into room 1: a new selection
    Send(ev_keydown, 'h');
    EXPECT_EQ(Message(), "HIGHLIGHT SECTOR 2, TAG 5");
}

uint64_t fake_counter;
uint64_t FakeCounter()
{
    return fake_counter;
}
uint64_t FakeFrequency()
{
    return 1000;  // milliseconds
}
uint32_t FakeTicks()
{
    return 0;
}

TEST_F(MirelAutomapPlay, GamepadToggleIsPassedOnAndWaitsFiveTics)
{
    static const timer_source_t source = {FakeCounter, FakeFrequency, FakeTicks};
    fake_counter = 1000;
    I_SetTimerSource(&source);
    I_GetTime();
    fake_counter += 10000;  // 350 tics
    event_t pad = {ev_joystick, 1 << joybautomap, 0, 0, 0, 0};
    SB_state = 0;
    EXPECT_FALSE(AM_Responder(&pad));
    EXPECT_EQ(automapactive, 1);
    EXPECT_EQ(SB_state, -1);
    fake_counter += 143;  // 5 tics
    AM_Responder(&pad);
    EXPECT_EQ(automapactive, 1) << "five tics after the last toggle";
    fake_counter += 29;  // the sixth
    AM_Responder(&pad);
    EXPECT_EQ(automapactive, 0);
    pad.data1 = 1 << (joybautomap + 1);
    fake_counter += 1000;
    EXPECT_FALSE(AM_Responder(&pad));
    EXPECT_EQ(automapactive, 0) << "another button";
    I_SetTimerSource(nullptr);
}

TEST_F(MirelAutomapPlay, SavedStateIsPutBack)
{
    Open();
    Send(ev_keydown, 'f');
    Send(ev_keydown, 'g');
    for (int i = 0; i < 20; ++i)
    {
        m_x += U;
        Send(ev_keydown, 'm');
    }
    am_savestate_t saved;
    AM_SaveState(&saved);
    std::vector<mappoint_t> marks(saved.marks, saved.marks + saved.markcount);
    saved.marks = marks.data();
    const int32_t scale = scale_mtof;

    Send(ev_keydown, KEY_TAB);
    am_followplayer = 1;
    am_grid = 0;
    AM_ClearMarks();
    scale_mtof = 1234;

    AM_RestoreState(&saved);
    EXPECT_EQ(automapactive, 1);
    EXPECT_EQ(am_followplayer, 0);
    EXPECT_EQ(am_grid, 1);
    EXPECT_EQ(scale_mtof, scale);
    EXPECT_EQ(scale_ftom, FixedDiv(65536, scale));
    ASSERT_EQ(markpointnum, 20);
    EXPECT_EQ(markpoints[19].x, marks[19].x);

    // Bad records: a negative mark count is none; a scale of 0 is clamped.
    saved.markcount = -3;
    saved.scale_mtof = 0;
    saved.active = 0;
    AM_RestoreState(&saved);
    EXPECT_EQ(markpointnum, 0);
    EXPECT_EQ(automapactive, 0);
    AM_Start();
    EXPECT_EQ(scale_mtof, max_scale_mtof);
}

// ---- Drawing ----

TEST_F(MirelAutomapPlay, LineColourRulesAndRevealLevels)
{
    // Borders at x = 256 .. 1280 between rooms 0..5; the outer walls are
    // one-sided.
    sectors[1].floorheight = 16 * FRACUNIT;   // 256: floors differ
    sectors[2].floorheight = 16 * FRACUNIT;   // 512: ceilings differ
    sectors[2].ceilingheight = 96 * FRACUNIT;
    sectors[3].floorheight = 16 * FRACUNIT;   // 768: both equal
    sectors[3].ceilingheight = 96 * FRACUNIT;
    sectors[4].floorheight = 16 * FRACUNIT;
    sectors[4].ceilingheight = 96 * FRACUNIT;
    sectors[5].floorheight = 16 * FRACUNIT;
    sectors[5].ceilingheight = 96 * FRACUNIT;
    std::map<int, line_t *> border;
    for (int i = 0; i < numlines; ++i)
    {
        if (lines[i].backsector != nullptr)
        {
            border[lines[i].vertex1->x >> FRACBITS] = &lines[i];
        }
    }
    ASSERT_EQ(border.size(), 5u);
    border[1024]->special = 70;  // teleport
    border[1280 - 256]->flags |= ML_SECRET;  // the secret flag wins over the special
    border[1024]->flags &= ~ML_SECRET;
    // Specials by kind on their own: locked door and exit at 768 in turn.
    const struct
    {
        int reveal;
        int special;
        int colours[5];  // palette entries at 256, 512, 768, 1024, 1280 (-1 none)
        int one_sided;
    } cases[] = {
        {0, 0, {96, 107, -1, 159, -1}, 83},
        {1, 0, {96, 107, 40, 159, -1}, 83},
        // Smoothed, without the parchment: the overlay table.
        {0, 13, {93, 107, 201, 159, -1}, 86},
        {0, 74, {96, 107, 177, 159, -1}, 83},
    };
    border[1280]->flags |= ML_SECRET;
    AM_Start();
    for (const auto &c : cases)
    {
        frontu_cheating = c.reveal;
        border[768]->special = static_cast<uint8_t>(c.special);
        automap_smooth = c.special == 13;  // 198 goes through the smoothed table
        WholeLevel();
        Clear();
        AM_Drawer();
        const int xs[5] = {256, 512, 768, 1024, 1280};
        for (int k = 0; k < 5; ++k)
        {
            const pixel_t got = BorderPixel(xs[k]);
            if (xs[k] == 1280)
            {
                // The secret border: 96 at reveal 0, black (0) when revealed.
                EXPECT_EQ(got, c.reveal ? Entry(0) : Entry(c.one_sided)) << xs[k];
                continue;
            }
            EXPECT_EQ(got, c.colours[k] < 0 ? 0u : Entry(c.colours[k])) << xs[k] << " special " << c.special;
        }
        // The outer wall at x = 0 is one-sided: 96.
        EXPECT_EQ(At(CXMTOF(0), CYMTOF(128 * U)), Entry(c.one_sided));
    }
    frontu_cheating = 0;

    // Unmapped lines: hidden, or colour 43 with the map power.
    for (int i = 0; i < numlines; ++i)
    {
        lines[i].flags &= ~ML_MAPPED;
    }
    border[1280]->flags &= ~ML_SECRET;
    Clear();
    AM_Drawer();
    EXPECT_EQ(BorderPixel(512), 0u);
    players[0].powers[pw_allmap] = 100;
    border[512]->flags |= ML_DONTDRAW;
    Clear();
    AM_Drawer();
    EXPECT_EQ(BorderPixel(256), Entry(43));
    EXPECT_EQ(BorderPixel(512), 0u) << "never drawn";
}

TEST_F(MirelAutomapPlay, RevealedThingsPlayerArrowAndMarks)
{
    AM_Start();
    WholeLevel();
    Clear();
    AM_Drawer();
    // The arrow in colour 32 around the player.
    const int px = CXMTOF(players[0].mo->x >> 4), py = CYMTOF(players[0].mo->y >> 4);
    int arrow = 0;
    for (int x = px - 6; x <= px + 6; ++x)
    {
        for (int y = py - 6; y <= py + 6; ++y)
        {
            arrow += At(x, y) == Entry(32);
        }
    }
    EXPECT_GT(arrow, 4);

    // Things: a living monster pulses, a dead one is 15, the mana kinds and
    // other pickups by their colours; at reveal level 2 only.
    mobj_t *things[5];
    const struct
    {
        int x;
        uint32_t flags;
        int health;
        int type;
        int colour;
    } cases[] = {
        {400, MF_COUNTKILL, 50, 0, -1},
        {600, MF_COUNTKILL, 0, 0, 15},
        {800, 0, 1, MT_MANA1, 159},
        {1000, MF_SPECIAL, 1, 0, 213},
        {1200, 0, 1, 0, 9},
    };
    for (int i = 0; i < 5; ++i)
    {
        things[i] = TestThing(cases[i].x, 128, 0, 40, 56, cases[i].flags);
        things[i]->health = cases[i].health;
        things[i]->type = cases[i].type;
        things[i]->angle = 0;
    }
    for (int level : {1, 2})
    {
        frontu_cheating = level;
        Clear();
        AM_Drawer();
        for (int i = 0; i < 5; ++i)
        {
            // The triangle, 40 units around the thing.
            const int colour = cases[i].colour < 0 ? qvgo_reds : cases[i].colour;
            int found = 0;
            for (int x = CXMTOF((cases[i].x - 40) * U) - 2; x <= CXMTOF((cases[i].x + 40) * U) + 2; ++x)
            {
                for (int y = CYMTOF(128 * U) - 8; y <= CYMTOF(128 * U) + 8; ++y)
                {
                    found += At(x, y) == Entry(colour);
                }
            }
            EXPECT_EQ(found > 0, level == 2) << cases[i].x << " reveal " << level;
        }
    }
    frontu_cheating = 0;

    // Marks 0..10: mark 10 draws two digits 4 pixels apart, right to left.
    // Each digit picture is found by its colour (the red translation of
    // the sample digits) somewhere near its mark.
    for (int i = 0; i <= 10; ++i)
    {
        m_x = (200 + i * 120) * U - m_w / 2;
        Send(ev_keydown, 'm');
    }
    WholeLevel();
    ASSERT_EQ(markpointnum, 11);
    Clear();
    AM_drawMarks();
    auto drawn_columns = [&](int x0, int x1) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
        {
            for (int y = 0; y < f_h; ++y)
            {
                if (At(x, y) != 0u)
                {
                    ++n;
                    break;
                }
            }
        }
        return n;
    };
    // The leftmost drawn column near a mark, relative to the mark.
    auto leftmost = [&](int m) {
        for (int x = m - 12; x <= m + 6; ++x)
        {
            if (drawn_columns(x, x) > 0)
            {
                return x - m;
            }
        }
        return 99;
    };
    const int m10 = CXMTOF((200 + 10 * 120) * U);
    const int m9 = CXMTOF((200 + 9 * 120) * U);
    ASSERT_NE(leftmost(m9), 99);
    EXPECT_EQ(leftmost(m10), leftmost(m9) - 4) << "two digits, the first 4 pixels left";
    // A mark slot with x = -1 is empty.
    markpoints[9].x = -1;
    Clear();
    AM_drawMarks();
    EXPECT_EQ(drawn_columns(m9 - 3, m9 + 1), 0);
}

TEST_F(MirelAutomapPlay, MinimapFrameShadingAndTheAutomapWindowUntouched)
{
    AM_Start();
    Send(ev_keydown, 'f');
    m_x += 100 * U;
    AM_Stop();
    AM_MiniDrawer();  // the first minimap frame of a level sets the level up
    const int64_t x = m_x, y = m_y, w = m_w;
    const int32_t s = scale_mtof;
    frontu_cheating = 1;  // the border at 256 units in colour 40

    const struct
    {
        int size;
        int shading;
    } cases[] = {{1, 13}, {4, 13}, {7, 0}, {4, 7}};
    for (const auto &c : cases)
    {
        automap_mini_size = c.size;
        automap_mini_shading = c.shading;
        std::fill(frame->pixels.begin(), frame->pixels.end(), 0xFF808080u);
        AM_MiniDrawer();
        const int pw = (48 + (c.size - 1) * 8), ph = (36 + (c.size - 1) * 8);
        const int left = 320 - pw;
        const int top = 10;
        // Outside the rectangle nothing changed.
        EXPECT_EQ(At(left - 1, top + 5), 0xFF808080u) << c.size;
        EXPECT_EQ(At(left + 5, top - 1), 0xFF808080u) << c.size;
        EXPECT_EQ(At(left + 5, top + ph), 0xFF808080u) << c.size;
        // Inside: black, untouched or shaded (factor 112 for setting 7).
        const pixel_t corner = At(left, top + ph - 1);
        const pixel_t expect = c.shading == 13 ? 0u : c.shading == 0 ? 0xFF808080u : 0xFF383838u;
        EXPECT_EQ(corner, expect) << c.size << " " << c.shading;
        // The minimap's lines: the walls in its frame.
        int lines_drawn = 0;
        for (int px = left; px < left + pw; ++px)
        {
            for (int py = top; py < top + ph; ++py)
            {
                lines_drawn += At(px, py) == Entry(40);
            }
        }
        EXPECT_GT(lines_drawn, 0) << c.size;
    }
    EXPECT_EQ(m_x, x);
    EXPECT_EQ(m_y, y);
    EXPECT_EQ(m_w, w);
    EXPECT_EQ(scale_mtof, s);
    EXPECT_EQ(f_w, 320);
    EXPECT_EQ(drawing_minimap, 0);
    EXPECT_EQ(automap_overlay, 0);
    frontu_cheating = 0;
}

TEST_F(MirelAutomapPlay, MinimapSetsUpANewLevelItself)
{
    mini_lastlevel = -1;
    scale_mtof = 0;
    scale_ftom = 0;
    automap_mini_shading = 13;
    Clear();
    AM_MiniDrawer();
    EXPECT_GT(scale_mtof, 0);
    EXPECT_EQ(mini_lastlevel, 1);
    EXPECT_EQ(automapactive, 0);
}

// ---- In the game ----

TEST_F(MirelAutomapPlay, TheGameOpensTheMapAndTheFrameDisplayDrawsIt)
{
    wipegamestate = GS_LEVEL;
    gametic = 1;
    vid_screenwipe = 0;
    nodrawers = 0;
    widget_enable = 0;
    dp_screen_size = 13;
    SB_Init();  // the full map brings the status bar back
    automap_textured_bg = 1;
    const event_t tab = Key(ev_keydown, KEY_TAB);
    QX_Responder(&tab);
    ASSERT_EQ(automapactive, 1);
    Clear();
    D_Display();
    // The parchment fills the map area; the walls of the start room lie on it.
    std::set<pixel_t> page;
    for (int i = 0; i < 320 * 158; ++i)
    {
        page.insert(Entry(maplump[i]));
    }
    int parchment = 0, walls = 0;
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < f_h; ++y)
        {
            const pixel_t p = At(x, y);
            parchment += page.count(p) != 0;
            walls += p == Entry(83);
        }
    }
    EXPECT_GT(parchment, SCREENWIDTH * f_h / 2);
    EXPECT_GT(walls, 20);
    // The minimap while the map is closed.
    QX_Responder(&tab);
    ASSERT_EQ(automapactive, 0);
    automap_mini = 1;
    automap_mini_shading = 13;
    std::fill(frame->pixels.begin(), frame->pixels.end(), 0xFF123456u);
    D_Display();
    EXPECT_EQ(At(SCREENWIDTH - 1, 10 * vid_resolution), 0u) << "the minimap's black frame";
    automap_mini = 0;
}

} // namespace
