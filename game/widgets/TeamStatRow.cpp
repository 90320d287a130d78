/*
 * Turns stored member healths into one mesh icon each and a summed total, drawn beside the text of
 * the base row. The setters store values that Initialize reads to build the texts and icons, so
 * healths and names must be set before it runs. GraphicUpdate then places the total and the icons
 * on each pass from the label share. CleanUp takes the two texts off the task tree and drops the
 * icons.
 */
#include "widgets/TeamStatRow.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextMan.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(TeamStatRow, XEntityClass, TextMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2C6F8E13,
                      0x7A4B, 0x4E92, 0xB05D, 0x81C3F6A2D947);
ZYM_INTERFACE_MAP(TeamStatRow, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr XColor4ub kOpaqueBlack = {0, 0, 0, 255};

}  // namespace

TeamStatRow::TeamStatRow() = default;

TeamStatRow::~TeamStatRow() = default;

void TeamStatRow::SetHealth(uint32_t member, uint32_t health) {
  if (member >= kMaxMembers) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeamStatRow %s: no member %u\n", GetIdentifier().c_str(), member);
    return;
  }
  m_aHealth[member] = health;
}

void TeamStatRow::SetMemberCount(uint32_t count) {
  if (count > kMaxMembers) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeamStatRow %s: %u members, shows %u\n", GetIdentifier().c_str(), count,
                                         kMaxMembers);
    count = kMaxMembers;
  }
  m_uMemberCount = count;
}

void TeamStatRow::SetColumns(float labelShare, TextJustificationEnum valueJustification) {
  m_fLabelShare = labelShare;
  m_eValueJustification = valueJustification;
}

const char* TeamStatRow::IconFor(uint32_t health) {
  // Zero must be tested first, since it is also below kHealthyFrom: 0 gives the dead mesh, 1 to 49
  // the ill one, 50 and more the healthy one.
  if (health == 0) return "DeadPlob";
  return health < kHealthyFrom ? "IllPlob" : "HealthyPlob";
}

ZymPtr<LimitedSizeText> TeamStatRow::MakeText(const char* pText) {
  // A twentieth of the row's width is kept free: a share of 0.5 on a row 400 wide allows 180.
  const float maxWidth = (m_fLabelShare - 0.05f) * GetWidth();
  ZymPtr<LimitedSizeText> p = LimitedSizeText::Create(pText, maxWidth, GetItemSize(), GetLayer(),
                                                      XVector3{0.0f, 0.0f, 0.0f}, GetColour(), kOpaqueBlack, false);
  if (!p) {
    g_PlobsVAZ_LogContext.Error().PrintF("TeamStatRow %s: a text cannot be made\n", GetIdentifier().c_str());
    return nullptr;
  }
  p->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, p.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  if (BaseWindow* pParent = GetParent())
    if (IXResourceInstance* pGraphic = pParent->pResource()) p->AppendToResource(pGraphic);
  return p;
}

void TeamStatRow::Initialize() {
  TextMenuItem::Initialize();
  // An empty key is not looked up, and a key whose lookup gives an empty text is shown itself.
  const XString name = m_strNameKey.IsEmpty() ? XString() : TextMan::GetText(m_strNameKey.c_str());
  m_pNameText = MakeText(name.IsEmpty() ? m_strNameKey.c_str() : name.c_str());
  uint32_t total = 0;
  for (uint32_t i = 0; i < m_uMemberCount; ++i) {
    // Added before the mesh is loaded, so a member whose icon fails still counts in the total.
    total += m_aHealth[i];
    ZymPtr<IXResourceInstance> pInstance;
    const char* pMesh = IconFor(m_aHealth[i]);
    // The type is tested because the cast below is unchecked. A member that fails here gets no new
    // icon, and GraphicUpdate skips a null slot.
    if (ZYM_FAILED(GRM::CreateInstance(pMesh, pInstance, GetLayer(), false)) || !pInstance ||
        pInstance->GetResourceType() != kResourceDescriptorType_Mesh) {
      g_PlobsVAZ_LogContext.Error().PrintF("TeamStatRow %s: no \"%s\" for member %u\n", GetIdentifier().c_str(), pMesh,
                                           i);
      continue;
    }
    ZymPtr<XMeshInstance> pIcon(static_cast<XMeshInstance*>(pInstance.Get()));
    m_aIcons[i] = MeshMenuItem::Create("", "", XVector2f{kIconSize, kIconSize}, XVector2f{kIconSize, kIconSize}, pIcon,
                                       this, true);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(total));
  m_pTotalText = MakeText(text);
}

void TeamStatRow::CleanUp() {
  TextMenuItem::CleanUp();
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  auto drop = [&](ZymPtr<LimitedSizeText>& p) {
    if (p && pTaskMan) pTaskMan->KillChild(this, p.Get());
    p = nullptr;
  };
  drop(m_pNameText);
  drop(m_pTotalText);
  for (ZymPtr<MeshMenuItem>& pIcon : m_aIcons) pIcon = nullptr;
}

int32_t TeamStatRow::LogicUpdate(uint32_t time) {
  TextMenuItem::LogicUpdate(time);
  return 16;
}

int32_t TeamStatRow::GraphicUpdate(uint32_t time) {
  TextMenuItem::GraphicUpdate(time);
  if (m_pTotalText) UpdateText(time, m_pTotalText.Get(), m_eValueJustification, m_fLabelShare, true);
  const float w = GetWidth();
  // On a row 400 wide with a share of 0.5 the last icon stands at x = 200 - 100 = 100. The loop
  // runs from the last member down, so the first ends up leftmost: icons 32 wide step by 96, to 4,
  // -92 and -188. A member without an icon takes no place in the line.
  float x = w / 2.0f - m_fLabelShare * w / 2.0f;
  const XVector3 at = RelativePosition();
  for (uint32_t i = m_uMemberCount; i-- > 0;) {
    MeshMenuItem* pIcon = m_aIcons[i].Get();
    if (!pIcon) continue;
    pIcon->SetRelativePosition(XVector3{x, at.y + 5.0f, at.z});
    x -= 3.0f * pIcon->GetWidth();
  }
  return 0;
}
