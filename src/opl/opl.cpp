// The OPL interface: driver choice, chip detection, paced register writes,
// the register start-up sequence and the wrappers around the current
// driver. See opl.h.
// Depends on: opl_sdl (the built-in driver), SDL (timed wait).

#include "opl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "opl_sdl.h"

uint32_t opl_sample_rate = 22050;

static const opl_driver_t *const builtin_drivers[] = {&opl_sdl_driver, nullptr};
static const opl_driver_t *const *drivers = builtin_drivers;

static const opl_driver_t *driver = nullptr;

// True from a driver's start until detection has passed: register writes
// are then paced with status reads only.
static bool init_stage_reg_writes = false;

// How long the detection waits for the audio thread before it gives up.
static constexpr uint32_t WAIT_TIMEOUT_MS = 2000;

void OPL_SetSampleRate(uint32_t rate)
{
    opl_sample_rate = rate;
}

void OPL_SetDriverList(const opl_driver_t *const *list)
{
    drivers = list != nullptr ? list : builtin_drivers;
}

opl_init_result_t OPL_InitDriver(const opl_driver_t *candidate, uint32_t port_base)
{
    if (!candidate->Init(port_base))
    {
        return OPL_INIT_NONE;
    }
    driver = candidate;
    init_stage_reg_writes = true;

    // Twice, as a real card may answer the first probe wrongly.
    const opl_init_result_t first = OPL_Detect();
    const opl_init_result_t second = OPL_Detect();
    if (first != OPL_INIT_NONE && second != OPL_INIT_NONE)
    {
        init_stage_reg_writes = false;
        printf("OPL_Init: Using driver '%s'.\n", candidate->name);
        return second;
    }

    printf("OPL_Init: No OPL detected using '%s' driver.\n", candidate->name);
    candidate->Shutdown();
    driver = nullptr;
    return OPL_INIT_NONE;
}

opl_init_result_t OPL_Init(uint32_t port_base)
{
    opl_init_result_t result = OPL_INIT_NONE;
    const char *name = getenv("OPL_DRIVER");
    if (name != nullptr)
    {
        const opl_driver_t *found = nullptr;
        for (int i = 0; drivers[i] != nullptr; ++i)
        {
            if (strcmp(drivers[i]->name, name) == 0)
            {
                found = drivers[i];
                break;
            }
        }
        if (found == nullptr)
        {
            printf("OPL_Init: unknown driver: '%s'.\n", name);
        }
        else
        {
            result = OPL_InitDriver(found, port_base);
            if (result == OPL_INIT_NONE)
            {
                printf("OPL_Init: Failed to initialize driver: '%s'.\n", name);
            }
        }
    }
    else
    {
        for (int i = 0; drivers[i] != nullptr && result == OPL_INIT_NONE; ++i)
        {
            result = OPL_InitDriver(drivers[i], port_base);
        }
        if (result == OPL_INIT_NONE)
        {
            printf("OPL_Init: Failed to find a working driver.\n");
        }
    }

    if (result == OPL_INIT_NONE)
    {
        printf("Dude.  The Adlib isn't responding.\n");
    }
    return result;
}

void OPL_Shutdown()
{
    if (driver != nullptr)
    {
        driver->Shutdown();
        driver = nullptr;
    }
}

// ---- Wrappers ----

uint32_t OPL_ReadPort(opl_port_t port)
{
    return driver != nullptr ? driver->PortRead(port) : 0;
}

void OPL_WritePort(opl_port_t port, uint32_t value)
{
    if (driver != nullptr)
    {
        driver->PortWrite(port, value);
    }
}

void OPL_SetCallback(uint64_t us, opl_callback_t callback, void *data)
{
    if (driver != nullptr)
    {
        driver->SetCallback(us, callback, data);
    }
}

void OPL_ClearCallbacks()
{
    if (driver != nullptr)
    {
        driver->ClearCallbacks();
    }
}

void OPL_Lock()
{
    if (driver != nullptr)
    {
        driver->Lock();
    }
}

void OPL_Unlock()
{
    if (driver != nullptr)
    {
        driver->Unlock();
    }
}

void OPL_SetPaused(int paused)
{
    if (driver != nullptr)
    {
        driver->SetPaused(paused);
    }
}

void OPL_AdjustCallbacks(float factor)
{
    if (driver != nullptr)
    {
        driver->AdjustCallbacks(factor);
    }
}

// ---- Timed wait ----

struct delay_data_t
{
    SDL_mutex *mutex;
    SDL_cond *cond;
    bool finished;
};

static void DelayCallback(void *data)
{
    auto *delay = static_cast<delay_data_t *>(data);
    SDL_LockMutex(delay->mutex);
    delay->finished = true;
    SDL_CondSignal(delay->cond);
    SDL_UnlockMutex(delay->mutex);
}

