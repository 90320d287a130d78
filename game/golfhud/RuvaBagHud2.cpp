/*
 * Runs the golf bag: a club card, a smaller utility card hung from it, and a one-row chooser for
 * either clubs or utilities. SetActive picks the mode and item count, OnTransitionBegin finds the
 * selection and loads the pictures, and SetIconVisibility arms the items' pop. LogicUpdate steps
 * that animation and finishes opening and closing. Once the items rest, ProcessInput moves or
 * confirms the choice, and after a short delay SelectCurrentIcon hands it to the creature or the
 * weapons service. The mode, the item count and m_uSelection are shared by nearly all of these
 * steps, so they must be set before pictures or sprites are rebuilt.
 */
#include "golfhud/RuvaBagHud2.h"

#include <cmath>
#include <cstdio>

#include "XApp/TaskManager.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlayEvents.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "hud/HudElementData.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "hud/HudSpriteSets.h"
#include "hud/HudText.h"
#include "shell/api/IApplication.h"
#include "sound/SoundMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

namespace {

constexpr uint8_t kIconScene = 18;
constexpr uint8_t kValueScene = 19;
constexpr uint32_t kPanelSprites = 9;
// Each item owns nine consecutive sprites of the one grid set, starting at 9 * i.
constexpr uint32_t kGridSprites = 9 * RuvaBagHud2::kMaxItems;
// The marker the pop stage carries while the item animation runs.
constexpr uint8_t kAnimatingPopStage = 99;
constexpr uint32_t kAppearDelay = 20;
constexpr float kIconScale = 23.0f;
constexpr float kClubCardScale = 18.0f;
constexpr float kUtilityTextScale = 7.5f;
constexpr float kSelectedGrow = 1.2f;
constexpr float kOtherGrow = 1.3f;
constexpr float kGrowSpeed = 0.25f;
constexpr float kMoveSpeed = 0.05f;
constexpr float kSnap = 0.11f;
// Sounds of the golf bank: opening, closing and a move of the choice.
constexpr uint32_t kSoundOpen = 82;
constexpr uint32_t kSoundClose = 83;
constexpr uint32_t kSoundMove = 84;
constexpr uint32_t kRuvaGameBank = 19;
// The first highlight frame of the golf sheet.
constexpr uint32_t kHighlightFrame = 9;
// The utility that counts shots rather than time.
constexpr uint32_t kCountedUtility = 1;

// Indexed by club number, in the same order as the chooser's club items; the %d takes the team's
// skin for that club.
const char* const kClubHeads[RuvaBagHud2::kNumClubItems] = {
    "common:/HUD/Heads/DriverHeadHUD_%d.tga",
    "common:/HUD/Heads/IronHeadHUD_%d.tga",
    "common:/HUD/Heads/WedgeHeadHUD_%d.tga",
    "common:/HUD/Heads/PutterHeadHUD_%d.tga",
};

Plob* CurrentPlob() { return PlobMan::GetRunningCurrentPlob(); }

// The sets hold kNone until SetupSprites has allocated them, so callers test the result for null.
XSpriteSetInstance* EditBagSet(uint32_t set) {
  return set != BaseRuvaHudElement::kNone ? HudService::Instance().EditHudSprites(set) : nullptr;
}

uint32_t AllocSet(uint32_t count) {
  // Without a HUD manager the door answers no set (kNone).
  return HudService::Instance().AllocHudSprites(count, HudSpriteSets::kHUDSpriteSet_RuvaHud1,
                                                BaseRuvaHudElement::kScene, true);
}

float FrameW(uint32_t k) { return (float)HudSpriteSets::kFrameTableA[k][2]; }
float FrameH(uint32_t k) { return (float)HudSpriteSets::kFrameTableA[k][3]; }

void ShowInstance(IXResourceInstance* p, bool bVisible) {
  if (p) p->SetVisibility(bVisible);
}
void Place(IXResourceInstance* p, float x, float y) {
  if (p) p->SetPosition(XVector3{x, y, 0.0f}, false);
}
void Scale(IXResourceInstance* p, float x, float y, float z) {
  if (p) p->SetScale(XVector3{x, y, z}, false);
}
void Colour(IXResourceInstance* p, XColor4ub colour) {
  if (XTextInstance* pText = HudText::AsText(p)) {
    pText->SetColor(colour);
  } else if (p && p->GetResourceType() == kResourceDescriptorType_Bitmap) {
    static_cast<XBitmapInstance*>(p)->SetColor(colour);
  }
}
// Loads a picture into the bitmap's resource.
void LoadPicture(IXResourceInstance* p, const XString& path) {
  if (!p) return;
  // The image goes into the descriptor, not the instance, so items sharing one placeholder
  // resource would all show the last picture loaded. Initialize therefore asks for a differently
  // numbered placeholder for each item.
  if (XBitmapDescriptor* pBitmap = dynamic_cast<XBitmapDescriptor*>(p->GetDescriptor()))
    pBitmap->LoadImage(path.c_str());
}

// A failed creation gives null, which ShowInstance, Place and Scale pass over, so a missing
// resource leaves a gap in the HUD and the rest goes on.
ZymPtr<IXResourceInstance> Create(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> p;
  if (ZYM_FAILED(GRM::CreateInstance(pName, p, scene, false))) p = nullptr;
  return p;
}

XString Text(const char* pKey) { return pKey ? g_FrontEnd->GetText(pKey) : XString(); }

}  // namespace

RuvaBagHud2::RuvaBagHud2() {
  m_bClickable = true;
  m_bSecondZone = true;
  m_Name = XString("RuvaBagHud2");
  m_uFlags |= kFlagNoGrow;
  m_Pad.Clear();
  // Listening lasts for the object's whole life, not from Initialize to CleanUp, so a club event
  // can arrive while the instances are null.
  PlayEvents::Listen(this);
}

RuvaBagHud2::~RuvaBagHud2() { PlayEvents::Unlisten(this); }

// ---- Team record and times ------------------------------------------------------

