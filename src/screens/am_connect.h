// The highlight connectors both automaps draw: a growable list of lines in
// world 16.16 coordinates (from a highlighted sector's centre to the lines
// that share its tag, or from a highlighted line to the tagged sectors),
// and their drawing through the map line drawer. Which points are joined
// reads each engine's own sector and line records and stays with its
// automap.
// Depends on: the map line drawing (am_lines.h).
#pragma once

#include <cstdint>

#include "am_lines.h"

struct am_connector_t
{
    int32_t x1, y1, x2, y2;
};

struct am_connectors_t
{
    am_connector_t *connectors;
    int32_t count;
    int32_t capacity;
};

// Appends a connector, doubling the list (from 16) when full; a connector
// that finds no memory is left out.
void AM_AddConnector(am_connectors_t *list, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Releases the list and leaves it empty.
void AM_FreeConnectors(am_connectors_t *list);
// Draws every connector in a palette colour, its ends in map units passed
// through transform first when that is not null.
void AM_DrawConnectors(const am_connectors_t &list, void (*transform)(mappoint_t *), int colour);
