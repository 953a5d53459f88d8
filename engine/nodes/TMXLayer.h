#pragma once

// One tile layer of a map as a node. Cells are drawn from the layer's data; a cell fetched
// with getTileAt becomes a child sprite that draws that cell from then on, so it can be
// moved, hidden or given actions. Positions are in the layer's space: points, origin at the
// map's lower-left corner, y up; tile coordinates are (column, row) with row 0 at the top.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/platform/RenderBackend.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TmxMap.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class TMXLayer : public Node {
  public:
    // Autoreleased; null when the index names no tile layer of the map.
    static TMXLayer* create(std::shared_ptr<const TmxMap> map, std::size_t layerIndex);

    const std::string& getLayerName() const { return layer().name; }
    Size getLayerSize() const;    // cells
    Size getMapTileSize() const;  // points
    const TmxPropertyTable& getProperties() const { return layer().properties; }
    // Null value when absent.
    Value getProperty(const std::string& name) const;

    // The tile id at (column, row) with its flip flags split off; 0 for empty or outside.
    std::uint32_t getTileGIDAt(const Vec2& tileCoordinate, TmxCell* cell = nullptr) const;
    // The live cell at (column, row); empty outside the layer. For walks over every cell.
    TmxCell getCellAt(int column, int row) const {
        if (column < 0 || row < 0 || column >= layer().width || row >= layer().height)
            return {};
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(layer().width) +
                      static_cast<std::size_t>(column)];
    }
    // The live cells of a row (as many as the layer is wide), or null outside the layer. For
    // walks over every cell without a bounds check per cell.
    const TmxCell* getRowCells(int row) const {
        if (row < 0 || row >= layer().height)
            return nullptr;
        return cells_ + static_cast<std::size_t>(row) * static_cast<std::size_t>(layer().width);
    }
    // Lower-left corner of the cell in the layer's space.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;
    // The cell as a sprite (made on first request, flipped as the cell is), or null for an
    // empty cell or one outside the layer. Its bounding box covers the cell.
    Sprite* getTileAt(const Vec2& tileCoordinate);
    // Where the cell's sprite would lie (its bounding box in the layer's space), without
    // making one; false for an empty cell, one outside the layer or one with no picture.
    bool getTileBoundsAt(const Vec2& tileCoordinate, Rect& bounds) const;
    bool getTileBoundsAt(int column, int row, Rect& bounds) const;
    // Empties the cell and removes its sprite, if one was fetched.
    void removeTileAt(const Vec2& tileCoordinate);
    // Puts a tile into the cell (gid 0 empties it); a fetched sprite is replaced.
    void setTileGID(std::uint32_t gid, const Vec2& tileCoordinate, std::uint8_t flags = 0);

    // Draws the cells near the view from a batch kept between frames. The batch is rebuilt
    // only when the view reaches another row or column of cells, a cell changes, the layer's
    // colour or opacity changes, or a fetched sprite takes over or gives back its cell.
    void draw(RenderContext& context, const AffineTransform& nodeToWorld) override;
    // How many cells the last rebuild looked at: those near the view, not the whole layer.
    std::size_t getCellsVisitedInLastDraw() const { return cellsVisited_; }
    // How often the kept batch has been rebuilt.
    std::size_t getBatchRebuilds() const { return batchRebuilds_; }

    TMXLayer() = default;
    bool init(std::shared_ptr<const TmxMap> map, std::size_t layerIndex);

  private:
    struct TileLook {
        Texture* texture = nullptr;
        Rect sourcePixels;  // y down in the texture
        Rect quad;          // points, layer space
    };
    // Cells [firstColumn, lastColumn] x [firstRow, lastRow] whose tiles could reach into
    // `view` (a rectangle in the layer's space); false when none can.
    struct CellWindow {
        int firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
        bool operator==(const CellWindow&) const = default;
    };
    // A cell's quad as drawn: corners in the layer's space, the tint already applied.
    struct KeptQuad {
        const Texture* texture = nullptr;
        Rect quad;
        Vertex corners[4];
    };
    CellWindow windowFor(const Rect& view) const;
    const TmxLayer& layer() const { return map_->layers[index_]; }
    bool cellIndex(const Vec2& tileCoordinate, std::size_t& index) const;
    // False when the tile has no picture to draw from.
    bool lookOf(std::size_t cellIndex, TileLook& look) const;
    // Null (once looked up) when the picture is missing.
    Texture* textureFor(const std::string& picture) const;
    void rebuildBatch(const CellWindow& window, const Color4B& tint);
    // Fetched sprites still in this layer: each one draws its cell instead of the layer.
    std::size_t fetchedSpritesDrawing() const;
    // What the quad lookOf finds for a cell of this tile adds to the cell's corner (the
    // tileset's offset, in points, y down) and its size; the same for every cell of the tile.
    struct TileShape {
        TmxCell cell;
        bool drawn = false;  // false: the tile has no picture
        float right = 0.0f, down = 0.0f, width = 0.0f, height = 0.0f;
    };
    const TileShape& shapeOf(std::size_t cellIndex) const;

    std::shared_ptr<const TmxMap> map_;
    std::size_t index_ = 0;
    // The live cells: the shared model's until the first removeTileAt / setTileGID, which
    // copies them into ownCells_ (most layers never change, and copying each was a good part
    // of building a map).
    const TmxCell* cells_ = nullptr;
    std::vector<TmxCell> ownCells_;
    // Fetched cells. Held here too, so that a sprite taken out of the layer by its user is
    // never reached through a dangling pointer; its cell is then drawn by the layer again.
    std::unordered_map<std::size_t, RefPtr<Sprite>> tileSprites_;
    mutable std::unordered_map<const std::string*, RefPtr<Texture>> textures_;
    // The shapes of the tiles met so far (a layer uses a few): walks over every cell would
    // otherwise look each one up again. Like textures_, they rely on the shared model never
    // changing.
    mutable std::vector<TileShape> shapes_;
    std::size_t cellsVisited_ = 0;
    // The batch of the cells near the view and what it was built for.
    std::vector<KeptQuad> kept_;
    CellWindow keptWindow_;
    Color4B keptTint_;
    std::size_t keptFetched_ = 0;
    bool keptStale_ = true;
    std::size_t batchRebuilds_ = 0;
    // How far any tile's quad reaches beyond its cell's lower-left corner, in points: tiles
    // larger than the cell and tile offsets (y up). Found once from the tilesets.
    float reachLeft_ = 0.0f, reachRight_ = 0.0f, reachDown_ = 0.0f, reachUp_ = 0.0f;
};

}  // namespace eng
