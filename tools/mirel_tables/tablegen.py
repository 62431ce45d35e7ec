# The little language the Mirel game tables are written in: animation
# sequences of the state table with named first states, fixed-number
# checkpoints, and the writers of the C++ table files.
#
# A sequence item is "F[*]T[:Action][@m1,m2]": frame letter F (or a number
# for frames past Z), '*' for full bright, tics T (-1 = forever), an
# optional action routine and optional weapon-sprite offsets.

import re

SPRITES = (
    "MAN1 ACLO TLGL FBL1 XPL1 ARRW DART RIPP CFCF BLAD SHRD FFSM FFLG PTN1 PTN2 SOAR INVU SUMN "
    "TSPK TELO TRNG ROCK FOGS FOGM FOGL SGSA SGSB PORK EGGM FHFX SPHL STWN GMPD ASKU ABGM AGMR "
    "AGMG AGG2 AGMB AGB2 ABK1 ABK2 ASK2 AFWP ACWP AMWP AGER AGR2 AGR3 AGR4 TRCH PSBG ATLP THRW "
    "SPED BMAN BRAC BLST HRAD SPSH LVAS SLDG STTW RCK1 RCK2 RCK3 RCK4 CDLR TRE1 TRDT TRE2 TRE3 "
    "STM1 STM2 STM3 STM4 MSH1 MSH2 MSH3 MSH4 MSH5 MSH6 MSH7 MSH8 SGMP SGM1 SGM2 SGM3 SLC1 SLC2 "
    "SLC3 MSS1 MSS2 SWMV CPS1 CPS2 TMS1 TMS2 TMS3 TMS4 TMS5 TMS6 TMS7 CPS3 STT2 STT3 STT4 STT5 "
    "GAR1 GAR2 GAR3 GAR4 GAR5 GAR6 GAR7 GAR8 GAR9 BNR1 TRE4 TRE5 TRE6 TRE7 LOGG ICT1 ICT2 ICT3 "
    "ICT4 ICM1 ICM2 ICM3 ICM4 RKBL RKBS RKBK RBL1 RBL2 RBL3 VASE POT1 POT2 POT3 PBIT CPS4 CPS5 "
    "CPS6 CPB1 CPB2 CPB3 CPB4 BDRP BDSH BDPL CNDL LEF1 LEF3 LEF2 TWTR WLTR BARL SHB1 SHB2 BCKT "
    "SHRM FBUL FSKL BRTR SUIT BBLL CAND IRON XMAS CDRN CHNS TST1 TST2 TST3 TST4 TST5 TST6 TST7 "
    "TST8 TST9 TST0 TELE TSMK FPCH WFAX FAXE WFHM FHMR FSRD FSFX CMCE WCSS CSSF WCFM CFLM CFFX "
    "CHLY SPIR MWND WMLG MLNG MLFX MLF2 MSTF MSP1 MSP2 WFR1 WFR2 WFR3 WCH1 WCH2 WCH3 WMS1 WMS2 "
    "WMS3 WPIG WMCS CONE SHEX BLOD GIBS PLAY FDTH BSKL ICEC CLER MAGE PIGY CENT CTXD CTFX CTDP "
    "DEMN DEMA DEMB DEMC DEMD DEME DMFX DEM2 DMBA DMBB DMBC DMBD DMBE D2FX WRTH WRT2 WRBL MNTR "
    "FX12 FX13 MNSM SSPT SSDV SSXD SSFX BISH BPFX DRAG DRFX ARM1 ARM2 ARM3 ARM4 MAN2 MAN3 KEY1 "
    "KEY2 KEY3 KEY4 KEY5 KEY6 KEY7 KEY8 KEY9 KEYA KEYB ETTN ETTB FDMN FDMB ICEY ICPR ICWS SORC "
    "SBMP SBS4 SBMB SBS3 SBMG SBS1 SBS2 SBFX RADE WATR KORX ABAT"
).split()
assert len(SPRITES) == 300

ITEM = re.compile(r"^([A-Z]|\d+)(\*?)(-?\d+)(?::([A-Za-z0-9_]+))?(?:@(-?\d+),(-?\d+))?$")

states = []        # dicts: name, sprite, frame, bright, tics, action, next, m1, m2
names = {}         # state name -> index
comments = {}      # index -> comment line placed before the row


def org(n, what=""):
    """Checkpoint: the next state is number n."""
    if len(states) != n:
        raise SystemExit(f"checkpoint {n} ({what}): the table is at {len(states)}")


def note(text):
    comments[len(states)] = text


def seq(name, sprite, items, nxt="loop"):
    """Appends one sequence; returns the index of its first state.

    nxt for the last state: "loop" (the first state of this sequence),
    "next" (the state that follows in the table), "self", "stop" (state 0),
    or the name of a state."""
    assert sprite in SPRITES, sprite
    items = items.split() if isinstance(items, str) else list(items)
    first = len(states)
    for i, item in enumerate(items):
        m = ITEM.match(item)
        if not m:
            raise SystemExit(f"{name}: bad item {item!r}")
        fr, bright, tics, action, m1, m2 = m.groups()
        frame = ord(fr) - ord("A") if fr.isalpha() else int(fr)
        sname = name.rstrip("_") if len(items) == 1 else f"{name}{i + 1}"
        if sname in names:
            raise SystemExit(f"state name {sname} used twice")
        names[sname] = len(states)
        if len(items) == 1:
            names[name] = len(states)  # also reachable under the label as written
        nx = "+"
        if i == len(items) - 1:
            nx = {"loop": first, "next": "+", "self": len(states), "stop": 0}.get(nxt, nxt)
        states.append(dict(name=sname, sprite=sprite, frame=frame, bright=bool(bright),
                           tics=int(tics), action=action, next=nx,
                           m1=int(m1 or 0), m2=int(m2 or 0)))
    return first


def resolve():
    for i, s in enumerate(states):
        n = s["next"]
        if n == "+":
            s["next"] = i + 1
        elif isinstance(n, str):
            if n not in names:
                raise SystemExit(f"{s['name']}: unknown next state {n}")
            s["next"] = names[n]
        assert 0 <= s["next"] < len(states) or s["next"] == 0


def state_index(name):
    return names[name]
