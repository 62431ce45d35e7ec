// Large long-lived blocks (the zone, frame buffers) mapped on their own and
// aligned to 2 MiB so that the kernel can back them with huge pages: one
// fault then brings in 2 MiB instead of 4 KiB. Where first touches of fresh
// pages are costly (virtual machines above all) this takes most of the
// start-up's page-fault time off; pages the block never touches cost
// nothing either way.
// Depends on: the POSIX memory-mapping calls.
#pragma once

#include <cstddef>

// The boundary M_AllocBig's blocks start on.
constexpr size_t M_BIG_ALIGN = size_t{2} << 20;

// A zero-filled block of at least bytes bytes on a 2 MiB boundary, or
// nullptr when the system has no room. Free it with M_FreeBig and the same
// size.
void *M_AllocBig(size_t bytes);

// Returns a block of M_AllocBig (nullptr is allowed).
void M_FreeBig(void *block, size_t bytes);
