/*
 * Adds shared furniture to BaseScreen: an outlined title, a back button, grid and list choices,
 * pictures and meshes linked for the cursor, and a credits counter. Grids and lists hang under
 * m_pRootWindow, and the screen remembers the latest of each for the focus and cursor methods
 * until CleanUp forgets them. The title and counter texts are child tasks of the screen instead,
 * while their sprites stand free and are hidden by hand. Title and counter share room: making the
 * counter lays the title out again, narrower. LogicUpdate then moves the shown amount towards its
 * target.
 */
#include "widgets/basescreens/RuvaBaseScreen.h"

#include <cmath>
#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextDescriptor.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FocusHelper.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskMan.h"
#include "widgets/FrontEndLayout.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/StaticGraphic.h"
#include "widgets/StaticMesh.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(RuvaBaseScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2C94D7E1,
                      0x8A3B, 0x4E52, 0xA1F7, 0x93C06B25D48E);
ZYM_INTERFACE_MAP(RuvaBaseScreen, ZYM_INTERFACE(IXSerializable));

const XColor4ub RuvaBaseScreen::kTitleColour = {255, 180, 0, 255};
const XColor4ub RuvaBaseScreen::kTitleOutlineColour = {50, 40, 0, 255};
// Alpha 0, because the nine title texts overlap: a solid box behind one would cover the copies
// beneath it.
const XColor4ub RuvaBaseScreen::kTitleBackColour = {0, 0, 0, 0};

namespace {

// The offsets of the nine title texts in outline steps: eight copies round
// the main text, which comes last.
constexpr float kOutlineDx[RuvaBaseScreen::kTitleTexts] = {-1.0f, 0.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, 0.0f};
// Read together with kOutlineDx by index: entry 0 is (-1, 1), entry 4 is (1, 0) and entry 8 is (0,
// 0). The zero pair has to stay last, since SetTitleString gives the main colour to the last text.
constexpr float kOutlineDy[RuvaBaseScreen::kTitleTexts] = {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, -1.0f, 0.0f};

const XVector3 kTitleGraphicPosition = {63.0f, 285.0f, 0.0f};
const XVector3 kTitleGraphicScale = {50.0f, 25.0f, 1.0f};
const XVector3 kCoinTextPosition = {426.5f, 284.0f, 0.0f};
const XVector3 kCoinIconPosition = {452.5f, 286.0f, 0.0f};
constexpr float kCoinTextWidth = 90.0f;
constexpr float kCoinTextSize = 25.0f;
const XColor4ub kCoinTextColour = {255, 255, 255, 255};
const XColor4ub kCoinBackColour = {0, 0, 0, 255};
constexpr uint8_t kRuvaPictureScene = 22;

// A free sprite set on a scene (not hung on a window); null, with a log
// line, when the resource is missing or no sprite set.
ZymPtr<XSpriteSetInstance> MakeSpriteSet(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> pInstance;
  const ZRESULT r = GRM::CreateInstance(pName, pInstance, scene, false);
  // The order matters: a failed call or a null instance ends the test before the type is asked
  // for. The type test is what makes the static_cast below valid.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaBaseScreen: no sprite set \"%s\"\n", pName);
    return nullptr;
  }
  return ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
}

// Hangs the child under the parent and marks the task tree as changed. Without a task manager it
// does nothing, and the caller is not told.
void AddTask(TaskObject* pParent, TaskObject* pChild) {
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(pParent, pChild);
    pTaskMan->m_bTreeChanged = 1;
  }
}

bool IsEmpty(const char* p) { return !p || !*p; }

}  // namespace

RuvaBaseScreen::RuvaBaseScreen() = default;

RuvaBaseScreen::~RuvaBaseScreen() {
  // The sprite sets belong to no window, so closing the screen's windows does not hide them; they
  // are hidden here before their pointers are released.
  if (m_pTitleGraphic) m_pTitleGraphic->SetVisibility(false);
  if (m_pCoinIcon) m_pCoinIcon->SetVisibility(false);
}

// ---- Task operations -------------------------------------------------------

