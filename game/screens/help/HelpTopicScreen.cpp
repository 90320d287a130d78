/*
 * Shows one help topic: the descriptor pushed by ScreenStackPush hands the title, text and
 * position to SetTopic, and Initialize then builds the page from them. Initialize makes the panel
 * and the picture, cuts the text into one list row per line, and only then compares visible rows
 * with all rows to decide whether the back button gets a way up into the list. Circle and Back
 * both leave through PopStack.
 */
#include "screens/help/HelpTopicScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/TextFlow.h"
#include "screens/ScreenText.h"
#include "tasks/TaskMan.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(HelpTopicScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x0DE4A7BB,
                      0x0465, 0x47EC, 0x9C61, 0xEBF7264D0447);
ZYM_INTERFACE_MAP(HelpTopicScreen, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr uint8_t kTopicPictureScene = 23;
// The text is split into at most this many rows; a longer text is cut.
constexpr uint32_t kMaxTextRows = 400;

}  // namespace

HelpTopicScreen::HelpTopicScreen() = default;

HelpTopicScreen::~HelpTopicScreen() {
  m_pPicture = nullptr;
  m_pTextList = nullptr;
  m_pPanel = nullptr;
}

// Without a running front end nothing is pushed. The lambda passes the three stored values to the
// screen it is given.
void HelpTopicScreen::ScreenStackPush(const XString& title, const XString& text, uint32_t index) {
  if (FrontEndService* pMan = FrontEndService::Running())
    pMan->ScreenStackPush(NewScreenDescriptor<HelpTopicScreen>(
        "HelpTopicScreen",
        [](HelpTopicScreen& screen, const XString& t, const XString& x, uint32_t i) { screen.SetTopic(t, x, i); },
        title, text, index));
}

XString HelpTopicScreen::PicturePath(uint32_t index) {
  char path[96];
  std::snprintf(path, sizeof path, "common:/FrontEnd/HowToPlay/Topic%02u.tga", index + 1);
  return XString(path);
}

// Must run before Initialize, which reads all three members; a later call changes no row, title or
// picture already built.
void HelpTopicScreen::SetTopic(const XString& title, const XString& text, uint32_t index) {
  m_strTitle = title;
  m_strText = text;
  m_uTopic = index;
}

void HelpTopicScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  SetTitleString(m_strTitle.c_str(), 460.0f);
  m_pPanel = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pPanel) {
    m_pPanel->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pPanel.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->pResource()) m_pPanel->AttachToGraphic(m_pRootWindow->pResource());
    m_pPanel->SetPosition(XVector3{240.0f, 140.0f, 0.0f});
    m_pPanel->SetSize(420.0f, 204.0f);
    m_pPanel->SetVisibility(true);
  }
  ZymPtr<IXResourceInstance> pPicture;
  // The placeholder supplies the bitmap, and the topic's own image is then loaded into its
  // descriptor. If the placeholder can't be made, the page goes on with text alone.
  if (GRM::CreateInstance("HelpTopicPlaceHolder", pPicture, kTopicPictureScene, false) == ZYM_OK && pPicture) {
    m_pPicture = pPicture;
    m_pPicture->SetPosition(XVector3{240.0f, 190.0f, 0.0f}, false);
    m_pPicture->SetScale(XVector3{76.8f, 38.4f, 0.6f}, false);
    m_pPicture->SetVisibility(true);
    IXBaseResourceDescriptor* pDescriptor = m_pPicture->GetDescriptor();
    if (pDescriptor && pDescriptor->GetType() == kResourceDescriptorType_Bitmap)
      static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(PicturePath(m_uTopic).c_str());
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("HelpTopicScreen: the picture \"HelpTopicPlaceHolder\" did not load\n");
  }
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&HelpTopicScreen::PopStack, this));

  // The layout, the list box and FirstLine below all use kTextWidth, and the layout and FirstLine
  // share kTextSize. They must stay equal, or lines would be split for one width and drawn in
  // another.
  TabularTextTemplate layout(kTextWidth);
  layout.AddColumn(1.0f, kTextJustification_Left, kTextSize);
  m_pTextList = ListBox::Create("HelpBox2", XVector3{240.0f, 103.0f, 0.0f}, " ", XVector2f{kTextWidth, 90.0f},
                                static_cast<TextJustificationEnum>(0), true, m_pRootWindow.Get(), this);
  ScrolledMenu* pMenu = m_pTextList ? m_pTextList->pMenu() : nullptr;
  if (m_pTextList) {
    m_pTextList->SetSelectable(false);
    m_pTextList->SetBackground("Border");
    m_pTextList->SetHighlightWhenActive(false);
    m_pTextList->SetFrameTransparent(true);
    m_pTextList->SetCallbackOnCircle(FE::Bind(&HelpTopicScreen::PopStack, this));
  }
  if (pMenu) {
    pMenu->SetBackground(0);
    XString rest = m_strText;
    // Each pass takes one line off the front of rest and leaves the remainder in after, until
    // nothing is left or 400 rows exist.
    for (uint32_t row = 0; !rest.IsEmpty() && row < kMaxTextRows; ++row) {
      XString first, after;
      FirstLine(rest, first, after, XVector2f{kTextWidth, 800.0f}, kTextSize);
      // A line that takes nothing would never end the text.
      if (first.IsEmpty() && after == rest) break;
      // A blank line comes back as an empty first with a changed after, and is kept as a row
      // holding one space. The array points into first, so it is good only within this pass.
      const char* columns[1] = {first.IsEmpty() ? " " : first.c_str()};
      if (TabularTextItem* pRow = pMenu->AddTabularTextItem("text", layout, columns, 1, nullptr)) {
        pRow->SetNavigable(false);
        pRow->SetColour(XColor4ub{255, 255, 255, 255});
      }
      rest = after;
    }
    pMenu->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
  }
  // This can be judged only after the rows are in. With 12 rows and room for 5 the list needs
  // scrolling; with 5 or fewer, or with no menu at all, everything counts as shown.
  const bool bAllShown = !pMenu || pMenu->NumVisibleItems() >= pMenu->CountItems();
  if (bAllShown) {
    if (pMenu) pMenu->MakeNoneSelectable();
    AddBackButton(FE::Bind(&HelpTopicScreen::PopStack, this), nullptr);
  } else {
    // Only a text that overflows gets the second callback, which takes the cursor from the back
    // button into the rows.
    AddBackButton(FE::Bind(&HelpTopicScreen::PopStack, this), FE::Bind(&HelpTopicScreen::FocusOnList, this));
  }
  if (m_pRootWindow) m_pRootWindow->SetDefButtonText(XString(" "), 0);
  FocusOnBack();
}

// Does nothing when the list or its menu was not made, so the cursor stays where it was.
void HelpTopicScreen::FocusOnList() {
  if (m_pTextList && m_pTextList->pMenu()) SetCursor(m_pTextList->pMenu());
}

void HelpTopicScreen::PopStack() { FrontEndService::Instance().ScreenStackPop(1); }

int32_t HelpTopicScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void HelpTopicScreen::CleanUp() {
  // Only the picture is let go here; the list and the panel are held until the destructor.
  m_pPicture = nullptr;
  RuvaBaseScreen::CleanUp();
}
