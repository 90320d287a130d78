/*
 * Lets the player enter a number digit by digit and hands it back through static variables. The
 * constructor splits g_rank into m_digits, the direction handlers change a digit or the column,
 * and OnAccept joins the digits again and tests them against g_stop. The owner must set g_rank
 * before it creates the window and raise g_busy itself, since the code here only lowers it.
 * LogicUpdate closes the range alert, keeps the arrows on the current digit and repeats a held Up
 * or Down.
 */
#include "online/WiFiBoardRankSelectScreen.h"

#include <cmath>
#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "frontend/FEBind.h"
#include "frontend/TextMan.h"
#include "widgets/ArrowsHelper.h"
#include "widgets/GridMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiBoardRankSelectScreen, XEntityClass, GridBox, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x5C2A7E10, 0x93B1, 0x4C5E, 0x8F02, 0x2DA6C71B3E58);
ZYM_INTERFACE_MAP(WiFiBoardRankSelectScreen, ZYM_INTERFACE(IXSerializable));

uint64_t WiFiBoardRankSelectScreen::g_rank = 0;
uint64_t WiFiBoardRankSelectScreen::g_stop = 0;
bool WiFiBoardRankSelectScreen::g_busy = false;
WiFiBoardRankSelectScreen* WiFiBoardRankSelectScreen::g_this = nullptr;
bool WiFiBoardRankSelectScreen::s_bAlert = false;
uint32_t WiFiBoardRankSelectScreen::s_nextRepeat = 0;

namespace {
const char* const g_values = "0123456789";
}  // namespace

WiFiBoardRankSelectScreen::WiFiBoardRankSelectScreen() {
  uint64_t rank = g_rank;
  // Takes digits off the right, so index 0 is the most significant: 1234 is stored as 0 0 0 0 0 1
  // 2 3 4. Anything above the ninth digit is dropped.
  for (uint32_t i = kDigits; i-- > 0;) {
    m_digits[i] = uint32_t(rank % 10);
    rank /= 10;
  }
  SetJustification(kTextJustification_Left);
  SetGridCounts(1, kDigits);
  g_this = this;
}

WiFiBoardRankSelectScreen::~WiFiBoardRankSelectScreen() {
  // If a newer window has already put itself in g_this, its pointer must stay.
  if (g_this == this) g_this = nullptr;
  // The helper was built on a raw pointer to the sprites, so it goes before the reference to them
  // is let go.
  m_pArrows.reset();
  m_pArrowSprites = nullptr;
}

void WiFiBoardRankSelectScreen::Initialize() {
  GridBox::Initialize();
  GridMenu* pMenu = GetMenu();
  SetRelativePosition(XVector3{0.0f, 0.0f, 0.0f}, false);
  SetCallbackOnCross(FE::Bind(&WiFiBoardRankSelectScreen::OnAccept, this));
  SetCallbackOnCircle(FE::Bind(&WiFiBoardRankSelectScreen::OnCancel, this));
  if (pMenu) {
    pMenu->SetBackground(1);
    SetRows(1);
    SetColumns(kDigits);
    pMenu->SetGraphicOffset(XVector3{2.0f, -5.0f, 0.0f});
    for (uint32_t i = 0; i < kDigits; ++i) {
      const char digit[2] = {g_values[m_digits[i]], '\0'};
      pMenu->AddTextItem("", digit, 15.0f, nullptr, 20.0f);
    }
    // The digits only show the rank: the window itself takes the pad, so
    // that its Up, Down, Left and Right reach the digits.
    pMenu->SetCursor(m_column);
  }
  ZymPtr<IXResourceInstance> pInstance;
  // The resource type is tested before the static_cast, which checks nothing itself. On failure
  // m_pArrows stays null, and the window works on without arrows because its users test for that.
  if (GRM::CreateInstance("WindowBox", pInstance, GetLayer(), false) == ZYM_OK && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pArrowSprites = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
    if (IXResourceInstance* pGraphic = pResource()) pGraphic->AppendChild(m_pArrowSprites.Get(), nullptr);
    m_pArrows = std::make_unique<ArrowsHelper>(m_pArrowSprites.Get(), XVector3{0.0f, 0.0f, 0.0f},
                                               XVector3{0.0f, 0.0f, 0.0f}, true);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiBoardRankSelectScreen: the sprite set \"WindowBox\" did not load\n");
  }
  SetDefButtonText(2, "Rand.Accept", "Rand.Cancel");
  // LoadTweaks may still move the window after this; LogicUpdate places the arrows again on each
  // call.
  UpdateArrows();
  LoadTweaks();
}

