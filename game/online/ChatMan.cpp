/*
 * Keeps the latest chat lines in a ring and runs a timed indicator mesh. AddStatement writes at
 * the tail and raises the changed flag; a reader fills its menu through PopulateChat and then
 * clears the flag. Equal head and tail mean an empty ring, so one slot stays unused and at most 29
 * statements are held. ShowIndicator sets a hide time that LogicUpdate compares with the game
 * clock.
 */
#include "online/ChatMan.h"

#include <algorithm>

#include "XMath/XVector3.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

ZYM_DEFINE_CLASS_FULL(ChatMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5553C7AE, 0xF327,
                      0x40F3, 0xA7AC, 0x3AD90D2134D4);
ZYM_INTERFACE_MAP(ChatMan, ZYM_INTERFACE(IXSerializable));

ChatMan* ChatMan::c_pTheInstance = nullptr;

namespace {
const XVector3 kIndicatorPosition = {460.0f, 252.0f, 0.0f};
const XVector3 kIndicatorScale = {30.0f, 30.0f, 1.0f};
const ChatMan::Statement kEmptyStatement{};

// Reads 0 while there is no TaskMan, so a hide time set by ShowIndicator is not reached until one
// exists.
uint32_t GameClock() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }
}  // namespace

ChatMan::ChatMan() { c_pTheInstance = this; }

ChatMan::~ChatMan() {
  // Only the registered manager clears the pointer; if a newer one has taken it over, that one
  // stays registered.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void ChatMan::Initialize() {
  BaseManager::Initialize();
  m_pIndicator = ZymCreate<BaseMesh>();
  if (m_pIndicator) {
    m_pIndicator->InitialiseMesh(kIndicatorMesh);
    m_pIndicator->CreateMesh(kIndicatorScene);
    if (XMeshInstance* pMesh = m_pIndicator->m_pMesh.Get()) {
      pMesh->SetPosition(kIndicatorPosition, false);
      pMesh->SetScale(kIndicatorScale, false);
      pMesh->SetVisibility(false);
    }
    m_pIndicator->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pIndicator.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
  }
  m_bIndicatorVisible = false;
  m_uIndicatorHideTime = 0;
}

int32_t ChatMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  // A hide time of 0 means that no countdown runs.
  if (m_uIndicatorHideTime != 0 && GameClock() >= m_uIndicatorHideTime) ShowIndicator(false);
  return 16;
}

int32_t ChatMan::GraphicUpdate(uint32_t) { return 0; }

void ChatMan::CleanUp() {
  if (m_pIndicator) {
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->KillChild(this, m_pIndicator.Get());
    m_pIndicator = nullptr;
  }
  BaseManager::CleanUp();
}

uint8_t ChatMan::CountStatements(uint8_t head, uint8_t tail) {
  head %= kMaxStatements;
  tail %= kMaxStatements;
  // Adding the ring size first keeps the difference positive when the tail has wrapped: head 28
  // and tail 3 give (3 + 30 - 28) % 30 = 5.
  return (uint8_t)((tail + kMaxStatements - head) % kMaxStatements);
}

void ChatMan::AddStatement(const char* pName, const char* pText, const XColor4ub& colour) {
  Statement& s = m_Statements[m_uTail];
  s.m_strName = XString(pName ? pName : "");
  s.m_strText = XString(pText ? pText : "");
  s.m_Colour = colour;
  m_uTail = Next(m_uTail);
  // A tail that catches up with the head would read as an empty ring, so the oldest statement is
  // given up. With head 0 and tail 29, the tail becomes 0 and the head 1, which leaves 29
  // statements.
  if (m_uTail == m_uHead) m_uHead = Next(m_uHead);
  m_bChanged = 1;
}

const ChatMan::Statement& ChatMan::GetStatement(uint32_t position) const {
  if (position >= GetNumStatements()) return kEmptyStatement;
  return m_Statements[(m_uHead + position) % kMaxStatements];
}

void ChatMan::Reset() {
  m_uHead = 0;
  m_uTail = 0;
  m_bChanged = 0;
  for (Statement& s : m_Statements) s = Statement{};
}

void ChatMan::PopulateChat(ScrolledMenu* pMenu, uint8_t rows, uint32_t scroll) {
  if (!pMenu) return;
  TabularTextTemplate layout(kRowWidth);
  layout.AddColumn(0.2f, kTextJustification_Left, 10.0f);
  layout.AddColumn(0.05f, kTextJustification_Left, 10.0f);
  layout.AddColumn(0.45f, kTextJustification_Left, 10.0f);
  const int64_t count = GetNumStatements();
  // Signed 64-bit values let a large scroll go below zero instead of wrapping. With 20 statements,
  // 12 rows and scroll 3, the window is 5 to 16.
  int64_t last = count - (int64_t)scroll;
  int64_t first = last - rows;
  // The window would start before the oldest statement, so it is pinned there: 5 statements in 12
  // rows give 0 to 11, and rows 5 to 11 get the empty statement, which wipes text left from an
  // earlier fill.
  if (first < 0) {
    first = 0;
    last = rows;
  }
  for (int64_t i = first; i < last; ++i) {
    const Statement& s = i < count ? GetStatement((uint32_t)i) : kEmptyStatement;
    const uint32_t row = (uint32_t)(i - first);
    TabularTextItem* pItem = dynamic_cast<TabularTextItem*>(pMenu->GetItem(row));
    if (!pItem) {
      const char* empty[3] = {"", "", ""};
      pItem = pMenu->AddTabularTextItem("Chat", layout, empty, 3, nullptr);
      if (!pItem) continue;
    }
    pItem->SetColour(s.m_Colour);
    pItem->SetString(0, s.m_strName.c_str());
    pItem->SetString(2, s.m_strText.c_str());
  }
}

void ChatMan::ShowIndicator(bool bShow) {
  XMeshInstance* pMesh = m_pIndicator ? m_pIndicator->m_pMesh.Get() : nullptr;
  if (bShow) {
    // Showing it again restarts the countdown: a call at clock 5000 hides it at the first update
    // from 7000 on.
    m_uIndicatorHideTime = GameClock() + kIndicatorTime;
    if (m_pIndicator && m_pIndicator->GetCurrentAnim() != 0) m_pIndicator->PlayAnim(0, 1.0f, true, false, 0.0f, false);
    if (pMesh) pMesh->SetVisibility(true);
    m_bIndicatorVisible = true;
  } else {
    m_uIndicatorHideTime = 0;
    if (pMesh) pMesh->SetVisibility(false);
    m_bIndicatorVisible = false;
  }
}

bool ChatMan::IsIndicatorVisible() const { return m_bIndicatorVisible; }
