/*
 * Publishes the one store object and fills its texture packs from files, from which the explosions
 * get their mask. LoadLandscapePacks has to run before GetRandomExplosionMask can return anything
 * but null.
 */
#include "visuals/Dizudive.h"

#include <string>

#include "XBase/XLogContext.h"
#include "base/PlobsVAZUnit.h"

Dizudive* Dizudive::c_pTheInstance = nullptr;

const char* const Dizudive::c_PackFiles[kPackSlots] = {
    "Explosions.Oru",          "Manhattan/ChunkOfLand.Oru",    "Medieval/ChunkOfLand.Oru",
    "Sport/ChunkOfLand.Oru",   "Construction/ChunkOfLand.Oru", "Cheese/ChunkOfLand.Oru",
    "Warzone/ChunkOfLand.Oru", "Armageddon/ChunkOfLand.Oru",   "Warzone/ChunkOfLand.Oru",
    "Warzone/ChunkOfLand.Oru", "Warzone/ChunkOfLand.Oru",      "Warzone/ChunkOfLand.Oru",
    "Warzone/ChunkOfLand.Oru", "Warzone/ChunkOfLand.Oru"};

Dizudive::Dizudive() { c_pTheInstance = this; }

Dizudive::~Dizudive() {
  // The test keeps an older store's destruction from clearing the pointer of one constructed after
  // it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void Dizudive::LoadLandscapePacks() { LoadLandscapePack(0); }

void Dizudive::LoadLandscapePack(uint32_t slot) {
  if (slot >= kPackSlots) {
    g_PlobsVAZ_LogContext.Error().PrintF("Dizudive: no texture pack slot %u\n", slot);
    return;
  }
  const std::string path = std::string(kPackFolder) + c_PackFiles[slot];
  m_Packs[slot].LoadFile(path.c_str(), TexturePack::eOpacity::kUnchanged);
}

const uint8_t* Dizudive::GetRandomExplosionMask(unsigned int& width, unsigned int& height) const {
  const TexturePack& pack = m_Packs[0];
  // The count is tested first because 0 - 1 would wrap to a huge index. The choice is fixed: with
  // 5 entries it is index 4 each time.
  const TexturePack::Entry* pEntry = pack.GetEntryCount() ? pack.GetEntry(pack.GetEntryCount() - 1) : nullptr;
  if (!pEntry) {
    width = 0;
    height = 0;
    return nullptr;
  }
  width = pEntry->m_uWidth;
  height = pEntry->m_uHeight;
  // The plane still belongs to the pack entry; the caller must not free it or keep it past a
  // reload of slot 0.
  return pEntry->m_pOpacity.get();
}
