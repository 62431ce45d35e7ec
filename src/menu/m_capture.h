// The binding capture both engines' binding pages share: a key or button
// caught for one row of a binding table is stored by the same rules
// whatever the table (keys, mouse buttons). Each engine keeps its own row
// records; they need the two variable pointers `first` and `second`.
// Depends on: nothing.
#pragma once

#include <cstddef>

// Binds value, caught for row target of rows[0..count), with unbound the
// value of an empty variable (0 for keys, -1 for buttons). The row's first
// value again unbinds it and its second moves up; its second value again
// unbinds the second. Any other value is taken from every row that
// conflicts with the target (conflicts(row, target); rows in other sets may
// keep it) and stored in the target's first variable when that is empty,
// else in its second.
template <typename Row, typename Conflicts>
void M_CaptureBinding(const Row *rows, size_t count, const Row &target, int value, int unbound,
                      Conflicts conflicts)
{
    if (value == *target.first)
    {
        *target.first = *target.second;
        *target.second = unbound;
        return;
    }
    if (value == *target.second)
    {
        *target.second = unbound;
        return;
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (!conflicts(rows[i], target))
        {
            continue;
        }
        if (*rows[i].first == value)
        {
            *rows[i].first = unbound;
        }
        if (*rows[i].second == value)
        {
            *rows[i].second = unbound;
        }
    }
    if (*target.first == unbound)
    {
        *target.first = value;
    }
    else
    {
        *target.second = value;
    }
}
