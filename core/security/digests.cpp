// Digests and buffer protection over Crypto++; no library exception leaves this file.
#include "core/security/digests.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/hmac.h>
#include <cryptopp/misc.h>
#include <cryptopp/modes.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/files/file_path.h"
#include "core/streams/base64.h"
#include "platform/sys/code_page.h"
#include "platform/sys/files.h"

namespace {

std::unique_ptr<char[]> hex_of(const std::uint8_t* bytes, std::size_t length) {
    std::string digest;
    CryptoPP::SHA256 sha;
    CryptoPP::StringSource source(
        bytes, length, true,
        new CryptoPP::HashFilter(sha,
                                 new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest), true)));
    auto out = std::make_unique<char[]>(digest.size() + 1);
    std::memcpy(out.get(), digest.c_str(), digest.size() + 1);
    return out;
}

// Tag of the first `length` bytes of a block under a key.
void seal_tag(const std::uint8_t* block, std::size_t length, const std::uint8_t* key,
              std::uint8_t* tag) {
    const auto t = Pbkdf2HmacSha256Block(block, length, key, kSealKeySize);
    std::memcpy(tag, t.get(), kSealTagSize);
    CryptoPP::SecureWipeBuffer(t.get(), kSealTagSize + 1);
}

void ctr_crypt(const std::uint8_t* key, const std::uint8_t* iv, const std::uint8_t* in,
               std::uint8_t* out, std::size_t length) {
    if (length == 0) {
        return;
    }
    CryptoPP::CTR_Mode<CryptoPP::AES>::Encryption ctr;
    ctr.SetKeyWithIV(key, kSealKeySize, iv, kSealIvSize);
    ctr.ProcessData(out, in, length);
}

void hmac_tag(const std::uint8_t* block, std::size_t length, const std::uint8_t* key,
              std::uint8_t* tag) {
    CryptoPP::HMAC<CryptoPP::SHA256> hmac(key, kSealKeySize);
    hmac.CalculateDigest(tag, block, length);
}

}  // namespace

CQB_SecureByteBlock::~CQB_SecureByteBlock() {
    CryptoPP::SecureWipeBuffer(bytes_.data(), bytes_.size());
}

std::unique_ptr<std::uint8_t[]> Sha256OfBuffer(const void* bytes, std::uint32_t length) {
    auto out = std::make_unique<std::uint8_t[]>(CryptoPP::SHA256::DIGESTSIZE + 1);
    CryptoPP::SHA256().CalculateDigest(out.get(), static_cast<const CryptoPP::byte*>(bytes),
                                       bytes == nullptr ? 0 : length);
    return out;
}

std::unique_ptr<char[]> Sha256HexOfString(const char* text) {
    const char* t = text == nullptr ? "" : text;
    return hex_of(reinterpret_cast<const std::uint8_t*>(t), std::strlen(t));
}

