// Zarn start-up and main loop.
#pragma once

// The Zarn game's start-up; never returns.
[[noreturn]] void D_ZarnMain();
