// Do-nothing definitions of the action routines whose behaviour is not
// built yet, so that the game tables link. Each routine's real definition
// replaces its line here.
// Depends on: the action declarations.

#include "p_action.h"

// The parameters are unnamed: a stub uses none of them.
