// Renderer view state and the set-up of each frame: the eye placed between
// tics, the frame's stages in order, and the clean-screenshot hook.
// Depends on: fixed point and the angle tables, the shared plane geometry, the
// level, the renderer's stages, the game core's globals, the frame mark
// (v_frame), the options as the frame being drawn sees them (r_drawopts).

#include "r_main.h"

#include <algorithm>
#include <cstring>

#include "am_map.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_shot.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_spec.h"
#include "r_bsp.h"
#include "r_draw.h"
#include "r_drawopts.h"
#include "r_masked.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_things.h"
#include "st_stuff.h"
#include "v_frame.h"
#include "v_pproc.h"

// Turns a player or the spectator camera into one finished view. R_RenderPlayerView drives it:
// SetupFrame fills the shared view globals, ClearFrame empties the per-column clip state and the
// draw lists, and the BSP walk, planes, masked phase, weapon and effects then read both. Between
// tics, positions, angles and scrolling wall textures are blended by fractionaltic from the old
// values to the new. The order matters, since each stage uses what the earlier ones left in these
// globals.
int vis_fake_contrast = 1;

// ---- Frame set-up ----

player_t *viewplayer;
fixed_t viewz;
angle_t viewangle;
fixed_t viewsin;
fixed_t viewcos;
int extralight;
lighttable_t *fixedcolormap;
lighttable_t **walllights;

fixed_t XOM_camera_oldx;
fixed_t XOM_camera_oldy;
fixed_t XOM_camera_oldz;
angle_t XOM_camera_oldang;

mkrender_t MKRender;

// old + (new - old) * fractionaltic in 16.16, the product in 64 bits.
static fixed_t LerpFixed(fixed_t from, fixed_t to)
{
    // The difference is taken in 64 bits because two far-apart coordinates can differ by more than
    // 32 bits hold. Halfway (0x8000) from 0x10000 to 0x30000, d is 0x20000, the step 0x10000 and
    // the result 0x20000.
    const int64_t d = static_cast<int64_t>(to) - from;
    return static_cast<fixed_t>(static_cast<uint32_t>(from)
                                + static_cast<uint32_t>((d * fractionaltic) >> 16));
}

angle_t LerpAngle(angle_t oldangle, angle_t newangle)
{
    if (newangle == oldangle)
    {
        return newangle;
    }
    const double f = fractionaltic / 65536.0;
    if (newangle > oldangle)
    {
        const angle_t d = newangle - oldangle;
        if (d <= 0xBFFFFFFFu)
        {
            return oldangle + static_cast<angle_t>(static_cast<int64_t>(d * f));
        }
        return oldangle - static_cast<angle_t>(static_cast<int64_t>((oldangle - newangle) * f));
    }
    const angle_t d = oldangle - newangle;
    // Turning from 0xF0000000 to 0x10000000 gives d = 0xE0000000, above the limit, so the last
    // return is used: the wrapped difference is 0x20000000, and halfway the angle is 0xF0000000 +
    // 0x10000000, which wraps to 0.
    if (d <= 0xBFFFFFFFu)
    {
        return oldangle - static_cast<angle_t>(static_cast<int64_t>(d * f));
    }
    return oldangle + static_cast<angle_t>(static_cast<int64_t>((newangle - oldangle) * f));
}

bool R_InterpolateFrames()
{
    return frame_uncapped_fps() && !timingdemo;
}

