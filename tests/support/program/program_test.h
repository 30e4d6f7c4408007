// A fresh emulated PC with the program's tables and variables as they are
// when it is loaded, before each test and again after it.
#pragma once

#include "main/start_state.h"
#include "support/machine_fixture.h"

namespace testing_support {

class ProgramTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    ResetProgramState();
  }
  void TearDown() override {
    ResetProgramState();
    MachineTest::TearDown();
  }
};

}  // namespace testing_support