// The team of a game slot; null without the game data or such a slot.
static const TeamData* SlotTeam(uint32_t slot) {
  if (!CommonGameData::c_pTheInstance || slot >= CommonGameData::GetGameSlotCount()) return nullptr;
  return CommonGameData::GetGameSlotTeam(slot);
}

uint8_t RuvaBagHud2::TeamUtilityCount() {
  const TeamData* pTeam = SlotTeam(0);
  if (!pTeam) return 0;
  // The chooser has six item records: a longer list is cut to six.
  const uint32_t count = pTeam->m_UtilitySlots.GetCount();
  return (uint8_t)(count < kMaxItems ? count : kMaxItems);
}

// An index past the list reads as an empty slot, which lets callers loop over all kMaxItems
// records. A missing team gives a count of 0, so the range test returns before the team is
// dereferenced.
uint8_t RuvaBagHud2::TeamUtility(uint32_t i) {
  if (i >= TeamUtilityCount()) return kEmptyUtility;
  const uint8_t u = SlotTeam(0)->m_UtilitySlots[i];
  // A value that names no utility reads as an empty slot.
  return u < kMaxItems ? u : kEmptyUtility;
}

// Shows whole seconds and hundredths, both cut rather than rounded: 12345 ms gives "12:34".
// Seconds are not folded into minutes, so 75000 ms gives "75:00".
XString RuvaBagHud2::FormatUtilityTime(uint32_t ms) {
  const uint32_t seconds = ms / 1000;
  const uint32_t hundredths = (ms - 1000 * seconds) / 10;
  XString text;
  text.PrintF("%02u:%02u", (unsigned)seconds, (unsigned)hundredths);
  return text;
}

// The same test serves the counted utility, whose remaining amount is a number of shots. No
// creature means nothing left.
bool RuvaBagHud2::HasTimeLeft(const Plob* pPlob, uint32_t utility) {
  return pPlob && pPlob->GetRuvaUtilityTimeRemaining(utility) > 0;
}

uint32_t RuvaBagHud2::GetEngineTime() const {
  return TaskManager::c_pInstance ? TaskManager::c_pInstance->GetLogicTime() : 0;
}

// Centres the grid on a 480 by 272 screen, with y pointing up and row 0 on top. Four columns in
// one row put the item centres at x = 240 minus 1.5, minus 0.5, plus 0.5 and plus 1.5 cells, all
// at y = 136.
XVector2f RuvaBagHud2::GridPosition(uint32_t i) const {
  // An empty utility list sets m_uColumns to 0, which would otherwise divide by zero below.
  const uint32_t columns = m_uColumns > 0 ? m_uColumns : 1;
  const float column = (float)(i % columns), row = (float)(i / columns);
  return XVector2f{((float)columns * -kCellWidth + 480.0f) * 0.5f + kCellWidth * 0.5f + column * kCellWidth,
                   ((float)m_uRows * kCellHeight + 272.0f) * 0.5f - kCellHeight * 0.5f - row * kCellHeight};
}

// m_uSelectionType keeps its last mode after the chooser closes, so the active flag decides
// whether it counts.
uint32_t RuvaBagHud2::GetSelectionType() const { return (m_uFlags & kFlagActive) ? m_uSelectionType : 0; }

// ---- Set-up ---------------------------------------------------------------------

void RuvaBagHud2::SetupSprites() {
  // This method runs again at every transition and club change; the kNone tests keep it from
  // allocating a second time.
  if (m_uHighlightSprites == kNone) m_uHighlightSprites = AllocSet(kPanelSprites);
  if (m_uGridSprites == kNone) m_uGridSprites = AllocSet(kGridSprites);
  if (m_uUtilityCardSprites == kNone) {
    m_uUtilityCardSprites = AllocSet(kPanelSprites);
    XSpriteSetInstance* pSet = EditBagSet(m_uUtilityCardSprites);
    // Done only in the call that allocates the set. From then on the card's sprites take the
    // position, scale and tilt of the utility node.
    if (pSet && m_pUtilityNode) m_pUtilityNode->AppendChild(pSet, nullptr);
  }
  m_uSpriteCount = kPanelSprites;
  const HudSafeRect rect = HudService::Instance().GetHudSafeRect();
  const float left = rect.m_fLeft;
  const float bottom = rect.m_fBottom;
  m_vAnchor = XVector2f{left + 0.0f, bottom + 20.0f};
  m_vPanelSize = XVector2f{40.0f, 40.0f};
  BaseRuvaHudElement::SetupSprites();
  if (m_pNode) m_pNode->SetOrientation(XVector3{0.0f, 0.0f, 0.068f}, false);
  if (m_pUtilityNode) {
    Place(m_pUtilityNode.Get(), 40.0f, -5.0f);
    Scale(m_pUtilityNode.Get(), 0.7f, 0.7f, 1.0f);
    // The tilts add up down the tree: 0.068 from the parent and -0.12 here leave -0.052, so the
    // small card leans the opposite way to the club card.
    m_pUtilityNode->SetOrientation(XVector3{0.0f, 0.0f, -0.12f}, false);
  }
}

