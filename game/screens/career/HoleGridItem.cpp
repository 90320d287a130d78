/*
 * Draws a grid cell for a hole, a run of holes or a special choice, all told apart by one code.
 * DescribeCode turns the code into a label, a text size and a range of holes counted from 1;
 * DecideStatus asks the unlock state of that range and picks the cell's mark. Initialize runs both
 * and builds the ball and the outlined label, and LogicUpdate later removes the new mark once it
 * no longer applies. The outline is made of extra copies of the label, so each change of size,
 * colour or visibility goes through the whole array.
 */
#include "screens/career/HoleGridItem.h"

#include <cstdio>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XTexFont.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "scoring/StatsService.h"

ZYM_DEFINE_CLASS_FULL(HoleGridItem, XEntityClass, BaseGridItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3B8E51C4,
                      0x92D7, 0x4F0A, 0xB61E, 0x5A2C97E04D13);
ZYM_INTERFACE_MAP(HoleGridItem, ZYM_INTERFACE(IXSerializable));

const XColor4ub HoleGridItem::kBallColour = {200, 200, 200, 200};
const XColor4ub HoleGridItem::kNoneColour = {60, 60, 60, 255};
const XColor4ub HoleGridItem::kNoneTextColour = {60, 60, 60, 255};

namespace {

// The eight outline copies ring the label in the eight directions; the
// label itself (the last) sits in the middle.
constexpr float kOutlineDx[HoleGridItem::kNumLabelTexts] = {-1.0f, 0.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 0.0f};
constexpr float kOutlineDy[HoleGridItem::kNumLabelTexts] = {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, -1.0f, 0.0f};
constexpr float kOutlineStep = 0.05f;
// The ball and the label sit this share of the cell's width above its
// centre; the ball's scale is this share of the width.
constexpr float kRaise = 0.1f;
constexpr float kBallShare = 0.5f;
// A label never runs wider than this share of the cell's width: a long
// run ("10-18") drawn at the table's size would cross the cell's frame, so
// it is drawn smaller, as wide as this.
constexpr float kLabelShare = 0.8f;

// The objective kinds a single hole must all meet to be complete, in the
// order they are asked: coins, gifts, skill score, par.
constexpr uint32_t kCompleteKinds[] = {2, 1, 3, 0};

// Both ends count from 1 and belong to the range, so "10-18" covers nine holes.
struct RangeLabel {
  uint32_t m_uCode;
  const char* m_pLabel;
  uint32_t m_uFirst;
  uint32_t m_uLast;
};
constexpr RangeLabel kRanges[] = {
    {kHoleNumbers_Front9, "1-9", 1, 9},     {kHoleNumbers_Back9, "10-18", 10, 18},
    {kHoleNumbers_All18, "1-18", 1, 18},    {kHoleNumbers_1To3, "1-3", 1, 3},
    {kHoleNumbers_4To6, "4-6", 4, 6},       {kHoleNumbers_7To9, "7-9", 7, 9},
    {kHoleNumbers_10To12, "10-12", 10, 12}, {kHoleNumbers_13To15, "13-15", 13, 15},
    {kHoleNumbers_16To18, "16-18", 16, 18},
};

XString FormatLabel(const char* pFormat, uint32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, pFormat, value);
  return XString(text);
}

}  // namespace

// The first two tests are upper bounds only, so their order matters: a single hole would also pass
// the second and be labelled with the course number. Code 6 gives "7" and the range 7 to 7. A code
// that fits nothing gets an "E" label with the number itself, which makes it visible on screen,
// and keeps the default range and size of CodeInfo.
HoleGridItem::CodeInfo HoleGridItem::DescribeCode(uint32_t code, uint32_t course) {
  CodeInfo info;
  if (code <= kHoleNumbers_LastHole) {
    info.m_Label = FormatLabel("%u", code + 1);
    info.m_uFirst = info.m_uLast = code + 1;
    info.m_fSize = kSingleLabelSize;
    return info;
  }
  if (code <= kHoleNumbers_LastChallenge) {
    // These cells show the number of the course, while the range still comes from the code, so the
    // unlock question is asked for the code itself.
    info.m_Label = FormatLabel("%u", course + 1);
    info.m_uFirst = info.m_uLast = code + 1;
    info.m_fSize = kSingleLabelSize;
    return info;
  }
  if (code == kHoleNumbers_Random) {
    info.m_Label = XString("?");
    info.m_fSize = kSingleLabelSize;
    return info;
  }
  for (const RangeLabel& range : kRanges) {
    if (range.m_uCode != code) continue;
    info.m_Label = XString(range.m_pLabel);
    info.m_uFirst = range.m_uFirst;
    info.m_uLast = range.m_uLast;
    return info;
  }
  if (code == kHoleNumbers_None) {
    info.m_Label = XString(" ");
    info.m_uFirst = info.m_uLast = 1;
    return info;
  }
  info.m_Label = FormatLabel("E %u", code);
  return info;
}

