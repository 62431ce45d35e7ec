// The frame driver of the Mirel view: the view point of the frame
// (interpolated between tics at an uncapped frame rate, the spectator
// camera, the earthquake shake, the horizon of the look direction), the
// per-frame clears, the smooth motion of polyobjects and scrolling walls
// between tics, and the phases of one frame in order: BSP walk, nearby
// sprites, planes and sky, sprites and masked walls, weapon sprites (the
// three after the walk in one hand-out of bands of columns) and the view's
// post-processing effects.
// Depends on: the players and map objects, the game clock and flow, the tic
// commands' local view and spectator camera, the world records, the renderer's
// phases (r_bsp, r_plane, r_segs, r_things), the thread pool (m_workers), the
// light tables, the post-processing effects, the status bar (redraw request,
// its edge over the view), the saved game's picture request, the cosmetic
// random stream, the automap state, the frame mark (v_frame), the options as
// the frame being drawn sees them (r_drawopts).

#include <algorithm>
#include <cmath>

#include "am_map.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "d_view.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_video.h"
#include "m_random.h"
#include "m_workers.h"
#include "mk_widgets.h"
#include "p_interp.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "r_bsp.h"
#include "r_drawopts.h"
#include "r_geom.h"
#include "r_light.h"
#include "r_litcolumn.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_things.h"
#include "sb_bar.h"
#include "v_frame.h"
#include "v_pproc.h"

fixed_t viewz;
angle_t viewangle;
fixed_t viewsin;
fixed_t viewcos;
player_t *viewplayer;
int extralight;
const lighttable_t *fixedcolormap;
fixed_t x_quake;
fixed_t y_quake;
int32_t quaketime;

static fixed_t Lerp(fixed_t o, fixed_t n)
{
    return o + static_cast<fixed_t>((static_cast<int64_t>(n - o) * fractionaltic) >> FRACBITS);
}

static angle_t LerpAngle(angle_t o, angle_t n)
{
    if (n == o)
    {
        return n;
    }
    const double f = fractionaltic / 65536.0;
    if (n > o)
    {
        return n - o < 0xC0000000u ? o + static_cast<angle_t>(static_cast<int64_t>((n - o) * f))
                                   : o - static_cast<angle_t>(static_cast<int64_t>((o - n) * f));
    }
    return o - n < 0xC0000000u ? o - static_cast<angle_t>(static_cast<int64_t>((o - n) * f))
                               : o + static_cast<angle_t>(static_cast<int64_t>((n - o) * f));
}

static bool ClockRuns()
{
    return realleveltime > oldleveltime;
}

