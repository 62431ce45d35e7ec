// PC speaker tones: driver choice and the shared settings. See pcsound.h.
// Depends on: the SDL driver (pcsound_sdl.cpp).

#include "pcsound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

pcsound_driver_t *pcsound_driver = nullptr;
int pcsound_sample_rate = 44100;
std::atomic<int> pcsound_volume{127};

bool PCSound_Init(pcsound_callback_func callback)
{
    if (pcsound_driver != nullptr)
    {
        return true;
    }

    const char *name = getenv("PCSOUND_DRIVER");
    if (name != nullptr)
    {
        // Only one driver exists; any other name starts none.
        if (strcmp(name, pcsound_sdl_driver.name) == 0)
        {
            if (pcsound_sdl_driver.Init(callback))
            {
                pcsound_driver = &pcsound_sdl_driver;
            }
            else
            {
                fprintf(stderr, "Failed to initialize PC sound driver: %s\n", name);
            }
        }
    }
    else if (pcsound_sdl_driver.Init(callback))
    {
        pcsound_driver = &pcsound_sdl_driver;
    }

    if (pcsound_driver == nullptr)
    {
        fprintf(stderr, "Failed to find a working PC sound driver.\n");
        return false;
    }
    printf("Using PC sound driver: '%s'.\n", pcsound_driver->name);
    return true;
}

void PCSound_Shutdown()
{
    if (pcsound_driver != nullptr)
    {
        pcsound_driver->Shutdown();
        pcsound_driver = nullptr;
    }
}
