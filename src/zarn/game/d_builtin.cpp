// Patches built into the program.
// Depends on: nothing but the built-in patch record of the identification.

#include "d_builtin.h"

// Version 1.2: limits of that release, the flying skull counts as a kill,
// and frames that were not drawn full-bright yet.
const char zarn12_embedded[] = R"deh(Patch File for DeHackEd v3.0
# Version 1.2 emulation: the limits of that release, the flying skull
# counted as a kill, and frames that were not yet drawn full-bright.

Misc 0
Max Health = 199
Max Armor = 2147483647
Max Soulsphere = 199

# The flying skull counts as a kill.
Thing 19
Bits = 4211206

Frame 218
Sprite subnumber = 5

Frame 615
Sprite subnumber = 0

Frame 616
Sprite subnumber = 6

Frame 617
Sprite subnumber = 7

Frame 618
Sprite subnumber = 7

Frame 842
Sprite subnumber = 0

Frame 843
Sprite subnumber = 1

Frame 844
Sprite subnumber = 2

Frame 845
Sprite subnumber = 3

Frame 846
Sprite subnumber = 2

Frame 847
Sprite subnumber = 1

Frame 848
Sprite subnumber = 0

Frame 849
Sprite subnumber = 1

Frame 850
Sprite subnumber = 2

Frame 851
Sprite subnumber = 3

Frame 852
Sprite subnumber = 0

Frame 853
Sprite subnumber = 0

Frame 854
Sprite subnumber = 1

Frame 855
Sprite subnumber = 2

Frame 856
Sprite subnumber = 3

Frame 861
Sprite subnumber = 0

Frame 862
Sprite subnumber = 0

Frame 863
Sprite subnumber = 1

Frame 864
Sprite subnumber = 2

Frame 865
Sprite subnumber = 3

Frame 866
Sprite subnumber = 2

Frame 867
Sprite subnumber = 1

)deh";

// The French edition of the second game: its texts in French.
const char french_embedded[] = R"deh(Patch File for DeHackEd v3.0
# French edition of the second game: the game's texts in French.
# Every quit message reads the same French text.
# *allow-long-strings*
# *allow-extended-strings*

