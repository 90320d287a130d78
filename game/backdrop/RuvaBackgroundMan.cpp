/*
 * Runs one exchangeable backdrop mesh and a separate logo mesh for the menu screens. Initialize
 * makes both as child tasks, but the backdrop stays empty until SetBackgroundMesh loads a named
 * mesh; until then HasBackdrop turns clip requests away. PlayTransitionAnim and PlayFocusAnim only
 * record clip numbers, and LogicUpdate later starts them, transitions before focus. Loading
 * another mesh clears both records, since clip numbers are looked up in the mesh that was loaded
 * at the time.
 */
#include "backdrop/RuvaBackgroundMan.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(RuvaBackgroundMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6F2A94C1,
                      0x0B3E, 0x4A57, 0x93D8, 0x5E1C7B20A9F4);
ZYM_INTERFACE_MAP(RuvaBackgroundMan, ZYM_INTERFACE(IXSerializable));

RuvaBackgroundMan* RuvaBackgroundMan::c_pTheInstance = nullptr;

namespace {

// May return null when creation fails, so callers test the pointer before using it. Without a
// TaskMan the mesh is still made and initialised, but hangs under no parent.
ZymPtr<BaseMesh> MakeChildMesh(TaskObject* pParent) {
  ZymPtr<BaseMesh> pMesh(ZymCreate<BaseMesh>());
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan* pMan = TaskMan::c_pTheInstance) {
    pMan->AddChild(pParent, pMesh.Get());
    pMan->m_bTreeChanged = 1;
  }
  return pMesh;
}

}  // namespace

RuvaBackgroundMan::RuvaBackgroundMan() { c_pTheInstance = this; }

// Clears the global pointer only while it still names this object, so destroying an older manager
// does not unhook a newer one.
RuvaBackgroundMan::~RuvaBackgroundMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// The limits are strict upper bounds tested in rising order. For example 5:4 (1.25) gives -81, 4:3
// (about 1.333) gives -92, 16:10 (1.6) gives -166 and 16:9 (about 1.778) falls through to -182.
float RuvaBackgroundMan::BackdropDepth(float aspect) {
  if (aspect < 1.3f) return -81.0f;
  if (aspect < 1.3833333f) return -92.0f;
  if (aspect < 1.65f) return -166.0f;
  return -182.0f;
}

void RuvaBackgroundMan::ResetQueue() {
  for (int32_t& clip : m_aQueue) clip = kNoClip;
  m_iPendingFocus = kNoClip;
  m_bFocusPlaying = false;
  m_uReserved = 0;
}

void RuvaBackgroundMan::Initialize() {
  BaseManager::Initialize();
  m_Name = XString("");
  ResetQueue();
  m_pBackground = MakeChildMesh(this);
  CreateLogoMesh();
}

void RuvaBackgroundMan::CreateLogoMesh() {
  m_pLogo = MakeChildMesh(this);
  if (!m_pLogo) return;
  m_pLogo->InitialiseMesh("Logo");
  m_pLogo->CreateMesh(BaseMesh::kOwnScene);
  if (!m_pLogo->m_pMesh) return;
  m_pLogo->m_pMesh->SetPosition(XVector3{-115.0f, 98.0f, 0.0f}, false);
  m_pLogo->m_pMesh->SetScale(XVector3{9.5f, 9.5f, 9.5f}, false);
  const int32_t idle = m_pLogo->GetAnimID("Idle");
  if (idle != BaseMesh::kNoAnim) m_pLogo->PlayAnim((uint32_t)idle, 1.0f, true, false, 0.0f, false);
  // Hidden last, with position, scale and the looping clip already set, so ShowLogo only has to
  // switch visibility.
  m_pLogo->m_pMesh->SetVisibility(false);
}

bool RuvaBackgroundMan::HasBackdrop() const { return m_pBackground && m_pBackground->m_pMesh; }

void RuvaBackgroundMan::DestroyBackgroundMesh() {
  if (m_pBackground) {
    m_pBackground->StopAnim(false);
    if (m_pBackground->m_pMesh) m_pBackground->DestroyMesh();
  }
  m_Name = XString("");
}

// Asking for the current name keeps the mesh, its running clip and the queue untouched.
void RuvaBackgroundMan::SetBackgroundMesh(XString name) {
  if (name == m_Name) return;
  DestroyBackgroundMesh();
  if (m_pBackground) {
    m_pBackground->PemblesExtraSpecialSecretInitialiseMesh(name.c_str());
    m_pBackground->CreateMesh(BaseMesh::kOwnScene);
  }
  PositionBackgroundMesh();
  ResetQueue();
  // Stored last because DestroyBackgroundMesh empties m_Name on the way.
  m_Name = name;
}

void RuvaBackgroundMan::PositionBackgroundMesh() {
  ZymHelp::Zym3dAppBase* pApp = ZymHelp::Zym3dAppBase::Instance();
  // A height of 0 would make the division below meaningless, so the backdrop then keeps its place.
  if (!pApp || pApp->GetHeight() == 0) return;
  PositionBackgroundMeshForAspect((float)pApp->GetWidth() / (float)pApp->GetHeight());
}

