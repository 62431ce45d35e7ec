# States 1583..2845: the three class bodies and the pig, their deaths and
# remains, and every monster, boss and their effects.

from tablegen import seq, org, note


def player_class(p, spr, attack, death_extra, xdeath):
    """A class body: stand, run, attack, pain, death, extreme death, ice."""
    seq(f"S_{p}PLAY", spr, "A-1", "self")
    seq(f"S_{p}PLAY_RUN", spr, "A4 B4 C4 D4")
    seq(f"S_{p}PLAY_ATK", spr, attack, f"S_{p}PLAY")
    seq(f"S_{p}PLAY_PAIN", spr, "G4 G4:A_Pain", f"S_{p}PLAY")
    seq(f"S_{p}PLAY_DIE", spr, "H6 I6:A_Scream J6 K6 L6:A_NoBlocking M6 N-1:A_AddPlayerCorpse" + death_extra,
        "self")
    seq(f"S_{p}PLAY_XDIE", spr, xdeath, "self")
    seq(f"S_{p}PLAY_ICE", spr, "X5:A_FreezeDeath X1:A_FreezeDeathChunks", f"S_{p}PLAY_ICE2")


def class_boss(p, spr, attack, xdeath, ice_state):
    seq(f"S_{p}BOSS", spr, "A2 A3:A_ClassBossHealth A5:A_Look", f"S_{p}BOSS3")
    seq(f"S_{p}BOSS_RUN", spr, "A4:A_FastChase B4:A_FastChase C4:A_FastChase D4:A_FastChase")
    seq(f"S_{p}BOSS_ATK", spr, attack, f"S_{p}BOSS_RUN1")
    seq(f"S_{p}BOSS_PAIN", spr, "G4 G4:A_Pain", f"S_{p}BOSS_RUN1")
    seq(f"S_{p}BOSS_DIE", spr, "H6 I6:A_Scream J6 K6 L6:A_NoBlocking M6 N-1:A_QueueCorpse", "self")
    seq(f"S_{p}BOSS_XDIE", spr, xdeath, "self")
    org(ice_state, f"{p} boss frozen")
    seq(f"S_{p}BOSS_ICE", spr, "X5:A_FreezeDeath X1:A_FreezeDeathChunks", f"S_{p}BOSS_ICE2")


def walker(p, spr, look, chase, melee, missile, pain, death, xdeath, ice=None):
    seq(f"S_{p}_LOOK", spr, look)
    seq(f"S_{p}_CHASE", spr, chase)
    if melee:
        seq(f"S_{p}_ATK", spr, melee, f"S_{p}_CHASE1")
    if missile:
        seq(f"S_{p}_MISSILE", spr, missile, f"S_{p}_CHASE1")
    seq(f"S_{p}_PAIN", spr, pain, f"S_{p}_CHASE1")
    seq(f"S_{p}_DEATH", spr, death, "self")
    if xdeath:
        xspr, xitems = xdeath
        seq(f"S_{p}_XDEATH", xspr, xitems, "self")
    if ice:
        seq(f"S_{p}_ICE", spr, ice + "5:A_FreezeDeath " + ice + "1:A_FreezeDeathChunks", f"S_{p}_ICE2")


def piece(name, spr, frames):
    seq(name, spr, f"{frames[0]}4 {frames[1]}4 {frames[1]}-1:A_QueueCorpse", "self")


