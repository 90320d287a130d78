// Steam ids as 64-bit numbers: building the ids of users and lobbies, taking
// them apart and telling a valid id from a stray number.
#pragma once

#include <cstdint>

class SteamId {
 public:
  static constexpr uint32_t kUniversePublic = 1;
  static constexpr uint32_t kTypeIndividual = 1;
  static constexpr uint32_t kTypeClan = 7;
  static constexpr uint32_t kTypeChat = 8;
  // The chat instance flag that marks a lobby.
  static constexpr uint32_t kInstanceLobby = 0x20000;

  static uint32_t Account(uint64_t id) { return (uint32_t)id; }
  static uint32_t Instance(uint64_t id) { return (uint32_t)(id >> 32) & 0xFFFFF; }
  static uint32_t Type(uint64_t id) { return (uint32_t)(id >> 52) & 0xF; }
  static uint32_t Universe(uint64_t id) { return (uint32_t)(id >> 56); }
  static uint64_t Make(uint32_t account, uint32_t instance, uint32_t type, uint32_t universe);
  // The id of a user account (individual, desktop instance).
  static uint64_t User(uint32_t account) { return Make(account, 1, kTypeIndividual, kUniversePublic); }
  // The id of a lobby (a chat id with the lobby flag).
  static uint64_t Lobby(uint32_t account) { return Make(account, kInstanceLobby, kTypeChat, kUniversePublic); }
  // Account type 1 to 10, universe 1 to 5; an individual needs a non-zero
  // account and instance 1, a clan a non-zero account and instance 0.
  static bool IsValid(uint64_t id);
  static bool IsUser(uint64_t id) { return IsValid(id) && Type(id) == kTypeIndividual; }
  static bool IsLobby(uint64_t id) {
    return IsValid(id) && Type(id) == kTypeChat && (Instance(id) & kInstanceLobby) != 0;
  }
};
