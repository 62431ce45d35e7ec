// The game server that one engine of a network game runs. Only what the
// tic loop polls exists yet; no server can be started.
#pragma once

// True while a server runs in this process.
extern bool server_initialized;

// Polls the server once; nothing unless it runs.
void NET_SV_Run();
// Disconnects every client and stops the server.
void NET_SV_Shutdown();
