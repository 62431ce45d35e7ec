// Windows.
// Depends on: tables, separators, window actions, the desktop, clipped
// drawing, the mouse position; posix_spawn for opening web addresses.

#include "txt_window.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "txt_desktop.h"
#include "txt_gui.h"
#include "txt_io.h"
#include "txt_main.h"
#include "txt_separator.h"
#include "txt_window_action.h"

// Wraps a one-column table in a frame with an optional title and a row of up to three actions.
// TXT_LayoutWindow measures the contents, derives the frame from them and then positions the table
// and actions; drawing and mouse presses run it first, so they work on current positions. Input
// goes to the window's listener, then the table, then the actions, stopping at the first taker.
// The window owns its title copy and actions, which TXT_DestroyWindow releases before the table.
// Opening a web address is separate: it runs xdg-open as a child process and waits for it.
extern char **environ;

// Runs inside the "pressed" emission of an action that the window owns, so the emitting widget is
// destroyed here too; the emission's own reference keeps the signal table alive until it returns.
static void WindowCloseCallback(txt_widget_t *, void *window)
{
    TXT_DestroyWindow(static_cast<txt_window_t *>(window));
}

static void WindowSelectCallback(txt_widget_t *, void *window)
{
    // Enter goes straight to the table. TXT_WindowKeyPress would offer a declined Enter to the
    // actions again, this one included.
    TXT_WidgetKeyPress(static_cast<txt_window_t *>(window), TXT_KEY_ENTER);
}

txt_window_t *TXT_NewWindow(const char *title)
{
    // The record is zeroed, so the title, listeners and action slots start out null.
    txt_window_t *window = TXT_NewRecord<txt_window_t>();
    TXT_InitTable(window, 1);
    if (title != nullptr)
    {
        window->title = strdup(title);
        if (window->title == nullptr)
        {
            TXT_OutOfMemory();
        }
    }
    window->anchor_x = TXT_SCREEN_W / 2;
    window->anchor_y = TXT_SCREEN_H / 2;
    window->vert_align = TXT_VERT_CENTER;
    window->horiz_align = TXT_HORIZ_CENTER;
    // Lies on the frame line under the title (or the top border).
    TXT_AddWidget(window, TXT_CreateSeparator(nullptr));

    TXT_AddDesktopWindow(window);

    txt_window_action_t *close = TXT_CreateWindowAction(TXT_KEY_ESCAPE, "Close");
    TXT_ConnectSignal(close, "pressed", WindowCloseCallback, window);
    TXT_PlaceWindowAction(window, TXT_HORIZ_LEFT_ACTION, close);
    txt_window_action_t *select = TXT_CreateWindowAction(TXT_KEY_ENTER, "Select");
    TXT_ConnectSignal(select, "pressed", WindowSelectCallback, window);
    TXT_PlaceWindowAction(window, TXT_HORIZ_RIGHT_ACTION, select);
    return window;
}

// Emits "closed" first, while title, actions and contents still exist for the callbacks. They must
// not destroy the window themselves, as it is used right afterwards.
void TXT_DestroyWindow(txt_window_t *window)
{
    TXT_EmitSignal(window, "closed");
    TXT_RemoveDesktopWindow(window);
    free(window->title);
    window->title = nullptr;
    for (txt_widget_t *&action : window->actions)
    {
        if (action != nullptr)
        {
            TXT_DestroyWidget(action);
            action = nullptr;
        }
    }
    // The table's destructor, the signal table and the record.
    TXT_DestroyWidget(window);
}

// The window takes ownership: a previous action in the slot is destroyed, and a null action just
// empties the slot. With a position outside 0 to 2 nothing happens and the action stays with the
// caller.
void TXT_PlaceWindowAction(txt_window_t *window, int position, txt_widget_t *action)
{
    if (position < 0 || position > 2)
    {
        return;
    }
    if (window->actions[position] != nullptr)
    {
        TXT_DestroyWidget(window->actions[position]);
    }
    window->actions[position] = action;
    if (action != nullptr)
    {
        // Lets TXT_HoveringOverWidget climb from the action to its window.
        action->parent = window;
    }
}

// Only stores the values; the frame moves at the next TXT_LayoutWindow.
void TXT_AnchorWindow(txt_window_t *window, txt_horiz_align_t horiz_align,
                      txt_vert_align_t vert_align, int x, int y)
{
    window->horiz_align = horiz_align;
    window->vert_align = vert_align;
    window->anchor_x = x;
    window->anchor_y = y;
}

void TXT_SinkWindow(txt_window_t *window)
{
    TXT_LowerWindow(window);
}

