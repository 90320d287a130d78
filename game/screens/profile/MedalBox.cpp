/*
 * A window box showing the medals in rows, with a pointer on the selected one and its name and
 * description below. Initialize reads once which medals are awarded, then makes the meshes, texts
 * and pointer, so an award made later is not seen by an open box. The direction handlers all go
 * through Select, which changes the clips and the text, while LogicUpdate sets sizes and positions
 * again on each update.
 */
#include "screens/profile/MedalBox.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/StaticText.h"
#include "frontend/WrappedText.h"
#include "profile/Medals.h"
#include "profile/UserProfileMan.h"
#include "social/api/IGamerProfiles.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(MedalBox, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x41E8C3A9, 0x92D7,
                      0x4B5C, 0xA603, 0x1F9D7E2B48C5);
ZYM_INTERFACE_MAP(MedalBox, ZYM_INTERFACE(IXSerializable));

namespace {

// A mesh entity of the resource in the layer, hung under the owner task
// and its instance under the graphic; its clips run on the step clock so
// that they play while the game is paused. Null without an instance.
ZymPtr<BaseMesh> MakeMesh(const char* pName, unsigned char layer, TaskObject* pOwner, IXResourceInstance* pGraphic) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return nullptr;
  pMesh->Initialize();
  pMesh->InitialiseMesh(pName);
  pMesh->CreateMesh(layer);
  pMesh->m_bUseStepClock = 1;
  pMesh->SetSnapshotMask(0);
  // The entity can be returned without a mesh instance inside it, so code that moves or scales the
  // result tests m_pMesh as well as the pointer.
  if (pMesh->m_pMesh) {
    pMesh->m_pMesh->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
    pMesh->m_pMesh->SetVisibility(true);
    if (pGraphic) pGraphic->AppendChild(pMesh->m_pMesh.Get(), nullptr);
  }
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pOwner, pMesh.Get());
  return pMesh;
}

// A negative id means the mesh has no such clip, and then nothing is played. The mesh itself must
// not be null.
void Play(BaseMesh* pMesh, const char* pClip, bool bLoop) {
  const int32_t id = pMesh->GetAnimID(pClip);
  if (id >= 0) pMesh->PlayAnim((uint32_t)id, 1.0f, bLoop, false, 0.0f, false);
}

}  // namespace

MedalBox::MedalBox() = default;
MedalBox::~MedalBox() = default;

// Returns null, with an error logged, when there is no parent or the class makes no box. The
// gamer, profile, screen and layer are set before the box joins its parent, because Initialize
// reads them.
ZymPtr<MedalBox> MedalBox::Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                  const XVector2f& size, BaseWindow* pParent, BaseScreen* pScreen, uint64_t gamer,
                                  UserProfileData* pProfile) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("MedalBox: \"%s\" has no parent window\n", pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_MedalBox);
  ZymPtr<MedalBox> pBox(pObject ? ZymFromPrimaryInterface<MedalBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("MedalBox: the class made no box\n");
    return nullptr;
  }
  pBox->WindowBox::SetRelativePosition(position, false);
  pBox->SetTitle(pTitleKey ? pTitleKey : "");
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->SetSize(size);
  pBox->SetScreen(pScreen);
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  pBox->m_uGamer = gamer;
  pBox->m_pProfile = pProfile;
  pParent->AddChildWindow(pBox.Get());
  return pBox;
}

