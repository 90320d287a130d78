/*
 * Keeps an instance's transform, its parent and child links and its reference count, and turns
 * changes into calls on the derived class's Internal setters. An instance with neither parent nor
 * children gets just the changed vector; one in a hierarchy gets a whole world matrix. Its
 * children are then handed a cumulative matrix and forced to set their position again, which
 * carries the change down the tree. The last Release unlinks the instance and resets its
 * transform.
 */
#include "Xrm/XResourceInstance.h"

#include <algorithm>
#include <cstring>

XResourceInstance::XResourceInstance() : m_nRefCount(0), m_bRealtime(0), m_bVisible(0) {}

XResourceInstance::~XResourceInstance() = default;

ZRESULT XResourceInstance::QueryInterface(const _GUID&, void** ppv) {
  if (ppv) *ppv = nullptr;
  return ZYM_E_NOINTERFACE;
}

uint32_t XResourceInstance::AddRef() {
  // The count shares 16 bits with two flags, so it is cut to 14 bits and at most 16383 references
  // can be held at once.
  m_nRefCount = (uint16_t)((m_nRefCount + 1) & 0x3FFF);
  return m_nRefCount;
}

uint32_t XResourceInstance::Release() {
  ZYM_ASSERT(m_nRefCount != 0);
  m_nRefCount = (uint16_t)((m_nRefCount - 1) & 0x3FFF);
  // Copied before OnFinalRelease runs, so the result does not depend on what that call does to the
  // instance.
  uint32_t count = m_nRefCount;
  if (count == 0) OnFinalRelease();
  return count;
}

ZRESULT XResourceInstance::SetParent(IXResourceInstance* pParent) {
  m_pParent = pParent;
  return ZYM_OK;
}

ZRESULT XResourceInstance::Create(IXBaseResourceDescriptor*, uint8_t scene, bool bRealtime) {
  m_nSceneIndex = scene;
  m_bRealtime = bRealtime ? 1 : 0;
  return ZYM_E_NOTIMPL;
}

ZRESULT XResourceInstance::SetInstanceIndex(uint16_t index) {
  m_nInstanceIndex = index;
  return ZYM_OK;
}

ZRESULT XResourceInstance::StreamCreateStack(XTextStream&) { return ZYM_E_NOTIMPL; }

ZRESULT XResourceInstance::SetAccumulationFlags(uint8_t flags) {
  if (flags != m_nAccumulationFlags) {
    m_nAccumulationFlags = flags;
    // What the children inherit depends on the flags, so the unchanged position is set again by
    // force to push new matrices.
    SetPosition(GetPosition(), true);
  }
  return ZYM_OK;
}

ZRESULT XResourceInstance::ApplyVector(XVector3& stored, const XVector3& v, bool bForce,
                                       ZRESULT (XResourceInstance::*pSet)(const XVector3&)) {
  // The comparison is by bits, so 0.0f and -0.0f differ. Callers that pass the stored vector
  // itself need bForce, or nothing would be pushed.
  if (!bForce && std::memcmp(&stored, &v, sizeof(XVector3)) == 0) return ZYM_OK;
  stored = v;
  if (!m_pParent && m_children.empty()) return (this->*pSet)(stored);
  XMatrix43 world;
  ComputeWorldMatrix(world);
  ZRESULT r = InternalSetMatrix(world);
  XMatrix43 handed;
  ComputeChildMatrix(handed);
  for (IXResourceInstance* pChild : m_children) {
    pChild->SetCumulativeMatrix(handed);
    // The child's position has not changed, so without force it would return early and neither it
    // nor its own children would take up the new matrix.
    pChild->SetPosition(pChild->GetPosition(), true);
  }
  return r;
}

ZRESULT XResourceInstance::SetPosition(const XVector3& v, bool bForce) {
  return ApplyVector(m_position, v, bForce, &XResourceInstance::InternalSetPosition);
}

ZRESULT XResourceInstance::SetOrientation(const XVector3& v, bool bForce) {
  return ApplyVector(m_orientation, v, bForce, &XResourceInstance::InternalSetOrientation);
}

