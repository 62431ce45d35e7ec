// The widgets and automap option pages: which counters the game shows and
// in which font and colours; the look of the automap and the minimap.
// Depends on: the option pages' shared rules, the widgets, the automap.

#include "am_draw.h"
#include "am_map.h"
#include "mk_widgets.h"
#include "mn_options.h"

// ---- Page 29 ----

static void M_MK_Widget_Font(int)
{
    // XOR with 1 flips between 0 and 1, so the direction argument is ignored and either way
    // toggles. It relies on the setting holding 0 or 1: a 2 would become 3, then 2 again, and
    // never reach 0.
    widget_font ^= 1;
    // The three pointers change together because the width function has to measure the same font
    // that the two drawing functions use; a mixed set would misplace centred or aligned text. Code
    // that sets widget_font without this handler leaves the pointers as they were.
    if (widget_font)
    {
        fontfunc = M_WriteText;
        fontcenteredfunc = M_WriteTextCentered;
        widthfunc = M_StringWidth;
    }
    else
    {
        fontfunc = MN_DrTextA;
        fontcenteredfunc = MN_DrTextACentered;
        widthfunc = MN_TextAWidth;
    }
}
// The bounds 0 to 4 match the five names in the schemes table of Widgets(). A new scheme needs
// both the higher bound here and a name there.
static void M_MK_Widget_Colors(int d) { MN_Wrap(&widget_scheme, d, 0, 4); }
static void M_MK_Widget_Placement(int) { widget_location ^= 1; }
static void M_MK_Widget_Alignment(int d) { MN_Wrap(&widget_alignment, d, 0, 2); }
// Kills and coords both run from 0 to 2 and share one name table in Widgets(), so a new mode for
// one of them needs a table of its own.
static void M_MK_Widget_Kills(int d) { MN_Wrap(&widget_kis, d, 0, 2); }
static void M_MK_Widget_TotalTime(int d) { MN_Wrap(&widget_totaltime, d, 0, 2); }
static void M_MK_Widget_LevelName(int) { widget_levelname ^= 1; }
static void M_MK_Widget_Coords(int d) { MN_Wrap(&widget_coords, d, 0, 2); }
static void M_MK_Widget_Speed(int) { widget_speed ^= 1; }
static void M_MK_Widget_Render(int) { widget_render ^= 1; }
static void M_MK_Widget_Health(int d) { MN_Wrap(&widget_health, d, 0, 4); }

static void M_Draw_MK_Widgets()
{
    MN_DrawOptPage("WIDGETS");
}

