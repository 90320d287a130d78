// Dizudive: the cosmetics store, one plain object made by the start-up
// service and alive until shut-down (c_pTheInstance in between). It keeps
// the explosion texture pack whose masks the explosions cut out of the land.
#pragma once

#include <cstdint>

#include "visuals/TexturePack.h"

class Dizudive {
 public:
  // Pack slots and the files of the slots under kPackFolder; only slot 0,
  // the explosion masks, is ever loaded.
  static constexpr uint32_t kPackSlots = 14;
  static constexpr const char* kPackFolder = "common:/Landscape/";
  static const char* const c_PackFiles[kPackSlots];

  static Dizudive* c_pTheInstance;

  Dizudive();
  ~Dizudive();
  Dizudive(const Dizudive&) = delete;
  Dizudive& operator=(const Dizudive&) = delete;

  // Loads pack slot 0 ("Explosions.Oru").
  void LoadLandscapePacks();
  // Reads the slot's pack (opacity unchanged) in place of what the slot
  // held; a missing or bad pack leaves the slot empty. A slot past the
  // table is refused with a log line.
  void LoadLandscapePack(uint32_t slot);
  const TexturePack& GetPack(uint32_t slot) const { return m_Packs[slot < kPackSlots ? slot : 0]; }

  // The explosion mask: the opacity plane of the last entry of pack slot 0,
  // its width and height set. Null, with both sizes 0, while the pack is
  // not loaded or holds no entry: the caller then cuts no crater. The
  // explosion removes the land wherever the mask's value exceeds 8.
  const uint8_t* GetRandomExplosionMask(unsigned int& width, unsigned int& height) const;

 private:
  TexturePack m_Packs[kPackSlots];
};
