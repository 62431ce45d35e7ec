// The menus' answers on the player message line (see ct_answer.h).
// Depends on: nothing.

#include "ct_answer.h"

#include <cstring>

// The words noted; empty: none. Longer answers are cut and then match no
// line, which only hides them under the page.
static constexpr size_t ANSWER_SIZE = 160;
static char answer[ANSWER_SIZE];

void CT_NoteMenuAnswer(const char *text)
{
    answer[0] = '\0';
    if (text != nullptr)
    {
        strncat(answer, text, ANSWER_SIZE - 1);
    }
}

bool CT_LineHoldsMenuAnswer(const char *text, int tics)
{
    if (answer[0] == '\0')
    {
        return false;
    }
    if (tics <= 0 || text == nullptr || strcmp(answer, text) != 0)
    {
        answer[0] = '\0';
        return false;
    }
    return true;
}
