/*
 * Carries a mesh that hangs on the parent window's graphic, not on one of its own. SetMesh and
 * Initialize may come in either order: whichever is second does the hanging, through Attach.
 */
#include "widgets/MeshWindow.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(MeshWindow, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xE8B0375C, 0x29D4,
                      0x4C91, 0xA7F3, 0x15C8E60B4D92);
ZYM_INTERFACE_MAP(MeshWindow, ZYM_INTERFACE(IXSerializable));

MeshWindow::MeshWindow() = default;

MeshWindow::~MeshWindow() = default;

int32_t MeshWindow::LogicUpdate(uint32_t) { return 16; }

int32_t MeshWindow::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  if (!m_pMesh) return 0;
  // The relative position is the right one because the mesh is a child of the parent's graphic.
  m_pMesh->SetPosition(RelativePosition(), false);
  m_pMesh->SetVisibility(IsVisible());
  return 0;
}

int32_t MeshWindow::GetUpdateType() { return 6; }

void MeshWindow::Initialize() {
  BaseWindow::Initialize();
  m_bInitialised = true;
  Attach();
}

void MeshWindow::CleanUp() {
  // Cleared first, so a mesh set from here on is stored but not hung.
  m_bInitialised = false;
  BaseWindow::CleanUp();
}

IXResourceInstance* MeshWindow::pResource() const { return m_pMesh.Get(); }

void MeshWindow::SetMesh(const ZymPtr<IXResourceInstance>& pMesh) {
  // Setting the same mesh again changes nothing, which spares it being taken off and hung again.
  if (pMesh.Get() == m_pMesh.Get()) return;
  if (m_pMesh) {
    if (IXResourceInstance* pOld = m_pMesh->GetParent()) pOld->RemoveChild(m_pMesh.Get());
  }
  m_pMesh = pMesh;
  if (m_bInitialised) Attach();
}

void MeshWindow::Attach() {
  // Gives up silently without a mesh, a parent or a parent graphic; only another Initialize or a
  // different mesh tries again.
  if (!m_pMesh || !GetParent()) return;
  IXResourceInstance* pGraphic = GetParent()->pResource();
  if (!pGraphic) return;
  pGraphic->AppendChild(m_pMesh.Get(), nullptr);
}
