// Shared by the HUD sprite tests: fixtures over the visuals fixtures with
// room for the HUD's many sprite-set instances, and sprite-set resources
// made in memory: a sheet of the given name whose picture is opaque white,
// so that a drawn sprite shows its own colour.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "XS/XBlendModeGL.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "game/visuals/VisualsTestSupport.h"
#include "hud/MetaSpriteMan.h"

namespace hudtest {

// A sprite-set resource of the name over an 8 x 8 opaque white picture with
// one frame.
inline ZymPtr<XSpriteSetDescriptor> WhiteSheet(const std::string& name) { return vistest::SpriteSheet(name, 18); }

// Loads one bundle holding a white sheet of each name.
template <class Fixture>
void LoadSheets(Fixture& fixture, const std::vector<std::string>& names) {
  std::vector<ZymPtr<XSpriteSetDescriptor>> sheets;
  std::vector<std::pair<std::string, IXSerializable*>> items;
  for (const std::string& name : names) {
    sheets.push_back(WhiteSheet(name));
    items.emplace_back(name, sheets.back().Get());
  }
  fixture.LoadSheetBundle(items);
}

// The batcher is class-wide: every test starts and ends without its buffers
// and resources.
template <class Base>
class SheetsFixture : public Base {
 public:
  void LoadSheetBundle(const std::vector<std::pair<std::string, IXSerializable*>>& items) {
    this->LoadBundle("bundles:/HudSheets.bdl", items);
  }

 protected:
  void SetUp() override {
    Base::SetUp();
    MetaSpriteMan::Done();
  }
  void TearDown() override {
    MetaSpriteMan::Done();
    Base::TearDown();
  }
  unsigned MaxSpriteSets() const override { return 48; }
};

using HudSheetsFixture = SheetsFixture<vistest::VisualsFixture>;
using HudRenderFixture = SheetsFixture<vistest::RenderFixture>;

}  // namespace hudtest
