// Free ORBIX-3: the sliding-bubble puzzle game.
#include "game/Program.h"

int main() { return RunProgram(); }
