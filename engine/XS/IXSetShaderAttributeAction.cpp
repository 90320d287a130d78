/*
 * Supplies the identifier value that the shader attribute action's header declares.
 */
#include "XS/IXSetShaderAttributeAction.h"

ZYM_DEFINE_GUID(IID_IXSetShaderAttributeAction, 0x46F46E97, 0x7E88, 0x457D, 0xB0AE, 0x28E0D99D3577);
