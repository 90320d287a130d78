/*
 * Runs the splash logo as a small state machine over one mesh instance. Initialize creates it
 * hidden, ShowSplashScreen places it and starts "In", and GraphicUpdate watches that clip and
 * switches to the "Idle" loop. The two flags and m_uClip carry the state between these calls, and
 * both showing and hiding reset the flags so that the next show begins afresh. If the instance is
 * missing, the show and hide calls do nothing.
 */
#include "backdrop/FrontendBackground.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/BlurMan.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/api/IFrontEnd.h"
#include "shell/api/IApplication.h"
#include "tasks/SafeArea.h"

ZYM_DEFINE_CLASS_FULL(FrontendBackground, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9C4E27B3,
                      0xD15A, 0x4E08, 0xA6F2, 0x8B30D5C91E47);
ZYM_INTERFACE_MAP(FrontendBackground, ZYM_INTERFACE(IXSerializable));

FrontendBackground* FrontendBackground::c_pTheInstance = nullptr;
const XVector3 FrontendBackground::kvSplashOffset{240.0f, 130.0f, 0.0f};
const XVector3 FrontendBackground::kvSplashScale{26.0f, 26.0f, 1.0f};

FrontendBackground::FrontendBackground() { c_pTheInstance = this; }

FrontendBackground::~FrontendBackground() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// The cast is valid only for a mesh resource, hence the type check; for other types the logo can
// still be shown, but no clip is played.
XMeshInstance* FrontendBackground::SplashMesh() const {
  IXResourceInstance* pSplash = m_pSplash.Get();
  if (!pSplash || pSplash->GetResourceType() != kResourceDescriptorType_Mesh) return nullptr;
  return static_cast<XMeshInstance*>(pSplash);
}

bool FrontendBackground::IsSplashVisible() const { return m_pSplash && m_pSplash->GetVisibility(); }

void FrontendBackground::Initialize() {
  BaseEntity::Initialize();
  m_pSplash = nullptr;
  const char* pName = "Logo";
  if (ZYM_FAILED(GRM::CreateInstance(pName, m_pSplash, kSplashScene, false)) || !m_pSplash) {
    g_PlobsVAZ_LogContext.Error().PrintF("FrontendBackground: no instance of \"Logo\"; the splash logo is not shown\n");
    m_pSplash = nullptr;
  }
  if (m_pSplash) m_pSplash->SetVisibility(false);
  m_bFirstFrameDone = false;
  m_bIdleStarted = false;
}

void FrontendBackground::ShowSplashScreen() {
  if (!m_pSplash) return;
  // The start and end calls must stay paired, so the early return comes before the first of them.
  SafeAreaStart();
  m_bFirstFrameDone = false;
  m_bIdleStarted = false;
  m_pSplash->SetVisibility(true);
  const XVector3 left = g_FrontEnd->GetStageLeft();
  const XVector3 centre = g_FrontEnd->GetStageCentre();
  // The offset is moved by the vector from the stage centre to its left edge: with the edge 50
  // units left of the centre, x becomes 240 - 50 = 190.
  m_pSplash->SetPosition(XVector3{kvSplashOffset.x + left.x - centre.x, kvSplashOffset.y + left.y - centre.y,
                                  kvSplashOffset.z + left.z - centre.z},
                         false);
  m_pSplash->SetScale(kvSplashScale, false);
  // Cleared before PlayAnim, so a failed "In" leaves the no-clip value, which GraphicUpdate takes
  // as finished.
  m_uClip = 0xFFFFFFFFu;
  if (XMeshInstance* pMesh = SplashMesh()) {
    unsigned int id = 0xFFFFFFFFu;
    if (ZYM_SUCCEEDED(pMesh->PlayAnim("In", id, 1.0f, 0.0f, 0.0f, false, false))) m_uClip = id;
  }
  SafeAreaEnd();
}

void FrontendBackground::ShowLogo() {
  if (m_pSplash && !IsSplashVisible()) ShowSplashScreen();
}

void FrontendBackground::HideLogo() {
  if (!IsSplashVisible()) return;
  SafeAreaStart();
  m_bFirstFrameDone = false;
  m_bIdleStarted = false;
  m_pSplash->SetVisibility(false);
  // Reached only when a visible logo is being hidden; with the logo already hidden, slot 1 is left
  // as it is.
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->DestroyBlurEffect(1);
  SafeAreaEnd();
}

void FrontendBackground::ShowBackground() {}

int32_t FrontendBackground::GraphicUpdate(uint32_t) {
  if (!IsSplashVisible()) return 0;
  // The first frame of a show only sets the flag, so the clip is queried from the second frame on.
  if (!m_bFirstFrameDone) {
    m_bFirstFrameDone = true;
    return 0;
  }
  if (m_bIdleStarted) return 0;
  XMeshInstance* pMesh = SplashMesh();
  // Without an "In" clip the logo goes straight to its idle loop.
  if (pMesh && (m_uClip == 0xFFFFFFFFu || pMesh->QueryAnimComplete(m_uClip))) {
    // Set before PlayAnim, so a failed "Idle" is not tried again every frame.
    m_bIdleStarted = true;
    unsigned int id = 0xFFFFFFFFu;
    if (ZYM_SUCCEEDED(pMesh->PlayAnim("Idle", id, 1.0f, 0.0f, 0.0f, true, false))) m_uClip = id;
  }
  return 0;
}

int32_t FrontendBackground::LogicUpdate(uint32_t time) {
  BaseEntity::LogicUpdate(time);
  g_App->HideHudCam(false);
  return 16;
}

int32_t FrontendBackground::GetUpdateType() { return 6; }

void FrontendBackground::CleanUp() {
  m_pSplash = nullptr;
  m_pReleased = nullptr;
  BaseEntity::CleanUp();
}
