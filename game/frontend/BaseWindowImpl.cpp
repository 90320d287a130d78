#include "frontend/BaseWindowImpl.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"

namespace {

// Set once a window went without its node, so that the log says it once.
bool s_bMissingNodeLogged = false;

}  // namespace

BaseWindowImpl::BaseWindowImpl() {
  const char* pName = "Null";
  // Without a running resource manager (a window an archive names, read
  // with no graphics up) the window goes without its node, as when the
  // node cannot be made.
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pGrm || !pGrm->IsInitialised() || GRM::CreateInstance(pName, m_pRootNode, 255, false) < 0 || !m_pRootNode) {
    m_pRootNode = nullptr;
    if (!s_bMissingNodeLogged) {
      s_bMissingNodeLogged = true;
      g_Global_LogContext.Error().PrintF(
          "A front-end window has no \"Null\" node: windows without one are not placed and carry no visuals\n");
    }
  }
}

BaseWindowImpl::~BaseWindowImpl() {
  for (uint32_t slot = FE::kNumCallbacks; slot > 0; --slot) m_pCallbacks[slot - 1] = nullptr;
  m_pNoSlot = nullptr;
  m_pRootNode = nullptr;
}

void BaseWindowImpl::AddChild(const BaseWindowImpl& child) {
  if (IXResourceInstance* pNode = child.GetResource()) AddChild(*pNode);
}

void BaseWindowImpl::AddChild(IXResourceInstance& resource) {
  if (!m_pRootNode || &resource == m_pRootNode.Get()) return;
  // A node hangs under one parent at a time: it leaves its old one first.
  if (IXResourceInstance* pOldParent = resource.GetParent()) {
    if (pOldParent == m_pRootNode.Get()) return;
    pOldParent->RemoveChild(&resource);
  }
  m_pRootNode->AppendChild(&resource, nullptr);
}

void BaseWindowImpl::RemoveChild(IXResourceInstance& resource) {
  // Only a node that hangs under this one can be taken from it.
  if (!m_pRootNode || resource.GetParent() != m_pRootNode.Get()) return;
  m_pRootNode->RemoveChild(&resource);
}

void BaseWindowImpl::SetCallbackOn(FE::CallbackEnum event, const ZymPtr<FrontEndCallback>& pCallback) {
  if (event >= FE::kNumCallbacks) return;
  m_pCallbacks[event] = pCallback;
  m_bHasCallback = false;
  for (const ZymPtr<FrontEndCallback>& p : m_pCallbacks) {
    if (p) {
      m_bHasCallback = true;
      break;
    }
  }
}

void BaseWindowImpl::SetPosition(const XVector3& position) {
  if (m_pRootNode) m_pRootNode->SetPosition(position, false);
}

XVector3 BaseWindowImpl::GetPosition() const { return m_pRootNode ? m_pRootNode->GetPosition() : XVector3::Zero; }

void BaseWindowImpl::SetScale(const XVector3& scale) {
  if (m_pRootNode) m_pRootNode->SetScale(scale, false);
}

XVector3 BaseWindowImpl::GetScale() const { return m_pRootNode ? m_pRootNode->GetScale() : XVector3{1.0f, 1.0f, 1.0f}; }

XVector3 BaseWindowImpl::GetAbsolutePosition() const {
  if (!m_pRootNode) return XVector3::Zero;
  XMatrix43 world;
  m_pRootNode->GetAccumulatedMatrix(world);
  return world.GetTranslation();
}

ZymPtr<FrontEndCallback>& BaseWindowImpl::GetCallbackOn(FE::CallbackEnum event) {
  if (event < FE::kNumCallbacks) return m_pCallbacks[event];
  m_pNoSlot = nullptr;
  return m_pNoSlot;
}
