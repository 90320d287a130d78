/*
 * Wraps a mesh in a window and switches its animation as the focus comes and goes. Initialize
 * makes the mesh through MakeMesh and starts the first animation; later switches go through
 * GraphicUpdate, which compares the focus with m_bHovered and calls StartAnim when m_bLookChanged
 * is set. ChangeMesh uses the same flag, so a new mesh gets the animation of the state found at
 * the next update. m_uAnimHandle names the animation on the current mesh and must be cleared
 * whenever that mesh goes.
 */
#include "widgets/StaticMesh.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"

ZYM_DEFINE_CLASS_FULL(StaticMesh, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x91E6B04D, 0x5A37,
                      0x4E82, 0x8D1C, 0xF3742A96B05E);
ZYM_INTERFACE_MAP(StaticMesh, ZYM_INTERFACE(IXSerializable));

StaticMesh::StaticMesh() { SetIdentifier("StaticMesh"); }

StaticMesh::~StaticMesh() = default;

ZymPtr<StaticMesh> StaticMesh::Create(const char* pIdentifier, const char* pResourceName, const XVector3& position,
                                      const XVector2f& size, const XVector3& scale, const char* pIdleAnim,
                                      const char* pHoverAnim, BaseWindow* pParent, BaseScreen* pScreen) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("StaticMesh %s: no parent window\n", pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_StaticMesh);
  ZymPtr<StaticMesh> p(pObject ? ZymFromPrimaryInterface<StaticMesh>(pObject.Get()) : nullptr);
  if (!p) {
    g_PlobsVAZ_LogContext.Error().PrintF("StaticMesh %s: the class makes no window\n", pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  p->SetRelativePosition(position);
  p->m_strResourceName = XString(pResourceName ? pResourceName : "");
  p->m_pOwner = pParent;
  p->SetIdentifier(pIdentifier ? pIdentifier : "");
  p->m_vScale = scale;
  p->m_strIdleAnim = XString(pIdleAnim ? pIdleAnim : "");
  p->m_strHoverAnim = XString(pHoverAnim ? pHoverAnim : "");
  p->SetSize(size);
  p->SetScreen(pScreen);
  // Adding the window initialises it, so the names, owner and scale that MakeMesh and StartAnim
  // read must be in place by now.
  pParent->AddChildWindow(p.Get());
  return p;
}

void StaticMesh::MakeMesh() {
  const uint8_t layer = m_pOwner ? m_pOwner->GetLayer() : GetLayer();
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance(m_strResourceName.c_str(), pInstance, layer, false);
  // On failure m_pMesh is left as it was; ChangeMesh clears it beforehand, so a failed change ends
  // with no mesh.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_Mesh) {
    g_PlobsVAZ_LogContext.Error().PrintF("StaticMesh %s: no mesh \"%s\"\n", m_strIdentifier.c_str(),
                                         m_strResourceName.c_str());
    return;
  }
  m_pMesh = static_cast<XMeshInstance*>(pInstance.Get());
  m_pMesh->SetScale(m_vScale, false);
  GetWindowPart().AddChild(*m_pMesh);
}

void StaticMesh::StartAnim() {
  if (!m_pMesh) return;
  const XString& name = m_bHovered ? m_strHoverAnim : m_strIdleAnim;
  // Leaves the handle untouched, so a caller switching animations clears it first, as
  // GraphicUpdate and ChangeMesh do.
  if (name.IsEmpty()) return;
  unsigned int handle = kNoAnim;
  if (ZYM_SUCCEEDED(m_pMesh->PlayAnim(name.c_str(), handle, 1.0f, 0.0f, 0.0f, true, false)))
    m_uAnimHandle = handle;
  else
    m_uAnimHandle = kNoAnim;
}

void StaticMesh::Initialize() {
  BaseWindow::Initialize();
  MakeMesh();
  StartAnim();
  SetSelectable(true);
}

void StaticMesh::CleanUp() {
  if (m_pMesh) {
    GetWindowPart().RemoveChild(*m_pMesh);
    m_pMesh->SetVisibility(false);
  }
  m_pMesh = nullptr;
  m_uAnimHandle = kNoAnim;
  BaseWindow::CleanUp();
}

void StaticMesh::ChangeMesh(const char* pName) {
  const XString name(pName ? pName : "");
  if (name == m_strResourceName) return;
  if (m_pMesh) {
    GetWindowPart().RemoveChild(*m_pMesh);
    m_pMesh->SetVisibility(false);
  }
  m_pMesh = nullptr;
  m_strResourceName = name;
  MakeMesh();
  // The old handle belonged to the mesh just released; kept, it would be passed to the new mesh at
  // the next change of focus.
  m_uAnimHandle = kNoAnim;
  m_bLookChanged = true;
}

int32_t StaticMesh::GraphicUpdate(uint32_t time) {
  FrontEndService* pManager = FrontEndService::Running();
  const bool bHovered = pManager && WindowsService::Instance().GetFocusedWindow() == this;
  if (bHovered != m_bHovered) {
    m_bHovered = bHovered;
    m_bLookChanged = true;
    // The outgoing animation is only told to stop looping, and its handle is forgotten here
    // because StartAnim may find an empty name and start nothing.
    if (m_uAnimHandle != kNoAnim) {
      if (m_pMesh) m_pMesh->SetAnimLooping(m_uAnimHandle, false);
      m_uAnimHandle = kNoAnim;
    }
  }
  // The flag is cleared only when there is a mesh, so a change noticed without one stays pending.
  if (m_bLookChanged && m_pMesh) {
    StartAnim();
    m_bLookChanged = false;
  }
  XVector3 scale = m_vScale;
  // Worked out afresh from the stored scale: an x scale of 1.0 pulses between 1.0 and 1.0 + 1.0 /
  // 5 = 1.2.
  if (m_bHovered && m_strHoverAnim.IsEmpty()) {
    const float pulse = std::fabs(std::cos(float(time) / kPulsePeriod)) * m_vScale.x / kPulseDivisor;
    scale = XVector3{m_vScale.x + pulse, m_vScale.x + pulse, m_vScale.z};
  }
  if (m_pMesh) {
    const bool bParentVisible = m_pOwner ? m_pOwner->IsVisible() : IsVisible();
    // With no front end running there is no service to ask, so input counts as allowed.
    const bool bInput = !pManager || WindowsService::Instance().CanAcceptInput(this);
    m_pMesh->SetVisibility(bParentVisible && bInput && IsEnabled());
    m_pMesh->SetScale(scale, false);
  }
  BaseWindow::GraphicUpdate(time);
  return 0;
}
