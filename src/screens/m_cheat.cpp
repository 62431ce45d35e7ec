// Cheat-sequence matcher.
// Depends on: nothing.

#include "m_cheat.h"

#include <cstring>

bool cht_CheckCheat(cheatseq_t *cht, int key)
{
    // A patch may have filled the whole buffer; never read past it.
    const size_t length = strnlen(cht->sequence, sizeof(cht->sequence));

    // An empty text would otherwise complete on every key typed.
    if (length == 0)
    {
        return false;
    }
    // A patch that shortens a parameterised text disables that code.
    if (cht->parameter_chars > 0 && length < cht->sequence_len)
    {
        return false;
    }

    const unsigned char c = static_cast<unsigned char>(key);

    if (cht->chars_read < length)
    {
        // A wrong key restarts the match but is not tried as its first
        // character.
        if (c == static_cast<unsigned char>(cht->sequence[cht->chars_read]))
        {
            ++cht->chars_read;
        }
        else
        {
            cht->chars_read = 0;
        }
        cht->param_chars_read = 0;
    }
    else if (cht->param_chars_read < cht->parameter_chars)
    {
        if (cht->param_chars_read < CHEAT_PARAMETER_SIZE)
        {
            cht->parameter_buf[cht->param_chars_read] = static_cast<char>(c);
        }
        ++cht->param_chars_read;
    }

    if (cht->chars_read >= length && cht->param_chars_read >= cht->parameter_chars)
    {
        cht->chars_read = 0;
        cht->param_chars_read = 0;
        return true;
    }
    return false;
}
