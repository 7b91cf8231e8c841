/*
 * Copies a caption in a single pass, so a value that itself contains "{}" is inserted as it stands
 * and not filled again.
 */
#include "game/base/TextFill.h"

std::string FillIn(std::string_view caption, std::string_view value) {
    std::string out;
    out.reserve(caption.size() + value.size());
    for (size_t i = 0; i < caption.size();) {
        // compare stops at the caption's end, so a lone brace there is simply copied.
        if (caption.compare(i, 2, "{}") == 0) {
            out += value;
            i += 2;
        } else if (caption.compare(i, 3, "{0}") == 0) {
            out += value;
            i += 3;
        } else {
            out += caption[i++];
        }
    }
    return out;
}
