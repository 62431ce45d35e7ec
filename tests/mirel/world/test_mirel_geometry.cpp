// View geometry and the player message slot: the two point-to-angle forms
// on far, near and axis points; the point's leaf without nodes; posting,
// locking, cutting and expiring a message.

#include <gtest/gtest.h>

#include <string>

#include "ct_chat.h"
#include "ct_message.h"
#include "d_player.h"
#include "p_setup.h"
#include "r_geom.h"

namespace
{

constexpr fixed_t U = FRACUNIT;

TEST(GeometryTest, AngleToAPoint)
{
    const struct
    {
        const char *what;
        fixed_t vx, vy, x, y;
        angle_t brisko, slope;
    } cases[] = {
        {"east", 0, 0, 10 * U, 0, 0, 0},
        {"north", 0, 0, 0, 10 * U, 0x3FFFFFFF, 0x3FFFFFFF},
        {"west", 0, 0, -10 * U, 0, 0x7FFFFFFF, 0x7FFFFFFF},
        {"south", 0, 0, 0, -10 * U, 0xC0000000, 0xC0000000},
        {"the view point", 5 * U, 5 * U, 5 * U, 5 * U, 0, 0},
        {"just north-east", 0, 0, 100, 300, 0x1FFFFFFF, 0x1FFFFFFF},
        {"just east-north-east", 0, 0, 300, 100, 0x20000000, 0x20000000},
        // 60000 units east: the safe form halves the vector, the classic one
        // wraps to a westward difference.
        {"far east", -30000 * U, 0, 30000 * U, 0, 0, 0x7FFFFFFF},
    };
    for (const auto &c : cases)
    {
        viewx = c.vx;
        viewy = c.vy;
        EXPECT_EQ(R_PointToAngleBrisko(c.x, c.y), c.brisko) << c.what;
        EXPECT_EQ(R_PointToAngleSlope(c.x, c.y), c.slope) << c.what;
    }
    viewx = viewy = 0;
}

TEST(GeometryTest, NoNodesMeansSubsectorZero)
{
    subsector_t only[2] = {};
    subsector_t *saved = subsectors;
    const int32_t saved_nodes = numnodes;
    subsectors = only;
    numnodes = 0;
    EXPECT_EQ(R_PointInSubsector(1000 * U, -1000 * U), &only[0]);
    subsectors = saved;
    numnodes = saved_nodes;
}

TEST(MessageSlotTest, PostLockCutAndExpire)
{
    player_t player{};
    msg_show = 1;
    player.message_state[0] = player.message_state[1] = 5;
    player.message_style = 1;
    CT_SetMessage(&player, std::string(100, 'A').c_str());
    EXPECT_EQ(std::string(player.message), std::string(79, 'A'));
    EXPECT_EQ(player.message_tics, 140);
    EXPECT_EQ(player.message_state[0], 0);
    EXPECT_EQ(player.message_state[1], 0);
    EXPECT_EQ(player.message_style, 0);

    // A locked slot keeps its message until the tics run out.
    player.message_lock = 1;
    player.message_style = 1;
    CT_SetMessage(&player, "OTHER");
    EXPECT_EQ(player.message[0], 'A');
    for (int tic = 0; tic < 139; ++tic)
    {
        CT_MessageTicker(&player);
    }
    EXPECT_EQ(player.message_tics, 1);
    EXPECT_EQ(player.message_lock, 1);
    CT_MessageTicker(&player);
    EXPECT_EQ(player.message_tics, 0);
    EXPECT_EQ(player.message_lock, 0);
    EXPECT_EQ(player.message_style, 0);

    // Messages off: nothing is posted.
    msg_show = 0;
    CT_SetMessage(&player, "OTHER");
    EXPECT_EQ(player.message_tics, 0);
    EXPECT_EQ(player.message[0], 'A');
    msg_show = 1;
}

}  // namespace
