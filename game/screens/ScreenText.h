// ScreenText: the small shared steps of the golf settings and information
// screens: a label's translation (the key itself without one), the widest
// of a set of labels in the front-end font, the question whether to drop
// the player's unsaved settings, and the push of a screen built by its
// class with no arguments.
#pragma once

#include <initializer_list>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymPtr.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenStack.h"
#include "tasks/TaskMan.h"

namespace ScreenText {

// The key's text, or the key itself when its text is empty.
XString Translate(const char* pKey);
// The largest width of the keys' texts in "Font" at scale 1, times the
// size; 0 without the font.
float WidestLabel(std::initializer_list<const char*> keys, float size);
float WidestLabel(const std::vector<const char*>& keys, float size);

// The name the player's settings go by: the current profile's name, or,
// for a profile that has none (the one a new player starts with), the name
// the player is signed in to Steam with; empty without either.
XString PlayerName();
// "Net.Req.Discard" with the player's name (PlayerName) for its
// "PROFILE"; "FEText.DiscardReq" when there is no name to put there.
XString DiscardSettingsQuestion();

// Pushes a descriptor of the name that makes the screen by its class id,
// runs its Initialize and hangs it under the front-end manager.
template <class T>
void PushByClass(const char* pName, const _GUID& classId) {
  class Descriptor final : public ScreenStack {
   public:
    Descriptor(const char* pDescriptorName, const _GUID& id) : ScreenStack(pDescriptorName), m_ClassId(id) {}
    void Create() override {
      BaseScreen::CreateScreenAs<T>(m_ClassId, [](T&) {});
    }

   private:
    _GUID m_ClassId;
  };
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("%s: no front end to push onto\n", pName);
    return;
  }
  pMan->ScreenStackPush(new Descriptor(pName, classId));
}

}  // namespace ScreenText
