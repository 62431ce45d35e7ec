// What the test programs' common entry point offers the tests.
#pragma once

// Set to 1 in the environment of a test program (ctest sets it for every
// test it runs), the program fails when it ends before its tests did: code
// under test that ends the process part-way through a test (exit, _exit,
// with status 0 too) ends it with status 1 and this line; a signal stays
// the program's end. The tests then run in a child process, watched by the
// program ctest started. The program drops the variable at its start, so
// the processes its tests start do not check.
constexpr const char *TEST_END_CHECK_VARIABLE = "MARL_TEST_END_CHECK";

// The start of the line such a program prints on its error stream.
constexpr const char *TEST_END_FAILURE = "Test program cut short";