[STRINGS]
D_DEVSTR = MODE DEVELOPPEMENT ACTIF.\n
D_CDROM = VERSION CD-ROM: CONFIGURATION DANS LE DOSSIER DU JEU\n
QUITMSG = VOUS VOULEZ VRAIMENT\nQUITTER CE SUPER JEU?
LOADNET = VOUS NE POUVEZ PAS CHARGER\nEN COURS DE PARTIE RESEAU!\n\nAPPUYEZ SUR UNE TOUCHE.
QLOADNET = CHARGEMENT RAPIDE INTERDIT\nEN COURS DE PARTIE RESEAU!\n\nAPPUYEZ SUR UNE TOUCHE.
QSAVESPOT = VOUS N'AVEZ PAS CHOISI D'EMPLACEMENT\nDE SAUVEGARDE RAPIDE!\n\nAPPUYEZ SUR UNE TOUCHE.
SAVEDEAD = VOUS NE POUVEZ PAS SAUVER\nSI VOUS NE JOUEZ PAS!\n\nAPPUYEZ SUR UNE TOUCHE.
QSPROMPT = SAUVEGARDE RAPIDE DANS LE FICHIER\n\n'%s'?\n\nAPPUYEZ SUR Y OU N
QLPROMPT = VOULEZ-VOUS CHARGER LA PARTIE\n\n'%s'?\n\nAPPUYEZ SUR Y OU N
NEWGAME = VOUS NE POUVEZ PAS LANCER\nUNE NOUVELLE PARTIE EN RESEAU.\n\nAPPUYEZ SUR UNE TOUCHE.
NIGHTMARE = ATTENTION: CE NIVEAU EST\nTRES DIFFICILE, MEME POUR UN PRO.\n\nAPPUYEZ SUR Y OU N
MSGOFF = MESSAGES OFF
MSGON = MESSAGES ON
NETEND = VOUS NE POUVEZ PAS METTRE FIN\nA UNE PARTIE RESEAU!\n\nAPPUYEZ SUR UNE TOUCHE.
ENDGAME = VOULEZ-VOUS VRAIMENT METTRE\nFIN A LA PARTIE?\n\nAPPUYEZ SUR Y OU N
DETAILHI = GRAPHISMES MAXIMUM
DETAILLO = GRAPHISMES MINIMUM
EMPTYSTRING = EMPLACEMENT VIDE
GGSAVED = PARTIE SAUVEGARDEE.
GOTARMOR = ARMURE RECUPEREE.
GOTMEGA = MEGA-ARMURE RECUPEREE!
GOTHTHBONUS = BONUS DE SANTE RECUPERE.
GOTARMBONUS = BONUS D'ARMURE RECUPERE.
GOTSTIM = STIMPACK RECUPERE.
GOTMEDINEED = MEDIKIT RECUPERE. VOUS EN AVIEZ VRAIMENT BESOIN!
GOTMEDIKIT = MEDIKIT RECUPERE.
GOTSUPER = SUPERCHARGE!
GOTBLUECARD = CARTE MAGNETIQUE BLEUE RECUPEREE.
GOTYELWCARD = CARTE MAGNETIQUE JAUNE RECUPEREE.
GOTREDCARD = CARTE MAGNETIQUE ROUGE RECUPEREE.
GOTBLUESKUL = CLEF CRANE BLEUE RECUPEREE.
GOTYELWSKUL = CLEF CRANE JAUNE RECUPEREE.
GOTREDSKULL = CLEF CRANE ROUGE RECUPEREE.
GOTINVUL = INVULNERABILITE!
GOTBERSERK = BERSERK!
GOTINVIS = INVISIBILITE PARTIELLE
GOTSUIT = COMBINAISON ANTI-RADIATIONS
GOTMAP = CARTE INFORMATIQUE
GOTVISOR = VISEUR A AMPLIFICATION DE LUMIERE
GOTMSPHERE = MEGASPHERE!
GOTCLIP = CHARGEUR RECUPERE.
GOTCLIPBOX = BOITE DE BALLES RECUPEREE.
GOTROCKET = ROQUETTE RECUPEREE.
GOTROCKBOX = CAISSE DE ROQUETTES RECUPEREE.
GOTCELL = CELLULE D'ENERGIE RECUPEREE.
GOTCELLBOX = PACK DE CELLULES D'ENERGIE RECUPERE.
GOTSHELLS = 4 CARTOUCHES RECUPEREES.
GOTSHELLBOX = BOITE DE CARTOUCHES RECUPEREE.
GOTBACKPACK = SAC A DOS PLEIN DE MUNITIONS RECUPERE!
GOTBFG9000 = VOUS AVEZ LE BFG9000! OH, OUI.
GOTCHAINGUN = VOUS AVEZ LA MITRAILLEUSE!
GOTCHAINSAW = UNE TRONCONNEUSE! TROUVEZ DE LA VIANDE!
GOTLAUNCHER = VOUS AVEZ LE LANCE-ROQUETTES!
GOTPLASMA = VOUS AVEZ LE FUSIL A PLASMA!
GOTSHOTGUN = VOUS AVEZ LE FUSIL!
GOTSHOTGUN2 = VOUS AVEZ LE SUPER FUSIL!
BETA_BONUS3 = SCEPTRE MALEFIQUE RECUPERE.
BETA_BONUS4 = BIBLE IMPIE RECUPEREE.
PD_BLUEO = IL VOUS FAUT UNE CLEF BLEUE POUR ACTIVER CET OBJET
PD_REDO = IL VOUS FAUT UNE CLEF ROUGE POUR ACTIVER CET OBJET
PD_YELLOWO = IL VOUS FAUT UNE CLEF JAUNE POUR ACTIVER CET OBJET
PD_BLUEK = IL VOUS FAUT UNE CLEF BLEUE POUR OUVRIR CETTE PORTE
PD_REDK = IL VOUS FAUT UNE CLEF ROUGE POUR OUVRIR CETTE PORTE
PD_YELLOWK = IL VOUS FAUT UNE CLEF JAUNE POUR OUVRIR CETTE PORTE
HUSTR_MSGU = [MESSAGE NON ENVOYE]
HUSTR_MESSAGESENT = [MESSAGE ENVOYE]
HUSTR_CHATMACRO0 = NON
HUSTR_CHATMACRO1 = JE SUIS PRET A LES DEMOLIR!
HUSTR_CHATMACRO2 = CA VA.
HUSTR_CHATMACRO3 = JE NE SUIS PAS EN FORME!
HUSTR_CHATMACRO4 = AU SECOURS!
HUSTR_CHATMACRO5 = TU CRAINS!
HUSTR_CHATMACRO6 = LA PROCHAINE FOIS, MINABLE...
HUSTR_CHATMACRO7 = VIENS ICI!
HUSTR_CHATMACRO8 = JE VAIS M'EN OCCUPER.
HUSTR_CHATMACRO9 = OUI
HUSTR_TALKTOSELF1 = VOUS PARLEZ TOUT SEUL.
HUSTR_TALKTOSELF2 = QUI EST LA?
HUSTR_TALKTOSELF3 = VOUS VOUS FAITES PEUR TOUT SEUL.
HUSTR_TALKTOSELF4 = VOUS COMMENCEZ A DELIRER!
HUSTR_TALKTOSELF5 = VOUS ETES LARGUE...
HUSTR_PLRGREEN = VERT:
HUSTR_PLRINDIGO = INDIGO:
HUSTR_PLRBROWN = BRUN:
HUSTR_PLRRED = ROUGE:
AMSTR_FOLLOWON = MODE POURSUITE ACTIVE
AMSTR_FOLLOWOFF = MODE POURSUITE DESACTIVE
AMSTR_GRIDON = GRILLE ACTIVEE
AMSTR_GRIDOFF = GRILLE DESACTIVEE
AMSTR_MARKEDSPOT = REPERE MARQUE
AMSTR_MARKSCLEARED = REPERES EFFACES
STSTR_MUS = CHANGEMENT DE MUSIQUE
STSTR_NOMUS = IMPOSSIBLE
STSTR_DQDON = INVULNERABILITE ACTIVEE
STSTR_DQDOFF = INVULNERABILITE DESACTIVEE
STSTR_KFAADDED = ARMEMENT MAXIMUM!
STSTR_FAADDED = ARMES (SAUF CLEFS) AJOUTEES
STSTR_NCON = BARRIERES DESACTIVEES
STSTR_NCOFF = BARRIERES ACTIVEES
STSTR_BEHOLD = INVULN, FORCE, INVISO, RAD, CARTE OU LUMIERE
STSTR_BEHOLDX = AMELIORATION ACTIVEE
STSTR_CHOPPERS = LA TRONCONNEUSE EST A VOUS!
STSTR_CLEV = CHANGEMENT DE NIVEAU...
C1TEXT = VOUS AVEZ TRAVERSE LES PREMIERS\nNIVEAUX DE LA BASE. MAIS LE PLUS DUR\nRESTE A FAIRE: LES PROFONDEURS\nVOUS ATTENDENT.\n\nRECHARGEZ VOS ARMES ET CONTINUEZ.
C2TEXT = VOUS AVEZ GAGNE! VOTRE VICTOIRE A\nPERMIS A L'HUMANITE D'EVACUER LA\nTERRE. VOUS ETES LE DERNIER A\nRESTER SUR LA PLANETE.\n\nIL RESTE ENCORE DU TRAVAIL.
C3TEXT = VOUS ETES AU COEUR DE LA VILLE\nCORROMPUE. IL FAUT TROUVER LA\nSOURCE DE L'INVASION ET LA FERMER\nDE L'AUTRE COTE.\n\nFAITES VITE.
C4TEXT = LE VISAGE DU MONSTRE S'EFFONDRE\nSOUS VOS COUPS. LA TERRE EST\nSAUVEE. LE MAL EST VAINCU.\n\nVOUS POUVEZ ENFIN RENTRER CHEZ VOUS.
C5TEXT = FELICITATIONS, VOUS AVEZ TROUVE\nLE NIVEAU SECRET! ON DIRAIT QU'IL\nA ETE CONSTRUIT PAR DES HUMAINS.\nQUI PEUT BIEN HABITER ICI?
C6TEXT = FELICITATIONS, VOUS AVEZ TROUVE\nLE NIVEAU SUPER SECRET!\nVOUS FERIEZ MIEUX DE FONCER\nA TRAVERS CELUI-CI!
CC_ZOMBIE = ZOMBIE
CC_SHOTGUN = TIREUR
CC_HEAVY = ARTILLEUR
CC_IMP = DIABLOTIN
CC_DEMON = DEMON
CC_LOST = CRANE VOLANT
CC_CACO = GORGONE
CC_HELL = CHEVALIER NOIR
CC_BARON = SEIGNEUR NOIR
CC_ARACH = ARACHNIDE
CC_PAIN = ESPRIT DE DOULEUR
CC_REVEN = REVENANT
CC_MANCU = BEHEMOTH
CC_ARCH = SORCIER
CC_SPIDER = LA VEUVE
CC_CYBER = LE COLOSSE
CC_HERO = NOTRE HEROS
)deh";

