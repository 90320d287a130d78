/*
 * Builds and keeps up to date one achievement row out of Steam's data. Create fetches the name and
 * description and adds the row to its parent; Initialize then makes the icon and the three texts.
 * A failed icon fetch leaves m_bIconPending set, and LogicUpdate calls InitializeIcon again once
 * m_fRetryTime has come. GraphicUpdate places the parts each time the row is visible, because
 * neither the icon nor the texts are child windows of the row. SetVisible makes or drops the texts
 * through UpdateVisibility, whereas the icon lives on while hidden.
 */
#include "widgets/AchievementRow.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "steam/SteamApi.h"
#include "tasks/TaskMan.h"
#include "widgets/BitmapMenuItem.h"

ZYM_DEFINE_CLASS_FULL(AchievementRow, XEntityClass, BaseMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB2F46D18,
                      0x5E3A, 0x4C97, 0x86D1, 0x0A4E9B3C72F5);
ZYM_INTERFACE_MAP(AchievementRow, ZYM_INTERFACE(IXSerializable));

// An achievement's number is its position in this table, so reordering the names changes which
// achievement an existing number shows. The strings go to Steam as they are and must match its API
// names exactly.
const char* const AchievementRow::kApiNames[kNumAchievements] = {"FEEL_THE_POWER",      "IN_A_SPIN",
                                                                 "RETAIL_THERAPY",      "FIRST_ROUND",
                                                                 "PURE_SKILL",          "SOCIAL_GOLFER",
                                                                 "SHOW_ME_THE_MONEY",   "LETS_SEE_THE_GOODS",
                                                                 "WHATS_THE_SCORES",    "TWEET_TWEET",
                                                                 "WHERES_THE_PREY",     "THATS_A_WING_SPAN",
                                                                 "FLUKE_OR_SKILL",      "GETTING_THE_HANGOFIT",
                                                                 "YOU_SHOOT_YOU_SCORE", "NO_TASK_TO_GREAT",
                                                                 "GENTLY_STROKES",      "RULE_BRITANNIA",
                                                                 "DEAD_GOOD",           "THE_JOLLY_ROGER",
                                                                 "THE_UTILIZER",        "POOR_FLUFFY",
                                                                 "OCTOGENARIAN",        "GOING_UNDERGROUND",
                                                                 "BATS_YOUR_LOT",       "FAIR_GAME",
                                                                 "BARREL_DO_NICELY",    "MINE_ALL_MINE",
                                                                 "BE_THE_BEST",         "TRUE_CHAMPION"};

const XColor4ub AchievementRow::kcInactiveColour = {255, 204, 0, 255};
const XColor4ub AchievementRow::kcClear = {0, 0, 0, 0};
const XColor4ub AchievementRow::kcBlack = {0, 0, 0, 255};
const XColor4ub AchievementRow::kcMaskColour = {255, 0, 255, 255};

AchievementRow::ClockFn AchievementRow::c_pClock = nullptr;

