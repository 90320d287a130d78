/*
 * Builds the chat screen and links its entry line, team shortcuts and history list. Typed text
 * goes out through NetSteam and is not added to the history here; the list is filled from ChatMan,
 * at start, on scrolling and whenever LogicUpdate finds the changed flag set. The shortcuts
 * replace the entry line with a prefix. A draft left by the close key is kept in a static string,
 * so it outlives the screen and returns at the next Initialize.
 */
#include "online/ChatScreen.h"

#include <algorithm>

#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/StaticText.h"
#include "online/ChatMan.h"
#include "shell/api/IApplication.h"
#include "steamservice/NetSteam.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(ChatScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x43532DD5, 0xB76A,
                      0x430B, 0xA616, 0xCE4528CA2BAF);
ZYM_INTERFACE_MAP(ChatScreen, ZYM_INTERFACE(IXSerializable));

XString ChatScreen::m_strWhatWasIWriting;

namespace {
const XVector3 kHistoryPosition = {200.0f, 170.0f, 0.0f};
const XVector2f kHistorySize = {400.0f, 180.0f};
constexpr float kPlayerX = 440.0f;
constexpr float kPlayerTop = 235.0f;
constexpr float kPlayerStep = 20.0f;
constexpr float kItemSize = 12.0f;
const XVector3 kEntryPosition = {20.0f, 50.0f, 0.0f};
constexpr float kEntryWidth = 380.0f;
}  // namespace

ChatScreen::ChatScreen() = default;

ChatScreen::~ChatScreen() = default;

void ChatScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<ChatScreen>(), "ChatScreen"); }

void ChatScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = m_pRootWindow.Get();
  const uint8_t layer = GetFirstLayer();
  // One item per team of the game, down the right side.
  typedef void (ChatScreen::*Pick)();
  const Pick picks[kMaxPlayers] = {&ChatScreen::OnPlayer1, &ChatScreen::OnPlayer2, &ChatScreen::OnPlayer3,
                                   &ChatScreen::OnPlayer4};
  // The slot count is capped at the number of pick handlers, which keeps picks[i] within its
  // array.
  const uint32_t teams = std::min<uint32_t>(CommonGameData::GetGameSlotCount(), kMaxPlayers);
  float y = kPlayerTop;
  for (uint32_t i = 0; i < teams; ++i, y -= kPlayerStep) {
    // The title is stored before the item is made and stays even if that fails, so a title's index
    // is still its game slot, as OnPlayer needs.
    m_PlayerTitles.push_back(CommonGameData::GetGameSlotTitle(i));
    StaticText* pItem = StaticText::Create("Player", m_PlayerTitles.back().c_str(), XVector3{kPlayerX, y, 0.0f}, true,
                                           kTextJustification_Left, kItemSize, pRoot, layer);
    if (!pItem) continue;
    pItem->SetCallbackOnCross(FE::Bind(picks[i], this));
    pItem->SetCallbackOnLMB(FE::Bind(picks[i], this));
    m_PlayerItems.push_back(pItem);
  }
  const struct {
    const char* pKey;
    void (ChatScreen::*pOn)();
  } kinds[] = {{"FEText.AnonChat", &ChatScreen::OnAnon}, {"FEText.TeamChat", &ChatScreen::OnTeam}};
  // These two items go on below the teams with the same y: four teams take 235, 215, 195 and 175,
  // which leaves 155 and 135.
  for (const auto& k : kinds) {
    StaticText* pItem = StaticText::Create(k.pKey, k.pKey, XVector3{kPlayerX, y, 0.0f}, true, kTextJustification_Left,
                                           kItemSize, pRoot, layer);
    y -= kPlayerStep;
    if (!pItem) continue;
    pItem->SetCallbackOnCross(FE::Bind(k.pOn, this));
    pItem->SetCallbackOnLMB(FE::Bind(k.pOn, this));
  }
  ZymPtr<ListBox> pList =
      ListBox::Create("Chat", kHistoryPosition, "", kHistorySize, kTextJustification_Left, true, pRoot, this);
  m_pList = pList.Get();
  m_pHistory = m_pList ? m_pList->pMenu() : nullptr;
  if (pRoot) {
    pRoot->SetCallbackOnL(FE::Bind(&ChatScreen::OnHistoryBack, this));
    pRoot->SetCallbackOnR(FE::Bind(&ChatScreen::OnHistoryForward, this));
  }
  InitKeyboard();
  StaticText* pEntry = StaticText::Create("ChatEntry", "", kEntryPosition, false, kTextJustification_Left, kItemSize,
                                          pRoot, uint8_t(layer + 1));
  SetTextItem(pEntry);
  SetMaxWidth(kEntryWidth);
  g_App->HideHudCam(true);
  // The draft is put back once and then emptied, so a later opening starts blank unless the close
  // key has stored a new one.
  SetText(m_strWhatWasIWriting.c_str());
  m_strWhatWasIWriting = XString();
  FillHistory();
}