void RuvaBaseScreen::Initialize() {
  BaseScreen::Initialize();
  // Kept apart from the base set-up so that a derived screen can leave the logo alone by calling
  // BaseScreen::Initialize directly, as GenericScreen does.
  BackdropService::Instance().HideMenuBackdropLogo();
}

// The time goes to the base only. The counter takes one step per call, so its speed follows the
// number of updates and not the time passed. A derived screen that overrides this without calling
// it gets no counter movement.
int32_t RuvaBaseScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  UpdateCoins();
  return 16;
}

void RuvaBaseScreen::CleanUp() {
  BaseScreen::CleanUp();
  m_pListBox = nullptr;
  // The grid went with the root window; a pointer kept to it would dangle.
  m_pGridList = nullptr;
  // Hidden first, as releasing the pointer need not take the picture off its scene while something
  // else holds it. The null pointer also makes the next SetTitleString build a new picture.
  if (m_pTitleGraphic) m_pTitleGraphic->SetVisibility(false);
  m_pTitleGraphic = nullptr;
}

// ---- Title -----------------------------------------------------------------

float RuvaBaseScreen::GetGoodFontSize(const char* pText, float width, float largest, float smallest) {
  // Stays 0 when the font is missing or is not a text descriptor; the result is then normally the
  // largest size.
  float measured = 0.0f;
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  if (pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Text)
    measured = static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(pText ? pText : "");
  // Keeps the division below defined for an empty or unmeasured text: a width of 300 gives 299 /
  // 0.001 = 299000, which is then cut to the largest size.
  const float t = measured > 0.001f ? measured : 0.001f;
  // Takes the measured width as that of size 1 and leaves one unit spare. A width of 301 and a
  // measure of 12.5 give 300 / 12.5 = 24. A measure of 60 gives 5; if the smallest size is 10,
  // then 10 is returned and the text is wider than asked.
  const float size = (width - 1.0f) / t;
  if (size > largest) return largest;
  if (size < smallest) return smallest;
  return size;
}

// Builds the nine texts on the first call and refits them on later ones. An empty key leaves the
// present title as it is, and the float argument is ignored.
void RuvaBaseScreen::SetTitleString(const char* pKey, float) {
  if (IsEmpty(pKey)) return;
  XString text = TextMan::GetText(pKey);
  // A key without a text is shown as it stands, so callers may also pass finished text.
  if (text.IsEmpty()) text = XString(pKey);
  m_strTitle = text;

  // The presence of the coin text alone decides the width, so SetCoinAmount must have made it
  // before it calls back here.
  const float width = m_pCoinText ? kTitleWidthWithCoins : m_fTitleWidth;
  const float size = GetGoodFontSize(text.c_str(), width, kLargestTitleSize, kSmallestTitleSize);

  // The main text is the last one made, so its presence tells that the creation loop has already
  // run to its end.
  if (m_aTitleTexts[kTitleTexts - 1]) {
    for (uint32_t i = 0; i < kTitleTexts; ++i) {
      LimitedSizeText* pText = m_aTitleTexts[i].Get();
      // The creation loop carries on after a failure, so a single outline copy may be missing
      // while the main text is there.
      if (!pText) continue;
      // Rebuilt now: the same text at a new size would not rebuild it.
      pText->SetScale(XVector3{size, size, size}, true);
      pText->SetUTF8String(text.c_str());
      pText->SetColor(i + 1 < kTitleTexts ? kTitleOutlineColour : kTitleColour);
      pText->SetBackColor(kTitleBackColour);
    }
  } else {
    for (uint32_t i = 0; i < kTitleTexts; ++i) {
      const bool bMain = i + 1 == kTitleTexts;
      const XVector3 position = {kTitleX + kOutlineDx[i] * kOutlineStep, kTitleY + kOutlineDy[i] * kOutlineStep, 0.0f};
      m_aTitleTexts[i] = LimitedSizeText::Create(text.c_str(), width, size, kTitleLayer, position,
                                                 bMain ? kTitleColour : kTitleOutlineColour, kTitleBackColour, false);
      LimitedSizeText* pText = m_aTitleTexts[i].Get();
      if (!pText) {
        g_PlobsVAZ_LogContext.Error().PrintF("RuvaBaseScreen: the title text cannot be made\n");
        continue;
      }
      pText->Initialize();
      AddTask(this, pText);
      pText->SetJustification(kTextJustification_Left);
      pText->SetColor(bMain ? kTitleColour : kTitleOutlineColour);
      pText->SetBackColor(kTitleBackColour);
    }
  }

  // Made once and kept through later title changes. If the picture cannot be made the texts still
  // show, and the next title tries again.
  if (!m_pTitleGraphic) {
    m_pTitleGraphic = MakeSpriteSet(kTitleGraphicName, kRuvaPictureScene);
    if (m_pTitleGraphic) {
      m_pTitleGraphic->SetPosition(kTitleGraphicPosition, false);
      m_pTitleGraphic->SetScale(kTitleGraphicScale, false);
      m_pTitleGraphic->SetVisibility(true);
    }
  }
}

