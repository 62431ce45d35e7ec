// The automap page: colour scheme, line smoothing and thickness, square
// aspect, secret marking, blinking doors, rotation, overlay and its
// shading, mouse panning, and the minimap's settings. The automap reads
// them every frame; the smoothing row also swaps the line drawer.
// Depends on: the options pages' rules (m_options.h), the automap and its
// line drawers, the string helpers.

#include "m_optpages.h"

#include "am_lines.h"
#include "am_map.h"
#include "m_misc.h"

namespace
{

// Changes the automap and minimap settings from a menu page and draws their present values beside
// the rows. The parts are tied together by position: MK_Menu_Automap gives a row its handler, and
// M_Draw_MK_Automap draws the value at the same row number, so moving or inserting a row means
// changing both. Handlers store into the automap's own variables and the drawing reads them back,
// so the page keeps no copy of its own. The limits in the step calls have to agree with the text
// tables, which are looked up by the stored value.
constexpr const char *scheme_texts[] = {"ORIGINAL", "KRAB", "REMASTER", "TALVEN"};
constexpr const char *on_off_texts[] = {"OFF", "ON"};
// Shared by the automap and minimap thickness rows, so both handlers use the range 0..6; a new
// entry means raising the limit in both.
constexpr const char *thick_texts[] = {"DEFAULT", "2X", "3X", "4X", "5X", "6X", "AUTO"};
constexpr const char *secret_texts[] = {"OFF", "REVEALED", "ALWAYS"};
// Entry 0 only fills the place below the smallest size: the size row steps within 1..7, so it
// cannot choose UNKNOWN.
constexpr const char *size_texts[] = {"UNKNOWN", "SMALLEST", "SMALLER", "SMALL",
                                      "MEDIUM",  "BIG",      "BIGGER",  "BIGGEST"};
constexpr const char *zoom_texts[] = {"TRACKING", "FIXED"};

void M_MK_Automap_Colors(int choice)
{
    // The upper limit 3 is the last index of scheme_texts.
    M_MK_Store(&automap_scheme, M_StepWrap(automap_scheme, choice, 0, 3));
}

// The argument is unnamed here and in the other toggles because a setting with two values needs no
// direction.
void M_MK_Automap_Smooth(int)
{
    M_MK_Toggle(&automap_smooth);
    // The drawer is chosen from the new value, so the toggle has to come first; the other way
    // round would leave the pointer one step behind the setting. Code that changes automap_smooth
    // elsewhere must set this pointer as well.
    AM_drawFline = automap_smooth ? AM_drawFline_Smooth : AM_drawFline_Vanilla;
}

void M_MK_Automap_Thick(int choice)
{
    M_MK_Store(&automap_thick, M_StepWrap(automap_thick, choice, 0, 6));
}

void M_MK_Automap_Square(int)
{
    M_MK_Toggle(&automap_square);
}

void M_MK_Automap_Secrets(int choice)
{
    M_MK_Store(&automap_secrets, M_StepWrap(automap_secrets, choice, 0, 2));
}

void M_MK_Automap_Blink(int)
{
    M_MK_Toggle(&automap_blink);
}

void M_MK_Automap_Rotate(int)
{
    M_MK_Toggle(&automap_rotate);
}

void M_MK_Automap_Overlay(int)
{
    M_MK_Toggle(&automap_overlay);
}

void M_MK_Automap_Shading(int choice)
{
    // The limit 12 is tested again in M_Draw_MK_Automap, which draws the highest level in yellow;
    // change the two together.
    M_MK_Store(&automap_shading, M_StepClamp(automap_shading, choice, 0, 12));
}

void M_MK_Automap_Pan(int)
{
    M_MK_Toggle(&automap_mouse_pan);
}

void M_MK_Automap_MiniShow(int)
{
    M_MK_Toggle(&automap_mini);
}

void M_MK_Automap_MiniSize(int choice)
{
    // The range starts at 1, not 0, to pass over the UNKNOWN entry of size_texts.
    M_MK_Store(&automap_mini_size, M_StepClamp(automap_mini_size, choice, 1, 7));
}

void M_MK_Automap_MiniThick(int choice)
{
    M_MK_Store(&automap_mini_thick, M_StepWrap(automap_mini_thick, choice, 0, 6));
}

void M_MK_Automap_MiniShading(int choice)
{
    // The minimap has one shading level more than the overlay, 13 against 12, and the drawing
    // tests for 13 too.
    M_MK_Store(&automap_mini_shading, M_StepClamp(automap_mini_shading, choice, 0, 13));
}

void M_MK_Automap_MiniZoom(int)
{
    M_MK_Toggle(&automap_mini_zoom);
}

// For settings shown as a plain figure, with no text table; the caller works out the colour, since
// it depends on other settings.
void DrawNumber(int row, int value, mk_colours_t colours)
{
    char text[32];
    M_snprintf(text, sizeof(text), "%d", value);
    M_MK_DrawValue(row, text, colours);
}

void DrawText(int row, const char *value, mk_colours_t colours)
{
    char text[32];
    M_snprintf(text, sizeof(text), "%s", value);
    M_MK_DrawValue(row, text, colours);
}

// Rows are numbered as in MK_Menu_Automap, counting the spacer. A setting that depends on another
// is drawn dark red while that other is off, though its handler still changes it.
void M_Draw_MK_Automap()
{
    M_MK_DrawTitle(9, "AUTOMAP");

    DrawText(0, M_MK_ValueText(scheme_texts, automap_scheme), M_MK_OnOffColours(automap_scheme));
    DrawText(1, M_MK_ValueText(on_off_texts, automap_smooth), M_MK_OnOffColours(automap_smooth));
    DrawText(2, M_MK_ValueText(thick_texts, automap_thick), M_MK_OnOffColours(automap_thick));
    DrawText(3, M_MK_ValueText(on_off_texts, automap_square), M_MK_OnOffColours(automap_square));
    DrawText(4, M_MK_ValueText(secret_texts, automap_secrets),
             M_MK_OnOffColours(automap_secrets));
    DrawText(5, M_MK_ValueText(on_off_texts, automap_blink), M_MK_OnOffColours(automap_blink));
    DrawText(6, M_MK_ValueText(on_off_texts, automap_rotate), M_MK_OnOffColours(automap_rotate));
    DrawText(7, M_MK_ValueText(on_off_texts, automap_overlay),
             M_MK_OnOffColours(automap_overlay));
    // The overlay test comes first and outranks the level: with the overlay off, even level 12 is
    // dark red. With it on, 0 is red, 12 yellow and 1 to 11 green.
    DrawNumber(8, automap_shading,
               !automap_overlay          ? MK_DARKRED
               : automap_shading == 0    ? MK_RED
               : automap_shading == 12   ? MK_YELLOW
                                         : MK_GREEN);
    DrawText(9, M_MK_ValueText(on_off_texts, automap_mouse_pan),
             M_MK_OnOffColours(automap_mouse_pan));

    // Row 10 is the spacer that separates the two groups, so no value is drawn for it and the
    // minimap's values begin at row 11.
    M_MK_DrawTitle(108, "MINIMAP");
    const bool mini = automap_mini != 0;
    DrawText(11, M_MK_ValueText(on_off_texts, automap_mini), M_MK_OnOffColours(automap_mini));
    // Yellow marks the two ends of the size range, 1 and 7.
    DrawText(12, M_MK_ValueText(size_texts, automap_mini_size),
             !mini                                                ? MK_DARKRED
             : automap_mini_size == 1 || automap_mini_size == 7 ? MK_YELLOW
                                                                  : MK_GREEN);
    // DEFAULT thickness (0) is dark red even while the minimap is shown.
    DrawText(13, M_MK_ValueText(thick_texts, automap_mini_thick),
             mini && automap_mini_thick != 0 ? MK_GREEN : MK_DARKRED);
    // Here 0 has its own colour, so the yellow ends are 1 and 13, and 2 to 12 are green.
    DrawNumber(14, automap_mini_shading,
               !mini                        ? MK_DARKRED
               : automap_mini_shading == 0  ? MK_RED
               : automap_mini_shading == 1 || automap_mini_shading == 13 ? MK_YELLOW
                                                                          : MK_GREEN);
    // TRACKING and FIXED are both real choices, not off and on, so the colour follows only the
    // minimap switch.
    DrawText(15, M_MK_ValueText(zoom_texts, automap_mini_zoom), mini ? MK_GREEN : MK_DARKRED);
}

}  // namespace