def build():
    note("The fighter's body")
    org(1583, "fighter")
    player_class("F", "PLAY", "E8 F*8", "",
                 "O5:A_Scream P5:A_SkullPop R5:A_NoBlocking S5 T5 U5 V5 W-1:A_AddPlayerCorpse")
    org(1609, "burning deaths")
    note("Burning deaths of the three classes share their end")
    seq("S_PLAY_FDTH_F", "FDTH", "A*5 B*4", "S_PLAY_FDTH1")
    seq("S_PLAY_FDTH_C", "FDTH", "C*5 D*4", "S_PLAY_FDTH1")
    seq("S_PLAY_FDTH_M", "FDTH", "E*5 F*4", "S_PLAY_FDTH1")
    seq("S_PLAY_FDTH", "FDTH", "G*5 H*4 I*5 J*4 K*5:A_NoBlocking L*4 M*5 N*4 O*5 P*4 Q*5 R*4 S*5 "
        "T*4 U*5 V4 W4:A_CheckBurnGone", "self")
    org(1632, "burned remains vanish")
    seq("S_PLAY_FDTH_X", "FDTH", "W5", "stop")
    note("The player's head after an extreme death")
    seq("S_BLOODYSKULL", "BSKL", "A5:A_CheckSkullFloor B5:A_CheckSkullFloor C5:A_CheckSkullFloor "
        "D5:A_CheckSkullFloor E5:A_CheckSkullFloor F5:A_CheckSkullFloor G5:A_CheckSkullFloor")
    org(1640, "head on the floor")
    seq("S_BLOODYSKULLX", "BSKL", "I16:A_CheckSkullDone", "self")
    seq("S_BLOODYSKULLX_GONE", "BSKL", "I1050", "stop")
    seq("S_PLAYERSPEED", "PLAY", "A3 A3:A_SpeedFade", "stop")
    note("Ice chunks of a shattered statue")
    seq("S_ICECHUNK_A", "ICEC", "A10", "S_ICECHUNK_MELT")
    seq("S_ICECHUNK_B", "ICEC", "B10", "S_ICECHUNK_MELT")
    seq("S_ICECHUNK_C", "ICEC", "C10", "S_ICECHUNK_MELT")
    seq("S_ICECHUNK_MELT", "ICEC", "D10:A_IceSetTics", "stop")
    org(1648, "ice head")
    seq("S_ICECHUNK_HEAD", "ICEC", "E10:A_IceCheckHeadDone", "self")
    seq("S_ICECHUNK_HEAD_GONE", "ICEC", "E1050", "stop")

    note("The cleric's body")
    org(1650, "cleric")
    player_class("C", "CLER", "E6 F6 G6", "",
                 "O5:A_Scream P5:A_SkullPop Q5:A_NoBlocking R5 S5 T5 U5 V5 W5 X5 Y5 Z-1:A_AddPlayerCorpse")
    org(1681, "mage")
    note("The mage's body")
    player_class("M", "MAGE", "E8 F*8", "",
                 "O5:A_Scream P5:A_SkullPop R5:A_NoBlocking S5 T5 U5 V5 W5 Y-1:A_AddPlayerCorpse")
    note("The pig: a morphed player or monster")
    org(1708, "pig")
    seq("S_PIGPLAY", "PIGY", "A-1", "self")
    seq("S_PIGPLAY_RUN", "PIGY", "A3 B3 C3 D3")
    seq("S_PIGPLAY_ATK", "PIGY", "A12", "S_PIGPLAY")
    seq("S_PIGPLAY_PAIN", "PIGY", "D4:A_PigPain", "S_PIGPLAY")
    seq("S_PIG_LOOK", "PIGY", "B10:A_PigLook", "self")
    seq("S_PIG_WALK", "PIGY", "A3:A_PigChase B3:A_PigChase C3:A_PigChase D3:A_PigChase")
    seq("S_PIG_PAIN", "PIGY", "D4:A_PigPain", "S_PIG_WALK1")
    seq("S_PIG_ATK", "PIGY", "A5:A_FaceTarget A10:A_PigAttack", "S_PIG_WALK1")
    seq("S_PIG_DIE", "PIGY", "E4:A_Scream F3:A_NoBlocking G4 H3 I3 J4 K4 L-1:A_QueueCorpse", "self")
    org(1731, "pig frozen")
    seq("S_PIG_ICE", "PIGY", "M5:A_FreezeDeath M1:A_FreezeDeathChunks", "S_PIG_ICE2")

    note("Centaur and slaughtaur")
    walker("CENTAUR", "CENT", "A10:A_Look B10:A_Look", "A4:A_Chase B4:A_Chase C4:A_Chase D4:A_Chase",
           "H5:A_FaceTarget I4:A_FaceTarget J7:A_CentaurAttack",
           "E10:A_FaceTarget F8:A_CentaurAttack2 E10:A_FaceTarget F8:A_CentaurAttack2",
           "G6:A_Pain G6:A_SetReflective K15:A_CentaurDefend K15:A_CentaurDefend "
           "K15:A_CentaurDefend K1:A_UnSetReflective",
           "L4 M4 N4:A_Scream O4 P4 Q4 R4:A_NoBlocking S4 T4 U-1:A_QueueCorpse",
           ("CTXD", "A4 B4:A_CentaurDropStuff C3:A_Scream D4 E3:A_NoBlocking F4 G3 H4 I3 J4 "
                    "K-1:A_QueueCorpse"))
    org(1773, "centaur frozen")
    seq("S_CENTAUR_ICE", "CENT", "U5:A_FreezeDeath U1:A_FreezeDeathChunks", "S_CENTAUR_ICE2")
    seq("S_CENTAUR_FX", "CTFX", "A*-1", "self")
    seq("S_CENTAUR_FX_X", "CTFX", "B*4 C*3 D*4 E*3 F*2", "stop")
    seq("S_CENTAUR_SHIELD", "CTDP", "A3:A_CheckFloor B3:A_CheckFloor C3:A_CheckFloor "
        "D3:A_CheckFloor")
    seq("S_CENTAUR_SHIELD_X", "CTDP", "E4 F-1:A_QueueCorpse", "self")
    seq("S_CENTAUR_SWORD", "CTDP", "G3:A_CheckFloor H3:A_CheckFloor I3:A_CheckFloor "
        "J3:A_CheckFloor")
    seq("S_CENTAUR_SWORD_X", "CTDP", "K4 L-1:A_QueueCorpse", "self")

    note("Chaos serpents")
    org(1793, "green chaos serpent")
    walker("DEMN", "DEMN", "A10:A_Look A10:A_Look", "A4:A_Chase B4:A_Chase C4:A_Chase D4:A_Chase",
           "E6:A_FaceTarget F8:A_FaceTarget G6:A_DemonAttack1",
           "E5:A_FaceTarget F6:A_FaceTarget G5:A_DemonAttack2",
           "E4 E4:A_Pain",
           "H6 I6 J6:A_Scream K6:A_NoBlocking L6 M6 N6 O6 P-1:A_QueueCorpse",
           ("DEMN", "H6 I6 J6:A_Scream K6:A_NoBlocking L6:A_DemonDeath M6 N6 O6 P6 Q6 R6 S6 T6 U6 "
                    "V6 W6 X-1:A_QueueCorpse"))
    org(1833, "chaos serpent frozen")
    seq("S_DEMN_ICE", "DEMN", "Q5:A_FreezeDeath Q1:A_FreezeDeathChunks", "S_DEMN_ICE2")
    for k, spr in enumerate(("DEMA", "DEMB", "DEMC", "DEMD", "DEME")):
        piece(f"S_DEMONCHUNK{k + 1}_", spr, "AB")
    seq("S_DEMONFX", "DMFX", "A*4 B*4 C*4")
    seq("S_DEMONFX_X", "DMFX", "D*4 E*4 F*3 G*3 H*3 I*3 J*3 K*3", "stop")
    walker("DEMN2", "DEM2", "A10:A_Look A10:A_Look", "A4:A_Chase B4:A_Chase C4:A_Chase D4:A_Chase",
           "E6:A_FaceTarget F8:A_FaceTarget G6:A_DemonAttack1",
           "E5:A_FaceTarget F6:A_FaceTarget G5:A_DemonAttack2",
           "E4 E4:A_Pain",
           "H6 I6 J6:A_Scream K6:A_NoBlocking L6 M6 N6 O6 P-1:A_QueueCorpse",
           ("DEM2", "H6 I6 J6:A_Scream K6:A_NoBlocking L6:A_Demon2Death M6 N6 O6 P6 Q6 R6 S6 T6 U6 "
                    "V6 W6 X-1:A_QueueCorpse"))
    for k, spr in enumerate(("DMBA", "DMBB", "DMBC", "DMBD", "DMBE")):
        piece(f"S_DEMON2CHUNK{k + 1}_", spr, "AB")
    seq("S_DEMON2FX", "D2FX", "A*4 B*4 C*4")
    seq("S_DEMON2FX_X", "D2FX", "G*4 H*4 I*4 J*3 K*3 L*3 M*3 N*3", "stop")

    note("Reiver: the visible one appears, the buried one rises when it wakes")
    seq("S_WRAITH_INIT", "WRTH", "A10 B5:A_WraithInit", "S_WRAITH_LOOK1")
    seq("S_WRAITH_LOOK", "WRTH", "A15:A_WraithLook B15:A_WraithLook")
    seq("S_WRAITH_RAISE", "WRTH", "A2:A_WraithRaiseInit A2:A_WraithRaise A2:A_FaceTarget "
        "B2:A_WraithRaise B2:A_WraithRaise", "S_WRAITH_RAISE2")
    org(1936, "reiver chase")
    seq("S_WRAITH_CHASE", "WRTH", "A4:A_WraithChase B4:A_WraithChase A4:A_WraithChase B4:A_WraithChase")
    seq("S_WRAITH_ATK", "WRTH", "E*6:A_FaceTarget F*6:A_WraithFX3 G*6:A_WraithMelee", "S_WRAITH_CHASE1")
    seq("S_WRAITH_ATK2_", "WRTH", "E*6:A_FaceTarget F*6 G*6:A_WraithMissile", "S_WRAITH_CHASE1")
    seq("S_WRAITH_PAIN", "WRTH", "A2 H6:A_Pain", "S_WRAITH_CHASE1")
    seq("S_WRAITH_DEATH", "WRTH", "I4 J4 K4:A_Scream L4 M4:A_NoBlocking N4:A_QueueCorpse O4 P4 Q4 R-1",
        "self")
    seq("S_WRAITH_XDEATH", "WRT2", "A5 B5 C5:A_Scream D5:A_NoBlocking E5 F5 G5:A_QueueCorpse H-1", "self")
    org(1966, "reiver frozen")
    seq("S_WRAITH_ICE", "WRT2", "I5:A_FreezeDeath I1:A_FreezeDeathChunks", "S_WRAITH_ICE2")
    seq("S_WRTHFX_MOVE", "WRBL", "A*3 B*3 C*3")
    seq("S_WRTHFX_BOOM", "WRBL", "D*4:A_WraithFX2 E*4:A_WraithFX2 F*4:A_WraithFX2 G*3:A_WraithFX2 "
        "H*3 I*3", "stop")
    seq("S_WRTHFX_SIZZLE", "WRBL", "J*4 K*4 L*4", "stop")
    seq("S_WRTHFX_DROP", "WRBL", "N4 O4 P4 Q4 R4", "stop")
    seq("S_WRTHFX_ADROP", "WRBL", "S*5 T*5 U*5 V*5 W*5 X*5", "stop")
    seq("S_WRTHFX_BDROP", "WRBL", "S5 T5 U5 V5 W5 X5", "stop")

    note("Dark servant")
    seq("S_MNTR_SPAWN", "MNTR", "A15 A15:A_MinotaurFade1 A15:A_MinotaurFade2", "S_MNTR_LOOK1")
    org(2000, "servant looks")
    seq("S_MNTR_LOOK", "MNTR", "A10:A_MinotaurLook B10:A_MinotaurLook")
    org(2002, "servant chases")
    seq("S_MNTR_WALK", "MNTR", "A5:A_MinotaurChase B5:A_MinotaurChase C5:A_MinotaurChase "
        "D5:A_MinotaurChase")
    org(2006, "servant roams")
    seq("S_MNTR_ROAM", "MNTR", "A5:A_MinotaurRoam B5:A_MinotaurRoam C5:A_MinotaurRoam "
        "D5:A_MinotaurRoam")
    seq("S_MNTR_ATK1_", "MNTR", "V6:A_FaceTarget W6:A_FaceTarget X10:A_MinotaurAtk1", "S_MNTR_WALK1")
    seq("S_MNTR_ATK2_", "MNTR", "V10:A_MinotaurDecide Y4:A_FaceTarget Z9:A_MinotaurAtk2",
        "S_MNTR_WALK1")
    org(2016, "servant's ground fire")
    seq("S_MNTR_ATK3_", "MNTR", "V10:A_FaceTarget W7:A_FaceTarget X12:A_MinotaurAtk3", "S_MNTR_WALK1")
    seq("S_MNTR_ATK3_4", "MNTR", "X12", "S_MNTR_ATK3_3")
    org(2020, "servant charges")
    seq("S_MNTR_ATK4_", "MNTR", "U2:A_MinotaurCharge", "self")
    seq("S_MNTR_PAIN", "MNTR", "E3 E6:A_Pain", "S_MNTR_WALK1")
    seq("S_MNTR_DIE", "MNTR", "F6:A_Scream G5:A_SmokePuffExit H6 I5:A_NoBlocking J6 K5 L6 M5 N6 O5 "
        "P6 Q5 R6 S5 T5:A_MinotaurFade1 T5:A_MinotaurFade0 T10", "stop")
    seq("S_MNTRFX1_", "FX12", "G*2 H*2")
    seq("S_MNTRFXI1_", "FX12", "I*4 J*4 K*6 L*6 M*6 N*6", "stop")
    seq("S_MNTRFX2_", "FX13", "A2:A_MntrFloorFire", "self")
    seq("S_MNTRFXI2_", "FX13", "I*4 J*4 K*4 L*4 M*4", "stop")
    seq("S_MNTRFX3_", "FX13", "D*4 C*4 B*5 C*5 D*5 E*5 F*4 G*4 H*4", "stop")
    seq("S_MINOSMOKE", "MNSM", "A3 B3 C3 D3 E3 F3 G3 H3 I3 J3 K3 L3 M3 N3 O3 P3 Q3", "stop")
    seq("S_MINOSMOKEX", "MNSM", "A12 B12 C12 D12 E12 F12 G12 H12 I12 J12", "stop")

    note("Stalker: swims hidden, humps, surfaces to bite or spit, dives again")
    seq("S_SERPENT_LOOK", "SSPT", "H10:A_Look H10:A_Look")
    org(2092, "stalker swims")
    seq("S_SERPENT_SWIM", "SSPT", "H1:A_SerpentChase H1:A_SerpentChase H2:A_SerpentHumpDecide")
    org(2095, "stalker humps")
    seq("S_SERPENT_HUMP", "SSPT", "H3:A_SerpentUnHide " + "H3:A_SerpentRaiseHump " * 5 + "H3 H3 H3 "
        + "H3:A_SerpentLowerHump " * 5 + "H3:A_SerpentHide", "S_SERPENT_SWIM1")
    org(2110, "stalker surfaces")
    seq("S_SERPENT_SURFACE", "SSPT", "A3:A_UnHideThing A3:A_SerpentBirthScream B3:A_SetShootable C3 "
        "D4:A_SerpentCheckForAttack", "next")
    org(2115, "stalker dives")
    seq("S_SERPENT_DIVE", "SSDV", "A4 B4 C4 D4:A_UnSetShootable E3:A_SerpentDiveSound F3 G4 H4 I3 "
        "J3:A_SerpentHide", "S_SERPENT_SWIM1")
    org(2125, "stalker walks")
    seq("S_SERPENT_WALK", "SSPT", "I5:A_SerpentWalk J5:A_SerpentWalk I5:A_SerpentWalk "
        "J5:A_SerpentCheckForAttack", "S_SERPENT_DIVE1")
    seq("S_SERPENT_PAIN", "SSPT", "L4 L4:A_Pain", "S_SERPENT_DIVE1")
    org(2131, "stalker attacks")
    seq("S_SERPENT_ATK", "SSPT", "K5:A_FaceTarget K5:A_SerpentChooseAttack N5:A_SerpentMeleeAttack",
        "S_SERPENT_DIVE1")
    org(2134, "stalker leader spits")
    seq("S_SERPENT_MISSILE", "SSPT", "N5:A_FaceTarget O5:A_SerpentMissileAttack", "S_SERPENT_DIVE1")
    seq("S_SERPENT_DIE", "SSPT", "O4 P4 Q4:A_Scream R4:A_NoBlocking S4 T4 U4 V4", "stop")
    seq("S_SERPENT_XDIE", "SSXD", "A4 B4:A_SerpentHeadPop C4:A_NoBlocking D4:A_Scream E4 F3 G3 H3 I3 "
        "J3 K3:A_SerpentSpawnGibs", "stop")
    org(2155, "stalker frozen")
    seq("S_SERPENT_ICE", "SSPT", "P5:A_FreezeDeath P1:A_FreezeDeathChunks", "S_SERPENT_ICE2")
    seq("S_SERPENT_FX", "SSFX", "A*3:A_ContMobjSound B*3 A*3:A_ContMobjSound B*3")
    seq("S_SERPENT_FX_X", "SSFX", "C*4 D*4 E*4 F*4 G*4 H*4", "stop")
    seq("S_SERPENT_HEAD", "SSXD", "L4:A_SerpentHeadCheck M4:A_SerpentHeadCheck N4:A_SerpentHeadCheck "
        "O4:A_SerpentHeadCheck P4:A_SerpentHeadCheck Q4:A_SerpentHeadCheck R4:A_SerpentHeadCheck "
        "L4:A_SerpentHeadCheck")
    org(2175, "stalker head resting")
    seq("S_SERPENT_HEAD_X", "SSXD", "S-1", "self")
    for k, fr in enumerate("TUV"):
        seq(f"S_SERPENT_GIB{k + 1}_", "SSXD",
            f"{fr}6:A_FloatGib {fr}6:A_FloatGib {fr}8:A_FloatGib {fr}8:A_FloatGib {fr}12:A_FloatGib "
            f"{fr}232:A_DelayGib {fr}12:A_SinkGib {fr}12:A_SinkGib {fr}8:A_SinkGib {fr}8:A_SinkGib "
            f"{fr}8:A_SinkGib", "stop")

    note("Dark bishop")
    seq("S_BISHOP_LOOK", "BISH", "A10:A_Look B10:A_Look")
    seq("S_BISHOP_BLUR", "BISH", "A16 A8:A_SetAltShadow A8", "stop")
    org(2214, "bishop dodges")
    seq("S_BISHOP_DECIDE", "BISH", "A2:A_BishopDoBlur", "next")
    org(2215, "bishop blurs")
    seq("S_BISHOP_SPAWNBLUR", "BISH", "A4:A_BishopSpawnBlur", "self")
    org(2216, "bishop walks")
    seq("S_BISHOP_WALK", "BISH", "A2:A_Chase A2:A_BishopChase A2:A_Chase B2:A_BishopChase B2:A_Chase "
        "B2:A_BishopDecide")
    org(2222, "bishop attacks")
    seq("S_BISHOP_ATK", "BISH", "A3:A_FaceTarget D*3:A_FaceTarget D*3:A_FaceTarget E*10:A_BishopAttack",
        "next")
    org(2226, "bishop fires")
    seq("S_BISHOP_ATK5", "BISH", "E*5:A_BishopAttack2", "self")
    seq("S_BISHOP_PAIN", "BISH", "C6:A_Pain C6:A_BishopPainBlur C6:A_BishopPainBlur C6:A_BishopPainBlur",
        "S_BISHOP_WALK1")
    seq("S_BISHOP_DEATH", "BISH", "G6 H*6:A_Scream I*5:A_NoBlocking J*5:A_Explode K*5 L*4 M*4 "
        "N4:A_BishopPuff O4:A_QueueCorpse P-1 P-1", "S_BISHOP_DEATH10")
    org(2242, "bishop frozen")
    seq("S_BISHOP_ICE", "BISH", "X5:A_FreezeDeath X1:A_FreezeDeathChunks", "S_BISHOP_ICE2")
    seq("S_BISHOP_PUFF", "BISH", "Q5 R5 S5 T5 U5", "stop")
    seq("S_BISHOP_PAINBLUR", "BISH", "C8 C8:A_SetAltShadow", "stop")
    seq("S_BISHFX", "BPFX", "A*1:A_BishopMissileWeave B*1:A_BishopMissileWeave "
        "A*1:A_BishopMissileWeave B*1:A_BishopMissileWeave B*0:A_BishopMissileSeek")
    seq("S_BISHFX_X", "BPFX", "C*4 D*4 E*4 F*4 G*3 H*3", "stop")

    note("Death wyvern")
    seq("S_DRAGON_LOOK", "DRAG", "D10:A_Look D10:A_Look D10:A_Look D10:A_Look")
    org(2266, "wyvern sets out")
    seq("S_DRAGON_INIT", "DRAG", "C5 C5 C5:A_DragonInitFlight", "S_DRAGON_FLAP")
    seq("S_DRAGON_FLAP", "DRAG", "A3:A_DragonFlap", "next")
    seq("S_DRAGON_FLIGHT", "DRAG", "A3:A_DragonFlight B3:A_DragonFlight C3:A_DragonFlight "
        "D3:A_DragonFlight C3:A_DragonFlight B3:A_DragonFlight A3:A_DragonFlight B3:A_DragonFlight "
        "C3:A_DragonFlight D3:A_DragonFlight C3:A_DragonFlight", "S_DRAGON_FLAP")
    seq("S_DRAGON_ATK", "DRAG", "E8:A_DragonAttack", "S_DRAGON_FLAP")
    seq("S_DRAGON_PAIN", "DRAG", "F10:A_DragonPain", "S_DRAGON_FLAP")
    seq("S_DRAGON_DEATH", "DRAG", "G5:A_Scream H4:A_NoBlocking I4 J4:A_DragonCheckCrash", "self")
    org(2287, "wyvern crashes")
    seq("S_DRAGON_CRASH", "DRAG", "K5 L5 M-1:A_QueueCorpse", "self")
    seq("S_DRAGON_FX", "DRFX", "A*4 B*4 C*4 D*4 E*4 F*4")
    seq("S_DRAGON_FX_X", "DRFX", "G*4:A_DragonFX2 H*4 I*4 J*4 K*3 L*3", "stop")
    seq("S_DRAGON_FX2_", "CFCF", "Q*1 R*3:A_Explode S*3 T*3 U*3 V*3 W*3", "stop")

    note("Armour, mana and keys")
    for k, spr in enumerate(("ARM1", "ARM2", "ARM3", "ARM4")):
        seq(f"S_ARMOR_{k + 1}", spr, "A-1", "self")
    seq("S_MANA1_", "MAN1", " ".join(f"{c}4" for c in "ABCDEFGHIJKLMNOP"))
    seq("S_MANA2_", "MAN2", " ".join(f"{c}4" for c in "ABCDEFGHIJKLMNOP"))
    seq("S_MANA3_", "MAN3", " ".join(f"{c}4" for c in "ABCDEFGHIJ"))
    for k, spr in enumerate(("KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7", "KEY8", "KEY9",
                             "KEYA", "KEYB")):
        seq(f"S_KEY{k + 1}", spr, "A-1", "self")
    seq("S_SND_WIND", "TLGL", "A2 A200:A_ESound", "S_SND_WIND2")
    seq("S_SND_WATERFALL", "TLGL", "A2 A200:A_ESound", "S_SND_WATERFALL2")

    note("Ettin and its mace")
    org(2370, "ettin")
    walker("ETTIN", "ETTN", "A10:A_Look A10:A_Look", "A5:A_Chase B5:A_Chase C5:A_Chase D5:A_Chase",
           "E8:A_FaceTarget F8:A_FaceTarget G8:A_EttinAttack", None,
           "H7:A_Pain",
           "I4 J4 K4:A_Scream L4:A_NoBlocking M4 N4 O4 P4 Q4:A_QueueCorpse Q4 Q-1",
           ("ETTB", "A4 B4 C4:A_Scream D4:A_NoBlocking E4:A_DropMace F4 G4 H4 I4 J4 K4 "
                    "L-1:A_QueueCorpse"))
    org(2403, "ettin frozen")
    seq("S_ETTIN_ICE", "ETTN", "R5:A_FreezeDeath R1:A_FreezeDeathChunks", "S_ETTIN_ICE2")
    seq("S_ETTIN_MACE", "ETTB", "M5:A_CheckFloor N5:A_CheckFloor O5:A_CheckFloor")
    seq("S_ETTIN_MACE_X", "ETTB", "P5 Q-1:A_QueueCorpse", "self")

    note("Afrit: hatches from rocks, hovers and strafes")
    org(2410, "afrit")
    seq("S_FIRED_LOOK", "FDMN", "X5:A_Look", "self")
    seq("S_FIRED_SEE", "FDMN", "X5 X5 X5 X5 X5 X5:A_FiredRocks X5 X5 X5:A_UnSetInvulnerable", "next")
    seq("S_FIRED_CHASE", "FDMN", "A5:A_FiredChase B5:A_FiredChase C5:A_FiredChase")
    seq("S_FIRED_ATK", "FDMN", "E8:A_FaceTarget F*6:A_FiredAttack F*6:A_FiredAttack F*5:A_FiredAttack",
        "S_FIRED_CHASE1")
    seq("S_FIRED_PAIN", "FDMN", "D6:A_Pain", "S_FIRED_CHASE1")
    seq("S_FIRED_DEATH", "FDMN", "D5:A_FaceTarget G5:A_Scream H5:A_NoBlocking I200", "stop")
    seq("S_FIRED_XDEATH", "FDMN", "J5:A_FaceTarget K5:A_Scream L5:A_NoBlocking M5 N5 O5 P5 "
        "Q5:A_FiredSplotch", "stop")
    org(2440, "afrit frozen")
    seq("S_FIRED_ICE", "FDMN", "R5:A_FreezeDeath R1:A_FreezeDeathChunks", "S_FIRED_ICE2")
    seq("S_FIRED_CORPSE1_", "FDMN", "S10 S-1:A_QueueCorpse", "self")
    seq("S_FIRED_CORPSE2_", "FDMN", "T10 T-1:A_QueueCorpse", "self")
    for k, fr in enumerate("UVWXY"):
        seq(f"S_FIRED_RDROP{k + 1}_", "FDMN", f"{fr}5", "self")
        seq(f"S_FIRED_RDEAD{k + 1}_", "FDMN", f"{fr}5:A_SmBounce {fr}200", "stop")
    seq("S_FIRED_FX6_", "FDMB", "A*5 B*5 C*5")
    seq("S_FIRED_FX6_X", "FDMB", "D*5 E*5 F*5 G*5", "stop")

    note("Wendigo")
    org(2468, "wendigo")
    seq("S_ICEGUY_LOOK", "ICEY", "A10:A_IceGuyLook", "self")
    org(2469, "dormant wendigo")
    seq("S_ICEGUY_DORMANT", "ICEY", "A10", "S_ICEGUY_LOOK")
    seq("S_ICEGUY_WALK", "ICEY", "A4:A_Chase B4:A_IceGuyChase C4:A_Chase D4:A_Chase")
    seq("S_ICEGUY_ATK", "ICEY", "E3:A_FaceTarget E3:A_FaceTarget F8:A_IceGuyAttack", "S_ICEGUY_WALK1")
    seq("S_ICEGUY_PAIN", "ICEY", "A1:A_Pain", "S_ICEGUY_WALK1")
    seq("S_ICEGUY_DEATH", "ICEY", "A1:A_IceGuyDie", "stop")
    seq("S_ICEGUY_FX", "ICPR", "A*3:A_IceGuyMissilePuff B*3:A_IceGuyMissilePuff "
        "C*3:A_IceGuyMissilePuff")
    seq("S_ICEGUY_FX_X", "ICPR", "D*4 E*4:A_IceGuyMissileExplode F*4 G*4 H*4", "stop")
    seq("S_ICEFX_PUFF", "ICPR", "I3 J3 K3 L3 M3", "stop")
    seq("S_ICEGUY_FX2_", "ICPR", "N*3 O*3 P*3")
    seq("S_ICEGUY_FX2_X", "ICPR", "Q*3 R*3 S*3 T*3", "stop")
    seq("S_ICEGUY_BIT", "ICPR", "U*3 V*3 W*3", "stop")
    seq("S_ICEGUY_WISP1_", "ICWS", "A2 B2 C2 D2 E2 F2 G2", "stop")
    seq("S_ICEGUY_WISP2_", "ICWS", "H2 I2 J2 K2 L2 M2 N2", "stop")

    note("The class bosses")
    org(2516, "fighter boss")
    class_boss("F", "PLAY", "E8:A_FaceTarget F8:A_FighterAttack",
               "O5:A_Scream P5 R5:A_NoBlocking S5 T5 U5 V5 W-1:A_QueueCorpse", 2542)
    org(2544, "cleric boss")
    class_boss("C", "CLER", "E8:A_FaceTarget E8:A_FaceTarget F10:A_ClericAttack",
               "O5:A_Scream P5 Q5:A_NoBlocking R5 S5 T5 U5 V5 W5 X5 Y5 Z-1:A_QueueCorpse", 2575)
    org(2577, "mage boss")
    class_boss("M", "MAGE", "E8:A_FaceTarget F8:A_MageAttack",
               "O5:A_Scream P5 R5:A_NoBlocking S5 T5 U5 V5 W5 Y-1:A_QueueCorpse", 2604)

    note("The heresiarch, his balls and their spells")
    org(2606, "heresiarch")
    seq("S_SORC_SPAWN", "SORC", "A3 A2:A_SorcSpinBalls", "next")
    seq("S_SORC_LOOK", "SORC", "A10:A_Look", "self")
    org(2609, "heresiarch chases")
    seq("S_SORC_WALK", "SORC", "A5:A_Chase B5:A_Chase C5:A_Chase D5:A_Chase A5:A_Chase B5:A_Chase")
    org(2615, "heresiarch speeds his balls")
    seq("S_SORC_ATK", "SORC", "A6:A_FaceTarget A6:A_SpeedBalls A6:A_FaceTarget", "self")
    org(2618, "heresiarch casts")
    seq("S_SORC_SPELL", "SORC", "F*6 G*6:A_SpawnFizzle G*5:A_FaceTarget", "S_SORC_SPELL2")
    org(2621, "heresiarch after the spell")
    seq("S_SORC_SPELLDONE", "SORC", "F*2 F*2:A_SorcBossAttack", "S_SORC_WALK1")
    seq("S_SORC_PAIN", "SORC", "A2 A6:A_Pain", "S_SORC_WALK1")
    seq("S_SORC_DIE", "SORC", "H*5:A_Scream I*5 J*5 K*5:A_NoBlocking L*5 M*5 N*5 O*5 P*5 Q*5 R*5 S*5 "
        "T*5 U*5 V*5 W-1:A_QueueCorpse", "self")
    for label, spr, trail in (("S_SORCBALL1_", "SBMP", None), ("S_SORCBALL2_", "SBMB", None),
                              ("S_SORCBALL3_", "SBMG", None)):
        seq(label, spr, " ".join(f"{c}2:A_SorcBallOrbit" for c in "ABCDEFGHIJKLMNOP"))
        seq(label + "P", spr, "A5:A_SorcBallPop", "next")
        seq(label + "B", spr, "B2:A_BounceCheck", "self")
        seq(label + "D", spr, "C*5 D*5:A_Explode E*5 F*5 F*1", "stop")
        if label == "S_SORCBALL1_":
            seq("S_SORCFX4_", "SBS4", "A*2:A_SorcFX4Check B*2:A_SorcFX4Check C*2:A_SorcFX4Check")
            seq("S_SORCFX4_X", "SBS4", "D*2:A_Explode E*2 F*2 G*2 H*2", "stop")
    org(2718, "shield")
    seq("S_SORCFX2_SPLIT", "SBS3", "A*3:A_SorcFX2Split", "stop")
    org(2719, "orbiting shields")
    seq("S_SORCFX2_ORBIT", "SBS3", " ".join(f"{c}*2:A_SorcFX2Orbit" for c in "ABCBABCBABCBABCB"))
    seq("S_SORCFX2_X", "SBS3", "D*2 E*2 F*2 G*2", "stop")
    seq("S_SORCFX2T", "SBFX", "A*3 B*3 C*3 D*3 E*3", "stop")
    seq("S_SORCFX1_", "SBS1", "A*2 B*3:A_SorcFX1Seek C*3:A_SorcFX1Seek D*3:A_SorcFX1Seek")
    seq("S_SORCFX1_X", "SBS1", "E*5:A_Explode F*5 G*5 H*5 I*5", "stop")

    note("Korax")
    org(2753, "Korax")
    seq("S_KORAX_LOOK", "KORX", "A5:A_Look A5:A_Look")
    seq("S_KORAX_CHASE", "KORX", "A3:A_KoraxStep2 A3:A_KoraxChase A3:A_KoraxChase A3:A_KoraxChase "
        "B3:A_KoraxStep B3:A_KoraxChase B3:A_KoraxChase B3:A_KoraxChase "
        "C3:A_KoraxStep2 C3:A_KoraxChase C3:A_KoraxChase C3:A_KoraxChase "
        "D3:A_KoraxStep D3:A_KoraxChase D3:A_KoraxChase D3:A_KoraxChase")
    seq("S_KORAX_PAIN", "KORX", "H5:A_Pain H5", "S_KORAX_CHASE1")
    seq("S_KORAX_ATTACK", "KORX", "E2:A_FaceTarget E5:A_KoraxDecide E4:A_FaceTarget F*8:A_KoraxMissile",
        "S_KORAX_CHASE1")
    seq("S_KORAX_COMMAND", "KORX", "E5:A_FaceTarget W10:A_FaceTarget G*15:A_KoraxCommand",
        "S_KORAX_CHASE1")
    org(2780, "Korax dies")
    seq("S_KORAX_DEATH", "KORX", "I*5 J*5 K*5:A_Scream L*5 M*5 N*5 O*5:A_KoraxBonePop P*5 Q*5 R*5 "
        "S*5:A_NoBlocking T*5 U*5 V*5 W*5 X*5 Y*5 Z*5 26*5", "next")
    seq("S_KORAX_CORPSE", "KORX", "27-1:A_QueueCorpse", "self")
    seq("S_SORCSPARK", "SBFX", "E*3 F*3 G*3 H*3", "stop")
    seq("S_SORCFX3_", "SBS2", "A*3 B*3", "loop")
    seq("S_SORCFX3_X", "SBS2", "C*3", "next")
    seq("S_BISHOP_MIS", "BISH", "A3:A_SorcererBishopEntry B3 C3 D3 E3 F3:A_SpawnBishop", "stop")
    seq("S_SORCFX3_BURST", "SBFX", "I*3 J*3 K*3 L*3", "stop")
    seq("S_BLASTEFFECT", "RADE", "A*4 B*4 C*4 D*4", "stop")
    seq("S_WATERDRIP", "WATR", "A-1 B4", "stop")
    org(2823, "Korax's spirits")
    seq("S_KSPIRIT_ROAM", "SPIR", "A*5:A_KSpiritRoam B*5:A_KSpiritRoam")
    org(2825, "a spirit dies")
    seq("S_KSPIRIT_DEATH", "SPIR", "D*5 E*5 F*5 G*5 H*5 I*5", "stop")
    seq("S_KBOLT", "MLFX", "I*2 J*2:A_KBoltRaise I*2:A_KBolt J*2:A_KBolt K*2:A_KBolt L*2:A_KBolt "
        "M*2:A_KBolt", "S_KBOLT3")
    org(2838, "bat spawner")
    seq("S_SPAWNBATS", "MAN1", "A2:A_BatSpawnInit A2:A_BatSpawn A2:A_BatSpawn", "S_SPAWNBATS2")
    org(2841, "bat spawner off")
    seq("S_SPAWNBATS_OFF", "MAN1", "A-1", "self")
    seq("S_BAT", "ABAT", "A2:A_BatMove B2:A_BatMove C2:A_BatMove")
    seq("S_BAT_DEATH", "ABAT", "A2", "stop")