void RuvaBagHud2::Initialize() {
  m_uSelection = 0;
  // Must exist before SetupSprites first allocates the utility card's sprites, since that call
  // alone hangs them under this node.
  m_pUtilityNode = Create("Null", kScene);
  BaseRuvaHudElement::Initialize();
  if (m_pNode && m_pUtilityNode) m_pNode->AppendChild(m_pUtilityNode.Get(), nullptr);
  // The resting scale of the texts: SetClubName fits long names down from it and LogicUpdate
  // multiplies it by an item's scale. makeText copies it, so it has to be set first.
  m_fSpareFactor = 10.0f;
  const float sf = m_fSpareFactor;

  // Makes a centred white text, hidden until a transition shows it. With a parent, x and y are
  // offsets on that card; without one they are screen positions, which SetIconVisibility and
  // LogicUpdate later replace from the grid.
  auto makeText = [&](uint8_t scene, float x, float y, IXResourceInstance* pParent) {
    ZymPtr<IXResourceInstance> p = HudText::CreateFont(scene, "RuvaBagHud2");
    if (XTextInstance* pText = HudText::AsText(p.Get())) {
      pText->SetJustification(kTextJustification_Centre);
      pText->SetColor(kcWhite);
    }
    Place(p.Get(), x, y);
    ShowInstance(p.Get(), false);
    Scale(p.Get(), sf, sf, sf);
    if (p && pParent) pParent->AppendChild(p.Get(), nullptr);
    return p;
  };
  m_pClubName = makeText(kValueScene, 0.0f, -10.0f, m_pNode.Get());
  m_pUtilityText = makeText(kValueScene, 0.0f, -25.0f, m_pUtilityNode.Get());

  for (uint32_t i = 0; i < kMaxItems; ++i) {
    Item& item = m_Items[i];
    char name[32];
    std::snprintf(name, sizeof(name), "ClubPlaceHolder%u", (unsigned)(i + 1));
    item.m_pIcon = Create(name, kIconScene);
    ShowInstance(item.m_pIcon.Get(), false);
    Scale(item.m_pIcon.Get(), kIconScale, kIconScale, kIconScale);
    item.m_bIconVisible = false;
    item.m_pLabel = makeText(kIconScene, 32.0f, 20.0f, nullptr);
    item.m_pValueText = makeText(kValueScene, 0.0f, -10.0f, nullptr);
  }

  m_pClubCard = Create("ClubPlaceHolder", kIconScene);
  if (m_pNode && m_pClubCard) m_pNode->AppendChild(m_pClubCard.Get(), nullptr);
  m_pUtilityCard = Create("UtilityPlaceHolder", kIconScene);
  if (m_pUtilityNode && m_pUtilityCard) m_pUtilityNode->AppendChild(m_pUtilityCard.Get(), nullptr);
  Place(m_pUtilityCard.Get(), 0.0f, 0.0f);
  Scale(m_pUtilityCard.Get(), kIconScale, kIconScale, 0.0f);

  LoadIconResources();
  WeaponsService* pWeapons = WeaponsService::Running();
  const uint32_t club = pWeapons ? pWeapons->GetCurrentClub() : 0;
  // Only the first four items are clubs, so any other club number falls back to item 0 rather than
  // index past the club tables.
  m_uSelection = club < kNumClubItems ? club : 0;
  RefreshClubName();
  m_bAnimating = false;
  m_uRepeatTime = 0;
  m_uFlags |= kFlagNoGrow;
}

void RuvaBagHud2::CleanUp() {
  for (Item& item : m_Items) {
    item.m_pIcon = nullptr;
    item.m_pLabel = nullptr;
    item.m_pValueText = nullptr;
    // The remembered paths go with the pictures. LoadIconResources skips a path it already has, so
    // a path left here would leave the next Initialize's new icons with their placeholder image.
    item.m_IconPath = XString();
  }
  m_pClubCard = nullptr;
  m_pClubName = nullptr;
  m_pUtilityCard = nullptr;
  m_pUtilityText = nullptr;
  m_ClubCardPath = XString();
  m_UtilityCardPath = XString();
  if (m_pUtilityNode) {
    // The sprite set comes from the HUD service, so it is unhooked before the node is released;
    // the node in turn leaves its parent before the base cleans up.
    if (XSpriteSetInstance* pSet = EditBagSet(m_uUtilityCardSprites)) m_pUtilityNode->RemoveChild(pSet);
    if (m_pNode) m_pNode->RemoveChild(m_pUtilityNode.Get());
  }
  m_pUtilityNode = nullptr;
  BaseRuvaHudElement::CleanUp();
}

// ---- Texts and pictures ---------------------------------------------------------

void RuvaBagHud2::SetText(IXResourceInstance* p, const char* pUtf8, XColor4ub colour) {
  if (XTextInstance* pText = HudText::AsText(p)) {
    pText->SetUTF8String(pUtf8, nullptr);
    pText->SetColor(colour);
  }
}

// Asks for the club in play instead of using m_uSelection, which may be a slot in the utility
// list.
void RuvaBagHud2::RefreshClubName() {
  WeaponsService* pWeapons = WeaponsService::Running();
  const uint32_t club = pWeapons ? pWeapons->GetCurrentClub() : 0;
  SetClubName(club < kNumClubItems ? club : 0);
}

void RuvaBagHud2::SetClubName(uint32_t club) {
  IXResourceInstance* p = m_pClubName.Get();
  SetText(p, Text(WeaponMan::GetClubTextID(club)).c_str(), kcWhite);
  // A long name ("Sand Wedge") shrinks to stay on the card.
  XTextInstance* pText = HudText::AsText(p);
  if (!pText) return;
  const float sf = m_fSpareFactor;
  // Back to full size before measuring, because the fit below is worked out from the width at sf.
  // A name 25% too wide gets 10 / 1.25 = 8; a short name following it returns to 10.
  Scale(p, sf, sf, sf);
  const float width = pText->GetWidth();
  if (width > kCardTextWidth) {
    const float fitted = sf * kCardTextWidth / width;
    Scale(p, fitted, fitted, sf);
  }
}

void RuvaBagHud2::LoadCardImage(IXResourceInstance* pCard, const XString& path, float y, float scale) {
  LoadPicture(pCard, path);
  Place(pCard, 0.0f, y);
  Scale(pCard, scale, scale, 0.0f);
}

