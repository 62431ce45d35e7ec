// The finale's texts: the story told at the end of each episode and at the
// turning points of the 32-map sets, the names of the cast call, the flats
// behind the texts and the cast call's background. These are the one
// source of each text: the finale's tables and the patch files' string
// mnemonics both refer to them, and the game shows them through the
// patch-string table, so a patch replaces them.
// Depends on: nothing.
#pragma once

// ---- Story texts ----

// End of episodes 1 to 4 of the episode game.
inline constexpr char finale_e1text[] =
    "The thing that came through the Breach\n"
    "lies still at last, and the station on\n"
    "Vell falls quiet around you. No relief\n"
    "ship answers your call. No one answers\n"
    "at all.\n\n"
    "The Breach has not closed. Through it\n"
    "you can see the towers of Orrin, the\n"
    "sister moon, lit by fires that no crew\n"
    "of yours ever lit. Whatever poured out\n"
    "of the Breach went there first.\n\n"
    "There is one way home, and it leads\n"
    "through Orrin.";

// A newline is typed like a letter: it takes 3 tics, puts the pen back at x 10 and moves it 11
// pixels down. The pair that makes a blank line therefore holds the typing for 6 tics.
inline constexpr char finale_e2text[] =
    "The Spire is broken and its keeper lies\n"
    "in pieces at your feet. For a moment\n"
    "you believe it is over.\n\n"
    "Then the floor of Orrin opens like an\n"
    "eye. Beneath the moon there is no rock,\n"
    "only a dim red country that goes down\n"
    "for ever: the Gloam, the place the\n"
    "horde calls home.\n\n"
    "You check your rifle, tie off a cable\n"
    "and climb down into the dark. If they\n"
    "will not stop coming, you will go to\n"
    "them.";

// Fifteen rows counting the blank ones: the first is drawn at y 10, the last at 10 + 14 x 11 =
// 164. DrawText stops at the first glyph whose lower edge would pass 200, and an 18th row would
// already start at 197, so a much longer text loses its end on screen while its characters still
// count in the timing.
inline constexpr char finale_e3text[] =
    "The Throne of Ash is empty now. The\n"
    "great spider that sat upon it and sent\n"
    "its armies up into the moons will send\n"
    "no more.\n\n"
    "Behind the throne a door of black glass\n"
    "swings open. Cold air, clean air, pours\n"
    "through it, and beyond you see a field\n"
    "of grass under a grey morning sky. You\n"
    "step through and the door shuts behind\n"
    "you.\n\n"
    "Home. But the sky over the hills is too\n"
    "red for a morning, and far off you hear\n"
    "sirens.";

// As an inline constexpr array this is one object with one address in the whole program, so the
// tables and the patch mnemonics can point at the same text. The timing is taken from the string
// that DEH_String returns, so a longer replacement also types for longer.
inline constexpr char finale_e4text[] =
    "You thought the Gloam was finished when\n"
    "the throne fell. It was not. Its last\n"
    "captains dug in beneath it and waited\n"
    "for you, and one by one you dug them\n"
    "out again.\n\n"
    "The last hearth of the horde is cold.\n"
    "The tunnels are silent, and the long\n"
    "climb back up lies ahead.\n\n"
    "But the silence is a lie. Above you, on\n"
    "your own world, the sirens have not\n"
    "stopped. The fight has gone home ahead\n"
    "of you.";

// End of the two Kovas episodes (episodes 5 and 6).
inline constexpr char finale_e5text[] =
    "Kovas burns behind you. The ice canals\n"
    "are red, the glass orchard is dust, and\n"
    "the heart of the colony beats no more.\n\n"
    "You did not save Kovas. No one could\n"
    "have. But you made sure nothing that\n"
    "crawled out of it will ever crawl\n"
    "anywhere again.\n\n"
    "The shuttle is warm and the autopilot\n"
    "hums. Sleep, for a while.";

// With its newlines this text has 285 characters. Typing is complete at tic 10 + 285 x 3 = 865.
// Under the fixed rules the art screen follows once the count passes 285 x 3 + 250 = 1105, and no
// button shortens that in the episode games.
inline constexpr char finale_e6text[] =
    "The engines under Kovas are quiet and\n"
    "the last of the things that fed on them\n"
    "lie scattered through the wards.\n\n"
    "Somewhere a bell rings in the rust\n"
    "cathedral, once, and stops.\n\n"
    "You walk out onto the salt flats and\n"
    "watch the sun rise over a colony that\n"
    "is empty but clean. It is a start.";

