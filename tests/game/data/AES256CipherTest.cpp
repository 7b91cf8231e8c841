/*
 * Pins the stored text format: AES-256-CBC with PKCS#7 padding, written as base64. Fixed reference
 * texts are checked in both directions, so a change to key handling, padding or encoding shows up
 * even if encrypting and decrypting still agree with each other. Decrypting reports failure as
 * nullopt, while encrypting reports it as an empty string.
 */
#include <gtest/gtest.h>

#include "game/data/AES256Cipher.h"

namespace {
// 32 characters of one byte each, which makes the 256 bits the cipher needs.
const std::string kDefaultKey = "Rq7mZx2Lp9Wv#Tb4Ny8Kd3Hc6Fs1Gj5!";
}

TEST(AES256Cipher, MatchesAes256CbcWithZeroIvAndPkcs7) {
    // Reference texts made with the openssl command line tool (aes-256-cbc, zero IV).
    struct Case {
        const char* plain;
        const char* stored;
    };
    const Case cases[] = {
        {"", "L4ZnEtBnt7dDtXP5i11xqA=="},
        {R"({"playStage":0,"lastClearStage":0,"gold":0,"allClear":0})",
         "l1NwWYj9cz0DLRZ8cxEzeDsa1puoEauku7ql/PIxA3oNzEjUdlB3z9rzE7eaZQYItuUM+jeHFtqVbYOLiFkJ7A=="},
        {R"({"lastVisitorId":0,"mainObjectList":[],"subObjectList":[],"visitorList":[]})",
         "ALjJ5G/e4b4c/isKfsc1Ja7BGqI6epmBmG1B1OOFTMXqKzwI7BVgZxs/UFeoB2SpBEk4d/rOQocyqkU1V/"
         "mew0utbO4QAdZrjJ70k5ZYgrM="},
    };
    // As a size example, the 56-byte JSON is padded to 64 bytes, which become 88 base64
    // characters.
    for (const auto& c : cases) {
        EXPECT_EQ(AES256Cipher::AES_encrypt(c.plain, kDefaultKey), c.stored);
        EXPECT_EQ(AES256Cipher::AES_decrypt(c.stored, kDefaultKey), std::optional<std::string>(c.plain));
    }
}

TEST(AES256Cipher, TheSameTextAlwaysEncryptsTheSameWay) {
    const std::string text = "{\"gold\":120,\"name\":\"\xEA\xB0\x80\"}";
    EXPECT_EQ(AES256Cipher::AES_encrypt(text, kDefaultKey), AES256Cipher::AES_encrypt(text, kDefaultKey));
    EXPECT_EQ(AES256Cipher::AES_decrypt(AES256Cipher::AES_encrypt(text, kDefaultKey), kDefaultKey), text);
}

TEST(AES256Cipher, RefusesWhatItCannotRead) {
    const std::string stored = AES256Cipher::AES_encrypt("{\"gold\":1}", kDefaultKey);
    const std::string otherKey = "0123456789abcdef0123456789abcdef";
    // "QUJD" is valid base64 but decodes to 3 bytes, not a whole 16-byte block. Cutting 4
    // characters from the 24 stored ones leaves 15 bytes, which fails for the same reason.
    for (const std::string& bad : {std::string("not base64!"), std::string("QUJD"), stored.substr(0, stored.size() - 4),
                                   std::string("%%%%"), std::string("")})
        EXPECT_EQ(AES256Cipher::AES_decrypt(bad, kDefaultKey), std::nullopt) << bad;
    // A wrong key fails the padding check (or, rarely, gives other bytes; never the text).
    EXPECT_NE(AES256Cipher::AES_decrypt(stored, otherKey), std::optional<std::string>("{\"gold\":1}"));
    EXPECT_EQ(AES256Cipher::AES_encrypt("x", "short"), "");
}

TEST(AES256Cipher, Base64IsStandardWithPadding) {
    EXPECT_EQ(AES256Cipher::Base64Encode("a"), "YQ==");
    EXPECT_EQ(AES256Cipher::Base64Encode("ab"), "YWI=");
    EXPECT_EQ(AES256Cipher::Base64Encode("abc"), "YWJj");
    EXPECT_EQ(AES256Cipher::Base64Decode("YQ=="), "a");
    EXPECT_EQ(AES256Cipher::Base64Decode("YWI="), "ab");
    // Decoding is strict: missing padding, an equals sign in the middle and a line break inside
    // the text are each refused, not skipped.
    EXPECT_EQ(AES256Cipher::Base64Decode("YQ"), std::nullopt);
    EXPECT_EQ(AES256Cipher::Base64Decode("Y=Q="), std::nullopt);
    EXPECT_EQ(AES256Cipher::Base64Decode("YW\nI="), std::nullopt);
}
