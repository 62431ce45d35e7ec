// The sample's three levels, drawn with the map kit: rooms, doors (plain,
// keyed, fast and secret), lifts, stairs, a crusher, teleporters, secret
// rooms, lights that flicker and glow, liquids that hurt, monsters and
// pickups placed per skill, and an exit switch at the end of each.

#include <string>

#include "sample.h"
#include "sample_mapkit.h"

namespace
{

// Editor numbers of the things the maps place.
enum : int
{
    PLAYER1 = 1, PLAYER2 = 2, PLAYER3 = 3, PLAYER4 = 4, DM_START = 11, TELEPORT_SPOT = 14,
    ZOMBIE = 3004, SERGEANT = 9, TROOPER = 3001, DEMON = 3002, SPECTRE = 58, FLOATER = 3005,
    HEAVY = 65,
    CLIP = 2007, CLIP_BOX = 2048, SHELLS = 2008, SHELL_BOX = 2049, ROCKET = 2010, CELL = 2047,
    STIMPACK = 2011, MEDIKIT = 2012, HEALTH_BONUS = 2014, ARMOR_BONUS = 2015,
    GREEN_ARMOR = 2018, BLUE_ARMOR = 2019, SOULSPHERE = 2013, BACKPACK = 8,
    SHOTGUN = 2001, CHAINGUN = 2002, LAUNCHER = 2003, SUPER_SHOTGUN = 82,
    BLUE_CARD = 5, YELLOW_CARD = 6, RED_CARD = 13,
    BARREL = 2035, FLOOR_LAMP = 2028, TECH_LAMP = 85, SHORT_LAMP = 86, TECH_PILLAR = 48,
    BIG_TREE = 54, DEAD_TREE = 43, RED_TORCH = 46, BLUE_TORCH = 44, SHORT_GREEN_TORCH = 56,
    CANDLE = 34, CANDELABRA = 35,
};

// Skill bits of a thing: easy (skills 1 and 2), medium (3), hard (4, 5).
[[maybe_unused]] constexpr int EASY = 1, MEDIUM = 2, HARD = 4, ALL = 7;

// Line and sector specials (the table names some the maps do not use).
[[maybe_unused]] constexpr int DOOR_OPEN_CLOSE = 1, DOOR_BLUE = 26, DOOR_YELLOW = 27, DOOR_RED = 28,
                               DOOR_OPEN_STAY = 31, EXIT_SWITCH = 11, LIFT_SR = 62, TELEPORT_WR = 97,
                               FAST_DOOR = 117, CRUSHER_WR = 73, DOOR_SR = 63;
constexpr int LIGHT_BLINK = 1, LIGHT_FLICKER = 17, LIGHT_GLOW = 8, LIGHT_STROBE = 3,
              SECRET = 9, HURT_SMALL = 7, HURT_BIG = 16;

sector_def_t Room(int floor, int ceiling, const char *floor_flat, const char *ceiling_flat,
                  int light, const char *wall, int special = 0, int tag = 0)
{
    sector_def_t s;
    s.floor = floor;
    s.ceiling = ceiling;
    s.floor_flat = floor_flat;
    s.ceiling_flat = ceiling_flat;
    s.light = light;
    s.wall = wall;
    s.special = special;
    s.tag = tag;
    return s;
}

int AddRoom(MapKit &m, const sector_def_t &def, const std::vector<point_t> &outline)
{
    const int s = m.Sector(def);
    m.Area(s, outline);
    return s;
}

// A closed door between rooms: its faces carry the door picture and the
// special; its ends are the tracks it runs in.
int AddDoor(MapKit &m, int x0, int y0, int x1, int y1, int floor, int light, const char *face,
            int special, int tag = 0)
{
    sector_def_t d = Room(floor, floor, "FLRMETAL", "CEILMETL", light, "DOORTRAK");
    d.wall_flags = ML_DONTPEGBOTTOM;
    d.face_upper = face;
    d.face_special = special;
    d.face_tag = tag;
    d.order = 1;
    d.tag = tag;
    return AddRoom(m, d, Rect(x0, y0, x1, y1));
}

// A door that looks like the wall around it, shown as wall on the map.
int AddSecretDoor(MapKit &m, int x0, int y0, int x1, int y1, int floor, int light,
                  const char *wall)
{
    sector_def_t d = Room(floor, floor, "FLRMETAL", "CEILMETL", light, wall);
    d.face_upper = wall;
    d.face_special = DOOR_OPEN_STAY;
    d.face_flags = ML_SECRET;
    d.order = 1;
    return AddRoom(m, d, Rect(x0, y0, x1, y1));
}

// A lift resting at its top: the lines to its neighbours lower it when
// used, and their lower parts show hazard stripes.
int AddLift(MapKit &m, int x0, int y0, int x1, int y1, int top, int ceiling, int light,
            int tag, const char *wall = "SUPPORT")
{
    sector_def_t d = Room(top, ceiling, "LIFTTOP", "CEILMETL", light, wall, 0, tag);
    d.face_lower = "LIFTSIDE";
    d.face_special = LIFT_SR;
    d.face_tag = tag;
    d.order = 2;
    return AddRoom(m, d, Rect(x0, y0, x1, y1));
}

// A flight of steps along +x (dx > 0) or +y (dx == 0), each rise units
// above the last.
void AddSteps(MapKit &m, int x0, int y0, int x1, int y1, int count, int first_floor, int rise,
              int ceiling, const char *ceiling_flat, int light, const char *wall, bool along_x)
{
    const int length = along_x ? (x1 - x0) / count : (y1 - y0) / count;
    for (int i = 0; i < count; ++i)
    {
        sector_def_t s = Room(first_floor + rise * i, ceiling, "FLRMETAL", ceiling_flat, light, wall);
        s.face_lower = "STEPFACE";
        if (along_x)
        {
            AddRoom(m, s, Rect(x0 + i * length, y0, x0 + (i + 1) * length, y1));
        }
        else
        {
            AddRoom(m, s, Rect(x0, y0 + i * length, x1, y0 + (i + 1) * length));
        }
    }
}

// A teleport pad: crossing onto it from any side sends the player to the
// spot in the sector tagged tag.
int AddTeleportPad(MapKit &m, int x0, int y0, int x1, int y1, int floor, int ceiling,
                   const char *ceiling_flat, int tag)
{
    sector_def_t d = Room(floor, ceiling, "TELEPAD", ceiling_flat, 240, "METALPNL", LIGHT_GLOW);
    d.face_special = TELEPORT_WR;
    d.face_tag = tag;
    d.order = 3;
    return AddRoom(m, d, Rect(x0, y0, x1, y1));
}

// A square pillar in a room, faced with the given picture.
void AddPillar(MapKit &m, int room, int x0, int y0, int size, const char *texture)
{
    m.Hole(room, Rect(x0, y0, x0 + size, y0 + size));
    for (const auto &[a, b] : {std::pair<point_t, point_t>{{x0, y0}, {x0 + size, y0}},
                               {{x0 + size, y0}, {x0 + size, y0 + size}},
                               {{x0 + size, y0 + size}, {x0, y0 + size}},
                               {{x0, y0 + size}, {x0, y0}}})
    {
        m.Line(a, b).front_middle = texture;
    }
}

// Player starts 1 to 4 around (x, y), all facing angle.
void AddStarts(MapKit &m, int x, int y, int angle)
{
    m.Thing(x, y, angle, PLAYER1);
    m.Thing(x, y - 64, angle, PLAYER2);
    m.Thing(x, y + 64, angle, PLAYER3);
    m.Thing(x + 64, y, angle, PLAYER4);
}

// ---- MAP01: the gateway ----
// An entry hall with a glowing light and a console, a secret closet behind
// its west wall; a door to a flickering control room with a lift up to a
// courtyard under the sky, with a slime pool and a teleporter back to the
// hall; steps up to a fast door and the exit room.
wad_map_t Map01()
{
    MapKit m;
    const int hall = AddRoom(m, Room(0, 176, "FLRTILE", "CEILTILE", 176, "METALPNL", 0, 4),
                             CutRect(0, 0, 512, 448, 64));
    for (const auto &[x, y] : {std::pair{112, 112}, {368, 112}, {112, 304}, {368, 304}})
    {
        AddPillar(m, hall, x, y, 32, "SUPPORT");
    }
    const int lamp = AddRoom(m, Room(0, 200, "FLRTILE", "CEILLITE", 240, "LIGHTPNL", LIGHT_GLOW),
                             Rect(192, 160, 320, 288));
    m.Hole(hall, Rect(192, 160, 320, 288));
    (void)lamp;
    // The console in an alcove of the north wall.
    AddRoom(m, Room(0, 128, "FLRTILE", "CEILMETL", 176, "COMPUTE1"), Rect(192, 448, 320, 480));
    // The secret closet behind the west wall.
    AddSecretDoor(m, -16, 192, 0, 256, 0, 144, "METALPNL");
    AddRoom(m, Room(0, 128, "FLRSTONE", "CEILTILE", 112, "STONEBLK", SECRET),
            Rect(-176, 160, -16, 288));
    // The control room east of the hall, behind a plain door.
    AddDoor(m, 512, 192, 528, 256, 0, 160, "DOORSML", DOOR_OPEN_CLOSE);
    AddRoom(m, Room(0, 128, "FLRMETAL", "CEILMETL", 160, "METALPNL", LIGHT_FLICKER),
            Rect(528, 64, 1040, 384));
    // The lift up to the courtyard.
    AddLift(m, 880, 384, 976, 480, 104, 232, 176, 1, "METALPNL");
    // The courtyard, open to the sky.
    const int yard = AddRoom(m, Room(104, 360, "FLRDIRT", "F_SKY1", 208, "BRICKRED"),
                             Rect(528, 480, 1040, 1008));
    sector_def_t pool = Room(88, 360, "SLIME01", "F_SKY1", 208, "BRICKRED", HURT_SMALL);
    pool.face_lower = "STONEBLK";
    AddRoom(m, pool, Rect(672, 672, 880, 832));
    m.Hole(yard, Rect(672, 672, 880, 832));
    AddTeleportPad(m, 576, 880, 640, 944, 104, 360, "F_SKY1", 4);
    m.Hole(yard, Rect(576, 880, 640, 944));
    // Steps east to the fast door and the exit room.
    AddSteps(m, 1040, 704, 1168, 832, 4, 120, 16, 360, "F_SKY1", 192, "BRICKRED", true);
    AddDoor(m, 1168, 736, 1184, 800, 168, 192, "DOORSML", FAST_DOOR);
    AddRoom(m, Room(168, 296, "FLRMETAL", "CEILLITE", 208, "METALPNL", LIGHT_GLOW),
            Rect(1184, 672, 1376, 864));
    AddRoom(m, Room(168, 296, "FLRMETAL", "CEILLITE", 208, "METALPNL"), Rect(1376, 736, 1392, 800));
    line_change_t &exit = m.Line({1392, 736}, {1392, 800});
    exit.special = EXIT_SWITCH;
    exit.front_middle = "EXITOFF";

    AddStarts(m, 64, 224, 0);
    m.Thing(96, 224, 0, TELEPORT_SPOT);
    for (const auto &[x, y] : {std::pair{256, 64}, {700, 224}, {800, 600}, {1280, 768}})
    {
        m.Thing(x, y, 0, DM_START);
    }
    // The hall.
    m.Thing(448, 96, 180, ZOMBIE, ALL);
    m.Thing(448, 352, 180, ZOMBIE, MEDIUM | HARD);
    m.Thing(464, 224, 180, SERGEANT, HARD);
    m.Thing(256, 96, 0, SHOTGUN, ALL);
    m.Thing(300, 96, 0, SHELLS, ALL);
    m.Thing(256, 352, 0, STIMPACK, ALL);
    m.Thing(96, 392, 0, BARREL, ALL);
    m.Thing(416, 56, 0, BARREL, ALL);
    m.Thing(176, 424, 0, TECH_LAMP, ALL);
    m.Thing(336, 424, 0, TECH_LAMP, ALL);
    m.Thing(-96, 224, 0, GREEN_ARMOR, ALL);
    m.Thing(-136, 192, 0, SHELLS, ALL);
    // The control room.
    m.Thing(944, 128, 180, TROOPER, ALL);
    m.Thing(944, 320, 180, TROOPER, MEDIUM | HARD);
    m.Thing(784, 320, 180, ZOMBIE, HARD);
    m.Thing(640, 320, 0, MEDIKIT, ALL);
    m.Thing(672, 96, 0, SHELLS, ALL);
    m.Thing(560, 96, 0, SHORT_LAMP, ALL);
    m.Thing(560, 352, 0, SHORT_LAMP, ALL);
    m.Thing(1008, 96, 0, BARREL, ALL);
    // The courtyard.
    m.Thing(736, 944, 270, DEMON, ALL);
    m.Thing(960, 944, 270, DEMON, MEDIUM | HARD);
    m.Thing(992, 600, 180, TROOPER, HARD);
    m.Thing(576, 560, 0, MEDIKIT, ALL);
    m.Thing(1000, 720, 0, ARMOR_BONUS, ALL);
    m.Thing(1000, 768, 0, ARMOR_BONUS, ALL);
    m.Thing(1000, 816, 0, ARMOR_BONUS, ALL);
    m.Thing(976, 960, 0, BIG_TREE, ALL);
    m.Thing(600, 976, 0, DEAD_TREE, ALL);
    m.Thing(720, 560, 0, SHELL_BOX, MEDIUM | HARD);
    // The exit room.
    m.Thing(1296, 768, 180, ZOMBIE, MEDIUM | HARD);
    m.Thing(1216, 704, 0, STIMPACK, ALL);
    return m.Build();
}

// ---- MAP02: the service tunnels ----
// A maintenance bay; a tunnel with blinking lights and a crusher that
// starts as you pass, steps down into a pump room with a slime pit; a
// teleporter up to a store room with the yellow key, a secret closet and
// a door and lift back down; the yellow door, a corridor and a lift up to
// the exit.
wad_map_t Map02()
{
    MapKit m;
    AddRoom(m, Room(0, 144, "FLRSTONE", "CEILTILE", 160, "BRICKGRY"), Rect(0, 0, 384, 384));
    m.Split({0, 128});
    m.Split({0, 256});
    m.Line({0, 128}, {0, 256}).front_middle = "PIPES";
    // The tunnel, the crusher and the steps down.
    AddRoom(m, Room(0, 112, "FLRMETAL", "CEILMETL", 144, "PIPES", LIGHT_BLINK), Rect(384, 160, 544, 224));
    AddRoom(m, Room(0, 112, "FLRMETAL", "CEILMETL", 128, "PIPES", 0, 2), Rect(544, 160, 608, 224));
    line_change_t &crush = m.Line({544, 160}, {544, 224});
    crush.special = CRUSHER_WR;
    crush.tag = 2;
    AddRoom(m, Room(0, 112, "FLRMETAL", "CEILMETL", 144, "PIPES", LIGHT_FLICKER), Rect(608, 160, 672, 224));
    AddSteps(m, 672, 160, 768, 224, 3, -16, -16, 112, "CEILMETL", 144, "PIPES", true);
    // The pump room with its slime pit, teleporter and lift.
    const int pumps = AddRoom(m, Room(-48, 192, "FLRMETAL", "CEILMETL", 176, "METALPNL"),
                              Rect(768, 0, 1216, 448));
    sector_def_t pit = Room(-64, 192, "SLIME01", "CEILMETL", 176, "METALPNL", HURT_SMALL);
    pit.face_lower = "STONEBLK";
    AddRoom(m, pit, Rect(912, 128, 1072, 304));
    m.Hole(pumps, Rect(912, 128, 1072, 304));
    AddTeleportPad(m, 1120, 352, 1184, 416, -48, 192, "CEILMETL", 3);
    m.Hole(pumps, Rect(1120, 352, 1184, 416));
    AddPillar(m, pumps, 832, 64, 32, "SUPPORT");
    AddPillar(m, pumps, 832, 352, 32, "SUPPORT");
    // North of the pump room: the lift up, a short corridor and a door to
    // the store room.
    AddLift(m, 896, 448, 960, 512, 0, 128, 160, 4, "METALPNL");
    AddRoom(m, Room(0, 128, "FLRMETAL", "CEILMETL", 160, "METALPNL"), Rect(896, 512, 960, 560));
    AddDoor(m, 896, 560, 960, 576, 0, 160, "DOORSML", DOOR_OPEN_CLOSE);
    const int store = AddRoom(m, Room(0, 160, "FLRWOOD", "CEILLITE", 176, "WOODPLNK", LIGHT_GLOW, 3),
                              Rect(768, 576, 1088, 832));
    AddPillar(m, store, 912, 688, 32, "SUPPORT");
    // The secret closet west of the store room.
    AddSecretDoor(m, 752, 672, 768, 736, 0, 144, "WOODPLNK");
    AddRoom(m, Room(0, 128, "FLRWOOD", "CEILTILE", 112, "WOODPLNK", SECRET), Rect(640, 640, 752, 768));
    // The yellow door east of the pump room, a corridor, the lift up and
    // the exit room.
    AddDoor(m, 1216, 192, 1232, 256, -48, 160, "DOORYEL", DOOR_YELLOW);
    AddRoom(m, Room(-48, 80, "FLRMETAL", "CEILMETL", 144, "PIPES", LIGHT_FLICKER), Rect(1232, 160, 1504, 288));
    AddLift(m, 1504, 160, 1568, 288, 64, 192, 176, 5, "METALPNL");
    AddRoom(m, Room(64, 192, "FLRMETAL", "CEILLITE", 192, "METALPNL", LIGHT_GLOW), Rect(1568, 128, 1760, 320));
    AddRoom(m, Room(64, 192, "FLRMETAL", "CEILLITE", 192, "METALPNL"), Rect(1760, 192, 1776, 256));
    line_change_t &exit = m.Line({1776, 192}, {1776, 256});
    exit.special = EXIT_SWITCH;
    exit.front_middle = "EXITOFF";

    AddStarts(m, 64, 192, 0);
    for (const auto &[x, y] : {std::pair{200, 300}, {1000, 400}, {900, 700}, {1650, 220}})
    {
        m.Thing(x, y, 0, DM_START);
    }
    m.Thing(840, 640, 0, TELEPORT_SPOT);
    // The bay.
    m.Thing(320, 320, 180, ZOMBIE, ALL);
    m.Thing(320, 64, 180, ZOMBIE, MEDIUM | HARD);
    m.Thing(160, 96, 0, SHOTGUN, ALL);
    m.Thing(160, 288, 0, SHELLS, ALL);
    m.Thing(32, 32, 0, BARREL, ALL);
    m.Thing(32, 352, 0, BARREL, ALL);
    m.Thing(352, 352, 0, BARREL, ALL);
    // The pump room.
    m.Thing(1150, 64, 135, TROOPER, ALL);
    m.Thing(1150, 220, 180, TROOPER, MEDIUM | HARD);
    m.Thing(1000, 400, 270, SERGEANT, MEDIUM | HARD);
    m.Thing(1100, 120, 180, DEMON, HARD);
    m.Thing(800, 400, 0, MEDIKIT, ALL);
    m.Thing(800, 32, 0, SHELLS, ALL);
    m.Thing(1180, 32, 0, TECH_PILLAR, ALL);
    // The store room.
    m.Thing(1040, 800, 225, TROOPER, ALL);
    m.Thing(800, 800, 315, ZOMBIE, ALL);
    m.Thing(1040, 620, 180, SPECTRE, HARD);
    m.Thing(1040, 704, 0, YELLOW_CARD, ALL);
    m.Thing(880, 800, 0, CHAINGUN, ALL);
    m.Thing(800, 620, 0, CLIP_BOX, ALL);
    m.Thing(696, 704, 0, GREEN_ARMOR, ALL);
    m.Thing(696, 672, 0, STIMPACK, ALL);
    // The corridor and the exit.
    m.Thing(1440, 224, 180, ZOMBIE, ALL);
    m.Thing(1300, 200, 0, STIMPACK, ALL);
    m.Thing(1700, 160, 180, SERGEANT, ALL);
    m.Thing(1600, 300, 0, SHORT_LAMP, ALL);
    return m.Build();
}

// ---- MAP03: the gauntlet run ----
// A courtyard under the sky split by a lava channel, with a secret closet;
// a fast door into an arena with pillars and a raised platform holding the
// red key up a flight of steps; the red door to a tower whose crusher
// guards the lift up to the last exit.
wad_map_t Map03()
{
    MapKit m;
    const int yard = AddRoom(m, Room(0, 256, "FLRDIRT", "F_SKY1", 192, "STONEBLK"), Rect(0, 0, 640, 512));
    sector_def_t lava = Room(-16, 256, "LAVA01", "F_SKY1", 224, "STONEBLK", HURT_BIG);
    lava.face_lower = "HELLROCK";
    AddRoom(m, lava, Rect(288, 96, 352, 416));
    m.Hole(yard, Rect(288, 96, 352, 416));
    // The secret closet south of the yard.
    AddSecretDoor(m, 480, -16, 544, 0, 0, 160, "STONEBLK");
    AddRoom(m, Room(0, 128, "FLRSTONE", "CEILTILE", 128, "STONEBLK", SECRET), Rect(448, -144, 576, -16));
    // The fast door and a short passage into the arena.
    AddDoor(m, 640, 224, 656, 288, 0, 160, "DOORSML", FAST_DOOR);
    AddRoom(m, Room(0, 128, "FLRMETAL", "CEILMETL", 160, "METALPNL"), Rect(656, 224, 704, 288));
    const int arena = AddRoom(m, Room(0, 320, "FLRROCK", "F_SKY1", 176, "HELLROCK", LIGHT_STROBE),
                              Rect(704, -128, 1216, 640));
    for (const auto &[x, y] : {std::pair{768, -64}, {1120, -64}, {768, 544}, {1120, 544}})
    {
        AddPillar(m, arena, x, y, 32, "SUPPORT");
    }
    // The platform and its steps.
    sector_def_t platform = Room(64, 320, "FLRMETAL", "F_SKY1", 192, "MARBLE");
    platform.face_lower = "MARBLE";
    AddRoom(m, platform, Rect(896, 192, 1024, 320));
    m.Hole(arena, Rect(832, 192, 1024, 320));
    AddSteps(m, 832, 224, 896, 288, 4, 16, 16, 320, "F_SKY1", 176, "MARBLE", true);
    sector_def_t rim = Room(0, 320, "FLRROCK", "F_SKY1", 176, "HELLROCK", LIGHT_STROBE);
    AddRoom(m, rim, Rect(832, 192, 896, 224));
    AddRoom(m, rim, Rect(832, 288, 896, 320));
    // The red door, the tower with its crusher, the lift and the exit.
    AddDoor(m, 1216, 256, 1232, 320, 0, 160, "DOORRED", DOOR_RED);
    AddRoom(m, Room(0, 192, "FLRSTONE", "CEILTILE", 160, "BRICKRED", LIGHT_FLICKER), Rect(1232, 192, 1328, 384));
    AddRoom(m, Room(0, 192, "FLRSTONE", "CEILMETL", 144, "BRICKRED", 0, 6), Rect(1328, 192, 1392, 384));
    line_change_t &crush = m.Line({1328, 192}, {1328, 384});
    crush.special = CRUSHER_WR;
    crush.tag = 6;
    AddRoom(m, Room(0, 192, "FLRSTONE", "CEILTILE", 160, "BRICKRED"), Rect(1392, 192, 1456, 384));
    AddLift(m, 1456, 256, 1520, 320, 128, 256, 176, 7, "BRICKRED");
    AddRoom(m, Room(128, 256, "FLRMETAL", "CEILLITE", 208, "MARBLE", LIGHT_GLOW), Rect(1520, 192, 1712, 384));
    AddRoom(m, Room(128, 256, "FLRMETAL", "CEILLITE", 208, "MARBLE"), Rect(1712, 256, 1728, 320));
    line_change_t &exit = m.Line({1728, 256}, {1728, 320});
    exit.special = EXIT_SWITCH;
    exit.front_middle = "EXITOFF";

    AddStarts(m, 64, 256, 0);
    for (const auto &[x, y] : {std::pair{200, 100}, {900, 0}, {900, 500}, {1600, 300}})
    {
        m.Thing(x, y, 0, DM_START);
    }
    // The yard.
    m.Thing(560, 448, 225, TROOPER, ALL);
    m.Thing(560, 64, 135, TROOPER, MEDIUM | HARD);
    m.Thing(480, 256, 180, SERGEANT, HARD);
    m.Thing(128, 128, 0, SHOTGUN, ALL);
    m.Thing(128, 384, 0, SHELLS, ALL);
    m.Thing(200, 448, 0, CLIP_BOX, ALL);
    m.Thing(32, 32, 0, RED_TORCH, ALL);
    m.Thing(32, 480, 0, RED_TORCH, ALL);
    m.Thing(608, 32, 0, DEAD_TREE, ALL);
    m.Thing(512, -80, 0, SOULSPHERE, ALL);
    // The arena.
    m.Thing(1150, 0, 180, DEMON, ALL);
    m.Thing(1150, 512, 180, DEMON, MEDIUM | HARD);
    m.Thing(1100, 256, 180, FLOATER, MEDIUM | HARD);
    m.Thing(800, 60, 90, TROOPER, ALL);
    m.Thing(800, 460, 270, TROOPER, ALL);
    m.Thing(1180, 256, 180, HEAVY, HARD);
    m.Thing(960, 256, 0, RED_CARD, ALL);
    m.Thing(736, 0, 0, MEDIKIT, ALL);
    m.Thing(736, 512, 0, SHELL_BOX, ALL);
    m.Thing(1180, -96, 0, BLUE_TORCH, ALL);
    m.Thing(1180, 608, 0, BLUE_TORCH, ALL);
    // The tower and the exit.
    m.Thing(1280, 320, 180, SERGEANT, ALL);
    m.Thing(1600, 288, 180, TROOPER, ALL);
    m.Thing(1680, 224, 0, CANDELABRA, ALL);
    return m.Build();
}

}  // namespace

void AddMaps(WadWriter &wad)
{
    AddMap(wad, "MAP01", Map01());
    AddMap(wad, "MAP02", Map02());
    AddMap(wad, "MAP03", Map03());
}
