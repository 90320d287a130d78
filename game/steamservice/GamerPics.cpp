/*
 * Gives the static array of kCount references its one definition.
 */
#include "steamservice/GamerPics.h"

#include "XBase/ZymBase.h"

ZymPtr<IUnknown> GamerPics::m_GamerPics[GamerPics::kCount];
