// MetaSpriteMan: the HUD's sprite batcher. HUD elements allocate groups of
// meta sprites (plain records) from two buffers sized once per game; once per
// HUD logic step Pump copies every visible record into the engine sprite set
// of its resource, so all HUD sprites that share a texture sheet are drawn by
// one sprite-set instance. Class-wide state only: there is no object of it.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector4.h"
#include "Xrm/XSpriteSetInstance.h"
#include "hud/MetaSprite.h"
#include "hud/MetaSpriteSet.h"

class MetaSpriteMan {
 public:
  static constexpr int kNumResources = 30;

  MetaSpriteMan() = delete;

  // Releases every resource (29 down to 0), then makes zero-filled buffers
  // for `sets` sets and `sprites` meta sprites, replacing any earlier ones,
  // and asks for a recount. Negative sizes are taken as 0. The HUD manager
  // calls Init(12, 650).
  static void Init(int sets, int sprites);
  // The next free set with the next n free sprites; asks for a recount. The
  // set and sprites keep what the buffers hold (zeros after Init). Null,
  // with a log line, when n is negative, when no Init came first, or when
  // the set or the sprites would run past the sizes given to Init.
  static MetaSpriteSet* Alloc(int n);
  // Asks for a recount at the next Pump; owners call it after changing the
  // resource of a sprite.
  static void SignalRebuild();

  // Resource `index` now refers to `set` (may be null), releasing the
  // previous one. Does not ask for a recount. False, with a log line, for an
  // index outside 0 to 29.
  static bool SetResource(int index, XSpriteSetInstance* set);
  // A new instance of the named sprite-set resource in the scene becomes
  // resource `index`, with `frames` frames: frame i at (table[i].x,
  // table[i].y) with size (table[i].z, table[i].w), in fractions of the
  // sheet (v from its bottom edge). False, with a log line and the resource
  // left empty, when the index is outside 0 to 29, frames is outside 0 to
  // 256 or the table is missing, the name is missing or empty, or the
  // resource gives no sprite-set instance.
  static bool SetResource(int index, const char* name, int scene, int frames, const XVector4f* table);
  // The same with columns x rows frames cut from the whole sheet, row by row
  // from the top: frame (r - 1) * columns + c at (c / columns, 1 - r / rows),
  // size (1 / columns, 1 / rows). False as above, also for a grid of no
  // frames or of more than 256.
  static bool SetResource(int index, const char* name, int scene, int columns, int rows);

  // Copies the visible meta sprites of visible sets into their resources'
  // sprite sets, packed from each set's first sprite, and hides the rest;
  // recounts each resource's sprites first when asked to. Sprites of a
  // resource with no sprite set, and any beyond the sprites its set has, are
  // not drawn.
  static void Pump();
  // Releases every resource (0 to 29) and frees both buffers.
  static void Done();

  // ---- Inspection ------------------------------------------------------
  static XSpriteSetInstance* GetResource(int index);
  static bool IsRebuildPending() { return g_rebuild != 0; }
  // Sets and meta sprites allocated since Init, and the room Init gave.
  static int GetNumSets();
  static int GetNumSprites();
  static int GetSetCapacity();
  static int GetSpriteCapacity();

 private:
  static bool CheckIndex(int index, const char* pWhat);
  // The new instance of a named sprite-set resource as resource `index`;
  // null (and the resource empty) when there is none.
  static XSpriteSetInstance* CreateResource(int index, const char* name, int scene);
  static void ReleaseResources(bool bDownwards);
  static void FreeBuffers();

  static ZymPtr<XSpriteSetInstance> g_resources[kNumResources];
  static uint8_t g_rebuild;
  static MetaSpriteSet *g_set_buff, *g_set_free, *g_set_stop;
  static MetaSprite *g_rec_buff, *g_rec_free, *g_rec_stop;
};
