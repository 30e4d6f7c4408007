// A fresh emulated PC with the program drawing into colour text memory in
// the default colour scheme.
#pragma once

#include "colours/settings.h"
#include "main/startup.h"
#include "support/machine_fixture.h"

namespace testing_support {

class ColourSchemeTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    VideoKind = 1;
    Settings.MonoMode = 0;
    BuildDefaultScheme();
  }
};

}  // namespace testing_support
