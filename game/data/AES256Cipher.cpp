/*
 * Encrypts text to Base64 and back through OpenSSL's EVP interface. AES_encrypt runs the cipher
 * and then encodes; AES_decrypt decodes, checks the length and then runs the cipher the other way.
 * Both directions share Run, which keeps no state between calls and reports failure as an empty
 * optional.
 */
#include "game/data/AES256Cipher.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/log/Log.h"

namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const unsigned char kZeroIv[16] = {};

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::optional<std::string> Run(bool encrypt, std::string_view input, std::string_view key) {
    // EVP_CipherInit_ex takes a bare pointer and reads 32 bytes from it, so a shorter key has to
    // be stopped here.
    if (key.size() != AES256Cipher::KEY_SIZE) {
        eng::Log::Error("AES256Cipher: the key must be {} bytes, it has {}", AES256Cipher::KEY_SIZE, key.size());
        return std::nullopt;
    }
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, kZeroIv, encrypt ? 1 : 0) != 1) return std::nullopt;
    // Padding adds 1 to 16 bytes, so 16 bytes of input encrypt to 32; the spare 32 leaves room for
    // that.
    std::string out(input.size() + 32, '\0');
    int len = 0, tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &len, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), dst + len, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(len + tail));
    return out;
}

}  // namespace

std::string AES256Cipher::Base64Encode(std::string_view bytes) {
    // The extra byte holds the terminating NUL that EVP_EncodeBlock writes: 16 bytes take 24
    // characters in a buffer of 25, trimmed below.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> AES256Cipher::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    for (size_t i = 0; i + pad < text.size(); ++i)
        if (!IsBase64Char(text[i])) return std::nullopt;
    std::string out(text.size() / 4 * 3 + 1, '\0');
    // For "TQ==" this returns 3 with pad at 2, which leaves one byte.
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the bytes the "=" padding stands for; drop them.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string AES256Cipher::AES_encrypt(std::string_view Input, std::string_view key) {
    const auto encrypted = Run(true, Input, key);
    return encrypted ? Base64Encode(*encrypted) : std::string();
}

std::optional<std::string> AES256Cipher::AES_decrypt(std::string_view Input, std::string_view key) {
    const auto bytes = Base64Decode(Input);
    // Even empty plain text encrypts to one 16-byte block, so a valid input is never empty and
    // always a whole number of blocks.
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
    return Run(false, *bytes, key);
}
