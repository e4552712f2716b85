#pragma once
// Who speaks under a generic label in English speech, from the names the turns say to each other: a name
// spoken to ("Raj get the engineer in", "as well Moira the card reader…", "Sister Blake can you…") is the
// one who answers next; a name greeted or thanked at the start of a reply ("morning Ruth", "thanks Sam") is
// the one who spoke before; "I'm Dr Aisha Karim", "its Priya from crew control" name the speaker.
#include <string>

#include "analysis/roster.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// The name said to someone in an English turn's words, as written ("T. Szymanski", "Sister Blake"); empty
// when none.
std::u32string english_name_spoken_to(const Doc& doc, Span body);

// The name a reply greets or thanks as it opens ("morning Ruth", "cheers Tom"); empty when none.
std::u32string english_name_greeted(const Doc& doc, Span body);

// The name a speaker gives themselves ("I'm Dr Aisha Karim" → "Aisha Karim", "this is Grace"); empty when
// none.
std::u32string english_own_name(const Doc& doc, Span body);

// Names the generic labels of a meeting by the three readings above; a label read as two people stays as it is.
void learn_english_speakers(const Doc& doc, const Segmentation& seg, Roster& roster);

}  // namespace tessaly::analysis