namespace {

XVector3 Add(const XVector3& a, const XVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

AchievementRow::ClockFn AchievementRow::SetClock(ClockFn pClock) {
  ClockFn pOld = c_pClock;
  c_pClock = pClock;
  return pOld;
}

uint32_t AchievementRow::Now() { return c_pClock ? c_pClock() : ZymGetSystemTime(); }

// The null for a number beyond the table is what GetProgress and InitializeIcon test before they
// ask Steam anything.
const char* AchievementRow::GetApiName(uint32_t achievement) {
  return achievement < kNumAchievements ? kApiNames[achievement] : nullptr;
}

AchievementRow::AchievementRow() {
  m_fItemHeight = 32.0f;
  m_fMinWidth = 335.0f;
}

AchievementRow::~AchievementRow() = default;

// The service and the number are checked before anything is created, so these refusals leave no
// half-made row behind. Only the unknown number and a failed creation are logged; a missing Steam
// service is silent.
ZymPtr<AchievementRow> AchievementRow::Create(uint32_t achievement, unsigned char layer, BaseWindow* pParent) {
  ISteamUserStats* pStats = SteamUserStats();
  if (!pStats) return nullptr;
  const char* pApiName = GetApiName(achievement);
  if (!pApiName) {
    g_PlobsVAZ_LogContext.Error().PrintF("AchievementRow: no achievement %u\n", achievement);
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_AchievementRow);
  ZymPtr<AchievementRow> pRow(pObject ? ZymFromPrimaryInterface<AchievementRow>(pObject.Get()) : nullptr);
  if (!pRow) {
    g_PlobsVAZ_LogContext.Error().PrintF("AchievementRow: the class made no row\n");
    return nullptr;
  }
  char id[32];
  // 32 bytes are enough for any number: 14 letters, at most 10 digits and the terminator make 25.
  std::snprintf(id, sizeof(id), "AchievementRow%u", achievement);
  pRow->SetIdentifier(id);
  const char* pName = pStats->GetAchievementDisplayAttribute(pApiName, "name");
  const char* pDesc = pStats->GetAchievementDisplayAttribute(pApiName, "desc");
  pRow->m_strName = pName ? pName : "";
  pRow->m_strDescription = pDesc ? pDesc : "";
  pRow->m_uAchievement = achievement;
  pRow->SetOwner(pParent);
  pRow->SetLayer(layer);
  // Comes last: Initialize reads the number, strings and layer set above, and the icon is attached
  // to the row's parent.
  if (pParent) pParent->AddChildWindow(pRow.Get());
  return pRow;
}

void AchievementRow::Initialize() {
  BaseMenuItem::Initialize();
  InitializeIcon();
  InitializeText();
}

void AchievementRow::CleanUp() {}

XString AchievementRow::GetProgress() const {
  bool bAchieved = false;
  ISteamUserStats* pStats = SteamUserStats();
  const char* pApiName = GetApiName(m_uAchievement);
  // A missing service, an unknown number or a failed query all count as not achieved, so the row
  // then reads "FEText.Incomplete".
  if (!pStats || !pApiName || !pStats->GetAchievement(pApiName, &bAchieved)) bAchieved = false;
  return TextMan::GetText(bAchieved ? "FEText.Complete" : "FEText.Incomplete");
}

// Makes only the texts that are missing, so it can be called again at any time. The content is
// used on creation alone: an existing text keeps its wording and just has its justification and
// colours set again. That is why the progress is not queried while its text exists.
void AchievementRow::InitializeText() {
  auto make = [&](ZymPtr<LimitedSizeText>& pText, const XString& content, float width, float size) {
    if (!pText) {
      pText = LimitedSizeText::Create(content.c_str(), width, size, GetLayer(), XVector3{0.0f, 0.0f, 0.0f}, GetColour(),
                                      kcBlack, false);
      if (pText) {
        pText->Initialize();
        // The text becomes a child task of the row, which is how UpdateVisibility can later remove
        // it with KillChild.
        if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pText.Get());
      }
    }
    if (pText) {
      pText->SetJustification(kTextJustification_Left);
      pText->SetColor(kcInactiveColour);
      pText->SetBackColor(kcBlack);
    }
  };
  make(m_pNameText, m_strName, 200.0f, 10.0f);
  make(m_pDescriptionText, m_strDescription, 200.0f, 8.0f);
  // The progress is read anew each time the text is made.
  make(m_pProgressText, m_pProgressText ? XString() : GetProgress(), 100.0f, 10.0f);
}

// Fetches the picture from Steam and builds the icon item around it. Each early return below marks
// the icon as pending, which makes LogicUpdate start the whole method over.
void AchievementRow::InitializeIcon() {
  // Set before any check, so every way of failing waits the full delay: an attempt at 12000 ms
  // allows the next one at 17000 ms.
  m_fRetryTime = (float)Now() + (float)kRetryDelay;
  ISteamUserStats* pStats = SteamUserStats();
  ISteamUtils* pUtils = SteamUtils();
  const char* pApiName = GetApiName(m_uAchievement);
  m_nIconHandle = pStats && pApiName ? pStats->GetAchievementIcon(pApiName) : -1;
  // Steam answers 0 while it has no icon to give, which includes one still being fetched.
  if (m_nIconHandle == 0) {
    m_bIconPending = true;
    return;
  }
  uint32_t width = 0, height = 0;
  // The handle is -1 without a service or API name, and the size query then fails. The exact size
  // matters because the buffers and the row copy below are fixed at 64 x 64. It also proves pUtils
  // non-null for GetImageRGBA, and an icon made earlier is left alone until this test has passed.
  if (!pUtils || !pUtils->GetImageSize(m_nIconHandle, &width, &height) || width != kIconSide || height != kIconSide) {
    m_bIconPending = true;
    return;
  }
  // A new icon item in place of the one an earlier attempt made.
  if (m_pIcon && m_pIcon->GetParent()) m_pIcon->GetParent()->RemoveChildWindow(m_pIcon.Get());
  m_pIcon = nullptr;
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BitmapMenuItem);
  m_pIcon = ZymPtr<BitmapMenuItem>(pObject ? ZymFromPrimaryInterface<BitmapMenuItem>(pObject.Get()) : nullptr);
  if (!m_pIcon) {
    m_bIconPending = true;
    return;
  }
  m_pIcon->Disable();
  // The item and its bitmap both go one layer above the row: 11 for a row in layer 10.
  m_pIcon->SetLayer(uint8_t(GetLayer() + 1));
  m_pIcon->m_nBitmapLayer = uint8_t(GetLayer() + 1);
  m_pIcon->SetSize(XVector2f{28.0f, 28.0f});
  char name[32];
  // The number gives each achievement a bitmap name of its own, such as "Achievement7", so that
  // rows do not ask for the same one.
  std::snprintf(name, sizeof(name), "Achievement%u", m_uAchievement);
  m_pIcon->m_strBitmapName = name;
  // The icon is a sibling of the row, not its child. Its position is therefore the row's relative
  // position plus the offset, and hiding the row has to hide it separately.
  if (BaseWindow* pParent = GetParent()) {
    pParent->AddChildWindow(m_pIcon.Get());
    m_pIcon->SetRelativePosition(Add(RelativePosition(), vIconPosition));
  }
  // The picture: Steam's rows top first, the engine's bottom first.
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetName("Avatar image for m_sPlayerID");
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(kIconSide);
  pImage->SetHeight(kIconSide);
  pImage->SetMipLevels(1);
  std::vector<uint8_t> pixels(kIconBytes);
  // The image must really hold 16384 bytes (64 x 64 x 4) before the loop writes that many. On
  // failure the icon item stays without its picture, and the next attempt replaces it.
  if (ZYM_FAILED(pImage->Initialize()) || pImage->GetData().GetCount() < kIconBytes ||
      !pUtils->GetImageRGBA(m_nIconHandle, pixels.data(), (int)kIconBytes)) {
    m_bIconPending = true;
    return;
  }
  uint8_t* pData = pImage->GetData().Edit(kIconBytes);
  const uint32_t stride = kIconSide * 4;
  // Copies whole rows in reverse: a row is 256 bytes, so target row 0 comes from byte 63 x 256 =
  // 16128 of Steam's pixels and target row 63 from byte 0.
  for (uint32_t r = 0; r < kIconSide; ++r)
    std::memcpy(pData + r * stride, pixels.data() + (kIconSide - 1 - r) * stride, stride);
  // Runs after the flip, since the frame is copied row for row without one, and before
  // AnalyzeTransparency, which has to see the final pixels.
  ApplyFrame(pImage.Get());
  pImage->AnalyzeTransparency();
  XBitmapInstance* pBitmap = m_pIcon->GetBitmap();
  if (XOglTextureMap* pTexture = pBitmap ? pBitmap->GetTexture() : nullptr) pTexture->SetTexture(pImage.Get());
  m_bIconPending = false;
}