static void SetupFrame(player_t *player)
{
    viewplayer = player;
    const mobj_t *mo = player->mobj;
    int pitchsource;
    // Kept before the clamp further down, so the old look value stored for the next frame is the
    // unclamped one.
    const int camera_lookdir = XOM_camera_lookdir;

    if (xom_spectating)
    {
        if (R_InterpolateFrames())
        {
            viewx = LerpFixed(XOM_camera_oldx, XOM_camera_x);
            viewy = LerpFixed(XOM_camera_oldy, XOM_camera_y);
            viewz = LerpFixed(XOM_camera_oldz, XOM_camera_z);
            viewangle = LerpAngle(XOM_camera_oldang, XOM_camera_ang);
            pitchsource = LerpFixed(XOM_camera_oldlookdir, XOM_camera_lookdir);
        }
        else
        {
            viewx = XOM_camera_x;
            viewy = XOM_camera_y;
            viewz = XOM_camera_z;
            viewangle = XOM_camera_ang;
            pitchsource = XOM_camera_lookdir;
        }
    }
    else if (R_InterpolateFrames() && leveltime > 1 && mo->interp_state == 1 && realleveltime > oldleveltime)
    {
        viewx = LerpFixed(mo->old_x, mo->x);
        viewy = LerpFixed(mo->old_y, mo->y);
        viewz = LerpFixed(player->old_view_z, player->view_z);
        pitchsource = player->old_look_dir
                      + static_cast<int>((player->look_dir - player->old_look_dir) * (fractionaltic / 65536.0));
        // Only the console player's own live view, outside demos and net games and with no
        // reaction time left, takes the local turn at once. Other views blend the angles of the
        // last two tics.
        if (player == &players[consoleplayer] && player->player_state != PST_DEAD && !demoplayback
            && !demorecording && !netgame && mo->reaction_time == 0)
        {
            // localview.angle goes in unblended, so turning shows without waiting for a tic. Only
            // the tic part is smoothed: as the blend nears ticangle the two cancel, leaving
            // mo->angle + localview.angle.
            viewangle = mo->angle + localview.angle - localview.ticangle
                        + LerpAngle(localview.oldticangle, localview.ticangle) + viewangleoffset;
        }
        else
        {
            viewangle = LerpAngle(mo->old_angle, mo->angle) + viewangleoffset;
        }
    }
    else
    {
        // Without a usable pair of tics, as at the start of a level or when no new tic has run,
        // the view is the current state unblended.
        viewx = mo->x;
        viewy = mo->y;
        viewz = player->view_z;
        viewangle = mo->angle + viewangleoffset;
        pitchsource = player->look_dir;
    }

    // Stored whether or not the camera is in use, so a spectating frame blends from the view last
    // drawn, and the first one starts at the player's eye.
    XOM_camera_oldx = viewx;
    XOM_camera_oldy = viewy;
    XOM_camera_oldz = viewz;
    XOM_camera_oldang = viewangle;
    XOM_camera_oldlookdir = camera_lookdir;
    XOM_camera_lookdir = std::clamp(XOM_camera_lookdir, -880, 720);

    extralight = dp_level_brightness + player->extra_light;

    // Look values are eighths of a pitch step, so the camera limits -880 and 720 match -110 and
    // 90. The clamp also keeps the yslopes index below within 0 .. 200.
    const int pitch = std::clamp(pitchsource / 8, -LOOKDIRMIN, LOOKDIRMAX);
    // Pitch moves the horizon, scaled by window size up to 11. With viewheight 400, resolution 2,
    // pitch 40 and size 10 it is 200 + 2 * 40 * 10 / 10 = 280.
    const int newcentery = viewheight / 2 + vid_resolution * pitch * std::min(dp_screen_size, 11) / 10;
    if (newcentery != centery)
    {
        centery = newcentery;
        centeryfrac = centery << FRACBITS;
        yslope = yslopes[pitch + LOOKDIRMIN];
    }

    viewsin = finesine[viewangle >> ANGLETOFINESHIFT];
    viewcos = finecosine[viewangle >> ANGLETOFINESHIFT];

    if (player->fixed_colormap != 0 && colormaps != nullptr)
    {
        fixedcolormap = colormaps + static_cast<size_t>(player->fixed_colormap) * (NUMCOLORMAPS / 32) * 256;
        walllights = scalelightfixed;
        // Every scale step gets the same row, so walls keep one brightness at any distance.
        for (int i = 0; i < MAXLIGHTSCALE; ++i)
        {
            scalelightfixed[i] = fixedcolormap;
        }
    }
    else
    {
        fixedcolormap = nullptr;
    }
    ++validcount;
}

