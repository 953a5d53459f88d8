#include "engine/platform/sdl/SoftwareBlitRuns.h"

#include <algorithm>

namespace eng::sdl {

namespace {

constexpr std::uint32_t kAlphaShift = 24;
constexpr std::size_t kNotWeighted = static_cast<std::size_t>(-1);

}  // namespace

TexelRuns::TexelRuns(const std::uint32_t* pixels, int pitch, int width, int height)
    : pixels_(pixels),
      pitch_(pitch),
      width_(width),
      rows_(static_cast<std::size_t>(std::max(height, 0))) {}

const std::vector<TexelRuns::Run>& TexelRuns::row(int y) {
    return scanned(y).runs;
}

TexelRuns::Row& TexelRuns::scanned(int y) {
    // Shorter runs than this blend faster than they split.
    constexpr int kShortest = 16;
    Row& row = rows_[static_cast<std::size_t>(y)];
    if (row.scanned)
        return row;
    row.scanned = true;
    std::vector<Run>& runs = row.runs;
    const std::uint32_t* texels = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
    auto add = [&runs](const Run& run) {
        if (!runs.empty() && runs.back().kind == Kind::Blend && run.kind == Kind::Blend)
            runs.back().length += run.length;
        else
            runs.push_back(run);
    };
    for (int x = 0; x < width_;) {
        const std::uint32_t first = texels[x];
        const std::uint32_t a = first >> kAlphaShift;
        int end = x + 1;
        if (a == 0)
            while (end < width_ && (texels[end] >> kAlphaShift) == 0) ++end;
        else if (a == 255)
            while (end < width_ && texels[end] == first) ++end;
        Run run{x, end - x, Kind::Blend, 0};
        if (run.length >= kShortest && (a == 0 || a == 255)) {
            run.kind = a == 0 ? Kind::Skip : Kind::Fill;
            run.colour = first;
        }
        add(run);
        x = end;
    }
    row.weighted.assign(runs.size(), Weighted{kNotWeighted, false});
    return row;
}

void TexelRuns::blendRow(int y, int from, int to, std::uint32_t* out, BlendPath path) {
    Row& row = scanned(y);
    // An atlas row holds the runs of every picture beside this one: start at the run that
    // holds `from`.
    const std::vector<Run>& runs = row.runs;
    auto holdsFrom = [&runs, from](std::size_t i) {
        return i < runs.size() && runs[i].start <= from &&
               (i + 1 == runs.size() || runs[i + 1].start > from);
    };
    if (!holdsFrom(row.firstRun)) {
        const auto after = std::upper_bound(runs.begin(), runs.end(), from,
                                            [](int x, const Run& run) { return x < run.start; });
        row.firstRun =
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - runs.begin() - 1, 0));
    }
    for (std::size_t i = row.firstRun; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (run.start >= to)
            break;
        const int begin = std::max(run.start, from);
        const int end = std::min(run.start + run.length, to);
        if (begin >= end || run.kind == Kind::Skip)
            continue;
        if (run.kind == Kind::Fill) {
            fillRow(out + (begin - from), end - begin, run.colour, path);
            continue;
        }
        Weighted& weighted = row.weighted[i];
        if (weighted.offset == kNotWeighted) {
            weighted = {weighted_.size(), true};
            const std::uint32_t* texels =
                pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + run.start;
            for (int x = 0; x < run.length; ++x) {
                const std::uint32_t a = texels[x] >> kAlphaShift;
                weighted.translucent = weighted.translucent && a != 0 && a != 255;
                weighted_.push_back(weightedTexel(texels[x]));
            }
        }
        const std::uint32_t* texels = weighted_.data() + weighted.offset + (begin - run.start);
        if (weighted.translucent)
            blendTranslucentRow(texels, out + (begin - from), end - begin, path);
        else
            blendWeightedRow(texels, out + (begin - from), end - begin, path);
    }
}

}  // namespace eng::sdl