LimitedSizeText* RuvaBaseScreen::GetTitleText(uint32_t index) const {
  // Null both for an index out of range and for a text that was not made; the main text has the
  // index kTitleTexts - 1.
  return index < kTitleTexts ? m_aTitleTexts[index].Get() : nullptr;
}

// ---- Back button -----------------------------------------------------------

void RuvaBaseScreen::AddBackButton(const ZymPtr<FrontEndCallback>& pSelect, const ZymPtr<FrontEndCallback>& pUp) {
  // The button is made on the first call; a later call only replaces its callbacks.
  if (!m_pBackButton) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BackButton);
    m_pBackButton = ZymPtr<BackButton>(pObject ? ZymFromPrimaryInterface<BackButton>(pObject.Get()) : nullptr);
    if (!m_pBackButton) {
      g_PlobsVAZ_LogContext.Error().PrintF("RuvaBaseScreen: the back button cannot be made\n");
      return;
    }
    m_pBackButton->SetAbsolutePosition(FE::kvBackButtonPosition);
    m_pBackButton->SetScreen(this);
    // Done at creation only, so the root window has to exist before the first call for the button
    // to be hung under it.
    if (m_pRootWindow) m_pRootWindow->AddChildWindow(m_pBackButton.Get());
  }
  m_pBackButton->SetCallbackOnLMB(pSelect);
  m_pBackButton->SetCallbackOnCross(pSelect);
  // FocusOnGrid looks up the grid when the key is pressed, not when it is bound, so the grid may
  // be made after the button or replaced later.
  const ZymPtr<FrontEndCallback> pMove = pUp ? pUp : FE::Bind(&RuvaBaseScreen::FocusOnGrid, this);
  m_pBackButton->SetCallbackOnUp(pMove);
  m_pBackButton->SetCallbackOnMouseWheelUp(pMove);
}

void RuvaBaseScreen::FocusOnGrid() {
  if (m_pGridList) SetCursor(m_pGridList);
}

void RuvaBaseScreen::FocusOnBack() {
  if (m_pBackButton) SetCursor(m_pBackButton.Get());
}

bool RuvaBaseScreen::DoesBackButtonHaveFocus() const {
  FrontEndService* pManager = FrontEndService::Running();
  // The focused window is asked for only when there is a back button and the front end is running.
  return m_pBackButton && pManager && WindowsService::Instance().GetFocusedWindow() == m_pBackButton.Get();
}

// ---- Choices ---------------------------------------------------------------

GridList* RuvaBaseScreen::CreateGridListBox(const char* pIdentifier, const XVector3& position, const XVector2f& size,
                                            float rows, float columns, BaseScreen* pScreen) {
  BaseScreen* pOwner = pScreen;
  // Without a screen from the caller the active one owns the grid. A screen that is not the active
  // one has to pass itself, as GenericScreen does.
  if (!pOwner) pOwner = FrontEndService::Instance().GetActiveScreen();
  ZymPtr<GridList> pGrid =
      GridList::Create(pIdentifier, position, size, rows, columns, m_pRootWindow.Get(), pOwner, kGridPadX, kGridPadY);
  // A plain pointer that does not keep the grid alive, hence the reset in CleanUp. A second grid
  // takes the place of the first for FocusOnGrid and the kept cursor.
  m_pGridList = pGrid.Get();
  return m_pGridList;
}

