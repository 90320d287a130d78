/*
 * Shows one team of the user's profile, or a new-golfer entry, as a grid cell with a name and a
 * picture. While the team sits in a game slot the picture is an acting golfer behind a fading
 * backdrop; otherwise it is a flat placeholder with the team's hat, drawn from a limited pool that
 * the cells share. The allied group decides between the two, and each create function releases the
 * other picture before making its own. LogicUpdate polls the game slots and swaps the pictures,
 * while UpdateVisibility makes one that is still absent when the cell is shown. Initialize has to
 * settle the name before the slots are searched, because a team is matched to its slot by name.
 */
#include "widgets/PlayerGridItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/EntityVisualsService.h"

ZYM_DEFINE_CLASS_FULL(PlayerGridItem, XEntityClass, BaseGridItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A41C3DB,
                      0x2D57, 0x4C0A, 0x8E36, 0x93B1F0A46C25);
ZYM_INTERFACE_MAP(PlayerGridItem, ZYM_INTERFACE(IXSerializable));

// One flag for each placeholder slot, shared by the cells. CreateTheGraphic sets a flag and
// ReleasePlaceholder clears it, so a cell that went away without the release would keep its slot
// taken.
bool PlayerGridItem::c_bPlaceHolderInUse[PlayerGridItem::kNumPlaceHolders] = {};

// The count constants both size these tables and bound the random picks. A table with fewer names
// than its count would end in null pointers that a pick could return, so change the two together.
const char* const PlayerGridItem::kCheer[kNumCheer] = {"Cheer", "Clap", "NodPlayer", "ThumbsUp"};
const char* const PlayerGridItem::kCelebrate[kNumCelebrate] = {"Dance", "Win2", "Win3", "Win5", "Win8"};
const char* const PlayerGridItem::kSad[kNumSad] = {"Bored", "Cry", "Doh", "SadShakeHead", "Tantrum"};
const char* const PlayerGridItem::kIdle[kNumIdle] = {"Sneeze",     "NodPlayer",    "Bored",       "Clap",
                                                     "LookAround", "LookBackDown", "LookBackMid", "LookBackUp",
                                                     "LookPlayer", "LookFwdDown",  "LookFwdUp"};

namespace {

// Also serves as the visible name when no translation is found.
constexpr const char* kNewGolferKey = "FEText.SelectGolfer.NewGolfer";
constexpr const char* kGolferMesh = "flimzo";
constexpr const char* kBackdropName = "SmallWhite";
// The backdrop's colour, covering the golfer as the cell fades out.
constexpr uint8_t kBackdropRed = 24;
constexpr uint8_t kBackdropGreen = 53;
constexpr uint8_t kBackdropBlue = 84;
// The name text of a large and a small cell.
constexpr float kLargeNameScale = 15.0f;
constexpr float kLargeNameWidth = 110.0f;
constexpr float kSmallNameScale = 10.0f;
// A cheering large cell's name pulses this much, this slowly (ms).
constexpr float kPulseSize = 1.5f;
// Divides the clock inside a cosine, so a whole pulse takes 2 pi times this value, about 691 ms.
constexpr float kPulsePeriod = 110.0f;

}  // namespace

PlayerGridItem::PlayerGridItem() = default;

PlayerGridItem::~PlayerGridItem() {
  ReleasePlaceholder();
  m_pNameText = nullptr;
  m_pGolfer = nullptr;
  m_pBackdrop = nullptr;
}

// Returns null, with a log entry, without a parent or when the class cannot make a cell. The team
// index is not checked here: Initialize deals with one that is out of range. Index and size flag
// are set before the cell joins its parent, because Initialize reads the first and UpdateSize
// picks the name's font size, place and justification by the second when it makes the text.
ZymPtr<PlayerGridItem> PlayerGridItem::Create(const char* pIdentifier, int32_t teamIndex, bool bLarge,
                                              BaseWindow* pParent) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("PlayerGridItem: %s has no grid and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_PlayerGridItem);
  ZymPtr<PlayerGridItem> pCell(pObject ? ZymFromPrimaryInterface<PlayerGridItem>(pObject.Get()) : nullptr);
  if (!pCell) {
    g_PlobsVAZ_LogContext.Error().PrintF("PlayerGridItem: the class cannot be made\n");
    return nullptr;
  }
  pCell->SetIdentifier(pIdentifier ? pIdentifier : "");
  pCell->m_iTeamIndex = teamIndex;
  pCell->SetOwnerGrid(pParent);
  pCell->m_bLarge = bLarge;
  if (bLarge) pCell->SetFrameStyle(MenuBox::kBoxType_MenuItem);
  pParent->AddChildWindow(pCell.Get());
  return pCell;
}