// Fills the first m_uItemCount items for the current mode, then updates that mode's card from the
// selected item. Nothing changes without a creature. It is called often, so pictures are loaded
// only when their path differs from the one remembered.
void RuvaBagHud2::LoadIconResources() {
  Plob* pPlob = CurrentPlob();
  if (!pPlob) return;
  const bool bUtilities = m_uSelectionType == kSelectUtilities;
  const TeamData* pTeam = SlotTeam(pPlob->m_uTeam);
  const unsigned skins[kNumClubItems] = {
      pTeam ? pTeam->GetDriver() : 0u,
      pTeam ? pTeam->GetIron() : 0u,
      pTeam ? pTeam->GetWedge() : 0u,
      pTeam ? pTeam->GetPutter() : 0u,
  };
  const uint32_t count = m_uItemCount < kMaxItems ? m_uItemCount : kMaxItems;
  // The cards change only when the selection is one of the items loaded.
  bool bSelectedLoaded = false;
  for (uint32_t i = 0; i < count; ++i) {
    Item& item = m_Items[i];
    XString name;
    XString path;
    XColor4ub labelColour = kcWhite;
    if (!bUtilities) {
      // The count can be as high as six, while skins and kClubHeads have one entry per club.
      if (i >= kNumClubItems) continue;
      name = Text(WeaponMan::GetClubTextID(i));
      path.PrintF(kClubHeads[i], (int)skins[i]);
      Colour(item.m_pIcon.Get(), kcWhite);
    } else {
      const uint8_t u = TeamUtility(i);
      item.m_uUtility = u;
      // An empty slot borrows the name and picture of the utility numbered like the slot; the
      // black tint below reduces that picture to a silhouette.
      name = Text(WeaponMan::GetRuvaUtilityTextID(u == kEmptyUtility ? i : u));
      XString value;
      if (u == kCountedUtility)
        value.PrintF("%d", (int)pPlob->GetRuvaUtilityTimeRemaining(kCountedUtility));
      else
        value = FormatUtilityTime(pPlob->GetRuvaUtilityTimeRemaining(u));
      path.PrintF("common:/Cust/Utilities/128/Utility%03d.tga", (int)(u == kEmptyUtility ? i : u));
      XColor4ub iconColour = kcWhite, valueColour = kcWhite;
      if (u == kEmptyUtility) {
        iconColour = valueColour = kcBlack;
      } else if (!HasTimeLeft(pPlob, u)) {
        // A used-up utility stays in the list but greyed, and ProcessPad refuses to confirm it.
        iconColour = kcDkGrey;
        valueColour = kcGrey;
      }
      if (!HasTimeLeft(pPlob, u)) labelColour = kcGrey;
      SetText(item.m_pValueText.Get(), value.c_str(), valueColour);
      Colour(item.m_pIcon.Get(), iconColour);
    }
    if (i == m_uSelection) {
      m_SelectedPath = path;
      bSelectedLoaded = true;
    }
    // Clubs and utilities share these icons, so switching the mode changes the paths and makes the
    // pictures load again.
    if (!(item.m_IconPath == path)) {
      item.m_IconPath = path;
      LoadPicture(item.m_pIcon.Get(), path);
    }
    SetText(item.m_pLabel.Get(), name.c_str(), labelColour);
  }
  // No card changes while no item of this mode is selected (an empty
  // utility list, say).
  if (!bSelectedLoaded) return;
  if (!bUtilities) {
    if (!(m_SelectedPath == m_ClubCardPath)) {
      m_ClubCardPath = m_SelectedPath;
      LoadCardImage(m_pClubCard.Get(), m_ClubCardPath, 8.0f, kClubCardScale);
    }
  } else {
    if (!(m_SelectedPath == m_UtilityCardPath)) {
      m_UtilityCardPath = m_SelectedPath;
      LoadCardImage(m_pUtilityCard.Get(), m_UtilityCardPath, 0.0f, kIconScale);
    }
    // The tint follows the utility the creature carries, not the selection. It is set even when
    // the picture stays the same, because time can run out without a change of path.
    Colour(m_pUtilityCard.Get(), HasTimeLeft(pPlob, pPlob->GetCurrentRuvaUtility()) ? kcWhite : kcDkGrey);
  }
}

// Loads the utility card while the bag is not choosing utilities, by posing as utility mode with
// all six slots for one LoadIconResources call. The mode and count are put back, but m_uSelection
// is left on the utility's slot and the item icons keep utility pictures, so the caller must save
// the selection and a later load must refill the icons.
void RuvaBagHud2::ForceUtilityIconUpdate() {
  const uint32_t savedType = m_uSelectionType;
  const uint8_t savedCount = m_uItemCount;
  m_uSelectionType = kSelectUtilities;
  m_uItemCount = (uint8_t)kMaxItems;
  const Plob* pPlob = CurrentPlob();
  const uint32_t current = pPlob ? pPlob->GetCurrentRuvaUtility() : kEmptyUtility;
  uint32_t slot = kEmptyUtility;
  for (uint32_t i = 0; i < kMaxItems && current != kEmptyUtility; ++i)
    if (TeamUtility(i) == current) {
      slot = i;
      break;
    }
  m_uSelection = slot;
  LoadIconResources();
  // The creature carries no utility, or one that is not in the team's list, so the card has
  // nothing to show.
  if (slot == kEmptyUtility) {
    ShowInstance(m_pUtilityText.Get(), false);
    ShowInstance(m_pUtilityCard.Get(), false);
  }
  m_uSelectionType = savedType;
  m_uItemCount = savedCount;
}

void RuvaBagHud2::OnClubChanged(uint32_t club) {
  // Moved first, because LoadIconResources takes the club card's picture from the selected item.
  m_uSelection = club;
  SetClubName(club);
  SetupSprites();
  BuildOverlaySprites();
  LoadIconResources();
}

// ---- Sprites ----------------------------------------------------------------------

void RuvaBagHud2::SetSpritesVisibility(bool bVisible) {
  _SetSpritesVisibility(m_uSpriteSet, 0, bVisible, m_uSpriteCount);
  _SetSpritesVisibility(m_uUtilityCardSprites, 0, bVisible, kPanelSprites);
  // The grid is hidden even when bVisible is true; BuildBackingPanelSprites turns on the panels in
  // use when the chooser is up.
  _SetSpritesVisibility(m_uGridSprites, 0, false, kGridSprites);
}

// kChosen belongs here so that the grid stays up during the delay between confirming and
// SelectCurrentIcon.
static bool IsChooserState(uint32_t state) {
  return state == BaseRuvaHudElement::kActivating || state == BaseRuvaHudElement::kActive ||
         state == BaseRuvaHudElement::kDeactivating || state == BaseRuvaHudElement::kChosen;
}

