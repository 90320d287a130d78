// MeshWindow: a plain window that carries a mesh instance, hung on its
// parent window's graphic and kept at the window's place and visibility.
// Its creator gives it the mesh (SetMesh).
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "frontend/BaseWindow.h"

ZYM_DECLARE_CLASS(MeshWindow);

class MeshWindow : public BaseWindow {
  ZYM_CLASS_EX(MeshWindow, XEntityClass);

 public:
  MeshWindow();
  ~MeshWindow() override;

  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Places the mesh at the window's relative position and shows it while
  // the window is visible; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  // The window's set-up, then the mesh hung on the parent's graphic.
  void Initialize() override;
  void CleanUp() override;
  // The mesh.
  IXResourceInstance* pResource() const override;

  // The mesh the window carries; once the window is initialised a new mesh
  // takes the old one's place on the parent's graphic.
  void SetMesh(const ZymPtr<IXResourceInstance>& pMesh);
  IXResourceInstance* GetMesh() const { return m_pMesh.Get(); }

 private:
  // Hangs the mesh on the parent's graphic, when both exist.
  void Attach();

  ZymPtr<IXResourceInstance> m_pMesh;
  // Whether the window was initialised (a new mesh is hung at once).
  bool m_bInitialised = false;
};
