// Automap drawing: the full map with its background or overlay shading,
// the minimap, and their layers (grid, walls coloured by scheme, highlight
// connectors, player arrows, things while revealed, the spectator's body,
// crosshair, marks) and the level name.
// Depends on: the automap's state, the line drawers and minimap window, the
// level's world records and map objects, the players, the view position and
// column mirror of the renderer, the game flow's state, the 2D drawer, palette
// and shade factors, colour translations, the HUD font and widget settings, the
// display's rule for overlays over the menu, the options as the frame being
// drawn sees them (r_drawopts).

#include "am_local.h"

#include <cctype>
#include <cstdio>

#include "am_mini.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "info.h"
#include "m_misc.h"
#include "mk_widgets.h"
#include "p_action.h"
#include "p_bsp.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_drawopts.h"
#include "r_main.h"
#include "st_cheat.h"
#include "v_trans.h"
#include "v_video.h"

// Map and episode the minimap was last set up for. AM_MiniDrawer calls AM_LevelInit(0) when either
// differs from the current level; the -1 matches no map number, so its first drawing does so too.
int32_t mini_lastlevel = -1;
int32_t mini_lastepisode = -1;
// 1 while AM_MiniDrawer draws its layers, 0 for the full map. AM_drawMarks chooses its way of
// mirroring by it.
int32_t drawing_minimap;
// Lines held back by Queue during AM_drawWalls. The vector is emptied at the end of each call but
// keeps its memory for the next frame.
std::vector<am_queued_line_t> lines_1S;

// Grid cells: 128 units.
constexpr int64_t GRID_SIZE = 128 << 12;

// ---- Helpers ----

static int Colour(int n)
{
    // The mask keeps the index within 0..255, so 260 would read entry 4.
    return automap_colors[n & 255];
}

// Objects are drawn between tics at an uncapped frame rate while the level
// runs.
static bool Interpolating()
{
    return frame_uncapped_fps() && realleveltime > oldleveltime;
}

// Gives the object's place in map units with 12 fraction bits, hence the shift by 4 from 16.16.
// Between tics it lies fractionaltic / 65536 of the way from the old position to the new one.
static void ObjectPosition(const mobj_t *mo, mappoint_t *pt)
{
    int64_t x = mo->x;
    int64_t y = mo->y;
    if (Interpolating())
    {
        // The difference is widened to 64 bits before the product, which would overflow 32. From 0
        // to 8 units (524288) at fraction 32768 this gives 262144, which is 4 units.
        x = mo->old_x + ((static_cast<int64_t>(mo->x) - mo->old_x) * fractionaltic >> 16);
        y = mo->old_y + ((static_cast<int64_t>(mo->y) - mo->old_y) * fractionaltic >> 16);
    }
    pt->x = AM_SnapToPixel(x >> 4);
    pt->y = AM_SnapToPixel(y >> 4);
}

// Blends the angle between tics. It turns in the numeric direction from old to new unless the two
// differ by 270 degrees or more; then the turn is taken to cross zero and goes the other way
// round.
static angle_t ObjectAngle(const mobj_t *mo)
{
    const angle_t a = mo->old_angle;
    const angle_t b = mo->angle;
    if (!Interpolating() || a == b)
    {
        return b;
    }
    const uint64_t frac = static_cast<uint32_t>(fractionaltic);
    const angle_t d = b - a;
    // From 350 to 10 degrees a - b is 340, so the angle rises by d = 20 and stands at 0 halfway.
    // From 10 to 350 it falls by 20 instead of rising by 340.
    if ((b > a && d < ANG270) || (b < a && a - b >= ANG270))
    {
        return a + static_cast<angle_t>(d * frac / 65536);
    }
    return a - static_cast<angle_t>(static_cast<uint64_t>(a - b) * frac / 65536);
}

