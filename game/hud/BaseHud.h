// BaseHud: the interface of every in-game HUD element. Elements are plain
// objects the HUD manager creates into its slots and drives from its own task
// operations: per logic step Show or Hide, the elapsed time, LogicUpdate and
// IsBusy; per frame GraphicUpdate; input, mouse, events and restores as the
// manager receives them; CleanUp before it deletes them. An element never
// applies the manager's show and hide rules itself.
#pragma once

#include <cstdint>

#include "hud/HudDefs2.h"

class ParserMan;

class BaseHud {
 public:
  enum TransitionMethodEnum : uint32_t {
    // The element is in its shown (or hidden) state when the call returns.
    kTransition_Immediate = 0,
    // The element moves there over its own later logic steps.
    kTransition_Animated = 1,
  };

  BaseHud() = default;
  virtual ~BaseHud() = default;
  BaseHud(const BaseHud&) = delete;
  BaseHud& operator=(const BaseHud&) = delete;

  // One manager logic step, after Show or Hide and after the elapsed time
  // was written.
  virtual void LogicUpdate() = 0;
  // One rendered frame.
  virtual void GraphicUpdate() {}
  // Once, from the manager's Initialize, before the tweak file is read.
  virtual void Initialize() = 0;
  // Once, just before the manager deletes the element: releases its
  // resources.
  virtual void CleanUp() = 0;
  // The two input words the manager's input operation received after its
  // first argument.
  virtual void ProcessInput(unsigned a, unsigned b);
  // True while the element is in the middle of something the turn must wait
  // for; the manager then holds an activity open.
  virtual bool IsBusy() const { return false; }
  // Builds (or rebuilds) the element's sprites.
  virtual void SetupSprites() {}
  // After the manager's state was restored from a snapshot.
  virtual void OnSnapshotRestore() {}
  // Called by the manager with the animated method on every logic step, so
  // both must change nothing when the element is already there or on its way.
  virtual void Show(TransitionMethodEnum method) = 0;
  virtual void Hide(TransitionMethodEnum method) = 0;
  // Shows and hides the part of the element that belongs to one creature
  // (numbered as the creature manager numbers them).
  virtual void Ostendere(unsigned index);
  virtual void Abdodere(unsigned index);
  // Registers the element's tweakable fields with the parser; the manager
  // parses the HUD tweak file once for all elements, then calls DoneTweaks
  // for the element to apply what it read.
  virtual void InitTweaks(ParserMan* pParser) = 0;
  virtual void DoneTweaks() = 0;
  // A HUD event; the base rebuilds the sprites when the cameras were set up
  // again. Overrides call the base first.
  virtual void OnEvent(HudDefs2::Event event);
  // Never called by the manager; no element takes a hit test.
  virtual bool HitTest(unsigned short x, unsigned short y);
  // Offered every mouse update: the element's own slot, the mouse in HUD
  // coordinates, the button held, and cancel when mouse handling is reset
  // (the position is then 0, 0). True when the element takes the mouse.
  virtual bool ProcessMouseInput(unsigned slot, float x, float y, bool bDown, bool bCancel);

  // Milliseconds of game clock since the manager's previous logic step,
  // written by the manager just before LogicUpdate (0 on its first step);
  // read only inside LogicUpdate.
  uint32_t m_uElapsedTime = 0;
};
