// Window actions.
// Depends on: widgets, clipped drawing, key names.

#include "txt_window_action.h"

#include <cstring>

#include "txt_gui.h"
#include "txt_io.h"
#include "txt_main.h"
#include "txt_utf8.h"

// The width must equal what TXT_WindowActionDrawer prints, so both build the key name with the
// same buffer size. Lengths are counted by TXT_UTF8_Strlen rather than in bytes: "ESC" with
// "Close" gives 3 + 5 + 3 = 11 columns.
static void TXT_WindowActionSizeCalc(txt_widget_t *widget)
{
    txt_window_action_t *action = static_cast<txt_window_action_t *>(widget);
    char key_name[10];
    TXT_GetKeyDescription(action->key, key_name, sizeof(key_name));
    // A space either side and the equals sign.
    action->w = TXT_UTF8_Strlen(key_name) + TXT_UTF8_Strlen(action->label) + 3;
    action->h = 1;
}

static void TXT_WindowActionDrawer(txt_widget_t *widget)
{
    txt_window_action_t *action = static_cast<txt_window_action_t *>(widget);
    char key_name[10];
    TXT_GetKeyDescription(action->key, key_name, sizeof(key_name));

    // Focus wins over hovering for the background, but hovering still brightens the key name of a
    // focused action. With neither, the background colour already set stays.
    const bool hovering = TXT_HoveringOverWidget(action);
    if (action->focused)
    {
        TXT_BGColor(TXT_COLOR_GREY);
    }
    else if (hovering)
    {
        TXT_BGColor(TXT_COLOR_CYAN);
    }

    TXT_DrawSpace();
    TXT_FGColor(hovering ? TXT_COLOR_BRIGHT_WHITE : TXT_COLOR_BRIGHT_GREEN);
    TXT_DrawString(key_name);
    TXT_FGColor(TXT_COLOR_BRIGHT_CYAN);
    TXT_DrawString("=");
    TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
    TXT_DrawString(action->label);
    TXT_DrawSpace();
}

// Releases only the label, with free because it came from strdup.
static void TXT_WindowActionDestructor(txt_widget_t *widget)
{
    free(static_cast<txt_window_action_t *>(widget)->label);
}

// Letters match in either case.
static int LowerKey(int key)
{
    return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
}

static int TXT_WindowActionKeyPress(txt_widget_t *widget, int key)
{
    txt_window_action_t *action = static_cast<txt_window_action_t *>(widget);
    if (LowerKey(key) == LowerKey(action->key))
    {
        // A handler may destroy the window holding this action, as closing does, so nothing here
        // touches the action after the signal.
        TXT_EmitSignal(action, "pressed");
        return 1;
    }
    return 0;
}

// The position is ignored: a left press anywhere on the action counts, and other buttons do
// nothing.
static void TXT_WindowActionMousePress(txt_widget_t *widget, int, int, int button)
{
    if (button == TXT_MOUSE_LEFT)
    {
        TXT_EmitSignal(widget, "pressed");
    }
}

// Filled by position, so the entries must keep the field order of txt_widget_class_t.
const txt_widget_class_t txt_window_action_class = {
    TXT_AlwaysSelectable,       TXT_WindowActionSizeCalc,   TXT_WindowActionDrawer,
    TXT_WindowActionKeyPress,   TXT_WindowActionDestructor, TXT_WindowActionMousePress,
    nullptr,                    nullptr,
};

// The label must not be null, since strdup reads it; the caller keeps its own string.
txt_window_action_t *TXT_CreateWindowAction(int key, const char *label)
{
    txt_window_action_t *action = TXT_NewRecord<txt_window_action_t>();
    TXT_SetupWidget(action, &txt_window_action_class);
    action->key = key;
    action->label = strdup(label);
    if (action->label == nullptr)
    {
        TXT_OutOfMemory();
    }
    return action;
}
