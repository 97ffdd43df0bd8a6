#pragma once
// The process-wide values set once at start-up, before any run, by every front end: the default
// DOS Jw_cad text types and the writer's default pen style and colour (both 1).
namespace morvane {

void SetUpProcessDefaults();

}  // namespace morvane
