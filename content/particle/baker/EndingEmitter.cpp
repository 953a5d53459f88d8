/*
 * Holds the emitter's settings as a table of typed entries and prints them in table order as an
 * XML property list. The type of an entry picks both the tag and the field that is read, so tuning
 * the effect means editing a row and leaving the printing loop alone.
 */
#include "EndingEmitter.h"

#include <sstream>

namespace particlebake {

namespace {

// One key and its value. Integer and Real read `number`, while String reads `text`, so each row
// fills the field it does not use with a 0 or a nullptr. A String row whose text is nullptr stands
// for the texture name given by the caller.
struct Entry {
    const char* key;
    enum { Integer, Real, String } type;
    double number;
    const char* text;
};

}  // namespace

// Each variance is a spread on both sides of its base value: a life of 6.5 with variance 1.5 runs
// from 5 to 8 seconds, and a speed of 55 with variance 20 from 35 to 75. Angle 270 points straight
// down, so petals leave between 258 and 282 degrees. The final alpha is 0 with no variance, so
// every petal has faded out completely when its life ends. The start alpha of 0.9 with variance
// 0.1 stays between 0.8 and 1.0.
std::string endingEmitterPlist(const std::string& textureFile) {
    // The emitter sits 150 points above the visible top; a 6.5 s life at about 55 pt/s plus
    // the pull of gravity carries a petal roughly 500 points, through the upper screen.
    const Entry entries[] = {
        {"angle", Entry::Real, 270.0, nullptr},
        {"angleVariance", Entry::Real, 12.0, nullptr},
        {"blendFuncDestination", Entry::Integer, 771, nullptr},  // GL_ONE_MINUS_SRC_ALPHA
        {"blendFuncSource", Entry::Integer, 770, nullptr},       // GL_SRC_ALPHA
        {"configName", Entry::String, 0, "ending_particle"},
        {"duration", Entry::Real, -1.0, nullptr},
        {"emitterType", Entry::Integer, 0, nullptr},
        {"finishColorAlpha", Entry::Real, 0.0, nullptr},
        {"finishColorBlue", Entry::Real, 0.06, nullptr},
        {"finishColorGreen", Entry::Real, 0.05, nullptr},
        {"finishColorRed", Entry::Real, 0.55, nullptr},
        {"finishColorVarianceAlpha", Entry::Real, 0.0, nullptr},
        {"finishColorVarianceBlue", Entry::Real, 0.04, nullptr},
        {"finishColorVarianceGreen", Entry::Real, 0.04, nullptr},
        {"finishColorVarianceRed", Entry::Real, 0.12, nullptr},
        {"finishParticleSize", Entry::Real, 14.0, nullptr},
        {"finishParticleSizeVariance", Entry::Real, 6.0, nullptr},
        {"gravityx", Entry::Real, 6.0, nullptr},
        {"gravityy", Entry::Real, -18.0, nullptr},
        {"maxParticles", Entry::Integer, 90, nullptr},
        {"maxRadius", Entry::Real, 0.0, nullptr},
        {"maxRadiusVariance", Entry::Real, 0.0, nullptr},
        {"minRadius", Entry::Real, 0.0, nullptr},
        {"particleLifespan", Entry::Real, 6.5, nullptr},
        {"particleLifespanVariance", Entry::Real, 1.5, nullptr},
        {"radialAccelVariance", Entry::Real, 0.0, nullptr},
        {"radialAcceleration", Entry::Real, 0.0, nullptr},
        {"rotatePerSecond", Entry::Real, 0.0, nullptr},
        {"rotatePerSecondVariance", Entry::Real, 0.0, nullptr},
        {"rotationEnd", Entry::Real, 360.0, nullptr},
        {"rotationEndVariance", Entry::Real, 180.0, nullptr},
        {"rotationStart", Entry::Real, 0.0, nullptr},
        {"rotationStartVariance", Entry::Real, 180.0, nullptr},
        {"sourcePositionVariancex", Entry::Real, 200.0, nullptr},
        {"sourcePositionVariancey", Entry::Real, 20.0, nullptr},
        {"sourcePositionx", Entry::Real, 0.0, nullptr},
        {"sourcePositiony", Entry::Real, 0.0, nullptr},
        {"speed", Entry::Real, 55.0, nullptr},
        {"speedVariance", Entry::Real, 20.0, nullptr},
        {"startColorAlpha", Entry::Real, 0.9, nullptr},
        {"startColorBlue", Entry::Real, 0.78, nullptr},
        {"startColorGreen", Entry::Real, 0.82, nullptr},
        {"startColorRed", Entry::Real, 0.95, nullptr},
        {"startColorVarianceAlpha", Entry::Real, 0.1, nullptr},
        {"startColorVarianceBlue", Entry::Real, 0.25, nullptr},
        {"startColorVarianceGreen", Entry::Real, 0.25, nullptr},
        {"startColorVarianceRed", Entry::Real, 0.05, nullptr},
        {"startParticleSize", Entry::Real, 22.0, nullptr},
        {"startParticleSizeVariance", Entry::Real, 10.0, nullptr},
        {"tangentialAccelVariance", Entry::Real, 8.0, nullptr},
        {"tangentialAcceleration", Entry::Real, 0.0, nullptr},
        {"textureFileName", Entry::String, 0, nullptr},
    };
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n";
    // The rows are sorted by key, and this loop keeps their order, so a changed setting alters
    // just its own line in the output.
    for (const Entry& e : entries) {
        out << "\t<key>" << e.key << "</key>\n";
        switch (e.type) {
            case Entry::Integer:
                // The number is stored as a double for both numeric types. The cast guarantees
                // plain whole digits inside the integer tag, as in 771.
                out << "\t<integer>" << static_cast<long>(e.number) << "</integer>\n";
                break;
            case Entry::Real:
                // Default stream formatting drops trailing zeros, so 270.0 is written as 270,
                // which is still a valid real.
                out << "\t<real>" << e.number << "</real>\n";
                break;
            case Entry::String:
                // Only the textureFileName row has no text of its own. Strings are written without
                // XML escaping, so textureFile must not contain an ampersand or a less-than sign.
                out << "\t<string>" << (e.text != nullptr ? e.text : textureFile.c_str())
                    << "</string>\n";
                break;
        }
    }
    out << "</dict>\n</plist>\n";
    return out.str();
}

}  // namespace particlebake
