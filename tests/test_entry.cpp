// Program entry: bare file arguments, response files and the exit paths.

#include <gtest/gtest.h>

#include "process.h"

TEST(Entry, MirelStopsWithClearMessage)
{
    process_result_t r = RunProcess(MARL_MIREL_BINARY, {"marl-mirel", "-nogui"});
    EXPECT_EQ(r.exit_status, 255);
    EXPECT_NE(r.err.find("Mirel game core is not built"), std::string::npos) << r.err;
}