// ---- Set-up ---------------------------------------------------------------------

void PlayerGridItem::Initialize() {
  // 1.
  BaseGridItem::Initialize();
  // Forgets the group of an earlier set-up, so that the search in step 5 starts from no group.
  m_iAlliedGroup = kNoGroup;
  if (m_iTeamIndex == kNewGolfer) {
    // 2.
    XString text = TextMan::GetText(kNewGolferKey);
    m_Name = text.IsEmpty() ? XString(kNewGolferKey) : text;
    m_uHat = 0;
  } else if (m_iTeamIndex == kBlankEntry) {
    // 3.
    m_Name = " ";
    // From here on the blank entry follows the new-golfer rules, with no slot search and a
    // darkened picture; only its name differs.
    m_iTeamIndex = kNewGolfer;
    m_uHat = 0;
  } else if (m_iTeamIndex >= 0) {
    // 4. A profile with fewer teams leaves name and hat as they are.
    const uint32_t count = UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current);
    if ((uint32_t)m_iTeamIndex < count) {
      UserProfileMan::TeamIter teams(UserProfileMan::kDataAccess_Current);
      TeamData* pTeam = nullptr;
      // The iterator only steps forward, so the team is reached by counting: index 2 takes three
      // calls of Next. The last result may still be null, which leaves name and hat unchanged.
      for (int32_t i = 0; i <= m_iTeamIndex; ++i) pTeam = teams.Next();
      if (pTeam) {
        m_Name = pTeam->GetTitle() ? pTeam->GetTitle()->GetName() : XString();
        m_uHat = pTeam->GetHelmet();
      }
    }
  }
  // 5.
  HasInGameStatusChanged();
}

// Gives the slot back before the base class cleans up, while the frame can still be asked to drop
// the picture. The destructor repeats the release, which does nothing the second time because the
// slot is already kNoSlot.
void PlayerGridItem::CleanUp() {
  ReleasePlaceholder();
  BaseGridItem::CleanUp();
}

// Looks the team up in the game slots and stores the group and its colour, so a call uses up the
// change: a second call straight after returns false. A move from one group to another counts as a
// change too. The first slot with a matching name wins, so of two teams with the same name the
// later slot is not seen. Without game data the team counts as being in no slot.
bool PlayerGridItem::HasInGameStatusChanged() {
  if (m_iTeamIndex == kNewGolfer) return false;
  const int32_t before = m_iAlliedGroup;
  int32_t group = kNoGroup;
  if (CommonGameData::c_pTheInstance) {
    for (uint32_t i = 0; i < CommonGameData::GetGameSlotCount(); ++i) {
      const TeamData* pTeam = CommonGameData::GetGameSlotTeam(i);
      if (!pTeam || !pTeam->GetTitle() || pTeam->GetTitle()->GetName() != m_Name) continue;
      group = (int32_t)CommonGameData::GetGameSlotAlliedGroup(i);
      break;
    }
  }
  // A group beyond the colour table is a slot in no game.
  if (group != kNoGroup && (group < 0 || (uint32_t)group >= CommonGameData::kNumGameSlots)) group = kNoGroup;
  m_iAlliedGroup = group;
  // The colour is left alone when the team leaves its slot, so a large cell's name keeps the last
  // team colour.
  if (group != kNoGroup) {
    const uint8_t* c = CommonGameData::GetTeamColours()[group];
    m_TeamColour = XColor4ub{c[0], c[1], c[2], c[3]};
  }
  return group != before;
}

// ---- The golfer and the hat picture ----------------------------------------------

float PlayerGridItem::Smaller() { return std::min(GetSize().x, GetSize().y); }

// Follows the shorter side of the cell, so the golfer fits wide and tall cells alike. A cell of 85
// by 51 gives 51 / 8.5 = 6, or 7 when large.
float PlayerGridItem::GolferScale() { return Smaller() / 8.5f + (m_bLarge ? 1.0f : 0.0f); }

