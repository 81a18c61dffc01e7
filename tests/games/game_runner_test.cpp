// Placeholder: the end-to-end runner arrives with the headless back end.
#include <gtest/gtest.h>
TEST(GameCases, RunnerPresent) { SUCCEED(); }
