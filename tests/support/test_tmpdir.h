// Where a test program's temporary files go: a folder of the program's own,
// made with mkdtemp under TMPDIR (or /tmp) when it starts and given to its
// tests and their children as TMPDIR, so that whatever a test leaves behind
// (its process ended part-way, a death test's child never ran its
// destructors) goes when the program's run ends. GoogleTest's files that
// hold a captured stream, which it makes in /tmp whatever TMPDIR says, are
// made nameless in that folder instead (see test_tmpdir.cpp).
#pragma once

// Called once as the program starts: with make_own, makes the folder and
// points TMPDIR at it (the child a death test starts anew keeps its
// parent's). True when it made one; TMPDIR stays as it was when it could
// not.
bool TestTmpdirStart(bool make_own);

// Sets TMPDIR back to what it was when the program's tests started, for a
// test that pointed it elsewhere.
void TestTmpdirRestore();

// Removes the folder with everything in it; only the process that made it
// does, so a child forked from it may call this freely.
void TestTmpdirRemove();
