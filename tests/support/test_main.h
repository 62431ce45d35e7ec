// What the test programs' common entry point offers the tests.
#pragma once

// Set to 1 in the environment of a test program (ctest sets it for every
// test it runs), the program fails when it ends before its tests did: code
// under test that calls exit() part-way through a test ends it with status
// 1, not with the status it gave. The program drops the variable at its
// start, so the processes its tests start do not check.
constexpr const char *TEST_END_CHECK_VARIABLE = "MARL_TEST_END_CHECK";

// The start of the line such a program prints on its error stream.
constexpr const char *TEST_END_FAILURE = "Test program cut short";
