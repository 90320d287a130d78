/*
 * Provides a test hook with an empty body, ignoring its argument.
 */
#include "screens/Fubaromaton.h"

void Fubaromaton::Test(TaskObject*) {}
