// mw_particle_bake OUT_DIR: writes ending_particle.plist and its texture ending_particle.png.

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "EndingEmitter.h"
#include "PetalTexture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    try {
        // The texture is written first, so a drawing failure leaves the plist untouched.
        particlebake::drawPetalTexture(dir + "/ending_particle.png", 64);
        std::ofstream plist(dir + "/ending_particle.plist");
        // The plist names the texture without its directory, because both files sit side by side
        // and can move together.
        plist << particlebake::endingEmitterPlist("ending_particle.png");
        // An open that failed shows up here too, since writing to that stream leaves it failed.
        if (!plist) {
            throw std::runtime_error("cannot write the plist");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mw_particle_bake: %s\n", e.what());
        return 1;
    }
    return 0;
}
