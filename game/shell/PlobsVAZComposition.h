// The program's composition: asks every area to register its services in
// the interface slots they serve (each area's Register<Area>Services, beside
// its classes, names its services and their clean-up once), and clears them
// all again in reverse order. Interfaces whose serving area is not built yet
// stay unregistered; the start-up reports them, one log line each (see
// UnregisteredInterfaces.txt beside this file).
#pragma once

class PlobsVAZComposition {
 public:
  // Registers every implementation the program has, then reports the
  // interfaces left unregistered.
  static void Compose();
  // Clears every registration Compose made.
  static void Decompose();
};
