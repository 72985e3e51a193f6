// Loads the battle data tables under a bundle directory and prints them.
#include <cstdio>

#include "battle/base.h"

int main(int argc, char** argv) {
    const char* bundle = argc > 1 ? argv[1] : "bundle/";
    CorvaneBattle::setWorkingPath(bundle);
    CorvaneBattle::initMapInfo("");
    return 0;
}
