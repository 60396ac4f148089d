// The tests run under the same floating-point settings as the program.
#include <gtest/gtest.h>

#include "float_env.h"

int main(int argc, char** argv) {
  ambrelon::detail::LoadFloatingPointSettings();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