// The order is the row numbering used by the drawing routine. Some shortcut letters occur more
// than once, such as 'l' on the smoothing row and both thickness rows.
static menuitem_t MK_Menu_Automap[] = {
    {ITEM_CHOICE, 0, "COLOR SCHEME", M_MK_Automap_Colors, 'c'},
    {ITEM_CHOICE, 0, "LINE SMOOTHING", M_MK_Automap_Smooth, 'l'},
    {ITEM_VALUE, 0, "LINE THICKNESS", M_MK_Automap_Thick, 'l'},
    {ITEM_CHOICE, 0, "SQUARE ASPECT RATIO", M_MK_Automap_Square, 's'},
    {ITEM_CHOICE, 0, "MARK SECRET SECTORS", M_MK_Automap_Secrets, 'm'},
    {ITEM_CHOICE, 0, "BLINKING LOCKED DOORS", M_MK_Automap_Blink, 'b'},
    {ITEM_CHOICE, 0, "ROTATE MODE", M_MK_Automap_Rotate, 'r'},
    {ITEM_CHOICE, 0, "OVERLAY MODE", M_MK_Automap_Overlay, 'o'},
    {ITEM_VALUE, 0, "OVERLAY SHADING LEVEL", M_MK_Automap_Shading, 'o'},
    {ITEM_CHOICE, 0, "MOUSE PANNING MODE", M_MK_Automap_Pan, 'm'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_CHOICE, 0, "SHOW MINIMAP", M_MK_Automap_MiniShow, 's'},
    {ITEM_VALUE, 0, "MINIMAP SIZE", M_MK_Automap_MiniSize, 'm'},
    {ITEM_VALUE, 0, "LINE THICKNESS", M_MK_Automap_MiniThick, 'l'},
    {ITEM_VALUE, 0, "SHADING LEVEL", M_MK_Automap_MiniShading, 'b'},
    {ITEM_VALUE, 0, "ZOOM LEVEL", M_MK_Automap_MiniZoom, 'z'},
};

// The row count 16 includes the spacer and must follow the length of MK_Menu_Automap. The page
// returns to MK_Def_Main.
menu_t MK_Def_Automap = {16, &MK_Def_Main, MK_Menu_Automap, M_Draw_MK_Automap, 48, 18, 0, 1, 0, 0};

void M_Choose_MK_Automap(int)
{
    M_SetupNextMenu(&MK_Def_Automap);
}
