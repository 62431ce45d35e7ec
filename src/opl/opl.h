// The OPL interface: an OPL chip reached through the ports of a sound card
// (a register port, a data port and the register port of the OPL3's second
// array) plus timer callbacks that run at chosen moments of the music. The
// OPL music player uses only this interface. A driver is a record of
// operations; OPL_Init picks one by name or the first that starts, runs the
// chip detection on it, and the wrappers below call its slots (doing
// nothing while no driver runs).
// Depends on: opl_sdl (the only driver), SDL (mutex and condition variable
// of the timed wait).
#pragma once

#include <cstdint>

enum opl_port_t : uint32_t
{
    OPL_REGISTER_PORT = 0,
    OPL_DATA_PORT = 1,
    OPL_REGISTER_PORT_OPL3 = 2,
};

enum opl_init_result_t : int32_t
{
    OPL_INIT_NONE = 0,
    OPL_INIT_OPL2 = 1,
    OPL_INIT_OPL3 = 2,
};

// Registers the interface itself knows.
constexpr uint32_t OPL_REG_WAVEFORM_ENABLE = 0x01;
constexpr uint32_t OPL_REG_TIMER1 = 0x02;
constexpr uint32_t OPL_REG_TIMER2 = 0x03;
constexpr uint32_t OPL_REG_TIMER_CTRL = 0x04;
constexpr uint32_t OPL_REG_FM_MODE = 0x08;
constexpr uint32_t OPL_REG_NEW = 0x105;

using opl_callback_t = void (*)(void *data);

struct opl_driver_t
{
    const char *name;
    bool (*Init)(uint32_t port_base);
    void (*Shutdown)();
    uint32_t (*PortRead)(opl_port_t port);
    void (*PortWrite)(opl_port_t port, uint32_t value);
    void (*SetCallback)(uint64_t us, opl_callback_t callback, void *data);
    void (*ClearCallbacks)();
    void (*Lock)();
    void (*Unlock)();
    void (*SetPaused)(int paused);
    void (*AdjustCallbacks)(float factor);
    // Optional (may be null): generates us microseconds of audio at once on
    // the calling thread, running the callbacks that fall due, while the
    // chip has had no write since its start (its output is then silence
    // and nothing is lost by not mixing it); false when it cannot.
    bool (*GenerateSilence)(uint64_t us);
    // True for a chip whose status reads have no effect and whose writes
    // take effect at once (an emulated one): register writes then skip the
    // status reads that pace a real chip.
    bool unpaced;
};

// Output rate the SDL driver asks of the mixer when it opens it.
void OPL_SetSampleRate(uint32_t rate);
extern uint32_t opl_sample_rate;

// Starts a driver ("OPL_DRIVER" names it, else the first that works) and
// detects the chip: OPL_INIT_NONE, OPL_INIT_OPL2 or OPL_INIT_OPL3.
opl_init_result_t OPL_Init(uint32_t port_base);
void OPL_Shutdown();
// Starts one driver and detects the chip on it; the driver stays current
// only when a chip is found.
opl_init_result_t OPL_InitDriver(const opl_driver_t *driver, uint32_t port_base);
// The drivers OPL_Init chooses from, ending in null (tests put their own
// there); null restores the built-in list.
void OPL_SetDriverList(const opl_driver_t *const *drivers);

// One register write (0x100 and up: the second array), with the port
// reads that pace a real chip.
void OPL_WriteRegister(uint32_t reg, uint32_t value);
// Timer-based chip detection on the current driver.
opl_init_result_t OPL_Detect();
// The start-up register sequence that silences every operator.
void OPL_ResetChipRegisters(bool opl3);

uint32_t OPL_ReadPort(opl_port_t port);
void OPL_WritePort(opl_port_t port, uint32_t value);
void OPL_SetCallback(uint64_t us, opl_callback_t callback, void *data);
void OPL_ClearCallbacks();
// Keeps timer callbacks from running (they run holding this lock).
void OPL_Lock();
void OPL_Unlock();
void OPL_SetPaused(int paused);
void OPL_AdjustCallbacks(float factor);
// Waits until the driver has generated us microseconds of audio; false
// when that did not happen within a few seconds (no audio is running). A
// driver that can generate the audio of its still silent chip at once
// does so, instead of the wait for its audio thread.
bool OPL_WaitGenerated(uint64_t us);
