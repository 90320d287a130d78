/*
 * Supplies shared text helpers for screens. Translate falls back to the key, and WidestLabel
 * measures those translated texts. DiscardSettingsQuestion builds on PlayerName and picks a
 * wording without a name when none is found.
 */
#include "screens/ScreenText.h"

#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "frontend/TextMan.h"
#include "profile/UserProfileMan.h"
#include "steamservice/api/ILobbyService.h"

namespace ScreenText {

XString Translate(const char* pKey) {
  XString text = TextMan::GetText(pKey ? pKey : "");
  if (text.IsEmpty()) text = pKey ? pKey : "";
  return text;
}

float WidestLabel(const std::vector<const char*>& keys, float size) {
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  // The type test is what makes the cast below valid.
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return 0.0f;
  XTextDescriptor* pFont = static_cast<XTextDescriptor*>(pDescriptor);
  float widest = 0.0f;
  for (const char* pKey : keys) {
    // Measured after translation, so the result follows the language: a width of 120 at size 0.5
    // gives 60.
    const float width = pFont->GetUTF8Width(Translate(pKey).c_str()) * size;
    if (width > widest) widest = width;
  }
  return widest;
}

float WidestLabel(std::initializer_list<const char*> keys, float size) {
  return WidestLabel(std::vector<const char*>(keys), size);
}

XString PlayerName() {
  XString name = UserProfileMan::GetDisplayName();
  if (name.IsEmpty()) name = g_LobbyService->GetLocalPlayerName();
  return name;
}

XString DiscardSettingsQuestion() {
  const XString name = PlayerName();
  if (name.IsEmpty()) return Translate("FEText.DiscardReq");
  return TextMan::SearchReplace(TextMan::GetText("Net.Req.Discard"), "PROFILE", name.c_str());
}

}  // namespace ScreenText
