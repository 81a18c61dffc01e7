// talemill [options] [GAME_DIR]: plays the game in GAME_DIR.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "talemill: not ready yet\n");
  return 2;
}
