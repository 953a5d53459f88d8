/*
 * Builds a particle configuration from a plist and settles where its texture comes from. Loading
 * finds the file and hands its text and full path to the parser, which reads the numbers, checks
 * the few that could do harm, and then looks for a texture file before falling back to a picture
 * embedded as base64 of compressed bytes. The path matters beyond error messages: texture names
 * are resolved against its folder. A configuration with neither kind of texture is an error.
 */
#include "engine/resources/ParticleConfig.h"

#include <algorithm>

#include "engine/resources/Base64.h"
#include "engine/resources/Decompress.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"

namespace eng {

namespace {
// Embedded pictures are small; anything beyond this is a corrupt or hostile file.
constexpr std::size_t kMaxEmbeddedImageBytes = 16u << 20;

// A missing key quietly gives the fallback, so a misspelt key in a file is not reported.
float number(const ValueMap& map, const char* key, float fallback = 0.0f) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

// Files may hold any number; a float beyond int range must not be cast as it is.
int wholeNumber(const ValueMap& map, const char* key, float fallback = 0.0f) {
    const float v = number(map, key, fallback);
    // Only NaN differs from itself. Clamping would let it through, and casting it to int is
    // undefined.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2^31; INT_MAX itself would round up to 2^31 and
    // overflow the cast. So 1e12 gives 2147483520, and 2.9 gives 2.
    return static_cast<int>(std::clamp(v, -2147483648.0f, 2147483520.0f));
}

// The prefix is completed with a channel name: "startColor" reads startColorRed, startColorGreen
// and so on. An absent channel is 0, alpha included.
Color4F color(const ValueMap& map, const std::string& prefix) {
    return {number(map, (prefix + "Red").c_str()), number(map, (prefix + "Green").c_str()),
            number(map, (prefix + "Blue").c_str()), number(map, (prefix + "Alpha").c_str())};
}

// Undoes the layers in turn: base64, then gzip or zlib, then the picture format. `error` is set at
// whichever layer fails, and the caller adds the file's path.
std::optional<Image> decodeEmbedded(const std::string& base64, std::string& error) {
    auto packed = decodeBase64(base64);
    if (!packed || packed->empty()) {
        error = "textureImageData is not valid base64";
        return std::nullopt;
    }
    // Designers write gzip; some exporters write a bare zlib stream.
    const bool gzip = packed->size() >= 2 && (*packed)[0] == 0x1f && (*packed)[1] == 0x8b;
    std::string why;
    // The limit holds for the decompressed bytes, which are still an encoded picture; the pixels
    // decoded from them may take more.
    auto bytes = decompress(gzip ? Compression::Gzip : Compression::Zlib, packed->data(),
                            packed->size(), kMaxEmbeddedImageBytes, &why);
    if (!bytes) {
        error = "textureImageData: " + why;
        return std::nullopt;
    }
    auto image = decodeImage(bytes->data(), bytes->size(), "textureImageData");
    if (!image)
        error = "textureImageData is not a picture";
    return image;
}
}  // namespace

ParticleConfigResult parseParticleConfig(std::string_view plistText, const std::string& path) {
    ParticleConfigResult result;
    // Resets the configuration, so a failure halfway never hands back fields that were already
    // filled in.
    auto fail = [&](const std::string& why) {
        result.error = path + ": " + why;
        result.config = ParticleConfig{};
        return result;
    };
    const PlistResult plist = readPlist(plistText);
    if (!plist.ok)
        return fail(plist.error);
    if (plist.root.getType() != Value::Type::Map)
        return fail("the plist is not a dictionary");
    const ValueMap& m = plist.root.asValueMap();
    ParticleConfig& c = result.config;
    // Fractions are cut before the check: 1.7 passes as 1, and a missing key counts as 0. The
    // check must come before the cast to the enum.
    const int type = wholeNumber(m, "emitterType");
    if (type != 0 && type != 1)
        return fail("unknown emitterType " + std::to_string(type));
    c.emitterType = static_cast<ParticleConfig::EmitterType>(type);
    c.maxParticles = wholeNumber(m, "maxParticles");
    if (c.maxParticles < 0 || c.maxParticles > 100000)
        return fail("maxParticles out of range");
    // An absent duration becomes -1, which keeps it apart from one written as 0.
    c.duration = number(m, "duration", -1.0f);
    c.lifespan = number(m, "particleLifespan");
    c.lifespanVariance = number(m, "particleLifespanVariance");
    c.angle = number(m, "angle");
    c.angleVariance = number(m, "angleVariance");
    c.sourcePosition = {number(m, "sourcePositionx"), number(m, "sourcePositiony")};
    c.sourcePositionVariance = {number(m, "sourcePositionVariancex"),
                                number(m, "sourcePositionVariancey")};
    c.startSize = number(m, "startParticleSize");
    c.startSizeVariance = number(m, "startParticleSizeVariance");
    c.finishSize = number(m, "finishParticleSize");
    c.finishSizeVariance = number(m, "finishParticleSizeVariance");
    c.rotationStart = number(m, "rotationStart");
    c.rotationStartVariance = number(m, "rotationStartVariance");
    c.rotationEnd = number(m, "rotationEnd");
    c.rotationEndVariance = number(m, "rotationEndVariance");
    c.startColor = color(m, "startColor");
    c.startColorVariance = color(m, "startColorVariance");
    c.finishColor = color(m, "finishColor");
    c.finishColorVariance = color(m, "finishColorVariance");
    // These two fall back to values other than 0 when the file leaves them out.
    c.blendFuncSource = wholeNumber(m, "blendFuncSource", 1);
    c.blendFuncDestination = wholeNumber(m, "blendFuncDestination", 0x0303);
    c.gravity = {number(m, "gravityx"), number(m, "gravityy")};
    c.speed = number(m, "speed");
    c.speedVariance = number(m, "speedVariance");
    c.radialAcceleration = number(m, "radialAcceleration");
    // This key and the tangential one below shorten "Acceleration" to "Accel", unlike the keys of
    // their base values. Spelling them out in full would make both read as 0.
    c.radialAccelerationVariance = number(m, "radialAccelVariance");
    c.tangentialAcceleration = number(m, "tangentialAcceleration");
    c.tangentialAccelerationVariance = number(m, "tangentialAccelVariance");
    c.maxRadius = number(m, "maxRadius");
    c.maxRadiusVariance = number(m, "maxRadiusVariance");
    c.minRadius = number(m, "minRadius");
    c.minRadiusVariance = number(m, "minRadiusVariance");
    c.rotatePerSecond = number(m, "rotatePerSecond");
    c.rotatePerSecondVariance = number(m, "rotatePerSecondVariance");

    std::string textureName;
    if (auto it = m.find("textureFileName"); it != m.end())
        textureName = it->second.asString();
    if (!textureName.empty()) {
        // A refused path ends the parse even if an embedded picture is there; a file that is
        // merely missing goes on to the embedded one.
        bool refused = false;
        c.textureFile = FileUtils::getInstance().resolveContentPath(path, textureName, &refused);
        if (refused)
            return fail("texture path \"" + textureName + "\" is refused");
    }
    // Reached with no texture name or with one that was not found, so a file on disk wins over
    // embedded data when both are present.
    if (c.textureFile.empty()) {
        auto data = m.find("textureImageData");
        if (data == m.end() || data->second.asString().empty())
            return fail(textureName.empty() ? "no texture"
                                            : "texture \"" + textureName + "\" not found");
        std::string why;
        auto image = decodeEmbedded(data->second.asString(), why);
        if (!image)
            return fail(why);
        // Moved, not copied, so the pixels are not duplicated; copies of the configuration then
        // share one read-only picture.
        c.embeddedTexture = std::make_shared<const Image>(std::move(*image));
    }
    result.ok = true;
    return result;
}

// Search paths apply to `filename` here. The failure message uses that name, since there is no
// full path to show.
ParticleConfigResult loadParticleConfig(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(filename);
    // `full` is absolute, so this second lookup skips the search paths and reads the very file
    // whose folder the parser will use.
    auto text = full.empty() ? std::nullopt : files.getStringFromFile(full);
    if (!text) {
        ParticleConfigResult result;
        result.error = filename + ": file not found";
        return result;
    }
    return parseParticleConfig(*text, full);
}

}  // namespace eng
