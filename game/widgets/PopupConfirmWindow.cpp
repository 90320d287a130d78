/*
 * Adds a moving pointer to the pop-up window. The pointer is a task under this window, but its
 * mesh hangs on the wipe mesh of the inherited pop-up, so it is made after the base's Initialize
 * and destroyed before the base's CleanUp. The direction keys run the base handler first and then
 * place the pointer again.
 */
#include "widgets/PopupConfirmWindow.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(PopupConfirmWindow, XEntityClass, PopupWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5D20E7B3,
                      0x94AC, 0x4B71, 0x8E06, 0x3FA1C7D2956B);
ZYM_INTERFACE_MAP(PopupConfirmWindow, ZYM_INTERFACE(IXSerializable));

PopupConfirmWindow::PopupConfirmWindow() = default;

PopupConfirmWindow::~PopupConfirmWindow() = default;

int32_t PopupConfirmWindow::LogicUpdate(uint32_t time) {
  PopupWindow::LogicUpdate(time);
  return 16;
}

void PopupConfirmWindow::Initialize() {
  PopupWindow::Initialize();
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pPointer = pObject ? ZymPtr<BaseMesh>(ZymFromPrimaryInterface<BaseMesh>(pObject.Get())) : nullptr;
  if (!m_pPointer) {
    g_PlobsVAZ_LogContext.Error().PrintF("PopupConfirmWindow %s: no pointer\n", GetIdentifier().c_str());
    // The window goes on without a pointer; UpdatePointer and CleanUp both check for null.
    return;
  }
  m_pPointer->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, m_pPointer.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  // The pointer shares the scene of the pop-up's text: level 2 gives scene 36 for both.
  const uint8_t level = m_pPopUp ? m_pPopUp->GetLevel() : 0;
  m_pPointer->InitialiseMesh(kPointerName);
  m_pPointer->CreateMesh(static_cast<unsigned char>(level + kPointerSceneOffset));
  if (XMeshInstance* pMesh = m_pPointer->m_pMesh.Get()) {
    if (IXResourceInstance* pWipe = m_pPopUp ? m_pPopUp->pResource() : nullptr) {
      if (pWipe->AppendChild(pMesh, PopUp::kWipeNode) != ZYM_OK) pWipe->AppendChild(pMesh, nullptr);
    }
    pMesh->SetVisibility(true);
    pMesh->SetScale(XVector3{kPointerScale, kPointerScale, 1.0f}, true);
  }
  // A negative index means that the mesh has no such clip, and the pointer then stays still.
  const int32_t anim = m_pPointer->GetAnimID(kPointerLoop);
  if (anim >= 0) m_pPointer->PlayAnim(static_cast<uint32_t>(anim), 1.0f, true, false, 0.0f, false);
  UpdatePointer();
}

void PopupConfirmWindow::CleanUp() {
  if (m_pPointer) {
    // The mesh goes first, while the wipe mesh it hangs on still exists; the base's CleanUp drops
    // the pop-up that owns that one.
    m_pPointer->DestroyMesh();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->KillChild(this, m_pPointer.Get());
    m_pPointer = nullptr;
  }
  PopupWindow::CleanUp();
}

void PopupConfirmWindow::UpdatePointer() {
  XMeshInstance* pMesh = m_pPointer ? m_pPointer->m_pMesh.Get() : nullptr;
  if (!pMesh) return;
  for (uint32_t i = 0; i < GetChildCount(); ++i) {
    BaseWindow* pChild = GetChild(i);
    // When no child has the cursor, the loop ends without a move and the pointer keeps its last
    // place.
    if (!pChild || !pChild->HasCursorOver()) continue;
    const XVector3 at = pChild->RelativePosition();
    const float width = pChild->GetSize().x;
    // The position is taken as the child's centre: a child at x = 0 with width 100 puts the
    // pointer at 0 + 50 + 10 = 60.
    pMesh->SetPosition(XVector3{at.x + width / 2.0f + kPointerGap, at.y, at.z}, true);
    return;
  }
}

void PopupConfirmWindow::OnUp() {
  BaseWindow::OnUp();
  UpdatePointer();
}

void PopupConfirmWindow::OnDown() {
  BaseWindow::OnDown();
  UpdatePointer();
}

void PopupConfirmWindow::OnLeft() {
  BaseWindow::OnLeft();
  UpdatePointer();
}

void PopupConfirmWindow::OnRight() {
  BaseWindow::OnRight();
  UpdatePointer();
}