// Draws a shape by scaling, turning and squeezing each end point about the shape's own origin and
// then moving it to x, y. Scale 0 keeps the size in the table. The position must already have gone
// through AM_transformPoint, since only the direction is adjusted here.
void AM_drawLineCharacter(const mapline_t *shape, int count, fixed_t scale, angle_t angle,
                          int colour, int64_t x, int64_t y)
{
    if (automap_rotate)
    {
        // Turns the shape along with the map. For a player whose heading set mapangle to ANG90 -
        // angle the sum is ANG90, so the arrow points straight up.
        angle += mapangle;
    }
    const angle_t fine = angle >> ANGLETOFINESHIFT;
    const int64_t c = finecosine[fine];
    const int64_t s = finesine[fine];
    const bool squeeze = vid_aspect_ratio_correct == 1 && automap_square;

    const auto place = [&](mappoint_t p) {
        int64_t px = p.x, py = p.y;
        if (scale != 0)
        {
            px = static_cast<int32_t>((static_cast<int64_t>(scale) * px) >> 16);
            py = static_cast<int32_t>((static_cast<int64_t>(scale) * py) >> 16);
        }
        if (angle != 0)
        {
            const int64_t rx = static_cast<int32_t>(((px * c) >> 16) - ((py * s) >> 16));
            const int64_t ry = static_cast<int32_t>(((px * s) >> 16) + ((py * c) >> 16));
            px = rx;
            py = ry;
        }
        if (squeeze)
        {
            // Done after the turn, so that it always shortens the vertical direction of the
            // screen: a height of 60 becomes 50 whatever way the shape faces.
            py = py * 5 / 6;
        }
        return mappoint_t{px + x, py + y};
    };

    for (int i = 0; i < count; ++i)
    {
        AM_drawMline({place(shape[i].a), place(shape[i].b)}, colour);
    }
}

// ---- Grid ----

void AM_drawGrid()
{
    // Extra length beyond the window on each side, so that a turned grid still reaches the
    // corners. For a window of 320 by 200 the half diagonal is about 189, and 160 + 100 = 260
    // covers it at every angle.
    int64_t ex = 0, ey = 0;
    if (automap_rotate)
    {
        ex = m_h / 2;
        ey = m_w / 2;
    }
    else if (vid_aspect_ratio_correct == 1 && automap_square)
    {
        ey = m_w / 2;
    }
    const int64_t org_x = bmaporgx >> 4;
    const int64_t org_y = bmaporgy >> 4;
    const int colour = Colour(104);

    // Subtracting the remainder puts the first line on a multiple of 128 units from the blockmap
    // origin. With origin 0, a left edge at 300 starts at 256. An edge at -300 starts at -256,
    // because % rounds toward zero; the line before it, -384, is outside anyway.
    for (int64_t x = (m_x - ex) - ((m_x - ex - org_x) % GRID_SIZE); x < m_x + m_w + ex; x += GRID_SIZE)
    {
        mapline_t ml = {{x, m_y - ey}, {x, m_y + m_h + ey}};
        AM_transformPoint(&ml.a);
        AM_transformPoint(&ml.b);
        AM_drawMline(ml, colour);
    }
    for (int64_t y = (m_y - ey) - ((m_y - ey - org_y) % GRID_SIZE); y < m_y + m_h + ey; y += GRID_SIZE)
    {
        mapline_t ml = {{m_x - ex, y}, {m_x + m_w + ex, y}};
        AM_transformPoint(&ml.a);
        AM_transformPoint(&ml.b);
        AM_drawMline(ml, colour);
    }
}

// ---- Walls ----

static bool SpecialIn(int special, const int16_t (&set)[4])
{
    for (int16_t s : set)
    {
        // Zeros fill the unused places of a rule's list, as in {39}. Without the first test every
        // line without a special would match them.
        if (s != 0 && s == special)
        {
            return true;
        }
    }
    return false;
}

// The secret-sector rule: 252 for an unfound secret (with automap_secrets
// 2), 112 for a found one (1 or more), -1 when neither applies.
static int SecretColour(const sector_t *front, const sector_t *back)
{
    // The unfound case comes first, so a line between an unfound and a found secret gets 252.
    // Either sector may be null; AM_drawWalls passes a null back for one-sided walls.
    if (automap_secrets >= 2 &&
        ((front != nullptr && front->special == 9) || (back != nullptr && back->special == 9)))
    {
        return Colour(252);
    }
    if (automap_secrets >= 1 &&
        ((front != nullptr && front->old_special == 9) || (back != nullptr && back->old_special == 9)))
    {
        return Colour(112);
    }
    return -1;
}

