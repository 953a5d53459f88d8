/*
 * Draws the tile cells near the view from a kept list of quads and turns single cells into child
 * sprites on request. draw maps the visible rectangle into layer space, windowFor reduces it to a
 * range of cells, and rebuildBatch asks lookOf for each filled cell's texture and quad when the
 * kept list no longer fits. Both paths read cells_, which setTileGID switches to a private copy on
 * the first edit. Code that changes a cell must set keptStale_, or the old quads stay on screen.
 * init must succeed first, since the other methods read map_.
 */
#include "engine/nodes/TMXLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/RenderContext.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {
// Texture coordinates for the quad corners (bottom-left, bottom-right, top-left, top-right)
// of a cell with Tiled's flips: diagonal (swap x and y) first, then horizontal and vertical.
void flippedTexCoords(const Rect& source, float texW, float texH, std::uint8_t flags,
                      Vec2 (&uv)[4]) {
    // Corner positions in the cell, y down, 0..1.
    const Vec2 corners[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // Works backwards from a corner on screen to the point of the picture it shows, so the flips
    // are undone in reverse: mirroring first, the swap last. With horizontal and diagonal set, the
    // bottom-left corner (0, 1) becomes (1, 1), the picture's bottom-right: a quarter turn
    // clockwise.
    for (int i = 0; i < 4; ++i) {
        float x = corners[i].x, y = corners[i].y;
        if (flags & kTmxFlipHorizontal)
            x = 1.0f - x;
        if (flags & kTmxFlipVertical)
            y = 1.0f - y;
        if (flags & kTmxFlipDiagonal)
            std::swap(x, y);
        uv[i] = {(source.origin.x + x * source.size.width) / texW,
                 (source.origin.y + y * source.size.height) / texH};
    }
}
}  // namespace

TMXLayer* TMXLayer::create(std::shared_ptr<const TmxMap> map, std::size_t layerIndex) {
    return createAndInit<TMXLayer>(std::move(map), layerIndex);
}

bool TMXLayer::init(std::shared_ptr<const TmxMap> map, std::size_t layerIndex) {
    if (!map || layerIndex >= map->layers.size() || !Node::init())
        return false;
    map_ = std::move(map);
    index_ = layerIndex;
    const TmxLayer& l = layer();
    cells_ = l.cells.data();
    setName(l.name);
    setVisible(l.visible);
    // The file may hold any number; out of 0..1 the byte would wrap (NaN counts as 0).
    const float opacity = l.opacity >= 0.0f ? std::min(l.opacity, 1.0f) : 0.0f;
    setOpacity(static_cast<std::uint8_t>(opacity * 255.0f + 0.5f));
    // Fetched tile sprites fade and tint with their layer.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setPosition(l.offset);
    setContentSize(Size(l.width * map_->tileSize.width, l.height * map_->tileSize.height));
    const float scale = map_->contentScale;
    reachLeft_ = reachDown_ = 0.0f;
    reachRight_ = map_->tileSize.width;
    reachUp_ = map_->tileSize.height;
    // Every tileset counts, used by this layer or not, because setTileGID can bring in its tiles
    // later and the reach is not found again. Offsets are pixels with y down, hence the division
    // and the sign: at scale 1, a 32 x 64 tile with offset (0, 16) reaches from -16 to 48.
    for (const TmxTileset& ts : map_->tilesets) {
        float width = static_cast<float>(ts.tileWidth), height = static_cast<float>(ts.tileHeight);
        for (const TmxTile& tile : ts.tiles) {
            width = std::max(width, static_cast<float>(tile.imageWidth));
            height = std::max(height, static_cast<float>(tile.imageHeight));
        }
        const float x = ts.tileOffset.x / scale, y = -ts.tileOffset.y / scale;
        reachLeft_ = std::min(reachLeft_, x);
        reachDown_ = std::min(reachDown_, y);
        reachRight_ = std::max(reachRight_, x + width / scale);
        reachUp_ = std::max(reachUp_, y + height / scale);
    }
    return true;
}

