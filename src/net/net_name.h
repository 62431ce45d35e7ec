// The player name a network game shows for a player who has not chosen
// one: an adjective and a noun picked at random, the same lists in both
// engines.
// Depends on: the system's random source, the string helpers.
#pragma once

// A new heap text "Adjective Noun", drawn afresh on each call from the
// system's random source (two engines started at once draw apart).
char *NET_RandomPlayerName();
