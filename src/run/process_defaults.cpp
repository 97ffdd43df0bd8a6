/*
 * Runs two setup calls: first the text types, then the writer defaults.
 */
#include "run/process_defaults.h"

#include "jwk/jwk_text_types.h"
#include "jww/jws_writer_defaults.h"

namespace morvane {

void SetUpProcessDefaults() {
    InitJwcTextTypes();
    SetJwsWriterDefaults(1, 1);
}

}  // namespace morvane