void PlayerGridItem::ReleasePlaceholder() {
  if (m_pPlaceholder) {
    // The picture is detached from the frame before the reference is dropped, and only when the
    // frame has a resource to detach it from.
    if (m_pFrame && m_pFrame->pResource()) m_pFrame->RemoveChild(m_pPlaceholder.Get());
    m_pPlaceholder = nullptr;
  }
  if (m_iSlot >= 0 && m_iSlot < (int32_t)kNumPlaceHolders) c_bPlaceHolderInUse[m_iSlot] = false;
  m_iSlot = kNoSlot;
}

void PlayerGridItem::ReleaseGolfer() {
  if (m_pGolfer) {
    // The mesh instance must leave the frame before DestroyMesh, since afterwards the golfer no
    // longer offers the pointer needed to remove it.
    if (XMeshInstance* pInstance = m_pGolfer->m_pMesh.Get())
      if (m_pFrame && m_pFrame->pResource()) m_pFrame->RemoveChild(pInstance);
    m_pGolfer->DestroyMesh();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      // Ends the child task registered in CreateActivePlob; this has to come before the cell drops
      // its own reference, which the call needs.
      pTaskMan->KillChild(this, m_pGolfer.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    m_pGolfer = nullptr;
  }
  if (m_pBackdrop) {
    if (m_pFrame && m_pFrame->pResource()) m_pFrame->RemoveChild(m_pBackdrop.Get());
    m_pBackdrop = nullptr;
  }
}

// Needs a group, because the group indexes the colour table. It is called when the team enters a
// slot or changes group, and when a cell in a slot is shown without a golfer. A hidden cell may
// get its golfer as well; the mesh then starts invisible.
void PlayerGridItem::CreateActivePlob() {
  if (m_iAlliedGroup == kNoGroup) return;
  // 1.
  ReleasePlaceholder();
  // 2.
  const uint8_t* c = CommonGameData::GetTeamColours()[m_iAlliedGroup];
  m_TeamColour = XColor4ub{c[0], c[1], c[2], c[3]};
  // 3.
  if (!m_pGolfer) {
    const float w = GetSize().x;
    const float h = GetSize().y;
    const unsigned char frameScene = m_pFrame ? m_pFrame->GetScene() : GetLayer();
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
    m_pGolfer = pObject ? ZymPtr<BaseMesh>(ZymFromPrimaryInterface<BaseMesh>(pObject.Get())) : nullptr;
    if (!m_pGolfer) {
      g_PlobsVAZ_LogContext.Error().PrintF("PlayerGridItem: %s gets no golfer\n", GetIdentifier().c_str());
    } else {
      // The task is set up before it names its mesh: its set-up clears the
      // name and the instance state.
      m_pGolfer->Initialize();
      m_pGolfer->InitialiseMesh(kGolferMesh);
      // The golfer lies two layers above the frame and the backdrop three, so that the backdrop
      // can cover the golfer.
      m_pGolfer->CreateMesh(static_cast<unsigned char>(frameScene + 2));
      // The golfer acts on the task manager's total clock, which runs while
      // the game is paused.
      m_pGolfer->m_bUseStepClock = 1;
      const float s = GolferScale();
      if (XMeshInstance* pInstance = m_pGolfer->m_pMesh.Get()) {
        pInstance->SetPosition(XVector3{-w / 10.0f, -h / 3.5f, 0.0f}, true);
        pInstance->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
        pInstance->SetVisibility(IsVisible());
        pInstance->SetScale(XVector3{s, s, 0.0f}, true);
        if (m_pFrame && m_pFrame->pResource()) m_pFrame->AttachChild(pInstance);
      }
      if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
        pTaskMan->AddChild(this, m_pGolfer.Get());
        pTaskMan->m_bTreeChanged = 1;
      }
      // A new golfer greets with a wave. The flag waits through the other moods and is used up at
      // the first choice made in the default mood.
      m_bWaveNext = true;
      EntityVisualsService::Instance().DressPlob(static_cast<unsigned char>(m_uHat), 0, (unsigned)m_iAlliedGroup,
                                                 m_pGolfer.Get(), false, false);
    }
    ZymPtr<IXResourceInstance> pInstance;
    if (GRM::CreateInstance(kBackdropName, pInstance, static_cast<unsigned char>(frameScene + 3), false) == ZYM_OK &&
        pInstance && pInstance->GetResourceType() == kResourceDescriptorType_Bitmap) {
      m_pBackdrop = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(pInstance.Get()));
      if (m_pFrame && m_pFrame->pResource()) m_pFrame->AttachChild(m_pBackdrop.Get());
      m_pBackdrop->SetPosition(XVector3{0.0f, 0.125f * h, 0.0f}, true);
      m_pBackdrop->SetScale(XVector3{w / 2.0f, h / 2.0f, 1.0f}, true);
      m_pBackdrop->SetVisibility(IsVisible());
    } else {
      g_PlobsVAZ_LogContext.Warning().PrintF("PlayerGridItem: %s has no \"%s\"\n", GetIdentifier().c_str(),
                                             kBackdropName);
    }
  }
  // 4.
  UpdateColours();
}