void RuvaBagHud2::BuildBackingPanelSprites() {
  BaseRuvaHudElement::BuildBackingPanelSprites();
  XVector2f origin{0.0f, 0.0f};
  XVector2f card{40.0f, 40.0f};
  _BuildBackingPanelSprites(m_uUtilityCardSprites, 0, origin, card, 1.0f, true);
  const bool bChooser = IsChooserState(m_uState);
  if (bChooser) {
    for (uint32_t i = 0; i < kMaxItems; ++i) {
      XVector2f at = GridPosition(i);
      XVector2f size{40.0f * m_fScaleFactorX, 40.0f * m_fScaleFactorY};
      // Each panel uses its item's animated scale, so it grows and shrinks together with the icon;
      // records past m_uItemCount are built hidden.
      _BuildBackingPanelSprites(m_uGridSprites, 9 * i, at, size, m_Items[i].m_fScale, i < m_uItemCount);
    }
  } else {
    _SetSpritesVisibility(m_uGridSprites, 0, false, kGridSprites);
  }
  BuildHighlightSprites(bChooser);
}

// Lays a nine-part frame around the selected item, sized by that item's animated scale.
// BuildBackingPanelSprites calls it, so the frame follows the item through each animated step.
void RuvaBagHud2::BuildHighlightSprites(bool bVisible) {
  XSpriteSetInstance* pSet = EditBagSet(m_uHighlightSprites);
  if (!pSet || pSet->GetNumSprites() < kPanelSprites) return;
  // The selection may lie outside the records, for instance when no slot matches; item 0 then
  // stands in to keep the index in range.
  const uint32_t selected = m_uSelection < kMaxItems ? m_uSelection : 0;
  const XVector2f at = GridPosition(selected);
  const float s = 0.5f * m_Items[selected].m_fScale;
  const float sx = s * m_fScaleFactorX, sy = s * m_fScaleFactorY;
  // Half a corner plus half an edge, so that the pieces just meet: for a frame 16 wide this is (16
  // + 4) / 2 = 10 times sx, that is 8 for the corner and 2 for the edge. Only the first frame is
  // measured, so the other corners must have its size.
  const float dx = (FrameW(kHighlightFrame) + 4.0f) * 0.5f * sx;
  const float dy = (FrameH(kHighlightFrame) + 4.0f) * 0.5f * sy;
  const float x = at.x, y = at.y;
  const XVector2f positions[9] = {
      {x - dx, y + dy}, {x, y + dy},      {x + dx, y + dy}, {x - dx, y},      {x, y},
      {x + dx, y},      {x - dx, y - dy}, {x, y - dy},      {x + dx, y - dy},
  };
  const uint32_t f = kHighlightFrame;
  // Corners half their frame, edges 2 across and half their frame along,
  // the centre 2 by 2; the right column mirrored.
  const XVector2f half[9] = {
      {FrameW(f) / 2.0f, FrameH(f) / 2.0f},
      {2.0f, FrameH(f + 1) / 2.0f},
      {-FrameW(f + 2) / 2.0f, FrameH(f + 2) / 2.0f},
      {FrameW(f + 3) / 2.0f, 2.0f},
      {2.0f, 2.0f},
      {-FrameW(f + 5) / 2.0f, 2.0f},
      {FrameW(f + 6) / 2.0f, FrameH(f + 6) / 2.0f},
      {2.0f, FrameH(f + 7) / 2.0f},
      {-FrameW(f + 8) / 2.0f, FrameH(f + 8) / 2.0f},
  };
  uint8_t* pFrames = pSet->EditSpriteFrames();
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  XCoord3f* pPositions = pSet->EditSpritePositions();
  XVector2f* pSizes = pSet->EditSpriteSizes();
  XColor4ub* pColours = pSet->EditSpriteColors();
  for (uint32_t k = 0; k < 9; ++k) {
    pFrames[k] = (uint8_t)(f + k);
    pVisible[k] = bVisible ? 1 : 0;
    pPositions[k] = XCoord3f{positions[k].x, positions[k].y, 0.0f};
    pSizes[k] = XVector2f{half[k].x * sx, half[k].y * sy};
    pColours[k] = kcWhite;
  }
}

bool RuvaBagHud2::IsIconVisible(uint32_t i) const { return i < kMaxItems && m_Items[i].m_bIconVisible; }

// Puts all items back to the start of the pop. In kActivating it arms them as waiting and shows
// the icons in use; in any other state it hides them and marks them done, which is how the chooser
// is cleared after closing or choosing.
void RuvaBagHud2::SetIconVisibility() {
  const bool bActivating = m_uState == kActivating;
  const bool bUtilities = m_uSelectionType == kSelectUtilities;
  for (uint32_t i = 0; i < kMaxItems; ++i) {
    Item& item = m_Items[i];
    const XVector2f at = GridPosition(i);
    const bool bInUse = i < m_uItemCount;
    item.m_bIconVisible = bActivating && bInUse;
    ShowInstance(item.m_pIcon.Get(), item.m_bIconVisible);
    Place(item.m_pIcon.Get(), at.x, at.y + 2.0f);
    Scale(item.m_pIcon.Get(), 0.0f, 0.0f, 0.0f);
    item.m_uMode = bActivating ? kWaiting : kDone;
    // Staggers the pop from left to right: item 1 starts growing on the second step, item 2 on the
    // fourth, item 5 on the tenth. Unused records wait and grow unseen as well, so the opening
    // takes equally long for a short list.
    item.m_uDelay = 2 * i;
    item.m_fScale = 0.0f;
    item.m_fSpeed = kGrowSpeed;
    item.m_fTarget = 1.0f;
    ShowInstance(item.m_pLabel.Get(), false);
    Place(item.m_pLabel.Get(), at.x, at.y - 25.0f);
    if (bUtilities && bInUse) {
      Place(item.m_pValueText.Get(), at.x, at.y + 10.0f);
      // An empty slot shows its darkened icon but no time or count.
      ShowInstance(item.m_pValueText.Get(), bActivating && TeamUtility(i) != kEmptyUtility);
    } else {
      ShowInstance(item.m_pValueText.Get(), false);
    }
  }
  if (bActivating) {
    // LogicUpdate has just cleared this flag when it calls OnTransitionComplete, so it must be set
    // again for the pop to run.
    m_bAnimating = true;
    m_uPopStage = kAnimatingPopStage;
  }
}

