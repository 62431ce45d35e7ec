// Mirel player records and the per-class tables.
// Depends on: the player record and the state numbers.

#include "d_player.h"
#include "info.h"

// Holds the global player records and the constant tables that other code indexes by class,
// armour, artifact or key number. The class tables share one column order, so a new class needs an
// entry at the same place in each. The last column holds zeros and serves as a harmless row for a
// class number out of range.
player_t players[MAXPLAYERS];
int32_t playeringame[MAXPLAYERS];
int32_t localQuakeHappening[MAXPLAYERS];
// Morphing changes player_class in the record but not this entry, which is how the way back finds
// the real class.
playerclass_t PlayerClass[MAXPLAYERS];
int32_t consoleplayer;
int32_t displayplayer;

// Columns: fighter, cleric, mage, pig, empty.
constexpr int32_t PStateNormal[NUMCLASSES] = {S_FPLAY, S_CPLAY, S_MPLAY, S_PIGPLAY, 0};
constexpr int32_t PStateRun[NUMCLASSES] = {S_FPLAY_RUN1, S_CPLAY_RUN1, S_MPLAY_RUN1, S_PIGPLAY_RUN1, 0};
// With PStateAttackEnd this bounds an inclusive range of state numbers. A_WeaponReady tests a body
// against it, so a class's attack states must be numbered without a break; the pig's range is a
// single state.
constexpr int32_t PStateAttack[NUMCLASSES] = {S_FPLAY_ATK1, S_CPLAY_ATK1, S_MPLAY_ATK1, S_PIGPLAY_ATK, 0};
constexpr int32_t PStateAttackEnd[NUMCLASSES] = {S_FPLAY_ATK2, S_CPLAY_ATK3, S_MPLAY_ATK2, S_PIGPLAY_ATK,
                                                 0};
constexpr int32_t MaxPlayerMove[NUMCLASSES] = {60, 50, 45, 49, 0};
constexpr int32_t ArmorMax[NUMCLASSES] = {20, 18, 16, 1, 0};
constexpr fixed_t AutoArmorSave[NUMCLASSES] = {15 * FRACUNIT, 10 * FRACUNIT, 5 * FRACUNIT, 0, 0};
// Rows are classes and columns are armour kinds, in fixed point.
constexpr fixed_t ArmorIncrement[NUMCLASSES][NUMARMOR] = {
    {25 * FRACUNIT, 20 * FRACUNIT, 15 * FRACUNIT, 5 * FRACUNIT},
    {10 * FRACUNIT, 25 * FRACUNIT, 5 * FRACUNIT, 20 * FRACUNIT},
    {5 * FRACUNIT, 15 * FRACUNIT, 10 * FRACUNIT, 25 * FRACUNIT},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
};
constexpr int32_t classFlags[NUMCLASSES_PLAYABLE] = {0x20, 0x40, 0x80};

// The artifact number is the index, so artifacts that share a text still need an entry each.
constexpr const char *artifactMessages[NUMARTIFACTS] = {
    "",
    "ICON OF THE DEFENDER",
    "QUARTZ FLASK",
    "MYSTIC URN",
    "MYSTIC AMBIT INCANT",
    "DARK SERVANT",
    "TORCH",
    "PORKALATOR",
    "WINGS OF WRATH",
    "DISC OF REPULSION",
    "FLECHETTE",
    "BANISHMENT DEVICE",
    "BOOTS OF SPEED",
    "KRATER OF MIGHT",
    "DRAGONSKIN BRACERS",
    "CHAOS DEVICE",
    "YORICK'S SKULL",
    "HEART OF D'SPARIL",
    "RUBY PLANET",
    "EMERALD PLANET",
    "EMERALD PLANET",
    "SAPPHIRE PLANET",
    "SAPPHIRE PLANET",
    "DAEMON CODEX",
    "LIBER OSCURA",
    "FLAME MASK",
    "GLAIVE SEAL",
    "HOLY RELIC",
    "SIGIL OF THE MAGUS",
    "CLOCK GEAR",
    "CLOCK GEAR",
    "CLOCK GEAR",
    "CLOCK GEAR",
};

constexpr const char *TextKeyMessages[NUMKEYS] = {
    "STEEL KEY", "CAVE KEY", "AXE KEY",  "FIRE KEY",  "EMERALD KEY", "DUNGEON KEY",
    "SILVER KEY", "RUSTED KEY", "HORN KEY", "SWAMP KEY", "CASTLE KEY",
};
