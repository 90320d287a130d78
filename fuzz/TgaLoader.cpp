// TGA files as the image cache hands them to the TGA loader: the whole file
// in a memory stream, decoded into an image. A loaded image then goes
// through the transparency analysis and the BMP writer, which must find its
// layout whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XCtrUnit.h"
#include "XS/BmpWriter.h"
#include "XS/XImage.h"
#include "XS/XSUnit.h"
#include "XS/XTgaLoader.h"

namespace {

bool IsListed(const ZymClass* c) {
  for (ZymClass* pHead :
       {ZymClassManager::GetFirstClass(), ZymClassManager::GetFirstUninitClass(), ZymClassManager::GetFirstInitClass()})
    for (ZymClass* p = pHead; p; p = p->GetNext())
      if (p == c) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  for (ZymClass* c :
       {XPalette_GetRegistrationClass(), XImage_GetRegistrationClass(), XTgaLoader_GetRegistrationClass()})
    if (!IsListed(c)) ZymClassManager::RegisterClass(c);
  if (ZymInitialize(0) < 0) std::abort();
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  ZymIfPtr<IXImageReader, &IID_IXImageReader> loader(ZymInternalCreateInstance(CLSID_XTgaLoader));
  if (!loader) std::abort();
  ZymPtr<XImage> image(ZymCreate<XImage>());
  ZymPtr<IXStream> stream(ZymCreateMemoryStream(const_cast<uint8_t*>(pData), (uint32_t)size));
  if (loader->Load(stream, image) < 0) {
    // A refused file leaves the new image as it was.
    if (image->GetWidth() != 0 || image->GetData().GetCount() != 0) std::abort();
    return 0;
  }
  XImageLevel level;
  if (!image->GetLevel(0, &level) || level.m_nWidth != image->GetWidth()) std::abort();
  if (image->AnalyzeTransparency() < 0) std::abort();
  // The loader's class and the analysis of its pixels agree.
  if (image->GetFormat() == kImageFormat_A8R8G8B8 && image->GetTransparencyMode() == kTransparencyModeOpaque)
    std::abort();
  ZymPtr<IXStream> out(ZymCreateMemoryStream(false));
  if (WriteBmp(image, out, false, 0) < 0) std::abort();
  return 0;
}