// ---- Transitions ------------------------------------------------------------------

void RuvaBagHud2::SetActive(bool bActive, uint32_t mode) {
  if (bActive) {
    m_bAnimating = false;
    for (Item& item : m_Items) {
      item.m_fScale = 0.0f;
      item.m_fTarget = 0.0f;
      // With every item done, the first animated LogicUpdate finds nothing to wait for and
      // completes the opening at once; that completion is what arms the pop.
      item.m_uMode = kDone;
    }
    if (mode & kModeUtilities) {
      m_uItemCount = TeamUtilityCount();
      m_uSelectionType = kSelectUtilities;
    } else {
      m_uItemCount = kNumClubItems;
      m_uSelectionType = kSelectClubs;
    }
    // All items stand in a single row. The mode and layout are set ahead of the base's SetActive,
    // so a transition it starts already sees them. Closing leaves them alone, because the
    // shrinking items still need them.
    m_uColumns = m_uItemCount;
    m_uRows = 1;
  }
  BaseRuvaHudElement::SetActive(bActive, mode);
}

void RuvaBagHud2::OnTransitionBegin() {
  BaseRuvaHudElement::OnTransitionBegin();
  const Plob* pPlob = CurrentPlob();
  if (m_uSelectionType == kSelectUtilities) {
    const uint32_t current = pPlob ? pPlob->GetCurrentRuvaUtility() : kEmptyUtility;
    // Opens on the slot holding the creature's utility, or on the first slot when there is none.
    m_uSelection = 0;
    for (uint32_t i = 0; i < kMaxItems && pPlob && current != kEmptyUtility; ++i)
      if (TeamUtility(i) == current) {
        m_uSelection = i;
        break;
      }
  } else {
    WeaponsService* pWeapons = WeaponsService::Running();
    const uint32_t club = pWeapons ? pWeapons->GetCurrentClub() : 0;
    m_uSelection = club < kNumClubItems ? club : 0;
    RefreshClubName();
  }
  LoadIconResources();
  SetupSprites();
  BuildOverlaySprites();
  switch (m_uState) {
    case kAppearing: {
      // ForceUtilityIconUpdate overwrites m_uSelection with a utility slot, so the club's index is
      // kept here and restored after it.
      const uint32_t selection = m_uSelection;
      ForceUtilityIconUpdate();
      // At rest the bag stays in club mode, so that a later club change reloads the club card.
      m_uSelectionType = kSelectClubs;
      m_uItemCount = kNumClubItems;
      m_uSelection = selection;
      m_uAppearDelay = kAppearDelay;
      // The cards and their texts hang under the element's node and pop in
      // with its panel; shown only once the pop ends, the panel would come
      // up empty at every turn after the first.
      ShowCards();
      break;
    }
    case kActivating:
      LoadIconResources();
      m_bAnimating = true;
      SoundMan::PlaySound((SoundMan::BankID)kRuvaGameBank, kSoundOpen);
      break;
    case kDeactivating:
      for (Item& item : m_Items) {
        // Items shrink to nothing by 0.25 a step; one at rest at 1.0 passes 0.75, 0.5 and 0.25.
        // LogicUpdate ends the closing once all of them are done.
        item.m_fTarget = 0.0f;
        item.m_uMode = kSettling;
        item.m_fSpeed = kGrowSpeed;
      }
      m_bAnimating = true;
      BuildHighlightSprites(false);
      SoundMan::PlaySound((SoundMan::BankID)kRuvaGameBank, kSoundClose);
      break;
    case kDisappearing:
      // The texts go as the panel starts to leave; the card pictures stay until the transition
      // completes.
      ShowInstance(m_pClubName.Get(), false);
      ShowInstance(m_pUtilityText.Get(), false);
      break;
    default:
      break;
  }
}

void RuvaBagHud2::OnTransitionComplete() {
  BaseRuvaHudElement::OnTransitionComplete();
  // Runs before the switch and reads m_uState, so the state must still be the one being completed.
  SetIconVisibility();
  switch (m_uState) {
    case kAppearing:
      ShowCards();
      break;
    case kActivating:
      BuildHighlightSprites(true);
      break;
    case kDeactivating:
      _SetSpritesVisibility(m_uGridSprites, 0, false, kGridSprites);
      BuildHighlightSprites(false);
      break;
    case kDisappearing:
      ShowInstance(m_pClubCard.Get(), false);
      ShowInstance(m_pUtilityCard.Get(), false);
      break;
    default:
      break;
  }
}

void RuvaBagHud2::ShowCards() {
  ShowInstance(m_pClubName.Get(), true);
  ShowInstance(m_pClubCard.Get(), true);
  const Plob* pPlob = CurrentPlob();
  // The utility card and its text appear only when the creature carries a utility.
  const bool bUtility = pPlob && pPlob->GetCurrentRuvaUtility() != kEmptyUtility;
  ShowInstance(m_pUtilityText.Get(), bUtility);
  ShowInstance(m_pUtilityCard.Get(), bUtility);
}