// Colour of a two-sided line by the scheme's rules, -1 for none.
static int TwoSidedColour(const am_scheme_t &scheme, const line_t *line)
{
    // Both sectors must exist, as the height rules read them unchecked; AM_drawWalls calls this
    // only for lines with a back sector.
    const sector_t *front = line->front_sector;
    const sector_t *back = line->back_sector;
    // The first rule that matches decides, so the order of a scheme's rows matters. A line with
    // special 97 and ML_SECRET gets 119 in scheme 1, where the specials come first, but 184 in
    // scheme 2, where the secret flag does.
    for (const am_rule_t &rule : scheme.rules)
    {
        switch (rule.kind)
        {
        case RULE_END:
            return -1;
        case RULE_SPECIALS:
            if (SpecialIn(line->special, rule.specials))
            {
                return Colour(rule.colour);
            }
            break;
        case RULE_SECRET_FLAG:
            if (line->flags & ML_SECRET)
            {
                return Colour(rule.colour);
            }
            break;
        case RULE_SECRET_SECTORS:
        {
            // This rule's own colour field is not used. A result of -1 lets the later rules have
            // their turn.
            const int c = SecretColour(front, back);
            if (c >= 0)
            {
                return c;
            }
            break;
        }
        case RULE_DOORS:
            if (SpecialIn(line->special, blue_door_specials))
            {
                return Colour(rule.colour);
            }
            if (SpecialIn(line->special, yellow_door_specials))
            {
                return Colour(rule.yellow);
            }
            if (SpecialIn(line->special, red_door_specials))
            {
                return Colour(rule.red);
            }
            break;
        case RULE_CLOSED_SECTOR:
            if (back->floor_height == back->ceiling_height ||
                front->floor_height == front->ceiling_height)
            {
                return Colour(rule.colour);
            }
            break;
        case RULE_OTHER_SPECIAL:
            // Catches the specials no earlier row has claimed. In scheme 3 a blue door with
            // special 26 has already left with 200, while special 1 gets this row's 254 unless a
            // secret rule took it.
            if (line->special != 0)
            {
                return Colour(rule.colour);
            }
            break;
        case RULE_FLOOR:
            if (back->floor_height != front->floor_height)
            {
                return Colour(rule.colour);
            }
            break;
        case RULE_CEILING:
            if (back->ceiling_height != front->ceiling_height)
            {
                return Colour(rule.colour);
            }
            break;
        case RULE_REVEALED:
            // The schemes put this rule last, after the floor and ceiling rules, so it colours
            // lines with equal heights on both sides, which otherwise stay undrawn.
            if (qvgo_cheating >= 1)
            {
                return Colour(rule.colour);
            }
            break;
        }
    }
    return -1;
}

// Puts a line off until AM_drawWalls has gone through the whole level; drawn at once, it could be
// crossed by two-sided lines later in the table.
static void Queue(const mapline_t &line, int colour)
{
    lines_1S.push_back({line, colour});
}

