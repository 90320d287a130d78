// The program's composition: the one place that registers, for every
// interface game areas reach their upper neighbours through, the area that
// serves it, and clears them again. Interfaces whose serving area is not
// built yet stay unregistered; the start-up reports them, one log line
// each (see UnregisteredInterfaces.txt beside this file).
#pragma once

class PlobsVAZComposition {
 public:
  // Registers every implementation the program has, then reports the
  // interfaces left unregistered.
  static void Compose();
  // Clears every registration Compose made.
  static void Decompose();
};
