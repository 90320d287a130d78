// ChatMan: the manager behind the chat screen: a short history of chat
// statements (a ring of 30, each a speaker, a text and a colour) and a
// telephone indicator shown for two seconds of game time. The chat screen
// fills its history list from the ring and re-fills it whenever the ring
// changed. The session front end clears the ring when a manager exists.
#pragma once

#include <cstdint>

#include "XApp/XEntityClass.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "tasks/BaseManager.h"

class BaseMesh;
class ScrolledMenu;

ZYM_DECLARE_CLASS(ChatMan);

class ChatMan : public BaseManager {
  ZYM_CLASS_EX(ChatMan, XEntityClass);

 public:
  static constexpr uint8_t kMaxStatements = 30;
  static constexpr uint32_t kIndicatorTime = 2000;
  static constexpr uint8_t kIndicatorScene = 32;
  static constexpr const char* kIndicatorMesh = "Telephone";
  // The history rows' template: 400 wide, speaker, gap, text.
  static constexpr float kRowWidth = 400.0f;

  struct Statement {
    XString m_strName;
    XString m_strText;
    XColor4ub m_Colour{0, 0, 0, 0};
  };

  static ChatMan* c_pTheInstance;

  ChatMan();
  ~ChatMan() override;

  // ---- Task operations ---------------------------------------------------
  // Makes the hidden indicator mesh as the manager's child.
  void Initialize() override;
  // Hides the indicator once its time is up; 16.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Statements ----------------------------------------------------------
  // The statements from head to tail.
  uint8_t GetNumStatements() const { return CountStatements(m_uHead, m_uTail); }
  static uint8_t CountStatements(uint8_t head, uint8_t tail);
  // Appends a statement at the tail (the oldest goes when the ring is full)
  // and marks the ring changed.
  void AddStatement(const char* pName, const char* pText, const XColor4ub& colour);
  // The statement at a position from the oldest; an empty one past the
  // stored statements.
  const Statement& GetStatement(uint32_t position) const;
  // Empties the ring: indices and the changed flag 0, texts empty, colours 0.
  void Reset();
  bool HasChanged() const { return m_bChanged != 0; }
  void ClearChanged() { m_bChanged = 0; }
  uint8_t GetHead() const { return m_uHead; }
  uint8_t GetTail() const { return m_uTail; }

  // Fills the menu with at most rows statements that lie scroll statements
  // above the newest (rows past the stored statements stay empty).
  void PopulateChat(ScrolledMenu* pMenu, uint8_t rows, uint32_t scroll);

  // ---- Indicator -----------------------------------------------------------
  // Shows the telephone for two seconds of game time, or hides it.
  void ShowIndicator(bool bShow);
  uint32_t GetIndicatorHideTime() const { return m_uIndicatorHideTime; }
  bool IsIndicatorVisible() const;
  BaseMesh* GetIndicator() const { return m_pIndicator.Get(); }

 private:
  static uint8_t Next(uint8_t index) { return (uint8_t)((index + 1) % kMaxStatements); }

  Statement m_Statements[kMaxStatements];
  uint8_t m_uHead = 0;
  uint8_t m_uTail = 0;
  uint8_t m_bChanged = 0;
  ZymPtr<BaseMesh> m_pIndicator;
  uint32_t m_uIndicatorHideTime = 0;
  bool m_bIndicatorVisible = false;
};