// The golfer goes first, because CreateTheGraphic refuses to work while one exists. A hidden cell
// takes no placeholder, as the slots are few; UpdateVisibility asks for one when the cell is
// shown.
void PlayerGridItem::CreateUnusedPlob() {
  if (m_iAlliedGroup != kNoGroup) return;
  // 1.
  ReleaseGolfer();
  // 2.
  if (!m_pPlaceholder) {
    if (IsVisible()) CreateTheGraphic();
    UpdateColours();
  }
}

void PlayerGridItem::CreateTheGraphic() {
  if (m_pGolfer || m_pPlaceholder) return;
  // 1. With every slot taken the cell shows no picture until one is given
  // back.
  int32_t slot = kNoSlot;
  for (uint32_t i = 0; i < kNumPlaceHolders; ++i) {
    if (c_bPlaceHolderInUse[i]) continue;
    slot = (int32_t)i;
    break;
  }
  if (slot == kNoSlot) return;
  // 3. In a game every cell shows the first placeholder.
  uint32_t flowState = 0;
  const bool bInGame = GameFlowService::Instance().GetState(flowState) && flowState == GameFlow::kState_InGame;
  char name[32];
  // Outside a game, slot 3 uses "ItemPlaceHolder3". In a game the bitmap is number 0 for each
  // cell, yet the cell still occupies the slot it found, so the pool limits the pictures there
  // too.
  std::snprintf(name, sizeof name, "ItemPlaceHolder%d", bInGame ? 0 : slot);
  const unsigned char frameScene = m_pFrame ? m_pFrame->GetScene() : GetLayer();
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance(name, pInstance, static_cast<unsigned char>(frameScene + 2), false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_Bitmap) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PlayerGridItem: %s has no \"%s\"\n", GetIdentifier().c_str(), name);
    return;
  }
  // 2.
  c_bPlaceHolderInUse[slot] = true;
  m_iSlot = slot;
  m_pPlaceholder = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(pInstance.Get()));
  // 4.
  if (m_pFrame && m_pFrame->pResource()) m_pFrame->AttachChild(m_pPlaceholder.Get());
  const float m = Smaller();
  m_pPlaceholder->SetPosition(XVector3{0.0f, 0.125f * GetSize().y, 0.0f}, true);
  m_pPlaceholder->SetScale(XVector3{m / 2.0f, m / 2.0f, 1.0f}, true);
  m_pPlaceholder->SetVisibility(IsVisible());
  // 5.
  char path[96];
  // Hat 7 gives "Plobhat_7.tga". The image is loaded through the bitmap's descriptor, not through
  // the instance, hence the type check before the cast.
  std::snprintf(path, sizeof path, "common:/RuvaScreens/Plobhat/Plobhat_%u.tga", (unsigned)m_uHat);
  IXBaseResourceDescriptor* pDescriptor = m_pPlaceholder->GetDescriptor();
  if (pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Bitmap)
    static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(path);
  // 6.
  UpdateColours();
}

// ---- Window updates ----------------------------------------------------------------

