#include "tutorials/TutorialWeaponsPanel.h"

#include "XBase/XTextStream.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "hud/HudText.h"
#include "hud/PanelHud.h"
#include "tutorials/BaseTutorial.h"

ZYM_DEFINE_CLASS_FULL(TutorialWeaponsPanel, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x6A1C0F35, 0x52B4, 0x4E0D, 0x9A27, 0x3C51E8D40B1A);
ZYM_INTERFACE_MAP(TutorialWeaponsPanel, ZYM_INTERFACE(IXSerializable));

namespace {
// The HUD scene of the panel's line and where it stands.
constexpr uint8_t kPanelScene = 19;
constexpr float kPanelX = 240.0f;
constexpr float kChoiceY = 160.0f;
constexpr float kTextScale = 15.0f;
// The weapons the panel order leaves out (its golf ball and golf mine take
// the grenade's and the mine's places), listed after the order's own so
// that a lesson of either can be chosen.
struct OutsideOrder {
  int32_t m_iWeapon;
  const char* m_pNameKey;
};
constexpr OutsideOrder kOutsideOrder[] = {{2, "Text.Grenade"}, {15, "Text.Mine"}};

const char* NameKeyOf(int32_t weapon) {
  const int idx = PanelHud::GetIndexOfWeapon((unsigned)weapon);
  if (idx >= 0) return PanelHud::c_Entries[idx].m_pNameKey;
  for (const OutsideOrder& o : kOutsideOrder)
    if (o.m_iWeapon == weapon) return o.m_pNameKey;
  return "";
}
}  // namespace

TutorialWeaponsPanel::TutorialWeaponsPanel() = default;
TutorialWeaponsPanel::~TutorialWeaponsPanel() = default;

void TutorialWeaponsPanel::Initialize() {
  m_uCount = 0;
  m_uHighlight = 0;
  m_bOpen = 0;
  m_pChoice = HudText::CreateFont(kPanelScene, "TutorialWeaponsPanel");
  if (XTextInstance* pText = HudText::AsText(m_pChoice.Get())) pText->SetJustification(kTextJustification_Centre);
  if (m_pChoice) {
    m_pChoice->SetPosition(XVector3{kPanelX, kChoiceY, 0.0f}, false);
    m_pChoice->SetScale(XVector3{kTextScale, kTextScale, kTextScale}, false);
  }
  ShowTexts(false);
}

void TutorialWeaponsPanel::CleanUp() { m_pChoice = nullptr; }

void TutorialWeaponsPanel::Rebuild() {
  m_uCount = 0;
  for (uint32_t i = 0; i < PanelHud::kNumEntries; ++i) {
    const uint32_t id = PanelHud::c_Entries[i].m_uWeaponId;
    if (id == PanelHud::kNoWeapon || BaseTutorial::GetAmmo((int32_t)id) == 0) continue;
    if (m_uCount < kMaxEntries) m_aEntries[m_uCount++] = (int32_t)id;
  }
  for (const OutsideOrder& o : kOutsideOrder)
    if (BaseTutorial::GetAmmo(o.m_iWeapon) != 0 && m_uCount < kMaxEntries) m_aEntries[m_uCount++] = o.m_iWeapon;
  if (m_uHighlight >= m_uCount) m_uHighlight = 0;
}

void TutorialWeaponsPanel::ShowTexts(bool bVisible) {
  if (m_pChoice) m_pChoice->SetVisibility(bVisible);
  if (!bVisible || !m_uCount) return;
  const char* pKey = NameKeyOf(m_aEntries[m_uHighlight]);
  // The highlighted weapon's name, with its place in the list.
  FrontEndService& frontEnd = FrontEndService::Instance();
  XString name = frontEnd.HasTextManager() ? frontEnd.GetText(pKey) : XString(pKey);
  XString place;
  place.PrintF("  (%u/%u)", m_uHighlight + 1, m_uCount);
  name += place.c_str();
  if (XTextInstance* pText = HudText::AsText(m_pChoice.Get())) pText->SetUTF8String(name.c_str(), nullptr);
}

int32_t TutorialWeaponsPanel::LogicUpdate(uint32_t) {
  BaseTutorial* pTutorial = BaseTutorial::GetInstance();
  const bool bOpen = pTutorial && pTutorial->IsWeaponsPanelVisible();
  if (bOpen && !m_bOpen) m_uHighlight = 0;
  // The list follows the ammunition while the panel shows: a lesson that
  // closes and reopens it within one step (a done weapon chosen) has
  // emptied that weapon's store meanwhile.
  if (bOpen) Rebuild();
  if (bOpen != (m_bOpen != 0) || bOpen) ShowTexts(bOpen);
  m_bOpen = bOpen ? 1 : 0;
  return 16;
}

void TutorialWeaponsPanel::TakeInput(const GamePad& pad) {
  BaseTutorial* pTutorial = BaseTutorial::GetInstance();
  if (!pTutorial || !pTutorial->IsWeaponsPanelVisible()) return;
  if (!m_bOpen) {
    m_uHighlight = 0;
    Rebuild();
    m_bOpen = 1;
    ShowTexts(true);
  }
  if (!m_uCount) return;
  if (pad.m_uPressed & (kMoveRight | kMoveDown)) {
    m_uHighlight = (m_uHighlight + 1) % m_uCount;
    ShowTexts(true);
  } else if (pad.m_uPressed & (kMoveLeft | kMoveUp)) {
    m_uHighlight = (m_uHighlight + m_uCount - 1) % m_uCount;
    ShowTexts(true);
  }
  if (pad.m_uReleased & kShoot) {
    pTutorial->PanelSelectionMade(m_aEntries[m_uHighlight]);
    m_bOpen = 0;
    ShowTexts(false);
  }
}