// Weighs the states in a fixed order: locked beats new, and new beats complete. For the front nine
// it asks about holes 0 to 8, and a single locked one locks the cell even if another was just
// unlocked. Only a single hole can be complete, and only when objectives can be asked for. bNew is
// set on each path and is true only together with eStatusNew.
int32_t HoleGridItem::DecideStatus(uint32_t code, bool bBlank, const UnlockFn& unlock, const ObjectiveFn* pObjectives,
                                   bool& bNew) {
  bNew = false;
  if (bBlank || code == kHoleNumbers_None) return kNoStatus;
  // Only the range is used here, and it does not depend on the course, so 0 will do.
  const CodeInfo info = DescribeCode(code, 0);
  bool bLocked = false, bJustUnlocked = false, bOpened = false;
  // Holes count from 1 here and from 0 in the unlock question. The second condition ends the loop
  // at once for a range starting at 0, where hole - 1 would wrap round to a huge number.
  for (uint32_t hole = info.m_uFirst; hole <= info.m_uLast && hole >= 1; ++hole) {
    switch (unlock(hole - 1)) {
      case RuvaUnlockRules::kUnlock_Locked:
        bLocked = true;
        break;
      case RuvaUnlockRules::kUnlock_JustUnlocked:
        bJustUnlocked = true;
        break;
      case RuvaUnlockRules::kUnlock_Unlocked:
        bOpened = true;
        break;
      default:
        break;
    }
  }
  // Decided ahead of the locked test, because a random choice needs just one opened hole, while
  // one closed hole would lock any other range.
  if (code == kHoleNumbers_Random) return bOpened ? kNoStatus : int32_t(eStatusLocked);
  if (bLocked) return eStatusLocked;
  if (bJustUnlocked) {
    bNew = true;
    return eStatusNew;
  }
  if (pObjectives && code <= kHoleNumbers_LastHole) {
    for (uint32_t kind : kCompleteKinds)
      if (!(*pObjectives)(kind, code)) return kNoStatus;
    return eStatusComplete;
  }
  return kNoStatus;
}

HoleGridItem::HoleGridItem() = default;

HoleGridItem::~HoleGridItem() = default;

