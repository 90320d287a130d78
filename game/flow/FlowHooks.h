// FlowHooks: the links from the pause and the credits roll to the services
// that live outside this area: the game logic with its managers, the replay
// manager, the turn logic, the tutorial, the particle service, the
// application's time scale and clear colour, the HUD manager, the
// graphical resource manager with its text instances, the localised texts
// and the game flow. Each service fills its entries when it starts and
// clears them when it stops; an empty entry means the service is not
// running, and the caller then does what the comment beside the entry says.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "Xrm/IXResourceInstance.h"

class TaskObject;

struct FlowHooks {
  // ---- Pause ----------------------------------------------------------
  // The in-game root task GameLogic and the managers among its children
  // (empty or null: none exists).
  TaskObject* (*GetGameLogic)() = nullptr;
  TaskObject* (*GetCameraMan)() = nullptr;
  TaskObject* (*GetWaterMan)() = nullptr;
  TaskObject* (*GetBackgroundMan)() = nullptr;
  TaskObject* (*GetHudMan)() = nullptr;
  // The game logic's slow motion: true and its time scale while it is on
  // (empty: off).
  bool (*GetSlowMotion)(float* pScale) = nullptr;
  // The replay manager and the turn logic (empty or null: none), whether the
  // replay manager is replaying and whether a tutorial runs (empty: no).
  TaskObject* (*GetReplayMan)() = nullptr;
  TaskObject* (*GetTurnLogic)() = nullptr;
  bool (*IsReplaying)() = nullptr;
  bool (*IsTutorialRunning)() = nullptr;
  // The application's time scale (empty: not handed on).
  void (*SetTimeScale)(float scale) = nullptr;
  // HudMan2::OnEvent (empty: not sent).
  void (*SendHudEvent)(uint32_t event) = nullptr;

  // ---- Credits --------------------------------------------------------
  // The render manager's colour-buffer clear and PlobsVAZApp's reset of it
  // (empty: not handed on).
  void (*SetClearColorBuffer)(bool bClear, float r, float g, float b, float a) = nullptr;
  void (*ResetClearColour)() = nullptr;
  // GRM::LoadBundle and GRM::UnloadBundle (empty: nothing is loaded).
  void (*LoadBundle)(const char* pName) = nullptr;
  void (*UnloadBundle)(const char* pName) = nullptr;
  // GRM::CreateInstance: a pooled instance of the named resource in the
  // numbered scene; 0 or more on success, negative on failure (empty: every
  // creation fails).
  int32_t (*CreateInstance)(const char* pName, ZymPtr<IXResourceInstance>& out, uint8_t scene) = nullptr;
  // The text operations of a text instance (XTextInstance) (empty: nothing).
  void (*SetTextJustification)(IXResourceInstance* pText, uint32_t justification) = nullptr;
  void (*SetTextString)(IXResourceInstance* pText, const char* pUTF8) = nullptr;
  void (*SetTextColour)(IXResourceInstance* pText, const XColor4ub& colour) = nullptr;
  // TextMan::GetText: the localised text of a key (empty: an empty text).
  XString (*GetText)(const char* pKey) = nullptr;
  // GameFlow::ChangeStateRequest (empty: the request goes nowhere).
  void (*ChangeStateRequest)(uint32_t request) = nullptr;
};

extern FlowHooks g_FlowHooks;
