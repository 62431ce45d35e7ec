# States 0..985: the null and hidden states, trap missiles, flames,
# artifacts and their respawn sequences, effects, items, splashes and the
# scenery of the world.

from tablegen import seq, org, note


def build():
    seq("S_NULL", "MAN1", "A-1", "stop")
    seq("S_FREETARGMOBJ", "ACLO", "E1050:A_FreeTargMobj", "stop")
    seq("S_MAPSPOT", "TLGL", "A-1", "self")

    note("Trap missiles")
    seq("S_FIREBALL1_", "FBL1", "A*4 B*4")
    seq("S_FIREBALL1_X", "XPL1", "A*4 B*4 C*4 D*4 E*4 F*4", "stop")
    seq("S_ARROW_", "ARRW", "A-1", "self")
    seq("S_ARROW_X", "ARRW", "A1", "stop")
    seq("S_DART_", "DART", "A-1", "self")
    seq("S_DART_X", "DART", "A1", "stop")
    seq("S_POISONDART_", "DART", "A-1", "self")
    seq("S_POISONDART_X", "DART", "A1", "stop")
    seq("S_RIPPERBALL", "RIPP", "A3 B3 C3")
    seq("S_RIPPERBALL_X", "CFCF", "Q*4 R*3 S*4 T*3 U*4 V*3 W*4 X*3 Y*3", "stop")
    seq("S_PRJ_BLADE", "BLAD", "A2 B2")
    seq("S_PRJ_BLADE_X", "BLAD", "B2 B2 B2 B2 B2 B2", "stop")
    seq("S_ICESHARD", "SHRD", "A*2 B*2 C*2")
    seq("S_ICESHARD_X", "SHRD", "D*3 E*3 F*3 G*3 H*3 I*3 J*3 K*3 L*3 M*3 N*3", "stop")

    note("Flames: temporary ones burn down their first argument; lasting ones go out when deactivated")
    seq("S_FLAME_TSMALL", "FFSM",
        "A*3:A_FlameCheck B*3:A_FlameCheck C*2:A_FlameCheck D*3:A_FlameCheck "
        "E*3:A_FlameCheck F*2:A_FlameCheck")
    org(57, "small flame deactivated")
    seq("S_FLAME_SDORM", "FFSM", "A*2 B*2 C*-1:A_HideThing", "self")
    org(60, "small flame activated")
    seq("S_FLAME_SMALL", "FFSM", "A*3:A_UnHideThing A*3 B*3 C*2 D*3 E*3 F*3", "S_FLAME_SMALL2")
    org(67, "large flame deactivated")
    seq("S_FLAME_LDORM", "FFLG", "D*2 C*2 B*2 A*2 A*-1:A_HideThing", "self")
    org(72, "large flame activated")
    seq("S_FLAME_LARGE", "FFLG", "A*2:A_UnHideThing A*2 B*2 C*4 D*2 E*2 F*4 G*2",
        "S_FLAME_LARGE2")
    seq("S_FLAME_TLARGE", "FFLG",
        "A*2:A_FlameCheck B*2:A_FlameCheck C*4:A_FlameCheck D*2:A_FlameCheck "
        "E*2:A_FlameCheck F*4:A_FlameCheck")
    seq("S_HEALINGBOTTLE", "PTN1", "A3 B3 C3", "loop")
    seq("S_HEALTHFLASK", "PTN2", "A4 B4 C4 B4", "loop")

    note("A picked-up item hidden for its respawn")
    org(93, "hidden item")
    seq("S_HIDESPECIAL", "ACLO",
        "E1400 A4:A_RestoreSpecialThing1 B4 A4 B4 A4 B4 A4 B4 A4 A4:A_RestoreSpecialThing2",
        "stop")
    note("Artifacts waiting for their respawn in deathmatch: fade out, hide, fade back in")
    for label, start, hidden in (("S_DORMANTARTI1_", 104, 1400), ("S_DORMANTARTI2_", 125, 4200),
                                 ("S_DORMANTARTI3_", 146, 21000)):
        org(start, label)
        seq(label, "ACLO",
            f"A3 B3 A3 B3 A3 B3 C3 D3 C3 D3 E{hidden}:A_HideThing D3:A_UnHideThing "
            "C3 D3 C3 B3 A3 B3 A3 B3 A3:A_RestoreArtifact", "stop")
    org(167, "used artifact")
    seq("S_DEADARTI", "ACLO", "D3 C3 D3 C3 B3 A3 B3 A3 B3 A3", "stop")

    note("Artifacts")
    seq("S_ARTI_SOAR", "SOAR", "A5 B5 C5 D5 C5 B5 A5")
    org(184, "icon of the defender")
    seq("S_ARTI_INVUL", "INVU", "A*3 B*3 C*3 D*3")
    seq("S_ARTI_SUMMON", "SUMN", "A350", "self")
    seq("S_SUMMON_FX", "SUMN", "A4 A4")
    seq("S_SUMMON_FX_X", "SUMN", "A4 A4:A_Summon", "stop")

    note("Thrust spikes: resting up or down, rising, sinking")
    org(193, "spike up")
    seq("S_THRUSTRAISEDUP", "TSPK", "A1 A-1", "self")
    org(195, "bloody spike up")
    seq("S_BTHRUSTRAISEDUP", "TSPK", "B1 B-1", "self")
    org(197, "spike down")
    seq("S_THRUSTLOWEREDDN", "TSPK", "A1 A-1", "self")
    org(199, "bloody spike down")
    seq("S_BTHRUSTLOWEREDDN", "TSPK", "B1 B-1", "self")
    org(201, "spike rising")
    seq("S_THRUSTRAISE", "TSPK", "A2:A_ThrustImpale A2:A_ThrustBlock A2:A_ThrustRaise A2:A_ThrustRaise",
        "S_THRUSTRAISE3")
    org(205, "bloody spike rising")
    seq("S_BTHRUSTRAISE", "TSPK", "B2:A_ThrustImpale B2:A_ThrustBlock B2:A_ThrustRaise B2:A_ThrustRaise",
        "S_BTHRUSTRAISE3")
    seq("S_THRUSTINITUP", "TSPK", "A3 A4:A_ThrustInitUp", "S_THRUSTRAISEDUP2")
    seq("S_THRUSTINITDN", "TSPK", "A3 A4:A_ThrustInitDn", "S_THRUSTLOWEREDDN2")
    seq("S_DIRTCLUMP", "TSPK", "C-1", "self")
    seq("S_DIRTCLUMP_X", "TSPK", "C1", "stop")
    org(215, "spike sinking")
    seq("S_THRUSTLOWER", "TSPK", "A2:A_ThrustLower", "self")
    seq("S_BTHRUSTLOWER", "TSPK", "B2:A_ThrustLower", "self")
    seq("S_THRUSTSINK_DUST", "TSPK", "C2 D2", "stop")
    org(219, "banishment device")
    seq("S_ARTI_TELOTHER", "TELO", "A*5 B*5 C*5 D*5")

    note("Banishment missile and its trail")
    seq("S_TELO_FX1_", "TRNG", "E*5:A_TeloSpawnA D*4:A_TeloSpawnB C*3:A_TeloSpawnC B*3:A_TeloSpawnD "
        "A*5:A_TeloSpawnA B*4:A_TeloSpawnB C*3:A_TeloSpawnC D*3:A_TeloSpawnD")
    seq("S_TELO_FX1_X", "TRNG", "A*3 B*3 C*3 D*3 E*3 F*3", "stop")
    for k, fr in ((2, "D"), (3, "C"), (4, "B"), (5, "A")):
        seq(f"S_TELO_FX{k}_", "TRNG", f"{fr}*5:A_CheckTeleRing", "self")
    seq("S_TELO_FX_FADE", "TRNG", "F*3 F*3", "stop")

    note("Dirt and rocks")
    for k in range(6):
        fr = "DEFGHI"[k]
        seq(f"S_DIRT{k + 1}_", "ROCK", f"{fr}20 {fr}10 {fr}10", "stop")
    seq("S_ROCK1_", "ROCK", "A20 A-1", "self")
    seq("S_ROCK2_", "ROCK", "B20 B-1", "self")
    seq("S_ROCK3_", "ROCK", "C20 C-1", "self")

    note("Fog")
    seq("S_SPAWNFOG", "MAN1", "A20:A_FogSpawn", "self")
    for label, spr in (("S_FOGPATCHS", "FOGS"), ("S_FOGPATCHM", "FOGM"), ("S_FOGPATCHL", "FOGL")):
        seq(label, spr, " ".join(f"{c}7:A_FogMove" for c in "ABCDEDCBAB"))
        seq(label + "_X", spr, "E5 D5 C5 B5 A5 A5", "stop")
    seq("S_QUAKE_ACTIVE", "MAN1", "A2:A_ContMobjSound " + "A2:A_Quake " * 20, "loop")

    note("Glass shards")
    for k in range(10):
        spr = "SGSA" if k < 5 else "SGSB"
        fr = "ABCDE"[k % 5]
        seq(f"S_SGSHARD{k + 1}_", spr, f"{fr}5 {fr}5 {fr}5")

    note("The porkalator and its egg")
    seq("S_ARTI_EGGC", "PORK", "A5 B5 C5 D5 E5 F5 G5 H5 G5 F5 E5 D5 C5 B5 A5 A5")
    seq("S_EGGFX", "EGGM", "A4 B4 C4 D4 E4")
    seq("S_EGGFXI1_", "FHFX", "I*3 J*3 K*3 L*3 M*3 N*3 O*3 P*3", "stop")
    seq("S_ARTI_SPHL", "SPHL", "A4 B4 C4 D4 E4 F4 G4 H4 I4 J4")
    return


