// Loading of SVG image pictures: data URIs, linked files within the SVG's folder, and decoding.
#include "formats/svg/svg_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/draw/image.h"
#include "core/streams/base64.h"
#include "imaging/codecs/gif_decoder.h"
#include "imaging/codecs/jpeg_codec.h"
#include "platform/sys/files.h"
#include "platform/sys/hex_digit.h"
#include "platform/sys/text_case.h"

namespace qbsvgparser {

namespace {

using tarnix::platform::real_path;

bool starts_with_nocase(const std::string& text, std::size_t at, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return at <= text.size() && text.size() - at >= n &&
           tarnix::platform::equal_ignoring_ascii_case(std::string_view(text).substr(at, n),
                                                       prefix);
}

std::string percent_decoded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            tarnix::platform::hex_digit_value(text[i + 1]) >= 0 &&
            tarnix::platform::hex_digit_value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(tarnix::platform::hex_digit_value(text[i + 1]) * 16 +
                                            tarnix::platform::hex_digit_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool size_allowed(std::uint64_t w, std::uint64_t h) {
    return w >= 1 && h >= 1 && w <= kSvgMaxImageSide && h <= kSvgMaxImageSide &&
           w * h <= kSvgMaxImagePixels;
}

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

// Any decoded depth into 32-bit R, G, B, A.
bool to_rgba(const CQB_Image& in, CQB_Image& out) {
    if (!in.pixels || !size_allowed(in.width, in.height)) {
        return false;
    }
    const std::size_t count = std::size_t(in.width) * in.height;
    const int bpp = in.bits_per_pixel / 8;
    if ((bpp != 3 && bpp != 4) || in.byte_size < count * bpp) {
        return false;
    }
    auto pixels = std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[count * 4]);
    if (!pixels) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = in.pixels.get() + i * bpp;
        std::uint8_t* d = pixels.get() + i * 4;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = bpp == 4 ? s[3] : 255;
    }
    out.FreePixels();
    out.width = in.width;
    out.height = in.height;
    out.bits_per_pixel = 32;
    out.byte_size = static_cast<std::uint32_t>(count * 4);
    out.pixels = std::move(pixels);
    out.resolution_x = in.resolution_x;
    out.resolution_y = in.resolution_y;
    return true;
}

// Reads a whole regular file of at most the bound. With `folder` (ending in "/") the file read
// must lie in it: a final link is not followed and the descriptor's own path is checked, so a
// link swapped in after the name was checked leads nowhere.
SvgImageStatus read_file(const std::string& path, const std::string& folder,
                         std::vector<std::uint8_t>& bytes) {
    // Non-blocking, so a named pipe planted in the folder cannot hang the import.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        return errno == ELOOP ? SvgImageStatus::kRefused : SvgImageStatus::kMissing;
    }
    if (!folder.empty()) {
        const std::string opened = real_path("/proc/self/fd/" + std::to_string(fd));
        if (opened.compare(0, folder.size(), folder) != 0) {
            ::close(fd);
            return SvgImageStatus::kRefused;
        }
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return SvgImageStatus::kMissing;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kSvgMaxImageFileBytes) {
        ::close(fd);
        return SvgImageStatus::kTooLarge;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return SvgImageStatus::kLoaded;
}

}  // namespace

SvgImageStatus DecodeSvgImageBytes(const std::uint8_t* data, std::size_t size, CQB_Image& image) {
    if (data == nullptr || size < 8) {
        return SvgImageStatus::kUndecodable;
    }
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(data, kPng, 8) == 0) {
        // The header's size is checked before anything is decoded.
        if (size >= 24 && !size_allowed(be32(data + 16), be32(data + 20))) {
            return SvgImageStatus::kTooLarge;
        }
        CQB_ImagePng png;
        png.requested_depth = 32;
        if (!DecodePngToImage(png, data, size)) {
            return SvgImageStatus::kUndecodable;
        }
        return to_rgba(png, image) ? SvgImageStatus::kLoaded : SvgImageStatus::kTooLarge;
    }
    if (data[0] == 0xFF && data[1] == 0xD8) {
        CQB_JpegHeader header;
        if (!ReadJpegHeader(data, size, header)) {
            return SvgImageStatus::kUndecodable;
        }
        if (!size_allowed(header.width, header.height)) {
            return SvgImageStatus::kTooLarge;
        }
        CQB_ImageJpg jpeg;
        jpeg.ink_cmyk = true;
        if (!DecodeJpegToImage(jpeg, data, size)) {
            return SvgImageStatus::kUndecodable;
        }
        return to_rgba(jpeg, image) ? SvgImageStatus::kLoaded : SvgImageStatus::kTooLarge;
    }
    if (std::memcmp(data, "GIF8", 4) == 0 && size >= 10) {
        const std::uint32_t w = data[6] | (std::uint32_t(data[7]) << 8);
        const std::uint32_t h = data[8] | (std::uint32_t(data[9]) << 8);
        if (!size_allowed(w, h)) {
            return SvgImageStatus::kTooLarge;
        }
        GifStream stream;
        OpenGifMemory(stream, data, size);
        CQB_Image gif;
        if (!DecodeGifStream(stream, gif)) {
            return SvgImageStatus::kUndecodable;
        }
        return to_rgba(gif, image) ? SvgImageStatus::kLoaded : SvgImageStatus::kTooLarge;
    }
    return SvgImageStatus::kUndecodable;
}

