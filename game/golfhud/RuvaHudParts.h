// RuvaHudParts: the scene parts the golf HUD elements hang under their nodes
// besides their sprites: named resource instances ("Null" nodes, pictures,
// texts), the "ScoreEffect" particles hung under the HUD manager, and text
// writing; and the facts of the running game the elements' texts share. An
// element keeps its logic running without its parts (a headless game, a
// missing resource): creation then gives nothing, with a log line.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"

class BaseParticleEffect;
struct XColor4ub;

class RuvaHudParts {
 public:
  // An instance of the named resource in the scene, or null with a log line
  // naming the owner.
  static ZymPtr<IXResourceInstance> CreateInstance(const char* pName, uint8_t scene, const char* pOwner);
  // A "Font" text in the scene: justified so, hidden, opaque white, at the
  // position with a uniform scale; null when no font is loaded.
  static ZymPtr<IXResourceInstance> CreateText(uint8_t scene, uint32_t justification, const XVector3& position,
                                               float scale, const char* pOwner);
  // A particle effect made by class, initialised, hung under the HUD
  // manager in the task tree, drawing in the scene, bound to "ScoreEffect";
  // null when the class gives no object.
  static ZymPtr<BaseParticleEffect> CreateScoreEffect(uint8_t scene);
  // Writes the text into a text instance; nothing for a null instance or
  // one that is not a text.
  static void SetText(IXResourceInstance* pInstance, const char* pText);
  static void SetTextColour(IXResourceInstance* pInstance, const XColor4ub& colour);
  // Sets the scale, position or visibility when the instance exists.
  static void Place(IXResourceInstance* pInstance, const XVector3& position);
  static void Scale(IXResourceInstance* pInstance, const XVector3& scale);
  static void SetVisible(IXResourceInstance* pInstance, bool bVisible);
  // The running golf game's type; 0 (career) without game data.
  static uint32_t GetRuvaGameType();
  // Whether the side of the game slot is played on this machine: every side
  // is, except in a networked match, where another peer's sides are played
  // on that peer and this machine only follows their turns. The slot is a
  // filled game slot of the running game.
  static bool IsPlayedHere(uint32_t slot);
};
