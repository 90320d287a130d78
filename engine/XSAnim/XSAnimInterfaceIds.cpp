// The interface identifiers of the XSAnim unit, defined in one place for
// all of its interface headers.
#include "XSAnim/IXAnimClipLibrary.h"
#include "XSAnim/IXAnimInstance.h"
#include "XSAnim/IXAnimScheduler.h"
#include "XSAnim/IXPaperClipInstance.h"

ZYM_DEFINE_GUID(IID_IXAnimClipLibrary, 0x1F9DAEF1, 0x54B4, 0x4B89, 0x9C32, 0x3201689FC0C9);
ZYM_DEFINE_GUID(IID_IXAnimInstance, 0x714D905E, 0xBDB7, 0x4C0D, 0xB7DE, 0xD1E9E46292BA);
ZYM_DEFINE_GUID(IID_IXAnimScheduler, 0x970AD78B, 0xF0B3, 0x43EF, 0x9219, 0xB51079AA856C);
ZYM_DEFINE_GUID(IID_IXPaperClipInstance, 0x91F4F400, 0xCE40, 0x4A1E, 0x9D30, 0x6AE623263EE3);