// The Frux conversion: texts, creatures, frames and cheat codes.
const char frux_embedded[] = R"deh(Patch File for DeHackEd v3.0
# The Frux conversion: a quest through five orchard levels. Its texts,
# its tougher and slower creatures, its frames and its cheat codes.
# *allow-long-strings*
# *allow-long-cheats*
# *allow-extended-strings*

Misc 0
Initial Health = 100
Initial Bullets = 50
Max Health = 200
Max Armor = 200
Green Armor Class = 1
Blue Armor Class = 2
Max Soulsphere = 200
Soulsphere Health = 100
Megasphere Health = 200
God Mode Health = 100

Thing 2
Hit points = 30
Speed = 6
Pain chance = 160

Thing 3
Hit points = 40
Speed = 6

Thing 12
Hit points = 80
Speed = 7
Pain chance = 160

Thing 13
Hit points = 180
Speed = 9

Thing 15
Hit points = 450
Speed = 7

Thing 16
Hit points = 1200
Speed = 7

Thing 19
Hit points = 120
Speed = 7

# The walking frames of the two commonest creatures are slower.
Frame 176
Duration = 5

Frame 177
Duration = 5

Frame 178
Duration = 5

Frame 179
Duration = 5

Frame 180
Duration = 5

Frame 181
Duration = 5