void TXT_SetWindowFocus(txt_window_t *window, int focused)
{
    TXT_SetWidgetFocus(window, focused);
}

// Example: a titled window with a 20 x 5 table and two 8 x 1 actions, centred on 40, 12. The frame
// is 24 wide and 5 + 1 + 2 + 2 = 10 high, at 28, 7; the table starts at 30, 9 and the actions
// stand on row 15, at columns 29 and 43.
void TXT_LayoutWindow(txt_window_t *window)
{
    // Measured afresh each time, because the previous layout overwrote w with the stretched width.
    TXT_CalcWidgetSize(window);
    unsigned int actions_w = 0, actions_h = 0;
    for (txt_widget_t *action : window->actions)
    {
        if (action != nullptr)
        {
            TXT_CalcWidgetSize(action);
            actions_w += action->w;
            if (action->h > actions_h)
            {
                actions_h = action->h;
            }
        }
    }

    // The table keeps a blank column on either side, while the actions may use the full width
    // between the borders.
    unsigned int content_w = window->w + 2;
    if (actions_w > content_w)
    {
        content_w = actions_w;
    }
    window->window_w = content_w + 2;
    // The one extra row is the bottom border. The top border needs none without a title, as the
    // table's leading separator lies on it; a title adds the border and its own row.
    window->window_h = window->h + 1;
    if (window->title != nullptr)
    {
        window->window_h += 2;
    }
    if (actions_h > 0)
    {
        // The extra row is the separator above the actions.
        window->window_h += actions_h + 1;
    }

    const int frame_w = static_cast<int>(window->window_w);
    const int frame_h = static_cast<int>(window->window_h);
    switch (window->horiz_align)
    {
    case TXT_HORIZ_LEFT:
        window->window_x = window->anchor_x;
        break;
    case TXT_HORIZ_CENTER:
        window->window_x = window->anchor_x - frame_w / 2;
        break;
    case TXT_HORIZ_RIGHT:
        // The anchor is the last column covered: anchor 79 and width 24 give columns 56 to 79.
        window->window_x = window->anchor_x - frame_w + 1;
        break;
    default:
        break;
    }
    switch (window->vert_align)
    {
    case TXT_VERT_TOP:
        window->window_y = window->anchor_y;
        break;
    case TXT_VERT_CENTER:
        window->window_y = window->anchor_y - frame_h / 2;
        break;
    case TXT_VERT_BOTTOM:
        window->window_y = window->anchor_y - frame_h + 1;
        break;
    default:
        break;
    }

    // Widens the table when the actions decided the width: actions totalling 30 over a table of 20
    // make it 28.
    window->w = content_w - 2;
    window->x = window->window_x + 2;
    window->y = window->window_y + (window->title != nullptr ? 2 : 0);

    txt_widget_t *left = window->actions[TXT_HORIZ_LEFT_ACTION];
    txt_widget_t *centre = window->actions[TXT_HORIZ_CENTER_ACTION];
    txt_widget_t *right = window->actions[TXT_HORIZ_RIGHT_ACTION];
    const int left_w = left != nullptr ? static_cast<int>(left->w) : 0;
    const int right_w = right != nullptr ? static_cast<int>(right->w) : 0;
    if (left != nullptr)
    {
        left->x = window->window_x + 1;
    }
    if (right != nullptr)
    {
        right->x = window->window_x + frame_w - 1 - right_w;
    }
    if (centre != nullptr)
    {
        // Centres the action in the gap between its neighbours, not in the frame. With a frame of
        // 40, left 8, right 10 and centre 6 it starts 8 + 16 / 2 = 16 columns in.
        centre->x = window->window_x + left_w +
                    (frame_w - left_w - right_w - static_cast<int>(centre->w)) / 2;
    }
    for (txt_widget_t *action : window->actions)
    {
        if (action != nullptr)
        {
            // Aligned at the bottom, so actions of different heights share the last row above the
            // border.
            action->y = window->window_y + frame_h - static_cast<int>(action->h) - 1;
            TXT_LayoutWidget(action);
        }
    }

    // Comes last, once the table's own x, y and w are final.
    TXT_LayoutWidget(window);
}