static void ClearFrame()
{
    std::memset(solidcol, 0, sizeof(solidcol));
    ds_p = drawsegs;
    for (int x = 0; x < viewwidth; ++x)
    {
        // The clips are exclusive bounds: viewheight and -1 leave rows 0 .. viewheight - 1 open in
        // each column.
        floorclip[x] = viewheight;
        ceilingclip[x] = -1;
    }
    lastopening = openings;
    R_ClearPlanes();
    R_ClearWallQueue();
    planecolorbank = 0;
    R_ClearSprites();
}

static void ScrollWallsBetweenTics()
{
    if (xom_freeze || !R_InterpolateFrames() || realleveltime <= oldleveltime)
    {
        return;
    }
    for (int i = 0; i < numlinespecials; ++i)
    {
        const line_t *line = linespeciallist[i];
        if (line->side_num[0] == 0xFFFF)
        {
            continue;
        }
        side_t *side = &sides[line->side_num[0]];
        if (line->special == 48)
        {
            // Computed afresh from scroll_offset, so the fraction never piles up over frames.
            // Halfway through a tic, an offset of 0x50000 shows as 0x58000 here and as 0x48000 for
            // special 85.
            side->texture_offset = static_cast<fixed_t>(static_cast<uint32_t>(side->scroll_offset)
                                                        + static_cast<uint32_t>(fractionaltic));
        }
        else if (line->special == 85)
        {
            side->texture_offset = static_cast<fixed_t>(static_cast<uint32_t>(side->scroll_offset)
                                                        - static_cast<uint32_t>(fractionaltic));
        }
    }
}

void R_RenderPlayerView(player_t *player)
{
    // The network steps between the phases may handle keys and menu rows
    // that change the view: those wait for the next frame (v_frame.h).
    const v_frame_mark_t frame;
    MKRender = {};
    R_ForgetLitColumns();
    SetupFrame(player);

    if (V_PProc_ViewStart(viewwindowx, viewwindowy, scaledviewwidth, viewheight))
    {
        st_fullupdate = 1;
    }
    ClearFrame();

    // A full-screen automap still needs the BSP walk, but the frame ends there, without planes,
    // sprites, weapon or view effects.
    if (automapactive && !automap_overlay)
    {
        R_StartWallDrain(false);
        R_RenderBSPNode(numnodes - 1);
        R_EndWallDrain();
        return;
    }
    if (!singletics)
    {
        NetUpdate();
    }
    ScrollWallsBetweenTics();

    R_StartWallDrain(true);
    R_RenderBSPNode(numnodes - 1);
    R_EndWallDrain();
    R_ProjectNearbySprites();
    if (!singletics)
    {
        NetUpdate();
    }
    // Read once the walk has finished; ClearFrame put lastopening back to the start, so the
    // difference is this frame's use.
    MKRender.openings = static_cast<int32_t>(lastopening - openings);

    R_DrawPlanes();
    if (!singletics)
    {
        NetUpdate();
    }
    const bool weapon = viewangleoffset == 0 && !xom_spectating && !cleanshot_pending;
    // The weapon goes over the masked phase in its bands unless the view
    // is smoothed between the two.
    R_DrawMasked(weapon && post_supersample == 0);
    if (post_supersample != 0)
    {
        // The weapon is drawn after the smoothing and so stays out of it. The argument is nonzero
        // only for sizes below 11, where the status bar stays on screen: 64 at resolution 2.
        V_PProc_SuperSample(dp_screen_size < 11 ? 32 * vid_resolution : 0);
        if (weapon)
        {
            R_DrawWeaponSprites();
        }
    }
    if (!singletics)
    {
        NetUpdate();
    }
    V_PProc_PlayerViewEffects();
}

void R_CleanShotHook()
{
    // The shot comes first, while the frame without HUD is still there. The size request takes
    // effect at a later frame, and clearing the flag lets the weapon be drawn again.
    V_ScreenShot();
    setblocks = dp_screen_size;
    setdetail = dp_detail_level;
    setsizeneeded = 1;
    cleanshot_pending = 0;
}
