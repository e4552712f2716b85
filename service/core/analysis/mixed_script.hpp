#pragma once
// English inside Chinese: how a Latin word in a Chinese line reads. Teams write English nicknames and terms
// into Chinese clauses ("Amy你跟客户确认一下", "SEO 标签", "sync 一下", "Jenny 谭"); the Chinese rules ask
// here whether such a word is a person, part of a term or a verb.
#include <cstddef>
#include <string_view>

#include "analysis/lexicon.hpp"

namespace tessaly::analysis {

// "Kelvin", "Amy", "Ken": a common English given name, capitalised, as a nickname at work. Words that are also
// everyday English ("Will", "Mark", "May") are left out.
bool english_given_name(std::u32string_view word);

// Length of a person's name that mixes scripts at text[i], 0 when none: an English given name and a Chinese
// surname ("Jenny 谭", "Ethan 鲁"), 阿/小/老 and a Latin nickname ("阿May", "阿K"), or an English honorific
// with a Chinese surname ("Dr 尹", "Miss 孔"). The surname must end the name: "Leo 周五前" is Leo.
std::size_t mixed_name_length(std::u32string_view text, std::size_t i);

// "TAM", "DBA", "PM": a post or role in two to four capitals, which names nobody by itself.
bool latin_post(std::u32string_view word);

// Whether an English given name at text[i, i + len) is said to someone in Chinese: Chinese words follow it,
// after at most a pause or a comma ("Ken，结构那边…", "Vincent 那个 disk…").
bool given_name_before_chinese(std::u32string_view text, std::size_t i, std::size_t len, std::size_t end);

// Whether the Han word at text[i] goes on an English term said just before it ("SEO 标签", "disk 告警",
// "B站"): the pair names a thing, so the Han word is no given name.
bool continues_latin_term(std::u32string_view text, std::size_t from, std::size_t i);

// verb_before_once_length past its first tests.
std::size_t verb_before_once_from(std::u32string_view lower, std::size_t i);

// Length of a verb of work said the Chinese way at lower[i]: an English verb or a one-character Chinese one
// before 一下 / 一遍 ("sync 一下", "check一遍", "对一下", "过一遍"); 0 when none. Asked at every position of a
// unit, so what starts no such verb (inside a Latin word, a character with no 一 or pause after it) is turned
// away here, inline.
inline std::size_t verb_before_once_length(std::u32string_view lower, std::size_t i) {
  if (i >= lower.size()) return 0;
  if (is_latin(lower[i])) {
    if (i > 0 && is_word_char(lower[i - 1])) return 0;
  } else if (i + 1 >= lower.size() || (lower[i + 1] != U'一' && lower[i + 1] != ' ')) {
    return 0;
  }
  return verb_before_once_from(lower, i);
}

// Where the speaker's 我 stands as the subject of the work in text[from, end), before any verb of work, in a
// part that speaks to nobody ("@郝宇 staging 环境的测试数据我周五前补齐"); 0 when none ("@方姐 今天必须做完，
// 下午我要验房", "@小周 周五前发我", "@小蔡 单号我私发你了"). After an @mention, in chats of either script.
std::size_t speaker_acts_after(std::u32string_view text, std::u32string_view lower, std::size_t from, std::size_t end);

// Whether the space at lower[i] after a Latin word is a pause in speech. Mixed text spaces English words off
// from Chinese ones, so before 的 or the speaker's 我 it goes on with the English words as its matter
// ("booth 的话我来", "release notes 我今天写好"); after a word that opens a reply ("ok 我来") it stays a pause.
bool pause_after_latin(std::u32string_view lower, std::size_t from, std::size_t i);

// Length of the English or mixed-script name that a chat label or mention gives before its post
// ("阿Fay-礼宾", "Stefan-销售"); 0 when none, as when the post comes first ("客房-Kiko", "IT-阿斌").
std::size_t name_before_post_length(std::u32string_view label);

// Length of a low-key condition that opens a clause before whoever is asked ("有空的话 Ansel 顺手…",
// "有时间的话阿彬…"), at lower[i]; 0 when none.
std::size_t low_key_condition_length(std::u32string_view lower, std::size_t i);

// The words that name a priority before its value: "优先级", "priority".
inline const Lexicon& priority_labels() {
  static const Lexicon labels{{U"优先级", 1}, {U"priority", 1}, {U"prio", 1}, {U"紧急程度", 1}};
  return labels;
}
// priority_value_at past its label, of length label.
LexHit priority_value_after(std::u32string_view lower, std::size_t i, std::size_t end, LexHit label);
// "优先级 high", "priority：高", "Priority: P0": a priority said as a label and its value, at lower[i]. The hit's
// tag is words::kHigh or words::kLow, 0 for a middle value ("优先级 中"); no hit when no value follows.
// Asked at every position of a unit: where no label starts, it answers inline.
inline LexHit priority_value_at(std::u32string_view lower, std::size_t i, std::size_t end) {
  const LexHit label = priority_labels().match_at(lower, i);
  return label ? priority_value_after(lower, i, end, label) : LexHit{};
}

// Length of an English end of the working day said after a day ("周五 EOD 前", "明天 COB"), from lower[i]
// over the spaces before it; 0 when none. The day keeps its date.
std::size_t end_of_day_after(std::u32string_view lower, std::size_t i, std::size_t end);

}  // namespace tessaly::analysis
