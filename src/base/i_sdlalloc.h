// SDL's memory functions: blocks of a megabyte or more (window surfaces,
// software textures, the frames of the window) come from m_bigmem, on
// huge-page boundaries; smaller ones from the C library as before.
// Depends on: SDL2, m_bigmem.
#pragma once

// Hands SDL the functions above. Called first thing, before any SDL call;
// blocks SDL took earlier from the C library are still returned there.
void I_InstallSDLAllocator();
