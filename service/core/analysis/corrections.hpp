#pragma once
// A speaker who takes a word back and says another in its place: "周三 哦不对 下周二之前", "this Friday, sorry,
// Thursday", "小王 不对 小李你来". The word said last holds; the one taken back, and the words that took it back,
// must not reach the date and owner readers.
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/names.hpp"
#include "analysis/segmenter.hpp"
#include "common/date.hpp"

namespace tessaly::analysis {

// The spans in s taken back, each from the word withdrawn through the words that withdraw it. A correction
// counts only between two words of one kind (two days, two people), so "sorry" and "不对" elsewhere stay.
void find_taken_back(const Doc& doc, Span s, Date base, const NameBook& names, std::vector<Span>& out);

// A turn that opens by taking back what was agreed ("actually wait no we need it by Wednesday", "不对 还是周三吧"):
// a counter to the answer before it, however long it runs on.
bool opens_with_withdrawal(const Doc& doc, Span s);

}  // namespace tessaly::analysis
