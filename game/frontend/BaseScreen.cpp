/*
 * Runs the life of a front-end screen, from its descriptor's request to its release.
 * CreateScreenAs has MakeScreenObject check the class and make the object, applies the caller's
 * set-up and then calls StartScreen, which initialises the screen and hangs it in the task tree.
 * Initialize builds the root window before it reads the layout file, and from then on LogicUpdate
 * places that window from the enter position. The layout file number and the land flag must be set
 * before Initialize, which reads both. Most operations do without a root window or a front-end
 * manager when there is none.
 */
#include "frontend/BaseScreen.h"

#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontendMan.h"
#include "frontend/WindowIter.h"
#include "shell/api/IApplication.h"
#include "sound/SoundMan.h"
#include "tasks/TaskMan.h"
#include "widgets/api/IMenus.h"

ZYM_DEFINE_CLASS_FULL(BaseScreen, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5E21C9A4, 0x7D13,
                      0x4F8B, 0x9C60, 0x2A47E1B85D39);
ZYM_INTERFACE_MAP(BaseScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// The measuring bounds GetHeight starts from.
constexpr float kLowestStart = 10000.0f;
constexpr float kHighestStart = -10000.0f;
// The front-end sound of a cursor moved by name.
constexpr uint32_t kCursorSound = 0;
// The longest window identifier SetCursorByName looks for.
constexpr size_t kMaxNameLength = 255;

// Set once a layout file could not be read, so that the log says it once.
bool s_bLayoutFailureLogged = false;

}  // namespace

BaseScreen::BaseScreen() {
  m_Pad.Clear();
  // The screen becomes the current one while it is still being constructed, before Initialize has
  // run, so the manager can hold a screen that has no root window yet.
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pMan->SetActiveScreen(this);
  SetSnapshotMask(0);
}

BaseScreen::~BaseScreen() {
  m_pRootWindow = nullptr;
  // A screen destroyed without its manager's transition must not stay the
  // manager's current screen.
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  // The comparison matters when a newer screen has already registered itself: destroying the older
  // one must not clear the newer one's entry.
  if (pMan && pMan->GetActiveScreen() == this) pMan->SetActiveScreen(nullptr);
}

void BaseScreen::Initialize() {
  BaseEntity::Initialize();
  m_vEnterPosition = XVector3::Zero;

  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseWindow);
  m_pRootWindow = ZymPtr<BaseWindow>(pObject ? ZymFromPrimaryInterface<BaseWindow>(pObject.Get()) : nullptr);
  // The root window gets its screen and is initialised before it joins the task tree. Without one
  // the screen still goes on, which is why the other methods test the pointer.
  if (m_pRootWindow) {
    m_pRootWindow->SetIdentifier("Root Window");
    m_pRootWindow->OnCursorOver();
    m_pRootWindow->SetScreen(this);
    m_pRootWindow->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pRootWindow.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    m_pRootWindow->SetDefButtonText(XString("FEText.Select"), 1);
    m_pRootWindow->SetDefButtonText(XString("FEText.Back"), 2);
  } else {
    g_Global_LogContext.Error().PrintF("Screen %s has no root window\n", GetClass()->GetName());
  }

  if (m_bShowLogo)
    BackdropService::Instance().ShowFrontendLogo();
  else
    BackdropService::Instance().HideFrontendLogo();

  // The parse stands before the logged flag in the condition, so every screen with a layout is
  // still read after an earlier failure; only the message is limited to one.
  if (m_iLayoutFile != kNoLayout && !g_Menus->ParseLayoutFile(m_iLayoutFile, this) && !s_bLayoutFailureLogged) {
    s_bLayoutFailureLogged = true;
    g_Global_LogContext.Error().PrintF("Screen layout file %d was not read: the screen has no layout\n", m_iLayoutFile);
  }

  XVector3 enter = XVector3::Zero;
  // A screen on the land enters at the manager's stage offset, any other at zero. LogicUpdate
  // later treats the position as a world position in the first case and as a screen position in
  // the second.
  if (m_bUseLand && FrontendMan::c_pTheInstance) enter = FrontendMan::c_pTheInstance->GetStageOffset();
  EnterAt(enter);

  // A new screen's cursor starts where the screen puts it: a pointer that
  // rests where it was on the screen before takes it only once it moves or
  // clicks.
}