void RuvaBackgroundMan::PositionBackgroundMeshForAspect(float aspect) {
  if (!HasBackdrop()) return;
  m_pBackground->m_pMesh->SetPosition(XVector3{0.0f, 27.0f, BackdropDepth(aspect)}, false);
  m_pBackground->m_pMesh->SetScale(XVector3{1.0f, 1.0f, 1.0f}, false);
}

void RuvaBackgroundMan::PlayFocusAnim(XString name) {
  if (name.IsEmpty() || !HasBackdrop()) return;
  const int32_t id = m_pBackground->GetAnimID(name.c_str());
  // A newer request replaces one still waiting. An unknown clip, or the one already playing,
  // leaves the waiting request as it was.
  if (id != kNoClip && id != m_pBackground->GetCurrentAnim()) m_iPendingFocus = id;
}

void RuvaBackgroundMan::PlayTransitionAnim(XString name) {
  if (name.IsEmpty() || !HasBackdrop()) return;
  const int32_t id = m_pBackground->GetAnimID(name.c_str());
  if (id == kNoClip) return;
  // A transition cancels the waiting focus clip, so a screen that wants both must ask for the
  // transition first and the focus after it.
  m_iPendingFocus = kNoClip;
  if (id == m_pBackground->GetCurrentAnim()) {
    for (int32_t& clip : m_aQueue) clip = kNoClip;
    return;
  }
  // The clip is already queued: it keeps its place and later ones go. With A, B, C queued, asking
  // for B leaves A, B.
  for (uint32_t k = 0; k < kQueueSize; ++k) {
    if (m_aQueue[k] == id) {
      for (uint32_t j = k + 1; j < kQueueSize; ++j) m_aQueue[j] = kNoClip;
      return;
    }
  }
  // Used slots are contiguous from the front, so the first free one is the end of the queue. With
  // no free slot the loop ends and the request is dropped.
  for (int32_t& clip : m_aQueue) {
    if (clip == kNoClip) {
      clip = id;
      return;
    }
  }
}

int32_t RuvaBackgroundMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  if (!HasBackdrop()) return 16;
  // A transition plays to its end; a focus clip gives way at once.
  if (!m_bFocusPlaying && m_pBackground->GetCurrentAnim() != kNoClip) return 16;
  const int32_t next = m_aQueue[0];
  if (next == kNoClip) {
    // With no focus request waiting either, nothing is started and a looping focus clip simply
    // runs on.
    if (m_iPendingFocus != kNoClip) {
      m_pBackground->PlayAnim((uint32_t)m_iPendingFocus, 1.0f, true, true, 0.0f, false);
      m_bFocusPlaying = true;
      m_uReserved = 0;
      m_iPendingFocus = kNoClip;
    }
    return 16;
  }
  // Started without looping, so GetCurrentAnim falls back to kNoClip at its end and lets the next
  // queued clip in.
  m_pBackground->PlayAnim((uint32_t)next, 1.0f, false, true, 0.0f, false);
  m_bFocusPlaying = false;
  m_uReserved = 0;
  // Moves the rest forward one slot and frees the last, which keeps the queue free of gaps: A, B,
  // C becomes B, C.
  for (uint32_t k = 0; k + 1 < kQueueSize; ++k) m_aQueue[k] = m_aQueue[k + 1];
  m_aQueue[kQueueSize - 1] = kNoClip;
  return 16;
}

int32_t RuvaBackgroundMan::GraphicUpdate(uint32_t) { return 0; }

int32_t RuvaBackgroundMan::GetUpdateType() { return 6; }

void RuvaBackgroundMan::ShowLogo() {
  if (m_pLogo && m_pLogo->m_pMesh) m_pLogo->m_pMesh->SetVisibility(true);
}

void RuvaBackgroundMan::HideLogo() {
  if (m_pLogo && m_pLogo->m_pMesh) m_pLogo->m_pMesh->SetVisibility(false);
}

void RuvaBackgroundMan::CleanUp() {
  m_pBackground = nullptr;
  m_pLogo = nullptr;
}

// Writes the word before the base class's part; RestoreFrom reads in the same order, and the 4 in
// GetDataSize counts this word.
uint32_t RuvaBackgroundMan::SnapshotTo(SnapshotWriter& out) {
  const uint32_t n = out.PutU32(m_Name.GetLength());
  return n + BaseManager::SnapshotTo(out);
}

uint32_t RuvaBackgroundMan::RestoreFrom(SnapshotReader& in) {
  // The word only stands for the name: nothing is taken from it.
  uint32_t word = 0;
  const uint32_t n = in.GetU32(word);
  return n + BaseManager::RestoreFrom(in);
}

void RuvaBackgroundMan::CustomSnapshot() {}

void RuvaBackgroundMan::CustomRestore() {}

uint32_t RuvaBackgroundMan::GetDataSize() { return 4 + BaseManager::GetDataSize(); }
