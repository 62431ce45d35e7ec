# The thing-type table: 398 rows in type order.
#
# Fields: ed (editor number, -1 = never placed from a map), spawn, health,
# see, seesnd, react, atksnd, pain, painch, painsnd, melee, missile, crash,
# death, xdeath, deathsnd, speed, radius, height, mass, damage, actsnd,
# flags, flags2. States are state names; sounds are sound tag names;
# speed is whole units for walkers and "f" + units for fixed-point speeds
# (missiles); radius and height are whole units.

rows = {}
AUTO = "auto"  # placed from maps; the number is chosen by allocate_editor_numbers

MONSTER = "SOLID SHOOTABLE COUNTKILL MIRRORABLE"
MONSTER2 = "FLOORCLIP PASSMOBJ TELEFRAG MONSTERCROSS PUSHLINES"
MISSILE = "NOBLOCKMAP NOGRAVITY DROPOFF MISSILE"
MISSILE2 = "NOTELEPORT IMPACTLINES MISSILECROSS"
FX = "NOBLOCKMAP NOGRAVITY"
ITEM = "SPECIAL"
ITEM2 = "FLOATBOB"
HANG = "NOBLOCKMAP NOGRAVITY SPAWNCEILING"


def T(index, name, **f):
    assert index not in rows, index
    f.setdefault("ed", -1)
    f["name"] = name
    rows[index] = f


