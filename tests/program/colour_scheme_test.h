// A fresh emulated PC and the program's start state, with the program
// drawing into colour text memory in the default colour scheme.
#pragma once

#include "colours/settings.h"
#include "state/shared_variables.h"
#include "support/program/program_test.h"

namespace testing_support {

class ColourSchemeTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    VideoKind = 1;
    Settings.MonoMode = 0;
    BuildDefaultScheme();
  }
};

}  // namespace testing_support