// The picture passed in must be 64 x 64 with 4 bytes per pixel and no row padding. Without a
// usable frame it is left as it is.
void AchievementRow::ApplyFrame(XImage* pIcon) {
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor(kFrameName);
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Bitmap) return;
  XImage* pFrame = static_cast<XBitmapDescriptor*>(pDescriptor)->GetImage();
  if (!pFrame) return;
  const ImageFormat format = pFrame->GetFormat();
  XImageLevel level;
  // Only formats of 4 bytes per pixel fit the copy below. The end of the level is added up in 64
  // bits, so that a large offset and size cannot wrap round and pass the test.
  if ((format != kImageFormat_A8R8G8B8 && format != kImageFormat_X8R8G8B8) || !pFrame->GetLevel(0, &level) ||
      (uint64_t)level.m_nOffset + level.m_nSize > pFrame->GetData().GetCount()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("AchievementRow: the \"%s\" picture cannot frame an icon\n", kFrameName);
    return;
  }
  const uint8_t* pSource = pFrame->GetData().GetData() + level.m_nOffset;
  uint8_t* pTarget = pIcon->GetData().Edit(kIconBytes);
  // Only the area both pictures share is framed: a frame 48 wide covers columns 0 to 47, and one
  // 128 wide is cut off at 64.
  const uint32_t rows = level.m_nHeight < kIconSide ? level.m_nHeight : kIconSide;
  const uint32_t columns = level.m_nWidth < kIconSide ? level.m_nWidth : kIconSide;
  for (uint32_t y = 0; y < rows; ++y) {
    for (uint32_t x = 0; x < columns; ++x) {
      const uint8_t* p = pSource + (size_t)y * level.m_nStride + (size_t)x * 4;
      // All four bytes must match, so magenta with another alpha is copied as frame. The mask
      // reads the same whether red or blue comes first in memory.
      if (p[0] == kcMaskColour.r && p[1] == kcMaskColour.g && p[2] == kcMaskColour.b && p[3] == kcMaskColour.a)
        continue;
      // Replaces the pixel, alpha included; nothing is blended.
      std::memcpy(pTarget + ((size_t)y * kIconSide + x) * 4, p, 4);
    }
  }
}

