#pragma once
// How an owner is written once found: the person without the department, class or post said before them
// ("人事部 方主管" → 方主管, "采购部佘宏" → 佘宏, "3班 钱晓东" → 钱晓东, "行政总厨 骆师傅" → 骆师傅), and
// groups that own nothing ("各门店", "各班组", "@channel", "all staff").
#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/chars.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

// A form a person goes by on its own: a full Han name, a surname with a title (方主管, 骆师傅), 小/老/阿 and a
// character (小武, 老甘, 阿杰), or a capitalised English name.
bool person_form(std::u32string_view s);

// "珊珊", "佳佳": a doubled character as people are called, not a doubled word ("刚刚", "妈妈", "天天").
bool reduplicated_nickname(std::u32string_view s);

// Length of a department, class or post (and the space or 的 after it) that s opens with before a person's
// name; 0 when s is not so written. The rest, s.substr(length), is the person.
std::size_t post_before_person(std::u32string_view s);

// "柏雯牵头，班组长配合", "设备科、车间": the first of several named in one owner cell, when it is someone.
std::u32string_view lead_of(std::u32string_view s);

// "阿Fay-礼宾": a person, a dash, and the post they hold; the person's length, 0 when s is not so written.
std::size_t person_before_post(std::u32string_view s);

// s without such a prefix (and only the lead of several); s itself when it has none.
std::u32string person_of(std::u32string_view s);

// Length of a department said without a unit word ("后勤", "前台", "保安") at text[i] when what follows makes
// it the one who acts ("后勤有空顺便修一下", "前台今天先把房锁上"); 0 otherwise.
std::size_t bare_department_at(std::u32string_view text, std::size_t i, std::size_t end);

// A group that owns nothing: 各X, 全体X, 所有X, 每X, "@channel", "everyone", "all staff".
bool names_group(std::u32string_view s);

// In lower-case speech ("right so priya can you call…", "and dr mensah could you…"), a name known only by the
// request that follows it: the name's span at i (a word, or an honorific and a word), empty when none. The
// span must lie in [from, end), and the words from `from` to i be lower-case like the rest of the speech.
Span lower_case_name_asked(const Doc& doc, std::size_t from, std::size_t i, std::size_t end);

// "priya" → "Priya", "dr mensah" → "Dr Mensah": a name from lower-case speech written as a name. Anything with
// a capital, a Han character or a unit word ("events team") stays as it is.
std::u32string capitalised_name(std::u32string_view s);

}  // namespace tessaly::analysis
