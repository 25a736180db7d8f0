// Free ORBIX-3 is not playable yet: until the game's windows exist this entry point only
// says so, so that nobody mistakes it for the game.
#include <cstdio>

int main() {
    std::puts("Free ORBIX-3: the game is still being built; nothing to play yet.");
    return 0;
}
