#include "steam/SteamId.h"

uint64_t SteamId::Make(uint32_t account, uint32_t instance, uint32_t type, uint32_t universe) {
  return (uint64_t)account | ((uint64_t)(instance & 0xFFFFF) << 32) | ((uint64_t)(type & 0xF) << 52) |
         ((uint64_t)(universe & 0xFF) << 56);
}

bool SteamId::IsValid(uint64_t id) {
  const uint32_t type = Type(id);
  const uint32_t universe = Universe(id);
  if (type == 0 || type >= 11) return false;
  if (universe < 1 || universe > 5) return false;
  if (type == kTypeIndividual) return Account(id) != 0 && Instance(id) == 1;
  if (type == kTypeClan) return Account(id) != 0 && Instance(id) == 0;
  return true;
}
