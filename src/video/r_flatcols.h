// Flat columns handed to the drawing threads during the walk, shared by
// both renderers: a column run of a flat plane, and the grouping of queued
// columns by plane, so that a plane's rows are worked out once for its
// neighbouring columns.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>

// Rows top .. bottom of view column x of a flat plane.
struct flatcol_t
{
    uint16_t x;
    uint16_t top;
    uint16_t bottom;
};

// Hands the flat columns of side `side` (0 ceiling, 1 floor) of queued
// entries first .. end - 1 to draw(job, cols, n, worker), runs of one job
// together. entry(i) is entry i, with x, ptop[side] and pbot[side] (no
// column when ptop is greater); job_of(entry, side) is its plane's job.
template <typename EntryAt, typename JobOf>
inline void R_DrawQueuedFlats(uint32_t first, uint32_t end, int side, int worker, EntryAt entry, JobOf job_of,
                              void (*draw)(int job, const flatcol_t *cols, int n, int worker))
{
    constexpr int MAXCOLS = 64;
    flatcol_t cols[MAXCOLS];
    int n = 0;
    int job = -1;
    for (uint32_t i = first; i < end; ++i)
    {
        const auto &c = entry(i);
        if (c.ptop[side] > c.pbot[side])
            continue;
        const int j = job_of(c, side);
        if (j != job || n == MAXCOLS)
        {
            if (n > 0)
                draw(job, cols, n, worker);
            job = j;
            n = 0;
        }
        cols[n++] = {static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.ptop[side]),
                     static_cast<uint16_t>(c.pbot[side])};
    }
    if (n > 0)
        draw(job, cols, n, worker);
}

// The rows a drawing thread's plane row values hold for one flat job
// (job null: none), so that a plane drawn in pieces of neighbouring
// columns, one piece after another on one thread, makes each row once.
// A thread keeps two: the planes above the eye and those below it use
// different rows, and a piece of queued columns draws one of each.
struct filledrows_t
{
    const void *job;
    int y0, y1;
};

// Makes rows ymin .. ymax of job ready through fill(y0, y1), leaving out
// those the record of job already holds, and keeps the records true: a
// record whose rows were written over is dropped.
template <typename Fill>
inline void R_FillPlaneRows(filledrows_t (&filled)[2], const void *job, int ymin, int ymax, int centery,
                            const Fill &fill)
{
    filledrows_t &mine = filled[ymin > centery ? 1 : 0];
    filledrows_t &other = filled[ymin > centery ? 0 : 1];
    if (mine.job == job && ymin <= mine.y1 + 1 && ymax >= mine.y0 - 1)
    {
        fill(ymin, mine.y0 - 1);
        fill(mine.y1 + 1, ymax);
        mine.y0 = ymin < mine.y0 ? ymin : mine.y0;
        mine.y1 = ymax > mine.y1 ? ymax : mine.y1;
    }
    else
    {
        fill(ymin, ymax);
        mine = {job, ymin, ymax};
    }
    if (other.job != nullptr && other.y0 <= mine.y1 && other.y1 >= mine.y0)
        other.job = nullptr;
}
