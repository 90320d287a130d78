/*
 * Defines the single shared hook table; its entries all start null.
 */
#include "data/RuvaGolfHooks.h"

RuvaGolfHooks g_RuvaGolfHooks;