ListBox* RuvaBaseScreen::CreateListBox(const char* pIdentifier, const XVector3& position, float height,
                                       TextJustificationEnum justification) {
  // Unlike CreateGridListBox this takes no owner: the list belongs to whichever screen is active
  // at the call, though it hangs under this screen's root window.
  BaseScreen* pOwner = FrontEndService::Instance().GetActiveScreen();
  ZymPtr<ListBox> pBox = ListBox::Create(pIdentifier, position, "", XVector2f{20.0f, height}, justification, true,
                                         m_pRootWindow.Get(), pOwner);
  m_pListBox = pBox.Get();
  if (m_pListBox) {
    m_pListBox->SetFrameTransparent(true);
    m_pListBox->SetBackground("none");
  }
  return m_pListBox;
}

TextMenuItem* RuvaBaseScreen::AddListBoxItem(const char* pIdentifier, const char* pText, const char* pFocusAnim,
                                             const ZymPtr<FrontEndCallback>& pSelect,
                                             const ZymPtr<FrontEndCallback>& pCursorOver, float width) {
  // CreateListBox has to come first; without a list or its menu no item is made and the caller
  // gets null.
  if (!m_pListBox || !m_pListBox->pMenu()) return nullptr;
  TextMenuItem* pItem =
      m_pListBox->pMenu()->AddTextItem(pIdentifier, pText, kListItemSize, pSelect, ScrolledMenu::kAppend, width);
  if (!pItem) return nullptr;
  ZymPtr<FrontEndCallback> pAnim;
  if (!IsEmpty(pFocusAnim)) pAnim = FE::Bind(&RuvaBaseScreen::PlayBackdropFocusAnim, this, XString(pFocusAnim));
  // The cursor-over callback is set once, so when the caller's callback and the animation are both
  // given they are bound into one. With neither, the item's callback is left untouched.
  if (pCursorOver && pAnim)
    pItem->SetCallbackOnCursorOver(FE::Bind(pCursorOver, pAnim));
  else if (pCursorOver)
    pItem->SetCallbackOnCursorOver(pCursorOver);
  else if (pAnim)
    pItem->SetCallbackOnCursorOver(pAnim);
  return pItem;
}

void RuvaBaseScreen::PlayBackdropFocusAnim(XString name) { BackdropService::Instance().PlayMenuBackdropFocus(name); }

// ---- Pictures and meshes ---------------------------------------------------

void RuvaBaseScreen::MoveCursorTo(XString names) { SetCursorByName(names.c_str()); }

// Links a window to its neighbours by name. The name is looked up when the key is pressed, so a
// neighbour may be made after this window. An empty name leaves that direction as it was, and the
// mouse wheel follows up and down. The window must not be null.
void RuvaBaseScreen::BindNeighbours(BaseWindow* pWindow, const char* pUp, const char* pDown, const char* pLeft,
                                    const char* pRight) {
  if (!IsEmpty(pUp)) {
    const ZymPtr<FrontEndCallback> p = FE::Bind(&RuvaBaseScreen::MoveCursorTo, this, XString(pUp));
    pWindow->SetCallbackOnUp(p);
    pWindow->SetCallbackOnMouseWheelUp(p);
  }
  if (!IsEmpty(pDown)) {
    const ZymPtr<FrontEndCallback> p = FE::Bind(&RuvaBaseScreen::MoveCursorTo, this, XString(pDown));
    pWindow->SetCallbackOnDown(p);
    pWindow->SetCallbackOnMouseWheelDown(p);
  }
  if (!IsEmpty(pLeft)) pWindow->SetCallbackOnLeft(FE::Bind(&RuvaBaseScreen::MoveCursorTo, this, XString(pLeft)));
  if (!IsEmpty(pRight)) pWindow->SetCallbackOnRight(FE::Bind(&RuvaBaseScreen::MoveCursorTo, this, XString(pRight)));
}