def build():
    T(0, "MT_MAPSPOT", ed=AUTO, spawn="S_MAPSPOT", radius=20, height=16, flags="NOBLOCKMAP NOSECTOR NOGRAVITY")
    T(1, "MT_MAPSPOTGRAVITY", ed=AUTO, spawn="S_MAPSPOT", radius=20, height=16, flags="NOBLOCKMAP NOSECTOR",
      flags2="DONTDRAW")
    T(2, "MT_FIREBALL1", spawn="S_FIREBALL1_1", death="S_FIREBALL1_X1", deathsnd="Fireball", speed="f2",
      radius=8, height=8, damage=4, flags=MISSILE + " GLOWSPRITE", flags2="NOTELEPORT FIREDAMAGE")
    T(3, "MT_ARROW", spawn="S_ARROW", death="S_ARROW_X", speed="f6", radius=8, height=4, damage=4,
      flags=MISSILE, flags2="NOTELEPORT")
    T(4, "MT_DART", spawn="S_DART", death="S_DART_X", speed="f6", radius=8, height=4, damage=2,
      flags=MISSILE, flags2="NOTELEPORT")
    T(5, "MT_POISONDART", spawn="S_POISONDART", death="S_POISONDART_X", speed="f6", radius=8, height=4,
      damage=2, flags=MISSILE, flags2="NOTELEPORT")
    T(6, "MT_RIPPERBALL", spawn="S_RIPPERBALL1", death="S_RIPPERBALL_X1", speed="f6", radius=8, height=8,
      damage=2, flags=MISSILE + " GLOWSPRITE", flags2="NOTELEPORT RIPPER")
    T(7, "MT_PROJECTILE_BLADE", spawn="S_PRJ_BLADE1", death="S_PRJ_BLADE_X1", speed="f6", radius=6,
      height=6, damage=3, flags=MISSILE, flags2="NOTELEPORT")
    T(8, "MT_ICESHARD", spawn="S_ICESHARD1", death="S_ICESHARD_X1", speed="f6", radius=8, height=4,
      damage=2, flags=MISSILE, flags2="NOTELEPORT ICEDAMAGE")
    T(9, "MT_FLAME_SMALL_TEMP", ed=AUTO, spawn="S_FLAME_TSMALL1", flags="NOBLOCKMAP NOGRAVITY")
    T(10, "MT_FLAME_LARGE_TEMP", ed=AUTO, spawn="S_FLAME_TLARGE1", flags="NOBLOCKMAP NOGRAVITY")
    T(11, "MT_FLAME_SMALL", ed=10501, spawn="S_FLAME_SMALL2", flags="NOBLOCKMAP NOGRAVITY")
    T(12, "MT_FLAME_LARGE", ed=10503, spawn="S_FLAME_LARGE2", flags="NOBLOCKMAP NOGRAVITY")
    T(13, "MT_HEALINGBOTTLE", ed=AUTO, spawn="S_HEALINGBOTTLE1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(14, "MT_HEALTHFLASK", ed=AUTO, spawn="S_HEALTHFLASK1", radius=20, height=32, flags=ITEM, flags2=ITEM2)
    T(15, "MT_ARTIFLY", ed=AUTO, spawn="S_ARTI_SOAR1", radius=20, height=32, flags=ITEM, flags2=ITEM2)
    T(16, "MT_ARTIINVULNERABILITY", ed=AUTO, spawn="S_ARTI_INVUL1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(17, "MT_SUMMONMAULATOR", ed=AUTO, spawn="S_ARTI_SUMMON", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(18, "MT_SUMMON_FX", spawn="S_SUMMON_FX1", death="S_SUMMON_FX_X1", speed="f20", radius=20,
      height=20, flags="DROPOFF MISSILE", flags2="NOTELEPORT")
    T(19, "MT_THRUSTFLOOR_UP", ed=10091, spawn="S_THRUSTINITUP1", radius=20, height=128,
      flags2="NOTELEPORT FLOORCLIP")
    T(20, "MT_THRUSTFLOOR_DOWN", ed=10090, spawn="S_THRUSTINITDN1", radius=20, height=128,
      flags2="NOTELEPORT FLOORCLIP DONTDRAW")
    T(21, "MT_ARTITELEPORTOTHER", ed=AUTO, spawn="S_ARTI_TELOTHER1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(22, "MT_TELOTHER_FX1", spawn="S_TELO_FX1_1", death="S_TELO_FX1_X1", speed="f20", radius=16,
      height=16, damage=10001, flags=MISSILE, flags2="NOTELEPORT IMPACTLINES MISSILECROSS")
    for i, k in enumerate((23, 24, 25, 26)):
        T(k, f"MT_TELOTHER_FX{i + 2}", spawn=f"S_TELO_FX{i + 2}", death="S_TELO_FX_FADE1", speed="f16",
          radius=16, height=16, damage=10001, flags=FX + " DROPOFF", flags2="NOTELEPORT")
    for i in range(6):
        T(27 + i, f"MT_DIRT{i + 1}", spawn=f"S_DIRT{i + 1}_1", radius=6, height=6, mass=5,
          flags="NOBLOCKMAP DROPOFF", flags2="NOTELEPORT LOWGRAVITY CANNOTPUSH")
    T(33, "MT_DIRTCLUMP", spawn="S_DIRTCLUMP", radius=20, height=16, flags="NOBLOCKMAP",
      flags2="NOTELEPORT")
    for i in range(3):
        T(34 + i, f"MT_ROCK{i + 1}", spawn=f"S_ROCK{i + 1}_1", radius=20, height=16, mass=5,
          flags="NOBLOCKMAP DROPOFF", flags2="NOTELEPORT")
    T(37, "MT_FOGSPAWNER", ed=AUTO, spawn="S_SPAWNFOG", flags="NOSECTOR NOBLOCKMAP")
    T(38, "MT_FOGPATCHS", ed=AUTO, spawn="S_FOGPATCHS1", death="S_FOGPATCHS_X1", radius=20, height=16,
      flags="NOBLOCKMAP NOGRAVITY NOCLIP FLOAT SHADOW")
    T(39, "MT_FOGPATCHM", ed=AUTO, spawn="S_FOGPATCHM1", death="S_FOGPATCHM_X1", radius=20, height=16,
      flags="NOBLOCKMAP NOGRAVITY NOCLIP FLOAT SHADOW")
    T(40, "MT_FOGPATCHL", ed=AUTO, spawn="S_FOGPATCHL1", death="S_FOGPATCHL_X1", radius=20, height=16,
      flags="NOBLOCKMAP NOGRAVITY NOCLIP FLOAT SHADOW")
    T(41, "MT_QUAKE_FOCUS", spawn="S_QUAKE_ACTIVE1", flags="NOSECTOR NOBLOCKMAP")
    for i in range(10):
        T(42 + i, f"MT_SGSHARD{i + 1}", spawn=f"S_SGSHARD{i + 1}_1", radius=5, height=5, mass=5,
          flags="DROPOFF MISSILE", flags2="NOTELEPORT FLOORBOUNCE")
    T(52, "MT_ARTIEGG", ed=AUTO, spawn="S_ARTI_EGGC1", radius=20, height=32, flags=ITEM, flags2=ITEM2)
    T(53, "MT_EGGFX", spawn="S_EGGFX1", death="S_EGGFXI1_1", speed="f18", radius=8, height=8,
      damage=1, flags=MISSILE, flags2=MISSILE2)
    T(54, "MT_ARTISUPERHEAL", ed=AUTO, spawn="S_ARTI_SPHL1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(55, "MT_ZWINGEDSTATUENOSKULL", ed=9011, spawn="S_ZWINGEDSTATUENOSKULL", radius=10, height=62,
      flags="SOLID")
    T(56, "MT_ZGEMPEDESTAL", ed=9012, spawn="S_ZGEMPEDESTAL", radius=10, height=40, flags="SOLID")
    puzzles = ("SKULL", "GEMBIG", "GEMRED", "GEMGREEN1", "GEMGREEN2", "GEMBLUE1", "GEMBLUE2", "BOOK1",
               "BOOK2", "SKULL2", "FWEAPON", "CWEAPON", "MWEAPON", "GEAR", "GEAR2_", "GEAR3_",
               "GEAR4_")
    for i, p in enumerate(puzzles):
        spawn = f"S_ARTIPUZZ{p}" + ("1" if p.startswith("GEAR") else "")
        T(57 + i, f"MT_ARTIPUZZ{p.rstrip('_')}", ed=AUTO, spawn=spawn,
          radius=20, height=16, flags=ITEM, flags2=ITEM2)
    T(74, "MT_ARTITORCH", ed=AUTO, spawn="S_ARTI_TRCH1", radius=20, height=32, flags=ITEM, flags2=ITEM2)
    T(75, "MT_FIREBOMB", spawn="S_FIREBOMB1", death="S_FIREBOMB_X1", deathsnd="FlechetteExplode",
      flags="NOGRAVITY SHADOW", flags2="FIREDAMAGE")
    T(76, "MT_ARTITELEPORT", ed=AUTO, spawn="S_ARTI_ATLP1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(77, "MT_ARTIPOISONBAG", ed=AUTO, spawn="S_ARTI_PSBG", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(78, "MT_POISONBAG", spawn="S_POISONBAG1", radius=5, height=5, flags="NOBLOCKMAP NOGRAVITY")
    T(79, "MT_POISONCLOUD", spawn="S_POISONCLOUD1", radius=20, height=30, mass=0x7FFFFFFF,
      flags="NOBLOCKMAP NOGRAVITY DROPOFF NOCLIP SHADOW", flags2="NODAMAGETHRUST")
    T(80, "MT_THROWINGBOMB", spawn="S_THROWINGBOMB1", health=48, death="S_THROWINGBOMB_X1",
      seesnd="FlechetteBounce", deathsnd="FlechetteExplode", speed="f12", radius=8, height=10,
      flags="NOBLOCKMAP DROPOFF MISSILE", flags2="FLOORBOUNCE NOTELEPORT FIREDAMAGE")
    T(81, "MT_SPEEDBOOTS", ed=AUTO, spawn="S_ARTI_BOOTS1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(82, "MT_BOOSTMANA", ed=AUTO, spawn="S_ARTI_MANA1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(83, "MT_BOOSTARMOR", ed=AUTO, spawn="S_ARTI_ARMOR1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(84, "MT_BLASTRADIUS", ed=AUTO, spawn="S_ARTI_BLAST1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(85, "MT_HEALRADIUS", ed=AUTO, spawn="S_ARTI_HEALRAD1", radius=20, height=32, flags=ITEM,
      flags2=ITEM2)
    T(86, "MT_SPLASH", spawn="S_SPLASH1", death="S_SPLASH_X", radius=2, height=4, mass=1,
      flags="NOBLOCKMAP MISSILE DROPOFF", flags2="LOWGRAVITY CANNOTPUSH NOTELEPORT")
    T(87, "MT_SPLASHBASE", spawn="S_SPLASHBASE1", flags="NOBLOCKMAP NOGRAVITY")
    T(88, "MT_LAVASPLASH", spawn="S_LAVASPLASH1", flags="NOBLOCKMAP NOGRAVITY")
    T(89, "MT_LAVASMOKE", spawn="S_LAVASMOKE1", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(90, "MT_SLUDGECHUNK", spawn="S_SLUDGECHUNK1", death="S_SLUDGECHUNK_X", radius=2, height=4, mass=150,
      flags="NOBLOCKMAP MISSILE DROPOFF", flags2="LOWGRAVITY CANNOTPUSH NOTELEPORT")
    T(91, "MT_SLUDGESPLASH", spawn="S_SLUDGESPLASH1", flags="NOBLOCKMAP NOGRAVITY")

    # Scenery: (type, name, editor number, state, radius, height, kind)
    # kind: S solid, N passable, H hanging from the ceiling.
    scenery = [
        (92, "ZSTATUEGARGOYLE_TALL", 5, "S_ZSTATUEGARGOYLE_TALL", 14, 108, "S"),
        (93, "ZROCK1", 6, "S_ZROCK1", 20, 16, "N"), (94, "ZROCK2", 7, "S_ZROCK2", 20, 16, "N"),
        (95, "ZROCK3", 8, "S_ZROCK3", 20, 16, "N"), (96, "ZROCK4", 10, "S_ZROCK4", 20, 16, "N"),
        (97, "ZCHANDELIER", 12, "S_ZCHANDELIER1", 20, 60, "H"),
        (98, "ZCHANDELIER_UNLIT", 13, "S_ZCHANDELIER_U", 20, 60, "H"),
        (99, "ZTREEDEAD", 24, "S_ZTREEDEAD", 10, 96, "S"), (100, "ZTREE", 25, "S_ZTREE", 15, 128, "S"),
    ]
    T(101, "MT_ZTREEDESTRUCTIBLE", ed=AUTO, spawn="S_ZTREEDESTRUCTIBLE", health=70,
      death="S_ZTREEDES_D1", deathsnd="TreeBreak", radius=15, height=180, mass=0x7FFFFFFF,
      flags="SOLID SHOOTABLE NOBLOOD MIRRORABLE")
    scenery += [
        (102, "ZTREESWAMP182", 27, "S_ZTREESWAMP182", 10, 150, "S"),
        (103, "ZTREESWAMP172", 28, "S_ZTREESWAMP172", 10, 120, "S"),
        (104, "ZSTALAGMITEPILLAR", 29, "S_ZSTALAGMITEPILLAR", 8, 138, "S"),
        (105, "ZSTALAGMITELARGE", 37, "S_ZSTALAGMITELARGE", 8, 48, "S"),
        (106, "ZSTALAGMITEMEDIUM", 38, "S_ZSTALAGMITEMEDIUM", 6, 40, "S"),
        (107, "ZSTALAGMITESMALL", 39, "S_ZSTALAGMITESMALL", 8, 36, "S"),
    ]
    for i in range(3):
        scenery.append((108 + i, f"ZMUSHROOMLARGE{i + 1}", 40 + i, f"S_ZMUSHROOMLARGE{i + 1}", 20, 16, "N"))
    for i in range(5):
        scenery.append((111 + i, f"ZMUSHROOMSMALL{i + 1}", 43 + i, f"S_ZMUSHROOMSMALL{i + 1}", 20, 16, "N"))
    scenery += [
        (116, "ZSTALACTITEPILLAR", 48, "S_ZSTALACTITEPILLAR", 8, 138, "S"),
        (117, "ZSTALACTITELARGE", 49, "S_ZSTALACTITELARGE", 8, 66, "H"),
        (118, "ZSTALACTITEMEDIUM", 50, "S_ZSTALACTITEMEDIUM", 6, 50, "H"),
        (119, "ZSTALACTITESMALL", 51, "S_ZSTALACTITESMALL", 8, 40, "H"),
        (120, "ZMOSSCEILING1", 52, "S_ZMOSSCEILING1", 20, 20, "H"),
        (121, "ZMOSSCEILING2", 53, "S_ZMOSSCEILING2", 20, 24, "H"),
        (122, "ZMOSSCEILING3", 56, "S_ZMOSSCEILING3", 20, 16, "H"),
        (123, "ZSWAMPSTICK", 57, "S_ZSWAMPSTICK", 8, 52, "S"),
        (124, "ZSWAMPSTICK2", 58, "S_ZSWAMPSTICK2", 8, 52, "S"),
        (125, "ZVINE", 59, "S_ZVINE", 8, 52, "N"),
        (126, "ZCORPSEKABOB", 61, "S_ZCORPSEKABOB", 10, 92, "S"),
        (127, "ZCORPSESLEEPING", 62, "S_ZCORPSESLEEPING", 20, 16, "N"),
    ]
    for i, n in enumerate(("RIP", "SHANE", "BIGCROSS", "BRIANR", "CROSSCIRCLE", "SMALLCROSS", "BRIANP")):
        scenery.append((128 + i, f"ZTOMBSTONE{n}", 63 + i, f"S_ZTOMBSTONE{n}", 10, 46, "S"))
    scenery.append((135, "ZCORPSEHANGING", 71, "S_ZCORPSEHANGING", 6, 75, "H"))
    for i, n in enumerate(("GREEN_TALL", "BLUE_TALL", "GREEN_SHORT", "BLUE_SHORT", "STRIPE_TALL",
                           "DARKRED_TALL", "RED_TALL", "TAN_TALL", "RUST_TALL", "DARKRED_SHORT",
                           "RED_SHORT", "TAN_SHORT", "RUST_SHORT")):
        scenery.append((136 + i, f"ZSTATUEGARGOYLE_{n}", 72 + i, f"S_ZSTATUEGARGOYLE_{n}", 14,
                        108 if "TALL" in n else 62, "S"))
    scenery += [
        (149, "ZBANNERTATTERED", 85, "S_ZBANNERTATTERED", 8, 120, "S"),
        (150, "ZTREELARGE1", 86, "S_ZTREELARGE1", 15, 180, "S"),
        (151, "ZTREELARGE2", 87, "S_ZTREELARGE2", 15, 180, "S"),
        (152, "ZTREEGNARLED1", 88, "S_ZTREEGNARLED1", 22, 100, "S"),
        (153, "ZTREEGNARLED2", 89, "S_ZTREEGNARLED2", 22, 100, "S"),
        (154, "ZLOG", 90, "S_ZLOG", 20, 25, "S"),
    ]
    for i, n in enumerate(("LARGE", "MEDIUM", "SMALL", "TINY")):
        scenery.append((155 + i, f"ZSTALACTITEICE{n}", 91 + i, f"S_ZSTALACTITEICE{n}", 8, 66 - 10 * i, "H"))
    for i, n in enumerate(("LARGE", "MEDIUM", "SMALL", "TINY")):
        scenery.append((159 + i, f"ZSTALAGMITEICE{n}", 95 + i, f"S_ZSTALAGMITEICE{n}", 8, 66 - 10 * i, "S"))
    scenery += [
        (163, "ZROCKBROWN1", 99, "S_ZROCKBROWN1", 17, 72, "S"),
        (164, "ZROCKBROWN2", 100, "S_ZROCKBROWN2", 15, 50, "S"),
        (165, "ZROCKBLACK", 101, "S_ZROCKBLACK", 20, 40, "S"),
        (166, "ZRUBBLE1", 102, "S_ZRUBBLE1", 20, 16, "N"),
        (167, "ZRUBBLE2", 103, "S_ZRUBBLE2", 20, 16, "N"),
        (168, "ZRUBBLE3", 104, "S_ZRUBBLE3", 20, 16, "N"),
        (169, "ZVASEPILLAR", 105, "S_ZVASEPILLAR", 12, 54, "S"),
    ]
    for idx, n, ed, st, r, h, kind in scenery:
        flags = {"S": "SOLID", "N": "NOBLOCKMAP", "H": HANG}[kind]
        T(idx, "MT_" + n, ed=AUTO, spawn=st, radius=r, height=h, flags=flags + " MIRRORABLE")

    for i in range(3):
        T(170 + i, f"MT_ZPOTTERY{i + 1}", ed=AUTO, spawn=f"S_ZPOTTERY{i + 1}_", health=15,
          death=f"S_ZPOTTERY{i + 1}_X", radius=10, height=(32, 25, 25)[i],
          flags="SOLID SHOOTABLE NOBLOOD DROPOFF",
          flags2="SLIDE PUSHABLE TELEFRAG PASSMOBJ")
    T(173, "MT_POTTERYBIT", spawn="S_POTTERYBIT_1", death="S_POTTERYBIT_EX0", radius=5, height=5,
      flags="MISSILE", flags2="NOTELEPORT")
    T(174, "MT_ZCORPSELYNCHED1", ed=AUTO, spawn="S_ZCORPSELYNCHED1", radius=11, height=95, flags=HANG)
    T(175, "MT_ZCORPSELYNCHED2", ed=AUTO, spawn="S_ZCORPSELYNCHED2", radius=10, height=100, flags=HANG)
    T(176, "MT_ZCORPSESITTING", ed=AUTO, spawn="S_ZCORPSESITTING", health=30,
      death="S_ZCORPSESITTING_X", deathsnd="FireDemonDeath", radius=15, height=35,
      flags="SOLID SHOOTABLE NOBLOOD")
    T(177, "MT_CORPSEBIT", spawn="S_CORPSEBIT", radius=5, height=5, flags="NOBLOCKMAP",
      flags2="TELEFRAG")
    T(178, "MT_CORPSEBLOODDRIP", spawn="S_CORPSEBLOODDRIP", death="S_CORPSEBLOODDRIP_X1",
      deathsnd="Drip", radius=1, height=4, flags="MISSILE", flags2="LOWGRAVITY")
    T(179, "MT_BLOODPOOL", ed=AUTO, spawn="S_BLOODPOOL", flags="NOBLOCKMAP")
    T(180, "MT_ZCANDLE", ed=AUTO, spawn="S_ZCANDLE1", flags="NOBLOCKMAP NOGRAVITY")
    T(181, "MT_LEAFSPAWNER", ed=AUTO, spawn="S_LEAFSPAWNER", flags="NOBLOCKMAP NOSECTOR",
      flags2="DONTDRAW")
    T(182, "MT_LEAF1", spawn="S_LEAF1_1", death="S_LEAF_X1", radius=2, height=4,
      flags="NOBLOCKMAP DROPOFF MISSILE", flags2="NOTELEPORT LOWGRAVITY")
    T(183, "MT_LEAF2", spawn="S_LEAF2_1", death="S_LEAF_X1", radius=2, height=4,
      flags="NOBLOCKMAP DROPOFF MISSILE", flags2="NOTELEPORT LOWGRAVITY")
    T(184, "MT_ZTWINEDTORCH", ed=116, spawn="S_ZTWINEDTORCH1", radius=10, height=64, flags="SOLID")
    T(185, "MT_ZTWINEDTORCH_UNLIT", ed=117, spawn="S_ZTWINEDTORCH_U", radius=10, height=64,
      flags="SOLID")
    T(186, "MT_BRIDGE", ed=118, spawn="S_BRIDGE1", radius=32, height=2,
      flags="SOLID NOGRAVITY", flags2="DONTDRAW")
    T(187, "MT_BRIDGEBALL", spawn="S_BBALL", radius=5, height=5, flags="NOBLOCKMAP NOGRAVITY")
    T(188, "MT_ZWALLTORCH", ed=54, spawn="S_ZWALLTORCH1", radius=6, height=16,
      flags="NOBLOCKMAP NOGRAVITY")
    T(189, "MT_ZWALLTORCH_UNLIT", ed=55, spawn="S_ZWALLTORCH_U", radius=6, height=16,
      flags="NOBLOCKMAP NOGRAVITY")
    T(190, "MT_ZBARREL", ed=AUTO, spawn="S_ZBARREL", radius=15, height=32, flags="SOLID")
    T(191, "MT_ZSHRUB1", ed=AUTO, spawn="S_ZSHRUB1", health=9, death="S_ZSHRUB1_DIE",
      melee="S_ZSHRUB1_X1", deathsnd="TreeExplode", radius=8, height=24, mass=0x7FFFFFFF,
      flags="SOLID SHOOTABLE NOBLOOD MIRRORABLE")
    T(192, "MT_ZSHRUB2", ed=AUTO, spawn="S_ZSHRUB2", health=20, death="S_ZSHRUB2_DIE",
      melee="S_ZSHRUB2_X1", deathsnd="TreeExplode", radius=16, height=40, mass=0x7FFFFFFF,
      flags="SOLID SHOOTABLE NOBLOOD MIRRORABLE")
    T(193, "MT_ZBUCKET", ed=AUTO, spawn="S_ZBUCKET", radius=8, height=72, flags=HANG)
    T(194, "MT_ZPOISONSHROOM", ed=AUTO, spawn="S_ZPOISONSHROOM", health=30, pain="S_ZPOISONSHROOM_P1",
      painch=255, painsnd="PoisonShroomPain", death="S_ZPOISONSHROOM_X1",
      deathsnd="PoisonShroomDeath", radius=6, height=20, mass=0x7FFFFFFF,
      flags="SOLID SHOOTABLE NOBLOOD")
    T(195, "MT_ZFIREBULL", ed=8042, spawn="S_ZFIREBULL1", radius=20, height=80, flags="SOLID")
    T(196, "MT_ZFIREBULL_UNLIT", ed=8043, spawn="S_ZFIREBULL_DEATH3", radius=20, height=80,
      flags="SOLID")
    T(197, "MT_FIRETHING", ed=AUTO, spawn="S_ZFIRETHING1", radius=5, height=10, flags="SOLID")
    T(198, "MT_BRASSTORCH", ed=AUTO, spawn="S_ZBRASSTORCH1", radius=6, height=35, flags="SOLID")
    T(199, "MT_ZSUITOFARMOR", ed=AUTO, spawn="S_ZSUITOFARMOR", health=60, death="S_ZSUITOFARMOR_X",
      deathsnd="SuitofArmorBreak", radius=16, height=72, flags="SOLID SHOOTABLE NOBLOOD",
      flags2="PASSMOBJ")
    T(200, "MT_ZARMORCHUNK", spawn="S_ZARMORCHUNK1", radius=4, height=8, flags="NOBLOCKMAP",
      flags2="NOTELEPORT")
    T(201, "MT_ZBELL", ed=8065, spawn="S_ZBELL", health=5, death="S_ZBELL_X1", deathsnd="BellRing",
      radius=56, height=120, flags="SOLID SHOOTABLE NOBLOOD NOGRAVITY SPAWNCEILING")
    T(202, "MT_ZBLUE_CANDLE", ed=AUTO, spawn="S_ZBLUE_CANDLE1", flags="NOBLOCKMAP")
    T(203, "MT_ZIRON_MAIDEN", ed=AUTO, spawn="S_ZIRONMAIDEN", radius=12, height=60, flags="SOLID")
    T(204, "MT_ZXMAS_TREE", ed=AUTO, spawn="S_ZXMASTREE", health=20, death="S_ZXMASTREE_DIE",
      melee="S_ZXMASTREE_X1", deathsnd="TreeExplode", radius=11, height=130, mass=0x7FFFFFFF,
      flags="SOLID SHOOTABLE NOBLOOD MIRRORABLE")
    T(205, "MT_ZCAULDRON", ed=8069, spawn="S_ZCAULDRON1", radius=12, height=26, flags="SOLID")
    T(206, "MT_ZCAULDRON_UNLIT", ed=8070, spawn="S_ZCAULDRON_U", radius=12, height=26, flags="SOLID")
    for i in range(7):
        T(207 + i, f"MT_ZCHAINBIT{i + 1}", ed=AUTO, spawn=f"S_ZCHAINBIT{i + 1}", radius=4,
          height=(32, 64, 32, 64, 32, 48, 64)[i], flags=HANG)
    for i in range(10):
        T(214 + i, f"MT_TABLESHIT{i + 1}", ed=AUTO, spawn=f"S_TABLESHIT{i + 1}", flags="NOBLOCKMAP")
    T(224, "MT_TFOG", spawn="S_TFOG1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(225, "MT_TELESMOKE", ed=AUTO, spawn="S_TELESMOKE1", radius=20, height=16,
      flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(226, "MT_ITEMFOG", spawn="S_ITEMFOG1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")

    # Weapons and their effects.
    T(227, "MT_PUNCHPUFF", spawn="S_PUNCHPUFF1", seesnd="FighterPunchHitThing",
      atksnd="FighterPunchHitWall", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(228, "MT_FW_AXE", ed=AUTO, spawn="S_AXE", radius=15, height=32, flags=ITEM)
    T(229, "MT_AXEPUFF", spawn="S_AXEPUFF1", seesnd="FighterAxeHitThing", atksnd="FighterHammerHitWall",
      flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(230, "MT_AXEPUFF_GLOW", spawn="S_AXEPUFF_GLOW1", seesnd="FighterAxeHitThing",
      atksnd="FighterHammerHitWall", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT GLOWSPRITE")
    T(231, "MT_AXEBLOOD", spawn="S_AXEBLOOD1", radius=2, height=4, flags="NOBLOCKMAP DROPOFF",
      flags2="NOTELEPORT CANNOTPUSH")
    T(232, "MT_FW_HAMMER", ed=AUTO, spawn="S_HAMM", radius=15, height=32, flags=ITEM)
    T(233, "MT_HAMMER_MISSILE", spawn="S_HAMMER_MISSILE_1", death="S_HAMMER_MISSILE_X1",
      deathsnd="FighterHammerExplode", speed="f25", radius=14, height=20, damage=10,
      flags=MISSILE + " GLOWSPRITE", flags2=MISSILE2 + " FIREDAMAGE")
    T(234, "MT_HAMMERPUFF", spawn="S_HAMMERPUFF1", seesnd="FighterHammerHitThing",
      atksnd="FighterHammerHitWall", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(235, "MT_FSWORD_MISSILE", spawn="S_FSWORD_MISSILE1", death="S_FSWORD_MISSILE_X1",
      deathsnd="FighterSwordExplode", speed="f30", radius=16, height=8, damage=8,
      flags=MISSILE + " GLOWSPRITE", flags2=MISSILE2)
    T(236, "MT_FSWORD_FLAME", spawn="S_FSWORD_FLAME1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(237, "MT_CW_SERPSTAFF", ed=AUTO, spawn="S_CSTAFF", radius=15, height=32, flags=ITEM)
    T(238, "MT_CSTAFF_MISSILE", spawn="S_CSTAFF_MISSILE1", death="S_CSTAFF_MISSILE_X1",
      deathsnd="ClericCStaffExplode", speed="f22", radius=12, height=10, damage=5,
      flags=MISSILE + " GLOWSPRITE", flags2=MISSILE2)
    T(239, "MT_CSTAFFPUFF", spawn="S_CSTAFFPUFF1", seesnd="ClericCStaffHitThing",
      flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(240, "MT_CW_FLAME", ed=AUTO, spawn="S_CFLAME", radius=14, height=32, flags=ITEM)
    T(241, "MT_CFLAMEFLOOR", spawn="S_CFLAME_TRAIL1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(242, "MT_FLAMEPUFF", spawn="S_CFLAME_SMALLPUFF1", seesnd="ClericFlameExplode",
      atksnd="ClericFlameExplode", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(243, "MT_FLAMEPUFF2", spawn="S_CFLAME_HITPUFF1", seesnd="ClericFlameExplode",
      atksnd="ClericFlameExplode", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(244, "MT_CIRCLEFLAME", spawn="S_CIRCLE_FLAME1", death="S_CIRCLE_FLAME_X1",
      deathsnd="ClericFlameCircle", radius=6, height=16, damage=2,
      flags="NOBLOCKMAP DROPOFF MISSILE ALTTRANSLUCENT GLOWSPRITE",
      flags2="NOTELEPORT FIREDAMAGE")
    T(245, "MT_CFLAME_MISSILE", spawn="S_CFLAME_MISSILE1", death="S_CFLAME_X1", speed="f200",
      radius=14, height=8, damage=8, flags=MISSILE + " GLOWSPRITE",
      flags2=MISSILE2 + " FIREDAMAGE DONTDRAW")
    T(246, "MT_HOLY_FX", spawn="S_HOLY_FX1", health=105, death="S_HOLY_FX_X1", speed="f12",
      radius=10, height=6, damage=3, flags=MISSILE + " ALTTRANSLUCENT",
      flags2="NOTELEPORT RIPPER SEEKER")
    T(247, "MT_HOLY_TAIL", spawn="S_HOLY_TAIL", radius=1, height=1,
      flags="NOBLOCKMAP NOGRAVITY DROPOFF NOCLIP ALTTRANSLUCENT", flags2="NOTELEPORT")
    T(248, "MT_HOLY_PUFF", spawn="S_HOLY_PUFF1", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(249, "MT_HOLY_MISSILE", spawn="S_HOLY_MISSILE1", death="S_HOLY_MISSILE_X", speed="f30",
      radius=15, height=8, damage=4, flags=MISSILE, flags2=MISSILE2)
    T(250, "MT_HOLY_MISSILE_PUFF", spawn="S_HOLY_MISSILE_P1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(251, "MT_MWANDPUFF", spawn="S_MWANDPUFF1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(252, "MT_MWANDSMOKE", spawn="S_MWAND_SMOKE1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(253, "MT_MWAND_MISSILE", spawn="S_MWAND_MISSILE1", death="S_MWANDPUFF2_1", speed="f184",
      radius=12, height=8, damage=2, flags=MISSILE + " GLOWSPRITE", flags2=MISSILE2 + " RIPPER")
    T(254, "MT_MW_LIGHTNING", ed=AUTO, spawn="S_MW_LIGHTNING1", radius=15, height=32, flags=ITEM)
    T(255, "MT_LIGHTNING_CEILING", spawn="S_LIGHTNING_CEILING1", health=144,
      death="S_LIGHTNING_C_X1", speed="f25", radius=16, height=40, damage=8,
      flags="NOGRAVITY DROPOFF MISSILE GLOWSPRITE", flags2="NOTELEPORT IMPACTLINES MISSILECROSS")
    T(256, "MT_LIGHTNING_FLOOR", spawn="S_LIGHTNING_FLOOR1", health=144, death="S_LIGHTNING_F_X1",
      speed="f25", radius=16, height=40, damage=8, flags="DROPOFF MISSILE GLOWSPRITE",
      flags2="NOTELEPORT IMPACTLINES MISSILECROSS")
    T(257, "MT_LIGHTNING_ZAP", spawn="S_LIGHTNING_ZAP1", death="S_LIGHTNING_ZAP_X1", radius=15,
      height=35, damage=2, flags="NOBLOCKMAP NOGRAVITY DROPOFF MISSILE GLOWSPRITE",
      flags2="NOTELEPORT")
    T(258, "MT_MSTAFF_FX", spawn="S_MSTAFF_FX1", death="S_MSTAFF_FX_X1", deathsnd="MageStaffExplode",
      speed="f17", radius=16, height=8, damage=8, flags=MISSILE + " GLOWSPRITE", flags2=MISSILE2)
    T(259, "MT_MSTAFF_FX2", spawn="S_MSTAFF_FX2_1", death="S_MSTAFF_FX2_X1",
      deathsnd="MageStaffExplode", speed="f20", radius=12, height=8, damage=4,
      flags=MISSILE + " GLOWSPRITE", flags2=MISSILE2 + " SEEKER")
    for i, (n, st, ed) in enumerate((("FW_SWORD1", "S_FW_SWORD1", 12), ("FW_SWORD2", "S_FW_SWORD2", 13),
                                     ("FW_SWORD3", "S_FW_SWORD3", 16), ("CW_HOLY1", "S_CW_HOLY1", 18),
                                     ("CW_HOLY2", "S_CW_HOLY2", 19), ("CW_HOLY3", "S_CW_HOLY3", 20),
                                     ("MW_STAFF1", "S_MW_STAFF1", 21), ("MW_STAFF2", "S_MW_STAFF2", 22),
                                     ("MW_STAFF3", "S_MW_STAFF3", 23))):
        T(260 + i, "MT_" + n, ed=AUTO, spawn=st, radius=20, height=32, flags=ITEM)
    T(269, "MT_SNOUTPUFF", spawn="S_SNOUTPUFF1", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(270, "MT_MW_CONE", ed=AUTO, spawn="S_COS", radius=15, height=32, flags=ITEM)
    T(271, "MT_SHARDFX1", spawn="S_ICESHARD_FX1", death="S_ICESHARD_FX_X1",
      deathsnd="MageShardsExplode", speed="f25", radius=13, height=8, damage=1,
      flags=MISSILE, flags2=MISSILE2 + " ICEDAMAGE")
    T(272, "MT_BLOOD", spawn="S_RIPPERBLOOD1", flags="NOBLOCKMAP")
    T(273, "MT_BLOODSPLATTER", spawn="S_BLOODSPLATTER1", radius=2, height=4,
      flags="NOBLOCKMAP DROPOFF", flags2="NOTELEPORT CANNOTPUSH")
    T(274, "MT_GIBS", spawn="S_GIBS_BIT", flags="NOBLOCKMAP DROPOFF")

    # The class bodies and what they leave.
    player_flags = "SOLID SHOOTABLE DROPOFF PICKUP NOTDMATCH"
    player_flags2 = "WINDPUSHED FLOORCLIP TELEFRAG PUSHLINES SLIDE PASSMOBJ"
    T(275, "MT_PLAYER_FIGHTER", spawn="S_FPLAY", react=0, health=100, see="S_FPLAY_RUN1", pain="S_FPLAY_PAIN1",
      painch=255, painsnd="PlayerFighterPain", missile="S_FPLAY_ATK1", death="S_FPLAY_DIE1",
      xdeath="S_FPLAY_XDIE1", speed=1, radius=16, height=64, mass=100, flags=player_flags,
      flags2=player_flags2)
    T(276, "MT_BLOODYSKULL", spawn="S_BLOODYSKULL1", radius=4, height=4,
      flags="NOBLOCKMAP DROPOFF", flags2="LOWGRAVITY CANNOTPUSH")
    T(277, "MT_PLAYER_SPEED", spawn="S_PLAYERSPEED1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(278, "MT_ICECHUNK", spawn="S_ICECHUNK_A", radius=3, height=4, mass=5, flags="DROPOFF",
      flags2="LOWGRAVITY CANNOTPUSH FLOORCLIP NOTELEPORT")
    T(279, "MT_PLAYER_CLERIC", spawn="S_CPLAY", react=0, health=100, see="S_CPLAY_RUN1", pain="S_CPLAY_PAIN1",
      painch=255, painsnd="PlayerClericPain", missile="S_CPLAY_ATK1", death="S_CPLAY_DIE1",
      xdeath="S_CPLAY_XDIE1", speed=1, radius=16, height=64, mass=100, flags=player_flags,
      flags2=player_flags2)
    T(280, "MT_PLAYER_MAGE", spawn="S_MPLAY", react=0, health=100, see="S_MPLAY_RUN1", pain="S_MPLAY_PAIN1",
      painch=255, painsnd="PlayerMagePain", missile="S_MPLAY_ATK1", death="S_MPLAY_DIE1",
      xdeath="S_MPLAY_XDIE1", speed=1, radius=16, height=64, mass=100, flags=player_flags,
      flags2=player_flags2)
    T(281, "MT_PIGPLAYER", spawn="S_PIGPLAY", react=0, health=30, see="S_PIGPLAY_RUN1", pain="S_PIGPLAY_PAIN",
      painch=255, painsnd="PigPain", missile="S_PIGPLAY_ATK", death="S_PIG_DIE1",
      deathsnd="PigDeath", speed=1, radius=16, height=24, mass=100,
      flags="SOLID SHOOTABLE DROPOFF NOTDMATCH", flags2="WINDPUSHED FLOORCLIP TELEFRAG PUSHLINES SLIDE PASSMOBJ")
    T(282, "MT_PIG", spawn="S_PIG_LOOK", health=25, see="S_PIG_WALK1", react=8, pain="S_PIG_PAIN",
      painch=128, painsnd="PigPain", melee="S_PIG_ATK1", death="S_PIG_DIE1", deathsnd="PigDeath",
      speed=10, radius=12, height=22, mass=60, actsnd="PigActive1", flags=MONSTER,
      flags2="WINDPUSHED " + MONSTER2)

    # Monsters.
    def monster(index, name, p, ed, health, painch, speed, radius, height, mass, snd, melee=True,
                missile=False, xdeath=True, ice=True, flags="", flags2="", see=None, spawn=None,
                react=8, damage=0):
        T(index, name, ed=ed, spawn=spawn or f"S_{p}_LOOK1", health=health, see=see or f"S_{p}_CHASE1",
          seesnd=snd + "Sight", react=react, atksnd=snd + "Attack", pain=f"S_{p}_PAIN1", painch=painch,
          painsnd=snd + "Pain", melee=f"S_{p}_ATK1" if melee else None,
          missile=f"S_{p}_MISSILE1" if missile else None,
          death=f"S_{p}_DEATH1", xdeath=f"S_{p}_XDEATH1" if xdeath else None,
          deathsnd=snd + "Death", speed=speed, radius=radius, height=height, mass=mass,
          damage=damage, actsnd=snd + "Active", flags=(MONSTER + " " + flags).strip(),
          flags2=(MONSTER2 + " " + flags2).strip())

    monster(283, "MT_CENTAUR", "CENTAUR", 107, 200, 135, 13, 20, 64, 120, "Centaur", damage=0)
    monster(284, "MT_CENTAURLEADER", "CENTAUR", 115, 250, 96, 10, 20, 64, 120, "Centaur", missile=True)
    T(285, "MT_CENTAUR_FX", spawn="S_CENTAUR_FX", death="S_CENTAUR_FX_X1",
      deathsnd="CentaurMissileExplode", speed="f20", radius=20, height=16, damage=4,
      flags=MISSILE + " GLOWSPRITE", flags2="NOTELEPORT IMPACTLINES MISSILECROSS")
    T(286, "MT_CENTAUR_SHIELD", spawn="S_CENTAUR_SHIELD1", death="S_CENTAUR_SHIELD_X1", radius=20,
      height=16, flags="DROPOFF CORPSE", flags2="NOTELEPORT LOWGRAVITY")
    T(287, "MT_CENTAUR_SWORD", spawn="S_CENTAUR_SWORD1", death="S_CENTAUR_SWORD_X1", radius=20,
      height=16, flags="DROPOFF CORPSE", flags2="NOTELEPORT LOWGRAVITY")
    monster(288, "MT_DEMON", "DEMN", 31, 250, 50, 13, 32, 64, 220, "Demon", missile=True)
    for i in range(5):
        T(289 + i, f"MT_DEMONCHUNK{i + 1}", spawn=f"S_DEMONCHUNK{i + 1}_1", radius=5, height=5,
          flags="DROPOFF CORPSE", flags2="NOTELEPORT")
    T(294, "MT_DEMONFX1", spawn="S_DEMONFX1", death="S_DEMONFX_X1", deathsnd="DemonMissileExplode",
      speed="f15", radius=10, height=6, damage=5, flags=MISSILE + " GLOWSPRITE",
      flags2="NOTELEPORT IMPACTLINES MISSILECROSS FIREDAMAGE")
    monster(295, "MT_DEMON2", "DEMN2", 8080, 250, 50, 13, 32, 64, 220, "Demon", missile=True)
    for i in range(5):
        T(296 + i, f"MT_DEMON2CHUNK{i + 1}", spawn=f"S_DEMON2CHUNK{i + 1}_1", radius=5, height=5,
          flags="DROPOFF CORPSE", flags2="NOTELEPORT")
    T(301, "MT_DEMON2FX1", spawn="S_DEMON2FX1", death="S_DEMON2FX_X1",
      deathsnd="DemonMissileExplode", speed="f15", radius=10, height=6, damage=5,
      flags=MISSILE + " GLOWSPRITE", flags2="NOTELEPORT IMPACTLINES MISSILECROSS FIREDAMAGE")
    T(302, "MT_WRAITHB", ed=10011, spawn="S_WRAITH_LOOK1", health=150, see="S_WRAITH_RAISE1",
      seesnd="WraithSight", react=8, atksnd="WraithAttack", pain="S_WRAITH_PAIN1", painch=25,
      painsnd="WraithPain", melee="S_WRAITH_ATK1", missile="S_WRAITH_ATK2_1",
      death="S_WRAITH_DEATH1", xdeath="S_WRAITH_XDEATH1", deathsnd="WraithDeath", speed=11,
      radius=20, height=68, mass=75, damage=10, actsnd="WraithActive",
      flags="NOGRAVITY DROPOFF FLOAT COUNTKILL MIRRORABLE",
      flags2="FLOORCLIP PASSMOBJ TELEFRAG MONSTERCROSS PUSHLINES DONTDRAW UNSHOOTABLE")
    T(303, "MT_WRAITH", ed=34, spawn="S_WRAITH_INIT1", health=150, see="S_WRAITH_CHASE1",
      seesnd="WraithSight", react=8, atksnd="WraithAttack", pain="S_WRAITH_PAIN1", painch=25,
      painsnd="WraithPain", melee="S_WRAITH_ATK1", missile="S_WRAITH_ATK2_1",
      death="S_WRAITH_DEATH1", xdeath="S_WRAITH_XDEATH1", deathsnd="WraithDeath", speed=11,
      radius=20, height=55, mass=75, damage=10, actsnd="WraithActive",
      flags="SOLID SHOOTABLE NOGRAVITY DROPOFF FLOAT COUNTKILL MIRRORABLE",
      flags2="FLOORCLIP PASSMOBJ TELEFRAG MONSTERCROSS PUSHLINES")
    T(304, "MT_WRAITHFX1", spawn="S_WRTHFX_MOVE1", death="S_WRTHFX_BOOM1",
      deathsnd="WraithMissileExplode", speed="f14", radius=10, height=6, damage=5,
      flags=MISSILE + " GLOWSPRITE", flags2="NOTELEPORT IMPACTLINES MISSILECROSS FIREDAMAGE")
    T(305, "MT_WRAITHFX2", spawn="S_WRTHFX_SIZZLE1", radius=2, height=5, mass=10,
      flags="NOBLOCKMAP DROPOFF GLOWSPRITE", flags2="NOTELEPORT")
    T(306, "MT_WRAITHFX3", spawn="S_WRTHFX_DROP1", radius=2, height=5, mass=10,
      flags="NOBLOCKMAP DROPOFF MISSILE", flags2="NOTELEPORT")
    T(307, "MT_WRAITHFX4", spawn="S_WRTHFX_ADROP1", radius=2, height=5, mass=10,
      flags="NOBLOCKMAP DROPOFF MISSILE", flags2="NOTELEPORT")
    T(308, "MT_WRAITHFX5", spawn="S_WRTHFX_BDROP1", radius=2, height=5, mass=10,
      flags="NOBLOCKMAP DROPOFF MISSILE", flags2="NOTELEPORT")
    T(309, "MT_MINOTAUR", ed=9, spawn="S_MNTR_SPAWN1", health=2500, see="S_MNTR_WALK1",
      seesnd="MaulatorSight", react=8, atksnd="MaulatorHamSwing", pain="S_MNTR_PAIN1", painch=25,
      painsnd="MaulatorPain", melee="S_MNTR_ATK1_1", missile="S_MNTR_ATK2_1",
      death="S_MNTR_DIE1", deathsnd="MaulatorDeath", speed=16, radius=28, height=100, mass=800,
      damage=7, actsnd="MaulatorActive",
      flags="SOLID SHOOTABLE COUNTKILL SHADOW DROPOFF",
      flags2="FLOORCLIP PASSMOBJ TELEFRAG PUSHLINES MONSTERCROSS")
    T(310, "MT_MNTRFX1", spawn="S_MNTRFX1_1", death="S_MNTRFXI1_1", deathsnd="MaulatorMissileHit",
      speed="f20", radius=10, height=6, damage=3, flags=MISSILE + " GLOWSPRITE",
      flags2="NOTELEPORT IMPACTLINES MISSILECROSS FIREDAMAGE")
    T(311, "MT_MNTRFX2", spawn="S_MNTRFX2", death="S_MNTRFXI2_1", deathsnd="MaulatorMissileHit",
      speed="f14", radius=5, height=12, damage=4, flags="NOBLOCKMAP DROPOFF MISSILE GLOWSPRITE",
      flags2="NOTELEPORT FIREDAMAGE")
    T(312, "MT_MNTRFX3", spawn="S_MNTRFX3_1", death="S_MNTRFXI2_1", deathsnd="MaulatorMissileHit",
      radius=8, height=16, damage=4, flags="NOBLOCKMAP DROPOFF MISSILE GLOWSPRITE",
      flags2="NOTELEPORT FIREDAMAGE")
    T(313, "MT_MNTRSMOKE", spawn="S_MINOSMOKE1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    T(314, "MT_MNTRSMOKEEXIT", spawn="S_MINOSMOKEX1", flags="NOBLOCKMAP NOGRAVITY ALTTRANSLUCENT")
    for idx, name, ed, health, painch in ((315, "MT_SERPENT", 121, 90, 96),
                                           (316, "MT_SERPENTLEADER", 120, 90, 96)):
        T(idx, name, ed=ed, spawn="S_SERPENT_LOOK1", health=health, see="S_SERPENT_SWIM1",
          react=8, atksnd="SerpentAttack", pain="S_SERPENT_PAIN1", painch=painch,
          painsnd="SerpentPain", melee="S_SERPENT_SURFACE1", death="S_SERPENT_DIE1",
          xdeath="S_SERPENT_XDIE1", deathsnd="SerpentDeath", speed=12, radius=32, height=70,
          mass=0x7FFFFFFF, actsnd="SerpentActive", flags="SOLID NOBLOOD COUNTKILL",
          flags2="KEEPFLOORPIC UNSHOOTABLE DONTDRAW")
    T(317, "MT_SERPENTFX", spawn="S_SERPENT_FX1", death="S_SERPENT_FX_X1", deathsnd="SerpentFXHit",
      speed="f15", radius=8, height=10, damage=4, flags=MISSILE + " GLOWSPRITE",
      flags2="NOTELEPORT IMPACTLINES MISSILECROSS")
    T(318, "MT_SERPENT_HEAD", spawn="S_SERPENT_HEAD1", radius=5, height=10, flags="NOBLOCKMAP",
      flags2="LOWGRAVITY")
    for i in range(3):
        T(319 + i, f"MT_SERPENT_GIB{i + 1}", spawn=f"S_SERPENT_GIB{i + 1}_1", radius=3, height=3,
          flags="NOBLOCKMAP NOGRAVITY", flags2="FLOORCLIP")
    T(322, "MT_BISHOP", ed=114, spawn="S_BISHOP_LOOK1", health=130, see="S_BISHOP_WALK1",
      seesnd="BishopSight", react=8, atksnd="BishopAttack", pain="S_BISHOP_PAIN1", painch=110,
      painsnd="BishopPain", missile="S_BISHOP_ATK1", death="S_BISHOP_DEATH1",
      deathsnd="BishopDeath", speed=10, radius=22, height=65, mass=100, actsnd="BishopActive",
      flags="SOLID SHOOTABLE COUNTKILL NOGRAVITY FLOAT NOBLOOD",
      flags2="PASSMOBJ TELEFRAG MONSTERCROSS PUSHLINES")
    T(323, "MT_BISHOP_PUFF", spawn="S_BISHOP_PUFF1", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(324, "MT_BISHOPBLUR", spawn="S_BISHOP_BLUR1", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(325, "MT_BISHOPPAINBLUR", spawn="S_BISHOP_PAINBLUR1", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(326, "MT_BISH_FX", spawn="S_BISHFX1", death="S_BISHFX_X1", deathsnd="BishopMissileExplode",
      speed="f10", radius=10, height=6, damage=1, flags=MISSILE + " GLOWSPRITE",
      flags2="NOTELEPORT SEEKER")
    T(327, "MT_DRAGON", ed=254, spawn="S_DRAGON_LOOK1", health=640, see="S_DRAGON_INIT1",
      seesnd="DragonSight", react=8, atksnd="DragonAttack", pain="S_DRAGON_PAIN", painch=128,
      painsnd="DragonPain", missile="S_DRAGON_ATK", death="S_DRAGON_DEATH1", crash="S_DRAGON_CRASH1",
      deathsnd="DragonDeath", speed="f10", radius=20, height=65, mass=0x7FFFFFFF,
      actsnd="DragonActive", flags="SOLID SHOOTABLE NOGRAVITY FLOAT NOBLOOD COUNTKILL",
      flags2="PASSMOBJ BOSS")
    T(328, "MT_DRAGON_FX", spawn="S_DRAGON_FX1", death="S_DRAGON_FX_X1",
      deathsnd="DragonFireballExplode", speed="f24", radius=12, height=10, damage=6,
      flags=MISSILE + " GLOWSPRITE", flags2="NOTELEPORT FIREDAMAGE")
    T(329, "MT_DRAGON_FX2", spawn="S_DRAGON_FX2_1", deathsnd="DragonFireballExplode", radius=8,
      height=8, flags="NOBLOCKMAP NOGRAVITY GLOWSPRITE", flags2="NOTELEPORT FIREDAMAGE")
    for i in range(4):
        T(330 + i, f"MT_ARMOR_{i + 1}", ed=AUTO, spawn=f"S_ARMOR_{i + 1}", radius=8, height=16,
          flags=ITEM, flags2="FLOATBOB")
    T(334, "MT_MANA1", ed=AUTO, spawn="S_MANA1_1", radius=8, height=8, flags=ITEM, flags2=ITEM2)
    T(335, "MT_MANA2", ed=AUTO, spawn="S_MANA2_1", radius=8, height=8, flags=ITEM, flags2=ITEM2)
    T(336, "MT_MANA3", ed=AUTO, spawn="S_MANA3_1", radius=8, height=8, flags=ITEM, flags2=ITEM2)
    for i in range(11):
        T(337 + i, f"MT_KEY{i + 1}", ed=AUTO, spawn=f"S_KEY{i + 1}", radius=8, height=20,
          flags=ITEM)
    T(348, "MT_SOUNDWIND", ed=AUTO, spawn="S_SND_WIND1", flags="NOSECTOR NOBLOCKMAP", flags2="DONTDRAW")
    T(349, "MT_SOUNDWATERFALL", ed=AUTO, spawn="S_SND_WATERFALL1", flags="NOSECTOR NOBLOCKMAP",
      flags2="DONTDRAW")
    monster(350, "MT_ETTIN", "ETTIN", 10030, 175, 60, 13, 25, 68, 175, "Ettin", damage=3)
    T(351, "MT_ETTIN_MACE", spawn="S_ETTIN_MACE1", death="S_ETTIN_MACE_X1", radius=5, height=5,
      flags="DROPOFF CORPSE", flags2="NOTELEPORT LOWGRAVITY")
    T(352, "MT_FIREDEMON", ed=10060, spawn="S_FIRED_LOOK", health=80, see="S_FIRED_SEE1",
      seesnd="FireDemonSpawn", react=8, atksnd="FireDemonAttack", pain="S_FIRED_PAIN", painch=1,
      painsnd="FireDemonPain", missile="S_FIRED_ATK1", crash="S_FIRED_XDEATH1",
      death="S_FIRED_DEATH1", xdeath="S_FIRED_XDEATH1", deathsnd="FireDemonDeath", speed=13,
      radius=20, height=68, mass=75, damage=1, actsnd="FireDemonActive",
      flags="SOLID SHOOTABLE NOGRAVITY DROPOFF FLOAT COUNTKILL NOBLOOD",
      flags2="PASSMOBJ TELEFRAG MONSTERCROSS PUSHLINES INVULNERABLE")
    T(353, "MT_FIREDEMON_SPLOTCH1", spawn="S_FIRED_CORPSE1_1", radius=3, height=16, flags="DROPOFF CORPSE",
      flags2="NOTELEPORT")
    T(354, "MT_FIREDEMON_SPLOTCH2", spawn="S_FIRED_CORPSE2_1", radius=3, height=16, flags="DROPOFF CORPSE",
      flags2="NOTELEPORT")
    for i in range(5):
        T(355 + i, f"MT_FIREDEMON_FX{i + 1}", spawn=f"S_FIRED_RDROP{i + 1}", death=f"S_FIRED_RDEAD{i + 1}_1",
          radius=3, height=5, flags="NOBLOCKMAP DROPOFF MISSILE", flags2="NOTELEPORT")
    T(360, "MT_FIREDEMON_FX6", spawn="S_FIRED_FX6_1", death="S_FIRED_FX6_X1",
      deathsnd="FireDemonMissileHit", speed="f10", radius=10, height=5, damage=1,
      flags=MISSILE + " GLOWSPRITE", flags2="NOTELEPORT IMPACTLINES MISSILECROSS FIREDAMAGE")
    T(361, "MT_ICEGUY", ed=8020, spawn="S_ICEGUY_LOOK", health=120, see="S_ICEGUY_WALK1",
      seesnd="IceGuySight", react=8, atksnd="IceGuyAttack", pain="S_ICEGUY_PAIN", painch=144,
      missile="S_ICEGUY_ATK1", death="S_ICEGUY_DEATH", speed=14, radius=22, height=75, mass=150,
      actsnd="IceGuyActive", flags="SOLID SHOOTABLE NOBLOOD COUNTKILL",
      flags2="FLOORCLIP PASSMOBJ TELEFRAG MONSTERCROSS PUSHLINES")
    T(362, "MT_ICEGUY_FX", spawn="S_ICEGUY_FX1", death="S_ICEGUY_FX_X1",
      deathsnd="IceGuyMissileExplode", speed="f14", radius=8, height=10, damage=1,
      flags=MISSILE, flags2="NOTELEPORT IMPACTLINES MISSILECROSS ICEDAMAGE")
    T(363, "MT_ICEFX_PUFF", spawn="S_ICEFX_PUFF1", flags="NOBLOCKMAP NOGRAVITY SHADOW")
    T(364, "MT_ICEGUY_FX2", spawn="S_ICEGUY_FX2_1", death="S_ICEGUY_FX2_X1", speed="f10",
      radius=4, height=4, damage=1, flags="NOBLOCKMAP DROPOFF MISSILE",
      flags2="NOTELEPORT LOWGRAVITY ICEDAMAGE")
    T(365, "MT_ICEGUY_BIT", spawn="S_ICEGUY_BIT1", radius=1, height=1, flags="NOBLOCKMAP DROPOFF",
      flags2="NOTELEPORT LOWGRAVITY")
    T(366, "MT_ICEGUY_WISP1", spawn="S_ICEGUY_WISP1_1", flags="NOBLOCKMAP NOGRAVITY DROPOFF ALTTRANSLUCENT")
    T(367, "MT_ICEGUY_WISP2", spawn="S_ICEGUY_WISP2_1", flags="NOBLOCKMAP NOGRAVITY DROPOFF ALTTRANSLUCENT")
    for idx, name, p, ed, snd in ((368, "MT_FIGHTER_BOSS", "F", 10100, "PlayerFighter"),
                                  (369, "MT_CLERIC_BOSS", "C", 10101, "PlayerCleric"),
                                  (370, "MT_MAGE_BOSS", "M", 10102, "PlayerMage")):
        T(idx, name, ed=AUTO, spawn=f"S_{p}BOSS1", health=800, see=f"S_{p}BOSS_RUN1", react=8,
          pain=f"S_{p}BOSS_PAIN1", painch=50, painsnd=snd + "Pain", missile=f"S_{p}BOSS_ATK1",
          death=f"S_{p}BOSS_DIE1", xdeath=f"S_{p}BOSS_XDIE1", deathsnd=snd + "CrazyDeath",
          speed=25, radius=16, height=64, mass=100,
          flags="SOLID SHOOTABLE COUNTKILL",
          flags2="FLOORCLIP PASSMOBJ TELEFRAG PUSHLINES MONSTERCROSS")
    T(371, "MT_SORCBOSS", ed=10080, spawn="S_SORC_SPAWN1", health=5000, see="S_SORC_WALK1",
      seesnd="SorcererSight", react=8, pain="S_SORC_PAIN1", painch=10, painsnd="SorcererPain",
      missile="S_SORC_ATK1", death="S_SORC_DIE1", deathsnd="SorcererDeathScream", speed=16,
      radius=40, height=110, mass=500, damage=9, actsnd="SorcererActive",
      flags="SOLID SHOOTABLE COUNTKILL NOBLOOD",
      flags2="FLOORCLIP PASSMOBJ TELEFRAG PUSHLINES BOSS")
    for idx, name, p in ((372, "MT_SORCBALL1", "S_SORCBALL1_"), (373, "MT_SORCBALL2", "S_SORCBALL2_"),
                         (374, "MT_SORCBALL3", "S_SORCBALL3_")):
        T(idx, name, spawn=p + "1", health=1000, pain=p + "P", painch=0, death=p + "D1",
          seesnd="SorcererBallBounce", deathsnd="SorcererBigBallExplode", speed="f10", radius=5,
          height=5, damage=10, flags="NOBLOCKMAP NOGRAVITY NOCLIP MISSILE",
          flags2="NOTELEPORT FLOORBOUNCE")
    T(375, "MT_SORCFX1", spawn="S_SORCFX1_1", death="S_SORCFX1_X1", seesnd="SorcererBallBounce",
      deathsnd="SorcererHeadScream", speed="f7", radius=5, height=5, damage=2,
      flags="NOBLOCKMAP MISSILE", flags2="NOTELEPORT FLOORBOUNCE SEEKER")
    T(376, "MT_SORCFX2", spawn="S_SORCFX2_SPLIT", death="S_SORCFX2_X1", speed="f15", radius=5,
      height=5, flags="NOBLOCKMAP NOGRAVITY NOCLIP", flags2="NOTELEPORT")
    T(377, "MT_SORCFX2_T1", spawn="S_SORCFX2T1", flags="NOBLOCKMAP NOGRAVITY NOCLIP ALTTRANSLUCENT")
    T(378, "MT_SORCFX3", spawn="S_SORCFX3_1", death="S_SORCFX3_X", seesnd="SorcererBishopSpawn",
      speed="f15", radius=22, height=65, damage=10, flags=MISSILE, flags2="NOTELEPORT")
    T(379, "MT_SORCFX3_EXPLOSION", spawn="S_SORCFX3_BURST1", flags="NOBLOCKMAP NOGRAVITY NOCLIP")
    T(380, "MT_SORCFX4", spawn="S_SORCFX4_1", death="S_SORCFX4_X1", deathsnd="SorcererBallExplode",
      speed="f12", radius=10, height=10, damage=10, flags=MISSILE + " GLOWSPRITE",
      flags2="NOTELEPORT")
    T(381, "MT_SORCSPARK1", spawn="S_SORCSPARK1", radius=5, height=5, flags="NOBLOCKMAP DROPOFF",
      flags2="NOTELEPORT LOWGRAVITY")
    T(382, "MT_BLASTEFFECT", spawn="S_BLASTEFFECT1", flags="NOBLOCKMAP NOGRAVITY NOCLIP ALTTRANSLUCENT",
      flags2="NOTELEPORT")
    T(383, "MT_WATER_DRIP", ed=AUTO, spawn="S_WATERDRIP1", death="S_WATERDRIP2", deathsnd="Drip",
      radius=1, height=4, mass=1, flags="MISSILE", flags2="LOWGRAVITY NOTELEPORT")
    T(384, "MT_KORAX", ed=10200, spawn="S_KORAX_LOOK1", health=5000, see="S_KORAX_CHASE1",
      seesnd="KoraxSight", react=8, atksnd="KoraxAttack", pain="S_KORAX_PAIN1", painch=20,
      painsnd="KoraxPain", missile="S_KORAX_ATTACK1", death="S_KORAX_DEATH1", deathsnd="KoraxDeath",
      speed=10, radius=65, height=115, mass=2000, damage=15, actsnd="KoraxActive",
      flags="SOLID SHOOTABLE COUNTKILL DROPOFF",
      flags2="FLOORCLIP BOSS TELEFRAG PUSHLINES")
    for i in range(6):
        T(385 + i, f"MT_KORAX_SPIRIT{i + 1}", spawn="S_KSPIRIT_ROAM1", death="S_KSPIRIT_DEATH1",
          speed="f8", radius=20, height=16, flags="NOBLOCKMAP MISSILE NOGRAVITY DROPOFF ALTTRANSLUCENT",
          flags2="NOTELEPORT")
    for idx, name, model in ((391, "MT_DEMON_MASH", 288), (392, "MT_DEMON2_MASH", 295),
                             (393, "MT_ETTIN_MASH", 350), (394, "MT_CENTAUR_MASH", 283)):
        m = dict(rows[model])
        m["name"] = name
        m["ed"] = -1
        m["death"] = m["xdeath"] = m["crash"] = None
        m["flags"] = m["flags"] + " NOBLOOD ALTTRANSLUCENT"
        m.pop("ice", None)
        rows[idx] = m
    T(395, "MT_KORAX_BOLT", spawn="S_KBOLT1", radius=15, height=35,
      flags="NOBLOCKMAP NOGRAVITY DROPOFF", flags2="NOTELEPORT")
    T(396, "MT_BATSPAWNER", ed=10225, spawn="S_SPAWNBATS1", flags="NOBLOCKMAP NOSECTOR NOGRAVITY")
    T(397, "MT_BAT", spawn="S_BAT1", death="S_BAT_DEATH", seesnd="BatScream", speed="f5", radius=3,
      height=3, flags="NOBLOCKMAP NOGRAVITY MISSILE NOCLIP", flags2="NOTELEPORT")
    assert sorted(rows) == list(range(398)), [i for i in range(398) if i not in rows]