void MedalBox::Initialize() {
  WindowBox::Initialize();
  for (uint32_t i = 0; i < kNumMedals; ++i) {
    // A gamer id other than zero takes the awards from the gamer profiles; zero takes them from
    // the given profile or the current one.
    if (m_uGamer) {
      if (Medals::IsOffline((uint8_t)i))
        m_bAwarded[i] = g_GamerProfiles->GetOfflineMedal(m_uGamer, i);
      else if (Medals::IsOnline((uint8_t)i))
        m_bAwarded[i] = g_GamerProfiles->GetNetworkMedal(m_uGamer, i - kPerRow);
    } else {
      // Without a profile to read there are no medals.
      m_bAwarded[i] = (m_pProfile || UserProfileMan::GetCurrent()) && UserProfileMan::GetIsMedalAwarded(i, m_pProfile);
    }
  }
  // Only a starting size; LogicUpdate replaces it with kWidth and a height that depends on the
  // title.
  SetSize(XVector2f{100.0f, 100.0f});
  // UpdateAnim in the loop below compares with the selection and reads the awards, so both must be
  // set by now.
  m_uSelected = 0;
  IXResourceInstance* pGraphic = pResource();
  for (uint32_t i = 0; i < kNumMedals; ++i) {
    char name[16];
    // Resource names count from 1, so index 0 loads "Medal1".
    std::snprintf(name, sizeof(name), "Medal%u", i + 1);
    m_pMedals[i] = MakeMesh(name, GetLayer(), this, pGraphic);
    if (!m_pMedals[i]) continue;
    // One id is kept for all the medals, that of the last mesh made, so the clip must have the
    // same id in each medal's resource.
    m_nNoAnim = m_pMedals[i]->GetAnimID(kMedalAnim_No);
    UpdateAnim(i);
  }
  const float w = GetSize().x;
  m_DescriptionFrame.Init(WindowDecorator::kType_List, kvMedalDescOffset, XVector2f{w, 60.0f}, GetLayer(), 1);
  m_pName = StaticText::Create("MedalName", "FEText.MedalName1", kvMedalNameOffset, false, kTextJustification_Centre,
                               20.0f, this, GetLayer());
  m_pDescription = WrappedText::Create("MedalText", "FEText.MedalDesc1", kvMedalDescOffset, false,
                                       kTextJustification_Centre, 15.0f, XVector2f{w - 8.0f, 60.0f}, this, GetLayer());
  if (BaseScreen* pScreen = GetScreen()) pScreen->SetCursor(pScreen->GetRootWindow());
  CreatePointer();
}

// Makes the pointer and starts its looping clip but gives it no position; the next LogicUpdate or
// Select does that.
void MedalBox::CreatePointer() {
  m_pPointer = MakeMesh("pointer", GetLayer(), this, pResource());
  if (!m_pPointer) return;
  if (m_pPointer->m_pMesh) {
    m_pPointer->m_pMesh->SetVisibility(true);
    m_pPointer->m_pMesh->SetScale(XVector3{kPointerScale, kPointerScale, 1.0f}, true);
  }
  Play(m_pPointer.Get(), kPointerAnim, true);
}

// Picks one of three states: selected and awarded loops the active clip, awarded alone plays the
// "yes" clip once, and a medal not awarded plays the "no" clip once even when selected.
void MedalBox::UpdateAnim(uint32_t index) {
  if (index >= kNumMedals || !m_pMedals[index]) return;
  BaseMesh* pMesh = m_pMedals[index].Get();
  pMesh->StopAnim(false);
  if (index == m_uSelected && m_bAwarded[index])
    Play(pMesh, kMedalAnim_Active, true);
  else
    Play(pMesh, m_bAwarded[index] ? kMedalAnim_Yes : kMedalAnim_No, false);
}

// The text keys count from 1 like the resources: selection 0 shows "FEText.MedalName1" and
// "FEText.MedalDesc1".
void MedalBox::UpdateText() {
  char key[32];
  std::snprintf(key, sizeof(key), "FEText.MedalName%u", m_uSelected + 1);
  if (m_pName) m_pName->SetLabel(key);
  std::snprintf(key, sizeof(key), "FEText.MedalDesc%u", m_uSelected + 1);
  if (m_pDescription) m_pDescription->SetText(key);
}

// Splits the index into column and row: index kPerRow + 2 is column 2 of row 1, which adds 22 + 2
// * kSpacing to the base x and 22 - kSpacing to the base y.
XVector3 MedalBox::MedalPosition(uint32_t index) const {
  const uint32_t c = index % kPerRow;
  const uint32_t r = index / kPerRow;
  return {kvMedalsPosition.x + 22.0f + kSpacing * (float)c, kvMedalsPosition.y + 22.0f - kSpacing * (float)r, 0.0f};
}