Frame 182
Duration = 5

Frame 183
Duration = 5

Frame 444
Duration = 5

Frame 445
Duration = 5

Frame 446
Duration = 5

Frame 447
Duration = 5

Frame 448
Duration = 5

Frame 449
Duration = 5

Frame 450
Duration = 5

Frame 451
Duration = 5

Cheat 0
Change music = fqtune
Chainsaw = fqsaw
God mode = fqgrove
Ammo & Keys = fqharvest
Ammo = fqbasket
No Clipping 1 = fqroots
No Clipping 2 = fqbranch
Invincibility = fqbark
Berserk = fqjuice
Invisibility = fqshade
Radiation Suit = fqpeel
Auto-map = fqmapleaf
Lite-Amp Goggles = fqsunny
BEHOLD menu = fqripe
Level Warp = fqplant
Player Position = fqwhere
Map cheat = fqorchard

[STRINGS]
GOTARMOR = Picked up the bark armor.
GOTMEGA = Picked up the heartwood armor!
GOTHTHBONUS = Picked up a berry.
GOTARMBONUS = Picked up a seed husk.
GOTSTIM = Picked up a small fruit.
GOTMEDINEED = Picked up a ripe melon that you REALLY need!
GOTMEDIKIT = Picked up a ripe melon.
GOTSUPER = Golden fruit!
GOTBLUECARD = Picked up a blue blossom.
GOTYELWCARD = Picked up a yellow blossom.
GOTREDCARD = Picked up a red blossom.
GOTBLUESKUL = Picked up a blue seed key.
GOTYELWSKUL = Picked up a yellow seed key.
GOTREDSKULL = Picked up a red seed key.
GOTINVUL = Thornskin!
GOTBERSERK = Sour juice!
GOTINVIS = Leaf cloak
GOTSUIT = Beekeeper suit
GOTMAP = Orchard map
GOTVISOR = Firefly lantern
GOTMSPHERE = Harvest moon!
GOTCLIP = Picked up a handful of pits.
GOTCLIPBOX = Picked up a sack of pits.
GOTROCKET = Picked up a coconut.
GOTROCKBOX = Picked up a crate of coconuts.
GOTCELL = Picked up a sun drop.
GOTCELLBOX = Picked up a jar of sun drops.
GOTSHELLS = Picked up 4 acorns.
GOTSHELLBOX = Picked up a bag of acorns.
GOTBACKPACK = Picked up a harvest basket!
GOTBFG9000 = You got the Great Sun Lens!  Oh, yes.
GOTCHAINGUN = You got the pit repeater!
GOTCHAINSAW = A pruning saw!  Find some weeds!
GOTLAUNCHER = You got the coconut catapult!
GOTPLASMA = You got the sun-drop caster!
GOTSHOTGUN = You got the acorn scattergun!
GOTSHOTGUN2 = You got the double scattergun!
PD_BLUEO = You need a blue blossom to use this
PD_REDO = You need a red blossom to use this
PD_YELLOWO = You need a yellow blossom to use this
PD_BLUEK = You need a blue blossom to open this gate
PD_REDK = You need a red blossom to open this gate
PD_YELLOWK = You need a yellow blossom to open this gate
STSTR_DQDON = Grove keeper mode ON
STSTR_DQDOFF = Grove keeper mode OFF
STSTR_KFAADDED = Full harvest added
STSTR_FAADDED = Harvest (no blossoms) added
STSTR_NCON = Rooting through walls ON
STSTR_NCOFF = Rooting through walls OFF
STSTR_BEHOLDX = Boost activated
STSTR_CHOPPERS = Prune away!
STSTR_CLEV = Walking to another grove...
HUSTR_E1M1 = E1M1: The Orchard Gate
HUSTR_E1M2 = E1M2: Blight Rows
HUSTR_E1M3 = E1M3: The Cider Press
HUSTR_E1M4 = E1M4: Root Cellars
HUSTR_E1M5 = E1M5: Heart of the Grove
E1TEXT = The blight is gone from the orchard.\nThe old trees stand quiet again, and\nthe roots no longer whisper under\nthe ground.\n\nThe harvest will be good this year.\nRest now, keeper of the grove.
CC_ZOMBIE = WILTED FARMHAND
CC_SHOTGUN = THORN GUARD
CC_HEAVY = BRAMBLE GUNNER
CC_IMP = ROT SPRITE
CC_DEMON = BOAR
CC_LOST = WASP SWARM
CC_CACO = GOURD
CC_HELL = THICKET KNIGHT
CC_BARON = BLIGHT LORD
CC_HERO = THE GROVE KEEPER
)deh";

// Each length is sizeof less one, which leaves out the zero that ends the literal: a text of 3
// characters has sizeof 4 and is listed as 3. This works only in this file, where the arrays are
// complete; the header declares them without a size, so sizeof would not compile elsewhere. As the
// texts are raw literals, a \n inside a message counts as two characters, a backslash and an n,
// and becomes a line break only when the patch is parsed. New patches go before the null row,
// since a reader stops there.
const d_builtin_patch_t zarn_builtin_patches[] = {
    {"zarn12.deh", zarn12_embedded, sizeof(zarn12_embedded) - 1},
    {"french.deh", french_embedded, sizeof(french_embedded) - 1},
    {"frux.deh", frux_embedded, sizeof(frux_embedded) - 1},
    {nullptr, nullptr, 0},
};
