/*
 * Recognises what may open a line, each function testing one kind of opener at a given position.
 * They keep no state and give back either nothing or a position in the same text just after the
 * opener, so a caller can go on from there with the next test. A refusal means the characters are
 * to be read as ordinary text.
 */
#include "analysis/line_prefix.hpp"

#include "analysis/numbers.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

// Brackets must close in the style they opened, so "[03:12）" is no stamp; 0 means there is no
// bracket to close.
char32_t closing_for(char32_t open) {
  switch (open) {
    case '[':
      return ']';
    case U'【':
      return U'】';
    case '(':
      return ')';
    case U'（':
      return U'）';
    default:
      return 0;
  }
}

std::size_t skip_spaces(std::u32string_view text, std::size_t i, std::size_t end) {
  while (i < end && is_space(text[i])) ++i;
  return i;
}

}  // namespace

std::optional<TimeStamp> time_stamp_at(std::u32string_view text, std::size_t i, std::size_t limit) {
  std::size_t p = i;
  const char32_t close = p < limit ? closing_for(text[p]) : 0;
  if (close) ++p;
  int parts[3] = {0, 0, 0};
  int count = 0;
  while (count < 3) {
    const NumberAt n = arabic_number_at(text, p, 2);
    // The first part may have one digit, later ones need two: "3:05" passes, "3:5" stops with one
    // part and is refused.
    if (!n || p + n.length > limit || (count > 0 && n.length != 2)) break;
    parts[count++] = n.value;
    p += n.length;
    if (p < limit && (text[p] == ':' || text[p] == U'：') && count < 3 && p + 1 < limit && is_digit(text[p + 1])) {
      ++p;
    } else {
      break;
    }
  }
  if (count < 2) return std::nullopt;
  std::int64_t ms = 0;
  // Three parts are hours, minutes and seconds, two are minutes and seconds: "1:02:03" is 3723000
  // ms and "03:12" is 192000. Hours have no upper check, whereas "75:10" is refused.
  if (count == 3) {
    if (parts[1] > 59 || parts[2] > 59) return std::nullopt;
    ms = (static_cast<std::int64_t>(parts[0]) * 3600 + parts[1] * 60 + parts[2]) * 1000;
  } else {
    if (parts[0] > 59 || parts[1] > 59) return std::nullopt;
    ms = (static_cast<std::int64_t>(parts[0]) * 60 + parts[1]) * 1000;
  }
  if (p < limit && text[p] == '.') {  // milliseconds
    const NumberAt frac = arabic_number_at(text, p + 1, 3);
    if (frac && p + 1 + frac.length <= limit) {
      // Scaled by the digits written, so ".5" adds 500 ms and ".05" adds 50.
      ms += frac.length == 3 ? frac.value : frac.length == 2 ? frac.value * 10 : frac.value * 100;
      p += 1 + frac.length;
    }
  }
  if (close) {
    if (p >= limit || text[p] != close) return std::nullopt;
    ++p;
  } else if (p < limit && !is_space(text[p])) {
    return std::nullopt;  // "10:30开会" is a time of day inside a sentence, not a stamp
  }
  return TimeStamp{ms, p};
}

std::optional<NameColon> name_colon_at(std::u32string_view text, std::size_t i, std::size_t line_end) {
  // "Ruth Ellery (Head of Lettings):": a role in brackets may make a label longer.
  const std::size_t limit = std::min(line_end, i + 44);
  std::size_t open = std::u32string_view::npos;
  for (std::size_t p = i; p < limit; ++p) {
    const char32_t c = text[p];
    if ((c == '(' || c == U'（') && open == std::u32string_view::npos) open = p;
    // Without a bracket the search gives up after 22 characters; an open bracket extends it to 44.
    if (p >= i + 22 && open == std::u32string_view::npos) return std::nullopt;
    if (c == U'：' || c == ':') {
      if (c == ':' && p + 1 < line_end && is_digit(text[p + 1])) return std::nullopt;
      const Span name = trim(text, Span{i, p});
      // With a bracket only the part before it is held to 20 characters: in "Ruth Ellery (Head of
      // Lettings):" that is 12, although the returned name is all 30.
      const std::size_t bare = open == std::u32string_view::npos ? name.size() : open - i;
      if (name.empty() || bare > 20 || (open == std::u32string_view::npos && name.size() > 20)) return std::nullopt;
      return NameColon{name, skip_spaces(text, p + 1, line_end)};
    }
    if (is_sentence_end(c) || c == U'，' || c == ',' || c == U'、' || c == '\n' || c == U'“' || c == '"') {
      return std::nullopt;
    }
    // "M. Ortiz:" keeps its initial; any other ". " ends a sentence before a colon came.
    const bool initial = p >= i + 1 && is_upper(text[p - 1]) && (p == i + 1 || text[p - 2] == ' ');
    // In "J. M. Ortiz:" both dots pass, as each follows a capital that starts the label or comes
    // after a space.
    if (c == '.' && p + 1 < limit && text[p + 1] == ' ' && !initial) return std::nullopt;
  }
  return std::nullopt;
}

