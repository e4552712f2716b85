#pragma once
// Spoken Chinese says work with a one-character verb and what it does to the thing ("交到我这", "把杂物清掉",
// "名单报给值班室", "大家都报一下", "runbook 过一遍"): forms the list of verbs of work cannot hold one by one.
// Spoken English asks with a verb the list may not know: "could someone tidy the shared drive".
#include <cstddef>

#include "analysis/char_set.hpp"
#include "analysis/chars.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

namespace spoken_verb_chars {
// Verbs of work that speakers say as one character. 说, 讲 and 聊 stay out: "我说一下" opens a report.
inline const CharSet& verbs() {
  static const CharSet set{
      U"报交传送递寄收清过查核对填签贴撕换装拆调印拿找买订排记备测审扫搬洗擦补改写做弄搞整理跟催盯问约算抄录领挂学续"
      U"带"};
  return set;
}
// Those that take where the thing goes: "交到", "报给".
inline const CharSet& towards_verbs() {
  static const CharSet set{U"报交传送递寄贴挂搬转发"};
  return set;
}
}  // namespace spoken_verb_chars

// spoken_verb_at past its first test.
std::size_t spoken_verb_from(const Doc& doc, std::size_t i, std::size_t end);

// The length of such a verb form at i, read only inside [i, end); 0 when there is none. Asked at every
// position of a unit: a character that is no such verb is turned away here, inline.
inline std::size_t spoken_verb_at(const Doc& doc, std::size_t i, std::size_t end) {
  if (i + 1 >= end) return 0;
  const char32_t v = doc.text[i];
  if (is_latin(v)) {
    if (i > 0 && is_word_char(doc.lower[i - 1])) return 0;  // inside a word: a request opens one
  } else if (!spoken_verb_chars::verbs().contains(v) && !spoken_verb_chars::towards_verbs().contains(v)) {
    return 0;
  }
  return spoken_verb_from(doc, i, end);
}

}  // namespace tessaly::analysis