void R_SetupFrame(player_t *player)
{
    viewplayer = player;
    const mobj_t *mo = player->mo;
    int pitch;

    if (xom_spectating)
    {
        const int32_t look = XOM_camera_lookdir;
        if (!frame_uncapped_fps())
        {
            viewx = XOM_camera_x;
            viewy = XOM_camera_y;
            viewz = XOM_camera_z;
            viewangle = XOM_camera_ang;
            pitch = look / 8;
        }
        else
        {
            viewx = Lerp(XOM_camera_oldx, XOM_camera_x);
            viewy = Lerp(XOM_camera_oldy, XOM_camera_y);
            viewz = Lerp(XOM_camera_oldz, XOM_camera_z);
            viewangle = LerpAngle(XOM_camera_oldang, XOM_camera_ang);
            pitch = (XOM_camera_oldlookdir +
                     static_cast<int32_t>((static_cast<int64_t>(look - XOM_camera_oldlookdir) * fractionaltic) >>
                                          FRACBITS)) /
                    8;
        }
    }
    else
    {
        const bool local = player == &players[consoleplayer] && player->player_state != PST_DEAD &&
                           !demoplayback && !demorecording && !netgame && mo->reaction_time == 0;
        const bool interpolate = frame_uncapped_fps() && leveltime > 1 && mo->interp == 1 && ClockRuns() && !do_wipe;
        if (!interpolate)
        {
            viewx = mo->x;
            viewy = mo->y;
            viewz = player->view_z;
            viewangle = mo->angle + viewangleoffset;
            pitch = local ? player->look_dir_fine / 8 : player->look_dir;
        }
        else
        {
            const double f = fractionaltic / 65536.0;
            viewx = Lerp(mo->old_x, mo->x);
            viewy = Lerp(mo->old_y, mo->y);
            viewz = Lerp(player->old_view_z, player->view_z);
            if (local)
            {
                viewangle = mo->angle + static_cast<angle_t>(localview.angleoffset) + viewangleoffset -
                            localview.angle + LerpAngle(localview.oldangle, localview.angle);
                pitch = (player->old_look_dir_fine +
                         static_cast<int>((player->look_dir_fine - player->old_look_dir_fine) * f)) /
                        8;
            }
            else
            {
                viewangle = LerpAngle(mo->old_angle, mo->angle) + viewangleoffset;
                pitch = player->old_look_dir + static_cast<int>((player->look_dir - player->old_look_dir) * f);
            }
        }
    }

    if (vid_fov > 90)
    {
        pitch = static_cast<int>(static_cast<float>(pitch) * fovdiff * fovdiff);
    }

    const int q = localQuakeHappening[displayplayer];
    if (q == 0)
    {
        quaketime = 0;
    }
    else if (!paused && !xom_freeze)
    {
        if (leveltime > quaketime)
        {
            const int r1 = M_Random();
            const int r2 = M_Random();
            x_quake = IntToFixed((r1 % (4 * q)) - 2 * q);
            y_quake = IntToFixed((r2 % (4 * q)) - 2 * q);
            if (a11y_quake_intensity < 20)
            {
                x_quake = static_cast<fixed_t>(x_quake * (a11y_quake_intensity * 0.05));
                y_quake = static_cast<fixed_t>(y_quake * (a11y_quake_intensity * 0.05));
            }
            quaketime = leveltime;
        }
        if (!frame_uncapped_fps())
        {
            viewx += x_quake;
            viewy += y_quake;
        }
        else
        {
            viewx += static_cast<fixed_t>((static_cast<int64_t>(x_quake) * fractionaltic) >> FRACBITS);
            viewy += static_cast<fixed_t>((static_cast<int64_t>(y_quake) * fractionaltic) >> FRACBITS);
        }
    }

    XOM_camera_oldx = viewx;
    XOM_camera_oldy = viewy;
    XOM_camera_oldz = viewz;
    XOM_camera_oldang = viewangle;
    XOM_camera_oldlookdir = XOM_camera_lookdir;
    XOM_camera_lookdir = std::clamp(XOM_camera_lookdir, -880, 720);

    extralight = dp_level_brightness + player->extra_light;

    pitch = std::clamp(pitch, -LOOKDIRMIN, LOOKDIRMAX);
    const int centre = viewheight / 2 + (vid_resolution * pitch * std::min(dp_screen_size, 11)) / 10;
    if (centre != centery)
    {
        centery = centre;
        centeryfrac = IntToFixed(centre);
        yslope = yslopes[pitch + LOOKDIRMIN];
    }

    viewsin = finesine[viewangle >> ANGLETOFINESHIFT];
    viewcos = finecosine[viewangle >> ANGLETOFINESHIFT];

    if (player->fixed_colormap != 0)
    {
        const int row = std::clamp(player->fixed_colormap * (NUMCOLORMAPS / 32), 0, NUMCOLORMAPS - 1);
        fixedcolormap = colormaps + static_cast<size_t>(row) * 256;
        for (int i = 0; i < MAXLIGHTSCALE; ++i)
        {
            scalelightfixed[i] = const_cast<lighttable_t *>(fixedcolormap);
        }
    }
    else
    {
        fixedcolormap = nullptr;
    }
    ++validcount;
}

struct viewbands_t
{
    int bands;
    bool bar;  // the status bar's edge put back over the view
};