// Bullets, circled numbers, bracketed numbers and plain numbers are told apart by the first
// character; a check box is looked for only after one of them, so "[x]" alone is no marker.
std::optional<ListMarker> list_marker_at(std::u32string_view text, std::size_t i, std::size_t line_end) {
  if (i >= line_end) return std::nullopt;
  const char32_t c = text[i];
  std::size_t p = i;
  if (c == '-' || c == '*' || c == U'•' || c == U'·' || c == '+' || c == U'●' || c == U'○' || c == U'▪' || c == U'–' ||
      c == U'—') {
    p = i + 1;
    if (c == U'—' && p < line_end && text[p] == U'—') ++p;
    if (p < line_end && !is_space(text[p])) {
      // "-" and "*" need a space ("-1" is a number); the bullet characters do not.
      if (c == '-' || c == '*' || c == '+') return std::nullopt;
    }
  } else if (c >= U'①' && c <= U'⑳') {
    p = i + 1;
  } else if (c == '(' || c == U'（') {
    const NumberAt n = number_at(text, i + 1);
    if (!n) return std::nullopt;
    p = i + 1 + n.length;
    // Either width of closing bracket will do here, unlike in a time stamp.
    if (p >= line_end || (text[p] != ')' && text[p] != U'）')) return std::nullopt;
    ++p;
  } else {
    const NumberAt n = is_digit(c) ? arabic_number_at(text, i, 3) : chinese_number_at(text, i);
    if (!n) return std::nullopt;
    p = i + n.length;
    if (p >= line_end) return std::nullopt;
    const char32_t sep = text[p];
    const bool digits = is_digit(c);
    // A Chinese number takes only "、" or "）", so "三、" is a marker and "三." is not.
    if (sep == U'、' || sep == U'）' || (digits && sep == ')')) {
      ++p;
    } else if (digits && (sep == '.' || sep == U'．')) {
      ++p;
      if (p < line_end && is_digit(text[p])) {
        // "2.4 Ms Hale will…": an outline number before an English line; otherwise "3.15" is a date or a number.
        while (p < line_end && (is_digit(text[p]) || (text[p] == '.' && p + 1 < line_end && is_digit(text[p + 1]))))
          ++p;
        // "2.4 Ms" passes on the space and capital, and "2.4.1 Ms" too because the loop crosses
        // inner dots; "3.15 开会" fails.
        if (p + 1 >= line_end || text[p] != ' ' || !is_upper(text[p + 1])) return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  p = skip_spaces(text, p, line_end);
  ListMarker marker{p, false};
  // Check boxes: "[ ]" open, "[x]" done.
  if (p + 2 < line_end && text[p] == '[' && text[p + 2] == ']') {
    const char32_t box = text[p + 1];
    if (box == ' ' || box == 'x' || box == 'X') {
      // Any other character in the box leaves the body starting at "[", as plain text.
      marker.checked = box != ' ';
      marker.body = skip_spaces(text, p + 3, line_end);
    }
  }
  return marker;
}

std::optional<ListHeader> list_header_at(std::u32string_view lower, std::size_t i, std::size_t line_end) {
  const LexHit hit = words::list_headers().match_at(lower, i);
  // The match can see past the line, so one running over its end is dropped.
  if (!hit || i + hit.length > line_end) return std::nullopt;
  std::size_t p = i + hit.length;
  if (starts_with_at(lower, p, U"如下")) p += 2;
  if (p < line_end && (lower[p] == U'：' || lower[p] == ':')) {
    return ListHeader{skip_spaces(lower, p + 1, line_end)};
  }
  p = skip_spaces(lower, p, line_end);
  // A heading with no colon must fill the line: "下一步" alone counts, with an empty body, while
  // "下一步我们讨论" is a sentence.
  if (p == line_end) return ListHeader{line_end};
  return std::nullopt;
}

}  // namespace tessaly::analysis
