// The highlight connectors' list and drawing (see am_connect.h).
// Depends on: am_lines (AM_drawMline).

#include "am_connect.h"

#include <cstdlib>

// Keeps a growable array of connectors and draws them as map lines. The list starts zeroed, so the
// first addition allocates 16 entries.
void AM_AddConnector(am_connectors_t *list, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (list->count >= list->capacity)
    {
        const int32_t capacity = list->capacity == 0 ? 16 : list->capacity * 2;
        void *grown = realloc(list->connectors, static_cast<size_t>(capacity) * sizeof(am_connector_t));
        if (grown == nullptr)
        {
            return;
        }
        // The old pointer is replaced only after realloc succeeds, so a failed growth leaves the
        // existing connectors intact.
        list->connectors = static_cast<am_connector_t *>(grown);
        list->capacity = capacity;
    }
    list->connectors[list->count++] = {x1, y1, x2, y2};
}

void AM_FreeConnectors(am_connectors_t *list)
{
    free(list->connectors);
    *list = am_connectors_t{};
}

void AM_DrawConnectors(const am_connectors_t &list, void (*transform)(mappoint_t *), int colour)
{
    for (int i = 0; i < list.count; ++i)
    {
        const am_connector_t &c = list.connectors[i];
        // The shift turns 16.16 into 12 fraction bits: 1.0 goes from 65536 to 4096.
        mapline_t ml = {{c.x1 >> 4, c.y1 >> 4}, {c.x2 >> 4, c.y2 >> 4}};
        if (transform != nullptr)
        {
            transform(&ml.a);
            transform(&ml.b);
        }
        AM_drawMline(ml, colour);
    }
}