// The parser is given the addresses of the members and of the local position, so they are applied
// to the window only after ParseFile. Without a parser, the values they already hold are applied.
void WiFiBoardRankSelectScreen::LoadTweaks() {
  m_strTitle = GetTitleKey();
  XVector2f position = {0.0f, 0.0f};
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (pParser) {
    pParser->SetTokenString("Title", &m_strTitle, 1);
    pParser->SetTokenVector2("Size", &m_vSize, 1);
    pParser->SetTokenString("PointerResource", &m_strPointerResource, 1);
    pParser->SetTokenString("PointerLoopAnim", &m_strPointerLoopAnim, 1);
    pParser->SetTokenVector2("Pad", &m_vPad, 1);
    pParser->SetTokenVector2("PointerScale", &m_vPointerScale, 1);
    pParser->SetTokenVector2("PointerOffset", &m_vPointerOffset, 1);
    pParser->SetTokenVector2("Position", &position, 1);
    if (!pParser->ParseFile(kTweakFileIndex))
      g_PlobsVAZ_LogContext.Warning().PrintF(
          "WiFiBoardRankSelectScreen: the tweak file is not loaded; the window keeps its defaults\n");
  }
  SetTitle(m_strTitle.c_str());
  SetSize(m_vSize);
  SetRelativePosition(XVector3{position.x, position.y, 0.0f}, false);
  if (GridMenu* pMenu = GetMenu()) {
    // An empty name is not passed on, so the menu keeps the pointer it already has.
    if (!m_strPointerResource.IsEmpty()) pMenu->SetPointerResource(m_strPointerResource.c_str());
    pMenu->SetPointerScale(m_vPointerScale);
    pMenu->SetPointerOffset(m_vPointerOffset);
    if (!m_strPointerLoopAnim.IsEmpty()) pMenu->SetPointerLoopAnimName(m_strPointerLoopAnim.c_str());
  }
}

void WiFiBoardRankSelectScreen::UpdateArrows() {
  GridMenu* pMenu = GetMenu();
  BaseWindow* pItem = pMenu ? pMenu->GetItem(m_column) : nullptr;
  if (!m_pArrows || !pItem) return;
  const XVector3 at = pItem->GraphicAbsolutePosition();
  // A digit at y 100 puts one arrow at 121 and the other at 86.
  m_pArrows->SetPosition(XVector3{at.x, at.y + 21.0f, at.z}, XVector3{at.x, at.y - 14.0f, at.z});
}

// Redraws only the digit in the current column, so m_digits must be changed before the call and
// m_column must still point at that digit.
void WiFiBoardRankSelectScreen::UpdateRank() {
  GridMenu* pMenu = GetMenu();
  auto* pItem = pMenu ? dynamic_cast<TextMenuItem*>(pMenu->GetItem(m_column)) : nullptr;
  if (!pItem) return;
  const char digit[2] = {g_values[m_digits[m_column]], '\0'};
  pItem->SetValue(XString(digit));
}

void WiFiBoardRankSelectScreen::OnUp() {
  m_digits[m_column] = (m_digits[m_column] + 1) % 10;
  UpdateRank();
}

