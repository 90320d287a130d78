// The allocation counter of the scene-graph tests, built into this program
// too: it replaces the C library's allocation entry points, so exactly one
// copy may be linked into each test program.
#include "engine/XS/AllocationCounter.cpp"