void RuvaBagHud2::LogicUpdate() {
  BaseRuvaHudElement::LogicUpdate();
  // The appear delay doubles as the wait after a confirmation. The choice is applied on the step
  // that brings it to 0, and the test for more than 0 keeps it from being applied twice.
  if (m_uState == kChosen && m_uAppearDelay > 0 && --m_uAppearDelay == 0) SelectCurrentIcon();

  if (m_bAnimating) {
    const bool bUtilities = m_uSelectionType == kSelectUtilities;
    const float t = bUtilities ? kUtilityTextScale : m_fSpareFactor;
    bool bAllDone = true;
    for (uint32_t i = 0; i < kMaxItems; ++i) {
      Item& item = m_Items[i];
      const bool bSelected = i == m_uSelection;
      // A delay of 0 passes both tests in the same step, so item 0 switches to growing on the
      // first step and changes size on the next.
      if (item.m_uMode == kWaiting) {
        if (item.m_uDelay > 0) --item.m_uDelay;
        if (item.m_uDelay == 0) {
          item.m_uMode = kGrowing;
          item.m_fTarget = bSelected ? kSelectedGrow : kOtherGrow;
          item.m_fSpeed = kGrowSpeed;
        }
      } else if (item.m_uMode == kGrowing || item.m_uMode == kSettling) {
        const float previous = item.m_fScale;
        // Growing towards 1.3, an item goes 0.25, 0.5, 0.75, 1.0, 1.25, then snaps to 1.3 on the
        // sixth step and settles through 1.05 to 1.0.
        if (item.m_fScale < item.m_fTarget)
          item.m_fScale += item.m_fSpeed;
        else
          item.m_fScale -= item.m_fSpeed;
        // Compares the size before this step, so an item may overshoot for one step before it
        // snaps. The snap window is 0.22 wide, narrower than a step of 0.25, so a new target or
        // speed has to be traced to check that some step lands inside it; otherwise the item would
        // swing around the target and the animation would not end.
        if (std::fabs(item.m_fTarget - previous) <= kSnap) {
          item.m_fScale = item.m_fTarget;
          if (item.m_uMode == kGrowing) {
            // The selected item stops at its peak of 1.2 and gets its label; the others go on to
            // settle at 1.0.
            if (bSelected) {
              item.m_uMode = kDone;
              ShowInstance(item.m_pLabel.Get(), item.m_bIconVisible);
            } else {
              item.m_fTarget = 1.0f;
              item.m_uMode = kSettling;
            }
          } else {
            item.m_uMode = kDone;
          }
        }
      }
      if (item.m_uMode != kDone) bAllDone = false;
      const XVector2f at = GridPosition(i);
      const float s = item.m_fScale;
      // The offsets shrink with the item, so its parts spread out from the centre as it grows: at
      // half scale the label sits 12.5 below the centre instead of 25.
      Place(item.m_pIcon.Get(), at.x, at.y + 2.0f * s);
      Scale(item.m_pIcon.Get(), kIconScale * s, kIconScale * s, kIconScale);
      Place(item.m_pLabel.Get(), at.x, at.y - 25.0f * s);
      Place(item.m_pValueText.Get(), at.x, at.y - 10.0f * s);
      Scale(item.m_pLabel.Get(), t * s, t * s, m_fSpareFactor);
      Scale(item.m_pValueText.Get(), t * s, t * s, m_fSpareFactor);
    }
    BuildBackingPanelSprites();
    if (bAllDone) {
      m_bAnimating = false;
      if (m_uPopStage == kAnimatingPopStage) m_uPopStage = 0;
      if (m_uState == kActivating) {
        // Called while m_uState is still kActivating, since SetIconVisibility arms the pop only in
        // that state. Changing the state first would leave the chooser open with hidden icons. The
        // pop itself then plays in kActive.
        OnTransitionComplete();
        m_uState = kActive;
      } else if (m_uState == kDeactivating) {
        OnTransitionComplete();
        m_uState = kShown;
        // Needed once more after the change to kShown: the build above still saw a chooser state,
        // and this one hides the grid and the highlight.
        BuildBackingPanelSprites();
      }
    }
  }

  // The utility card keeps its size on screen while the card it hangs from
  // shrinks under a press, and shrinks itself under its own.
  const HudElementData* pRecord = m_uElementId != kNone ? GetRecord(m_uElementId) : nullptr;
  const uint32_t pressed = pRecord ? pRecord->m_uPressedArea : kZoneNone;
  if (pressed == kZoneMain) {
    // If the parent shrinks to 0.9, an offset of 44.5 lands at 40.05 and a scale of 0.77 at 0.693,
    // close to the resting 40 and 0.7. The card's own press uses 0.63, nine tenths of 0.7.
    Place(m_pUtilityNode.Get(), 44.5f, -5.5f);
    Scale(m_pUtilityNode.Get(), 0.77f, 0.77f, 1.0f);
  } else if (pressed == kZoneSecond) {
    Place(m_pUtilityNode.Get(), 40.0f, -5.0f);
    Scale(m_pUtilityNode.Get(), 0.63f, 0.63f, 1.0f);
  } else {
    Place(m_pUtilityNode.Get(), 40.0f, -5.0f);
    Scale(m_pUtilityNode.Get(), 0.7f, 0.7f, 1.0f);
  }
  SetSpritesColour(m_uUtilityCardSprites, kPanelSprites, kOpaqueWhite);
}

// ---- Choosing ------------------------------------------------------------------------

void RuvaBagHud2::ProcessInput(unsigned mask, unsigned player) {
  // The pad is read on every call so that its edges stay those of this
  // step: a button pressed while the items were still coming up does not
  // count as pressed once they are up.
  m_Pad.GetVirtualInput(mask, player, CurrentPlob());
  // The state turns to kActive before the pop has played, so m_bAnimating is what holds input back
  // until then. It also blocks input for the few steps after each move of the selection.
  if (m_uState != kActive || m_bAnimating) return;
  ProcessPad(GetEngineTime());
}

// Hits a square reaching kPointerReach to each side of a visible item's centre; -1 means no item.
int32_t RuvaBagHud2::ItemAt(float x, float y) const {
  for (uint32_t i = 0; i < kMaxItems; ++i) {
    if (!IsIconVisible(i)) continue;
    const XVector2f at = GridPosition(i);
    if (std::fabs(x - at.x) <= kPointerReach && std::fabs(y - at.y) <= kPointerReach) return (int32_t)i;
  }
  return -1;
}

