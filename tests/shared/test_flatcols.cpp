// A drawing thread's records of the plane rows it has made: a piece of a
// plane always finds all its rows holding that plane's values, however
// pieces of different planes on either side of the eye follow each other,
// and a plane drawn in neighbouring pieces makes each row once.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "r_flatcols.h"

namespace
{

constexpr int ROWS = 400;
constexpr int CENTER = 190;

// The rows of one thread: which plane's values each holds.
struct Thread
{
    filledrows_t filled[2] = {};
    std::vector<int> owner = std::vector<int>(ROWS, -1);
    int made = 0;

    // A piece of plane `job` over rows ymin .. ymax; false when a row it
    // reads holds another plane's values afterwards.
    bool Draw(const int *jobs, int job, int ymin, int ymax)
    {
        R_FillPlaneRows(filled, &jobs[job], ymin, ymax, CENTER, [&](int y0, int y1) {
            for (int y = y0; y <= y1; ++y)
            {
                owner[static_cast<size_t>(y)] = job;
                ++made;
            }
        });
        for (int y = ymin; y <= ymax; ++y)
        {
            if (owner[static_cast<size_t>(y)] != job)
                return false;
        }
        return true;
    }
};

TEST(FlatRows, EveryPieceReadsItsOwnPlanesRows)
{
    const int jobs[6] = {};
    std::mt19937 rng(12345);
    Thread t;
    for (int i = 0; i < 200000; ++i)
    {
        const int job = static_cast<int>(rng() % 6);
        // Mostly on the plane's own side of the eye, sometimes across it or
        // on the other side (planes the eye's side does not decide).
        int a = static_cast<int>(rng() % ROWS);
        int b = static_cast<int>(rng() % ROWS);
        if (rng() % 4 != 0)
        {
            a = job < 3 ? a % CENTER : CENTER + 1 + a % (ROWS - CENTER - 1);
            b = job < 3 ? b % CENTER : CENTER + 1 + b % (ROWS - CENTER - 1);
        }
        const int ymin = std::min(a, b);
        const int ymax = std::max(a, b);
        ASSERT_TRUE(t.Draw(jobs, job, ymin, ymax)) << "piece " << i << ": plane " << job << " rows " << ymin
                                                   << ".." << ymax;
    }
}

TEST(FlatRows, NeighbouringPiecesMakeEachRowOnce)
{
    const int jobs[2] = {};
    Thread t;
    // A ceiling and a floor drawn in pieces that alternate, as a thread
    // takes queued wall columns: each piece's rows grow the record.
    const struct
    {
        int job, ymin, ymax;
    } pieces[] = {{0, 40, 90}, {1, 250, 300}, {0, 30, 95}, {1, 260, 330}, {0, 35, 80}, {1, 200, 249}};
    for (const auto &p : pieces)
        ASSERT_TRUE(t.Draw(jobs, p.job, p.ymin, p.ymax));
    EXPECT_EQ(t.made, (95 - 30 + 1) + (330 - 200 + 1));

    // A piece apart from the rows made starts the record again (the rows
    // made before are forgotten), and a piece over both makes what the
    // record lacks.
    Thread u;
    ASSERT_TRUE(u.Draw(jobs, 0, 10, 20));
    ASSERT_TRUE(u.Draw(jobs, 0, 50, 60));
    ASSERT_TRUE(u.Draw(jobs, 0, 10, 60));
    EXPECT_EQ(u.made, 11 + 11 + 40);
}

}  // namespace