void PlayerGridItem::UpdateVisibility() {
  BaseGridItem::UpdateVisibility();
  const bool bVisible = IsVisible();
  if (m_pNameText) m_pNameText->SetVisibility(bVisible);
  if (bVisible) {
    if (m_iAlliedGroup == kNoGroup)
      CreateTheGraphic();
    else if (!m_pGolfer)
      CreateActivePlob();
  } else if (m_iAlliedGroup == kNoGroup) {
    // Hidden cells give their placeholders back to the visible ones.
    ReleasePlaceholder();
  } else {
    // UpdateColours hands the hidden state on to the backdrop. The golfer itself is kept, so
    // showing the cell again need not build it anew.
    UpdateColours();
  }
  if (m_pGolfer && m_pGolfer->m_pMesh) m_pGolfer->m_pMesh->SetVisibility(bVisible);
}

void PlayerGridItem::UpdateSize() {
  // 1.
  BaseGridItem::UpdateSize();
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  const float w = GetSize().x;
  const float h = GetSize().y;
  const float m = Smaller();
  // 2.
  if (!m_pNameText) {
    const unsigned char layer = static_cast<unsigned char>((m_pFrame ? m_pFrame->GetScene() : GetLayer()) + 3);
    // A large cell's name starts right of the middle and is left-justified; a small one's is
    // centred near an edge. With a height of 40 the small name sits at -20 + 6.67 = -13.33.
    const XVector3 at = m_bLarge ? XVector3{w / 1.7f, 0.0f, 0.0f} : XVector3{0.0f, -h / 2.0f + 20.0f / 3.0f, 0.0f};
    m_pNameText = LimitedSizeText::Create(m_Name.c_str(), m_bLarge ? kLargeNameWidth : w - 13.0f,
                                          m_bLarge ? kLargeNameScale : kSmallNameScale, layer, at, text, back, false);
    if (m_pNameText) {
      m_pNameText->SetJustification(m_bLarge ? kTextJustification_Left : kTextJustification_Centre);
      m_pNameText->Initialize();
      if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
        pTaskMan->AddChild(this, m_pNameText.Get());
        pTaskMan->m_bTreeChanged = 1;
      }
      if (m_pFrame && m_pFrame->pResource()) m_pNameText->AppendToResource(m_pFrame->pResource());
      m_pNameText->SetVisibility(IsVisible());
    }
  }
  // 3.
  if (m_pPlaceholder) {
    // Half the shorter side, plus 2 in a large cell: a side of 40 gives 20, or 22 when large.
    const float p = m / 2.0f + (m_bLarge ? 2.0f : 0.0f);
    m_pPlaceholder->SetScale(XVector3{p, p, 1.0f}, true);
    m_pPlaceholder->SetPosition(XVector3{0.0f, 0.125f * h, 0.0f}, true);
  }
  // 4.
  if (m_pGolfer && m_pGolfer->m_pMesh) {
    const float s = GolferScale();
    m_pGolfer->m_pMesh->SetScale(XVector3{s, s, 0.0f}, true);
    m_pGolfer->m_pMesh->SetPosition(XVector3{-w / 10.0f, -h / 3.5f, 0.0f}, true);
  }
  // 5.
  if (m_pBackdrop) {
    m_pBackdrop->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
    m_pBackdrop->SetScale(XVector3{w / 2.0f, h / 2.0f, 1.0f}, true);
    m_pBackdrop->SetVisibility(IsVisible() && m_iAlliedGroup != kNoGroup);
  }
}

// Focus, scale and colour form a chain: this calls UpdateScale, which calls UpdateColours, so a
// focus change also refreshes the tints and the golfer's size.
void PlayerGridItem::UpdateFocus() {
  BaseGridItem::UpdateFocus();
  UpdateScale();
}

void PlayerGridItem::UpdateScale() {
  BaseGridItem::UpdateScale();
  UpdateColours();
}

