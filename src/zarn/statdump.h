// Statistics dump of "-statdump": the finished levels' statistics written
// at exit.
//
// Stand-in: level completion does not capture statistics yet, so the dump
// reports 0 levels and writes an empty file.
#pragma once

// Exit routine (also on fatal errors), registered by the start-up when
// "-statdump" has an argument ("-" for standard output, else a file name).
void StatDump();
