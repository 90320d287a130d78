/*
 * Builds a menu row around a mesh that the caller supplies and keeps the mesh in step with the
 * row. Create fills in the row before adding it to its parent, Initialize hangs the mesh on the
 * row's own graphic, and each graphic update writes visibility, position and scale to it again.
 */
#include "widgets/MeshMenuItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(MeshMenuItem, XEntityClass, BaseMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x0D5A92F3,
                      0xC41B, 0x4873, 0x9E05, 0x6B3F18D27CA4);
ZYM_INTERFACE_MAP(MeshMenuItem, ZYM_INTERFACE(IXSerializable));

MeshMenuItem::MeshMenuItem() = default;

MeshMenuItem::~MeshMenuItem() = default;

ZymPtr<MeshMenuItem> MeshMenuItem::Create(const char* pIdentifier, const char*, const XVector2f& size,
                                          const XVector2f& scale, const ZymPtr<XMeshInstance>& pMesh,
                                          BaseWindow* pParent, bool bHangBelow) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("MeshMenuItem: %s has no parent window and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_MeshMenuItem);
  ZymPtr<MeshMenuItem> pItem(pObject ? ZymFromPrimaryInterface<MeshMenuItem>(pObject.Get()) : nullptr);
  if (!pItem) {
    g_PlobsVAZ_LogContext.Error().PrintF("MeshMenuItem: the class cannot be made\n");
    return nullptr;
  }
  // Set before the row joins its parent, because Initialize hangs only a mesh that is already
  // there and the class has no later setter.
  pItem->m_pMesh = pMesh;
  pItem->m_pOwnerWindow = pParent;
  pItem->SetIdentifier(pIdentifier ? pIdentifier : "");
  pItem->m_vScale = XVector3{scale.x, scale.y, 1.0f};
  pItem->SetSize(size);
  pItem->m_fItemHeight = size.y;
  pItem->m_fMinWidth = size.x;
  pItem->m_bHangBelow = bHangBelow;
  pParent->AddChildWindow(pItem.Get());
  pItem->LogicUpdate(0);
  pItem->GraphicUpdate(0);
  return pItem;
}

int32_t MeshMenuItem::LogicUpdate(uint32_t time) {
  BaseMenuItem::LogicUpdate(time);
  return 16;
}

int32_t MeshMenuItem::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  // A row without a mesh is allowed: it still gets the window's update and just has nothing to
  // place.
  if (!m_pMesh) return 0;
  m_pMesh->SetVisibility(IsVisible());
  // Worked out afresh on each update, so a new size or offset shows at the next one. With a height
  // of 40 and a y offset of 5, a hanging mesh sits at y = -35 and any other at 5.
  const float y = m_bHangBelow ? -m_vSize.y : 0.0f;
  m_pMesh->SetPosition(XVector3{m_vOffset.x, y + m_vOffset.y, m_vOffset.z}, false);
  m_pMesh->SetScale(m_vScale, false);
  return 0;
}

int32_t MeshMenuItem::GetUpdateType() { return 6; }

void MeshMenuItem::Initialize() {
  BaseMenuItem::Initialize();
  if (m_pMesh) m_Impl.AddChild(*m_pMesh);
}

void MeshMenuItem::CleanUp() { BaseMenuItem::CleanUp(); }

IXResourceInstance* MeshMenuItem::pResource() const { return nullptr; }

float MeshMenuItem::GetWidth() const { return 2.0f * m_vSize.x; }