// Draws the level's lines in one pass: a visibility check, the colour by scheme, then exit and
// door colours on top. One-sided walls and exits wait in lines_1S until the pass is over. Both the
// full map and the minimap use it.
void AM_drawWalls()
{
    // A scheme number outside the table falls back to scheme 0, so the index is always valid.
    const int s = automap_scheme >= 1 && automap_scheme < NUM_SCHEMES ? automap_scheme : 0;
    const am_scheme_t &scheme = am_schemes[s];
    const bool allmap = plr != nullptr && plr->powers[PW_ALLMAP] != 0;

    for (int i = 0; i < numlines; ++i)
    {
        const line_t *line = &lines[i];
        mapline_t ml = {{line->v1->x >> 4, line->v1->y >> 4}, {line->v2->x >> 4, line->v2->y >> 4}};
        AM_transformPoint(&ml.a);
        AM_transformPoint(&ml.b);

        // With the reveal cheat at any nonzero value this block is skipped, and even lines flagged
        // ML_DONTDRAW go on to the colour rules.
        if (qvgo_cheating == 0)
        {
            if (!(line->flags & ML_MAPPED))
            {
                // Unseen lines known only from the all-map power get the single colour 99. The
                // continue below keeps them out of the scheme, exit and door colours.
                if (allmap && !(line->flags & ML_DONTDRAW))
                {
                    AM_drawMline(ml, Colour(99));
                }
                continue;
            }
            if (line->flags & ML_DONTDRAW)
            {
                continue;
            }
        }

        if (line->back_sector == nullptr)
        {
            // A secret's colour takes precedence over the scheme's plain wall colour.
            const int secret = SecretColour(line->front_sector, nullptr);
            Queue(ml, secret >= 0 ? secret : Colour(scheme.one_sided));
        }
        else
        {
            const int colour = TwoSidedColour(scheme, line);
            if (colour >= 0)
            {
                AM_drawMline(ml, colour);
            }
        }

        if (scheme.exit_lines && SpecialIn(line->special, exit_specials))
        {
            Queue(ml, Colour(195));
        }

        // A second stroke over the rule's colour, independent of the scheme; scheme 0 has no door
        // rule and still shows its doors this way. blinking_line switches between the two shades
        // of each key colour.
        if (automap_blink)
        {
            if (SpecialIn(line->special, blue_door_specials))
            {
                AM_drawMline(ml, Colour(blinking_line ? 206 : 200));
            }
            else if (SpecialIn(line->special, yellow_door_specials))
            {
                AM_drawMline(ml, Colour(blinking_line ? 165 : 160));
            }
            else if (SpecialIn(line->special, red_door_specials))
            {
                AM_drawMline(ml, Colour(blinking_line ? 184 : 176));
            }
        }
    }

    // One-sided walls and exit lines lie over the two-sided lines.
    for (const am_queued_line_t &q : lines_1S)
    {
        AM_drawMline(q.line, q.colour);
    }
    // Left in place, these already transformed lines would be drawn again at their old positions
    // on the next call.
    lines_1S.clear();
}

// ---- Players ----

static constexpr int slot_colours[MAXPLAYERS] = {112, 96, 64, 176};

// Outside a net game there is one arrow, placed at the renderer's view position. In a net game
// each player present gets an arrow at its object's blended position, coloured by slot.
void AM_drawPlayers()
{
    if (!netgame)
    {
        if (plr == nullptr || plr->mobj == nullptr)
        {
            return;
        }
        mappoint_t pt = {AM_SnapToPixel(viewx >> 4), AM_SnapToPixel(viewy >> 4)};
        AM_transformPoint(&pt);
        // SetRotation and AM_MiniDrawer take mapangle from the object's angle, not from viewangle.
        // Using the same source here makes the two cancel exactly, and the arrow does not waver on
        // a rotating map.
        const angle_t angle = automap_rotate ? plr->mobj->angle : viewangle;
        const int colour = xom_spectating ? arrow_color : Colour(209);
        // The cheat arrow's table begins with the same lines as the plain arrow, so the smaller
        // count simply leaves off the letters.
        AM_drawLineCharacter(cheat_player_arrow,
                             qvgo_cheating ? NUM_CHEAT_ARROW_LINES : NUM_PLAYER_ARROW_LINES, 0,
                             angle, colour, pt.x, pt.y);
        return;
    }

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        const player_t *p = &players[i];
        if (!playeringame[i] || p->mobj == nullptr)
        {
            continue;
        }
        // In deathmatch the viewer sees the others but not itself.
        if (deathmatch && !singledemo && p == plr)
        {
            continue;
        }
        mappoint_t pt;
        ObjectPosition(p->mobj, &pt);
        AM_transformPoint(&pt);
        // The unblended angle goes with mapangle, which also comes from an object's unblended
        // angle.
        const angle_t angle = automap_rotate ? p->mobj->angle : ObjectAngle(p->mobj);
        const int colour = p->powers[PW_INVISIBILITY] ? 246 : Colour(slot_colours[i]);
        AM_drawLineCharacter(player_arrow, NUM_PLAYER_ARROW_LINES, 0, angle, colour, pt.x, pt.y);
    }
}

// ---- Things ----

