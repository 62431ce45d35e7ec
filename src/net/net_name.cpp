// Random player names.
// Depends on: the system's random source, the clock, the string helpers.

#include "net_name.h"

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "m_misc.h"

static constexpr const char *adjectives[] = {
    "Grumpy",    "Ecstatic",  "Surly",      "Prepared",   "Crafty",       "Alert",
    "Sluggish",  "Testy",     "Reluctant",  "Languid",    "Passive",      "Pacifist",
    "Aggressive", "Hostile",  "Bubbly",     "Giggly",     "Laughing",     "Crying",
    "Frowning",  "Torpid",    "Lethargic",  "Manic",      "Patient",      "Protective",
    "Philosophical", "Enquiring", "Debating", "Furious",  "Laid-Back",    "Easy-Going",
    "Cromulent", "Excitable", "Tired",      "Exhausted",  "Ruminating",   "Redundant",
    "Sporty",    "Ginger",    "Scary",      "Posh",       "Baby",
};
static constexpr const char *nouns[] = {
    "Drel",     "Gorgon",  "Warlock",  "Colossus", "Imp",      "Demon",   "Behemoth",
    "Widow",    "Baron",   "Knight",   "Revenant", "Ettin",    "Minotaur", "Centaur",
    "Afrit",    "Serpent", "Disciple", "Gargoyle", "Golem",    "Lich",    "Sentinel",
    "Acolyte",  "Templar", "Reaver",   "Spectre",
};
static_assert(sizeof(adjectives) / sizeof(adjectives[0]) == 41);
static_assert(sizeof(nouns) / sizeof(nouns[0]) == 25);

// A draw of its own for each name. Engines started in the same second,
// on one machine or on several, must not all be given the same name (the
// others would read that one name leave the game twice): the draw comes
// from the system's random source, not from the time of day, and the C
// generator, which others may have seeded, is left alone.
static uint32_t NameDraw()
{
    try
    {
        std::random_device source;
        return source();
    }
    catch (const std::exception &)
    {
        // No random source: the process and the clock to the nanosecond
        // still tell two starts apart.
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<uint32_t>(now.tv_nsec) ^ (static_cast<uint32_t>(now.tv_sec) << 7) ^
               (static_cast<uint32_t>(getpid()) * 2654435761u);
    }
}

char *NET_RandomPlayerName()
{
    const uint32_t draw = NameDraw();
    const char *adjective = adjectives[draw % 41];
    const char *noun = nouns[(draw / 41) % 25];
    return M_StringJoin(adjective, " ", noun, nullptr);
}
