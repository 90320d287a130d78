// TGA files as the image cache hands them to the TGA loader: the whole file
// in a memory stream, decoded into an image. A loaded image then goes
// through the transparency analysis and the BMP writer, which must find its
// layout whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XCtrUnit.h"
#include "XS/BmpWriter.h"
#include "XS/XImage.h"
#include "XS/XSUnit.h"
#include "XS/XTgaLoader.h"

namespace TgaLoaderFuzz {

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  Fuzz::RegisterClassesOnce(
      {XPalette_GetRegistrationClass(), XImage_GetRegistrationClass(), XTgaLoader_GetRegistrationClass()});
  Fuzz::StartEngine(Fuzz::ClassInit::kAll);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  ZymIfPtr<IXImageReader, &IID_IXImageReader> loader(ZymInternalCreateInstance(CLSID_XTgaLoader));
  if (!loader) std::abort();
  ZymPtr<XImage> image(ZymCreate<XImage>());
  ZymPtr<IXStream> stream = Fuzz::MemoryStreamOver(pData, size);
  const bool bLoaded = loader->Load(stream, image) >= 0;
  Fuzz::CountTaken(bLoaded);
  if (!bLoaded) {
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

}  // namespace TgaLoaderFuzz

ZYM_FUZZ_TARGET(TgaLoader, TgaLoaderFuzz::TestOneInput, TgaLoaderFuzz::Initialize);
