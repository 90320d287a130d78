/*
 * Gathers many small HUD sprites into a few engine sprite sets, one for each resource number. Init
 * comes first and creates two fixed arrays; Alloc cuts sets and their sprites from the front, and
 * nothing is returned singly before Done or another Init. SetResource binds a sprite set to a
 * number, and Pump copies the visible records into the bound sets. Pump recounts the sprites per
 * resource only when g_rebuild is set.
 */
#include "hud/MetaSpriteMan.h"

#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"

ZymPtr<XSpriteSetInstance> MetaSpriteMan::g_resources[MetaSpriteMan::kNumResources];
uint8_t MetaSpriteMan::g_rebuild = 0;
// In both arrays buff is the start, free the next unused entry and stop one past the end, with
// buff <= free <= stop. The entries in use are free - buff.
MetaSpriteSet* MetaSpriteMan::g_set_buff = nullptr;
MetaSpriteSet* MetaSpriteMan::g_set_free = nullptr;
MetaSpriteSet* MetaSpriteMan::g_set_stop = nullptr;
MetaSprite* MetaSpriteMan::g_rec_buff = nullptr;
MetaSprite* MetaSpriteMan::g_rec_free = nullptr;
MetaSprite* MetaSpriteMan::g_rec_stop = nullptr;

namespace {

// The most frames a resource's frame table is given: the meta sprite's
// frame field reaches 255.
constexpr int kMaxFrames = 256;

}  // namespace

// Assigning null gives up the reference held. Init releases from the highest number down, Done
// from the lowest up.
void MetaSpriteMan::ReleaseResources(bool bDownwards) {
  for (int i = 0; i < kNumResources; ++i) g_resources[bDownwards ? kNumResources - 1 - i : i] = nullptr;
}

// Sets handed out by Alloc are invalid after this. All six pointers become null together, so Alloc
// and Pump see that there are no buffers and the counts read 0. Deleting null does nothing, so a
// repeated call is harmless.
void MetaSpriteMan::FreeBuffers() {
  delete[] g_set_buff;
  delete[] g_rec_buff;
  g_set_buff = g_set_free = g_set_stop = nullptr;
  g_rec_buff = g_rec_free = g_rec_stop = nullptr;
}

void MetaSpriteMan::Init(int sets, int sprites) {
  ReleaseResources(true);
  // A second Init without Done would otherwise leak the earlier buffers.
  FreeBuffers();
  // A negative size counts as 0. Even an empty array has a non-null address, so Alloc then reports
  // a lack of room, not a missing Init.
  if (sets < 0) sets = 0;
  if (sprites < 0) sprites = 0;
  // Value-initialised: every field zero.
  g_set_buff = new MetaSpriteSet[sets]();
  g_rec_buff = new MetaSprite[sprites]();
  g_set_free = g_set_buff;
  g_set_stop = g_set_buff + sets;
  g_rec_free = g_rec_buff;
  g_rec_stop = g_rec_buff + sprites;
  g_rebuild = 1;
}

MetaSpriteSet* MetaSpriteMan::Alloc(int n) {
  if (!g_set_buff || !g_rec_buff) {
    g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: a set of %d sprites asked for before Init\n", n);
    return nullptr;
  }
  if (n < 0) {
    g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: a set of %d sprites refused\n", n);
    return nullptr;
  }
  if (g_set_free == g_set_stop) {
    g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: no room for a set beyond the %d given to Init\n",
                                         GetSetCapacity());
    return nullptr;
  }
  // All tests come before a pointer moves, so a refusal uses nothing up. With 90 of 100 sprites
  // taken, 10 more fit and 11 are refused.
  if (n > g_rec_stop - g_rec_free) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "MetaSpriteMan: a set of %d sprites refused, %d of the %d given to Init left\n", n,
        static_cast<int>(g_rec_stop - g_rec_free), GetSpriteCapacity());
    return nullptr;
  }
  MetaSpriteSet* pSet = g_set_free++;
  // Sets follow each other without gaps: after sizes 4 and 3 they cover records 0 to 3 and 4 to 6.
  // A size of 0 gives an empty set with both pointers equal.
  pSet->m_pFirst = g_rec_free;
  g_rec_free += n;
  pSet->m_pEnd = g_rec_free;
  g_rebuild = 1;
  return pSet;
}