void TXT_DrawWindow(txt_window_t *window)
{
    TXT_LayoutWindow(window);
    TXT_BGColor(window->focused ? TXT_COLOR_BLUE : TXT_COLOR_BLACK);
    // Drawn before the table, whose leading separator has to land on top of a frame line.
    TXT_DrawWindowFrame(window->title, window->window_x, window->window_y,
                        static_cast<int>(window->window_w), static_cast<int>(window->window_h));
    TXT_DrawShadow(window->window_x, window->window_y, static_cast<int>(window->window_w),
                   static_cast<int>(window->window_h));

    TXT_GotoXY(window->x, window->y);
    TXT_FGColor(TXT_COLOR_BRIGHT_WHITE);
    if (window->widget_class->drawer != nullptr)
    {
        window->widget_class->drawer(window);
    }

    // The action row, below a separator, when there is room for it.
    const int table_end = window->y + static_cast<int>(window->h);
    // Without actions the table ends exactly on the bottom border and the test fails. With 1-row
    // actions it ends two rows earlier, leaving room for the separator and the action row.
    if (table_end < window->window_y + static_cast<int>(window->window_h) - 1)
    {
        TXT_DrawSeparator(window->window_x, table_end, static_cast<int>(window->window_w));
        for (txt_widget_t *action : window->actions)
        {
            if (action != nullptr)
            {
                TXT_DrawWidget(action);
            }
        }
    }
}

// The listener can swallow any key. The table comes before the actions, so a selected widget gets
// Enter or Escape ahead of "Select" and "Close". Returns 0 when nobody took the key.
int TXT_WindowKeyPress(txt_window_t *window, int key)
{
    if (window->key_listener != nullptr &&
        window->key_listener(window, key, window->key_listener_data))
    {
        return 1;
    }
    if (TXT_WidgetKeyPress(window, key))
    {
        return 1;
    }
    for (txt_widget_t *action : window->actions)
    {
        if (action != nullptr && TXT_WidgetKeyPress(action, key))
        {
            return 1;
        }
    }
    return 0;
}

static bool Inside(const txt_widget_t *widget, int x, int y)
{
    return x >= widget->x && x < widget->x + static_cast<int>(widget->w) && y >= widget->y &&
           y < widget->y + static_cast<int>(widget->h);
}

int TXT_WindowMousePress(txt_window_t *window, int button)
{
    // The contents may have changed since the last drawing, so positions are refreshed before any
    // hit test.
    TXT_LayoutWindow(window);
    int x, y;
    TXT_GetMousePosition(&x, &y);
    if (window->mouse_listener != nullptr &&
        window->mouse_listener(window, x, y, button, window->mouse_listener_data))
    {
        return 1;
    }
    // This is the table's area, not the frame. A press here counts as handled even if no child
    // reacts; one on the border falls through to 0.
    if (Inside(window, x, y))
    {
        TXT_WidgetMousePress(window, x, y, button);
        return 1;
    }
    for (txt_widget_t *action : window->actions)
    {
        if (action != nullptr && Inside(action, x, y))
        {
            // Focused widgets see the focus leave and come back.
            const int focused = window->focused;
            // Both calls do nothing when the window is unfocused, since TXT_SetWidgetFocus ignores
            // an unchanged flag.
            TXT_SetWindowFocus(window, 0);
            TXT_SetWindowFocus(window, focused);
            // Must stay the last use of the window and the action, because a press may close the
            // window and destroy both.
            TXT_WidgetMousePress(action, x, y, button);
            return 1;
        }
    }
    return 0;
}

// Runs a program with the argument vector (no shell); its exit status, or
// -1 when it could not be started or did not exit normally.
static int RunProgram(char *const argv[], bool quiet_errors)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet_errors)
    {
        // Only the child's error output is dropped; its standard output still goes where ours
        // does.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid;
    // Searches PATH for the program and reports failure through its return value, not errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        return -1;
    }
    int status = 0;
    // Blocks until the child ends, which also reaps it. A signal may interrupt the wait, so EINTR
    // tries again.
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            return -1;
        }
    }
    // A child killed by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TXT_OpenURL(const char *url)
{
    // Writable arrays, because the argument vector takes char pointers without const.
    char program[] = "xdg-open";
    char version[] = "--version";
    char *check[] = {program, version, nullptr};
    // A trial run: failure to start and a non-zero exit both count as not installed, and the
    // address is printed for the user instead.
    if (RunProgram(check, true) != 0)
    {
        fprintf(stderr, "xdg-utils is not installed. Can't open this URL:\n%s\n", url);
        return;
    }
    // The address travels as one argument, so characters such as & or ? in it need no quoting.
    char *open[] = {program, const_cast<char *>(url), nullptr};
    const int status = RunProgram(open, false);
    if (status != 0)
    {
        fprintf(stderr, "TXT_OpenURL: error executing 'xdg-open \"%s\"'; return code %d\n", url,
                status);
    }
}