int32_t AchievementRow::LogicUpdate(uint32_t time) {
  BaseMenuItem::LogicUpdate(time);
  if (m_bIconPending && m_fRetryTime <= (float)Now()) InitializeIcon();
  return 16;
}

int32_t AchievementRow::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  if (!IsVisible()) return 0;
  if (m_pIcon) m_pIcon->SetRelativePosition(Add(RelativePosition(), vIconPosition));
  // The texts take absolute positions, unlike the icon. For a row at (0, 100) the name goes to
  // (-130, 105), the description to (-130, 95) and the progress to (90, 100).
  const XVector3 at = Add(GraphicAbsolutePosition(), vPosition);
  const std::pair<LimitedSizeText*, XVector3> texts[] = {{m_pNameText.Get(), vNameOffset},
                                                         {m_pDescriptionText.Get(), vDescOffset},
                                                         {m_pProgressText.Get(), vProgressOffset}};
  for (const auto& [pText, offset] : texts) {
    if (!pText) continue;
    pText->SetPosition(Add(at, offset));
    pText->SetColor(kcInactiveColour);
    // Takes the place of the black back colour that InitializeText gives the texts.
    pText->SetBackColor(kcClear);
  }
  return 0;
}

void AchievementRow::SetVisible(bool bVisible) {
  // Without this test, showing a visible row again would run InitializeText for nothing.
  if (bVisible == m_bShown) return;
  // Stored first, because UpdateVisibility reads it to choose its branch.
  m_bShown = bVisible;
  BaseMenuItem::SetVisible(bVisible);
  UpdateVisibility();
}

void AchievementRow::UpdateVisibility() {
  if (m_bShown) {
    // The pointers were cleared on hiding, so all three texts are made anew here.
    InitializeText();
    if (m_pIcon) m_pIcon->Show();
    return;
  }
  // Only the texts go: the row's background frame is a child task too.
  auto drop = [this](ZymPtr<LimitedSizeText>& pText) {
    // The task manager lets go of the text before the row drops its own pointer, which KillChild
    // still needs.
    if (pText && TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(this, pText.Get());
    pText = nullptr;
  };
  drop(m_pNameText);
  drop(m_pDescriptionText);
  drop(m_pProgressText);
  if (m_pIcon) m_pIcon->Hide();
}
