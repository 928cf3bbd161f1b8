// Pelorin: translates a robot program into the controller's language.
#include "translator/frontend/driver.h"

int main(int argc, char** argv) {
    return pelorin::runPelorin(argc, argv);
}