int32_t BaseScreen::LogicUpdate(uint32_t time) {
  // A last time of 0 means that no update has run yet, so the first one measures 0 instead of the
  // whole clock value: updates at 1000 and 1016 give 0 and then 16.
  m_uElapsedTime = m_uLastUpdateTime != 0 ? time - m_uLastUpdateTime : 0;
  m_uLastUpdateTime = time;

  XVector3 p = m_vEnterPosition;
  if (m_bUseLand) {
    const XVector3& centre = FrontendMan::c_vStageCentre;
    // The enter position is taken relative to the stage centre before it is projected; WorldToHUD
    // then writes its result to p, replacing the unprojected position.
    XVector3 world = {m_vEnterPosition.x - centre.x, m_vEnterPosition.y - centre.y, m_vEnterPosition.z - centre.z};
    g_App->WorldToHUD(world, p, false);
    // The root window is moved by half the measured extent of its windows, 90 for a height of 180.
    // The height is measured anew on each update, so windows that change move the screen with
    // them.
    p.y += GetHeight() * 0.5f;
  }
  if (m_pRootWindow) m_pRootWindow->SetRelativePosition(p);
  return 16;
}

int32_t BaseScreen::GraphicUpdate(uint32_t) { return 0; }

uint32_t BaseScreen::GetCursorToKeep() const { return ScreenStack::kNoCursor; }

void BaseScreen::RestoreKeptCursor(uint32_t) {}

void BaseScreen::ProcessInput(uint32_t, uint32_t mask, uint32_t) {
  m_Pad.GetPhysicalInput(mask, FrontendMan::kPhysicalPlayerID, this);
}

int32_t BaseScreen::GetUpdateType() { return 6; }

void BaseScreen::CleanUp() {
  // The root window is let go before the base class cleans up. The destructor clears the same
  // pointer again, which does nothing after this and covers a screen destroyed without CleanUp.
  m_pRootWindow = nullptr;
  BaseEntity::CleanUp();
}

void BaseScreen::SetCursor(BaseWindow* pWindow) {
  if (m_pRootWindow) {
    // The old window is deactivated first even if it is the one that gets the cursor again, so
    // that window sees both calls.
    if (BaseWindow* pCurrent = m_pRootWindow->pCurrentCursor()) pCurrent->Deactivate();
  }
  if (pWindow) pWindow->OnCursorOver();
}

void BaseScreen::EnterAt(const XVector3& position) { m_vEnterPosition = position; }

unsigned int BaseScreen::IncrementLayersUsed(unsigned int count) {
  // The cast keeps the low 8 bits, and the opposite call with the same count undoes a wrap: 22
  // plus 250 is stored as 16, and 16 minus 250 gives 22 again.
  m_nFirstLayer = static_cast<uint8_t>(m_nFirstLayer + count);
  return count;
}

unsigned int BaseScreen::DecrementLayersUsed(unsigned int count) {
  m_nFirstLayer = static_cast<uint8_t>(m_nFirstLayer - count);
  return count;
}

void BaseScreen::PopScreen() {
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pMan->ScreenStackPop();
}

void BaseScreen::ShowLogo(bool bOn) {
  m_bShowLogo = bOn ? 1 : 0;
  if (bOn)
    BackdropService::Instance().ShowFrontendLogo();
  else
    BackdropService::Instance().HideFrontendLogo();
}

