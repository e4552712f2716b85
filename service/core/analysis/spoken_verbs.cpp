#include "analysis/spoken_verbs.hpp"

#include <string_view>

namespace tessaly::analysis {
namespace {

// Verbs of work that speakers say as one character. 说, 讲 and 聊 stay out: "我说一下" opens a report.
constexpr std::u32string_view kVerbs =
    U"报交传送递寄收清过查核对填签贴撕换装拆调印拿找买订排记备测审扫搬洗擦补改写做弄搞整理跟催盯问约算抄录领挂学续带";
// Where the thing goes: "交到", "报给".
constexpr std::u32string_view kTowards = U"到给";
constexpr std::u32string_view kTowardsVerbs = U"报交传送递寄贴挂搬转发";
// What becomes of it: "清掉", "收齐", "贴好", "收回来".
constexpr std::u32string_view kResults = U"掉齐好";
// "补上", "续上", "带上": 上 after these says the thing is added, not where it goes ("看上去").
constexpr std::u32string_view kAddingVerbs = U"补续带贴填写交";

bool one_of(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

bool at(const Doc& doc, std::size_t i, std::size_t end, std::u32string_view word) {
  return i + word.size() <= end && std::u32string_view(doc.text).substr(i, word.size()) == word;
}

}  // namespace

std::size_t spoken_verb_at(const Doc& doc, std::size_t i, std::size_t end) {
  if (i + 1 >= end) return 0;
  const char32_t v = doc.text[i];
  const char32_t next = doc.text[i + 1];
  // "收到", "看到", "得到" say what happened: only verbs that move a thing somewhere take 到 or 给 here.
  if (one_of(kTowardsVerbs, v) && one_of(kTowards, next)) return 2;
  if (!one_of(kVerbs, v)) return 0;
  if (one_of(kResults, next) || (next == U'上' && one_of(kAddingVerbs, v))) return 2;
  for (std::u32string_view tail : {U"一下", U"一遍", U"一趟", U"一轮", U"回来", U"上来", U"出来"}) {
    if (at(doc, i + 1, end, tail)) return 1 + tail.size();
  }
  return 0;
}

}  // namespace tessaly::analysis
