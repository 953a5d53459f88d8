/*
 * Walks the manifest and tests the built files against it, collecting a message per problem
 * instead of stopping at the first. A first pass gathers the frame names per atlas, because later
 * checks look up frames that may stand further down the manifest. The second pass sends each entry
 * to the check for its kind. Atlas, frame and mask checks share one cache of loaded atlases, so a
 * plist and its texture are read once per run however many frames refer to them. Pixel tests work
 * on cairo surfaces through the helpers of Surface.h.
 */
#include "ContentCheck.h"

#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "AtlasBuilder.h"
#include "AtlasPlist.h"
#include "Surface.h"

namespace content {

namespace {

namespace fs = std::filesystem;

constexpr int kSolidAlpha = 9;  // the mouth masks' threshold: above 9 is solid
// Smallest share of a cover rectangle's pixels that must be solid: a 40x40 pixel rectangle needs
// 400 of its 1600.
constexpr double kCoverShare = 0.25;

// ok turns true after the plist was read, the texture decoded and their sizes agreed. While it is
// false the texture may be null, and atlasErrors_ holds the reason under the same plist name.
struct LoadedAtlas {
    bool ok = false;
    AtlasDescription description;
    SurfacePtr texture;
};

class Checker {
  public:
    Checker(const std::string& root, const std::string& sourceRoot)
        : root_(root), sourceRoot_(sourceRoot) {}

    void run(const Manifest& m, CheckReport& report) {
        // fail() writes through this pointer, so it must be set before a check runs. The report
        // belongs to the caller.
        report_ = &report;
        // Must finish before the second loop: checkAtlas would otherwise call frames unnamed that
        // are listed below their atlas, and masks and maps could miss their frames.
        for (const ManifestEntry& e : m.entries) {
            if (e.kind == "frame") {
                named_[e.container].insert(e.name);
                frameNames_.insert(e.name);
            }
        }
        for (const ManifestEntry& e : m.entries) {
            // Entries of an unknown kind are counted too.
            ++report.checkedEntries;
            if (e.kind == "atlas") {
                checkAtlas(e);
            } else if (e.kind == "frame") {
                checkFrame(e);
            } else if (e.kind == "file") {
                checkFile(e);
            } else if (e.kind == "map") {
                checkMap(e);
            } else if (e.kind == "same") {
                checkSame(e);
            } else {
                fail(e, "unknown kind " + e.kind);
            }
        }
    }

  private:
    // Records the problem and returns; the calling check decides whether going on still makes
    // sense.
    void fail(const ManifestEntry& e, const std::string& why) {
        report_->errors.push_back("line " + std::to_string(e.line) + " " + e.name + ": " + why);
    }

    // Returns the cached atlas, loading it on first use. Failures are cached as well, so a broken
    // plist is not read again for its frames. The reference stays good while other atlases are
    // added, since std::map does not move its elements.
    LoadedAtlas& atlas(const std::string& plist) {
        auto it = atlases_.find(plist);
        if (it != atlases_.end()) {
            return it->second;
        }
        // Creates the entry with ok false, so the early returns below leave a failed atlas in the
        // cache.
        LoadedAtlas& a = atlases_[plist];
        const fs::path path = fs::path(root_) / "images" / plist;
        std::string error;
        auto d = readAtlasPlist(path.string(), &error);
        if (!d) {
            atlasErrors_[plist] = error;
            return a;
        }
        a.description = *d;
        // The texture name is resolved beside the plist: for "ui/a.plist" the picture is looked
        // for in images/ui.
        a.texture = loadPng((path.parent_path() / d->textureFileName).string());
        if (!a.texture) {
            atlasErrors_[plist] = "texture " + d->textureFileName + " missing or undecodable";
            return a;
        }
        // Frame rectangles are checked against the plist's size but read from the texture's
        // pixels, so the two must agree before the atlas counts as usable.
        if (surfaceWidth(a.texture.get()) != d->textureW ||
            surfaceHeight(a.texture.get()) != d->textureH) {
            atlasErrors_[plist] = "texture size differs from the plist's metadata size";
            return a;
        }
        a.ok = true;
        return a;
    }

