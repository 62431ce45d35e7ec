// A library the window tests preload (LD_PRELOAD) into the engines they
// start, to run them as on a system without a library that SDL does not
// need (hide_library.cpp, built as a library of its own): with the
// variable set to a library's file name ("libXinerama.so.1"), loading that
// library through SDL (SDL_LoadObject) fails as for one not installed.
#pragma once

constexpr const char *HIDE_LIBRARY_VARIABLE = "MARL_TEST_HIDE_LIBRARY";
