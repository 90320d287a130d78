// The cosmetics store's team flags: the ten stock flags read from their
// files, and the avatar flags rendered off screen for the teams of a game.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "XBase/XBinaryObjectIn.h"
#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "XBase/XStaticStream.h"
#include "XRender/IXRenderManager.h"
#include "XS/IXCamera.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"
#include "data/TeamData.h"
#include "visuals/BaseMesh.h"
#include "visuals/Dizudive.h"
#include "visuals/RenderToTexture.h"

namespace {

constexpr const char* kFlagFile = "common:/Flags/Flag%u.flg";
constexpr const char* kAvatarMesh = "flimzo";

// The whole file; false (logged) when it does not open, is empty or too
// large, or does not read whole.
bool ReadWholeFile(const char* pPath, uint32_t maxSize, std::vector<uint8_t>& out) {
  XFile file;
  XStreamStats stats = {};
  if (ZYM_FAILED(file.Open(pPath, kXStreamRead)) || ZYM_FAILED(file.Stat(&stats))) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: cannot open %s\n", pPath);
    return false;
  }
  // The size is checked before the buffer is sized, so an oversized file never causes a large
  // allocation.
  if (stats.m_nSize == 0 || stats.m_nSize > maxSize) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: %s holds %u bytes (1 to %u read)\n", pPath, stats.m_nSize, maxSize);
    return false;
  }
  out.resize(stats.m_nSize);
  uint32_t done = 0;
  const ZRESULT r = file.Read(out.data(), stats.m_nSize, &done);
  // An end-of-stream result is accepted because the read asks for everything up to the end; the
  // byte count decides whether the file came in whole.
  if ((ZYM_FAILED(r) && r != ZYM_E_ENDOFSTREAM) || done != stats.m_nSize) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: cannot read %s\n", pPath);
    return false;
  }
  return true;
}

}  // namespace

ZymPtr<FlagData> Dizudive::ReadFlag(const uint8_t* pData, size_t size, const char* pWhat) {
  if (!pWhat) pWhat = "flag";
  // The upper limit also keeps the later cast of the size to 32 bits from losing anything.
  if (!pData || size == 0 || size > kMaxFlagFile) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: %s refused: %u bytes\n", pWhat, (unsigned)size);
    return nullptr;
  }
  // The reader only reads: the stream's buffer is the caller's, never
  // written through.
  ZymPtr<IXStream> pStream(ZymCreateStaticStream(const_cast<uint8_t*>(pData), (uint32_t)size));
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  IXSerializable* pRoot = nullptr;
  // The order of the tests matters: the reader is used only once both objects exist, and the root
  // is read only after the stream is attached.
  if (!pStream || !pReader || pReader->AttachStream(pStream) < 0 || pReader->ReadObject(&pRoot, nullptr) < 0 ||
      !pRoot) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: %s refused: not an object archive\n", pWhat);
    return nullptr;
  }
  ZymPtr<FlagData> pFlag;
  // pFlag must take its reference before the Release below, which gives back the one ReadObject
  // handed out; the other way round the object could be gone. A root of another class is released
  // and leaves pFlag null.
  if (pRoot->GetClass()->IsA(&FlagData::c_class)) pFlag = static_cast<FlagData*>(static_cast<XContainer*>(pRoot));
  pRoot->Release();
  if (!pFlag) g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: %s refused: its root is no flag\n", pWhat);
  return pFlag;
}

void Dizudive::LoadFlags() {
  // Flags become available in order: if number 4 fails, 0 to 3 stay and 4 onwards are null, even
  // where the later files are good.
  for (uint32_t n = 0; n < kNumFlags; ++n) {
    char path[64];
    std::snprintf(path, sizeof(path), kFlagFile, n);
    std::vector<uint8_t> bytes;
    ZymPtr<FlagData> pFlag;
    if (ReadWholeFile(path, kMaxFlagFile, bytes)) pFlag = ReadFlag(bytes.data(), bytes.size(), path);
    if (!pFlag) {
      // Loading stops here: this flag and the later ones are empty.
      for (uint32_t k = n; k < kNumFlags; ++k) m_Flags[k] = nullptr;
      return;
    }
    m_Flags[n] = pFlag;
  }
}

// Null stands both for a number out of range and for a flag that was not loaded, so callers have
// to test the result.
const FlagData* Dizudive::GetFlag(uint32_t n) const { return n < kNumFlags ? m_Flags[n].Get() : nullptr; }

// Lays the box image over the avatar in place; pAvatar must hold kAvatarSide rows of kAvatarSide
// pixels of 4 bytes each.
void Dizudive::FrameAvatar(uint8_t* pAvatar, const XImage* pBox) {
  if (!pAvatar || !pBox || pBox->GetFormat() != kImageFormat_A8R8G8B8) return;
  const uint32_t width = pBox->GetWidth();
  const uint32_t pitch = width * 4;
  if (!pitch) return;
  // The data's real length limits the rows as well, so a box with fewer pixels than its height
  // promises is not read past its end.
  const uint32_t rows = std::min<uint32_t>({kAvatarSide, pBox->GetHeight(), pBox->GetData().GetCount() / pitch});
  const uint32_t columns = std::min(kAvatarSide, width);
  const uint8_t* pBoxPixels = pBox->GetData().GetData();
  static const uint8_t kKey[4] = {255, 0, 255, 255};
  for (uint32_t y = 0; y < rows; ++y)
    for (uint32_t x = 0; x < columns; ++x) {
      const uint8_t* pFrom = pBoxPixels + y * pitch + x * 4;
      // Box pixels equal to the key in all four bytes let the avatar show through; the others
      // replace it. The two images have different row lengths, hence the separate offsets.
      if (std::memcmp(pFrom, kKey, 4) != 0) std::memcpy(pAvatar + y * kAvatarSide * 4 + x * 4, pFrom, 4);
    }
}