// A row's position here is the row number that Widgets() switches on. Inserting or moving an entry
// means renumbering the cases there, or values appear beside the wrong labels.
static menuitem_t MK_Menu_Widgets[] = {
    {MIK_CHOICE, "WIDGETS FONT", M_MK_Widget_Font, 0, MENU_NONE, 0},
    {MIK_CHOICE, "COLOR SCHEME", M_MK_Widget_Colors, 0, MENU_NONE, 0},
    {MIK_CHOICE, "PLACEMENT", M_MK_Widget_Placement, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ALIGNMENT", M_MK_Widget_Alignment, 0, MENU_NONE, 0},
    {MIK_CHOICE, "TOTAL KILLS", M_MK_Widget_Kills, 0, MENU_NONE, 0},
    {MIK_CHOICE, "TOTAL TIME", M_MK_Widget_TotalTime, 0, MENU_NONE, 0},
    {MIK_CHOICE, "LEVEL NAME", M_MK_Widget_LevelName, 0, MENU_NONE, 0},
    {MIK_CHOICE, "PLAYER COORDS", M_MK_Widget_Coords, 0, MENU_NONE, 0},
    {MIK_CHOICE, "PLAYER SPEED", M_MK_Widget_Speed, 0, MENU_NONE, 0},
    {MIK_CHOICE, "RENDER COUNTERS", M_MK_Widget_Render, 0, MENU_NONE, 0},
    {MIK_CHOICE, "TARGET'S HEALTH", M_MK_Widget_Health, 0, MENU_NONE, 0},
};
// The 11 is the number of entries in MK_Menu_Widgets and has to change along with the table.
menu_t MK_Def_Widgets = {48, 20, M_Draw_MK_Widgets, 11, MK_Menu_Widgets, 0, MENU_FONT_A_TIGHT, 0, 0, MENU_MK_MAIN};

// Gives the value text and colour of one row of page 29. It reads the settings afresh on each
// call, so a change made by a handler shows at the next call without any notification.
static void Widgets(int row, mn_shown_t *s)
{
    static const char *const schemes[] = {"OFF", "MARL", "BRISKO", "PELK", "NYXO"};
    static const char *const align[] = {"LEFT", "STATUS BAR", "AUTO"};
    static const char *const kills[] = {"OFF", "ALWAYS", "AUTOMAP"};
    static const char *const total[] = {"AUTOMAP", "ALWAYS / NO CS", "ALWAYS / CS"};
    static const char *const health[] = {"OFF", "TOP", "TOP+NAME", "BOTTOM", "BOTTOM+NAME"};
    switch (row)
    {
    case 0: MN_Show(s, widget_font ? "NYXO" : "DEFAULT", MN_OnOff(widget_font)); break;
    case 1: MN_Show(s, MN_Pick(schemes, widget_scheme), MN_OnOff(widget_scheme)); break;
    // Neither placement is an off state, so the colour is fixed, unlike the other rows, which
    // derive it from the setting through MN_OnOff.
    case 2: MN_Show(s, widget_location ? "TOP" : "BOTTOM", PAIR_GREEN); break;
    case 3: MN_Show(s, MN_Pick(align, widget_alignment), MN_OnOff(widget_alignment)); break;
    case 4: MN_Show(s, MN_Pick(kills, widget_kis), MN_OnOff(widget_kis)); break;
    case 5: MN_Show(s, MN_Pick(total, widget_totaltime), MN_OnOff(widget_totaltime)); break;
    case 6: MN_Show(s, widget_levelname ? "ALWAYS" : "AUTOMAP", MN_OnOff(widget_levelname)); break;
    // Uses the kills names again, as the coords setting has the same three modes in the same
    // order: 0 OFF, 1 ALWAYS, 2 AUTOMAP.
    case 7: MN_Show(s, MN_Pick(kills, widget_coords), MN_OnOff(widget_coords)); break;
    case 8: MN_Show(s, widget_speed ? "ON" : "OFF", MN_OnOff(widget_speed)); break;
    case 9: MN_Show(s, widget_render ? "ON" : "OFF", MN_OnOff(widget_render)); break;
    case 10: MN_Show(s, MN_Pick(health, widget_health), MN_OnOff(widget_health)); break;
    // An unknown row writes nothing to s, so the caller sees whatever it held before.
    default: break;
    }
}

// ---- Page 30 ----

// The smoothing table: the normal one only on the textured background
// without the overlay.
static void ChooseAntialias()
{
    // Looks at both settings each time instead of tracking changes. With the textured background
    // on, switching the overlay on moves from antialias_normal to antialias_overlay, and switching
    // it off moves back.
    antialias = (!automap_overlay && automap_textured_bg) ? antialias_normal : antialias_overlay;
}

static void M_MK_Automap_Smooth(int) { automap_smooth ^= 1; }
static void M_MK_Automap_Thick(int d) { MN_Wrap(&automap_thick, d, 0, 6); }
static void M_MK_Automap_Square(int) { automap_square ^= 1; }
static void M_MK_Automap_TexturedBg(int)
{
    automap_textured_bg ^= 1;
    // Runs after the toggle, because the choice is made from the new value; called earlier it
    // would pick the table for the old background.
    ChooseAntialias();
}
static void M_MK_Automap_ScrollBg(int) { automap_scroll_bg ^= 1; }
static void M_MK_Automap_Rotate(int) { automap_rotate ^= 1; }
static void M_MK_Automap_Overlay(int)
{
    automap_overlay ^= 1;
    ChooseAntialias();
}
static void M_MK_Automap_Shading(int d) { MN_Clamp(&automap_shading, d, 0, 12); }
static void M_MK_Automap_Pan(int) { automap_mouse_pan ^= 1; }
static void M_MK_Automap_MiniShow(int) { automap_mini ^= 1; }
// The range starts at 1, since entry 0 of the sizes table in Automap() is the name for values out
// of range.
static void M_MK_Automap_MiniSize(int d) { MN_Clamp(&automap_mini_size, d, 1, 7); }
static void M_MK_Automap_MiniThick(int d) { MN_Wrap(&automap_mini_thick, d, 0, 6); }
static void M_MK_Automap_MiniShading(int d) { MN_Clamp(&automap_mini_shading, d, 0, 13); }
static void M_MK_Automap_MiniZoom(int) { automap_mini_zoom ^= 1; }

static void M_Draw_MK_Automap()
{
    MN_DrawOptPage("AUTOMAP");
}

// Positions are the row numbers used by Automap(). The MINIMAP spacer takes row 9 and has no
// handler, so the minimap settings start at row 10.
static menuitem_t MK_Menu_Automap[] = {
    {MIK_CHOICE, "LINE SMOOTHING", M_MK_Automap_Smooth, 0, MENU_NONE, 0},
    {MIK_VALUE, "LINE THICKNESS", M_MK_Automap_Thick, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SQUARE ASPECT RATIO", M_MK_Automap_Square, 0, MENU_NONE, 0},
    {MIK_CHOICE, "BACKGROUND STYLE", M_MK_Automap_TexturedBg, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SCROLL BACKGROUND", M_MK_Automap_ScrollBg, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ROTATE MODE", M_MK_Automap_Rotate, 0, MENU_NONE, 0},
    {MIK_CHOICE, "OVERLAY MODE", M_MK_Automap_Overlay, 0, MENU_NONE, 0},
    {MIK_VALUE, "OVERLAY SHADING LEVEL", M_MK_Automap_Shading, 0, MENU_NONE, 0},
    {MIK_CHOICE, "MOUSE PANNING MODE", M_MK_Automap_Pan, 0, MENU_NONE, 0},
    {MIK_SPACER, "MINIMAP", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SHOW MINIMAP", M_MK_Automap_MiniShow, 0, MENU_NONE, 0},
    {MIK_VALUE, "MINIMAP SIZE", M_MK_Automap_MiniSize, 0, MENU_NONE, 0},
    {MIK_VALUE, "LINE THICKNESS", M_MK_Automap_MiniThick, 0, MENU_NONE, 0},
    {MIK_VALUE, "SHADING LEVEL", M_MK_Automap_MiniShading, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ZOOM LEVEL", M_MK_Automap_MiniZoom, 0, MENU_NONE, 0},
};
// The 15 counts the spacer row as well as the 14 settings.
menu_t MK_Def_Automap = {48, 20, M_Draw_MK_Automap, 15, MK_Menu_Automap, 0, MENU_FONT_A_TIGHT, 0, 0, MENU_MK_MAIN};

// Gives the value text and colour of one row of page 30. Row 9, the spacer, has no case and so
// leaves s untouched.
static void Automap(int row, mn_shown_t *s)
{
    static const char *const thick[] = {"DEFAULT", "2X", "3X", "4X", "5X", "6X", "AUTO"};
    static const char *const sizes[] = {"UNKNOWN", "SMALLEST", "SMALLER", "SMALL", "MEDIUM",
                                        "BIG",     "BIGGER",   "BIGGEST"};
    // Rows 11 to 14 turn PAIR_RED while the minimap is off, whatever their own value, to show that
    // they have no effect then.
    const bool mini = automap_mini != 0;
    switch (row)
    {
    case 0:
        MN_Show(s, automap_smooth ? "ON" : "OFF", automap_smooth ? PAIR_RED : PAIR_YELLOW);
        break;
    case 1: MN_Show(s, MN_Pick(thick, automap_thick), MN_OnOff(automap_thick)); break;
    case 2: MN_Show(s, automap_square ? "ON" : "OFF", MN_OnOff(automap_square)); break;
    case 3:
        MN_Show(s, automap_textured_bg ? "TEXTURED" : "BLACK",
                automap_textured_bg ? PAIR_RED : PAIR_GREEN);
        break;
    case 4:
        MN_Show(s, automap_scroll_bg ? "ON" : "OFF", automap_scroll_bg ? PAIR_RED : PAIR_YELLOW);
        break;
    case 5: MN_Show(s, automap_rotate ? "ON" : "OFF", MN_OnOff(automap_rotate)); break;
    case 6: MN_Show(s, automap_overlay ? "ON" : "OFF", MN_OnOff(automap_overlay)); break;
    case 7:
        // The overlay test comes first, so the level's own colour appears only while the overlay
        // is on. Level 12 shows PAIR_YELLOW with the overlay on and PAIR_RED with it off; level 5
        // shows PAIR_GREEN or PAIR_RED.
        MN_ShowNumber(s, automap_shading, !automap_overlay         ? PAIR_RED
                                          : automap_shading == 0  ? PAIR_PLAINRED
                                          : automap_shading == 12 ? PAIR_YELLOW
                                                                  : PAIR_GREEN);
        break;
    case 8: MN_Show(s, automap_mouse_pan ? "ON" : "OFF", MN_OnOff(automap_mouse_pan)); break;
    case 10: MN_Show(s, mini ? "ON" : "OFF", MN_OnOff(automap_mini)); break;
    case 11:
    {
        const int v = automap_mini_size;
        // The check keeps a value from outside the menu's range from indexing past the table: 9
        // shows as UNKNOWN. With the minimap on, the two end sizes 1 and 7 are marked PAIR_YELLOW.
        MN_Show(s, v >= 1 && v <= 7 ? sizes[v] : sizes[0], !mini                 ? PAIR_RED
                                                           : (v == 1 || v == 7) ? PAIR_YELLOW
                                                                                : PAIR_GREEN);
        break;
    }
    case 12:
        MN_Show(s, MN_Pick(thick, automap_mini_thick), mini ? MN_OnOff(automap_mini_thick) : PAIR_RED);
        break;
    case 13:
    {
        const int v = automap_mini_shading;
        // With the minimap on, 0 gives PAIR_PLAINRED, 1 and 13 give PAIR_YELLOW, and 2 to 12 give
        // PAIR_GREEN. The order of the tests matters, as the minimap being off overrides them all.
        MN_ShowNumber(s, v, !mini                 ? PAIR_RED
                            : v == 0              ? PAIR_PLAINRED
                            : (v == 1 || v == 13) ? PAIR_YELLOW
                                                  : PAIR_GREEN);
        break;
    }
    case 14:
        MN_Show(s, automap_mini_zoom ? "FIXED" : "TRACKING", mini ? PAIR_GREEN : PAIR_RED);
        break;
    default: break;
    }
}

// Any page other than 29 is answered as the automap page, so callers should pass 29 or 30 only.
// The result is true even for a row that wrote nothing, so it does not tell whether shown was
// filled.
bool MN_ShownWidgets(int page, int row, mn_shown_t *shown)
{
    if (page == 29)
    {
        Widgets(row, shown);
    }
    else
    {
        Automap(row, shown);
    }
    return true;
}