int32_t ChatScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // While a GenericScreen is up, the held key is forgotten and the keyboard is not ticked, so a
  // key held down at that moment does not go on repeating afterwards.
  if (GenericScreen::IsOnScreen()) {
    m_uHeldKey = kKey_None;
    m_bKeyHeld = 0;
    m_bRepeating = 0;
  } else {
    TickKeyboard();
  }
  ChatMan* pChat = ChatMan::c_pTheInstance;
  // The flag is cleared only after the list is filled. Without a ChatMan the history is left as it
  // is.
  if (pChat && pChat->HasChanged()) {
    FillHistory();
    pChat->ClearChanged();
  }
  return 16;
}

void ChatScreen::CleanUp() {
  g_App->HideHudCam(false);
  // The keyboard helper lets go of the entry item, and the plain pointers are dropped, before the
  // base class cleans up the screen that holds them.
  SetTextItem(nullptr);
  if (m_pHistory) m_pHistory->ClearItems();
  m_pHistory = nullptr;
  m_pList = nullptr;
  m_PlayerItems.clear();
  BaseScreen::CleanUp();
}

void ChatScreen::FillHistory() {
  // The list may be missing when its creation failed; PopulateChat returns at once on a null menu.
  if (ChatMan* pChat = ChatMan::c_pTheInstance) pChat->PopulateChat(m_pHistory, kHistoryRows, m_uScroll);
}

void ChatScreen::KeyboardOkay() {
  // An empty line is not sent, but the entry is reset either way.
  if (!GetText().IsEmpty()) NetSteam::GetInstance()->SendChatLine(GetText().c_str());
  SetText("");
}

void ChatScreen::KeyboardCancel() { FrontEndService::Instance().ScreenStackPop(1); }

bool ChatScreen::HandleKeyPress(uint32_t key) {
  if (ForcedKeyMapping(key) == kCloseKey) {
    // The text is saved before KeyboardCancel asks for the screen to be popped; KeyboardCancel
    // itself keeps no draft.
    m_strWhatWasIWriting = GetText();
    KeyboardCancel();
  }
  return KeyboardInputHelper::HandleKeyPress(key);
}

void ChatScreen::OnAnon() { SetText("/a "); }

void ChatScreen::OnTeam() { SetText("/t "); }

void ChatScreen::OnPlayer(uint32_t index) {
  if (index >= m_PlayerTitles.size()) return;
  // A slot titled "Reds" makes the entry line "Reds: ", ready for the message to be typed behind
  // it.
  XString line = m_PlayerTitles[index];
  line += ": ";
  SetText(line.c_str());
}

void ChatScreen::OnHistoryBack() {
  const ChatMan* pChat = ChatMan::c_pTheInstance;
  // At least one statement stays below the scrolled-off ones: with 5 stored, the scroll stops at
  // 4, and with none it stays 0. It also never passes kMaxScroll. Adding 1 on the left avoids
  // subtracting from a count of 0.
  if (!pChat || m_uScroll + 1 >= pChat->GetNumStatements() || m_uScroll > kMaxScroll - 1) return;
  ++m_uScroll;
  FillHistory();
}

void ChatScreen::OnHistoryForward() {
  if (m_uScroll == 0) return;
  --m_uScroll;
  FillHistory();
}