void BaseScreen::SetCursorByName(const char* pNames) {
  if (!pNames || !m_pRootWindow) return;
  const char* pStart = pNames;
  while (true) {
    const char* pEnd = std::strchr(pStart, ',');
    // The last name has no comma after it and runs to the end of the string. For "A,,B" the
    // lengths are 1, 0 and 1, and the empty piece is passed over. Spaces are not trimmed but go to
    // FindChild as part of the name.
    size_t length = pEnd ? size_t(pEnd - pStart) : std::strlen(pStart);
    // The name is copied with a terminator because FindChild is given a single name, not the rest
    // of the list. A longer name would not fit the buffer and is skipped, and the search goes on
    // after its comma.
    if (length > 0 && length <= kMaxNameLength) {
      char name[kMaxNameLength + 1];
      std::memcpy(name, pStart, length);
      name[length] = '\0';
      BaseWindow* pWindow = m_pRootWindow->FindChild(name);
      if (pWindow && pWindow->IsSelectable() && pWindow->IsEnabled() && pWindow->IsVisible()) {
        SetCursor(pWindow);
        SoundMan::PlaySound(SoundMan::kBank_FrontEnd, kCursorSound);
        return;
      }
    }
    if (!pEnd) return;
    pStart = pEnd + 1;
  }
}

float BaseScreen::GetHeight() {
  if (!m_pRootWindow) return 0.0f;
  // The bounds start the wrong way round so that the first window counted replaces both.
  float lowest = kLowestStart;
  float highest = kHighestStart;
  WindowIter it(m_pRootWindow.Get());
  while (BaseWindow* pWindow = it.Next()) {
    if (!pWindow->IsUsedInScreenCalculations()) continue;
    float y = pWindow->RelativePosition().y;
    float h = pWindow->GetSize().y;
    // The y position is taken as the window's middle. Windows at 100 with height 40 and at -50
    // with height 20 span 80 to 120 and -60 to -40, so the result is 120 minus -60, which is 180.
    if (y - h / 2.0f < lowest) lowest = y - h / 2.0f;
    if (y + h / 2.0f > highest) highest = y + h / 2.0f;
  }
  return highest - lowest;
}

void BaseScreen::CreateScreen(const _GUID& classId) {
  CreateScreenAs<BaseScreen>(classId, [](BaseScreen&) {});
}

ZymPtr<IUnknown> BaseScreen::MakeScreenObject(const _GUID& classId, const ZymClass& screenClass) {
  // Checked before the object is made: it is then taken for a screenClass.
  if (const ZymClass* pClass = ZymGetVezed()->ResolveType(classId); pClass && !pClass->IsA(&screenClass)) {
    g_Global_LogContext.Error().PrintF("A screen could not be made as %s: its class identifier names a %s\n",
                                       screenClass.GetName(), pClass->GetName());
    return nullptr;
  }
  // An identifier that resolves to no class passes the check above, so a failed creation is
  // reported separately here.
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(classId);
  if (!pObject) {
    g_Global_LogContext.Error().PrintF("A screen could not be made as %s: its class is not registered\n",
                                       screenClass.GetName());
  }
  return pObject;
}

void BaseScreen::StartScreen(BaseScreen* pScreen) {
  // The screen is initialised before it is added to the tree, so its root window and layout are in
  // place by then. The caller holds a reference throughout.
  pScreen->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(FrontendMan::c_pTheInstance, pScreen);
    pTaskMan->m_bTreeChanged = 1;
  }
}

void BaseScreen::PushDescriptor(ScreenStack* pDescriptor) {
  if (!pDescriptor) return;
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) {
    pMan->ScreenStackPush(pDescriptor);
    return;
  }
  g_Global_LogContext.Error().PrintF("Screen %s is not pushed: there is no front-end manager\n",
                                     pDescriptor->GetName());
  // No manager has taken the descriptor on this path, so it is deleted here, after its name has
  // been logged. Callers must not use the pointer after the call, whichever path was taken.
  delete pDescriptor;
}
