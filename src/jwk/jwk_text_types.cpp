/*
 * Fills a shared ten-row table of text types at run time, so InitJwcTextTypes must run before
 * anything reads it.
 */
#include "jwk/jwk_text_types.h"

namespace morvane {

std::array<JwkTextType, 10> JwcTextTypes{};

void InitJwcTextTypes() {
    // Assigns the whole array, so a repeat call discards any changes made to the rows.
    JwcTextTypes = {{
        {1, 2, 2, 0},
        {1, 2.5, 2.5, 0.5},
        {2, 3, 3, 0.5},
        {2, 4, 4, 0.5},
        {3, 5, 5, 1},
        {3, 6, 6, 1},
        {4, 7, 7, 1},
        {4, 8, 8, 1},
        {5, 9, 9, 1},
        {5, 10, 10, 1},
    }};
}

}  // namespace morvane
