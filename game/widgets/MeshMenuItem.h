// MeshMenuItem: a menu row that shows a 3D mesh instance hung on the row's
// graphic, scaled, at the row's place or hanging its height below it.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XMeshInstance.h"
#include "widgets/BaseMenuItem.h"

ZYM_DECLARE_CLASS(MeshMenuItem);

class MeshMenuItem : public BaseMenuItem {
  ZYM_CLASS_EX(MeshMenuItem, XEntityClass);

 public:
  MeshMenuItem();
  ~MeshMenuItem() override;

  // A new row made by class: the mesh kept, the owner and identifier set,
  // the scale (x, y, 1), the window size, the item height and minimum width
  // from the size (no padding); added to the parent and updated once so
  // the mesh is placed before the first frame. Null, with a log line,
  // without a parent or when the class cannot be made. The text key has no
  // effect.
  static ZymPtr<MeshMenuItem> Create(const char* pIdentifier, const char* pTextKey, const XVector2f& size,
                                     const XVector2f& scale, const ZymPtr<XMeshInstance>& pMesh, BaseWindow* pParent,
                                     bool bHangBelow);

  int32_t LogicUpdate(uint32_t time) override;
  // Shows, places and scales the mesh; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  // The base item's set-up, then the mesh hung on the row's graphic.
  void Initialize() override;
  void CleanUp() override;
  // None: the mesh is not a graphic for child windows.
  IXResourceInstance* pResource() const override;
  // Twice the window width.
  float GetWidth() const override;

  XMeshInstance* GetMesh() const { return m_pMesh.Get(); }
  const XVector3& GetMeshScale() const { return m_vScale; }
  bool IsHangingBelow() const { return m_bHangBelow; }
  // Moves the mesh by the offset from its place in the row.
  void SetMeshOffset(const XVector3& offset) { m_vOffset = offset; }
  const XVector3& GetMeshOffset() const { return m_vOffset; }

 private:
  ZymPtr<XMeshInstance> m_pMesh;
  XVector3 m_vScale = {1.0f, 1.0f, 1.0f};
  bool m_bHangBelow = false;
  XVector3 m_vOffset = {0.0f, 0.0f, 0.0f};
};