// The second game: after maps 6, 11, 20 and 30, and the secret exits of
// maps 15 and 31.
inline constexpr char finale_c1text[] =
    "YOU HAVE FOUGHT YOUR WAY THROUGH THE\n"
    "GATEWAY DISTRICT AND INTO THE CITY'S\n"
    "LOWER WORKS. THE MACHINES STILL RUN,\n"
    "BUT THE HANDS ON THE LEVERS ARE NOT\n"
    "HUMAN ANY MORE.\n\n"
    "AHEAD LIES A FORTIFIED RING OF FIRE\n"
    "WHERE THE HORDE HAS DUG IN. BREAK IT,\n"
    "AND THE ROAD TO THE CITY'S HEART LIES\n"
    "OPEN.";

// An escaped quote is a single character to the typing and to strlen. The longest row, the one
// ending in FROM, has 41 characters; rows start at x 10 and must end by x 320, so check such a row
// against the font before lengthening it.
inline constexpr char finale_c2text[] =
    "THE RING IS BROKEN. BEHIND YOU THE LAST\n"
    "EVACUATION CONVOYS ROLL OUT OF THE CITY\n"
    "WITH EVERY SOUL YOU COULD SAVE. YOU ARE\n"
    "ALONE NOW, IN A CITY FULL OF MONSTERS.\n\n"
    "THEN THE RADIO CRACKLES: \"COMMAND HERE.\n"
    "WE HAVE FOUND WHERE THEY ARE COMING FROM.\n"
    "THE RIFT IS IN THE OLD TOWN, RIGHT\n"
    "UNDER YOUR FEET. CLOSE IT IF YOU CAN.\"\n\n"
    "YOU RELOAD AND TURN BACK TOWARD THE\n"
    "SMOKE.";

// In demos and network games a button held by any player ends a text of the 32-map sets once the
// count is above 50, even half typed: at tic 51 only (51 - 10) / 3 = 13 characters are out.
inline constexpr char finale_c3text[] =
    "YOU STAND AT THE EDGE OF THE RIFT IN\n"
    "THE HEART OF THE OLD TOWN. NOTHING YOU\n"
    "CARRY CAN CLOSE IT FROM THIS SIDE.\n\n"
    "SO YOU TAKE A DEEP BREATH AND JUMP.\n\n"
    "WHATEVER HOLDS THE RIFT OPEN MUST LIE\n"
    "ON THE OTHER SIDE. YOU WILL FIND IT,\n"
    "AND YOU WILL SHUT IT DOWN.";

// Map 30 leads to the cast call, not to a next level. F_StartLastFinale also makes FinishedMap
// return 30, so the text in that row must still read as an ending when the game stops on an
// earlier map.
inline constexpr char finale_c4text[] =
    "THE WARDEN'S GREAT FACE SPLITS FROM\n"
    "BROW TO CHIN AS YOUR LAST ROCKET FINDS\n"
    "THE BRAIN BEHIND IT. THE WHOLE VALLEY\n"
    "SHAKES AS IT COLLAPSES, AND THE SKY\n"
    "ABOVE THE RIFT TURNS FROM RED TO GREY.\n\n"
    "THE RIFT IS CLOSED. THE HORDE IS CUT\n"
    "OFF. YOUR WORLD IS YOURS AGAIN.\n\n"
    "YOU SIT DOWN ON A STONE AND LAUGH UNTIL\n"
    "YOUR SIDES HURT. THEN YOU START THE LONG\n"
    "WALK HOME.";

// Maps 15 and 31 are not closing maps: when their text ends, gameaction becomes ga_worlddone and
// play goes on.
inline constexpr char finale_c5text[] =
    "A SECRET PASSAGE! THE WALLS HERE ARE\n"
    "PAINTED CONCRETE, NOT LIVING STONE.\n"
    "SOMEONE BUILT THIS PLACE LONG BEFORE\n"
    "THE RIFT OPENED. YOU WONDER WHO WAITS\n"
    "INSIDE.";