TMXLayer::CellWindow TMXLayer::windowFor(const Rect& view) const {
    const TmxLayer& l = layer();
    CellWindow window{0, l.width - 1, 0, l.height - 1};
    const float values[4] = {view.getMinX(), view.getMaxX(), view.getMinY(), view.getMaxY()};
    for (float v : values)
        if (!std::isfinite(v))
            return window;  // a degenerate transform: let every cell decide for itself
    const Size tile = map_->tileSize;
    // Cell c spans x from c * width + reachLeft to c * width + reachRight; one cell more on
    // each side absorbs rounding. Rows count from the top, cell origins from the bottom.
    auto clampTo = [](double v, int last) {
        // Clamped while still a double, since converting a value beyond int's range is undefined.
        // The extra step past each end lets a view far off the layer give a first cell beyond the
        // last, so the loops over the window do nothing.
        return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(last) + 1.0));
    };
    // With 32-point cells and no overhang, a view from x = 100 to 300 gives floor(68 / 32) - 1 = 1
    // and floor(300 / 32) + 1 = 10.
    const double firstColumn = std::floor((values[0] - reachRight_) / tile.width) - 1.0;
    const double lastColumn = std::floor((values[1] - reachLeft_) / tile.width) + 1.0;
    const double firstFromBottom = std::floor((values[2] - reachUp_) / tile.height) - 1.0;
    const double lastFromBottom = std::floor((values[3] - reachDown_) / tile.height) + 1.0;
    window.firstColumn = std::max(0, clampTo(firstColumn, l.width));
    window.lastColumn = std::min(l.width - 1, clampTo(lastColumn, l.width));
    // Counting turns over here, so the highest cell from the bottom gives the first row: in a
    // layer of 20 rows, 4 from the bottom is row 15.
    window.firstRow = std::max(0, l.height - 1 - clampTo(lastFromBottom, l.height));
    window.lastRow = std::min(l.height - 1, l.height - 1 - clampTo(firstFromBottom, l.height));
    return window;
}

Size TMXLayer::getLayerSize() const {
    return {static_cast<float>(layer().width), static_cast<float>(layer().height)};
}

Size TMXLayer::getMapTileSize() const {
    return map_->tileSize;
}

Value TMXLayer::getProperty(const std::string& name) const {
    const Value* value = layer().properties.findValue(name);
    return value ? *value : Value();
}

// Negative values are tested as floats because the cast cuts towards zero and would turn -0.5 into
// cell 0. `index` is written only on success; in a layer 10 wide, (3, 2) gives 23.
bool TMXLayer::cellIndex(const Vec2& tileCoordinate, std::size_t& index) const {
    const int c = static_cast<int>(tileCoordinate.x);
    const int r = static_cast<int>(tileCoordinate.y);
    if (tileCoordinate.x < 0 || tileCoordinate.y < 0 || c >= layer().width || r >= layer().height)
        return false;
    index = static_cast<std::size_t>(r) * static_cast<std::size_t>(layer().width) +
            static_cast<std::size_t>(c);
    return true;
}

std::uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TmxCell* cell) const {
    std::size_t i = 0;
    const TmxCell found = cellIndex(tileCoordinate, i) ? cells_[i] : TmxCell{};
    if (cell)
        *cell = found;
    return found.gid;
}

// Does no bounds check, so coordinates outside the layer give a corner outside it. Fractions are
// cut off first. In a layer 20 high, row 0 lies 19 cell heights up and row 19 lies at 0.
Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
    const Size tile = map_->tileSize;
    return {
        static_cast<float>(static_cast<int>(tileCoordinate.x)) * tile.width,
        static_cast<float>(layer().height - 1 - static_cast<int>(tileCoordinate.y)) * tile.height};
}

// Finds the texture, then the pixel rectangle, then the quad, each needing the one before. On
// false, `look` may be partly filled and must not be used.
bool TMXLayer::lookOf(std::size_t i, TileLook& look) const {
    const TmxCell cell = cells_[i];
    const TmxTileset* ts = map_->getTilesetForGid(cell.gid);
    if (!ts)
        return false;
    const std::uint32_t local = cell.gid - ts->firstGid;
    const std::string* picture = &ts->image;
    // A tileset without a picture of its own has one per tile, and the tile is then drawn at that
    // picture's full size.
    if (picture->empty()) {
        const TmxTile* tile = ts->getTile(local);
        if (!tile || tile->image.empty())
            return false;
        picture = &tile->image;
    }
    look.texture = textureFor(*picture);
    if (!look.texture)
        return false;
    look.sourcePixels = ts->rectForLocalId(local);
    const Size picturePixels(static_cast<float>(look.texture->getPixelsWide()),
                             static_cast<float>(look.texture->getPixelsHigh()));
    if (ts->image.empty())
        look.sourcePixels.size = picturePixels;
    // A gid past the tileset's last tile would show whatever lies beyond the grid.
    if (look.sourcePixels.getMaxX() > picturePixels.width ||
        look.sourcePixels.getMaxY() > picturePixels.height)
        return false;
    const float scale = map_->contentScale;
    const int column = static_cast<int>(i % static_cast<std::size_t>(layer().width));
    const int row = static_cast<int>(i / static_cast<std::size_t>(layer().width));
    // Tiles taller than the cell grow upwards from the cell's bottom-left corner, as in Tiled.
    const Vec2 cellOrigin =
        getPositionAt(Vec2(static_cast<float>(column), static_cast<float>(row)));
    // Pixels become points here. The tileset's offset counts downwards while the layer's y points
    // up, so it is subtracted.
    look.quad =
        Rect(cellOrigin.x + ts->tileOffset.x / scale, cellOrigin.y - ts->tileOffset.y / scale,
             look.sourcePixels.size.width / scale, look.sourcePixels.size.height / scale);
    return true;
}

