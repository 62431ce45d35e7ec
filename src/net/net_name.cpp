// Random player names.
// Depends on: the C random generator, the string helpers.

#include "net_name.h"

#include <cstdlib>
#include <ctime>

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

char *NET_RandomPlayerName()
{
    srand(static_cast<unsigned>(time(nullptr)));
    const char *adjective = adjectives[rand() % 41];
    const char *noun = nouns[rand() % 25];
    return M_StringJoin(adjective, " ", noun, nullptr);
}