bool OPL_WaitGenerated(uint64_t us)
{
    if (driver == nullptr)
    {
        return false;
    }
    delay_data_t delay = {SDL_CreateMutex(), SDL_CreateCond(), false};
    if (delay.mutex == nullptr || delay.cond == nullptr)
    {
        SDL_DestroyCond(delay.cond);
        SDL_DestroyMutex(delay.mutex);
        return false;
    }

    OPL_SetCallback(us, DelayCallback, &delay);
    // Detection runs on a silent chip: its audio can be made now rather
    // than waited for, which may take a whole buffer period of the device.
    if (driver->GenerateSilence != nullptr)
    {
        driver->GenerateSilence(us);
    }

    // Without a running audio thread the callback never comes: give up
    // after a while rather than hang the start-up.
    const uint64_t deadline = SDL_GetTicks64() + WAIT_TIMEOUT_MS;
    SDL_LockMutex(delay.mutex);
    while (!delay.finished)
    {
        const uint64_t now = SDL_GetTicks64();
        if (now >= deadline)
        {
            break;
        }
        SDL_CondWaitTimeout(delay.cond, delay.mutex, static_cast<Uint32>(deadline - now));
    }
    const bool finished = delay.finished;
    SDL_UnlockMutex(delay.mutex);

    if (!finished)
    {
        // The callback still refers to the local record: take it out of the
        // queue before the record goes. Nothing else is queued during
        // detection. The driver lock keeps a running callback from
        // finishing half-way through the clearing.
        OPL_Lock();
        OPL_ClearCallbacks();
        OPL_Unlock();
    }
    SDL_DestroyCond(delay.cond);
    SDL_DestroyMutex(delay.mutex);
    return finished;
}

// ---- Chip access ----

void OPL_WriteRegister(uint32_t reg, uint32_t value)
{
    OPL_WritePort((reg & 0x100) ? OPL_REGISTER_PORT_OPL3 : OPL_REGISTER_PORT, reg);
    if (driver != nullptr && driver->unpaced)
    {
        OPL_WritePort(OPL_DATA_PORT, value);
        return;
    }

    // A real chip needs time between the register and the data write, and
    // after the data write; port reads are how the classic driver waits.
    const opl_port_t pacing = init_stage_reg_writes ? OPL_REGISTER_PORT : OPL_DATA_PORT;
    for (int i = 0; i < 6; ++i)
    {
        OPL_ReadPort(pacing);
    }
    OPL_WritePort(OPL_DATA_PORT, value);
    for (int i = 0; i < 24; ++i)
    {
        OPL_ReadPort(OPL_REGISTER_PORT);
    }
}

opl_init_result_t OPL_Detect()
{
    // Reset both timers and their flags.
    OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x60);
    OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x80);
    const uint32_t status1 = OPL_ReadPort(OPL_REGISTER_PORT);

    // Timer 1 from 0xFF expires after one 80-microsecond count.
    OPL_WriteRegister(OPL_REG_TIMER1, 0xFF);
    OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x21);
    for (int i = 0; i < 200; ++i)
    {
        OPL_ReadPort(OPL_REGISTER_PORT);
    }
    if (!OPL_WaitGenerated(1000))
    {
        fprintf(stderr, "OPL_Detect: no audio was generated; no OPL.\n");
        OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x60);
        OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x80);
        return OPL_INIT_NONE;
    }

    const uint32_t status2 = OPL_ReadPort(OPL_REGISTER_PORT);
    OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x60);
    OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x80);

    if ((status1 & 0xE0) != 0 || (status2 & 0xE0) != 0xC0)
    {
        return OPL_INIT_NONE;
    }
    // An OPL3 reads 0 here, an OPL2 its status.
    return OPL_ReadPort(OPL_REGISTER_PORT) == 0 ? OPL_INIT_OPL3 : OPL_INIT_OPL2;
}

static void WriteRange(uint32_t first, uint32_t last, uint32_t value)
{
    for (uint32_t r = first; r <= last; ++r)
    {
        OPL_WriteRegister(r, value);
    }
}

void OPL_ResetChipRegisters(bool opl3)
{
    WriteRange(0x40, 0x55, 0x3F);  // every operator silent
    WriteRange(0x60, 0xF5, 0x00);
    WriteRange(0x01, 0x3F, 0x00);
    OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x60);
    OPL_WriteRegister(OPL_REG_TIMER_CTRL, 0x80);
    OPL_WriteRegister(OPL_REG_WAVEFORM_ENABLE, 0x20);

    if (opl3)
    {
        OPL_WriteRegister(OPL_REG_NEW, 0x01);
        WriteRange(0x140, 0x155, 0x3F);
        WriteRange(0x160, 0x1F5, 0x00);
        WriteRange(0x101, 0x13F, 0x00);  // this clears 0x105 again
        OPL_WriteRegister(OPL_REG_FM_MODE, 0x40);
        OPL_WriteRegister(OPL_REG_NEW, 0x01);
    }
    else
    {
        OPL_WriteRegister(OPL_REG_FM_MODE, 0x40);
    }
}
