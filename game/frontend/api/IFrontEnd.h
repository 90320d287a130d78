// IFrontEnd: what areas below the front end ask of the front-end manager
// and its texts: the manager with its camera, stage and screen stack, the
// text items that the text editors draw into, the manager's pad, the
// localised texts and the wrapped texts a caller below the front end owns.
//
// Reached through g_FrontEnd; each method says what a caller gets while the
// front-end area is not registered. A registered front end without its
// manager (in a game) answers the same.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class BaseScreen;
class FrontEndCallback;
class GamePad;
class IXCamera;
class IXResourceInstance;
class MultiLineText;
class ScreenStack;
class StaticText;
class TaskObject;

class IFrontEnd {
 public:
  // ---- Manager and screens -----------------------------------------------
  // Whether the front-end manager exists. Unregistered: it does not.
  virtual bool HasFrontendMan() = 0;
  // FrontendMan::InitCamera with the game camera. Unregistered: nothing.
  virtual void InitCamera(IXCamera* pGameCamera) = 0;
  // FrontendMan::c_vStageLeft and c_vStageCentre, the stage positions the
  // splash logo is placed by. Unregistered: both (0, 0, 214), the stage's
  // starting positions.
  virtual XVector3 GetStageLeft() = 0;
  virtual XVector3 GetStageCentre() = 0;
  // FrontendMan::ApplyCameraShake: adds the amount to the front-end
  // camera's shake (capped at 10). Unregistered: nothing, no front-end
  // camera exists.
  virtual void ApplyCameraShake(float amount) = 0;
  // FrontendMan::InGame on the new manager of a game. Unregistered: nothing.
  virtual void FrontendInGame() = 0;
  // FrontendMan::ScreenStackClear and popping screens. Unregistered: nothing.
  virtual void ClearScreenStack() = 0;
  virtual void ScreenStackPop(int32_t count) = 0;
  // The manager rebuilds the front end on returning from a game.
  // Unregistered: nothing.
  virtual void ReturnFromGame() = 0;
  // The manager has an active screen. Unregistered: none.
  virtual bool HasActiveScreen() = 0;
  // Hides the tree of the active screen's window. Unregistered: nothing.
  virtual void HideActiveScreenWindow() = 0;
  // A screen transition is pending or a camera pan runs. Unregistered:
  // neither.
  virtual bool IsScreenChanging() = 0;
  // The front-end manager (FrontendMan::c_pTheInstance) as the parent task
  // of the landscape theme's ambience sounds. Unregistered: null, the
  // sounds are made without a parent task.
  virtual TaskObject* GetFrontendManTask() = 0;

  // ---- The screens as the areas above drive them --------------------------
  // The manager's current screen, and making a screen current (refused
  // while the alert screen is being built). Unregistered: null; nothing.
  virtual BaseScreen* GetActiveScreen() = 0;
  virtual void SetActiveScreen(BaseScreen* pScreen) = 0;
  // FrontendMan::ScreenStackPush: true when the manager took the
  // descriptor (it owns it from then, also when a full stack refuses it).
  // Unregistered: false, the descriptor stays the caller's.
  virtual bool ScreenStackPush(ScreenStack* pDescriptor) = 0;
  // Carries out a requested transition at once. Unregistered: nothing.
  virtual void ScreenStackForceTransition() = 0;
  // Descriptors on the stack, and the top one's name (null without one).
  // Unregistered: 0; null.
  virtual int32_t GetScreenStackSize() = 0;
  virtual const char* GetTopScreenName() = 0;
  // A callback that pops one screen, and one that closes the open prompt,
  // both run by the manager's queue; the callback is left as given when
  // there is no manager. Unregistered: left as given.
  virtual void GetPopScreenCallback(ZymPtr<FrontEndCallback>& pCallback) = 0;
  virtual void GetClosePromptCallback(ZymPtr<FrontEndCallback>& pCallback) = 0;
  // How the pointer picks windows (the alert screen sets 0 once its last
  // alert goes). Unregistered: nothing.
  virtual void SetPointerMode(int32_t mode) = 0;
  // Hides the four button-hint texts. Unregistered: nothing.
  virtual void ForceHideHintText() = 0;
  // The landscape editor and preview of the manager. Unregistered: nothing.
  virtual void StartLandscapeEditor() = 0;
  virtual void StartLandscapePreview(bool bFlag, const void* pData, uint32_t size) = 0;
  virtual void ExitLandscapeEditor() = 0;
  // Copies the manager's pad into the given one. Unregistered: false, the
  // pad is left as given.
  virtual bool CopyFrontendPad(GamePad& pad) = 0;