Texture* TMXLayer::textureFor(const std::string& picture) const {
    // Keyed by the string's address: the map model is shared and never changes, and cells are
    // looked up every frame.
    auto [it, added] = textures_.try_emplace(&picture);
    // A failed load stays in the map as null, so a missing picture is asked for once, not on every
    // lookup. The entries also hold the textures that the raw pointers in kept_ refer to.
    if (added)
        it->second = TextureCache::getInstance().addImage(picture);
    return it->second.get();
}

Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    std::size_t i = 0;
    if (!cellIndex(tileCoordinate, i) || cells_[i].gid == 0)
        return nullptr;
    if (auto it = tileSprites_.find(i); it != tileSprites_.end()) {
        if (it->second->getParent() == this)
            return it->second.get();
        tileSprites_.erase(it);  // taken out by its user: the cell gets a new one
    }
    TileLook look;
    if (!lookOf(i, look))
        return nullptr;
    const float scale = Director::getInstance().getContentScaleFactor();
    Sprite* sprite = Sprite::createWithTexture(
        look.texture, Rect(look.sourcePixels.origin / scale, look.sourcePixels.size / scale));
    if (!sprite)
        return nullptr;
    // A diagonal flip is a quarter turn plus mirroring; the sprite turns about its centre so
    // that its bounding box stays on the cell.
    const std::uint8_t f = cells_[i].flags;
    const bool h = f & kTmxFlipHorizontal, v = f & kTmxFlipVertical;
    // The sprite mirrors before it turns, so the flags change roles: the vertical one flips x, and
    // the horizontal one cancels a y flip. Diagonal plus horizontal is thus a plain quarter turn,
    // and diagonal alone is a y flip followed by the turn.
    if (f & kTmxFlipDiagonal) {
        sprite->setRotation(90.0f);
        sprite->setFlippedX(v);
        sprite->setFlippedY(!h);
    } else {
        sprite->setFlippedX(h);
        sprite->setFlippedY(v);
    }
    sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(look.quad.getMidX(), look.quad.getMidY());
    addChild(sprite, static_cast<int>(i));
    tileSprites_[i] = sprite;
    // Needed although draw also compares the number of fetched sprites: if another sprite was
    // detached since the last rebuild, that number is unchanged and this cell would be drawn
    // twice.
    keptStale_ = true;
    return sprite;
}

// The reference points into shapes_, so it holds only until the next call, which may erase or move
// entries. Tiles that cannot be drawn are kept too, with drawn false, which saves repeating the
// failed lookup.
const TMXLayer::TileShape& TMXLayer::shapeOf(std::size_t i) const {
    const TmxCell cell = cells_[i];
    // Most recent first; a layer of many different tiles keeps only the latest few.
    constexpr std::size_t kKeptShapes = 16;
    for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it)
        if (it->cell == cell)
            return *it;
    if (shapes_.size() == kKeptShapes)
        shapes_.erase(shapes_.begin());
    TileShape& shape = shapes_.emplace_back(TileShape{cell});
    TileLook look;
    if (lookOf(i, look)) {
        // The very terms lookOf adds to the cell's corner, so that the sum comes out the same.
        const TmxTileset* ts = map_->getTilesetForGid(cell.gid);
        const float scale = map_->contentScale;
        shape.drawn = true;
        shape.right = ts->tileOffset.x / scale;
        shape.down = ts->tileOffset.y / scale;
        shape.width = look.quad.size.width;
        shape.height = look.quad.size.height;
    }
    return shape;
}

bool TMXLayer::getTileBoundsAt(const Vec2& tileCoordinate, Rect& bounds) const {
    if (tileCoordinate.x < 0 || tileCoordinate.y < 0)
        return false;
    return getTileBoundsAt(static_cast<int>(tileCoordinate.x), static_cast<int>(tileCoordinate.y),
                           bounds);
}

