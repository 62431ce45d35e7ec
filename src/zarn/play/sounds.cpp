// The sound-effect and music tables of the Zarn game.
// Depends on: nothing.

#include "sounds.h"

// Fields: tag name, name, priority, link, link pitch, link volume,
// usefulness, lump number, channel count, driver data.
constinit sfxinfo_t S_sfx[NUMSFX] = {
    {nullptr, "none", 0, nullptr, -1, -1, 0, 0, 0, nullptr},  // 0
    {nullptr, "pistol", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 1
    {nullptr, "shotgn", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 2
    {nullptr, "sgcock", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 3
    {nullptr, "dshtgn", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 4
    {nullptr, "dbopn", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 5
    {nullptr, "dbcls", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 6
    {nullptr, "dbload", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 7
    {nullptr, "plasma", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 8
    {nullptr, "bfg", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 9
    {nullptr, "sawup", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 10
    {nullptr, "sawidl", 118, nullptr, -1, -1, -1, -1, 0, nullptr},  // 11
    {nullptr, "sawful", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 12
    {nullptr, "sawhit", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 13
    {nullptr, "rlaunc", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 14
    {nullptr, "rxplod", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 15
    {nullptr, "firsht", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 16
    {nullptr, "firxpl", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 17
    {nullptr, "pstart", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 18
    {nullptr, "pstop", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 19
    {nullptr, "doropn", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 20
    {nullptr, "dorcls", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 21
    {nullptr, "stnmov", 119, nullptr, -1, -1, -1, -1, 0, nullptr},  // 22
    {nullptr, "swtchn", 78, nullptr, -1, -1, -1, -1, 0, nullptr},  // 23
    {nullptr, "swtchx", 78, nullptr, -1, -1, -1, -1, 0, nullptr},  // 24
    {nullptr, "plpain", 96, nullptr, -1, -1, -1, -1, 0, nullptr},  // 25
    {nullptr, "dmpain", 96, nullptr, -1, -1, -1, -1, 0, nullptr},  // 26
    {nullptr, "popain", 96, nullptr, -1, -1, -1, -1, 0, nullptr},  // 27
    {nullptr, "vipain", 96, nullptr, -1, -1, -1, -1, 0, nullptr},  // 28
    {nullptr, "mnpain", 96, nullptr, -1, -1, -1, -1, 0, nullptr},  // 29
    {nullptr, "pepain", 96, nullptr, -1, -1, -1, -1, 0, nullptr},  // 30
    {nullptr, "slop", 78, nullptr, -1, -1, -1, -1, 0, nullptr},  // 31
    {nullptr, "itemup", 78, nullptr, -1, -1, -1, -1, 0, nullptr},  // 32
    {nullptr, "wpnup", 78, nullptr, -1, -1, -1, -1, 0, nullptr},  // 33
    {nullptr, "oof", 96, nullptr, -1, -1, -1, -1, 0, nullptr},  // 34
    {nullptr, "telept", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 35
    {nullptr, "posit1", 98, nullptr, -1, -1, -1, -1, 0, nullptr},  // 36
    {nullptr, "posit2", 98, nullptr, -1, -1, -1, -1, 0, nullptr},  // 37
    {nullptr, "posit3", 98, nullptr, -1, -1, -1, -1, 0, nullptr},  // 38
    {nullptr, "bgsit1", 98, nullptr, -1, -1, -1, -1, 0, nullptr},  // 39
    {nullptr, "bgsit2", 98, nullptr, -1, -1, -1, -1, 0, nullptr},  // 40
    {nullptr, "sgtsit", 98, nullptr, -1, -1, -1, -1, 0, nullptr},  // 41
    {nullptr, "cacsit", 98, nullptr, -1, -1, -1, -1, 0, nullptr},  // 42
    {nullptr, "brssit", 94, nullptr, -1, -1, -1, -1, 0, nullptr},  // 43
    {nullptr, "cybsit", 92, nullptr, -1, -1, -1, -1, 0, nullptr},  // 44
    {nullptr, "spisit", 90, nullptr, -1, -1, -1, -1, 0, nullptr},  // 45
    {nullptr, "bspsit", 90, nullptr, -1, -1, -1, -1, 0, nullptr},  // 46
    {nullptr, "kntsit", 90, nullptr, -1, -1, -1, -1, 0, nullptr},  // 47
    {nullptr, "vilsit", 90, nullptr, -1, -1, -1, -1, 0, nullptr},  // 48
    {nullptr, "mansit", 90, nullptr, -1, -1, -1, -1, 0, nullptr},  // 49
    {nullptr, "pesit", 90, nullptr, -1, -1, -1, -1, 0, nullptr},  // 50
    {nullptr, "sklatk", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 51
    {nullptr, "sgtatk", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 52
    {nullptr, "skepch", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 53
    {nullptr, "vilatk", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 54
    {nullptr, "claw", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 55
    {nullptr, "skeswg", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 56
    {nullptr, "pldeth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 57
    {nullptr, "pdiehi", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 58
    {nullptr, "podth1", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 59
    {nullptr, "podth2", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 60
    {nullptr, "podth3", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 61
    {nullptr, "bgdth1", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 62
    {nullptr, "bgdth2", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 63
    {nullptr, "sgtdth", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 64
    {nullptr, "cacdth", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 65
    {nullptr, "skldth", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 66
    {nullptr, "brsdth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 67
    {nullptr, "cybdth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 68
    {nullptr, "spidth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 69
    {nullptr, "bspdth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 70
    {nullptr, "vildth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 71
    {nullptr, "kntdth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 72
    {nullptr, "pedth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 73
    {nullptr, "skedth", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 74
    {nullptr, "posact", 120, nullptr, -1, -1, -1, -1, 0, nullptr},  // 75
    {nullptr, "bgact", 120, nullptr, -1, -1, -1, -1, 0, nullptr},  // 76
    {nullptr, "dmact", 120, nullptr, -1, -1, -1, -1, 0, nullptr},  // 77
    {nullptr, "bspact", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 78
    {nullptr, "bspwlk", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 79
    {nullptr, "vilact", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 80
    {nullptr, "noway", 78, nullptr, -1, -1, -1, -1, 0, nullptr},  // 81
    {nullptr, "barexp", 60, nullptr, -1, -1, -1, -1, 0, nullptr},  // 82
    {nullptr, "punch", 64, nullptr, -1, -1, -1, -1, 0, nullptr},  // 83
    {nullptr, "hoof", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 84
    {nullptr, "metal", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 85
    {nullptr, "chgun", 64, &S_sfx[sfx_pistol], 150, 0, -1, -1, 0, nullptr},  // 86
    {nullptr, "tink", 60, nullptr, -1, -1, -1, -1, 0, nullptr},  // 87
    {nullptr, "bdopn", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 88
    {nullptr, "bdcls", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 89
    {nullptr, "itmbk", 100, nullptr, -1, -1, -1, -1, 0, nullptr},  // 90
    {nullptr, "flame", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 91
    {nullptr, "flamst", 32, nullptr, -1, -1, -1, -1, 0, nullptr},  // 92
    {nullptr, "getpow", 60, nullptr, -1, -1, -1, -1, 0, nullptr},  // 93
    {nullptr, "bospit", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 94
    {nullptr, "boscub", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 95
    {nullptr, "bossit", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 96
    {nullptr, "bospn", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 97
    {nullptr, "bosdth", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 98
    {nullptr, "manatk", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 99
    {nullptr, "mandth", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 100
    {nullptr, "sssit", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 101
    {nullptr, "ssdth", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 102
    {nullptr, "vuskpn", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 103
    {nullptr, "vuskdt", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 104
    {nullptr, "skeact", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 105
    {nullptr, "skesit", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 106
    {nullptr, "skeatk", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 107
    {nullptr, "radio", 60, nullptr, -1, -1, -1, -1, 0, nullptr},  // 108
    {nullptr, "dgsit", 98, nullptr, -1, -1, -1, -1, 0, nullptr},  // 109
    {nullptr, "dgatk", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 110
    {nullptr, "dgact", 120, nullptr, -1, -1, -1, -1, 0, nullptr},  // 111
    {nullptr, "dgdth", 70, nullptr, -1, -1, -1, -1, 0, nullptr},  // 112
    {nullptr, "dgpain", 96, nullptr, -1, -1, -1, -1, 0, nullptr},  // 113
    {nullptr, "secret", 60, nullptr, -1, -1, -1, -1, 0, nullptr},  // 114
    // Empty rows, free for patches.
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 115
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 125
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 135
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 145
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 155
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 165
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 175
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 185
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 195
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 205
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 215
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 225
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 235
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 245
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 255
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 265
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 275
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 285
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 295
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 305
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 315
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 325
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 335
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 345
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 355
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 365
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 375
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 385
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 395
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 405
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 415
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 425
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 435
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 445
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 455
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 465
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 475
    {}, {}, {}, {}, {}, {}, {}, {}, {}, {},  // 485
    {}, {}, {}, {}, {},  // 495
    // Spare sounds: patches give them lumps by these names or rename them.
    {nullptr, "fre000", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 500
    {nullptr, "fre001", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 501
    {nullptr, "fre002", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 502
    {nullptr, "fre003", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 503
    {nullptr, "fre004", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 504
    {nullptr, "fre005", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 505
    {nullptr, "fre006", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 506
    {nullptr, "fre007", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 507
    {nullptr, "fre008", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 508
    {nullptr, "fre009", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 509
    {nullptr, "fre010", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 510
    {nullptr, "fre011", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 511
    {nullptr, "fre012", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 512
    {nullptr, "fre013", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 513
    {nullptr, "fre014", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 514
    {nullptr, "fre015", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 515
    {nullptr, "fre016", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 516
    {nullptr, "fre017", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 517
    {nullptr, "fre018", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 518
    {nullptr, "fre019", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 519
    {nullptr, "fre020", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 520
    {nullptr, "fre021", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 521
    {nullptr, "fre022", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 522
    {nullptr, "fre023", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 523
    {nullptr, "fre024", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 524
    {nullptr, "fre025", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 525
    {nullptr, "fre026", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 526
    {nullptr, "fre027", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 527
    {nullptr, "fre028", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 528
    {nullptr, "fre029", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 529
    {nullptr, "fre030", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 530
    {nullptr, "fre031", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 531
    {nullptr, "fre032", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 532
    {nullptr, "fre033", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 533
    {nullptr, "fre034", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 534
    {nullptr, "fre035", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 535
    {nullptr, "fre036", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 536
    {nullptr, "fre037", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 537
    {nullptr, "fre038", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 538
    {nullptr, "fre039", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 539
    {nullptr, "fre040", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 540
    {nullptr, "fre041", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 541
    {nullptr, "fre042", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 542
    {nullptr, "fre043", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 543
    {nullptr, "fre044", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 544
    {nullptr, "fre045", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 545
    {nullptr, "fre046", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 546
    {nullptr, "fre047", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 547
    {nullptr, "fre048", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 548
    {nullptr, "fre049", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 549
    {nullptr, "fre050", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 550
    {nullptr, "fre051", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 551
    {nullptr, "fre052", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 552
    {nullptr, "fre053", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 553
    {nullptr, "fre054", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 554
    {nullptr, "fre055", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 555
    {nullptr, "fre056", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 556
    {nullptr, "fre057", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 557
    {nullptr, "fre058", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 558
    {nullptr, "fre059", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 559
    {nullptr, "fre060", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 560
    {nullptr, "fre061", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 561
    {nullptr, "fre062", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 562
    {nullptr, "fre063", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 563
    {nullptr, "fre064", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 564
    {nullptr, "fre065", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 565
    {nullptr, "fre066", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 566
    {nullptr, "fre067", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 567
    {nullptr, "fre068", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 568
    {nullptr, "fre069", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 569
    {nullptr, "fre070", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 570
    {nullptr, "fre071", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 571
    {nullptr, "fre072", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 572
    {nullptr, "fre073", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 573
    {nullptr, "fre074", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 574
    {nullptr, "fre075", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 575
    {nullptr, "fre076", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 576
    {nullptr, "fre077", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 577
    {nullptr, "fre078", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 578
    {nullptr, "fre079", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 579
    {nullptr, "fre080", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 580
    {nullptr, "fre081", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 581
    {nullptr, "fre082", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 582
    {nullptr, "fre083", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 583
    {nullptr, "fre084", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 584
    {nullptr, "fre085", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 585
    {nullptr, "fre086", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 586
    {nullptr, "fre087", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 587
    {nullptr, "fre088", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 588
    {nullptr, "fre089", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 589
    {nullptr, "fre090", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 590
    {nullptr, "fre091", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 591
    {nullptr, "fre092", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 592
    {nullptr, "fre093", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 593
    {nullptr, "fre094", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 594
    {nullptr, "fre095", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 595
    {nullptr, "fre096", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 596
    {nullptr, "fre097", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 597
    {nullptr, "fre098", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 598
    {nullptr, "fre099", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 599
    {nullptr, "fre100", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 600
    {nullptr, "fre101", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 601
    {nullptr, "fre102", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 602
    {nullptr, "fre103", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 603
    {nullptr, "fre104", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 604
    {nullptr, "fre105", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 605
    {nullptr, "fre106", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 606
    {nullptr, "fre107", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 607
    {nullptr, "fre108", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 608
    {nullptr, "fre109", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 609
    {nullptr, "fre110", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 610
    {nullptr, "fre111", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 611
    {nullptr, "fre112", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 612
    {nullptr, "fre113", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 613
    {nullptr, "fre114", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 614
    {nullptr, "fre115", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 615
    {nullptr, "fre116", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 616
    {nullptr, "fre117", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 617
    {nullptr, "fre118", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 618
    {nullptr, "fre119", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 619
    {nullptr, "fre120", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 620
    {nullptr, "fre121", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 621
    {nullptr, "fre122", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 622
    {nullptr, "fre123", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 623
    {nullptr, "fre124", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 624
    {nullptr, "fre125", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 625
    {nullptr, "fre126", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 626
    {nullptr, "fre127", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 627
    {nullptr, "fre128", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 628
    {nullptr, "fre129", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 629
    {nullptr, "fre130", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 630
    {nullptr, "fre131", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 631
    {nullptr, "fre132", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 632
    {nullptr, "fre133", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 633
    {nullptr, "fre134", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 634
    {nullptr, "fre135", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 635
    {nullptr, "fre136", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 636
    {nullptr, "fre137", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 637
    {nullptr, "fre138", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 638
    {nullptr, "fre139", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 639
    {nullptr, "fre140", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 640
    {nullptr, "fre141", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 641
    {nullptr, "fre142", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 642
    {nullptr, "fre143", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 643
    {nullptr, "fre144", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 644
    {nullptr, "fre145", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 645
    {nullptr, "fre146", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 646
    {nullptr, "fre147", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 647
    {nullptr, "fre148", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 648
    {nullptr, "fre149", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 649
    {nullptr, "fre150", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 650
    {nullptr, "fre151", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 651
    {nullptr, "fre152", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 652
    {nullptr, "fre153", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 653
    {nullptr, "fre154", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 654
    {nullptr, "fre155", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 655
    {nullptr, "fre156", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 656
    {nullptr, "fre157", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 657
    {nullptr, "fre158", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 658
    {nullptr, "fre159", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 659
    {nullptr, "fre160", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 660
    {nullptr, "fre161", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 661
    {nullptr, "fre162", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 662
    {nullptr, "fre163", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 663
    {nullptr, "fre164", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 664
    {nullptr, "fre165", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 665
    {nullptr, "fre166", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 666
    {nullptr, "fre167", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 667
    {nullptr, "fre168", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 668
    {nullptr, "fre169", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 669
    {nullptr, "fre170", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 670
    {nullptr, "fre171", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 671
    {nullptr, "fre172", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 672
    {nullptr, "fre173", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 673
    {nullptr, "fre174", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 674
    {nullptr, "fre175", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 675
    {nullptr, "fre176", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 676
    {nullptr, "fre177", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 677
    {nullptr, "fre178", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 678
    {nullptr, "fre179", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 679
    {nullptr, "fre180", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 680
    {nullptr, "fre181", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 681
    {nullptr, "fre182", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 682
    {nullptr, "fre183", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 683
    {nullptr, "fre184", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 684
    {nullptr, "fre185", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 685
    {nullptr, "fre186", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 686
    {nullptr, "fre187", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 687
    {nullptr, "fre188", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 688
    {nullptr, "fre189", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 689
    {nullptr, "fre190", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 690
    {nullptr, "fre191", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 691
    {nullptr, "fre192", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 692
    {nullptr, "fre193", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 693
    {nullptr, "fre194", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 694
    {nullptr, "fre195", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 695
    {nullptr, "fre196", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 696
    {nullptr, "fre197", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 697
    {nullptr, "fre198", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 698
    {nullptr, "fre199", 127, nullptr, -1, -1, -1, -1, 0, nullptr},  // 699
};

// Fields: name, lump number, data, handle.
constinit music_t S_music[NUMMUSIC] = {
    {nullptr, 0, nullptr, nullptr},  // 0
    {"e1m1", 0, nullptr, nullptr},  // 1
    {"e1m2", 0, nullptr, nullptr},  // 2
    {"e1m3", 0, nullptr, nullptr},  // 3
    {"e1m4", 0, nullptr, nullptr},  // 4
    {"e1m5", 0, nullptr, nullptr},  // 5
    {"e1m6", 0, nullptr, nullptr},  // 6
    {"e1m7", 0, nullptr, nullptr},  // 7
    {"e1m8", 0, nullptr, nullptr},  // 8
    {"e1m9", 0, nullptr, nullptr},  // 9
    {"e2m1", 0, nullptr, nullptr},  // 10
    {"e2m2", 0, nullptr, nullptr},  // 11
    {"e2m3", 0, nullptr, nullptr},  // 12
    {"e2m4", 0, nullptr, nullptr},  // 13
    {"e2m5", 0, nullptr, nullptr},  // 14
    {"e2m6", 0, nullptr, nullptr},  // 15
    {"e2m7", 0, nullptr, nullptr},  // 16
    {"e2m8", 0, nullptr, nullptr},  // 17
    {"e2m9", 0, nullptr, nullptr},  // 18
    {"e3m1", 0, nullptr, nullptr},  // 19
    {"e3m2", 0, nullptr, nullptr},  // 20
    {"e3m3", 0, nullptr, nullptr},  // 21
    {"e3m4", 0, nullptr, nullptr},  // 22
    {"e3m5", 0, nullptr, nullptr},  // 23
    {"e3m6", 0, nullptr, nullptr},  // 24
    {"e3m7", 0, nullptr, nullptr},  // 25
    {"e3m8", 0, nullptr, nullptr},  // 26
    {"e3m9", 0, nullptr, nullptr},  // 27
    {"e4m1", 0, nullptr, nullptr},  // 28
    {"e4m2", 0, nullptr, nullptr},  // 29
    {"e4m3", 0, nullptr, nullptr},  // 30
    {"e4m4", 0, nullptr, nullptr},  // 31
    {"e4m5", 0, nullptr, nullptr},  // 32
    {"e4m6", 0, nullptr, nullptr},  // 33
    {"e4m7", 0, nullptr, nullptr},  // 34
    {"e4m8", 0, nullptr, nullptr},  // 35
    {"e4m9", 0, nullptr, nullptr},  // 36
    {"e5m1", 0, nullptr, nullptr},  // 37
    {"e5m2", 0, nullptr, nullptr},  // 38
    {"e5m3", 0, nullptr, nullptr},  // 39
    {"e5m4", 0, nullptr, nullptr},  // 40
    {"e5m5", 0, nullptr, nullptr},  // 41
    {"e5m6", 0, nullptr, nullptr},  // 42
    {"e5m7", 0, nullptr, nullptr},  // 43
    {"e5m8", 0, nullptr, nullptr},  // 44
    {"e5m9", 0, nullptr, nullptr},  // 45
    {"e6m1", 0, nullptr, nullptr},  // 46
    {"e6m2", 0, nullptr, nullptr},  // 47
    {"e6m3", 0, nullptr, nullptr},  // 48
    {"e6m4", 0, nullptr, nullptr},  // 49
    {"e6m5", 0, nullptr, nullptr},  // 50
    {"e6m6", 0, nullptr, nullptr},  // 51
    {"e6m7", 0, nullptr, nullptr},  // 52
    {"e6m8", 0, nullptr, nullptr},  // 53
    {"e6m9", 0, nullptr, nullptr},  // 54
    {"kovint", 0, nullptr, nullptr},  // 55
    {"kv2int", 0, nullptr, nullptr},  // 56
    {"inter", 0, nullptr, nullptr},  // 57
    {"intro", 0, nullptr, nullptr},  // 58
    {"bunny", 0, nullptr, nullptr},  // 59
    {"victor", 0, nullptr, nullptr},  // 60
    {"introa", 0, nullptr, nullptr},  // 61
    {"runnin", 0, nullptr, nullptr},  // 62
    {"stalks", 0, nullptr, nullptr},  // 63
    {"countd", 0, nullptr, nullptr},  // 64
    {"betwee", 0, nullptr, nullptr},  // 65
    {"zarn", 0, nullptr, nullptr},  // 66
    {"the_da", 0, nullptr, nullptr},  // 67
    {"zinth", 0, nullptr, nullptr},  // 68
    {"gwkblu", 0, nullptr, nullptr},  // 69
    {"in_cit", 0, nullptr, nullptr},  // 70
    {"dead", 0, nullptr, nullptr},  // 71
    {"stlks2", 0, nullptr, nullptr},  // 72
    {"theda2", 0, nullptr, nullptr},  // 73
    {"zarn2", 0, nullptr, nullptr},  // 74
    {"gwkbl2", 0, nullptr, nullptr},  // 75
    {"runni2", 0, nullptr, nullptr},  // 76
    {"dead2", 0, nullptr, nullptr},  // 77
    {"stlks3", 0, nullptr, nullptr},  // 78
    {"bolvek", 0, nullptr, nullptr},  // 79
    {"zinth2", 0, nullptr, nullptr},  // 80
    {"messag", 0, nullptr, nullptr},  // 81
    {"count2", 0, nullptr, nullptr},  // 82
    {"gwkbl3", 0, nullptr, nullptr},  // 83
    {"ampie", 0, nullptr, nullptr},  // 84
    {"theda3", 0, nullptr, nullptr},  // 85
    {"tolvar", 0, nullptr, nullptr},  // 86
    {"messg2", 0, nullptr, nullptr},  // 87
    {"bolve2", 0, nullptr, nullptr},  // 88
    {"tense", 0, nullptr, nullptr},  // 89
    {"zinth3", 0, nullptr, nullptr},  // 90
    {"openin", 0, nullptr, nullptr},  // 91
    {"evil", 0, nullptr, nullptr},  // 92
    {"ultima", 0, nullptr, nullptr},  // 93
    {"read_m", 0, nullptr, nullptr},  // 94
    {"zn2ttl", 0, nullptr, nullptr},  // 95
    {"zn2int", 0, nullptr, nullptr},  // 96
    {"qrb01", 0, nullptr, nullptr},  // 97
    {"qrb02", 0, nullptr, nullptr},  // 98
    {"qrb04", 0, nullptr, nullptr},  // 99
    {"qrb05", 0, nullptr, nullptr},  // 100
    {"qrb06", 0, nullptr, nullptr},  // 101
    {"qrb07", 0, nullptr, nullptr},  // 102
    {"qrb08", 0, nullptr, nullptr},  // 103
    {"qrb10", 0, nullptr, nullptr},  // 104
    {"qrb11", 0, nullptr, nullptr},  // 105
    {"qrb14", 0, nullptr, nullptr},  // 106
    {"qrb16", 0, nullptr, nullptr},  // 107
    {"qrb20", 0, nullptr, nullptr},  // 108
    {"qrb22", 0, nullptr, nullptr},  // 109
    {"qrb31", 0, nullptr, nullptr},  // 110
    {"qrbred", 0, nullptr, nullptr},  // 111
    {"qrbttl", 0, nullptr, nullptr},  // 112
    {nullptr, 0, nullptr, nullptr},  // 113
    {"musinfo", 0, nullptr, nullptr},  // 114
};