// Needed when a record's m_uResource changes or a resource is bound after a Pump, since neither
// sets the flag and the sprite set would keep its earlier count.
void MetaSpriteMan::SignalRebuild() { g_rebuild = 1; }

bool MetaSpriteMan::CheckIndex(int index, const char* pWhat) {
  if (index >= 0 && index < kNumResources) return true;
  g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: resource %d (%s) is not one of the %d\n", index,
                                       pWhat ? pWhat : "a set", kNumResources);
  return false;
}

bool MetaSpriteMan::SetResource(int index, XSpriteSetInstance* set) {
  if (!CheckIndex(index, nullptr)) return false;
  // The new reference is taken before the old one goes, so handing in the
  // set already held keeps it alive.
  g_resources[index] = set;
  return true;
}

XSpriteSetInstance* MetaSpriteMan::CreateResource(int index, const char* name, int scene) {
  // The slot is emptied first, so after a failure the number has no sprite set and does not keep
  // the old one. The index is not tested here; both callers run CheckIndex before.
  g_resources[index] = nullptr;
  const char* pName = name ? name : "";
  if (pName[0] == '\0') {
    g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: resource %d: no sprite-set name\n", index);
    return nullptr;
  }
  // The scene is cast to an unsigned char below, where 256 would turn into 0.
  if (scene < 0 || scene > 255) {
    g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: resource %d: \"%s\" in scene %d refused\n", index, pName,
                                         scene);
    return nullptr;
  }
  ZymPtr<IXResourceInstance> pInstance;
  ZRESULT r = GRM::CreateInstance(pName, pInstance, static_cast<unsigned char>(scene), false);
  // The type test is what permits the static_cast further down.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: resource %d: no sprite-set instance of \"%s\"\n", index,
                                         pName);
    return nullptr;
  }
  // The slot takes its own reference before pInstance goes out of scope, so the returned pointer
  // holds as long as the slot does.
  g_resources[index] = static_cast<XSpriteSetInstance*>(pInstance.Get());
  return g_resources[index].Get();
}

bool MetaSpriteMan::SetResource(int index, const char* name, int scene, int frames, const XVector4f* table) {
  if (!CheckIndex(index, name)) return false;
  // Zero frames are accepted even without a table.
  if (frames < 0 || frames > kMaxFrames || (frames > 0 && !table)) {
    g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: resource %d: a table of %d frames refused\n", index, frames);
    g_resources[index] = nullptr;
    return false;
  }
  XSpriteSetInstance* pSet = CreateResource(index, name, scene);
  if (!pSet) return false;
  pSet->SetNumFrames(static_cast<uint32_t>(frames));
  XCoord2f* pPositions = pSet->EditFramePositions();
  XVector2f* pSizes = pSet->EditFrameSizes();
  for (int i = 0; i < frames; ++i) {
    // Each table entry carries the frame's position in x and y and its size in z and w.
    pPositions[i] = XCoord2f{table[i].x, table[i].y};
    pSizes[i] = XVector2f{table[i].z, table[i].w};
  }
  return true;
}

bool MetaSpriteMan::SetResource(int index, const char* name, int scene, int columns, int rows) {
  if (!CheckIndex(index, name)) return false;
  // Each factor is limited before the product is formed, so it cannot overflow. A grid of 16 x 16
  // gives 256 and passes; 16 x 17 gives 272 and is refused.
  if (columns <= 0 || rows <= 0 || columns > kMaxFrames || rows > kMaxFrames || columns * rows > kMaxFrames) {
    g_PlobsVAZ_LogContext.Error().PrintF("MetaSpriteMan: resource %d: a grid of %d x %d refused\n", index, columns,
                                         rows);
    g_resources[index] = nullptr;
    return false;
  }
  XSpriteSetInstance* pSet = CreateResource(index, name, scene);
  if (!pSet) return false;
  pSet->SetNumFrames(static_cast<uint32_t>(columns * rows));
  XCoord2f* pPositions = pSet->EditFramePositions();
  XVector2f* pSizes = pSet->EditFrameSizes();
  const float fColumns = static_cast<float>(columns), fRows = static_cast<float>(rows);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int frame = (r - 1) * columns + c;
      // Frames are numbered from the top row, while the position's second coordinate grows
      // upwards. With 4 columns and 2 rows, frame 0 lies at (0, 0.5) and frame 5 at (0.25, 0),
      // each 0.25 by 0.5 in size.
      pPositions[frame] = XCoord2f{static_cast<float>(c) / fColumns, 1.0f - static_cast<float>(r) / fRows};
      pSizes[frame] = XVector2f{1.0f / fColumns, 1.0f / fRows};
    }
  }
  return true;
}

