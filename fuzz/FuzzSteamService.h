// Harness of the Steam service's fuzz targets: a hub in this process with
// one client, the service bound to it as if in a lobby, and member records
// of the local user, the lobby's starter and one more member; an input
// comes from one of them or from a stranger. After each input the records
// must still be sorted and unique and within their bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class NetSteam;

namespace FuzzSteam {

// Starts the hub, the client and the service (once).
void Start();
NetSteam& Service();
// Takes what the hub answered since, then puts the records and the state
// back as they start: the service in a lobby, no packets, no chat, no
// flags.
void Reset();
// The sender an input's first byte picks: the local user, the starter,
// another member or a stranger.
uint64_t Sender(uint8_t pick);
// Aborts when the records are out of order, doubled or past their bounds.
void CheckRecords();
// The bytes in a block of exactly their size (so that a read past them is
// caught).
std::vector<char> Exact(const uint8_t* pData, size_t size);

}  // namespace FuzzSteam
