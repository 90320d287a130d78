#include "turns/TeamLogic.h"

const uint32_t TeamLogic::u4PlayerRoutines[6][4] = {{1, 1, 1, 1}, {2, 3, 2, 1}, {3, 2, 1, 2},
                                                    {1, 2, 3, 2}, {2, 1, 2, 3}, {3, 3, 3, 3}};