// When the map after this one is missing from the data, the finale looks up map 30 instead, and
// the closing text is told in place of this one.
inline constexpr char finale_c6text[] =
    "ANOTHER DOOR, EVEN BETTER HIDDEN.\n"
    "WHATEVER IS BEHIND IT DOES NOT WANT\n"
    "VISITORS. GO IN FAST AND COME OUT\n"
    "FASTER.";

// End of the Vexhold set (its map 8).
inline constexpr char finale_vexholdtext[] =
    "THE HEART OF VEXHOLD IS STILL. ITS\n"
    "WARDENS ARE DEAD, ITS ENGINES BROKEN,\n"
    "AND THE BANNERS ON ITS TOWERS BURN.\n\n"
    "THE FORTRESS WAS THE LAST DOOR THE\n"
    "HORDE HELD OPEN ON THIS SIDE. YOU HAVE\n"
    "SLAMMED IT SHUT.\n\n"
    "WALK OUT THROUGH THE GATEHOUSE AND DO\n"
    "NOT LOOK BACK.";

// The Gravelon set, at the same six places.
inline constexpr char finale_p1text[] =
    "The gatekeeper of the stepped city is\n"
    "dead, and the relay it guarded is\n"
    "yours. But the core of the relay is\n"
    "gone, carried off before you arrived.\n\n"
    "Without that core the Gravelon gate\n"
    "cannot be shut. Somewhere ahead the\n"
    "horde is carrying it home. Follow the\n"
    "trail, and do not let it go cold.";

// Sets reuse the same map numbers, so ChooseTextScreen tells them apart by mission and ignores the
// episode outside the first game. It does not stop at a match: of two rows for the same place the
// later one wins.
inline constexpr char finale_p2text[] =
    "You caught up with the core in the\n"
    "baron's den and smashed it into glass\n"
    "and sparks. Whatever the horde meant to\n"
    "build with it, they will have to find\n"
    "another way.\n\n"
    "You have a feeling they will try.";

// Glyph looks letters up in upper case, so mixed case and capitals draw alike. A character outside
// the font draws nothing and moves the pen 4 pixels.
inline constexpr char finale_p3text[] =
    "The deadlands stretch out before you,\n"
    "and at their centre the Gravelon gate\n"
    "glows like an open furnace. Its keeper\n"
    "is feeding the horde through it by the\n"
    "thousand.\n\n"
    "You count your shells twice and start\n"
    "walking toward the light.";

// In a local game attack and use are counted separately: both newly pressed in one tic make two
// presses, the first showing the whole text and the second ending it at once.
inline constexpr char finale_p4text[] =
    "The keeper of the gate falls into its\n"
    "own fire and the Gravelon gate folds in\n"
    "on itself with a sound like a door\n"
    "slammed in a cathedral. The last of the\n"
    "horde is pulled in after it.\n\n"
    "The deadlands are quiet. You sit down on\n"
    "the warm stones and, for the first time\n"
    "in weeks, close your eyes.";

// If a wider font pushes a row past x 320, DrawText turns the last space before that glyph into a
// newline in its own copy. One character replaces another, so the length, the typing position and
// the end count stay valid.
inline constexpr char finale_p5text[] =
    "You've found a hidden wing of the\n"
    "old works. The air smells of oil and\n"
    "fresh blood. Save your game before you\n"
    "go on: you will need it.";

// A short text to check the timing with: 70 characters give an end count of 70 x 3 + 25 = 235,
// while the last letter appears at 10 + 210 = 220. A press at tic 11 raises the count to 246,
// which shows everything, and the next new press ends the text.
inline constexpr char finale_p6text[] =
    "The hardest road there is. Few who\n"
    "come this way come back. Good luck.";

// The QRB set, at the same six places.
inline constexpr char finale_t1text[] =
    "You have fought your way out of the\n"
    "flooded research labs of Murkspire.\n"
    "The company that ran them left in a\n"
    "hurry and left everything behind,\n"
    "including its mistakes.\n\n"
    "Ahead lies the sorting plant and the\n"
    "mines beyond it, crawling with things\n"
    "that used to be the night shift. With\n"
    "luck, the armoury is still stocked.";