void WiFiBoardRankSelectScreen::OnDown() {
  // Adding 9 steps back by one modulo 10: 5 gives 14 and so 4, and 0 gives 9. Subtracting 1 from
  // an unsigned 0 would wrap and give 5.
  m_digits[m_column] = (m_digits[m_column] + 9) % 10;
  UpdateRank();
}

void WiFiBoardRankSelectScreen::OnRight() {
  m_column = (m_column + 1) % kDigits;
  if (GridMenu* pMenu = GetMenu()) pMenu->SetCursor(m_column);
  UpdateArrows();
}

void WiFiBoardRankSelectScreen::OnLeft() {
  // Adding kDigits first keeps the unsigned value from going below zero: column 0 gives 8 % 9, the
  // last column.
  m_column = (m_column + kDigits - 1) % kDigits;
  if (GridMenu* pMenu = GetMenu()) pMenu->SetCursor(m_column);
  UpdateArrows();
}

void WiFiBoardRankSelectScreen::OnAccept() {
  uint64_t rank = 0;
  // Joins the digits from the most significant down, so 0 0 0 0 0 0 0 4 2 gives 42.
  for (uint32_t digit : m_digits) rank = rank * 10 + digit;
  // Stored before the range test, so a refused rank lands here too; the owner can rely on g_rank
  // only once g_busy is false.
  g_rank = rank;
  if (rank != 0 && rank <= g_stop) {
    g_busy = false;
    return;
  }
  // Cross pressed again on a bad rank while the alert is up must not raise a second one.
  if (s_bAlert) return;
  s_bAlert = true;
  char largest[16];
  std::snprintf(largest, sizeof(largest), "%u", uint32_t(g_stop));
  const XString text = TextMan::SearchReplace(TextMan::GetText("WiFi.Err.EnterRank"), "RANK", largest);
  GenericScreen::ShowAlertEx(kAlert, text.c_str(), "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void WiFiBoardRankSelectScreen::OnCancel() {
  // OnAccept never lets 0 through, so the owner can tell a cancel from a chosen rank.
  g_rank = 0;
  g_busy = false;
}

int32_t WiFiBoardRankSelectScreen::LogicUpdate(uint32_t time) {
  GridBox::LogicUpdate(time);
  // Either answer just closes the alert; the digits stay as entered for another try.
  if (s_bAlert && GenericScreen::GetOptionEx(kAlert) != 0) {
    s_bAlert = false;
    GenericScreen::HideAlertEx(kAlert);
  }
  UpdateArrows();
  // The second argument swings between -0.05 and 0.05, once in about 471 ms (75 times 2 pi).
  if (m_pArrows) m_pArrows->Update(time, 0.05f * std::cos(float(time) / 75.0f));
  if (!HasCursorOver()) return 16;
  const bool bUp = IsButtonDown(kButtonUp);
  const bool bDown = IsButtonDown(kButtonDown);
  // With neither button down the hold is forgotten. A m_holdStart of 0 means that no hold is
  // running.
  if (!bUp && !bDown) {
    m_holdStart = 0;
    m_heldButton = kNoButton;
    s_nextRepeat = time + kRepeat;
  } else if (m_holdStart == 0) {
    // Only notes when the hold began and on which button, without changing the digit. If both
    // buttons are down, Down wins.
    m_holdStart = time;
    if (bUp) m_heldButton = kButtonUp;
    if (bDown) m_heldButton = kButtonDown;
  } else if (time - m_holdStart > kFirstRepeat && time > s_nextRepeat) {
    s_nextRepeat = time + kRepeat;
    if (m_heldButton == kButtonUp) OnUp();
    if (m_heldButton == kButtonDown) OnDown();
  }
  return 16;
}

int32_t WiFiBoardRankSelectScreen::GraphicUpdate(uint32_t time) {
  GridBox::GraphicUpdate(time);
  return 0;
}

void WiFiBoardRankSelectScreen::CleanUp() {
  // UpdateArrows and LogicUpdate both test for the null this leaves behind.
  m_pArrows.reset();
  GridBox::CleanUp();
}
