// The interface identifiers of the XS unit, defined in one place for
// all of its interface headers.
#include "XS/IXBoundAction.h"
#include "XS/IXCalculateMipMapsAction.h"
#include "XS/IXCamera.h"
#include "XS/IXCloneAction.h"
#include "XS/IXCompareGraphsAction.h"
#include "XS/IXCullSortAction.h"
#include "XS/IXCustomizeTexturesAction.h"
#include "XS/IXDrawAction.h"
#include "XS/IXGatherSceneAction.h"
#include "XS/IXGraphFilter.h"
#include "XS/IXGraphFilterAction.h"
#include "XS/IXGraphFilterContext.h"
#include "XS/IXGraphSet.h"
#include "XS/IXImageReader.h"
#include "XS/IXInitTransparencyAction.h"
#include "XS/IXMultiIndexSetAction.h"
#include "XS/IXOptimizeAttributesAction.h"
#include "XS/IXOptimizeTexturesAction.h"
#include "XS/IXResourceManager.h"
#include "XS/IXResourceRequestHandler.h"
#include "XS/IXScene.h"
#include "XS/IXSearchAction.h"
#include "XS/IXSetShaderAttributeAction.h"
#include "XS/IXUpdateAction.h"
#include "XS/IXUpdateTransparencyAction.h"
#include "XS/IXVerifyAction.h"

ZYM_DEFINE_GUID(IID_IXBoundAction, 0x0AEE97D9, 0x741D, 0x4334, 0xAEC6, 0x4CF0E84F5584);
ZYM_DEFINE_GUID(IID_IXCalculateMipMapsAction, 0xD7DED0B8, 0x6D4F, 0x49D2, 0xA1FA, 0x7EF5A1341929);
ZYM_DEFINE_GUID(IID_IXCamera, 0xD4B4A153, 0x0890, 0x4A12, 0x9559, 0x2B81EA1C7568);
ZYM_DEFINE_GUID(IID_IXCloneAction, 0x8CC6BF2E, 0x5E40, 0x45C6, 0xB637, 0x750DC07C2238);
ZYM_DEFINE_GUID(IID_IXCompareGraphsAction, 0x10F312D6, 0x3ADF, 0x4B16, 0xA679, 0x685770BB4498);
ZYM_DEFINE_GUID(IID_IXCullSortAction, 0x84442241, 0x3EB2, 0x4CB1, 0x9984, 0x147FB3EC9F61);
ZYM_DEFINE_GUID(IID_IXCustomizeTexturesAction, 0x80E0CAF6, 0x8A54, 0x4F8B, 0x8F3B, 0x5CBD7C3A0C3D);
ZYM_DEFINE_GUID(IID_IXGatherSceneAction, 0x09477831, 0x4B77, 0x4056, 0x9278, 0x1BBC170A52BB);
ZYM_DEFINE_GUID(IID_IXGraphFilter, 0x54FC72D4, 0xDDD2, 0x4695, 0xB3DF, 0x8C1792719F7C);
ZYM_DEFINE_GUID(IID_IXGraphFilterAction, 0x8446E3C9, 0x42CE, 0x496E, 0xB82A, 0x7E993641188A);
ZYM_DEFINE_GUID(IID_IXGraphFilterContext, 0x102F8125, 0x3175, 0x4808, 0xB71D, 0x194849246091);
ZYM_DEFINE_GUID(IID_IXGraphSet, 0xF07018E1, 0x9D9D, 0x4E53, 0xAC03, 0x365332FAB281);
ZYM_DEFINE_GUID(IID_IXImageReader, 0x1B24593C, 0xEFA8, 0x423B, 0x9D87, 0x57C8008F6598);
ZYM_DEFINE_GUID(IID_IXInitTransparencyAction, 0xDB8421C4, 0xA171, 0x47C4, 0xB569, 0x80346ACE8281);
ZYM_DEFINE_GUID(IID_IXMultiIndexSetAction, 0xA4E3FADB, 0x1710, 0x4FC8, 0x9A2E, 0xD7945A96EB05);
ZYM_DEFINE_GUID(IID_IXOptimizeAttributesAction, 0x00FDB280, 0xC3A3, 0x4B25, 0xA1FA, 0x53AE952C94B3);
ZYM_DEFINE_GUID(IID_IXOptimizeTexturesAction, 0x519E20B1, 0xE9A2, 0x40E6, 0x94ED, 0x6F7704D40F40);
ZYM_DEFINE_GUID(IID_IXResourceManager, 0x2B9E6D70, 0x81C3, 0x4F25, 0xA6D4, 0x0E93C5B17A68);
ZYM_DEFINE_GUID(IID_IXResourceRequestHandler, 0x6FA3B2C1, 0x0D4E, 0x4B8A, 0x9E21, 0x5C7D3A18F402);
ZYM_DEFINE_GUID(IID_IXScene, 0xBFA60C26, 0xD5D4, 0x478F, 0xBEB1, 0xA3B40311CE1E);
ZYM_DEFINE_GUID(IID_IXSearchAction, 0xF5029E02, 0x6443, 0x44D3, 0x996E, 0xF6501D5C73F9);
ZYM_DEFINE_GUID(IID_IXSetShaderAttributeAction, 0x46F46E97, 0x7E88, 0x457D, 0xB0AE, 0x28E0D99D3577);
ZYM_DEFINE_GUID(IID_IXUpdateAction, 0x4D13C978, 0xDA00, 0x410F, 0xACD0, 0xFD3F9EF0FC7D);
ZYM_DEFINE_GUID(IID_IXUpdateTransparencyAction, 0x2EE12FDF, 0x97C9, 0x4305, 0x8E30, 0x1F71F461F9FD);
ZYM_DEFINE_GUID(IID_IXVerifyAction, 0xF08B66E7, 0xB25E, 0x42D8, 0xADBD, 0x66EEFFFB874C);
ZYM_DEFINE_GUID(IID_IXDrawAction, 0x45C3C918, 0x91B4, 0x4588, 0x8BFE, 0x3C4993774A21);