static angle_t ThingAngle(const mobj_t *mo)
{
    if (xom_spectating && automap_rotate)
    {
        // AM_drawLineCharacter adds mapangle again, so it is taken off here. What remains is the
        // heading relative to the view, with ANG90 as up: a thing facing the same way as the
        // viewer points up.
        return mo->angle - viewangle - mapangle + ANG90;
    }
    return ObjectAngle(mo);
}

// Picks a colour from what the object is and does, then a shape from its type. Puffs, blood and
// keys ignore that colour and use their own.
static void DrawThing(const mobj_t *mo)
{
    mappoint_t pt;
    ObjectPosition(mo, &pt);
    AM_transformPoint(&pt);
    const angle_t angle = ThingAngle(mo);

    // A target alone does not make a monster active: while its state still runs A_Look it keeps
    // the inactive colour.
    int colour = (mo->target != nullptr && mo->state != nullptr && mo->state->action != A_Look)
                     ? qvgo_reds_active
                     : qvgo_reds_inactive;
    // These tests replace the colour chosen above for everything that does not count as a kill.
    // Skulls and barrels are picked out first, then counted items; the rest share 96 with dead
    // monsters.
    if (!(mo->flags & MF_COUNTKILL))
    {
        if (mo->type == MT_SKULL || mo->type == MT_BARREL)
        {
            colour = Colour(231);
        }
        else if (mo->flags & MF_COUNTITEM)
        {
            colour = Colour(112);
        }
        else
        {
            colour = Colour(96);
        }
    }
    else if (mo->health <= 0)
    {
        colour = Colour(96);
    }

    // The shapes have a radius of 65536, so the radius with 12 fraction bits serves as scale. A
    // radius of 20 units becomes 81920, and the triangle's tip lies 20 units from the centre.
    const fixed_t scale = mo->radius >> 4;
    switch (mo->type)
    {
    case MT_PUFF:
    case MT_BLOOD:
        // The shift by 6 instead of 4 draws these at a quarter of their radius.
        AM_drawLineCharacter(thintriangle_guy, 3, mo->radius >> 6, angle, Colour(96), pt.x, pt.y);
        break;
    case MT_BLUECARD:
    case MT_BLUESKULL:
        // Each card and skull pair uses the same two shades as its doors in AM_drawWalls and
        // changes in step with them.
        AM_drawLineCharacter(keysquare, 8, scale, angle, Colour(blinking_line ? 206 : 200), pt.x, pt.y);
        break;
    case MT_REDCARD:
    case MT_REDSKULL:
        AM_drawLineCharacter(keysquare, 8, scale, angle, Colour(blinking_line ? 184 : 176), pt.x, pt.y);
        break;
    case MT_YELLOWCARD:
    case MT_YELLOWSKULL:
        AM_drawLineCharacter(keysquare, 8, scale, angle, Colour(blinking_line ? 165 : 160), pt.x, pt.y);
        break;
    default:
        AM_drawLineCharacter(thintriangle_guy, 3, scale, angle, colour, pt.x, pt.y);
        break;
    }
}

// Walks the thing list of each sector, so only objects linked into a sector appear. The viewer's
// own object is left to AM_drawPlayers.
void AM_drawThings()
{
    const mobj_t *own = plr != nullptr ? plr->mobj : nullptr;
    for (int i = 0; i < numsectors; ++i)
    {
        for (const mobj_t *mo = sectors[i].thing_list; mo != nullptr; mo = mo->sector_next)
        {
            if (mo != own)
            {
                DrawThing(mo);
            }
        }
    }
}

// While spectating, the arrow follows the view and the player's object stays behind; this marks
// the object with a triangle in the arrow's colour.
static void DrawSpectatorBody()
{
    const mobj_t *mo = players[displayplayer].mobj;
    if (mo == nullptr)
    {
        return;
    }
    mappoint_t pt;
    ObjectPosition(mo, &pt);
    AM_transformPoint(&pt);
    AM_drawLineCharacter(thintriangle_guy, 3, mo->radius >> 4, ThingAngle(mo), arrow_color, pt.x, pt.y);
}

// ---- Marks ----