std::unique_ptr<char[]> Sha256HexOfWideString(const wchar_t* text) {
    std::string utf8;
    if (text != nullptr) {
        tarnix::platform::wide_to_utf8(text, utf8);
    }
    return hex_of(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
}

std::unique_ptr<std::uint8_t[]> Pbkdf2HmacSha256Block(const void* password,
                                                      std::size_t password_length, const void* salt,
                                                      std::size_t salt_length) {
    // RFC 8018, one block: T = U1 ^ ... ^ Uc with U1 = HMAC(P, S || 1), Ui = HMAC(P, Ui-1).
    constexpr std::size_t kSize = CryptoPP::SHA256::DIGESTSIZE;
    CryptoPP::HMAC<CryptoPP::SHA256> hmac(static_cast<const CryptoPP::byte*>(password),
                                          password_length);
    CryptoPP::byte u[kSize];
    const CryptoPP::byte index[4] = {0, 0, 0, 1};
    hmac.Update(static_cast<const CryptoPP::byte*>(salt), salt_length);
    hmac.Update(index, sizeof index);
    hmac.Final(u);
    auto t = std::make_unique<std::uint8_t[]>(kSize + 1);
    std::memcpy(t.get(), u, kSize);
    for (std::uint32_t i = 2; i <= kSealTagIterations; ++i) {
        hmac.CalculateDigest(u, u, kSize);
        for (std::size_t k = 0; k < kSize; ++k) {
            t[k] ^= u[k];
        }
    }
    CryptoPP::SecureWipeBuffer(u, kSize);
    return t;
}

std::unique_ptr<std::uint8_t[]> DeriveKeyFromPassword(const char* password, const char* salt,
                                                      std::uint32_t iterations) {
    if (password == nullptr || salt == nullptr) {
        return nullptr;
    }
    try {
        auto key = std::make_unique<std::uint8_t[]>(kSealKeySize + 1);
        CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256> pbkdf2;
        pbkdf2.DeriveKey(key.get(), kSealKeySize, 0,
                         reinterpret_cast<const CryptoPP::byte*>(password), std::strlen(password),
                         reinterpret_cast<const CryptoPP::byte*>(salt), std::strlen(salt),
                         iterations, 0.0);
        return key;
    } catch (const CryptoPP::Exception&) {
        return nullptr;
    }
}

bool EncryptBufferWithMac(const std::uint8_t* key, const void* data, std::uint32_t length,
                          std::unique_ptr<std::uint8_t[]>& out, std::uint32_t* out_length) {
    if (key == nullptr || (data == nullptr && length != 0) || length > UINT32_MAX - kSealOverhead) {
        return false;
    }
    try {
        CryptoPP::SecByteBlock k(key, kSealKeySize);
        const std::size_t total = length + kSealOverhead;
        auto block = std::make_unique<std::uint8_t[]>(total);
        CryptoPP::AutoSeededRandomPool rng;
        rng.GenerateBlock(block.get(), kSealIvSize);
        ctr_crypt(k.data(), block.get(), static_cast<const std::uint8_t*>(data),
                  block.get() + kSealIvSize, length);
        seal_tag(block.get(), kSealIvSize + length, k.data(), block.get() + kSealIvSize + length);
        out = std::move(block);
        if (out_length != nullptr) {
            *out_length = static_cast<std::uint32_t>(total);
        }
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

std::unique_ptr<std::uint8_t[]> DecryptBufferWithMac(const void* block, std::size_t length,
                                                     const std::uint8_t* key, bool base64) {
    if (block == nullptr || length == 0 || key == nullptr) {
        return nullptr;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    CQB_Base64Buffer decoded;
    if (base64) {
        decoded.Decode(static_cast<const char*>(block), length);
        bytes = decoded.Data();
        length = decoded.Size();
    }
    if (length < kSealOverhead) {
        return nullptr;
    }
    try {
        const std::size_t data_length = length - kSealOverhead;
        std::uint8_t tag[kSealTagSize];
        seal_tag(bytes, kSealIvSize + data_length, key, tag);
        const bool match =
            CryptoPP::VerifyBufsEqual(tag, bytes + kSealIvSize + data_length, kSealTagSize);
        CryptoPP::SecureWipeBuffer(tag, kSealTagSize);
        if (!match) {
            return nullptr;
        }
        auto out = std::make_unique<std::uint8_t[]>(length);
        ctr_crypt(key, bytes, bytes + kSealIvSize, out.get(), data_length);
        return out;
    } catch (const CryptoPP::Exception&) {
        return nullptr;
    }
}

bool EncryptBufferWithHmac(const std::uint8_t* key, const void* data, std::size_t length,
                           std::vector<std::uint8_t>& out) {
    out.clear();
    if (key == nullptr || (data == nullptr && length != 0) ||
        length > SIZE_MAX - kSealOverhead) {
        return false;
    }
    try {
        std::vector<std::uint8_t> block(length + kSealOverhead);
        CryptoPP::AutoSeededRandomPool rng;
        rng.GenerateBlock(block.data(), kSealIvSize);
        ctr_crypt(key, block.data(), static_cast<const std::uint8_t*>(data),
                  block.data() + kSealIvSize, length);
        hmac_tag(block.data(), kSealIvSize + length, key, block.data() + kSealIvSize + length);
        out = std::move(block);
        return true;
    } catch (const CryptoPP::Exception&) {
        return false;
    }
}

bool DecryptBufferWithHmac(const void* block, std::size_t length, const std::uint8_t* key,
                           std::vector<std::uint8_t>& out) {
    out.clear();
    if (block == nullptr || key == nullptr || length < kSealOverhead) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    const std::size_t data_length = length - kSealOverhead;
    try {
        std::uint8_t tag[kSealTagSize];
        hmac_tag(bytes, kSealIvSize + data_length, key, tag);
        const bool match =
            CryptoPP::VerifyBufsEqual(tag, bytes + kSealIvSize + data_length, kSealTagSize);
        CryptoPP::SecureWipeBuffer(tag, kSealTagSize);
        if (!match) {
            return false;
        }
        out.resize(data_length);
        ctr_crypt(key, bytes, bytes + kSealIvSize, out.data(), data_length);
        return true;
    } catch (const CryptoPP::Exception&) {
        out.clear();
        return false;
    }
}

bool EncryptFileWithMac(const std::uint8_t* key, const CQB_FilePath& source,
                        const CQB_FilePath& target) {
    if (source.IsEmpty() || target.IsEmpty()) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!tarnix::platform::read_file(source.GetPathUtf8(), bytes, UINT32_MAX - kSealOverhead)) {
        return false;
    }
    std::vector<std::uint8_t> sealed;
    const bool ok = EncryptBufferWithHmac(key, bytes.data(), bytes.size(), sealed);
    CryptoPP::SecureWipeBuffer(bytes.data(), bytes.size());
    if (!ok) {
        return false;
    }
    // The sealed file is for the server alone: an earlier one of any mode is replaced.
    const int fd = ::open(target.GetPathUtf8().c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool written = ::fchmod(fd, 0600) == 0 &&
                   tarnix::platform::write_all(fd, sealed.data(), sealed.size());
    written = ::close(fd) == 0 && written;
    return written;
}

bool FillSystemRandom(std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::getrandom(bytes, size, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::unique_ptr<CQB_SecureByteBlock> RsaEncryptBuffer(const void* data, std::uint32_t length,
                                                      const CQB_RsaPublicKey& key) {
    if (data == nullptr && length != 0) {
        return nullptr;
    }
    try {
        CryptoPP::RSA::PublicKey public_key;
        public_key.Initialize(CryptoPP::Integer(key.modulus.data(), key.modulus.size()),
                              CryptoPP::Integer(key.exponent.data(), key.exponent.size()));
        CryptoPP::RSAES_OAEP_SHA_Encryptor encryptor(public_key);
        if (encryptor.FixedMaxPlaintextLength() == 0 ||
            length > encryptor.FixedMaxPlaintextLength()) {
            return nullptr;
        }
        auto out = std::make_unique<CQB_SecureByteBlock>(encryptor.CiphertextLength(length));
        CryptoPP::AutoSeededRandomPool rng;
        encryptor.Encrypt(rng, static_cast<const CryptoPP::byte*>(data), length, out->data());
        return out;
    } catch (const CryptoPP::Exception&) {
        return nullptr;
    }
}