// The new selection is stored before the clips are updated, because UpdateAnim compares with
// m_uSelected; the other way round the old medal would start its active clip again. The index must
// be below kNumMedals, as the text and the pointer use it unchecked.
void MedalBox::Select(uint32_t index) {
  const uint32_t old = m_uSelected;
  m_uSelected = index;
  UpdateAnim(old);
  UpdateAnim(m_uSelected);
  UpdateText();
  if (m_pPointer && m_pPointer->m_pMesh) {
    const XVector3 at = MedalPosition(m_uSelected);
    m_pPointer->m_pMesh->SetPosition(XVector3{at.x + kvPointerOffset.x, at.y + kvPointerOffset.y, at.z}, false);
  }
}

void MedalBox::OnRight() { Select(RightOf(m_uSelected)); }
void MedalBox::OnLeft() { Select(LeftOf(m_uSelected)); }
// Down and Up are the same move, a switch to the other row.
void MedalBox::OnDown() { Select(OtherRow(m_uSelected)); }
void MedalBox::OnUp() { Select(OtherRow(m_uSelected)); }

int32_t MedalBox::LogicUpdate(uint32_t time) {
  WindowBox::LogicUpdate(time);
  // A box without a title key has no title height and is just kBodyHeight tall.
  const float h = GetTitleKey().IsEmpty() ? 0.0f : GetTitleSize();
  // Read before SetSize below, so the text and frame use the width from before this update: 100
  // gives a text width of 92 and a frame width of 80.
  const float w = GetSize().x;
  SetSize(XVector2f{kWidth, h + kBodyHeight});
  if (m_pDescription) m_pDescription->SetMaxDimensions(w - 8.0f, 60.0f);
  // Placed here as well as in Select, which also gives a newly made pointer its first position.
  const XVector3 at = MedalPosition(m_uSelected);
  if (m_pPointer && m_pPointer->m_pMesh)
    m_pPointer->m_pMesh->SetPosition(XVector3{at.x + kvPointerOffset.x, at.y + kvPointerOffset.y, at.z}, false);
  const XVector3 box = AbsolutePosition();
  if (m_pDescription)
    m_pDescription->SetAbsolutePosition(
        XVector3{box.x + kvMedalDescOffset.x, box.y + kvMedalDescOffset.y, box.z + kvMedalDescOffset.z});
  // The terms add up to 61.5 under the box's y; the 22.5 is half the frame's height of 45 set on
  // the next line.
  m_DescriptionFrame.SetPosition(XVector3{box.x, box.y - 44.0f + 5.0f - 22.5f, box.z});
  m_DescriptionFrame.SetSize(XVector2f{w - 20.0f, 45.0f});
  m_DescriptionFrame.Update();
  UpdateMedals();
  return 16;
}

// Sets visibility, scale and position again for each medal that has a mesh instance, skipping the
// others.
void MedalBox::UpdateMedals() {
  for (uint32_t i = 0; i < kNumMedals; ++i) {
    BaseMesh* pMesh = m_pMedals[i].Get();
    if (!pMesh || !pMesh->m_pMesh) continue;
    pMesh->m_pMesh->SetVisibility(true);
    pMesh->m_pMesh->SetScale(XVector3{kMedalScale, kMedalScale, 1.0f}, false);
    pMesh->m_pMesh->SetPosition(MedalPosition(i), false);
    // Medals not awarded are given the "no" clip again on each update, while awarded ones keep the
    // clip UpdateAnim started. A negative id means the clip was not found.
    if (!m_bAwarded[i] && m_nNoAnim >= 0) pMesh->PlayAnim((uint32_t)m_nNoAnim, 1.0f, false, false, 0.0f, false);
  }
}

// MakeMesh hung the instances under the box's graphic, so they are taken off it before the medals
// are released and before the base class cleans up.
void MedalBox::CleanUp() {
  IXResourceInstance* pGraphic = pResource();
  for (ZymPtr<BaseMesh>& pMedal : m_pMedals) {
    if (pMedal && pMedal->m_pMesh && pGraphic) pGraphic->RemoveChild(pMedal->m_pMesh.Get());
    pMedal = nullptr;
  }
  if (m_pPointer && m_pPointer->m_pMesh && pGraphic) pGraphic->RemoveChild(m_pPointer->m_pMesh.Get());
  WindowBox::CleanUp();
}
