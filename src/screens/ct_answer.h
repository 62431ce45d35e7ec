// The menus' answers on the player message line. While a menu page,
// prompt or help page is up, what the game has on that line gives way to
// the page; a message the menus post themselves (a refusal while the page
// stays, a sound device that did not start, a gamma step) is their answer
// to what the player just did, and the display step keeps it on the line.
// Depends on: nothing.
#pragma once

// Called by the menus right after they post text to the console player;
// null forgets the note.
void CT_NoteMenuAnswer(const char *text);
// Whether the line, holding text with tics left, shows the answer noted
// last. A line found holding anything else forgets the note, so that the
// same words posted later by the game are not taken for it.
bool CT_LineHoldsMenuAnswer(const char *text, int tics);