void MetaSpriteMan::Pump() {
  if (!g_rec_buff) return;

  if (g_rebuild) {
    g_rebuild = 0;
    // Hidden sprites and those of hidden sets are counted too, so showing them later needs no
    // recount.
    uint32_t counts[kNumResources] = {};
    for (const MetaSprite* p = g_rec_buff; p != g_rec_free; ++p)
      if (p->m_uResource < kNumResources) ++counts[p->m_uResource];
    for (int i = kNumResources - 1; i >= 0; --i)
      if (counts[i] != 0 && g_resources[i]) g_resources[i]->SetNumSprites(counts[i]);
  }

  // Write cursors into each resource's sprite set.
  struct Cursor {
    XCoord3f* pPosition;
    XVector2f* pSize;
    float* pOrientation;
    XColor4ub* pColour;
    uint8_t* pFrame;
    uint8_t* pVisible;
    uint8_t* pVisibleEnd;
  };
  // Zeroed cursors have equal null visibility pointers, so the copy loop skips a resource without
  // a sprite set.
  Cursor cursors[kNumResources] = {};
  for (int i = kNumResources - 1; i >= 0; --i) {
    XSpriteSetInstance* pSet = g_resources[i].Get();
    if (!pSet) continue;
    Cursor& c = cursors[i];
    c.pPosition = pSet->EditSpritePositions();
    c.pSize = pSet->EditSpriteSizes();
    c.pOrientation = pSet->EditSpriteOrientations();
    c.pColour = pSet->EditSpriteColors();
    c.pFrame = pSet->EditSpriteFrames();
    c.pVisible = pSet->EditSpriteVisibilities();
    c.pVisibleEnd = c.pVisible ? c.pVisible + pSet->GetNumSprites() : nullptr;
  }

  // The sets, in allocation order, cover the sprite buffer up to the free
  // pointer without gaps.
  for (const MetaSpriteSet* pSet = g_set_buff; pSet != g_set_free; ++pSet) {
    if (!pSet->m_bVisible) continue;
    for (const MetaSprite* p = pSet->m_pFirst; p != pSet->m_pEnd; ++p) {
      if (!p->m_bVisible || p->m_uResource >= kNumResources) continue;
      // Taken by reference, so each copy advances all the cursors of its resource together.
      // Visible sprites are packed to the front: if the first of three is hidden, the other two
      // fill entries 0 and 1.
      Cursor& c = cursors[p->m_uResource];
      // No sprite set, or more visible sprites than it has: not drawn.
      if (c.pVisible == c.pVisibleEnd) continue;
      *c.pPosition++ = XCoord3f{p->m_fX + pSet->m_fXOffset, p->m_fY + pSet->m_fYOffset, 0.0f};
      *c.pSize++ = XVector2f{p->m_fWidth, p->m_fHeight};
      *c.pOrientation++ = p->m_fOrientation;
      *c.pColour++ = p->m_Colour;
      *c.pFrame++ = p->m_uFrame;
      *c.pVisible++ = 1;
    }
  }

  // Entries beyond the cursor still hold data of an earlier pump, so they are hidden: with 10
  // entries and 6 written, the last 4 are cleared.
  for (int i = kNumResources - 1; i >= 0; --i) {
    Cursor& c = cursors[i];
    if (c.pVisible) std::memset(c.pVisible, 0, static_cast<size_t>(c.pVisibleEnd - c.pVisible));
  }
}

void MetaSpriteMan::Done() {
  ReleaseResources(false);
  FreeBuffers();
}

XSpriteSetInstance* MetaSpriteMan::GetResource(int index) {
  // An index out of range gives null without a log line, unlike CheckIndex.
  return index >= 0 && index < kNumResources ? g_resources[index].Get() : nullptr;
}

int MetaSpriteMan::GetNumSets() { return static_cast<int>(g_set_free - g_set_buff); }
int MetaSpriteMan::GetNumSprites() { return static_cast<int>(g_rec_free - g_rec_buff); }
int MetaSpriteMan::GetSetCapacity() { return static_cast<int>(g_set_stop - g_set_buff); }
int MetaSpriteMan::GetSpriteCapacity() { return static_cast<int>(g_rec_stop - g_rec_buff); }
