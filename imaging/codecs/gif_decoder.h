// The GIF decoder: every image of a GIF87a or GIF89a file painted onto one canvas of its logical
// screen, turned into one 32-bit RGBA picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class CQB_FilePath;
class CQB_Image;

// The LZW decoder's tables and input position within the current image.
struct GifLzwState {
    static constexpr std::uint16_t kNoCode = 4098;
    static constexpr int kTableSize = 4096;

    int minimum_code_size = 0;
    int clear_code = 0;
    int end_code = 0;
    int next_free_code = 0;
    int code_width = 0;
    int code_width_limit = 0;
    int previous_code = -1;
    std::uint64_t pixels_left = 0;
    std::uint32_t bit_buffer = 0;
    int bit_count = 0;
    std::uint8_t block[256] = {};
    int block_length = 0;
    int block_position = 0;
    std::vector<std::uint8_t> stack;
    std::uint16_t prefix[kTableSize] = {};
    std::uint8_t suffix[kTableSize] = {};
};

// The decoder's state: set up with an input, used for one decode or probe, left closed.
struct GifStream {
    enum Error : int {
        kNone = 0,
        kOpenFailed = 1,
        kDataEnded = 2,  // the data ended early or a read failed
        kNotGif = 3,     // not a GIF file, an unknown record, or a bad descriptor
        kOutOfMemory = 4,
        kTooLarge = 5,  // the screen or an image is larger than the file's data can fill
    };

    std::FILE* file = nullptr;
    // Used when there is no file; the caller owns the block.
    const std::uint8_t* memory = nullptr;
    std::size_t memory_size = 0;
    std::size_t memory_position = 0;

    int error = kNone;
    std::uint32_t screen_width = 0;
    std::uint32_t screen_height = 0;
    int output_depth = 32;
    int background_index = 0;
    int transparent_index = -1;
    // R, G, B a entry; the map chosen when the trailer is reached.
    std::vector<std::uint8_t> colour_map;
    GifLzwState lzw;
};

// Set up the input and reset the error and transparent index. A file that does not open sets
// error 1 and answers false.
bool OpenGifFile(GifStream& stream, const CQB_FilePath& path);
void OpenGifMemory(GifStream& stream, const std::uint8_t* data, std::size_t size);

// True when the file was decoded: the image then holds screen width x screen height RGBA pixels
// (alpha 0 at the transparent index). On failure the image is left as it was and the error code
// says why (a picture outside the logical screen fails without a code). The input is closed in
// every case.
bool DecodeGifStream(GifStream& stream, CQB_Image& image);
// True when the file opens, starts with "GIF" and has a readable logical screen descriptor.
bool ProbeGifFile(GifStream& stream, const CQB_FilePath& path);
// Closes the file if one is open and forgets the memory block.
void CloseGifStream(GifStream& stream);
// Count bytes from the file, or from the memory block only when all of them are there (else
// none); the number delivered.
std::size_t ReadGifStreamBytes(GifStream& stream, void* destination, std::size_t count);
// Fills the image from the canvas of colour indices (width x height bytes) through the colour map
// in use; an index past the map takes its last colour. False when memory runs out.
bool GifScreenToImage(GifStream& stream, const std::uint8_t* screen, std::uint32_t width,
                      std::uint32_t height, CQB_Image& image);
