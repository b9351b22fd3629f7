// Tests of digests, password keys, sealed blocks and RSA encryption.
#include "core/security/digests.h"

#include <cryptopp/aes.h>
#include <cryptopp/hmac.h>
#include <cryptopp/modes.h>
#include <cryptopp/osrng.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/rsa.h>
#include <cryptopp/sha.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/files/file_path.h"
#include "core/streams/base64.h"
#include "tests/support/temp_folder.h"

namespace {

using tarnix::test::TempFolder;

std::string hex(const std::uint8_t* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

const std::uint8_t kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

TEST(Digests, Sha256) {
    const auto empty = Sha256HexOfString("");
    EXPECT_STREQ(empty.get(), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
    EXPECT_STREQ(Sha256HexOfString(nullptr).get(), empty.get());
    EXPECT_STREQ(Sha256HexOfString("abc").get(),
                 "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_STREQ(Sha256HexOfWideString(L"abc").get(), Sha256HexOfString("abc").get());
    EXPECT_STREQ(Sha256HexOfWideString(nullptr).get(), empty.get());
    // U+00E9 hashes as its UTF-8 bytes.
    EXPECT_STREQ(Sha256HexOfWideString(L"\u00e9").get(), Sha256HexOfString("\xc3\xa9").get());
    const auto digest = Sha256OfBuffer("abc", 3);
    EXPECT_EQ(hex(digest.get(), 32),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(digest[32], 0);
}

TEST(Digests, DeriveKeyFromPasswordKnownAnswers) {
    struct Case {
        const char* password;
        const char* salt;
        std::uint32_t iterations;
        const char* key;
    };
    const Case cases[] = {
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096,
         "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
    };
    for (const Case& c : cases) {
        const auto key = DeriveKeyFromPassword(c.password, c.salt, c.iterations);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(hex(key.get(), 32), c.key);
        EXPECT_EQ(key[32], 0);
    }
    EXPECT_EQ(DeriveKeyFromPassword(nullptr, "salt", 1), nullptr);
}

TEST(Digests, TagBlockIsPbkdf2AtTheTagCount) {
    const std::string password = "a block of ciphertext, longer than the 64-byte HMAC block size!!";
    const auto tag = Pbkdf2HmacSha256Block(password.data(), password.size(), kKey, sizeof kKey);
    std::uint8_t expected[32];
    CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA256>().DeriveKey(
        expected, sizeof expected, 0, reinterpret_cast<const CryptoPP::byte*>(password.data()),
        password.size(), kKey, sizeof kKey, kSealTagIterations, 0.0);
    EXPECT_EQ(hex(tag.get(), 32), hex(expected, 32));
    EXPECT_EQ(tag[32], 0);
}

TEST(SealedBlock, EmptyDataAndEveryFlippedByte) {
    std::unique_ptr<std::uint8_t[]> block;
    std::uint32_t length = 0;
    ASSERT_TRUE(EncryptBufferWithMac(kKey, nullptr, 0, block, &length));
    EXPECT_EQ(length, 48u);
    const auto opened = DecryptBufferWithMac(block.get(), length, kKey, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(opened.get(), opened.get() + 48),
              std::vector<std::uint8_t>(48, 0));
    for (std::uint32_t i = 0; i < length; ++i) {
        block[i] ^= 0x01;
        EXPECT_EQ(DecryptBufferWithMac(block.get(), length, kKey, false), nullptr) << i;
        block[i] ^= 0x01;
    }
}

TEST(SealedBlock, RoundTripAndDamage) {
    const std::string text = "account token 0123456789";
    std::unique_ptr<std::uint8_t[]> a;
    std::unique_ptr<std::uint8_t[]> b;
    std::uint32_t la = 0;
    std::uint32_t lb = 0;
    ASSERT_TRUE(EncryptBufferWithMac(kKey, text.data(), text.size(), a, &la));
    ASSERT_TRUE(EncryptBufferWithMac(kKey, text.data(), text.size(), b, &lb));
    ASSERT_EQ(la, text.size() + 48);
    EXPECT_NE(std::memcmp(a.get(), b.get(), la), 0);
    for (const auto* block : {&a, &b}) {
        const auto opened = DecryptBufferWithMac(block->get(), la, kKey, false);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(opened.get())), text);
    }
    // Ciphertext flipped at every byte, a wrong key, a short or truncated block.
    for (std::uint32_t i = 0; i < la; ++i) {
        a[i] ^= 0x80;
        EXPECT_EQ(DecryptBufferWithMac(a.get(), la, kKey, false), nullptr) << i;
        a[i] ^= 0x80;
    }
    std::uint8_t other[32] = {};
    EXPECT_EQ(DecryptBufferWithMac(a.get(), la, other, false), nullptr);
    EXPECT_EQ(DecryptBufferWithMac(a.get(), la - 1, kKey, false), nullptr);
    EXPECT_EQ(DecryptBufferWithMac(a.get(), 47, kKey, false), nullptr);
    EXPECT_EQ(DecryptBufferWithMac(a.get(), 1, kKey, false), nullptr);
    EXPECT_EQ(DecryptBufferWithMac(a.get(), 0, kKey, false), nullptr);

    CQB_Base64Buffer encoded;
    encoded.Encode(a.get(), la);
    const auto opened = DecryptBufferWithMac(encoded.Data(), encoded.Size(), kKey, true);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(opened.get())), text);
    // Base64 of fewer than 48 bytes.
    EXPECT_EQ(DecryptBufferWithMac("YWJj", 4, kKey, true), nullptr);
}

TEST(SealedBlock, Files) {
    TempFolder tmp;
    tmp.write("plain.bin", "file contents");
    tmp.write("empty.bin", "");
    const CQB_FilePath target(tmp.wat("sealed.bin"));
    ASSERT_TRUE(EncryptFileWithMac(kKey, CQB_FilePath(tmp.wat("plain.bin")), target));
    std::string sealed = tmp.read("sealed.bin");
    ASSERT_EQ(sealed.size(), 13u + 48u);
    // The file carries the HMAC tag, not the PBKDF2 one, and only its owner may read it.
    std::vector<std::uint8_t> opened;
    ASSERT_TRUE(DecryptBufferWithHmac(sealed.data(), sealed.size(), kKey, opened));
    EXPECT_EQ(std::string(opened.begin(), opened.end()), "file contents");
    EXPECT_EQ(DecryptBufferWithMac(sealed.data(), sealed.size(), kKey, false), nullptr);
    struct stat sealed_stat {};
    ASSERT_EQ(::stat(tmp.at("sealed.bin").c_str(), &sealed_stat), 0);
    EXPECT_EQ(sealed_stat.st_mode & 0777, 0600u);
    // An earlier file of a wider mode is narrowed.
    ::chmod(tmp.at("sealed.bin").c_str(), 0644);
    ASSERT_TRUE(EncryptFileWithMac(kKey, CQB_FilePath(tmp.wat("plain.bin")), target));
    ASSERT_EQ(::stat(tmp.at("sealed.bin").c_str(), &sealed_stat), 0);
    EXPECT_EQ(sealed_stat.st_mode & 0777, 0600u);

    EXPECT_TRUE(EncryptFileWithMac(kKey, CQB_FilePath(tmp.wat("empty.bin")), target));
    EXPECT_EQ(tmp.read("sealed.bin").size(), 48u);
    EXPECT_FALSE(EncryptFileWithMac(kKey, CQB_FilePath(tmp.wat("missing.bin")), target));
    EXPECT_FALSE(EncryptFileWithMac(kKey, CQB_FilePath(L""), target));
    // A target that cannot be written is a failure.
    tmp.mkdir("dir");
    EXPECT_FALSE(
        EncryptFileWithMac(kKey, CQB_FilePath(tmp.wat("plain.bin")), CQB_FilePath(tmp.wat("dir"))));
}

// The HMAC-tagged block: IV, AES-256-CTR ciphertext, HMAC-SHA256 over both, checked against the
// library's own primitives.
TEST(HmacSealedBlock, LayoutRoundTripAndDamage) {
    const std::string text = "<xml><pages current=\"0\" /></xml>";
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(EncryptBufferWithHmac(kKey, text.data(), text.size(), block));
    ASSERT_EQ(block.size(), text.size() + 48);
    std::uint8_t tag[32];
    CryptoPP::HMAC<CryptoPP::SHA256>(kKey, 32).CalculateDigest(tag, block.data(),
                                                               16 + text.size());
    EXPECT_EQ(hex(tag, 32), hex(block.data() + 16 + text.size(), 32));
    std::string plain(text.size(), '\0');
    CryptoPP::CTR_Mode<CryptoPP::AES>::Decryption ctr;
    ctr.SetKeyWithIV(kKey, 32, block.data(), 16);
    ctr.ProcessData(reinterpret_cast<CryptoPP::byte*>(plain.data()), block.data() + 16,
                    text.size());
    EXPECT_EQ(plain, text);

    std::vector<std::uint8_t> opened;
    ASSERT_TRUE(DecryptBufferWithHmac(block.data(), block.size(), kKey, opened));
    EXPECT_EQ(std::string(opened.begin(), opened.end()), text);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] ^= 0x04;
        EXPECT_FALSE(DecryptBufferWithHmac(block.data(), block.size(), kKey, opened)) << i;
        EXPECT_TRUE(opened.empty()) << i;
        block[i] ^= 0x04;
    }
    std::uint8_t other[32] = {};
    EXPECT_FALSE(DecryptBufferWithHmac(block.data(), block.size(), other, opened));
    // The PBKDF2-tagged opening does not take this block, nor this one that block.
    EXPECT_EQ(DecryptBufferWithMac(block.data(), block.size(), kKey, false), nullptr);
    for (const std::size_t length : {block.size() - 1, std::size_t{47}, std::size_t{0}}) {
        EXPECT_FALSE(DecryptBufferWithHmac(block.data(), length, kKey, opened)) << length;
    }
    std::vector<std::uint8_t> empty;
    ASSERT_TRUE(EncryptBufferWithHmac(kKey, nullptr, 0, empty));
    ASSERT_EQ(empty.size(), 48u);
    ASSERT_TRUE(DecryptBufferWithHmac(empty.data(), empty.size(), kKey, opened));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(EncryptBufferWithHmac(nullptr, text.data(), text.size(), block));
}

