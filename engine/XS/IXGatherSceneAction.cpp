/*
 * Defines the interface identifier that the header declares for the scene gathering.
 */
#include "XS/IXGatherSceneAction.h"

ZYM_DEFINE_GUID(IID_IXGatherSceneAction, 0x09477831, 0x4B77, 0x4056, 0x9278, 0x1BBC170A52BB);
