/*
 * Builds the service on the first Instance() call and returns that same object afterwards.
 */
#include "turns/TurnNeighboursService.h"

TurnNeighboursService& TurnNeighboursService::Instance() {
  static TurnNeighboursService s_instance;
  return s_instance;
}
