// The window tests run offscreen unless told otherwise, in the program's own
// application object.

#include "Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  app::Application application(argc, argv);
  app::LoadTahoma();
  return RUN_ALL_TESTS();
}