inline constexpr char finale_t2text[] =
    "Deep in the plant the grinding mill\n"
    "is running on its own, and you do not\n"
    "want to know what it is grinding. The\n"
    "things that run it are many and angry.\n\n"
    "So are you.";

// The word split after the hyphen needs its newline here, because DrawText breaks rows only at
// spaces and never divides a word.
inline constexpr char finale_t3text[] =
    "The black river runs beneath the spire\n"
    "and carries the horde in by the barge-\n"
    "load. You have seen this kind of place\n"
    "before and hated it then.\n\n"
    "You hate it more now. Time to close the\n"
    "last door of Murkspire for good.";

inline constexpr char finale_t4text[] =
    "The mountain stops shaking. The river\n"
    "runs clear, the spire goes dark, and\n"
    "the stench that hung over Murkspire for\n"
    "months lifts at last with the morning\n"
    "wind.\n\n"
    "Then, deep under the rock, something\n"
    "knocks three times. You pick up your\n"
    "rifle and wait.";

// A map without a matching row does not get an empty text if a story was told earlier: finaletext
// and finaleflat keep their last values and that story shows again.
inline constexpr char finale_t5text[] =
    "A pyramid, out here? The stone is old\n"
    "and the carvings older. Whatever sleeps\n"
    "inside has slept a long time. Perhaps\n"
    "it would be wiser to let it.";

// In a local game pausing stops the typing, but an open menu only stops presses from counting and
// the text types on beneath it.
inline constexpr char finale_t6text[] =
    "An island, a beach, a quiet town by the\n"
    "water. It looks like the holiday you\n"
    "never took.\n\n"
    "Then a heavy iron step shakes the\n"
    "pier, and another. Holiday over.";

// ---- Flats behind the texts ----

inline constexpr char finale_flat_e1[] = "FLOOR4_8";
// A flat name is a lump name, at most eight characters. It goes through DEH_String like the text,
// and if the data has no such lump DrawFlat paints the screen black.
inline constexpr char finale_flat_e2[] = "SFLR6_1";
inline constexpr char finale_flat_e3[] = "MFLR8_4";
// The digits run against the episode order: episode 3 has MFLR8_4 and episode 4 has MFLR8_3.
inline constexpr char finale_flat_e4[] = "MFLR8_3";
inline constexpr char finale_flat_kovas[] = "FLOOR7_2";
// The number in each name from here on is a map number, in the order of the texts: the four story
// stops first, then the secret exits 15 and 31.
inline constexpr char finale_flat_06[] = "SLIME16";
inline constexpr char finale_flat_11[] = "RROCK14";
inline constexpr char finale_flat_20[] = "RROCK07";
inline constexpr char finale_flat_30[] = "RROCK17";
inline constexpr char finale_flat_15[] = "RROCK13";
inline constexpr char finale_flat_31[] = "RROCK19";

// ---- The cast call ----

inline constexpr char cast_background[] = "BOSSBACK";

// A cast row pairs a name with a thing type, so changing the wording here does not change which
// thing is shown.
inline constexpr char cast_zombie[] = "ZOMBIEMAN";
inline constexpr char cast_shotgun[] = "SHOTGUN GUY";
inline constexpr char cast_heavy[] = "HEAVY WEAPON DUDE";
inline constexpr char cast_imp[] = "IMP";
inline constexpr char cast_demon[] = "DEMON";
inline constexpr char cast_lost[] = "LOST SOUL";
inline constexpr char cast_caco[] = "CACODEMON";
inline constexpr char cast_hell[] = "HELL KNIGHT";
inline constexpr char cast_baron[] = "BARON OF HELL";
inline constexpr char cast_arach[] = "ARACHNOTRON";
inline constexpr char cast_pain[] = "PAIN ELEMENTAL";
inline constexpr char cast_reven[] = "REVENANT";
inline constexpr char cast_mancu[] = "MANCUBUS";
inline constexpr char cast_arch[] = "ARCH-VILE";
inline constexpr char cast_spider[] = "THE SPIDER MASTERMIND";
inline constexpr char cast_cyber[] = "THE CYBERDEMON";
// The seventeen names and the closing row without a name make up the 18 of NUM_CASTORDER; a new
// member needs that count raised and must stand before the nameless row.
inline constexpr char cast_hero[] = "OUR HERO";
