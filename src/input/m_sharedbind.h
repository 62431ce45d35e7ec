// The configuration rows of the shared layer's settings that both engines
// use, bound in one place (see m_sharedbind.cpp for the groups).
// Depends on: the configuration binder.
#pragma once

// Binds every shared setting row to its variable; each engine calls it
// from its own binding function, before the configuration file is read.
void M_BindSharedSettings();
