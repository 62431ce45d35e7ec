// The sky centre row and the per-sector sky check.
// Depends on: w_wad (lump look-up), r_data (flat and texture numbers).

#include "r_sky.h"

#include "r_data.h"
#include "w_wad.h"

fixed_t skytexturemid;

int have_remaster_sky;
int32_t skyflatnum_r1 = -1;
int32_t skyflatnum_r2 = -1;
int32_t skyflatnum_r3 = -1;
int32_t skytexture_r1;
int32_t skytexture_r2;
int32_t skytexture_r3;
int check_remaster_sky;

void R_InitSkyMap()
{
    if (check_remaster_sky)
    {
        return;
    }
    // The flat names are the re-release's own and are not replaceable.
    if (W_CheckNumForName("F_RSKY1") > 0 && W_CheckNumForName("F_RSKY2") > 0
        && W_CheckNumForName("F_RSKY3") > 0)
    {
        skyflatnum_r1 = R_FlatNumForName("F_RSKY1");
        skyflatnum_r2 = R_FlatNumForName("F_RSKY2");
        skyflatnum_r3 = R_FlatNumForName("F_RSKY3");
        skytexture_r1 = R_TextureNumForName("SKY1");
        skytexture_r2 = R_TextureNumForName("SKY2");
        skytexture_r3 = R_TextureNumForName("SKY3");
        have_remaster_sky = 1;
    }
    else
    {
        have_remaster_sky = 0;
    }
    check_remaster_sky = 1;
}