    // Judges the atlas as a whole and then its frames one by one. Apart from an unusable atlas, a
    // problem does not end the check, so one run can report several.
    void checkAtlas(const ManifestEntry& e) {
        LoadedAtlas& a = atlas(e.name);
        if (!a.ok) {
            fail(e, atlasErrors_[e.name]);
            return;
        }
        const std::string stem = fs::path(e.name).stem().string();
        if (a.description.textureFileName != stem + ".png") {
            fail(e, "texture is named " + a.description.textureFileName);
        }
        for (const auto& [name, f] : a.description.frames) {
            // An atlas without frame entries in the manifest gets an empty set here, so its frames
            // are all reported.
            if (!named_[e.name].count(name)) {
                fail(e, "holds frame " + name + " that the manifest does not name");
            }
            // frame.w and frame.h are the unrotated size. A 30x50 frame stored rotated takes up
            // 50x30 pixels of the texture, and that area has to fit.
            const int usedW = f.rotated ? f.frame.h : f.frame.w;
            const int usedH = f.rotated ? f.frame.w : f.frame.h;
            if (f.frame.x < 0 || f.frame.y < 0 || f.frame.x + usedW > a.description.textureW ||
                f.frame.y + usedH > a.description.textureH) {
                fail(e, "frame " + name + " lies outside the texture");
            }
            // 1x1 is also what opaqueBounds returns for a picture without a solid pixel.
            if (f.sourceColorRect.w <= 1 && f.sourceColorRect.h <= 1) {
                fail(e, "frame " + name + " draws nothing");
            }
            // Recomputes the offset as trimmed centre minus original centre. For a 100x80 source
            // trimmed to 60x40 at (10,10), x is 10 + 30 - 50 = -10. The y terms are swapped
            // because the trim counts down and the offset counts up: 40 - (10 + 20) = 10, so the
            // trimmed part sits 10 pixels above the middle.
            const double wantX = f.sourceColorRect.x + f.sourceColorRect.w / 2.0 - f.sourceW / 2.0;
            const double wantY =
                f.sourceH / 2.0 - (f.sourceColorRect.y + f.sourceColorRect.h / 2.0);
            // The small tolerance takes up rounding in the plist's decimal text.
            if (std::fabs(wantX - f.offsetX) > 0.01 || std::fabs(wantY - f.offsetY) > 0.01) {
                fail(e, "frame " + name + " has an offset that does not match its trim");
            }
        }
    }

    void checkFrame(const ManifestEntry& e) {
        LoadedAtlas& a = atlas(e.container);
        if (!a.ok) {
            // Repeated for each frame of a broken atlas, with the cached reason.
            fail(e, "atlas " + e.container + " unusable: " + atlasErrors_[e.container]);
            return;
        }
        auto it = a.description.frames.find(e.name);
        if (it == a.description.frames.end()) {
            fail(e, "missing from " + e.container);
            return;
        }
        const AtlasFrame& f = it->second;
        // Compares the untrimmed size, since the trimmed one depends on how much of the picture is
        // transparent.
        if (f.sourceW != e.width || f.sourceH != e.height) {
            fail(e, "is " + std::to_string(f.sourceW) + "x" + std::to_string(f.sourceH) +
                        " px, expected " + std::to_string(e.width) + "x" +
                        std::to_string(e.height));
            return;
        }
        // Extracting the picture is needed for pixel tests alone, so frames without checks skip
        // it.
        if (!e.checks.empty()) {
            SurfacePtr picture = extractFrame(a.texture.get(), f);
            runChecks(e, picture.get());
        }
    }

    void checkFile(const ManifestEntry& e) {
        SurfacePtr s = loadPng((fs::path(root_) / e.name).string());
        if (!s) {
            fail(e, "missing or undecodable");
            return;
        }
        // A wrong size returns before the pixel checks, whose rectangles are meant for the
        // expected size.
        if (surfaceWidth(s.get()) != e.width || surfaceHeight(s.get()) != e.height) {
            fail(e, "is " + std::to_string(surfaceWidth(s.get())) + "x" +
                        std::to_string(surfaceHeight(s.get())) + " px, expected " +
                        std::to_string(e.width) + "x" + std::to_string(e.height));
            return;
        }
        runChecks(e, s.get());
    }

    // rfind(prefix, 0) == 0 tests whether the text starts with the prefix; substr then skips
    // exactly that many characters, so the two must change together.
    void runChecks(const ManifestEntry& e, cairo_surface_t* s) {
        for (const std::string& c : e.checks) {
            if (c.rfind("cover=", 0) == 0) {
                checkCover(e, s, c.substr(6), true);
            } else if (c.rfind("inside=", 0) == 0) {
                checkCover(e, s, c.substr(7), false);
            } else if (c == "opaque") {
                const PixelRect all{0, 0, surfaceWidth(s), surfaceHeight(s)};
                // With threshold 254 a pixel counts when its alpha is 255. Comparing with 1.0 is
                // exact, because the fraction is a count divided by itself when no pixel is
                // missing.
                if (opaqueFraction(s, all, 254) < 1.0) {
                    fail(e, "is not opaque everywhere");
                }
            } else if (c.rfind("maskof=", 0) == 0) {
                checkMask(e, s, c.substr(7));
            } else {
                fail(e, "unknown check " + c);
            }
        }
    }

