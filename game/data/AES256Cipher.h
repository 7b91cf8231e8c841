#pragma once
#include <optional>
#include <string>
#include <string_view>

/// AES-256-CBC with PKCS#7 padding and a zero IV, as Base64 text: the same
/// record and key always give the same text, so saves compare byte for byte.
class AES256Cipher {
public:
    /// Base64 of the encrypted UTF-8 bytes; empty if the key is not 32 bytes.
    static std::string AES_encrypt(std::string_view Input, std::string_view key);
    /// The plain text, or nothing when the input is not Base64, the key is
    /// wrong or the text is damaged (the padding check catches both).
    static std::optional<std::string> AES_decrypt(std::string_view Input, std::string_view key);

    static constexpr size_t KEY_SIZE = 32;

    static std::string Base64Encode(std::string_view bytes);
    /// Standard alphabet, "=" padding required; anything else is refused.
    static std::optional<std::string> Base64Decode(std::string_view text);
};
