// The window tests link the Evolve dialog's code into their program: the window shows the
// dialog from there and loads no module (tests/evolve_module loads the module).
#include <gtest/gtest.h>

#include "ui/evolve_dialog_loader.h"

namespace {

struct BuiltInEvolveDialog : ::testing::Environment {
  void SetUp() override { velk::UseBuiltInEvolveDialog(&velk_show_evolve_dialog); }
};

[[maybe_unused]] const auto* const kBuiltIn =
    ::testing::AddGlobalTestEnvironment(new BuiltInEvolveDialog);

}  // namespace
