/*
 * An empty hook: the task passed in is neither read nor kept.
 */
#include "screens/debug/Fubaromaton.h"

void Fubaromaton::Test(TaskObject*) {}