// Columns of the view drawn after the walk, in the order one pass draws
// them: each column's pixels are its own, so the bands may run at once.
static void DrawViewBand(int part, int worker, void *ctx)
{
    const viewbands_t &job = *static_cast<const viewbands_t *>(ctx);
    const int x0 = R_BandStart(part, job.bands);
    const int x1 = R_BandStart(part + 1, job.bands) - 1;
    R_DrawPlaneBand(x0, x1, worker);
    R_DrawMaskedBand(x0, x1);
    if (job.bar)
    {
        // The screen columns of view columns x0 .. x1 (two each in low
        // detail, mirrored on a mirrored level).
        const int a = viewwindowx + flipviewwidth[x0 << detailshift];
        const int b = viewwindowx + flipviewwidth[((x1 + 1) << detailshift) - 1];
        SB_PutBackOverView(std::min(a, b), std::max(a, b));
    }
}

static void Net()
{
    if (!singletics)
    {
        NetUpdate();
    }
}

void R_RenderPlayerView(player_t *player)
{
    if (player == nullptr || player->mo == nullptr || I_VideoBuffer == nullptr)
    {
        return;
    }
    // The network steps between the phases may handle keys and menu rows
    // that change the view: those wait for the next frame (v_frame.h).
    const v_frame_mark_t frame;
    MKRender = mkrender_t{};
    R_ForgetLitColumns();
    R_SetupFrame(player);

    if (V_PProc_ViewStart(viewwindowx, viewwindowy, scaledviewwidth, viewheight))
    {
        SB_state = -1;
    }

    R_ClearClipSegs();
    R_ClearDrawSegs();
    R_ClearPlanes();
    R_ClearSprites();

    if (automapactive && !automap_overlay)
    {
        R_RenderBSPNodeRecursive(numnodes - 1, 1);
        return;
    }

    Net();

    if (frame_uncapped_fps() && !xom_freeze)
    {
        if (leveltime > oldleveltime)
        {
            P_InterpolatePolyobjs(fractionaltic, gametic);
        }
        if (realleveltime > oldleveltime)
        {
            P_InterpolateScrollingWalls(fractionaltic);
        }
    }

    const bool shaking = localQuakeHappening[displayplayer] != 0 && gamestate == GS_LEVEL;
    if (shaking)
    {
        player->mo->flags2 |= MF2_DONTDRAW;
    }
    // On several threads the helpers draw the walls during the walk.
    R_DeferWalls(R_DrawingThreads() > 1);
    R_RenderBSPNodeRecursive(numnodes - 1, 1);
    R_EndWallDrain();
    if (shaking)
    {
        player->mo->flags2 &= ~MF2_DONTDRAW;
    }
    Net();

    R_AddNearbySprites();
    Net();

    // The planes, the masked phase and the weapon share one hand-out of
    // bands; the weapon is drawn on its own after the smoothing effect.
    // The status bar's edge over the view is put back in the same bands
    // unless an effect, a clean screenshot or a saved game's picture needs
    // the view's own pixels there first.
    const bool weapon = viewangleoffset == 0 && !xom_spectating && !cleanshot_pending;
    R_PreparePlanes();
    R_PrepareMasked(weapon && !post_supersample);
    viewbands_t job{R_BandCount(), SB_PrepareViewPutBack(!post_supersample && !V_PProc_ViewEffectsOn() &&
                                                         !cleanshot_pending && !SavePreviewCache.capture)};
    if (R_PlaneWorkLeft() || R_MaskedWorkLeft() || job.bar)
    {
        M_RunParts(job.bands, DrawViewBand, &job);
    }
    R_FinishMasked();
    R_FinishPlanes();
    Net();

    if (post_supersample)
    {
        const bool bar = dp_screen_size < 11 || (automapactive && !automap_overlay);
        V_PProc_SuperSample(bar ? SBARHEIGHT * vid_resolution : 0);
        if (weapon)
        {
            R_DrawPlayerSprites();
        }
        Net();
    }

    V_PProc_PlayerViewEffects();
}