// Returns null with a log line when there is no grid or the class cannot be made. The code, course
// and blank flag are filled in before the cell is given to the grid, because Initialize reads all
// three.
ZymPtr<HoleGridItem> HoleGridItem::Create(const char* pIdentifier, uint32_t course, uint32_t code, BaseWindow* pGrid,
                                          bool bBlank) {
  if (!pGrid) {
    g_PlobsVAZ_LogContext.Error().PrintF("HoleGridItem: %s has no grid and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_HoleGridItem);
  ZymPtr<HoleGridItem> pCell(pObject ? ZymFromPrimaryInterface<HoleGridItem>(pObject.Get()) : nullptr);
  if (!pCell) {
    g_PlobsVAZ_LogContext.Error().PrintF("HoleGridItem: the class cannot be made\n");
    return nullptr;
  }
  pCell->SetIdentifier(pIdentifier ? pIdentifier : "");
  pCell->m_uCode = code;
  pCell->m_uCourse = course;
  pCell->m_bBlank = bBlank;
  pCell->SetOwnerGrid(pGrid);
  pGrid->AddChildWindow(pCell.Get());
  return pCell;
}

// Takes the hole counted from 0. Without the common game data each hole is locked.
int32_t HoleGridItem::UnlockStatus(uint32_t hole) const {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  return pData ? pData->GetHoleUnlockStatus(m_uCourse, hole, false) : int32_t(RuvaUnlockRules::kUnlock_Locked);
}

void HoleGridItem::Initialize() {
  BaseGridItem::Initialize();
  const float w = GetSize().x;

  ZymPtr<IXResourceInstance> pBall;
  if (GRM::CreateInstance(kBallResource, pBall, kScene, false) == ZYM_OK && pBall &&
      pBall->GetResourceType() == kResourceDescriptorType_Bitmap) {
    m_pBall = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(pBall.Get()));
    if (m_pFrame && m_pFrame->pResource()) m_pFrame->AttachChild(m_pBall.Get());
    m_pBall->SetPosition(XVector3{0.0f, kRaise * w, 0.0f}, true);
    m_pBall->SetScale(XVector3{kBallShare * w, kBallShare * w, 0.0f}, true);
    m_pBall->SetColor(kBallColour);
    // The ball and the label copies start hidden; UpdateVisibility shows them along with the cell.
    m_pBall->SetVisibility(false);
    // The picture belongs to the resource: the ball image is put in only
    // when another image is in it.
    IXBaseResourceDescriptor* pDescriptor = m_pBall->GetDescriptor();
    if (pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Bitmap) {
      XBitmapDescriptor* pBitmap = static_cast<XBitmapDescriptor*>(pDescriptor);
      const XString shown = pBitmap->GetSpriteShader() ? pBitmap->GetSpriteShader()->GetName() : XString();
      const size_t tail = std::strlen(kBallImageTail);
      const bool bBall =
          shown.GetLength() >= tail && std::strcmp(shown.c_str() + shown.GetLength() - tail, kBallImageTail) == 0;
      if (!bBall && pBitmap->GetSpriteShader()) pBitmap->LoadImage(kBallImage);
    }
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("HoleGridItem: %s has no \"%s\"\n", GetIdentifier().c_str(), kBallResource);
  }

  m_uFirstHole = 1;
  m_uLastHole = 18;
  const CodeInfo info = DescribeCode(m_uCode, m_uCourse);
  m_Label = info.m_Label;
  m_uFirstHole = info.m_uFirst;
  m_uLastHole = info.m_uLast;
  m_fLabelSize = info.m_fSize;
  // The cell for no choice becomes blank, so DecideStatus below gives it no mark; its frame is
  // switched off and its ball turns grey.
  if (m_uCode == kHoleNumbers_None) {
    m_bBlank = true;
    if (m_pFrame) m_pFrame->SetDisplayFlag(false);
    if (m_pBall) m_pBall->SetColor(kNoneColour);
  }

  for (uint32_t i = 0; i < kNumLabelTexts; ++i) {
    ZymPtr<IXResourceInstance> pText;
    if (GRM::CreateInstance("Font", pText, kScene, false) != ZYM_OK || !pText ||
        pText->GetResourceType() != kResourceDescriptorType_Text) {
      // The warning comes only for the main label, so a missing font is logged once and not for
      // each of the nine copies. A copy that fails leaves its slot null, which the other loops
      // skip.
      if (i == kMainLabelText)
        g_PlobsVAZ_LogContext.Warning().PrintF("HoleGridItem: %s has no \"Font\" for its label\n",
                                               GetIdentifier().c_str());
      continue;
    }
    ZymPtr<XTextInstance> p(static_cast<XTextInstance*>(pText.Get()));
    p->SetUTF8String(m_Label.c_str(), nullptr);
    p->SetScale(XVector3{m_fLabelSize, m_fLabelSize, m_fLabelSize}, true);
    p->SetVisibility(false);
    if (m_pFrame && m_pFrame->pResource()) m_pFrame->AttachChild(p.Get());
    // Only the main label keeps its shadow setting; the copies around it are there as the outline.
    if (i != kMainLabelText) p->SetShadowing(false);
    m_aLabels[i] = p;
  }
  PlaceTexts();

  bool bNew = false;
  StatsService* pProgress = StatsService::Progress();
  const uint32_t course = m_uCourse;
  // The function uses pProgress without a test, which holds because its address is passed on only
  // when there is progress to ask.
  const ObjectiveFn objectives = [pProgress, course](uint32_t kind, uint32_t hole) {
    return pProgress->IsHoleObjectiveMet(kind, course, hole);
  };
  const int32_t status = DecideStatus(
      m_uCode, m_bBlank, [this](uint32_t hole) { return UnlockStatus(hole); }, pProgress ? &objectives : nullptr, bNew);
  if (status != kNoStatus) SetStatus(static_cast<eGridItemStatusFlags>(status));
  m_bNew = bNew;
}

// Sizes and places all label copies, shrinking the text when it is too wide for the cell. In a
// cell 40 wide the limit is 0.8 * 40 = 32, so a label measuring 48 is drawn at 32 / 48, or two
// thirds, of its size.
void HoleGridItem::PlaceTexts() {
  const float w = GetSize().x;
  float s = m_fLabelSize;
  XTextInstance* pMain = m_aLabels[kMainLabelText].Get();
  if (pMain && w > 0.0f) {
    // The label goes back to its full size before it is measured. Otherwise a second call would
    // measure the already shrunken text and could not let it grow again in a wider cell.
    pMain->SetScale(XVector3{s, s, s}, true);
    const float width = pMain->GetWidth();
    if (width > kLabelShare * w) s *= kLabelShare * w / width;
  }
  m_fShownLabelSize = s;
  for (uint32_t i = 0; i < kNumLabelTexts; ++i) {
    if (!m_aLabels[i]) continue;
    m_aLabels[i]->SetScale(XVector3{s, s, s}, true);
    // The outline distance follows the shown size: at size 20 a copy sits 0.05 * 20 = 1 unit off
    // the middle, so a shrunken label gets a thinner outline.
    m_aLabels[i]->SetPosition(
        XVector3{kOutlineStep * s * kOutlineDx[i], kOutlineStep * s * kOutlineDy[i] + kRaise * w, 0.0f}, true);
  }
}

int32_t HoleGridItem::LogicUpdate(uint32_t time) {
  BaseGridItem::LogicUpdate(time);
  // Asks about the holes again on each update, but only while the cell is marked new. The mark
  // goes once no hole of the range is just unlocked, and m_bNew then ends the asking.
  if (m_bNew) {
    bool bStillNew = false;
    for (uint32_t hole = m_uFirstHole; hole <= m_uLastHole && hole >= 1; ++hole)
      if (UnlockStatus(hole - 1) == RuvaUnlockRules::kUnlock_JustUnlocked) bStillNew = true;
    if (!bStillNew) {
      UnsetStatus(eStatusNew);
      m_bNew = false;
    }
  }
  return 16;
}

void HoleGridItem::UpdateVisibility() {
  BaseGridItem::UpdateVisibility();
  const bool bVisible = IsVisible();
  for (const ZymPtr<XTextInstance>& p : m_aLabels)
    if (p) p->SetVisibility(bVisible);
  if (m_pBall) m_pBall->SetVisibility(bVisible);
}

void HoleGridItem::UpdateSize() {
  BaseGridItem::UpdateSize();
  const float w = GetSize().x;
  // The ball is scaled and raised by the same shares of the width as in Initialize; PlaceTexts
  // then fits the label to the new width.
  if (m_pBall) {
    m_pBall->SetScale(XVector3{kBallShare * w, kBallShare * w, 0.0f}, true);
    m_pBall->SetPosition(XVector3{0.0f, kRaise * w, 0.0f}, true);
  }
  PlaceTexts();
}

void HoleGridItem::UpdateFocus() {
  BaseGridItem::UpdateFocus();
  // The colours depend on the focus, and UpdateScale is where they are applied.
  UpdateScale();
}

void HoleGridItem::UpdateScale() {
  BaseGridItem::UpdateScale();
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  if (m_uCode == kHoleNumbers_None) text = XColor4ub{kNoneTextColour.r, kNoneTextColour.g, kNoneTextColour.b, 255};
  // The outline takes the text's alpha, so both fade together and no black ring stays behind a
  // faded label.
  const XColor4ub outline = {0, 0, 0, text.a};
  for (uint32_t i = 0; i < kNumLabelTexts; ++i) {
    if (!m_aLabels[i]) continue;
    if (i == kMainLabelText) {
      m_aLabels[i]->SetColor(text);
      m_aLabels[i]->SetBackColor(back);
    } else {
      m_aLabels[i]->SetColor(outline);
    }
  }
  // A cell of no choice keeps its grey ball.
  if (m_pBall) m_pBall->SetColor(m_uCode == kHoleNumbers_None ? kNoneColour : icon);
  if (m_pFrame) m_pFrame->SetColour(border);
}
