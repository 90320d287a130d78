/*
 * Lets the player mute the voices of the game's slots, with the list built in code from fixed
 * positions and sizes. m_RowSlots ties the list to the slots: Populate fills the menu and this
 * vector together, and GraphicUpdate walks it to read each slot's mute status and place its mark.
 * A click runs through OnToggleSlot to NetSteam and then fills the list again. The sprite set is
 * optional, and the list works without it.
 */
#include "online/VoiceChatScreen.h"

#include <algorithm>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "steamservice/NetSteam.h"
#include "widgets/BackButton.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(VoiceChatScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9FDE7450,
                      0x80C8, 0x4573, 0x925E, 0x061E76081744);
ZYM_INTERFACE_MAP(VoiceChatScreen, ZYM_INTERFACE(IXSerializable));

namespace {
const XVector3 kListPosition = {240.0f, 160.0f, 0.0f};
const XVector2f kListSize = {220.0f, 160.0f};
constexpr float kTextSize = 12.0f;
}  // namespace

VoiceChatScreen::VoiceChatScreen() = default;

VoiceChatScreen::~VoiceChatScreen() {
  if (m_pMarks) m_pMarks->SetVisibility(false);
}

void VoiceChatScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<VoiceChatScreen>(), "VoiceChatScreen"); }

void VoiceChatScreen::Initialize() {
  BaseScreen::Initialize();
  ZymPtr<IXResourceInstance> pInstance;
  // The resource type is tested before the static_cast below, which checks nothing itself. On
  // failure m_pMarks stays null and GraphicUpdate draws no marks.
  if (ZYM_SUCCEEDED(GRM::CreateInstance(kTickCross, pInstance, GetFirstLayer(), false)) && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pMarks = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
    m_pMarks->SetVisibility(true);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("VoiceChatScreen: no sprite set \"%s\"; the marks are not drawn\n",
                                           kTickCross);
  }
  ZymPtr<ListBox> pList = ListBox::Create("VoiceChat", kListPosition, "", kListSize, kTextJustification_Left, true,
                                          m_pRootWindow.Get(), this);
  m_pList = pList.Get();
  m_pMenu = m_pList ? m_pList->pMenu() : nullptr;
  m_pBack = BackButton::Add(this, m_pRootWindow.Get(), FE::Bind(&VoiceChatScreen::OnCancel, this));
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&VoiceChatScreen::OnCancel, this));
  Populate();
}

int32_t VoiceChatScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void VoiceChatScreen::CleanUp() {}

void VoiceChatScreen::Populate() {
  // Cleared before the menu check, so that without a menu no stale rows are left for
  // GraphicUpdate.
  m_RowSlots.clear();
  if (!m_pMenu) return;
  m_pMenu->ClearItems();
  m_pMenu->AddTextItem("Text", "FEText.VoiceChatText", kTextSize, nullptr);
  TabularTextTemplate layout(kRowWidth);
  // The first column's text is empty; the column only reserves the place where GraphicUpdate puts
  // the mark.
  m_uMarkColumn = layout.AddColumn(0.3f, kTextJustification_Left, kTextSize);
  m_uTitleColumn = layout.AddColumn(0.7f, kTextJustification_Left, kTextSize);
  typedef void (VoiceChatScreen::*Toggle)();
  const Toggle toggles[kToggleSlots] = {&VoiceChatScreen::OnToggleSlot0, &VoiceChatScreen::OnToggleSlot1,
                                        &VoiceChatScreen::OnToggleSlot2, &VoiceChatScreen::OnToggleSlot3};
  const uint32_t slots = std::min<uint32_t>(CommonGameData::GetGameSlotCount(), CommonGameData::kNumGameSlots);
  for (uint32_t i = 0; i < slots; ++i) {
    if (CommonGameData::GetGameSlotControl(i) == 0) continue;
    const XString title = CommonGameData::GetGameSlotTitle(i);
    const char* columns[2] = {"", title.c_str()};
    ZymPtr<FrontEndCallback> pClick;
    // Only slots 0 to 3 have a handler. A row for a higher slot is shown with a null callback.
    if (i < kToggleSlots) pClick = FE::Bind(toggles[i], this);
    // The slot is recorded only if its row was added, which keeps rows and slots in step. With
    // slots 0 and 2 controlled, m_RowSlots is {0, 2} and the second row belongs to slot 2.
    if (m_pMenu->AddTabularTextItem("Voice Chat", layout, columns, 2, pClick)) m_RowSlots.push_back(i);
  }
  // The sprite count must match the rows, since GraphicUpdate writes one frame, position and size
  // per row.
  if (m_pMarks) m_pMarks->SetNumSprites((uint32_t)m_RowSlots.size());
}

int32_t VoiceChatScreen::GraphicUpdate(uint32_t time) {
  BaseScreen::GraphicUpdate(time);
  // The frames are worked out even when no marks can be drawn, so GetMarkFrames stays current.
  // Without a Steam service each row gets frame 1.
  m_MarkFrames.assign(m_RowSlots.size(), 0);
  NetSteam* pSteam = NetSteam::PeekInstance();
  for (size_t r = 0; r < m_RowSlots.size(); ++r)
    m_MarkFrames[r] = pSteam ? pSteam->GetMuteStatus((int32_t)m_RowSlots[r]) : 1;
  if (!m_pMarks || !m_pMenu) return 0;
  uint8_t* pFrames = m_pMarks->EditSpriteFrames();
  XCoord3f* pPositions = m_pMarks->EditSpritePositions();
  XVector2f* pSizes = m_pMarks->EditSpriteSizes();
  if (!pFrames || !pPositions || !pSizes) return 0;
  for (size_t r = 0; r < m_RowSlots.size(); ++r) {
    // The rows follow the text item at the top.
    auto* pRow = dynamic_cast<TabularTextItem*>(m_pMenu->GetItem((uint32_t)r + 1));
    // The mark stays at the origin if the menu item is not a tabular row.
    XVector3 at = {0.0f, 0.0f, 0.0f};
    if (pRow) pRow->GetStringPosition(m_uMarkColumn, at);
    pFrames[r] = m_MarkFrames[r];
    pPositions[r] = XCoord3f{at.x, at.y, at.z};
    pSizes[r] = XVector2f{kMarkSize, kMarkSize};
  }
  return 0;
}

void VoiceChatScreen::OnToggleSlot(uint32_t slot) {
  // Keeps the slot within the range that has handlers before it is passed to the service.
  if (slot >= kToggleSlots) return;
  NetSteam::GetInstance()->ToggleMuteStatus((int32_t)slot);
  Populate();
}

void VoiceChatScreen::OnCancel() { FrontEndService::Instance().ScreenStackPop(1); }
