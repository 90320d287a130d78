/*
 * Pages through the pop-ups from LogicUpdate, with the page number as the whole state machine: 0
 * opens the first page, an answered or hidden page opens the next, and a number beyond kPages sets
 * the done flag.
 */
#include "tutorials/Tutorial3.h"

#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"
#include "tutorials/BaseTutorial.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(Tutorial3, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A1C0F34, 0x52B4,
                      0x4E0D, 0x9A27, 0x3C51E8D40B19);
ZYM_INTERFACE_MAP(Tutorial3, ZYM_INTERFACE(IXSerializable));

Tutorial3* Tutorial3::c_pTheInstance = nullptr;

Tutorial3::Tutorial3() { c_pTheInstance = this; }

Tutorial3::~Tutorial3() {
  // The check keeps an older instance from clearing the pointer of a newer one.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void Tutorial3::Initialize() {
  m_uPage = 0;
  m_bDone = 0;
  m_bHidden = 0;
  BaseTutorial::c_uLastTutorialPlayed = 3;
}

bool Tutorial3::WaitPopup() {
  if (GenericScreen::GetOptionEx(BaseTutorial::kAlertId) != 1) return false;
  SoundService::Instance()->PlaySound(SoundMan::kBank_Misc, BaseTutorial::kDismissSound);
  GenericScreen::HideAlertEx(BaseTutorial::kAlertId);
  return true;
}

void Tutorial3::HidePopup() {
  // With nothing on screen no page is marked as answered.
  if (!GenericScreen::IsOnScreen()) return;
  GenericScreen::HideAlertEx(BaseTutorial::kAlertId);
  m_bHidden = 1;
}

void Tutorial3::ShowPage(uint32_t page) {
  XString key;
  key.PrintF("TUTText.Tut3.D%u", page);
  GenericScreen::ShowAlertEx(BaseTutorial::kAlertId, key.c_str(), BaseTutorial::kContinueText, nullptr, nullptr,
                             nullptr, true);
  m_bHidden = 0;
}

int32_t Tutorial3::LogicUpdate(uint32_t) {
  if (m_uPage > kPages) {
    m_bDone = 1;
    return 16;
  }
  if (m_uPage == 0) {
    m_uPage = 1;
    ShowPage(1);
    return 16;
  }
  // The hidden flag is tested first, so an alert already taken down is not polled. Answering page
  // 4 makes the number 5, shows nothing, and the next update sets the done flag.
  if (m_bHidden || WaitPopup()) {
    ++m_uPage;
    if (m_uPage > kPages)
      m_bHidden = 0;
    else
      ShowPage(m_uPage);
  }
  return 16;
}