  // ---- The prompt ----------------------------------------------------------
  // FrontendMan::ShowPrompt (the menus' prompt box). Unregistered: nothing.
  virtual void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1,
                          const XString& positive2, const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                          const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) = 0;
  // The prompt screen's data kept by the manager: set, and read back (the
  // callbacks are left as given without a manager). Unregistered: nothing
  // is kept, the texts are empty.
  virtual void SetPromptData(const char* pName, const char* pTextKey, const char* pOption1, const char* pOption2,
                             const ZymPtr<FrontEndCallback>& pPositive, const ZymPtr<FrontEndCallback>& pNegative) = 0;
  virtual XString GetPromptText() = 0;
  virtual XString GetPromptOption1() = 0;
  virtual XString GetPromptOption2() = 0;
  virtual void GetPromptCallbacks(ZymPtr<FrontEndCallback>& pPositive, ZymPtr<FrontEndCallback>& pNegative) = 0;

  // ---- Sounds, input block and skin (kept by the front end with or without
  // a manager) -------------------------------------------------------------
  // Front-end sound 0 to 10. Unregistered: none.
  virtual void PlaySound(uint32_t index) = 0;
  // FrontendMan::BlockInput: +1 (on) or -1 (off) on the blocks of the mask's
  // bits; returns the step. Unregistered: nothing blocked, 0.
  virtual int32_t BlockInput(bool bOn, uint32_t mask) = 0;
  // The front-end skin: its number and its sprite set's name.
  // Unregistered: nothing is set; 0 and "FEgfx", the starting skin.
  virtual void SetSkin(uint32_t skin) = 0;
  virtual uint32_t GetSkin() = 0;
  virtual XString GetSkinName() = 0;

  // ---- Text items --------------------------------------------------------
  // The front-end text that shows an editor's text, a counted object.
  // Unregistered: the reference is not counted, the label stays, no
  // character fits, widths are 0, the position is the origin with scale 1.
  virtual void AddRefTextItem(StaticText* pItem) = 0;
  virtual void ReleaseTextItem(StaticText* pItem) = 0;
  virtual void SetTextItemLabel(StaticText* pItem, const char* pText) = 0;
  // Characters of the item's font that fit in the width.
  virtual uint32_t GetTextItemCharsInWidth(StaticText* pItem, float width) = 0;
  // Width of the text in the item's font.
  virtual float GetTextItemTextWidth(StaticText* pItem, const char* pText) = 0;
  virtual void GetTextItemPlacement(StaticText* pItem, XVector3& position, float& scaleY) = 0;

  // ---- The manager's pad ---------------------------------------------------
  // Clears the manager's pad, so that the input that ended a key capture
  // does not also act on the screen. Unregistered: nothing.
  virtual void ClearFrontendPad() = 0;

  // ---- Localised text ----------------------------------------------------
  // TextMan::LoadLanguageFile and FreeLanguageFile. Unregistered: no
  // language.
  virtual void LoadLanguageFile() = 0;
  virtual void FreeLanguageFile() = 0;
  // The current language. Unregistered: 14, the text service's default.
  virtual uint32_t GetLanguage() = 0;
  // The localised text of a key. Unregistered: the key itself.
  virtual XString GetText(const char* pKey) = 0;
  // Whether a text manager runs: callers that show the bare key, or take
  // English, without one ask first. Unregistered: no.
  virtual bool HasTextManager() = 0;
  // TextMan::SetLanguage: the language chosen and its table loaded; true
  // when it loaded. Unregistered, or without a text manager: false,
  // nothing changes.
  virtual bool SetLanguage(uint32_t language) = 0;

  // ---- Wrapped texts -----------------------------------------------------
  // A front-end wrapped text owned by a caller below the front end (the
  // HUD's help panel) through these calls: made and laid out with the
  // given line height, gap, position, layer, rolling, area height,
  // justification and looping, its lines hung under the parent; given a
  // key to localise and wrap to the width; stepped; shown or hidden; and
  // freed with its lines, which leave the parent. Unregistered: no text is
  // made (null) and the other calls do nothing.
  virtual MultiLineText* CreateMultiLineText(float lineHeight, float lineGap, const XVector2f& position, uint8_t layer,
                                             bool bRolling, float areaHeight, uint32_t justification, bool bLoop,
                                             IXResourceInstance* pParent) = 0;
  virtual void SetMultiLineText(MultiLineText* pText, const char* pKey, float width, uint32_t time) = 0;
  virtual void UpdateMultiLineText(MultiLineText* pText) = 0;
  virtual void SetMultiLineTextVisible(MultiLineText* pText, bool bVisible) = 0;
  virtual void DestroyMultiLineText(MultiLineText* pText) = 0;

 protected:
  ~IFrontEnd() = default;
};

extern GameInterfaceSlot<IFrontEnd> g_FrontEnd;