// Poses and dresses a temporary mesh in the avatar scene, renders it into an image and copies the
// pixels into a new flag. The team is touched only in the last step, so each early return leaves
// it with the flag it had.
void Dizudive::RenderTeamFlag(TeamData* pTeam) {
  IXRenderManager* pRender = ZymGetRenderManager();
  XGraphicalResourceManager* pGrm = ZymGetGrm();
  if (!pTeam || !pRender || !pGrm) return;
  const XRender::DisplaySettings* pSettings = pRender->GetDisplaySettings();
  IXCamera* pCamera = pRender->GetSceneCamera(kAvatarScene);
  if (!pSettings || !pCamera) return;
  const float w = (float)pSettings->m_nWidth, h = (float)pSettings->m_nHeight;
  // The avatar is read from the window's lower-left 64 x 64 pixels.
  if (pSettings->m_nWidth < kAvatarSide || pSettings->m_nHeight < kAvatarSide) {
    g_PlobsVAZ_LogContext.Warning().PrintF("Dizudive: a window of %u x %u is too small for a team's avatar\n",
                                           pSettings->m_nWidth, pSettings->m_nHeight);
    return;
  }

  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  if (!pImage) return;
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth((uint16_t)kAvatarSide);
  pImage->SetHeight((uint16_t)kAvatarSide);
  pImage->SetMipLevels(1);
  if (pImage->Initialize() != ZYM_OK) return;

  const XFrustum& f = pCamera->GetFrustum();
  const float x0 = f.Left, x1 = f.Right, y0 = f.Bottom, y1 = f.Top;
  ZymPtr<BaseMesh> pMesh(ZymCreate<BaseMesh>());
  if (!pMesh) return;
  pMesh->Initialize();
  pMesh->InitialiseMesh(kAvatarMesh);
  pMesh->CreateMesh(kAvatarScene);
  if (XMeshInstance* pInstance = pMesh->m_pMesh.Get()) {
    pInstance->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, false);
    // Turns window pixels into camera units: 32 pixels is half the avatar's side, scaled by the
    // frustum's span. With a window 1024 wide and a span from 0 to 480, that is 15 units, and the
    // factor 0.9 makes it 13.5.
    pInstance->SetPosition(XVector3{x0 + (32.0f / w) * (x1 - x0) * 0.9f, y0 + (32.0f / h) * (y1 - y0) * 0.33333f, 0.0f},
                           false);
    // The scale follows units per pixel, so the mesh covers the same number of pixels in any
    // window. With a span of 480, a width of 1024 gives 3.2 and a width of 2048 gives 1.6.
    pInstance->SetScale(XVector3{1024.0f / w * 3.2f * (x1 - x0) / 480.0f, 768.0f / h * 3.2f * (y1 - y0) / 360.0f, 0.0f},
                        false);
    pInstance->SetVisibility(true);
    pMesh->PlayAnim((uint32_t)pMesh->GetAnimID("Base"), 1.0f, false, false, 0.0f, false);
  }
  SetRuvaPlobHatAndSkin(pTeam->GetHelmet(), pTeam->GetSkin(), 1, pMesh.Get(), false, false);

  // Only the avatar's scenes are drawn into the frame that is read; the
  // game's own frame is not swapped meanwhile.
  const bool bSwap = pRender->GetSwapBuffers();
  // The scene range and the swap setting are saved before they are changed, because the game's own
  // rendering depends on getting them back.
  const unsigned char first = pGrm->GetFirstRenderedScene(), last = pGrm->GetLastRenderedScene();
  pRender->SetSwapBuffers(false);
  pGrm->SetSceneRenderRange(kAvatarScene, kAvatarLastScene);
  const ZRESULT rendered = RenderToTexture().Render(pImage.Get());
  // The range is restored before RenderFrame so that the game's scenes are drawn over the avatar
  // while swapping is still off; only then does the swap setting return. The render result is
  // judged after all this, so a failure cannot leave the renderer set up for the avatar.
  pGrm->SetSceneRenderRange(first, last);
  pRender->RenderFrame(0);
  pRender->SetSwapBuffers(bSwap);
  pMesh->DestroyMesh();

  // The length test guards the copy below, which reads kAvatarBytes from the image.
  if (rendered != ZYM_OK || pImage->GetData().GetCount() < kAvatarBytes) return;
  ZymPtr<FlagData> pFlag(ZymCreate<FlagData>());
  if (!pFlag) return;
  pFlag->SetType(kAvatarFlagType);
  uint8_t* pData = pFlag->m_Data.Edit(kAvatarBytes);
  if (!pData) return;
  std::memcpy(pData, pImage->GetData().GetData(), kAvatarBytes);
  // The frame is optional: without the box resource, or with one that is no bitmap, the avatar is
  // stored unframed.
  if (XBitmapDescriptor* pBox = dynamic_cast<XBitmapDescriptor*>(GRM::GetResourceDescriptor(kAvatarBox)))
    FrameAvatar(pData, pBox->GetImage());
  pTeam->SetFlagData(pFlag.Get());
}

void Dizudive::FannyFlag(ZymPtr<FlagData> pFlag, XColor4ub*, ZymPtr<XSpriteSetInstance> pSprite) {
  if (!pSprite || pSprite->GetNumSprites() == 0) return;
  // Only the presence of a flag counts here: sprite 0 is shown for a flag and hidden for null,
  // while its picture and the other sprites stay as they are.
  if (uint8_t* pVisible = pSprite->EditSpriteVisibilities()) pVisible[0] = pFlag ? 1 : 0;
}
