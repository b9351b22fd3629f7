// A cloud of points on whole units held as one bit per unit square, column by column, so a
// column's points can be walked in y order 64 at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tarnix::geometry {

class PointRaster {
public:
    PointRaster() = default;
    // An empty raster of the given size (non-positive sizes give none).
    PointRaster(int width, int height);
    // The points (x, y) whose byte, the first of the pixel at column x of row y, is 0; `stride`
    // bytes from one pixel to the next, `rowBytes` from one row to the next. Non-positive sizes
    // give an empty raster.
    static PointRaster OfZeroBytes(const std::uint8_t* rows, int width, int height, int stride,
                                   std::size_t rowBytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Column x's bits: bit y % 64 of word y / 64 is the point (x, y).
    const std::uint64_t* Column(int x) const {
        return words_.data() + static_cast<std::size_t>(x) * perColumn_;
    }
    std::size_t WordsPerColumn() const { return perColumn_; }
    bool Has(int x, int y) const { return (Column(x)[y / 64] >> (y % 64)) & 1; }
    void Set(int x, int y) {
        words_[static_cast<std::size_t>(x) * perColumn_ + static_cast<std::size_t>(y / 64)] |=
            std::uint64_t{1} << (y % 64);
    }
    void Clear(int x, int y) {
        words_[static_cast<std::size_t>(x) * perColumn_ + static_cast<std::size_t>(y / 64)] &=
            ~(std::uint64_t{1} << (y % 64));
    }
    std::size_t Count() const;

private:
    // Words grown by resize are left unset: the packing writes each one, so zeroing them first
    // would be a second pass over fresh memory.
    template <typename T>
    struct UnsetOnResize : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UnsetOnResize<U>;
        };
        template <typename U>
        void construct(U* p) {
            ::new (static_cast<void*>(p)) U;
        }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    struct Unset {};
    // A raster of the given (positive) size whose words are all still to be written.
    PointRaster(int width, int height, Unset);

    int width_ = 0;
    int height_ = 0;
    std::size_t perColumn_ = 0;
    std::vector<std::uint64_t, UnsetOnResize<std::uint64_t>> words_;
};

}  // namespace tarnix::geometry
