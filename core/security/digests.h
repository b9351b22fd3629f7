// SHA-256 digests, password-based keys, sealed blocks (AES-256-CTR with a PBKDF2 or an HMAC
// tag) and RSA.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CQB_FilePath;

// Iterations of the PBKDF2 tag that seals a block; sealing and opening must agree, and so must
// every peer that opens our blocks.
inline constexpr std::uint32_t kSealTagIterations = 1000;
inline constexpr std::size_t kSealIvSize = 16;
inline constexpr std::size_t kSealTagSize = 32;
// IV and tag around the ciphertext.
inline constexpr std::size_t kSealOverhead = kSealIvSize + kSealTagSize;
inline constexpr std::size_t kSealKeySize = 32;

// Bytes that are overwritten with zeros when they are freed.
class CQB_SecureByteBlock {
public:
    explicit CQB_SecureByteBlock(std::size_t size) : bytes_(size) {}
    ~CQB_SecureByteBlock();
    CQB_SecureByteBlock(const CQB_SecureByteBlock&) = delete;
    CQB_SecureByteBlock& operator=(const CQB_SecureByteBlock&) = delete;

    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// An RSA public key as big-endian unsigned bytes.
struct CQB_RsaPublicKey {
    std::vector<std::uint8_t> modulus;
    std::vector<std::uint8_t> exponent;
};

// The 32-byte digest followed by a zero byte.
std::unique_ptr<std::uint8_t[]> Sha256OfBuffer(const void* bytes, std::uint32_t length);
// 64 upper-case hexadecimal digits, zero-terminated; null text counts as empty.
std::unique_ptr<char[]> Sha256HexOfString(const char* text);
// The same over the UTF-8 form.
std::unique_ptr<char[]> Sha256HexOfWideString(const wchar_t* text);

// First 32-byte block of PBKDF2-HMAC-SHA256 with kSealTagIterations, then a zero byte.
std::unique_ptr<std::uint8_t[]> Pbkdf2HmacSha256Block(const void* password,
                                                      std::size_t password_length, const void* salt,
                                                      std::size_t salt_length);
// A 32-byte key (and a zero byte) from PBKDF2-HMAC-SHA256; null when the library refuses.
std::unique_ptr<std::uint8_t[]> DeriveKeyFromPassword(const char* password, const char* salt,
                                                      std::uint32_t iterations);

// Seals `length` bytes under a 32-byte key: IV, ciphertext, tag (length + 48 bytes).
bool EncryptBufferWithMac(const std::uint8_t* key, const void* data, std::uint32_t length,
                          std::unique_ptr<std::uint8_t[]>& out, std::uint32_t* out_length);
// Opens a sealed block (Base64 text of one when `base64`): the data followed by zero bytes, as
// long as the block. Null for a block shorter than 48 bytes, a wrong key or any damage.
std::unique_ptr<std::uint8_t[]> DecryptBufferWithMac(const void* block, std::size_t length,
                                                     const std::uint8_t* key, bool base64);
// Seals `length` bytes under a 32-byte key with an HMAC-SHA256 tag over the IV and the
// ciphertext: IV, ciphertext, tag (length + 48 bytes).
bool EncryptBufferWithHmac(const std::uint8_t* key, const void* data, std::size_t length,
                           std::vector<std::uint8_t>& out);
// Opens a block sealed by EncryptBufferWithHmac into `out` (length - 48 bytes); false, leaving
// `out` empty, for a block shorter than 48 bytes, a wrong key or any damage.
bool DecryptBufferWithHmac(const void* block, std::size_t length, const std::uint8_t* key,
                           std::vector<std::uint8_t>& out);
// Seals the whole source file with the HMAC tag into the target, written for the owner only
// (0600); false when any byte could not be read or written.
bool EncryptFileWithMac(const std::uint8_t* key, const CQB_FilePath& source,
                        const CQB_FilePath& target);

// Fills `size` bytes from the kernel's generator (getrandom); false when it refuses.
bool FillSystemRandom(std::uint8_t* bytes, std::size_t size);

// RSAES-OAEP with SHA-1; null when the data are too long for the key or the key is unusable.
std::unique_ptr<CQB_SecureByteBlock> RsaEncryptBuffer(const void* data, std::uint32_t length,
                                                      const CQB_RsaPublicKey& key);