    // cover=x,y,w,h in points from the lower-left corner; inside= only asks for the fit.
    void checkCover(const ManifestEntry& e, cairo_surface_t* s, const std::string& rectText,
                    bool drawn) {
        double v[4] = {0, 0, 0, 0};
        std::istringstream in(rectText);
        char comma = 0;
        in >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3];
        // A missing or non-numeric value sets the stream's fail state; text after the fourth
        // number is not looked at.
        if (!in) {
            fail(e, "bad cover " + rectText);
            return;
        }
        const int h = surfaceHeight(s);
        // Two pixels per point, and y flips from the lower edge to the upper. With h = 200,
        // "10,20,30,40" gives x = 20, y = 200 - (20 + 40) * 2 = 80, w = 60, h = 80; the rectangle
        // ends at row 160, 40 pixels or 20 points above the bottom.
        const PixelRect r{static_cast<int>(v[0] * 2), h - static_cast<int>((v[1] + v[3]) * 2),
                          static_cast<int>(v[2] * 2), static_cast<int>(v[3] * 2)};
        // Must come before opaqueFraction, which clips to the picture and would hide an overhang.
        if (r.x < 0 || r.y < 0 || r.x + r.w > surfaceWidth(s) || r.y + r.h > h) {
            fail(e, "rectangle " + rectText + " reaches outside the picture");
            return;
        }
        // inside= takes a share of 1.0 and so passes once the fit is right. A cover rectangle
        // without area gets 0.0 and fails.
        const double share = drawn ? opaqueFraction(s, r, kSolidAlpha) : 1.0;
        if (share < kCoverShare) {
            fail(e, "rectangle " + rectText + " is only " + std::to_string(int(share * 100)) +
                        " % drawn");
        }
    }

    // A half-size mask (one mask pixel per two points, four frame pixels) solid only where the
    // frame shows its dark opening.
    void checkMask(const ManifestEntry& e, cairo_surface_t* mask, const std::string& frame) {
        // The frame is looked up among the manifest's names, so a mask can refer only to a listed
        // frame.
        const std::string plist = frameAtlas(frame);
        LoadedAtlas& a = atlas(plist);
        if (!a.ok || !a.description.frames.count(frame)) {
            fail(e, "mask frame " + frame + " not found");
            return;
        }
        SurfacePtr picture = extractFrame(a.texture.get(), a.description.frames.at(frame));
        const int mw = surfaceWidth(mask), mh = surfaceHeight(mask);
        // The sampling below relies on this exact ratio: the last column read is (mw - 1) * 4 + 2,
        // which lies inside a picture mw * 4 wide.
        if (surfaceWidth(picture.get()) != mw * 4 || surfaceHeight(picture.get()) != mh * 4) {
            fail(e, "is not a quarter of " + frame + "'s pixel size");
            return;
        }
        // cairo may hold pending drawing, so flush before reading the pixels directly.
        cairo_surface_flush(picture.get());
        const unsigned char* px = cairo_image_surface_get_data(picture.get());
        const int stride = cairo_image_surface_get_stride(picture.get());
        int solid = 0, wrong = 0;
        for (int y = 0; y < mh; ++y) {
            for (int x = 0; x < mw; ++x) {
                if (alphaAt(mask, x, y) <= kSolidAlpha) {
                    continue;
                }
                ++solid;
                // One sample stands for the 4x4 block under a mask pixel, taken at (2,2) near its
                // middle. Mask pixel (3,1) looks at frame pixel (14,6).
                const unsigned char* p = px + (y * 4 + 2) * stride + (x * 4 + 2) * 4;
                // On a little-endian machine the bytes are blue, green, red, alpha. The plain
                // average treats the colours alike, so their order does not matter here.
                const int lum = (p[0] + p[1] + p[2]) / 3;
                if (p[3] < 200 || lum > 60) {
                    ++wrong;
                }
            }
        }
        // A blank mask has no wrong pixels either, so it needs its own test. Otherwise up to one
        // in twenty may miss: of 100 solid pixels 5 wrong pass and 6 fail.
        if (solid == 0) {
            fail(e, "has no solid pixel");
        } else if (wrong * 20 > solid) {
            fail(e, std::to_string(wrong) + " of " + std::to_string(solid) +
                        " solid mask pixels are not on the drawn opening");
        }
    }

    // A frame named for several atlases resolves to the first plist in name order.
    std::string frameAtlas(const std::string& frame) {
        for (const auto& [plist, names] : named_) {
            if (names.count(frame)) {
                return plist;
            }
        }
        return {};
    }