ZRESULT XResourceInstance::SetScale(const XVector3& v, bool bForce) {
  return ApplyVector(m_scale, v, bForce, &XResourceInstance::InternalSetScale);
}

ZRESULT XResourceInstance::SetVisibility(bool bVisible) {
  if ((m_bVisible != 0) == bVisible) return ZYM_OK;
  m_bVisible = bVisible ? 1 : 0;
  return InternalSetVisibility(bVisible);
}

ZRESULT XResourceInstance::AppendChild(IXResourceInstance* pChild, const char*) {
  ZYM_ASSERT(pChild && !pChild->GetParent());
  // Grows by half, but by at least one place: capacity 4 becomes 6, and 1 becomes 2, because 1 * 3
  // / 2 is still 1.
  if (m_children.size() == m_children.capacity())
    m_children.reserve(std::max(m_children.capacity() * 3 / 2, m_children.size() + 1));
  m_children.push_back(pChild);
  pChild->SetParent(this);
  SetPosition(GetPosition(), true);
  return ZYM_OK;
}

ZRESULT XResourceInstance::RemoveChild(IXResourceInstance* pChild) {
  auto it = std::find(m_children.begin(), m_children.end(), pChild);
  ZYM_ASSERT(it != m_children.end());
  m_children.erase(it);
  // The child keeps its last cumulative matrix, but ComputeWorldMatrix ignores it while there is
  // no parent.
  pChild->SetParent(nullptr);
  return ZYM_OK;
}

IXResourceInstance* XResourceInstance::GetChild(unsigned index) {
  ZYM_ASSERT(index < m_children.size());
  return m_children[index];
}

ZRESULT XResourceInstance::GetAccumulatedMatrix(XMatrix43& out) {
  ComputeWorldMatrix(out);
  return ZYM_OK;
}

ZRESULT XResourceInstance::SetCumulativeMatrix(const XMatrix43& m) {
  m_cumulative = m;
  return ZYM_OK;
}

ZRESULT XResourceInstance::OnFinalRelease() {
  if (m_pParent) {
    ZRESULT r = m_pParent->RemoveChild(this);
    ZYM_ASSERT(r >= 0);
  }
  while (!m_children.empty()) RemoveChild(m_children.front());
  // The members are reset directly, not through the setters, so nothing is pushed into the drawing
  // data here.
  m_position = {0.0f, 0.0f, 0.0f};
  m_orientation = {0.0f, 0.0f, 0.0f};
  m_scale = {1.0f, 1.0f, 1.0f};
  return ZYM_OK;
}

void XResourceInstance::ComputeLocalMatrix(XMatrix43& out) {
  out = XMatrix43::Identity;
  ZymBuildRotationMatrix(&m_orientation, GetRotateOrder(), out);
  out.PreScale(m_scale.x, m_scale.y, m_scale.z);
  out.m41 = m_position.x;
  out.m42 = m_position.y;
  out.m43 = m_position.z;
}

void XResourceInstance::ComputeWorldMatrix(XMatrix43& out) {
  ComputeLocalMatrix(out);
  if (m_pParent) out.Multiply(out, m_cumulative);
}

void XResourceInstance::ComputeChildMatrix(XMatrix43& out) {
  if (m_nAccumulationFlags == 7) {
    ComputeWorldMatrix(out);
    return;
  }
  // Flag 1 passes on the position, 2 the rotation and 4 the scale. With flags 3 the children
  // follow the movement and rotation but not this instance's scale; what came from the parent is
  // still applied below.
  out = XMatrix43::Identity;
  if (m_nAccumulationFlags & 2) ZymBuildRotationMatrix(&m_orientation, GetRotateOrder(), out);
  if (m_nAccumulationFlags & 4) out.PreScale(m_scale.x, m_scale.y, m_scale.z);
  if (m_nAccumulationFlags & 1) {
    out.m41 = m_position.x;
    out.m42 = m_position.y;
    out.m43 = m_position.z;
  }
  if (m_pParent) out.Multiply(out, m_cumulative);
}

uint8_t XResourceInstance::GetSectionID() {
  ZYM_ASSERT(m_pDescriptor);
  return m_pDescriptor->GetSectionID();
}