def build2():
    org(406, "winged statue")
    seq("S_ZWINGEDSTATUENOSKULL", "STWN", "A-1", "self")
    org(407, "winged statue with its skull")
    seq("S_ZWINGEDSTATUENOSKULL2", "STWN", "B-1", "self")
    org(408, "gem pedestal")
    seq("S_ZGEMPEDESTAL", "GMPD", "A-1", "self")
    org(409, "gem pedestal with its gem")
    seq("S_ZGEMPEDESTAL2", "GMPD", "B-1", "self")

    note("Puzzle items")
    for label, spr, bright in (("S_ARTIPUZZSKULL", "ASKU", ""), ("S_ARTIPUZZGEMBIG", "ABGM", ""),
                               ("S_ARTIPUZZGEMRED", "AGMR", ""), ("S_ARTIPUZZGEMGREEN1", "AGMG", ""),
                               ("S_ARTIPUZZGEMGREEN2", "AGG2", ""), ("S_ARTIPUZZGEMBLUE1", "AGMB", ""),
                               ("S_ARTIPUZZGEMBLUE2", "AGB2", ""), ("S_ARTIPUZZBOOK1", "ABK1", ""),
                               ("S_ARTIPUZZBOOK2", "ABK2", ""), ("S_ARTIPUZZSKULL2", "ASK2", "*"),
                               ("S_ARTIPUZZFWEAPON", "AFWP", ""), ("S_ARTIPUZZCWEAPON", "ACWP", ""),
                               ("S_ARTIPUZZMWEAPON", "AMWP", "")):
        seq(label, spr, f"A{bright}-1", "self")
    org(419 + 4, "gears")
    for label, spr in (("S_ARTIPUZZGEAR", "AGER"), ("S_ARTIPUZZGEAR2_", "AGR2"),
                       ("S_ARTIPUZZGEAR3_", "AGR3"), ("S_ARTIPUZZGEAR4_", "AGR4")):
        seq(label, spr, " ".join(f"{c}4" for c in "ABCDEFGH"))
    org(455, "torch")
    seq("S_ARTI_TRCH", "TRCH", "A*3 B*3 C*3")
    note("The fire bomb, the chaos device, the flechettes and their poison")
    seq("S_FIREBOMB", "PSBG", "A20 A10 A10 B4 C4 C*4", "next")
    seq("S_FIREBOMB_X", "XPL1", "A*4:A_Explode B*4 C*4 D*4 E*4", "stop")
    org(469, "chaos device")
    seq("S_ARTI_ATLP", "ATLP", "A*4 B*4 C*4 B*4")
    seq("S_ARTI_PSBG", "PSBG", "A-1", "self")
    seq("S_POISONBAG", "PSBG", "A18 B4 C3 C1:A_PoisonBagInit", "stop")
    seq("S_POISONCLOUD", "PSBG", "D1 D1 D2 D2 D2 D1", "S_POISONCLOUD_LOOP1")
    seq("S_POISONCLOUD_LOOP", "PSBG",
        "D3:A_PoisonBagDamage E4:A_PoisonBagDamage F4:A_PoisonBagDamage G4:A_PoisonBagDamage "
        "H4:A_PoisonBagDamage I3:A_PoisonBagCheck D3:A_PoisonBagDamage E4:A_PoisonBagDamage "
        "F4:A_PoisonBagDamage G4:A_PoisonBagDamage H4:A_PoisonBagDamage I3:A_PoisonBagCheck")
    org(496, "poison cloud fades")
    seq("S_POISONCLOUD_X", "PSBG", "H7 G7 F6 E6 D6", "stop")
    note("The thrown bomb: tumbling, then its fuse on the floor")
    seq("S_THROWINGBOMB", "THRW", "A4:A_CheckThrowBomb B3:A_CheckThrowBomb C3:A_CheckThrowBomb "
        "D3:A_CheckThrowBomb E3:A_CheckThrowBomb")
    org(506, "thrown bomb on the floor")
    seq("S_THROWINGBOMB6_", "THRW", "F6:A_CheckThrowBomb G4:A_CheckThrowBomb H6:A_CheckThrowBomb "
        "G4:A_CheckThrowBomb F3:A_CheckThrowBomb", "loop")
    seq("S_THROWINGBOMB_X", "CFCF", "R*4:A_NoGravity S*4 T*4:A_Explode U*4 V*3 W*3", "stop")
    seq("S_ARTI_BOOTS", "SPED", "A*3 B*3 C*3")
    org(520, "krater of might")
    seq("S_ARTI_MANA", "BMAN", " ".join(f"{c}*3" for c in "ABCDEFGHIJKLMNOPQ"))
    seq("S_ARTI_ARMOR", "BRAC", "A4 B4 C4 D4 E4 F4 G4 H4")
    org(545, "disc of repulsion")
    seq("S_ARTI_BLAST", "BLST", " ".join(f"{c}*4" for c in "ABCDEFGHIJKLMNOP"))
    seq("S_ARTI_HEALRAD", "HRAD", " ".join(f"{c}4" for c in "ABCDEFGHIJ"))

    note("Splashes of water, lava and sludge")
    seq("S_SPLASH", "SPSH", "A8 B8 C8 D16", "self")
    seq("S_SPLASH_X", "SPSH", "D10", "stop")
    seq("S_SPLASHBASE", "SPSH", "E5 F5 G5 H5 I5", "stop")
    seq("S_LAVASPLASH", "LVAS", "A*5 B*5 C*5 D*5", "stop")
    seq("S_LAVASMOKE", "LVAS", "E5 F5 G5", "stop")
    seq("S_SLUDGECHUNK", "SLDG", "A8 B8", "self")
    seq("S_SLUDGECHUNK_X", "SLDG", "B6", "stop")
    seq("S_SLUDGESPLASH", "SLDG", "C6 D6", "stop")

    note("Scenery")
    seq("S_ZSTATUEGARGOYLE_TALL", "STTW", "A-1", "self")
    seq("S_ZROCK1", "RCK1", "A-1", "self")
    seq("S_ZROCK2", "RCK2", "A-1", "self")
    seq("S_ZROCK3", "RCK3", "A-1", "self")
    seq("S_ZROCK4", "RCK4", "A-1", "self")
    org(598, "lit chandelier")
    seq("S_ZCHANDELIER", "CDLR", "A*4 B*4 C*4")
    seq("S_ZCHANDELIER_U", "CDLR", "D-1", "self")
    seq("S_ZTREEDEAD", "TRE1", "A-1", "self")
    seq("S_ZTREE", "TRE1", "B-1", "self")
    seq("S_ZTREEDESTRUCTIBLE", "TRE1", "A-1", "self")
    seq("S_ZTREEDES_D", "TRDT", "A5:A_Scream B5 C5 D5 E5 F-1", "self")
    org(611, "burning tree")
    seq("S_ZTREEDES_X", "TRDT", "G*5:A_Explode H*5 I*5", "S_ZTREEDES_D6")
    simple = [("S_ZTREESWAMP182", "TRE2"), ("S_ZTREESWAMP172", "TRE3"),
              ("S_ZSTALAGMITEPILLAR", "STM1"), ("S_ZSTALAGMITELARGE", "STM2"),
              ("S_ZSTALAGMITEMEDIUM", "STM3"), ("S_ZSTALAGMITESMALL", "STM4"),
              ("S_ZMUSHROOMLARGE1", "MSH1"), ("S_ZMUSHROOMLARGE2", "MSH2"),
              ("S_ZMUSHROOMLARGE3", "MSH3"), ("S_ZMUSHROOMSMALL1", "MSH4"),
              ("S_ZMUSHROOMSMALL2", "MSH5"), ("S_ZMUSHROOMSMALL3", "MSH6"),
              ("S_ZMUSHROOMSMALL4", "MSH7"), ("S_ZMUSHROOMSMALL5", "MSH8"),
              ("S_ZSTALACTITEPILLAR", "SGMP"), ("S_ZSTALACTITELARGE", "SGM1"),
              ("S_ZSTALACTITEMEDIUM", "SGM2"), ("S_ZSTALACTITESMALL", "SGM3"),
              ("S_ZMOSSCEILING1", "SLC1"), ("S_ZMOSSCEILING2", "SLC2"), ("S_ZMOSSCEILING3", "SLC3"),
              ("S_ZSWAMPSTICK", "MSS1"), ("S_ZSWAMPSTICK2", "MSS2"), ("S_ZVINE", "SWMV"),
              ("S_ZCORPSEKABOB", "CPS1"), ("S_ZCORPSESLEEPING", "CPS2"),
              ("S_ZTOMBSTONERIP", "TMS1"), ("S_ZTOMBSTONESHANE", "TMS2"),
              ("S_ZTOMBSTONEBIGCROSS", "TMS3"), ("S_ZTOMBSTONEBRIANR", "TMS4"),
              ("S_ZTOMBSTONECROSSCIRCLE", "TMS5"), ("S_ZTOMBSTONESMALLCROSS", "TMS6"),
              ("S_ZTOMBSTONEBRIANP", "TMS7"), ("S_ZCORPSEHANGING", "CPS3"),
              ("S_ZSTATUEGARGOYLE_GREEN_TALL", "STT2"), ("S_ZSTATUEGARGOYLE_BLUE_TALL", "STT3"),
              ("S_ZSTATUEGARGOYLE_GREEN_SHORT", "STT4"), ("S_ZSTATUEGARGOYLE_BLUE_SHORT", "STT5"),
              ("S_ZSTATUEGARGOYLE_STRIPE_TALL", "GAR1"), ("S_ZSTATUEGARGOYLE_DARKRED_TALL", "GAR2"),
              ("S_ZSTATUEGARGOYLE_RED_TALL", "GAR3"), ("S_ZSTATUEGARGOYLE_TAN_TALL", "GAR4"),
              ("S_ZSTATUEGARGOYLE_RUST_TALL", "GAR5"), ("S_ZSTATUEGARGOYLE_DARKRED_SHORT", "GAR6"),
              ("S_ZSTATUEGARGOYLE_RED_SHORT", "GAR7"), ("S_ZSTATUEGARGOYLE_TAN_SHORT", "GAR8"),
              ("S_ZSTATUEGARGOYLE_RUST_SHORT", "GAR9"), ("S_ZBANNERTATTERED", "BNR1"),
              ("S_ZTREELARGE1", "TRE4"), ("S_ZTREELARGE2", "TRE5"), ("S_ZTREEGNARLED1", "TRE6"),
              ("S_ZTREEGNARLED2", "TRE7"), ("S_ZLOG", "LOGG"),
              ("S_ZSTALACTITEICELARGE", "ICT1"), ("S_ZSTALACTITEICEMEDIUM", "ICT2"),
              ("S_ZSTALACTITEICESMALL", "ICT3"), ("S_ZSTALACTITEICETINY", "ICT4"),
              ("S_ZSTALAGMITEICELARGE", "ICM1"), ("S_ZSTALAGMITEICEMEDIUM", "ICM2"),
              ("S_ZSTALAGMITEICESMALL", "ICM3"), ("S_ZSTALAGMITEICETINY", "ICM4"),
              ("S_ZROCKBROWN1", "RKBL"), ("S_ZROCKBROWN2", "RKBS"), ("S_ZROCKBLACK", "RKBK"),
              ("S_ZRUBBLE1", "RBL1"), ("S_ZRUBBLE2", "RBL2"), ("S_ZRUBBLE3", "RBL3"),
              ("S_ZVASEPILLAR", "VASE")]
    for label, spr in simple:
        seq(label, spr, "A-1", "self")
    note("Pottery: a broken pot throws bits that stay while someone watches them")
    for k, spr in ((1, "POT1"), (2, "POT2"), (3, "POT3")):
        seq(f"S_ZPOTTERY{k}_", spr, "A-1", "self")
        seq(f"S_ZPOTTERY{k}_X", spr, "A0:A_PotteryExplode", "stop")
    seq("S_POTTERYBIT_", "PBIT", "A-1 B-1 C-1 D-1 E-1", "self")
    seq("S_POTTERYBIT_EX0", "PBIT", "F1:A_PotteryChooseBit", "stop")
    for k, fr in enumerate("FGHIJ"):
        seq(f"S_POTTERYBIT_EX{k + 1}_", "PBIT", f"{fr}140", f"S_POTTERYBIT_EXCHK{k + 1}_2")
    for k, fr in enumerate("FGHIJ"):
        seq(f"S_POTTERYBIT_EXCHK{k + 1}_", "PBIT", f"{fr}32 {fr}1:A_PotteryCheck", "stop")
    note("Corpses")
    seq("S_ZCORPSELYNCHED1", "CPS4", "A-1", "self")
    seq("S_ZCORPSELYNCHED2", "CPS5", "A8:A_CorpseBloodDrip")
    seq("S_ZCORPSESITTING", "CPS6", "A-1", "self")
    seq("S_ZCORPSESITTING_X", "CPS6", "A1:A_CorpseExplode", "stop")
    seq("S_CORPSEBIT_", "CPB1", "A-1", "self")
    seq("S_CORPSEBIT_B", "CPB2", "A-1", "self")
    seq("S_CORPSEBIT_C", "CPB3", "A-1", "self")
    org(716, "corpse's skull")
    seq("S_CORPSEBIT_D", "CPB4", "A-1", "self")
    seq("S_CORPSEBLOODDRIP", "BDRP", "A-1", "self")
    seq("S_CORPSEBLOODDRIP_X", "BDSH", "A3 B3 C2 D2", "stop")
    seq("S_BLOODPOOL", "BDPL", "A-1", "self")
    org(723, "candle")
    seq("S_ZCANDLE", "CNDL", "A*4 B*4 C*4")
    note("Leaves blown from a spawner")
    seq("S_LEAFSPAWNER", "MAN1", "A20:A_LeafSpawn", "self")
    seq("S_LEAF1_", "LEF1", "A4:A_LeafThrust B4 C4:A_LeafThrust D4 E4:A_LeafThrust F4 G4:A_LeafThrust", "loop")
    org(734, "leaf blown up again")
    seq("S_LEAF_FLUTTER", "LEF3", "D3 C3 B3", "S_LEAF1_2")
    seq("S_LEAF_X", "LEF3", "D10:A_LeafCheck E10:A_LeafCheck F10:A_LeafCheck "
        "G10:A_LeafCheck H10:A_LeafCheck I10:A_LeafCheck J10:A_LeafCheck", "loop")
    seq("S_LEAF2_", "LEF2", " ".join(f"{c}4:A_LeafThrust" if i % 2 == 0 else f"{c}4"
                                     for i, c in enumerate("ABCDEFGHIJKLMNOPQRST")), "loop")
    org(764, "lit twin torch")
    seq("S_ZTWINEDTORCH", "TWTR", " ".join(f"{c}*4" for c in "ABCDEFGH"))
    seq("S_ZTWINEDTORCH_U", "TWTR", "I-1", "self")
    note("The invisible bridge and its orbiting lights")
    seq("S_BRIDGE", "TLGL", "A2 A2:A_BridgeInit A-1", "self")
    org(776, "bridge removed")
    seq("S_FREE_BRIDGE", "TLGL", "A2 A300", "stop")
    seq("S_BRIDGE_UNUSED", "TLGL", "A-1", "self")
    org(779, "bridge light")
    seq("S_BBALL", "TLGL", "B*2:A_BridgeOrbit")
    org(780, "lit wall torch")
    seq("S_ZWALLTORCH", "WLTR", " ".join(f"{c}*5" for c in "ABCDEFGH"))
    seq("S_ZWALLTORCH_U", "WLTR", "I-1", "self")
    seq("S_ZBARREL", "BARL", "A-1", "self")
    seq("S_ZSHRUB1_", "SHB1", "A-1", "self")
    seq("S_ZSHRUB1_DIE", "SHB1", "A1:A_TreeDeath", "S_ZSHRUB1_")
    seq("S_ZSHRUB1_X", "SHB1", "B*7:A_Scream C*6 D*5", "stop")
    seq("S_ZSHRUB2_", "SHB2", "A-1", "self")
    seq("S_ZSHRUB2_DIE", "SHB2", "A1:A_TreeDeath", "S_ZSHRUB2_")
    seq("S_ZSHRUB2_X", "SHB2", "B*7:A_Scream C*6:A_Explode D*5", "stop")
    seq("S_ZBUCKET", "BCKT", "A-1", "self")
    seq("S_ZPOISONSHROOM", "SHRM", "A5:A_PoisonShroom", "S_ZPOISONSHROOM_P1")
    seq("S_ZPOISONSHROOM_P", "SHRM", "A6 B2:A_PoisonBagInit", "S_ZPOISONSHROOM")
    seq("S_ZPOISONSHROOM_X", "SHRM", "C5 D5:A_Scream E5:A_NoBlocking F5 G-1", "self")
    org(809, "lit fire bull")
    seq("S_ZFIREBULL", "FBUL", " ".join(f"{c}*4" for c in "ABCDEFG"))
    org(816, "fire bull deactivated")
    seq("S_ZFIREBULL_DEATH", "FBUL", "J4 I*4 J-1", "self")
    org(819, "fire bull activated")
    seq("S_ZFIREBULL_BIRTH", "FBUL", "J4 I*4", "S_ZFIREBULL1")
    org(821, "fire skull")
    seq("S_ZFIRETHING", "FSKL", "A*4 B*3 C*5 D*4 E*3 F*4 G*5 H*4 I*3")
    org(830, "brazier")
    seq("S_ZBRASSTORCH", "BRTR", " ".join(f"{c}*4" for c in "ABCDEFGHIJKLM"))
    note("The suit of armour breaks into ten chunks")
    seq("S_ZSUITOFARMOR", "SUIT", "A-1", "self")
    seq("S_ZSUITOFARMOR_X", "SUIT", "A1:A_SoAExplode", "stop")
    seq("S_ZARMORCHUNK", "SUIT", " ".join(f"{c}-1" for c in "BCDEFGHIJK"), "self")
    note("The bell rings when hit and hangs still again")
    seq("S_ZBELL", "BBLL", "F-1", "self")
    seq("S_ZBELL_X", "BBLL",
        "A4:A_NoBlocking B4 C4 D5:A_Scream C4 B4 A4 E4 F5 G6:A_Scream F5 E4 A4 B4 C4 D5:A_Scream C4 B4 "
        "A4 E4 F5 G6:A_Scream F5 E4 A4 B4 C4 D5:A_Scream C4 B4 A4 E5 F5 G5:A_Scream F5 E5 A5 B5 C5 "
        "B5 A5 E5 F5 E5 A5 A10:A_BellReset1 F5:A_BellReset2", "S_ZBELL")
    org(903, "candle")
    seq("S_ZBLUE_CANDLE", "CAND", "A*5 B*5 C*5 D*5 E*5")
    seq("S_ZIRONMAIDEN", "IRON", "A-1", "self")
    seq("S_ZXMASTREE", "XMAS", "A-1", "self")
    seq("S_ZXMASTREE_DIE", "XMAS", "A1:A_TreeDeath", "S_ZXMASTREE")
    seq("S_ZXMASTREE_X", "XMAS", "B*6 C*6:A_Explode D*5 E*5 F*5 G*4 H*4 I*4 J*4 K-1", "self")
    org(921, "lit cauldron")
    seq("S_ZCAULDRON", "CDRN", "B*4 C*4 D*4 E*4 F*4 G*4 H*4")
    seq("S_ZCAULDRON_U", "CDRN", "A-1", "self")
    for k in range(7):
        seq(f"S_ZCHAINBIT{k + 1}_", "CHNS", f"{'ABCDEFG'[k]}-1", "self")
    for k, spr in enumerate(("TST1", "TST2", "TST3", "TST4", "TST5", "TST6", "TST7", "TST8",
                             "TST9", "TST0")):
        seq(f"S_TABLESHIT{k + 1}_", spr, "A-1", "self")
    note("Teleport fog and smoke")
    seq("S_TFOG", "TELE", "A*6 B*6 C*6 D*6 E*6 F*6 G*6 H*6 G*6 F*6 E*6 D*6 C*6", "stop")
    seq("S_TELESMOKE", "TSMK", " ".join(f"{c}4" for c in "ABCDEFGHIJKLMNOPQRSTUVWXY"), "loop")
    seq("S_ITEMFOG", "TELE", "F*4 E*4", "stop")