    void checkMap(const ManifestEntry& e) {
        const fs::path mapPath = fs::path(root_) / e.name;
        pugi::xml_document doc;
        if (!doc.load_file(mapPath.c_str())) {
            fail(e, "missing or not XML");
            return;
        }
        pugi::xml_node map = doc.child("map");
        // Attributes of a null node read as empty or 0, so a file without a map element fails
        // here. The later tests still run.
        if (std::string(map.attribute("orientation").value()) != "orthogonal" ||
            map.attribute("tilewidth").as_int() != 64 ||
            map.attribute("tileheight").as_int() != 64) {
            fail(e, "is not an orthogonal map of 64-pixel tiles");
        }
        const int w = map.attribute("width").as_int();
        const int h = map.attribute("height").as_int();
        bool floor = false;
        int tileCount = 0;
        for (pugi::xml_node ts : map.children("tileset")) {
            const fs::path tsx = mapPath.parent_path() / ts.attribute("source").value();
            pugi::xml_document tdoc;
            if (!tdoc.load_file(tsx.c_str())) {
                fail(e, "tileset " + tsx.filename().string() + " missing");
                continue;
            }
            // Highest tile number the tileset provides: firstgid 101 with 50 tiles gives 100 + 50
            // = 150. Each readable tileset replaces the value, so the last one sets the limit.
            tileCount = ts.attribute("firstgid").as_int() - 1 +
                        tdoc.child("tileset").attribute("tilecount").as_int();
            for (pugi::xml_node tile : tdoc.child("tileset").children("tile")) {
                for (pugi::xml_node p : tile.child("properties").children("property")) {
                    const std::string name = p.attribute("name").value();
                    const std::string value = p.attribute("value").value();
                    if (name == "img" && !propNameHasPicture(value)) {
                        fail(e, "tile property img=" + value + " names no frame");
                    }
                }
            }
        }
        for (pugi::xml_node layer : map.children("layer")) {
            // Tested before the encoding, so a floor layer counts even if its cells are not csv.
            floor = floor || std::string(layer.attribute("name").value()) == "floor";
            pugi::xml_node data = layer.child("data");
            if (std::string(data.attribute("encoding").value()) != "csv") {
                continue;
            }
            std::string text = data.child_value();
            int count = 0;
            std::string cell;
            std::istringstream in(text);
            while (std::getline(in, cell, ',')) {
                ++count;
                // The top bits of a cell hold the map format's flip flags and are masked off to
                // leave the tile number; 0 is an empty cell and passes. stol skips the line break
                // in front of a row's first cell.
                const long gid = std::stol(cell) & 0x0fffffffL;
                if (gid > tileCount) {
                    fail(e, "layer " + std::string(layer.attribute("name").value()) +
                                " uses tile " + std::to_string(gid) + " beyond its tileset");
                    break;
                }
            }
            // A 20x15 map needs 300 cells in each csv layer.
            if (count != w * h) {
                fail(e, "layer " + std::string(layer.attribute("name").value()) + " holds " +
                            std::to_string(count) + " cells, not " + std::to_string(w * h));
            }
        }
        if (!floor) {
            fail(e, "has no \"floor\" layer");
        }
    }

    // The world matches these by prefix and picks numbered frames itself.
    bool propNameHasPicture(const std::string& img) const {
        for (const char* prefix : {"main_goal", "main_trap", "main_item", "main_key"}) {
            if (img.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        // Properties leave out the extension that manifest names carry. The set spans the frames
        // of all atlases.
        return frameNames_.count(img + ".png") > 0;
    }

    // Compares whole files as bytes; binary mode keeps line endings from being translated. A file
    // that does not open makes slurp return false, while an empty one reads as "".
    void checkSame(const ManifestEntry& e) {
        auto slurp = [](const fs::path& p, std::string* out) {
            std::ifstream f(p, std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            *out = ss.str();
            return static_cast<bool>(f);
        };
        std::string copy, built;
        if (!slurp(fs::path(sourceRoot_) / e.name, &copy) ||
            !slurp(fs::path(root_) / e.container, &built)) {
            fail(e, "copy or built file missing");
        } else if (copy != built) {
            fail(e, "differs from the built " + e.container + "; copy it again");
        }
    }

    std::string root_;
    std::string sourceRoot_;
    CheckReport* report_ = nullptr;
    std::map<std::string, LoadedAtlas> atlases_;
    // Filled by atlas() for plists whose ok stayed false.
    std::map<std::string, std::string> atlasErrors_;
    // Plist name to the frames the manifest lists for it; filled in run's first pass.
    std::map<std::string, std::set<std::string>> named_;
    std::set<std::string> frameNames_;
};

}  // namespace

// The Checker and its cache live for this one call, so a later call reads the files afresh.
CheckReport checkContent(const Manifest& manifest, const std::string& resourceRoot,
                         const std::string& sourceRoot) {
    CheckReport report;
    Checker(resourceRoot, sourceRoot).run(manifest, report);
    return report;
}

}  // namespace content