TEST(Rsa, OaepWith2048BitKey) {
    CryptoPP::AutoSeededRandomPool rng;
    CryptoPP::InvertibleRSAFunction params;
    params.GenerateRandomWithKeySize(rng, 2048);
    CQB_RsaPublicKey key;
    key.modulus.resize(params.GetModulus().MinEncodedSize());
    params.GetModulus().Encode(key.modulus.data(), key.modulus.size());
    key.exponent.resize(params.GetPublicExponent().MinEncodedSize());
    params.GetPublicExponent().Encode(key.exponent.data(), key.exponent.size());

    const std::string secret(214, 's');
    const auto block = RsaEncryptBuffer(secret.data(), secret.size(), key);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->size(), 256u);
    CryptoPP::RSAES_OAEP_SHA_Decryptor decryptor(CryptoPP::RSA::PrivateKey{params});
    std::string plain(decryptor.MaxPlaintextLength(block->size()), '\0');
    const auto result = decryptor.Decrypt(rng, block->data(), block->size(),
                                          reinterpret_cast<CryptoPP::byte*>(plain.data()));
    ASSERT_TRUE(result.isValidCoding);
    plain.resize(result.messageLength);
    EXPECT_EQ(plain, secret);

    EXPECT_EQ(RsaEncryptBuffer(secret.data(), 215, key), nullptr);
    EXPECT_EQ(RsaEncryptBuffer(secret.data(), 10, CQB_RsaPublicKey{}), nullptr);
}

}  // namespace
