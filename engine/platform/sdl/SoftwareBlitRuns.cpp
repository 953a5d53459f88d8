/*
 * Cuts each row of a picture into runs to skip, fill or blend, and draws part of a row from them.
 * A row is scanned when first asked for, and a run to blend gets its weighted texels when first
 * drawn; both results are kept and reused. Rows share one list of spans and one of weighted texels
 * and refer to them by index, which stays good when a list grows. The pixels must stay alive and
 * unchanged, or the kept results no longer match them.
 */
#include "engine/platform/sdl/SoftwareBlitRuns.h"

#include <algorithm>

namespace eng::sdl {

namespace {

constexpr std::uint32_t kAlphaShift = 24;

}  // namespace

TexelRuns::TexelRuns(const std::uint32_t* pixels, int pitch, int width, int height)
    : pixels_(pixels),
      pitch_(pitch),
      width_(width),
      rows_(static_cast<std::size_t>(std::max(height, 0))) {}

std::vector<TexelRuns::Run> TexelRuns::row(int y) {
    const Row& row = scanned(y);
    std::vector<Run> runs;
    for (std::uint32_t i = row.first; i < row.first + row.count; ++i)
        runs.push_back({spans_[i].start, spans_[i].length, spans_[i].kind, spans_[i].colour});
    return runs;
}

// Turns 40 transparent, 5 equal opaque, 3 translucent and 20 equal opaque texels into Skip 40,
// Blend 8 and Fill 20.
TexelRuns::Row& TexelRuns::scanned(int y) {
    // Shorter runs than this blend faster than they split.
    constexpr int kShortest = 16;
    Row& row = rows_[static_cast<std::size_t>(y)];
    if (row.scanned)
        return row;
    row.scanned = true;
    row.first = static_cast<std::uint32_t>(spans_.size());
    const std::uint32_t* texels = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
    for (int x = 0; x < width_;) {
        const std::uint32_t first = texels[x];
        const std::uint32_t a = first >> kAlphaShift;
        int end = x + 1;
        if (a == 0)
            while (end < width_ && (texels[end] >> kAlphaShift) == 0) ++end;
        else if (a == 255)
            while (end < width_ && texels[end] == first) ++end;
        Span span;
        span.start = x;
        span.length = end - x;
        if (span.length >= kShortest && (a == 0 || a == 255)) {
            span.kind = a == 0 ? Kind::Skip : Kind::Fill;
            span.colour = first;
        }
        // The size check keeps a row's first run from joining the last run of the row scanned
        // before it.
        if (spans_.size() > row.first && spans_.back().kind == Kind::Blend &&
            span.kind == Kind::Blend)
            spans_.back().length += span.length;
        else
            spans_.push_back(span);
        x = end;
    }
    row.count = static_cast<std::uint32_t>(spans_.size()) - row.first;
    return row;
}

// Weights the whole run, not just the part being drawn, so that later calls with other bounds can
// use it.
void TexelRuns::weigh(int y, Span& span) {
    span.blended = true;
    span.weighted = static_cast<std::uint32_t>(weighted_.size());
    span.translucent = true;
    const std::uint32_t* texels = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + span.start;
    for (int x = 0; x < span.length; ++x) {
        const std::uint32_t a = texels[x] >> kAlphaShift;
        span.translucent = span.translucent && a != 0 && a != 255;
        weighted_.push_back(weightedTexel(texels[x]));
    }
}

void TexelRuns::blendRow(int y, int from, int to, std::uint32_t* out, BlendPath path) {
    Row& row = scanned(y);
    // Taken after scanned, which may move the list; weigh grows only the list of weighted texels.
    Span* const spans = spans_.data() + row.first;
    const std::uint32_t count = row.count;
    // An atlas row holds the runs of every picture beside this one: start at the one that
    // holds `from`.
    auto holdsFrom = [spans, count, from](std::uint32_t i) {
        return i < count && spans[i].start <= from && (i + 1 == count || spans[i + 1].start > from);
    };
    if (!holdsFrom(row.lastStart)) {
        // Finds the first run that starts past `from` and steps back one: starts of 0, 40 and 48
        // with from = 45 give index 1.
        const Span* after = std::upper_bound(
            spans, spans + count, from, [](int x, const Span& span) { return x < span.start; });
        row.lastStart = after == spans ? 0 : static_cast<std::uint32_t>(after - spans - 1);
    }
    for (std::uint32_t i = row.lastStart; i < count; ++i) {
        Span& span = spans[i];
        if (span.start >= to)
            break;
        const int begin = std::max(span.start, from);
        const int end = std::min(span.start + span.length, to);
        if (begin >= end || span.kind == Kind::Skip)
            continue;
        std::uint32_t* at = out + (begin - from);
        if (span.kind == Kind::Fill) {
            fillRow(at, end - begin, span.colour, path);
            continue;
        }
        if (!span.blended)
            weigh(y, span);
        // Worked out after weigh, since adding texels may move the buffer.
        const std::uint32_t* texels = weighted_.data() + span.weighted + (begin - span.start);
        if (span.translucent)
            blendTranslucentRow(texels, at, end - begin, path);
        else
            blendWeightedRow(texels, at, end - begin, path);
    }
}

}  // namespace eng::sdl
