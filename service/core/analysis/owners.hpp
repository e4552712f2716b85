#pragma once
// Who a task belongs to. In order: an explicit assignment anywhere in the unit (由X负责, 请X, 交给X, 让X,
// 交给我/让我 as the speaker, @X, 负责人：X, "assigned to X", "ask X to", X负责/牵头/跟进, "（X）" naming a
// known speaker); else the subject that opens one of its clauses: first person (我来, 我负责, 我这边, 我会,
// I'll, I will) is the speaker, a name (张伟明天..., "Tom will", "Action: Tom to") is that person, a name
// alone before a comma ("张伟，你...") is the one addressed, and group subjects (大家, 我们, everyone, we)
// name nobody.
#include <cstddef>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/names.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

enum class OwnerKind { kNone, kPerson, kSpeaker, kGroup, kAddressee };

struct OwnerFind {
  OwnerKind kind = OwnerKind::kNone;
  Span name;                // the person's name (kPerson)
  Span phrase;              // words naming the owner, left out of the title
  bool commitment = false;  // a promise ("我来", "I'll", "Tom will", "张伟负责"): counts as a cue
  bool vocative = false;    // a name alone before a comma: the one addressed ("张伟，你明天...")
};

// clause_starts: where each clause of the unit begins (the first is unit.start). last_subject, when given, is
// subject_at the last clause start, read to unit.end, as a caller already read it.
OwnerFind find_owner(const Doc& doc, Span unit, const std::vector<std::size_t>& clause_starts, const NameBook& names,
                     const OwnerFind* last_subject = nullptr);

// "孙律", "钟主任", "小乔": a surname with a title, or 小/老 and a surname: how one speaks to someone.
bool title_form(std::u32string_view name);

// "Kelvin 你先说一下", "毕主任 你 这边…": the first person spoken to in s (a name, then 你/您 or "you").
OwnerFind spoken_to_in(const Doc& doc, Span s, const NameBook& names);

// "好的孙律", "好的高老师，…": an answer word and then the asker's name said to them (a title or short form),
// at i; the name's span, empty when none.
Span asker_named_at(const Doc& doc, std::size_t i, std::size_t end, const NameBook& names);

// "Owner: Pete Sorensen.", "负责人：设备科": the owner a field anywhere in s names, empty when none.
Span owner_field_in(const Doc& doc, Span s, const NameBook& names);

// A first person anywhere in s ("会议纪要我来发"), as the speaker.
OwnerFind first_person_inside(const Doc& doc, Span s);

// The subject that opens a clause at i, if any (used to tell where a new task with another owner begins).
OwnerFind subject_at(const Doc& doc, std::size_t i, std::size_t end, const NameBook& names);

}  // namespace tessaly::analysis
