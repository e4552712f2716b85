#pragma once
// A request settled over several turns keeps going after the first answer: the one asked pushes back, the asker
// insists ("那就抓紧催，最晚25号要拿到成品", "Saturday morning at the latest please, it's urgent"), the one asked
// takes it on after all ("那行 那周六前我弄完", "let's say by the 21st then"). While the two of them go on about
// it, with nobody else speaking and nothing new raised, what either says is that task's day and urgency, never a
// second task: its evidence reaches through those turns, and the day finally named counts.
#include <vector>

#include "analysis/extractor.hpp"
#include "analysis/roster.hpp"

namespace tessaly::analysis {

// Turns that start at or after `until` (the end of a re-parsed range) are not read.
void absorb_exchange_tails(const Doc& doc, const Segmentation& seg, const Roster& roster, std::size_t until,
                           std::vector<Found>& found);

}  // namespace tessaly::analysis
