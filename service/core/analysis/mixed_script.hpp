#pragma once
// English inside Chinese: how a Latin word in a Chinese line reads. Teams write English nicknames and terms
// into Chinese clauses ("Amy你跟客户确认一下", "SEO 标签", "sync 一下", "Jenny 谭"); the Chinese rules ask
// here whether such a word is a person, part of a term or a verb.
#include <cstddef>
#include <string_view>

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

// Length of a verb of work said the Chinese way at lower[i]: an English verb or a one-character Chinese one
// before 一下 / 一遍 ("sync 一下", "check一遍", "对一下", "过一遍"); 0 when none.
std::size_t verb_before_once_length(std::u32string_view lower, std::size_t i);

}  // namespace tessaly::analysis
