// The player name a network game shows for a player who has not chosen
// one: an adjective and a noun picked at random, the same in both engines.
// Depends on: the C random generator, the string helpers.
#pragma once

// Seeds the C random generator with the time and returns a new heap text
// "Adjective Noun".
char *NET_RandomPlayerName();
