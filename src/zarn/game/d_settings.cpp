// Settings that no single module owns (several read them), with their
// built-in values.
// Depends on: nothing.

#include "d_settings.h"

int gp_default_skill = 2;

int dp_level_brightness = 0;
int vis_translucency = 0;
int vis_sprite_light = 0;
int vis_sprite_shadows = 0;
int vis_improved_fuzz = 0;
int vis_invul_sky = 0;
int vis_linear_sky = 0;
int vis_flip_corpses = 0;
int aud_exit_sounds = 0;

// Static texts; the configuration replaces the pointers and never frees.
static char macro0[] = "No";
static char macro1[] = "I'm ready to kick butt!";
static char macro2[] = "I'm OK.";
static char macro3[] = "I'm not looking too good!";
static char macro4[] = "Help!";
static char macro5[] = "You suck!";
static char macro6[] = "Next time, scumbag...";
static char macro7[] = "Come here!";
static char macro8[] = "I'll take care of it.";
static char macro9[] = "Yes";
char *chat_macros[NUM_CHAT_MACROS] = {macro0, macro1, macro2, macro3, macro4,
                                      macro5, macro6, macro7, macro8, macro9};
