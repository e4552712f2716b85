#pragma once
// Spoken turns read as the speaker meant them: hesitations, false starts and words taken back are blanked
// out in place (spaces of the same length, so every offset still points into the text as written).
#include <string>

#include "analysis/segmenter.hpp"
#include "common/date.hpp"

namespace tessaly::analysis {

// Blanks them in doc (text and lower alike). Quotes are then to be cut from the text as written: written
// receives it before anything is blanked, and stays empty when nothing is (most written minutes), so that the
// text is not copied for nothing.
void tidy_speech(Doc& doc, const Segmentation& seg, Date base, std::u32string& written);

}  // namespace tessaly::analysis