SvgImageStatus LoadSvgImage(const std::string& href, const SvgImageAccess& access,
                            CQB_Image& image) {
    if (href.empty()) {
        return SvgImageStatus::kNoHref;
    }
    if (starts_with_nocase(href, 0, "data:")) {
        std::size_t at = 5;
        if (starts_with_nocase(href, at, "image/")) {
            at += 6;
        } else if (starts_with_nocase(href, at, "img/")) {
            at += 4;
        } else {
            return SvgImageStatus::kUndecodable;
        }
        bool known = false;
        for (const char* media : {"jpeg;base64,", "jpg;base64,", "png;base64,", "gif;base64,"}) {
            if (!known && starts_with_nocase(href, at, media)) {
                at += std::strlen(media);
                known = true;
            }
        }
        if (!known) {
            return SvgImageStatus::kUndecodable;
        }
        if (href.size() - at > kSvgMaxDataUriBytes) {
            return SvgImageStatus::kTooLarge;
        }
        CQB_Base64Buffer buffer;
        if (!buffer.Decode(href.data() + at, href.size() - at) || buffer.Size() == 0) {
            return SvgImageStatus::kUndecodable;
        }
        return DecodeSvgImageBytes(buffer.Data(), buffer.Size(), image);
    }
    // Memory SVG (generators, previews) reads no file at all.
    if (access.folder.IsEmpty()) {
        return SvgImageStatus::kRefused;
    }
    std::string path = percent_decoded(href);
    if (starts_with_nocase(path, 0, "file:")) {
        // RFC 8089: file:///srv/a.png and file:/srv/a.png name /srv/a.png; only local hosts.
        path = path.substr(5);
        if (path.rfind("//", 0) == 0) {
            const std::size_t slash = path.find('/', 2);
            const std::string host = path.substr(2, slash == std::string::npos ? 0 : slash - 2);
            if (slash == std::string::npos || (!host.empty() && host != "localhost")) {
                return SvgImageStatus::kRefused;
            }
            path = path.substr(slash);
        }
        if (path.empty() || path[0] != '/') {
            return SvgImageStatus::kRefused;
        }
    }
    if (path.find('\0') != std::string::npos) {
        return SvgImageStatus::kRefused;
    }
    std::string folder = real_path(access.folder.GetPathUtf8());
    if (folder.empty()) {
        return SvgImageStatus::kRefused;
    }
    if (path[0] != '/') {
        path = folder + "/" + path;
    }
    // Links are followed before the folder test, so none leads out of it.
    const std::string target = real_path(path);
    if (target.empty()) {
        return SvgImageStatus::kMissing;
    }
    if (folder.back() != '/') {
        folder.push_back('/');
    }
    if (!access.allowOutside && target.compare(0, folder.size(), folder) != 0) {
        return SvgImageStatus::kRefused;
    }
    std::vector<std::uint8_t> bytes;
    const SvgImageStatus read = read_file(target, access.allowOutside ? "" : folder, bytes);
    if (read != SvgImageStatus::kLoaded) {
        return read;
    }
    return DecodeSvgImageBytes(bytes.data(), bytes.size(), image);
}

std::string SvgImageReport(const std::string& href, SvgImageStatus status) {
    std::string name = href.rfind("data:", 0) == 0 ? "an embedded image" : "the image \"" + href + "\"";
    if (name.size() > 300) {
        name = name.substr(0, 297) + "...";
    }
    switch (status) {
        case SvgImageStatus::kRefused:
            return "The SVG file links " + name +
                   " outside its folder or from text without a folder; it was not read.";
        case SvgImageStatus::kMissing:
            return "The SVG file links " + name + ", which could not be opened; it is left out.";
        case SvgImageStatus::kTooLarge:
            return "The SVG file holds " + name + " larger than can be imported; it is left out.";
        case SvgImageStatus::kUndecodable:
            return "The SVG file holds " + name +
                   " that is not a readable PNG, JPEG or GIF picture; it is left out.";
        default:
            return {};
    }
}

}  // namespace qbsvgparser