// Walks round all six records and skips hidden ones: with four clubs, going right from item 3
// passes 4 and 5 and returns 0. If none is visible the selection stays.
uint32_t RuvaBagHud2::NextVisible(bool bForward) const {
  uint32_t i = m_uSelection < kMaxItems ? m_uSelection : 0;
  for (uint32_t n = 0; n < kMaxItems; ++n) {
    // Adding kMaxItems - 1 steps back without going below zero in unsigned arithmetic: from 0 it
    // gives 5.
    i = bForward ? (i + 1) % kMaxItems : (i + kMaxItems - 1) % kMaxItems;
    if (IsIconVisible(i)) return i;
  }
  return m_uSelection;
}

// ProcessPad calls this on every step, so an unchanged selection must return early; otherwise the
// animation would restart and block input for good.
void RuvaBagHud2::MoveSelection(uint32_t selection) {
  if (selection == m_uSelection || selection >= kMaxItems) return;
  Item& old = m_Items[m_uSelection < kMaxItems ? m_uSelection : 0];
  Item& now = m_Items[selection];
  old.m_fTarget = 1.0f;
  old.m_uMode = kSettling;
  // The slower speed makes a move visible: the old item goes 1.2, 1.15, 1.1 and snaps to 1.0 on
  // the third step, while the new one mirrors it up to 1.2.
  old.m_fSpeed = kMoveSpeed;
  now.m_fTarget = kSelectedGrow;
  now.m_uMode = kSettling;
  now.m_fSpeed = kMoveSpeed;
  ShowInstance(old.m_pLabel.Get(), false);
  ShowInstance(now.m_pLabel.Get(), true);
  m_uSelection = selection;
  m_bAnimating = true;
}

void RuvaBagHud2::ProcessPad(uint32_t now) {
  const Plob* pPlob = CurrentPlob();
  const bool bUtilities = m_uSelectionType == kSelectUtilities;
  XVector2f pointer{(float)m_Pad.m_nMouseX, (float)m_Pad.m_nMouseY};
  // Converted in place, so that ItemAt can compare the pointer with grid positions.
  g_App->FEToHUD(&pointer, 1);

  // 1. Confirmation.
  const bool bSelect = (m_Pad.m_uPressed & kPadSelect) != 0;
  const bool bClick = (m_Pad.m_uPressed & kPadPointerClick) != 0 && !HudService::Instance().IsHudMouseTaken();
  if (bSelect || bClick) {
    bool bConfirm = true;
    if (bUtilities) {
      const uint8_t u = TeamUtility(m_uSelection);
      // A utility with nothing left cannot be confirmed; a club has no such limit.
      if (u == kEmptyUtility || !HasTimeLeft(pPlob, u)) bConfirm = false;
    }
    // A pad press needs no hit test, while a click must land on a visible item that is not an
    // empty slot.
    if (bConfirm && !bSelect) {
      const int32_t at = ItemAt(pointer.x, pointer.y);
      if (at < 0 || (bUtilities && TeamUtility((uint32_t)at) == kEmptyUtility)) bConfirm = false;
    }
    if (bConfirm) {
      m_uState = kChosen;
      m_uAppearDelay = kChosenDelay;
      Item& item = m_Items[m_uSelection < kMaxItems ? m_uSelection : 0];
      item.m_fTarget = 1.0f;
      item.m_uMode = kSettling;
      item.m_fSpeed = kMoveSpeed;
      m_bAnimating = true;
      // Leaves before the movement code, so that a direction held in the same step cannot change
      // what was just confirmed.
      return;
    }
  }

  uint32_t selection = m_uSelection;
  // 2. The pointer's hovering.
  if (m_Pad.m_nMouseDX != 0 || m_Pad.m_nMouseDY != 0) {
    // Looked up only when the mouse has moved, so a resting pointer does not pull the selection
    // back from the pad.
    const int32_t at = ItemAt(pointer.x, pointer.y);
    if (at >= 0) selection = (uint32_t)at;
  }
  // 3. Held directions, repeating.
  const bool bRight = (m_Pad.m_uHeld & kPadRight) != 0;
  const bool bLeft = (m_Pad.m_uHeld & kPadLeft) != 0;
  if (!bRight && !bLeft) {
    // Zero marks that no direction is held, so the next press acts at once.
    m_uRepeatTime = 0;
  } else if (m_uRepeatTime == 0 || now > m_uRepeatTime) {
    // Counts from the current selection, not from the hovered item, and replaces the hover. With
    // both directions held, right wins.
    const uint32_t next = NextVisible(bRight);
    if (next != selection) {
      selection = next;
      // The timer starts only when the choice really changes: the first move waits kFirstRepeatMs
      // before repeating, later ones kRepeatMs.
      m_uRepeatTime = now + (m_uRepeatTime == 0 ? kFirstRepeatMs : kRepeatMs);
      SoundMan::PlaySound((SoundMan::BankID)kRuvaGameBank, kSoundMove);
    }
  }
  // 4. A new choice.
  MoveSelection(selection);
}

void RuvaBagHud2::SelectCurrentIcon() {
  Plob* pPlob = CurrentPlob();
  if (!pPlob) return;
  if (m_uSelectionType == kSelectUtilities) {
    const uint8_t u = TeamUtility(m_uSelection);
    if (u == kEmptyUtility) return;
    pPlob->SetCurrentRuvaUtility(u);
    ShowInstance(m_pUtilityText.Get(), true);
    ShowInstance(m_pUtilityCard.Get(), true);
  } else if (WeaponsService* pWeapons = WeaponsService::Running()) {
    RuvaClubs& clubs = *pWeapons->GetClubs();
    const uint32_t current = clubs.GetCurrentClub();
    // The aim angle is stored under the outgoing club before the switch; afterwards GetCurrentClub
    // would no longer name it.
    if (current < RuvaClubs::kNumClubs) clubs.SetClubAimAngle(current, pPlob->m_fAimAngle);
    pWeapons->SetCurrentClub(m_uSelection < kNumClubItems ? m_uSelection : 0, true);
  }
  // Reloaded after the change, because the utility card's tint depends on the creature's current
  // utility.
  LoadIconResources();
  // The state is kChosen when LogicUpdate calls this, so the items are hidden and not armed again.
  SetIconVisibility();
  if (TurnsService* pTurn = TurnsService::Running()) pTurn->CloseWeaponsPanel();
}
