/*
 * Checks and counts UTF-8 text byte by byte, without decoding code points. IsUtf8 establishes the
 * well-formedness that Utf8Length relies on for a true count.
 */
#include "settings/utf8_text.h"

namespace zek::settings {
namespace {

// Continuation bytes have the form 10xxxxxx, so the top two bits decide.
constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;  // the allowed range of the second byte
        unsigned char high = 0xBF;
        // The lead byte gives the sequence length and, for four leads, a narrower range for the
        // second byte. C0 and C1 are left out because they could only start overlong forms. For E2
        // 82 AC the length is 3 and both later bytes pass; E0 82 AC fails, as 82 is below A0.
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // Catches a sequence cut off by the end of the text before the loop reads past it.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (!IsContinuation(byte) || (k == 1 && (byte < low || byte > high))) return false;
        }
        i += length;
    }
    return true;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Each character has exactly one byte that is no continuation, so counting those counts
        // characters: "Oś" is three bytes and gives 2.
        if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

}  // namespace zek::settings