void AM_drawMarks()
{
    // V_DrawPatch takes 320x200 units while the map window is in frame buffer pixels, so the
    // window is divided by the resolution.
    const int r = vid_resolution;
    const int fx = f_x / r, fy = f_y / r, fw = f_w / r, fh = f_h / r;
    for (int i = 0; i < markpointnum; ++i)
    {
        // An x of -1 marks an empty slot. The digits come from the slot index, so the other marks
        // keep their numbers.
        if (markpoints[i].x == -1)
        {
            continue;
        }
        mappoint_t p = markpoints[i];
        AM_transformPoint(&p);
        // Pixel distance from the window's left edge. The range check must come before px is used,
        // since it becomes part of an index into flipscreenwidth below.
        const int32_t px = MTOF(p.x - m_x);
        if (px < 0 || px >= f_w)
        {
            continue;
        }
        // Map y grows upward and screen y downward, hence the subtraction. With f_h 400, f_y 0,
        // resolution 2 and a mark 100 pixels above the bottom this gives 300 / 2 - 2 = 148.
        const int y = (f_h + f_y - MTOF(p.y - m_y)) / r - 2;
        if (y >= fy + fh - 5)
        {
            continue;
        }
        int tx = (f_x + px) / r - 1;
        int gx;
        if (!drawing_minimap)
        {
            gx = flipscreenwidth[f_x + px] / r - 1;
        }
        else if (frame_flip_levels())
        {
            // The minimap mirrors inside its own window. With f_x 500, f_w 140, px 10 and
            // resolution 2 the column is 629 / 2 - 1 = 313 instead of 254; the full map's table
            // would mirror across the whole screen.
            gx = (f_x + f_w - 1 - px) / r - 1;
        }
        else
        {
            gx = tx;
        }

        int n = i;
        // Digits are drawn from the last to the first, each 4 units further left: mark 12 draws 2,
        // then 1. The test at the end lets mark 0 draw its single digit.
        do
        {
            const int d = n % 10;
            if (d == 1)
            {
                tx += 1;
            }
            if (tx >= fx && tx < fx + fw - 4 && y >= fy)
            {
                V_DrawPatch(gx - WIDESCREENDELTA, y, marknums[d]);
            }
            gx -= 4;
            n /= 10;
        } while (n > 0);
    }
}

// ---- Level name ----

void AM_LevelNameDrawer()
{
    // The name's line is where the menu pages draw their footers: it gives
    // way to an open page as the other overlays do.
    if (!D_GameOverlaysShown())
    {
        return;
    }
    // A null name becomes an empty text, and a longer one is cut to the buffer's 127 characters.
    char text[128];
    M_snprintf(text, sizeof(text), "%s", level_name != nullptr ? level_name : "");

    const int start = (widget_alignment == 0 || (widget_alignment != 1 && dp_screen_size > 12))
                          ? -WIDESCREENDELTA
                          : 0;
    // Glyphs stop at the right edge of the frame buffer, measured in the
    // same 320x200 units as x.
    const int right = SCREENWIDTH / vid_resolution - WIDESCREENDELTA;
    // A global that affects the patches drawn from here on, so it is cleared again after the loop.
    dp_translation = widget_scheme > 2 ? V_Cr(CR_YELLOW) : nullptr;

    int x = start;
    int y = 160;
    for (const char *p = text; *p != '\0'; ++p)
    {
        if (*p == '\n')
        {
            x = start;
            y += 12;
            continue;
        }
        // The cast keeps bytes above 127 from reaching toupper as negative values, which it does
        // not allow. Characters without a glyph, the space among them, only advance by 4 units.
        const int c = toupper(static_cast<unsigned char>(*p)) - HU_FONTSTART;
        if (c < 0 || c >= HU_FONTSIZE || hu_font[c] == nullptr)
        {
            x += 4;
            continue;
        }
        const int w = hu_font[c]->width;
        // The first glyph that does not fit ends the whole text, including what follows a later
        // line break.
        if (x + w > right)
        {
            break;
        }
        V_DrawShadowedPatchOptional(x, y, hu_font[c]);
        x += w;
    }
    dp_translation = nullptr;
}

// ---- Full map ----