StaticGraphic* RuvaBaseScreen::AddStaticGraphic(const char* pIdentifier, const char* pResource,
                                                const XVector3& position, const XVector3& scale, uint32_t normalFrame,
                                                uint32_t hoverFrame, BaseWindow* pParent,
                                                const ZymPtr<FrontEndCallback>& pSelect, const char* pUp,
                                                const char* pDown, const char* pLeft, const char* pRight) {
  BaseScreen* pOwner = FrontEndService::Instance().GetActiveScreen();
  ZymPtr<StaticGraphic> pGraphic =
      StaticGraphic::Create(pIdentifier, pResource, position, scale, normalFrame, hoverFrame, pParent, pOwner);
  // Tested before the callbacks are set, since BindNeighbours uses its window without a check.
  if (!pGraphic) return nullptr;
  pGraphic->SetCallbackOnCross(pSelect);
  pGraphic->SetCallbackOnLMB(pSelect);
  BindNeighbours(pGraphic.Get(), pUp, pDown, pLeft, pRight);
  return pGraphic.Get();
}

StaticMesh* RuvaBaseScreen::AddStaticMesh(const char* pIdentifier, const char* pMesh, const XVector3& position,
                                          const XVector2f& size, const XVector3& orientation, const char* pIdleAnim,
                                          const char* pHoverAnim, const ZymPtr<FrontEndCallback>& pSelect,
                                          const char* pUp, const char* pDown, const char* pLeft, const char* pRight) {
  // The mesh hangs under this screen's root window and is owned by this screen, whereas
  // AddStaticGraphic takes its parent from the caller and the active screen as owner.
  ZymPtr<StaticMesh> pMeshWindow = StaticMesh::Create(pIdentifier, pMesh, position, size, orientation, pIdleAnim,
                                                      pHoverAnim, m_pRootWindow.Get(), this);
  if (!pMeshWindow) return nullptr;
  pMeshWindow->SetCallbackOnCross(pSelect);
  pMeshWindow->SetCallbackOnLMB(pSelect);
  BindNeighbours(pMeshWindow.Get(), pUp, pDown, pLeft, pRight);
  return pMeshWindow.Get();
}

// ---- Credits counter -------------------------------------------------------

void RuvaBaseScreen::SetCoinAmount(float amount, bool bSnap) {
  // Once the counter exists, a call only sets the target; UpdateCoins writes the text. Without
  // bSnap the shown amount runs there over several updates.
  if (m_pCoinText) {
    m_fCoinTarget = amount;
    // Set just off the amount on purpose: UpdateCoins returns at once when shown and target are
    // equal and would leave the old text. The small gap makes the next update settle on the target
    // and write it.
    if (bSnap) m_fCoinShown = amount + kCoinSnap;
    return;
  }
  m_pCoinText = LimitedSizeText::Create("", kCoinTextWidth, kCoinTextSize, kTitleLayer, kCoinTextPosition,
                                        kCoinTextColour, kCoinBackColour, false);
  if (m_pCoinText) {
    m_pCoinText->Initialize();
    AddTask(this, m_pCoinText.Get());
    m_pCoinText->SetJustification(kTextJustification_Right);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaBaseScreen: the coin text cannot be made\n");
  }
  m_fCoinTarget = amount;
  // The first amount is always snapped, whatever bSnap says, and the text made empty above is
  // filled by the next UpdateCoins.
  m_fCoinShown = amount + kCoinSnap;
  m_pCoinIcon = MakeSpriteSet(kCoinIconName, kRuvaPictureScene);
  if (m_pCoinIcon) {
    m_pCoinIcon->SetPosition(kCoinIconPosition, false);
    m_pCoinIcon->SetScale(XVector3{kCoinScale, kCoinScale, 0.0f}, false);
    m_pCoinIcon->SetNumSprites(1);
    uint8_t* pFrames = m_pCoinIcon->EditSpriteFrames();
    XCoord3f* pPositions = m_pCoinIcon->EditSpritePositions();
    XVector2f* pSizes = m_pCoinIcon->EditSpriteSizes();
    // The frame, position and size of the one sprite are written only when all three arrays can be
    // edited.
    if (pFrames && pPositions && pSizes) {
      pFrames[0] = uint8_t(kCoinFrame);
      pPositions[0] = XCoord3f{0.0f, 0.0f, 0.0f};
      pSizes[0] = XVector2f{1.0f, 1.0f};
    }
  }
  // The counter takes room from the title.
  if (!m_strTitle.IsEmpty()) {
    // The title goes back in as a key, and where TextMan has no text for it, it is shown
    // unchanged. The copy keeps the argument apart from m_strTitle, which SetTitleString assigns.
    const XString title = m_strTitle;
    SetTitleString(title.c_str());
  }
}