void PlayerGridItem::UpdateColours() {
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  const float f = GetAlphaMultiplier();
  // 1. A large cell whose team was never in a slot keeps the white it was
  // made with.
  if (m_pNameText) {
    m_pNameText->SetColor(m_bLarge ? m_TeamColour : text);
    m_pNameText->SetBackColor(back);
  }
  if (m_iAlliedGroup != kNoGroup) {
    // 2.
    border = m_TeamColour;
    if (m_pBackdrop) {
      // The backdrop is the inverse of the cell's alpha: at 1 it is fully transparent, at 0.25 its
      // alpha is 191, and at 0 it hides the golfer completely.
      m_pBackdrop->SetColor(XColor4ub{kBackdropRed, kBackdropGreen, kBackdropBlue, (uint8_t)((1.0f - f) * 255.0f)});
      m_pBackdrop->SetVisibility(IsVisible());
    }
    if (m_pGolfer && m_pGolfer->m_pMesh) {
      const float s = GolferScale();
      // The golfer shrinks with the fade, from full scale down to two thirds. With a scale of 6 it
      // is 6 at alpha 1, 5 at 0.5 and 4 at 0.
      const float g = s / 1.5f + (s - s / 1.5f) * f;
      m_pGolfer->m_pMesh->SetScale(XVector3{g, g, 0.0f}, true);
    }
  } else if (m_pPlaceholder) {
    // 3. The new-golfer entry shows hat 0 as a dark silhouette.
    XColor4ub colour = icon;
    // Only red, green and blue are cleared; the alpha stays as the grid colours gave it.
    if (m_iTeamIndex == kNewGolfer) colour.r = colour.g = colour.b = 0;
    m_pPlaceholder->SetColor(colour);
  }
  // 4.
  if (m_pFrame) m_pFrame->SetColour(border);
}

// ---- The golfer's acting ---------------------------------------------------------

uint32_t PlayerGridItem::AvoidRepeat(uint32_t index, uint32_t count) {
  // Steps to the next entry, wrapping at the end: with four entries, a repeated 3 becomes 0. The
  // last index is shared by the tables, so the same number from a different table is stepped past
  // as well.
  if ((int32_t)index == m_iLastAnim) index = index + 1 >= count ? 0 : index + 1;
  m_iLastAnim = (int32_t)index;
  return index;
}

const char* PlayerGridItem::ChooseAnimation() {
  switch (m_iMood) {
    case kMood_Cheer:
      return kCheer[AvoidRepeat(XApp::SSRLogicalRand() % kNumCheer, kNumCheer)];
    case kMood_Celebrate:
      // One celebration in three borrows a cheer clip for variety.
      if (XApp::SSRLogicalRand() % 3 == 0) return kCheer[AvoidRepeat(XApp::SSRLogicalRand() % kNumCheer, kNumCheer)];
      return kCelebrate[AvoidRepeat(XApp::SSRLogicalRand() % kNumCelebrate, kNumCelebrate)];
    case kMood_Sad:
      return kSad[AvoidRepeat(XApp::SSRLogicalRand() % kNumSad, kNumSad)];
    default:
      if (m_bWaveNext) {
        m_bWaveNext = false;
        return "Wave";
      }
      // The remainders 11 to 39 breathe, 29 of 40, which leaves about a quarter of the choices for
      // the idle clips.
      if (XApp::SSRLogicalRand() % 40 > 10) return "Breathe";
      return kIdle[AvoidRepeat(XApp::SSRLogicalRand() % kNumIdle, kNumIdle)];
  }
}

// The golfer acts before the slots are polled, so one made in step 3 chooses its first clip at the
// next update. A clip is chosen only when none is playing, so a change of mood waits for the
// current one to end.
int32_t PlayerGridItem::LogicUpdate(uint32_t time) {
  // 1.
  BaseGridItem::LogicUpdate(time);
  // 2. A clip the mesh lacks plays nothing: the next step chooses again.
  if (m_pGolfer && m_pGolfer->m_pMesh && m_pGolfer->GetCurrentAnim() == BaseMesh::kNoAnim) {
    const int32_t anim = m_pGolfer->GetAnimID(ChooseAnimation());
    if (anim >= 0) m_pGolfer->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
  }
  // 3.
  if (HasInGameStatusChanged()) {
    if (m_iAlliedGroup == kNoGroup)
      CreateUnusedPlob();
    else
      CreateActivePlob();
  }
  // 4.
  if (m_bLarge && m_pNameText && (m_iMood == kMood_Cheer || m_iMood == kMood_Celebrate)) {
    const float t = TaskMan::c_pTheInstance ? (float)TaskMan::c_pTheInstance->m_uStepClock : 0.0f;
    // Swings between 13.5 and 16.5 around the normal size. Without a task manager the time stays 0
    // and the name holds at 16.5.
    const float scale = kLargeNameScale + kPulseSize * std::cos(t / kPulsePeriod);
    m_pNameText->SetScale(XVector3{scale, scale, scale}, false);
  }
  return 16;
}