static void ClearFrame()
{
    const pixel_t value = pal_color[Colour(0)];
    V_MarkWritten(static_cast<int64_t>(f_y) + f_h);
    for (int c = f_x; c < f_x + f_w; ++c)
    {
        // The frame buffer is stored column by column, SCREENHEIGHT pixels each, so the inner loop
        // runs through adjacent memory. With a height of 400, column 2 starts at pixel 800.
        pixel_t *column = I_VideoBuffer + static_cast<size_t>(c) * SCREENHEIGHT + f_y;
        for (int r = 0; r < f_h; ++r)
        {
            column[r] = value;
        }
    }
}

static void SetRotation()
{
    // The square aspect needs the centre too, even when the map does not rotate.
    if (automap_rotate || (vid_aspect_ratio_correct == 1 && automap_square))
    {
        mapcenter = {m_x + m_w / 2, m_y + m_h / 2};
        // An overlay that is not following the player keeps its last angle, so it does not turn
        // under the user while being moved. Otherwise the player's heading is turned to point up:
        // facing 0 gives a map angle of 90 degrees.
        if (!(!am_followplayer && automap_overlay) && plr != nullptr && plr->mobj != nullptr)
        {
            mapangle = ANG90 - plr->mobj->angle;
        }
    }
}

// Draws the full map from the bottom layer to the top: background or shading, grid, walls,
// connectors, arrows, things, crosshair, marks and name. Later layers cover earlier ones, so the
// order is part of the picture.
void AM_Drawer()
{
    // AM_MiniDrawer leaves its own values in the column table, mirror flag and line radius, so
    // they are set anew for each full map.
    drawing_minimap = 0;
    am_column_table = flipscreenwidth;
    am_mirror_in_frame = 0;
    am_line_radius = AM_Thickness(automap_thick);

    // Must precede SetRotation, which computes the centre from the window's position and size.
    AM_UpdateWindow();
    SetRotation();

    if (!automap_overlay)
    {
        ClearFrame();
    }
    else if (automap_shading > 0 && automap_shading < NUM_SHADE_FACTORS)
    {
        // At screen sizes up to 10 the bottom 32 rows of the 200 stay unshaded, leaving out the
        // status bar.
        const int h = dp_screen_size > 10 ? SCREENHEIGHT : SCREENHEIGHT - 32 * vid_resolution;
        V_ShadeRect(0, 0, SCREENWIDTH, h, I_ShadeFactor[automap_shading]);
    }

    if (am_grid)
    {
        AM_drawGrid();
    }
    AM_drawWalls();
    // Transformed like every other line, so that the connectors meet the
    // squeezed walls in the square aspect as well.
    AM_DrawConnectors(highlight.links, AM_transformPoint, highlightwallcolors);
    AM_drawPlayers();
    // Only cheat level 2 shows things; level 1 reveals just the lines.
    if (qvgo_cheating == 2)
    {
        AM_drawThings();
    }
    if (xom_spectating)
    {
        DrawSpectatorBody();
    }
    if (!am_followplayer)
    {
        // The picture is drawn in palette colour 90, which this table changes to light gray. Its
        // middle pixel falls on 160, 85.
        dp_translation = V_Cr(CR_LIGHTGRAY);
        V_DrawPatch(159, 84, reinterpret_cast<const patch_t *>(am_xhair));
        dp_translation = nullptr;
    }
    AM_drawMarks();
    if (!widget_levelname)
    {
        AM_LevelNameDrawer();
    }
}

// ---- Minimap ----

struct saved_view_t
{
    // The map state that the minimap changes while drawing and hands back afterwards, so that the
    // full map's window, angle and overlay setting survive it.
    am_frame_window_t frame_window;
    angle_t mapangle;
    mappoint_t mapcenter;
    int overlay;
    int32_t drawing_minimap;
};

static saved_view_t SaveView()
{
    // The values are assigned by position and must keep the order of the struct's fields.
    return {AM_SaveFrameWindow(), mapangle, mapcenter, automap_overlay, drawing_minimap};
}

static void RestoreView(const saved_view_t &v)
{
    AM_RestoreFrameWindow(v.frame_window);
    mapangle = v.mapangle;
    mapcenter = v.mapcenter;
    automap_overlay = v.overlay;
    drawing_minimap = v.drawing_minimap;
}

