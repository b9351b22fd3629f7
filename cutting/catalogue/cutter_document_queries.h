// What documents ask of a cutter, answered by the cutter makers.
#pragma once

#include "document/doc/cutter_queries.h"

namespace tarnix::cutting {

// Handed to the document layer at start-up (document::set_cutter_queries).
tarnix::document::CutterQueries& maker_cutter_queries();

}  // namespace tarnix::cutting