// Lets an existing counter run to the player's credits; if there is none yet, this makes one that
// starts at the amount.
void RuvaBaseScreen::UpdateCredits() { SetCoinAmount(float(UserProfileMan::GetCreditsAvailable()), false); }

void RuvaBaseScreen::DisplayCredits(bool bOn) {
  // Comes before the visibility calls, so that a counter made here is shown by them. Switching off
  // never makes a counter.
  if (bOn) SetCoinAmount(float(UserProfileMan::GetCreditsAvailable()), true);
  if (m_pCoinText) m_pCoinText->SetVisibility(bOn);
  if (m_pCoinIcon) m_pCoinIcon->SetVisibility(bOn);
}

void RuvaBaseScreen::UpdateCoins() {
  // Comparing floats for equality works here because the settling branch below assigns the target
  // itself.
  if (!m_pCoinText || m_fCoinShown == m_fCoinTarget) return;
  // A fixed share of what is left, so the counter slows as it nears the target. With a divisor of
  // 10, going from 0 to 100 steps by 10 to 10, then by 9 to 19.
  const float d = (m_fCoinTarget - m_fCoinShown) / kCoinDivisor;
  float scale = kCoinScaleSettled;
  if (std::fabs(d) > kCoinSnap) {
    m_fCoinShown += d;
    scale = kCoinScale;
  } else {
    // Such shrinking steps would not land on the target by themselves; once a step is no larger
    // than kCoinSnap, up or down, the rest is taken at once. The icon then gets its settled scale.
    m_fCoinShown = m_fCoinTarget;
  }
  if (m_pCoinIcon) m_pCoinIcon->SetScale(XVector3{scale, scale, 0.0f}, false);
  m_pCoinText->SetUTF8String(FormatCoins(m_fCoinShown).c_str());
}

XString RuvaBaseScreen::FormatCoins(float value) {
  // Negative and non-numbers show as 0; very large values stop at the
  // largest whole number the text can carry.
  int64_t n = 0;
  // The cast drops the fraction, so 1234.7 gives 1234. The limit is tested before the cast because
  // converting a float too large for the integer type is undefined.
  if (value > 0.0f) n = value < 2147483647.0f ? int64_t(value) : int64_t(2147483647);
  char text[32];
  // For 1234567 the groups are 1, 234 and 567. The lower groups are padded with zeros, so 1005
  // reads "1,005" and not "1,5".
  if (n >= 1000000)
    std::snprintf(text, sizeof(text), "%d,%03d,%03d", int(n / 1000000), int(n / 1000 % 1000), int(n % 1000));
  else if (n >= 1000)
    std::snprintf(text, sizeof(text), "%d,%03d", int(n / 1000), int(n % 1000));
  else
    std::snprintf(text, sizeof(text), "%d", int(n));
  return XString(text);
}

uint32_t RuvaBaseScreen::GetCursorToKeep() const {
  FrontEndService* pMan = FrontEndService::Running();
  BaseWindow* pFocus = pMan ? WindowsService::Instance().GetFocusedWindow() : nullptr;
  // A cursor is worth keeping only while the focus is on a direct child of the grid; on the back
  // button, for instance, the answer is kNoCursor.
  if (!m_bKeepsCursor || !m_pGridList || !pFocus || pFocus->GetParent() != m_pGridList) return ScreenStack::kNoCursor;
  const uint32_t current = m_pGridList->GetCurrentIndex();
  return current < m_pGridList->GetItemCount() ? current : ScreenStack::kNoCursor;
}

void RuvaBaseScreen::RestoreKeptCursor(uint32_t cursor) {
  // The grid may have been rebuilt with fewer items since the index was kept: index 5 in a grid of
  // four changes nothing.
  if (!m_pGridList || cursor >= m_pGridList->GetItemCount()) return;
  // The item is chosen before the grid gets the cursor, so that the focus arrives with the kept
  // item already current.
  m_pGridList->SetCurrentItem(cursor);
  SetCursor(m_pGridList);
}