// Draws the small map below the text rows at the top right. It borrows the full map's window,
// angle and layer functions, so everything between SaveView and RestoreView runs with changed
// globals; a return in between would leave them changed.
void AM_MiniDrawer()
{
    const int r = vid_resolution;
    // The setting counts from 1 and the table from 0, with values outside held to the first or
    // last row. Setting 3 reads row 2, {64, 52}, which is 128 by 104 pixels at resolution 2.
    const int size = automap_mini_size < 1 ? 0 : automap_mini_size > NUM_MINI_SIZES ? NUM_MINI_SIZES - 1
                                                                                    : automap_mini_size - 1;
    const int w = mini_size_presets[size][0] * r;
    const int h = mini_size_presets[size][1] * r;
    // A demo_timer of 1 counts for playback, 2 for recording and 3 for both.
    const bool timer_line = (demoplayback && (demo_timer == 1 || demo_timer == 3)) ||
                            (demorecording && (demo_timer == 2 || demo_timer == 3));
    // Each text row in use takes 9 units. With the frame rate and local time shown the map starts
    // at 27 units, or 54 pixels at resolution 2.
    const int y0 = r * (9 + (vid_showfps ? 9 : 0) + (msg_local_time ? 9 : 0) + (timer_line ? 9 : 0));
    const int x0 = SCREENWIDTH - w > 0 ? SCREENWIDTH - w : 0;
    const int width = w < SCREENWIDTH - x0 ? w : SCREENWIDTH - x0;
    const int height = h < SCREENHEIGHT - y0 ? h : SCREENHEIGHT - y0;
    // Leaves before any shared map state is touched.
    if (width <= 0 || height <= 0)
    {
        return;
    }

    // Changes every 10 tics, and stays false when blinking is off.
    blinking_line = automap_blink && gametic % 20 < 10;

    AM_ShadeMiniRect(x0, y0, width, height, automap_mini_shading);

    if (gamemap != mini_lastlevel || gameepisode != mini_lastepisode || scale_ftom == 0 ||
        scale_mtof == 0)
    {
        // Comes before SaveView, so that RestoreView does not undo what the level set-up has done.
        AM_LevelInit(0);
        mini_lastlevel = gamemap;
        mini_lastepisode = gameepisode;
    }

    const saved_view_t saved = SaveView();

    // The same condition under which SetRotation keeps the old angle. The overlay setting is
    // changed for this drawing only; RestoreView puts the user's value back.
    const bool hold_angle = !am_followplayer && automap_rotate;
    if (hold_angle)
    {
        automap_overlay = 1;
    }
    // The layer functions read plr for the all-map power, the arrow and the object to leave out,
    // so it must be set before they run.
    plr = &players[displayplayer];
    AM_SetMiniFrameWindow(x0, y0, width, height, automap_mini_zoom == 1, min_scale_mtof, max_scale_mtof,
                          am_followplayer, viewx, viewy);
    if (automap_rotate)
    {
        // Uses the window just set by AM_SetMiniFrameWindow, so it cannot move above that call.
        mapcenter = {m_x + m_w / 2, m_y + m_h / 2};
        if (!hold_angle && plr->mobj != nullptr)
        {
            mapangle = ANG90 - plr->mobj->angle;
        }
    }
    else if (vid_aspect_ratio_correct == 1 && automap_square)
    {
        mapcenter = {m_x + m_w / 2, m_y + m_h / 2};
    }

    drawing_minimap = 1;
    // The full-screen column table would move a mirrored minimap to the other side of the screen,
    // so mirroring is done within the window instead.
    am_column_table = nullptr;
    am_mirror_in_frame = frame_flip_levels() != 0;
    am_line_radius = AM_Thickness(automap_mini_thick);
    // The same order of layers as in AM_Drawer, but without connectors, spectator's body,
    // crosshair and level name.
    if (am_grid)
    {
        AM_drawGrid();
    }
    AM_drawWalls();
    AM_drawPlayers();
    if (qvgo_cheating == 2)
    {
        AM_drawThings();
    }
    AM_drawMarks();

    RestoreView(saved);
}
