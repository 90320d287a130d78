/*
 * Builds the how-to-play list and opens a topic's page from it. HelpLists turns a list position
 * into a topic number, and the title and text keys are made from that number, while callbacks, the
 * saved cursor and the page itself work with positions. Initialize fills the grid through
 * PopulateList and then puts the cursor back on c_uCurrentIndex, which OnTopic saved before
 * pushing the page.
 */
#include "screens/help/HelpIndexScreen.h"

#include <cstdio>
#include <string>

#include "XBase/Vezed.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "screens/ScreenText.h"
#include "screens/help/HelpTopicScreen.h"
#include "widgets/GridList.h"

ZYM_DEFINE_CLASS_FULL(HelpIndexScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x1CACE371,
                      0xE3C5, 0x4664, 0x83C7, 0xA4048F4384AC);
ZYM_INTERFACE_MAP(HelpIndexScreen, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kHelpTitleSize = 18.0f;

// The format must hold exactly one %u: "FEText.HelpTitle%u" with 6 looks up "FEText.HelpTitle6". A
// key longer than 63 characters would be cut.
XString Keyed(const char* pFormat, uint32_t value) {
  char key[64];
  std::snprintf(key, sizeof key, pFormat, value);
  return ScreenText::Translate(key);
}

}  // namespace

// These are key numbers, so a new topic needs its own title and text keys. The closing 0 stops
// TopicCount, which gives 21 here, and so 0 can't be a topic.
const uint32_t HelpIndexScreen::HelpLists[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                               12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 0};
// Being static, it outlives the screen, so a newly built index can start from it.
uint32_t HelpIndexScreen::c_uCurrentIndex = 0;

HelpIndexScreen::HelpIndexScreen() = default;

HelpIndexScreen::~HelpIndexScreen() = default;

void HelpIndexScreen::ScreenStackPush() {
  ScreenText::PushByClass<HelpIndexScreen>("HelpIndex", CLSID_HelpIndexScreen);
}

uint32_t HelpIndexScreen::TopicCount() {
  uint32_t n = 0;
  while (HelpLists[n] != 0) ++n;
  return n;
}

// A position past the list gives an empty string, so HelpLists is not read beyond its end.
XString HelpIndexScreen::TopicTitle(uint32_t index) {
  if (index >= TopicCount()) return XString();
  return Keyed("FEText.HelpTitle%u", HelpLists[index]);
}

XString HelpIndexScreen::TopicText(uint32_t index) {
  if (index >= TopicCount()) return XString();
  const uint32_t topic = HelpLists[index];
  // Position 5 holds topic 6 and so reads "FEText.HelpTopic6Mac"; position 6 holds topic 7 and
  // reads "FEText.HelpTopic7".
  return topic == 6 ? Keyed("FEText.HelpTopic%uMac", 6) : Keyed("FEText.HelpTopic%u", topic);
}

void HelpIndexScreen::Initialize() {
  BaseScreen::Initialize();
  PopulateList(true);
  GridList* pGrid = GetGridList();
  if (!pGrid) return;
  // This has to follow PopulateList, as the saved position is checked against the items really in
  // the grid; one that no longer fits goes back to the first.
  if (c_uCurrentIndex >= pGrid->GetItemCount()) c_uCurrentIndex = 0;
  pGrid->SetCurrentItem(c_uCurrentIndex);
  pGrid->MakeSureCurrentItemInViewInMiddle();
  pGrid->MakeCurrentTopEqualTargetTop();
  pGrid->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
  AddBackButton(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)), nullptr);
}

void HelpIndexScreen::PopulateList(bool) {
  SetTitleString("FEText.HowToPlay", 460.0f);
  float widest = 0.0f;
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  XTextDescriptor* pFont = pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Text
                               ? static_cast<XTextDescriptor*>(pDescriptor)
                               : nullptr;
  const uint32_t count = TopicCount();
  // Width per unit of size times 18 gives each title's width. Without a text descriptor named
  // "Font" the loop is skipped, widest stays 0 and the grid is 25 wide.
  for (uint32_t i = 0; pFont && i < count; ++i) {
    const float width = pFont->GetUTF8Width(TopicTitle(i).c_str()) * kHelpTitleSize;
    if (width > widest) widest = width;
  }
  const float w = widest + 25.0f;
  // The x works out as 30 + w / 2, the middle of a box whose left side is at 30: a w of 200 gives
  // 130, and 130 - 100 = 30.
  GridList* pGrid = CreateGridListBox("RuvaHowToPlay", XVector3{170.0f - (280.0f - w) / 2.0f, 143.0f, 0.0f},
                                      XVector2f{w, 204.0f}, 5.0f, 1.0f, this);
  if (!pGrid) return;
  pGrid->ShowBackground(false);
  pGrid->SetSliderPosition(XVector3{-15.0f, -3.0f, 0.0f}, -1.0f);
  // The titles are already localised, hence the NoTranslate call. Each button is bound to its list
  // position, not to its topic number.
  for (uint32_t i = 0; i < count; ++i)
    pGrid->AddTextButtonGridItem_NoTranslate("Item", TopicTitle(i), kHelpTitleSize,
                                             FE::Bind(&HelpIndexScreen::OnTopic, this, static_cast<int32_t>(i)),
                                             GridList::kNextIdentifier);
  if (m_pRootWindow)
    m_pRootWindow->SetCallbackOnCircle(FE::Bind(&BaseScreen::PopScreen, static_cast<BaseScreen*>(this)));
  FocusOnGrid();
}

void HelpIndexScreen::OnTopic(int32_t index) {
  // The negative test comes first because the cast would turn -1 into a huge position.
  if (index < 0 || static_cast<uint32_t>(index) >= TopicCount()) return;
  const XString title = TopicTitle(static_cast<uint32_t>(index));
  const XString text = TopicText(static_cast<uint32_t>(index));
  if (GridList* pGrid = GetGridList()) c_uCurrentIndex = pGrid->GetCurrentIndex();
  // The page gets finished strings, plus the position, from which it picks its picture.
  HelpTopicScreen::ScreenStackPush(title, text, static_cast<uint32_t>(index));
}

int32_t HelpIndexScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void HelpIndexScreen::CleanUp() { BaseScreen::CleanUp(); }
