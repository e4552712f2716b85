#pragma once
// Short, clean task titles: the clause's words without its owner phrase, date phrase, priority words,
// spoken fillers, opening connectors and request words, group subjects, trailing particles and punctuation,
// in to-do order; at most kTitleMax code points.
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

inline constexpr std::size_t kTitleMax = 60;

// kToDo puts the words in to-do order (title_order.hpp); kTopic keeps them as said ("登录页的改版").
enum class TitleForm { kToDo, kTopic };

// cut: spans (anywhere in the text) to leave out. Returns UTF-8; empty when nothing is left.
std::string make_title(const Doc& doc, Span clause, const std::vector<Span>& cut, TitleForm form = TitleForm::kToDo);

}  // namespace tessaly::analysis