bool TMXLayer::getTileBoundsAt(int column, int row, Rect& bounds) const {
    if (column < 0 || row < 0 || column >= layer().width || row >= layer().height)
        return false;
    const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(layer().width) +
                          static_cast<std::size_t>(column);
    if (cells_[i].gid == 0)
        return false;
    const TileShape& shape = shapeOf(i);
    if (!shape.drawn)
        return false;
    const Vec2 corner = getPositionAt(Vec2(static_cast<float>(column), static_cast<float>(row)));
    const Rect quad(corner.x + shape.right, corner.y - shape.down, shape.width, shape.height);
    bounds = quad;
    // A diagonal flip turns the sprite a quarter about its centre (see getTileAt).
    if (cells_[i].flags & kTmxFlipDiagonal) {
        // Width and height trade places around a fixed centre: a 32 x 64 quad at (0, 0) has its
        // centre at (16, 32) and becomes 64 x 32 at (-16, 16).
        const Vec2 centre(quad.getMidX(), quad.getMidY());
        const Size turned(quad.size.height, quad.size.width);
        bounds = Rect(centre.x - turned.width / 2, centre.y - turned.height / 2, turned.width,
                      turned.height);
    }
    return true;
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) {
    setTileGID(0, tileCoordinate);
}

void TMXLayer::setTileGID(std::uint32_t gid, const Vec2& tileCoordinate, std::uint8_t flags) {
    std::size_t i = 0;
    if (!cellIndex(tileCoordinate, i))
        return;
    // The copy never changes size after this, so cells_ stays valid through later edits, and other
    // users of the shared model do not see the change.
    if (ownCells_.empty()) {
        ownCells_ = layer().cells;
        cells_ = ownCells_.data();
    }
    // Flips packed into `gid` are dropped; only the low three bits of `flags` count.
    ownCells_[i] = TmxCell{gid & ~kTmxGidFlagMask, static_cast<std::uint8_t>(flags & 7)};
    keptStale_ = true;
    if (auto it = tileSprites_.find(i); it != tileSprites_.end()) {
        // This reference keeps the sprite alive once the map entry is gone, since one detached by
        // its user may have no other owner.
        const RefPtr<Sprite> sprite = it->second;
        tileSprites_.erase(it);
        if (sprite->getParent() == this)
            removeChild(sprite.get());
    }
}

// This class gets no notice when a user detaches a sprite, so draw compares this count with the
// one from the last rebuild.
std::size_t TMXLayer::fetchedSpritesDrawing() const {
    std::size_t count = 0;
    for (const auto& [cell, sprite] : tileSprites_) count += sprite->getParent() == this;
    return count;
}

// Walks the rows from the top and each row from the left, and the quads are later drawn in that
// order, so a tall tile covers the row above it. The last lines record what the batch was built
// for, which draw compares.
void TMXLayer::rebuildBatch(const CellWindow& window, const Color4B& tint) {
    kept_.clear();
    cellsVisited_ = 0;
    ++batchRebuilds_;
    const auto width = static_cast<std::size_t>(layer().width);
    for (int row = window.firstRow; row <= window.lastRow; ++row)
        for (int column = window.firstColumn; column <= window.lastColumn; ++column) {
            const std::size_t i =
                static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column);
            ++cellsVisited_;
            if (cells_[i].gid == 0)
                continue;
            if (auto it = tileSprites_.find(i);
                it != tileSprites_.end() && it->second->getParent() == this)
                continue;  // the fetched sprite draws this cell
            TileLook look;
            if (!lookOf(i, look))
                continue;
            Vec2 uv[4];
            flippedTexCoords(look.sourcePixels, static_cast<float>(look.texture->getPixelsWide()),
                             static_cast<float>(look.texture->getPixelsHigh()), cells_[i].flags,
                             uv);
            const Rect& q = look.quad;
            kept_.push_back({look.texture,
                             q,
                             {{{q.getMinX(), q.getMinY()}, uv[0], tint},
                              {{q.getMaxX(), q.getMinY()}, uv[1], tint},
                              {{q.getMinX(), q.getMaxY()}, uv[2], tint},
                              {{q.getMaxX(), q.getMaxY()}, uv[3], tint}}});
        }
    keptWindow_ = window;
    keptTint_ = tint;
    keptFetched_ = fetchedSpritesDrawing();
    keptStale_ = false;
}

void TMXLayer::draw(RenderContext& context, const AffineTransform& nodeToWorld) {
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    if (tint.a == 0)
        return;  // a clear layer changes no pixel
    // Only the cells near the view are kept: a big layer costs what is on screen.
    const CellWindow window = windowFor(nodeToWorld.inverse().apply(context.getVisibleRect()));
    if (keptStale_ || window != keptWindow_ || tint != keptTint_ ||
        fetchedSpritesDrawing() != keptFetched_)
        rebuildBatch(window, tint);
    for (const KeptQuad& kept : kept_) {
        if (!context.isVisible(nodeToWorld.apply(kept.quad)))
            continue;
        Vertex corners[4];
        for (int c = 0; c < 4; ++c) {
            corners[c] = kept.corners[c];
            corners[c].position = nodeToWorld.apply(kept.corners[c].position);
        }
        context.drawQuad(kept.texture, corners, BlendMode::Alpha);
    }
}

}  // namespace eng
