// The TexturePacker plist atlas reader behind SpriteFrameCache.

#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace eng {

namespace {
// Reads the numbers out of "{x,y}" or "{{x,y},{w,h}}"; spaces may appear anywhere.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Braces, commas and blanks are all skipped alike, so nesting is not checked:
    // "{{2,3},{10,20}}" with count 4 gives 2, 3, 10, 20.
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        // A surplus number makes the text invalid, and stopping here also keeps the write below
        // within the caller's array.
        if (found == count)
            return false;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // strtod leaves `end` at `p` when no number starts there; without this exit the loop would
        // stay on the same character forever.
        if (end == p)
            return false;
        out[found++] = static_cast<float>(v);
        p = end;
    }
    // Too few numbers fail as well, so an empty string is refused. `out` may then be partly
    // filled, and the callers discard it.
    return found == count;
}

std::optional<Rect> parseRect(const Value& v) {
    float n[4];
    if (!parseNumbers(v.asString(), n, 4))
        return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

std::optional<Vec2> parsePoint(const Value& v) {
    float n[2];
    if (!parseNumbers(v.asString(), n, 2))
        return std::nullopt;
    return Vec2(n[0], n[1]);
}

std::optional<Size> parseSize(const Value& v) {
    auto p = parsePoint(v);
    if (!p)
        return std::nullopt;
    return Size(p->x, p->y);
}

// The pointer leads into the map and holds only as long as the map does; null means the key is
// absent.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// One frame entry in the same terms whatever the format, so the code that creates frames needs no
// knowledge of the plist version.
struct ParsedFrame {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
};

// Fills `out` from one frame entry; `why` names the first key that is missing or broken.
bool parseFrame(const ValueMap& f, int format, ParsedFrame& out, std::string& why) {
    // This and the next two helpers treat an absent key and unreadable text alike: they store the
    // key in `why` and leave the destination as it was.
    auto rectOf = [&](const char* key) -> bool {
        const Value* v = find(f, key);
        auto r = v ? parseRect(*v) : std::nullopt;
        if (!r) {
            why = key;
            return false;
        }
        out.rect = *r;
        return true;
    };
    auto pointOf = [&](const char* key, Vec2& dst) -> bool {
        const Value* v = find(f, key);
        auto p = v ? parsePoint(*v) : std::nullopt;
        if (!p) {
            why = key;
            return false;
        }
        dst = *p;
        return true;
    };
    auto sizeOf = [&](const char* key, Size& dst) -> bool {
        const Value* v = find(f, key);
        auto s = v ? parseSize(*v) : std::nullopt;
        if (!s) {
            why = key;
            return false;
        }
        dst = *s;
        return true;
    };
    switch (format) {
        // Here each number has its own key. The four rectangle keys are required, the offset
        // defaults to zero and the original size to the rectangle's; rotation stays off.
        case 0: {
            for (const char* key : {"x", "y", "width", "height"}) {
                if (!find(f, key)) {
                    why = key;
                    return false;
                }
            }
            out.rect = Rect(f.at("x").asFloat(), f.at("y").asFloat(), f.at("width").asFloat(),
                            f.at("height").asFloat());
            const Value* ox = find(f, "offsetX");
            const Value* oy = find(f, "offsetY");
            out.offset = Vec2(ox ? ox->asFloat() : 0.0f, oy ? oy->asFloat() : 0.0f);
            const Value* w = find(f, "originalWidth");
            const Value* h = find(f, "originalHeight");
            // Old exporters wrote negative original sizes.
            out.original = Size(w ? std::abs(w->asFloat()) : out.rect.size.width,
                                h ? std::abs(h->asFloat()) : out.rect.size.height);
            return true;
        }
        case 1:
        case 2: {
            // The checks stop at the first failure, so `why` keeps the first bad key and a later
            // one cannot overwrite it.
            if (!rectOf("frame") || !pointOf("offset", out.offset))
                return false;
            const Value* rotated = find(f, "rotated");
            // A "rotated" key in a format 1 entry is ignored; it counts from format 2 on.
            out.rotated = format == 2 && rotated && rotated->asBool();
            if (!sizeOf("sourceSize", out.original))
                return false;
            return true;
        }
        case 3: {
            Size spriteSize;
            if (!sizeOf("spriteSize", spriteSize) || !pointOf("spriteOffset", out.offset) ||
                !sizeOf("spriteSourceSize", out.original) || !rectOf("textureRect"))
                return false;
            // textureRect supplies the position, while spriteSize overrides its width and height:
            // "{{5,6},{20,40}}" with "{40,20}" gives a 40 x 20 rectangle at 5,6. This must follow
            // rectOf, which writes the whole rectangle.
            out.rect.size = spriteSize;
            const Value* rotated = find(f, "textureRotated");
            out.rotated = rotated && rotated->asBool();
            // Aliases are optional further names under which the same frame is stored.
            if (const Value* aliases = find(f, "aliases")) {
                for (const Value& a : aliases->asValueVector()) out.aliases.push_back(a.asString());
            }
            return true;
        }
        default:
            // The caller has already refused formats outside 0 to 3, so this answers only a format
            // added there but not here.
            why = "format";
            return false;
    }
}

std::string replaceExtension(const std::string& path, const std::string& ext) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // The dot counts only within the last path component: "ui/hero.plist" becomes "ui/hero.png",
    // but "ui.v2/hero" becomes "ui.v2/hero.png", not "ui.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

bool SpriteFrameCache::addSpriteFramesAt(const std::string& plist, std::uint64_t addedAt) {
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(plist);
    // A name that does not resolve and a file that cannot be read both end as no text and share
    // one warning.
    auto text = fullPath.empty() ? std::nullopt : files.getStringFromFile(fullPath);
    if (!text) {
        ENG_LOG_WARN("sprite", "cannot read atlas %s: file not found", plist.c_str());
        return false;
    }
    // The name as the caller wrote it is the removal key, so removeSpriteFramesFromFile must get
    // that same spelling, not the full path.
    return addSpriteFramesWithDataAt(*text, plist, fullPath, addedAt);
}

bool SpriteFrameCache::addSpriteFramesWithDataAt(std::string_view plistText, const std::string& key,
                                                 const std::string& plistPath,
                                                 std::uint64_t addedAt) {
    const PlistResult parsed = readPlist(plistText);
    if (!parsed.ok) {
        ENG_LOG_WARN("sprite", "cannot read atlas %s: %s", key.c_str(), parsed.error.c_str());
        return false;
    }
    const ValueMap& root = parsed.root.asValueMap();
    const Value* framesValue = find(root, "frames");
    if (!framesValue || framesValue->getType() != Value::Type::Map) {
        ENG_LOG_WARN("sprite", "cannot read atlas %s: no frames dictionary", key.c_str());
        return false;
    }
    // These defaults stand for a plist without metadata: format 0, straight alpha, and a texture
    // named after the plist.
    int format = 0;
    bool premultiplied = false;
    std::string textureName;
    if (const Value* meta = find(root, "metadata")) {
        const ValueMap& m = meta->asValueMap();
        if (const Value* f = find(m, "format"))
            format = f->asInt();
        if (const Value* p = find(m, "premultiplyAlpha"))
            premultiplied = p->asBool();
        if (const Value* t = find(m, "realTextureFileName"))
            textureName = t->asString();
        // textureFileName is consulted only when realTextureFileName is absent or empty.
        if (textureName.empty()) {
            if (const Value* t = find(m, "textureFileName"))
                textureName = t->asString();
        }
    }
    if (format < 0 || format > 3) {
        ENG_LOG_WARN("sprite", "cannot read atlas %s: unsupported format %d", key.c_str(), format);
        return false;
    }
    // For "ui/hero.plist" this gives "hero.png"; the directory is dropped because the name is
    // resolved against plistPath below.
    if (textureName.empty())
        textureName = baseName(replaceExtension(plistPath, ".png"));
    const std::string texturePath =
        FileUtils::getInstance().resolveContentPath(plistPath, textureName);
    Texture* texture =
        texturePath.empty() ? nullptr : TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        ENG_LOG_WARN("sprite", "cannot read atlas %s: texture %s not found", key.c_str(),
                     textureName.c_str());
        return false;
    }

    // Frames gather here first, so a bad entry can return before the cache, the removal record or
    // the texture's alpha flag has changed. The RefPtrs hold the frames until they are stored.
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> added;
    for (const auto& [name, entry] : framesValue->asValueMap()) {
        ParsedFrame pf;
        std::string why;
        if (entry.getType() != Value::Type::Map ||
            !parseFrame(entry.asValueMap(), format, pf, why)) {
            // `why` is still empty when the entry is not a dictionary, since parseFrame did not
            // run.
            ENG_LOG_WARN("sprite", "cannot read atlas %s: frame %s has no valid %s", key.c_str(),
                         name.c_str(), why.empty() ? "entry" : why.c_str());
            return false;
        }
        RefPtr<SpriteFrame> frame =
            SpriteFrame::create(texture, pf.rect, pf.rotated, pf.offset, pf.original);
        // A frame found through an alias is this same object, so getName() on it returns the main
        // name.
        frame->setName(name);
        added.emplace_back(name, frame);
        for (const auto& alias : pf.aliases) added.emplace_back(alias, frame);
    }
    texture->setPremultipliedAlpha(premultiplied);
    auto& record = framesByFile_[key];
    for (auto& [name, frame] : added) {
        // The lookup creates an entry with a null frame for a new name, which is why the test
        // below checks the frame before comparing numbers. With addedAt 5, a frame numbered 3 is
        // replaced and one numbered 7 stays. Equal numbers replace too, so when a name occurs
        // twice in one atlas the later one wins.
        Entry& entry = frames_[name];
        // An atlas read later than it was asked for leaves what was added since.
        if (entry.frame && entry.addedAt > addedAt)
            continue;
        // Only names this atlas really took are recorded; those skipped above belong to someone
        // else and must survive its removal.
        record.emplace_back(name, frame.get());
        entry = {frame, addedAt};
        // Should the name go missing again after a removal, it is worth a new warning.
        reportedMissing_.erase(name);
    }
    return true;
}

}  // namespace eng
