#pragma once
// Spoken turns read as the speaker meant them: hesitations, false starts and words taken back are blanked
// out in place (spaces of the same length, so every offset still points into the text as written).
#include "analysis/segmenter.hpp"
#include "common/date.hpp"

namespace tessaly::analysis {

// Blanks them in doc (text and lower alike); whether anything was blanked. Quotes are then to be cut from
// the text as written, which the caller keeps.
bool tidy_speech(Doc& doc, const Segmentation& seg, Date base);

}  // namespace tessaly::analysis
