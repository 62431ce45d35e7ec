# States 986..1582: the weapons of the three classes and the pig, their
# pickups, missiles, puffs and effects.

from tablegen import seq, org, note


def weapon_basics(prefix, sprite, frame="A"):
    seq(prefix + "READY", sprite, f"{frame}1:A_WeaponReady", "self")
    seq(prefix + "DOWN", sprite, f"{frame}1:A_Lower", "self")
    seq(prefix + "UP", sprite, f"{frame}1:A_Raise", "self")


def build():
    note("Fighter: fists")
    org(986, "fists")
    weapon_basics("S_PUNCH", "FPCH")
    seq("S_PUNCHATK1_", "FPCH", "B5 C4 D4:A_FPunchAttack C4 B5:A_ReFire", "S_PUNCHREADY")
    org(994, "big punch")
    seq("S_PUNCHATK2_", "FPCH", "D4 E4 E1@0,150 E1@0,160 E1@0,170 E1@0,180 E1@0,190 E1@0,200 E10",
        "S_PUNCHREADY")
    seq("S_PUNCHPUFF", "FHFX", "S*4 T*4 U*4 V*4 W*4", "stop")
    seq("S_AXE", "WFAX", "A-1", "self")

    note("Fighter: axe, plain and glowing")
    org(1009, "axe")
    weapon_basics("S_FAXE", "FAXE")
    seq("S_FAXEATK_", "FAXE", "B4 C3 D2 D1:A_FAxeAttack D2 D1 D2 A7 A1:A_ReFire A1 A1 A1 A1",
        "S_FAXEREADY")
    org(1025, "glowing axe")
    seq("S_FAXEREADY_G", "FAXE", "L1:A_WeaponReady M1:A_WeaponReady N1:A_WeaponReady "
        "O1:A_WeaponReady P1:A_WeaponReady Q1:A_WeaponReady")
    seq("S_FAXE_LIGHTDONE", "FAXE", "L0:A_Light0", "stop")
    seq("S_FAXEUP_G", "FAXE", "L1:A_Raise", "self")
    seq("S_FAXEATK_G", "FAXE", "R4 S3 T2 T1:A_FAxeAttack T2 T1 T2 L7 L1:A_ReFire L1 L1 L1 L1",
        "S_FAXEREADY_G1")
    seq("S_AXEPUFF", "FHFX", "N*4 O*4 P*4 Q*4 R*4", "stop")
    seq("S_AXEPUFF_GLOW", "FAXE", "R*4 S*4 T*4 U*4 V*4", "stop")
    seq("S_AXEBLOOD", "FAXE", "F3 G3 H3", "stop")
    seq("S_HAMM", "WFHM", "A-1", "self")

    note("Fighter: hammer")
    org(1060, "hammer")
    weapon_basics("S_FHAMMER", "FHMR")
    seq("S_FHAMMERATK", "FHMR", "B6 C3:A_FHammerAttack D3 E2 E10:A_FHammerThrow A1 A1 A1 A1 A1 A1 A1",
        "S_FHAMMERREADY")
    seq("S_HAMMER_MISSILE_", "FHFX", "A*2:A_ContMobjSound B*2 C*2 D*2 E*2:A_ContMobjSound F*2 "
        "G*2 H*2")
    seq("S_HAMMER_MISSILE_X", "FHFX", "I*3 J*3:A_Explode K*3 L*3 M*3 N*3 O*3 P*3 Q*3 R*3",
        "stop")
    seq("S_HAMMERPUFF", "FHFX", "S*4 T*4 U*4 V*4 W*4", "stop")

    note("Fighter: sword")
    org(1098, "sword")
    seq("S_FSWORDREADY", "FSRD", " ".join(f"{c}*1:A_WeaponReady" for c in "AAAABBBBCCCC"))
    seq("S_FSWORDDOWN", "FSRD", "A*1:A_Lower", "self")
    seq("S_FSWORDUP", "FSRD", "A*1:A_Raise", "self")
    seq("S_FSWORDATK_", "FSRD", "D*3 E*3 F*2 G*3:A_FSwordAttack H*2 I*2 I*10 A*1 A*1 A*1 A*1 A*1",
        "S_FSWORDREADY1")
    seq("S_FSWORD_MISSILE", "FSFX", "A*3 B*3 C*3")
    seq("S_FSWORD_MISSILE_X", "FSFX", "D*4 E*3:A_FSwordFlames F*4:A_Explode G*3 H*4 I*3 J*4 K*3 "
        "L*3 M*3", "stop")
    seq("S_FSWORD_FLAME", "FSFX", "N*3 O*3 P*3 Q*3 R*3 S*3 T*3 U*3 V*3 W*3", "stop")

    note("Cleric: mace")
    org(1147, "mace")
    weapon_basics("S_CMACE", "CMCE")
    seq("S_CMACEATK_", "CMCE", "B2 B1 C2 C1 D1 E1 E1:A_CMaceAttack D1 C2 B1 A8 B2:A_ReFire B1 C2 "
        "D1 C2 B1", "S_CMACEREADY")
    seq("S_CSTAFF", "WCSS", "A-1", "self")

    note("Cleric: serpent staff")
    org(1168, "serpent staff")
    seq("S_CSTAFFREADY", "CSSF", "C4 C3:A_CStaffInitBlink", "next")
    seq("S_CSTAFFREADY_LOOP", "CSSF", " ".join(["C1:A_WeaponReady"] * 7) + " C1:A_CStaffCheckBlink",
        "loop")
    org(1178, "staff blink")
    seq("S_CSTAFFBLINK", "CSSF", "B1:A_WeaponReady B1:A_WeaponReady B1:A_WeaponReady "
        "A1:A_WeaponReady A1:A_WeaponReady A1:A_WeaponReady A1:A_WeaponReady A1:A_WeaponReady "
        "B1:A_WeaponReady B1:A_WeaponReady B1:A_WeaponReady", "S_CSTAFFREADY_LOOP1")
    org(1189, "staff lowering")
    seq("S_CSTAFFDOWN", "CSSF", "B3 A4 A1:A_Lower", "self")
    seq("S_CSTAFFUP", "CSSF", "A1:A_Raise", "self")
    seq("S_CSTAFFATK_", "CSSF", "G*1:A_CStaffCheck G*1:A_CStaffAttack H*2 H*2 I*2 I*2",
        "S_CSTAFFREADY_LOOP1")
    org(1199, "staff drain")
    seq("S_CSTAFFATK2_", "CSSF", "K*10", "S_CSTAFFREADY_LOOP1")
    seq("S_CSTAFF_MISSILE", "CSSF", "D*1:A_CStaffMissileSlither D*1:A_CStaffMissileSlither "
        "E*1:A_CStaffMissileSlither E*1:A_CStaffMissileSlither")
    seq("S_CSTAFF_MISSILE_X", "CSSF", "F*4 G*4 H*3 I*3 J*3 K*3 L*3 M*3", "stop")
    seq("S_CSTAFFPUFF", "FHFX", "S*4 T*4 U*4 V*4 W*3 X*3 Y*3 Z*3", "stop")
    seq("S_CFLAME", "WCFM", "A*-1", "self")

    note("Cleric: firestorm")
    org(1221, "flame weapon")
    seq("S_CFLAMEREADY", "CFLM", " ".join(f"{c}*1:A_WeaponReady" for c in "AAAABBBBCCCC"))
    seq("S_CFLAMEDOWN", "CFLM", "A1:A_Lower", "self")
    seq("S_CFLAMEUP", "CFLM", "A1:A_Raise", "self")
    seq("S_CFLAMEATK_", "CFLM", "A*2 A*2 B*2 C*4 D*4:A_CFlameAttack E*4 F*2 G*2", "S_CFLAMEREADY1")
    seq("S_CFLAME_TRAIL", "CFFX", "A*2 B*2 C*2 D*2 E*2", "stop")
    seq("S_CFLAME_SMALLPUFF", "CFFX", "F*3 G*3 H*3", "stop")
    seq("S_CFLAME_HITPUFF", "CFFX", "K*3 L*3 M*3", "stop")
    seq("S_CFLAME_MISSILE", "CFFX", "A*4 A*4", "next")
    seq("S_CFLAME_BURNOUT", "CFFX", "A*1:A_CFlamePuff B*3 C*3", "stop")
    org(1259, "flame weapon's burst after the flames")
    seq("S_FLAMEPUFF2_", "CFFX", "A*3 B*3 C*3 D*3 E*3 F*3 G*3 H*3 I*3 J*3", "stop")
    seq("S_CFLAME_X", "CFFX", "A*1:A_CFlameMissile B*2 C*3 D*3 E*3", "stop")
    seq("S_CIRCLE_FLAME", "CFCF", "A*4:A_UnHideThing A*2:A_CFlameRotate B*2 A*1 B*2 A*2:A_CFlameRotate "
        "B*2 A*1 B*2 A*2:A_CFlameRotate B*2 A*1 B*2 A*2 C*2:A_CFlameRotate D*2", "stop")
    seq("S_CIRCLE_FLAME_X", "CFCF", "E*3:A_NoGravity F*3:A_Explode G*3 H*3 I*3 J*3 K*3 L*3 M*3 "
        "N*3 O*3 P*3 Q*3 R*3 S*3 T*3 U*3 V*3", "stop")

    note("Cleric: wraithverge")
    org(1308, "holy weapon")
    weapon_basics("S_CHOLY", "CHLY")
    seq("S_CHOLYATK_", "CHLY", "A1 B1 C2 D2 E2 F*6:A_CHolyAttack G*2:A_CHolyPalette "
        "G*2:A_CHolyPalette G*2:A_CHolyPalette", "S_CHOLYREADY")
    seq("S_HOLY_FX", "SPIR", "A*2:A_CHolySeek B*2:A_CHolySeek A*2:A_CHolySeek "
        "B*2:A_CHolyCheckScream")
    seq("S_HOLY_FX_X", "SPIR", "D*4 E*4 F*4 G*4 H*4 I*4", "stop")
    seq("S_HOLY_TAIL", "SPIR", "C1:A_CHolyTail", "self")
    seq("S_HOLY_TAIL2", "SPIR", "D-1", "self")
    seq("S_HOLY_PUFF", "SPIR", "P*3 Q*3 R*3 S*3 T*3", "stop")
    seq("S_HOLY_MISSILE", "SPIR", "P*3:A_CHolySpawnPuff P*3:A_CHolySpawnPuff P*3:A_CHolySpawnPuff "
        "P*3:A_CHolySpawnPuff")
    seq("S_HOLY_MISSILE_X", "SPIR", "P*1:A_CHolyAttack2", "stop")
    seq("S_HOLY_MISSILE_P", "SPIR", "K*3 L*3 M*3 N*3 O*3", "stop")

    note("Mage: wand")
    org(1347, "wand")
    weapon_basics("S_MWAND", "MWND")
    seq("S_MWANDATK_", "MWND", "A6 B*6:A_MWandAttack A3 A3:A_ReFire", "S_MWANDREADY")
    seq("S_MWANDPUFF", "MWND", "F*3 G*3 H*3 I*3", "stop")
    seq("S_MWAND_SMOKE", "MWND", "F*4 G*4 H*4 I*4", "stop")
    seq("S_MWAND_MISSILE", "MWND", "C*4 D*4")
    seq("S_MWANDPUFF2_", "MWND", "E*4 F*3 G*4 H*3 I*4", "stop")
    seq("S_MW_LIGHTNING", "WMLG", "A*4 B*4 C*4 D*4")

    note("Mage: arc of death")
    org(1373, "lightning")
    seq("S_MLIGHTNINGREADY", "MLNG", " ".join(
        f"{c}1:{'A_LightningReady' if i in (5, 17) else 'A_WeaponReady'}"
        for i, c in enumerate("AAAAAABBBBBBCCCCCCBBBBBB")))
    seq("S_MLIGHTNINGDOWN", "MLNG", "A1:A_Lower", "self")
    seq("S_MLIGHTNINGUP", "MLNG", "A1:A_Raise", "self")
    seq("S_MLIGHTNINGATK_", "MLNG", "D*3 E*3 F*4:A_MLightningAttack G*4 H*3 I*3 I*6 C*2 B*2 A*2 A*2",
        "S_MLIGHTNINGREADY1")
    seq("S_LIGHTNING_CEILING", "MLFX", "A*2:A_LightningZap B*2:A_LightningClip "
        "C*2:A_LightningClip D*2:A_LightningClip")
    seq("S_LIGHTNING_C_X", "MLF2", "A*2:A_LightningRemove B*3 C*3 D*3 E*3 F*3 G*3 H*3 I*3 J*3 "
        "K*3 L*3 M*3 N*3 O*3:A_HideThing P*2", "S_FREETARGMOBJ")
    seq("S_LIGHTNING_FLOOR", "MLFX", "E*2:A_LightningZap F*2:A_LightningClip G*2:A_LightningClip "
        "H*2:A_LightningClip")
    seq("S_LIGHTNING_F_X", "MLF2", "P*4:A_LightningRemove O*3 N*3 M*3 L*3 K*3 J*3 I*3 H*3 "
        "G*3:A_LastZap F*3 E*3 D*3 C*3 B*3 A*2:A_HideThing", "S_FREETARGMOBJ")
    seq("S_LIGHTNING_ZAP", "MLFX", "I*2:A_ZapMimic J*2:A_ZapMimic K*2:A_ZapMimic L*2:A_ZapMimic "
        "M*2:A_ZapMimic")
    seq("S_LIGHTNING_ZAP_X", "MLFX", "N*2 O*2 P*2 Q*2 R*2 S*2", "stop")
    org(1461, "last zap")
    seq("S_LIGHTNING_LASTZAP", "MLFX", "U*2 V*2 W*2 X*2 Y*2", "stop")
    seq("S_LIGHTNING_UNUSED", "MLFX", "I*-1 J*-1 K*-1", "self")

    note("Mage: bloodscourge")
    org(1469, "mage staff")
    seq("S_MSTAFFREADY", "MSTF", " ".join(f"{c}1:A_WeaponReady" for c in
                                         "AAAAAABBBBBBCCCCCCDDDDDDEEEEEEFFFFF"))
    seq("S_MSTAFFDOWN", "MSTF", "A1:A_Lower", "self")
    seq("S_MSTAFFUP", "MSTF", "A1:A_Raise", "self")
    seq("S_MSTAFFATK_", "MSTF", "G4 H*4:A_MStaffAttack H*2:A_MStaffPalette I*2:A_MStaffPalette "
        "I*2:A_MStaffPalette I*1 H5", "S_MSTAFFREADY1")
    seq("S_MSTAFF_FX", "MSP1", "A*3:A_MStaffWeave B*3:A_MStaffWeave C*3:A_MStaffWeave "
        "D*3:A_MStaffWeave A*3:A_MStaffWeave B*3:A_MStaffWeave")
    seq("S_MSTAFF_FX_X", "MSP1", "E*4 F*4:A_Explode G*4 H*4 I*4 J*4 K*4", "stop")
    seq("S_MSTAFF_FX2_", "MSP2", "A*2 B*2:A_MStaffTrack C*2 D*2:A_MStaffTrack")
    seq("S_MSTAFF_FX2_X", "MSP2", "E*4 F*4:A_Explode G*4 H*4 I*4 J*4 K*4 L*4", "stop")
    for label, spr in (("S_FW_SWORD1", "WFR1"), ("S_FW_SWORD2", "WFR2"), ("S_FW_SWORD3", "WFR3"),
                       ("S_CW_HOLY1", "WCH1"), ("S_CW_HOLY2", "WCH2"), ("S_CW_HOLY3", "WCH3"),
                       ("S_MW_STAFF1", "WMS1"), ("S_MW_STAFF2", "WMS2"), ("S_MW_STAFF3", "WMS3")):
        seq(label, spr, "A*-1", "self")

    note("The pig's snout")
    org(1547, "snout")
    weapon_basics("S_SNOUT", "WPIG")
    seq("S_SNOUTATK", "WPIG", "A4:A_SnoutAttack B8:A_SnoutAttack", "S_SNOUTREADY")
    seq("S_SNOUTPUFF", "FHFX", "S*4 T*4", "stop")
    seq("S_COS", "WMCS", "A*-1", "self")

    note("Mage: frost shards")
    org(1555, "frost shards")
    weapon_basics("S_CONE", "CONE")
    seq("S_CONEATK", "CONE", "B3 C*4 D*3 E*5 F*3:A_FireConePL1 G*3 A*9 A*10:A_ReFire",
        "S_CONEREADY")
    seq("S_ICESHARD_FX", "SHEX", "A*2 B*3:A_ShedShard C*3 D*3")
    seq("S_ICESHARD_FX_X", "SHEX", "E*5 F*5 G*5 H*5 I*5", "stop")
    seq("S_RIPPERBLOOD", "BLOD", "A3 B3 C3", "stop")
    seq("S_BLOODSPLATTER", "BLOD", "C8 B8 A8", "stop")
    seq("S_GIBS_BIT", "GIBS", "B-1", "self")
    org(1582, "crushed gibs")
    seq("S_GIBS1", "GIBS", "A-1", "self")
