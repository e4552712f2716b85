#include "analysis/segmenter.hpp"

#include <algorithm>
#include <map>

#include "analysis/lexicon.hpp"
#include "analysis/line_prefix.hpp"
#include "analysis/mixed_script.hpp"
#include "analysis/owner_forms.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

struct Line {
  Span span;  // trimmed
};

std::vector<Line> split_lines(std::u32string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_line_break(text[i])) {
      lines.push_back(Line{trim(text, Span{start, i})});
      start = i + 1;
    }
  }
  return lines;
}

std::u32string str(std::u32string_view text, Span s) { return std::u32string(text.substr(s.start, s.size())); }

// The stamp and "name：" of a line, before the name is judged.
struct Opening {
  std::optional<TimeStamp> stamp;
  std::optional<NameColon> name;
  std::size_t after_stamp = 0;
};

Opening opening_of(std::u32string_view text, Span line) {
  Opening o;
  o.after_stamp = line.start;
  o.stamp = time_stamp_at(text, line.start, line.end);
  if (o.stamp) {
    o.after_stamp = o.stamp->end;
    while (o.after_stamp < line.end && is_space(text[o.after_stamp])) ++o.after_stamp;
  }
  o.name = name_colon_at(text, o.after_stamp, line.end);
  // "【区域】邵蔓 09:30：…": a chat that writes the time after the name, before the colon.
  if (!o.name && !o.stamp) {
    const std::size_t reach = std::min(line.end, line.start + 32);
    std::size_t colon = line.start;
    while (colon < reach && text[colon] != U'：') ++colon;
    std::size_t p = colon;
    while (p > line.start && !is_space(text[p - 1])) --p;
    if (colon < reach && p > line.start + 1 && colon - p <= 8) {
      if (const auto stamp = time_stamp_at(text, p, colon); stamp && stamp->end == colon) {
        const Span name = trim(text, Span{line.start, p});
        std::size_t body = colon + 1;
        while (body < line.end && is_space(text[body])) ++body;
        if (!name.empty() && name.size() <= 20) {
          o.stamp = stamp;
          o.name = NameColon{name, body};
          o.after_stamp = line.start;
        }
      }
    }
  }
  return o;
}

// "张伟 00:01:23" alone on a line: a turn whose words follow on the next lines.
std::optional<std::pair<Span, TimeStamp>> turn_header_candidate(std::u32string_view text, Span line) {
  std::size_t p = line.end;
  while (p > line.start && !is_space(text[p - 1])) --p;
  if (p == line.start || line.end - p > 14) return std::nullopt;
  const auto stamp = time_stamp_at(text, p, line.end);
  if (!stamp || stamp->end != line.end) return std::nullopt;
  const Span name = trim(text, Span{line.start, p});
  if (name.size() > 20) return std::nullopt;
  return std::make_pair(name, *stamp);
}

// "张伟（产品）" → "张伟": a role in brackets after the name.
std::u32string without_role(const std::u32string& n) {
  if (n.empty() || (n.back() != U'）' && n.back() != ')')) return n;
  const std::size_t open = n.find_last_of(U"（(");
  if (open == std::u32string::npos || open == 0) return n;
  std::size_t end = open;
  while (end > 0 && is_space(n[end - 1])) --end;
  return n.substr(0, end);
}

// "小诺", "阿May", "甜甜": what a chat calls someone after a store or post ("电商-小诺", "主播-甜甜").
bool short_name_form(std::u32string_view n) {
  if (n.size() != 2 || !is_han(n[0])) return false;
  return n[0] == U'小' || n[0] == U'老' || n[0] == U'阿' || (n[0] == n[1] && is_han(n[1]));
}

// "河西站-胖虎：", "家委会-果果妈妈：": after a store or post in a label that a time stamp opens or that opens
// several turns, any short name is the person, however unusual.
bool chat_nickname(std::u32string_view n, bool label_context) {
  if (!label_context || n.size() < 2 || n.size() > 6) return false;
  return std::all_of(n.begin(), n.end(), [](char32_t c) { return is_han(c); }) && !words::heading_words().contains(n) &&
         unit_name_length(n, 0) != n.size();
}

bool unit_label(std::u32string_view n) {
  if (n.size() < 2 || n.size() > 20) return false;
  if (unit_name_length(n, 0) == n.size()) return true;  // "设备科", "IT部"
  if (const std::size_t space = n.rfind(U' ');
      space != std::u32string_view::npos && space >= 2 &&
      std::all_of(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(space), is_han) &&
      latin_post(n.substr(space + 1))) {
    return true;  // "供应商 TAM", "运维 DBA"
  }
  // "Support team", "Facilities desk": an English unit of one or two words.
  if (is_upper(n[0]) && std::count(n.begin(), n.end(), U' ') <= 2) {
    for (std::u32string_view e : {U" team", U" department", U" desk", U" office"}) {
      if (n.ends_with(e) && std::all_of(n.begin(), n.end(), [](char32_t c) { return is_latin(c) || c == U' '; })) {
        return true;
      }
    }
  }
  if (n.size() > 8) return false;
  for (char32_t c : n) {
    if (!is_han(c)) return false;
  }
  static constexpr std::u32string_view kEndings[] = {U"分包", U"总包",   U"监理", U"业主", U"甲方", U"乙方", U"施工方",
                                                     U"物业", U"项目部", U"仓储", U"班组", U"车间", U"工会"};
  for (std::u32string_view e : kEndings) {
    if (n.ends_with(e)) return true;
  }
  return false;
}

// "物理组 车文博" → "车文博", "解放路店-小潘" → "小潘": a unit before the name.
std::u32string without_unit(const std::u32string& n) {
  if (const std::size_t k = name_before_post_length(n)) return n.substr(0, k);  // "阿Fay-礼宾", "Stefan-销售"
  // "3班 钱晓东", "人事部 方主管", "技术员小解": a class, unit or post before the person.
  if (const std::size_t k = post_before_person(n)) return n.substr(k);
  if (const std::size_t k = person_before_post(n)) return n.substr(0, k);  // "阿Fay-礼宾"
  // "Islington - Kofi", "Aldgate - Jamie Osei": a place before a dash.
  if (const std::size_t dash = n.find(U" - "); dash != std::u32string::npos && dash >= 2 && dash + 3 < n.size()) {
    return n.substr(dash + 3);
  }
  const std::size_t cut = n.find_last_of(U" -·－—");
  if (cut != std::u32string::npos && cut >= 2 && cut + 1 < n.size() &&
      std::all_of(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(cut), [](char32_t c) { return is_han(c); })) {
    // "供应商 TAM", "运维 DBA": a post in capitals names no one apart from its unit.
    if (latin_post(std::u32string_view(n).substr(cut + 1))) return n;
    return n.substr(cut + 1);
  }
  // "HR Jenny", "QA Tom": a post in capitals before an English name.
  if (const std::size_t space = n.find(U' ');
      space != std::u32string::npos && space >= 2 && space <= 4 &&
      std::all_of(n.begin(), n.begin() + static_cast<std::ptrdiff_t>(space), [](char32_t c) { return is_upper(c); }) &&
      plausible_latin_name(std::u32string_view(n).substr(space + 1))) {
    return n.substr(space + 1);
  }
  if (const std::size_t unit = unit_name_length(n, 0); unit > 0 && unit + 2 <= n.size()) return n.substr(unit);
  // "技术员小解", "护士长罗雪梅": a post written together with the name.
  for (std::size_t k = n.size() >= 4 ? std::min<std::size_t>(4, n.size() - 2) : 0; k >= 2; --k) {
    const std::u32string_view rest = std::u32string_view(n).substr(k);
    if (title_before(n, 0, k) == k && (plausible_han_name(rest) || short_name_form(rest))) return n.substr(k);
  }
  return n;
}

// Splits a long block at sentence ends (and, for run-on text, anywhere) into pieces of bounded size.
void push_split(std::u32string_view text, Block block, std::vector<Block>& out) {
  if (block.span.size() <= kSegmentSoftMax) {
    out.push_back(std::move(block));
    return;
  }
  std::size_t piece_start = block.span.start;
  std::size_t last_cut = piece_start;   // last sentence end seen in the current piece
  std::size_t last_soft = piece_start;  // last space or comma seen, for run-on text
  bool first = true;
  auto emit = [&](std::size_t end) {
    const Span s = trim(text, Span{piece_start, end});
    if (!s.empty()) {
      Block b = block;
      b.span = s;
      b.body = first ? std::max(block.body, s.start) : s.start;
      if (b.body > s.end) b.body = s.end;
      if (!first) b.start_ms.reset(), b.item_owner.reset();
      out.push_back(std::move(b));
      first = false;
    }
    piece_start = end;
    last_cut = last_soft = end;
  };
  for (std::size_t i = block.span.start; i < block.span.end; ++i) {
    if (ends_sentence(text, i)) {
      std::size_t end = i + 1;
      while (end < block.span.end && (text[end] == U'”' || text[end] == U'’' || text[end] == U'」' ||
                                      text[end] == U'）' || text[end] == ')' || text[end] == '"')) {
        ++end;
      }
      if (end - piece_start > kSegmentSoftMax && last_cut > piece_start) emit(last_cut);
      last_cut = end;
      i = end - 1;
    } else if (is_space(text[i]) || is_clause_sep(text[i])) {
      last_soft = i + 1;
    }
    if (i + 1 - piece_start >= kSegmentHardMax)
      emit(last_cut > piece_start ? last_cut : last_soft > piece_start ? last_soft : i + 1);
  }
  if (last_cut > piece_start && block.span.end - piece_start > kSegmentSoftMax) emit(last_cut);
  emit(block.span.end);
}

// A table row: "| a | b |" (the outer bars optional when the row holds at least two).
bool is_table_row(std::u32string_view text, Span line) {
  if (line.empty()) return false;
  if (text[line.start] == '|') return true;
  int bars = 0;
  for (std::size_t i = line.start; i < line.end; ++i) bars += text[i] == '|';
  return bars >= 2;
}

std::vector<Span> table_cells(std::u32string_view text, Span line) {
  std::vector<Span> cells;
  std::size_t start = line.start;
  if (start < line.end && text[start] == '|') ++start;
  for (std::size_t i = start; i <= line.end; ++i) {
    if (i == line.end || text[i] == '|') {
      if (i == line.end && i == start) break;  // after a closing bar
      cells.push_back(trim(text, Span{start, i}));
      start = i + 1;
    }
  }
  return cells;
}

bool is_rule_row(std::u32string_view text, Span line) {
  for (std::size_t i = line.start; i < line.end; ++i) {
    const char32_t c = text[i];
    if (c != '|' && c != '-' && c != ':' && c != U'—' && c != U'－' && !is_space(c)) return false;
  }
  return true;
}

}  // namespace

Doc make_doc(std::u32string text) {
  Doc doc;
  doc.lower = text;
  for (char32_t& c : doc.lower) c = c == U'’' ? U'\'' : to_lower(c);
  doc.text = std::move(text);
  return doc;
}

Segmentation segment_text(const Doc& doc) {
  const std::u32string_view text = doc.text;
  const std::vector<Line> lines = split_lines(text);

  // Pass 1: how often each short Han name opens a line, so that nicknames that open many turns count. What each
  // line opens with is kept for pass 2.
  std::map<std::u32string, int> counts;
  std::vector<Opening> openings(lines.size());
  std::vector<std::optional<std::pair<Span, TimeStamp>>> headers(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Span ls = lines[k].span;
    if (ls.empty()) continue;
    openings[k] = opening_of(text, ls);
    headers[k] = turn_header_candidate(text, ls);
    const Opening& o = openings[k];
    if (o.name && o.name->name.size() <= 4) {
      ++counts[str(text, o.name->name)];
    } else if (const auto& h = headers[k]; h && h->first.size() <= 4) {
      ++counts[str(text, h->first)];
    }
  }
  auto repeated = [&](const std::u32string& n) {
    const auto it = counts.find(n);
    return it != counts.end() && it->second > 1;
  };
  // "刘雯：晓东先来。" / "晓东：…": a nickname the turn before hands the floor to opens a turn of its own.
  auto handed_floor = [&](const Line& line, const std::u32string& n) {
    if (&line == lines.data() || n.size() < 2) return false;
    const Span prev = (&line - 1)->span;
    return !prev.empty() && text.substr(prev.start, prev.size()).find(n) != std::u32string_view::npos;
  };

  Segmentation seg;
  std::optional<Block> open;                   // block that later plain lines join
  std::optional<std::u32string> turn_speaker;  // speaker of the turn list items belong to
  bool todo_list = false;
  bool in_table = false;
  TableLayout layout;  // of the table being read
  auto close = [&] {
    if (open) push_split(text, std::move(*open), seg.blocks);
    open.reset();
  };

  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    const Span ls = line.span;
    if (ls.empty()) {
      close();
      turn_speaker.reset();
      todo_list = false;
      in_table = false;
      continue;
    }
    Block b;
    b.span = ls;
    b.body = ls.start;
    // Tables: the first row is the header; a row of dashes rules it off; the owner column names each row's owner.
    if (is_table_row(text, ls)) {
      close();
      b.speaker = turn_speaker;
      if (!in_table || is_rule_row(text, ls)) {
        b.label_only = true;
        if (!in_table) layout = read_table_header(doc, table_cells(text, ls));
        in_table = true;
        seg.blocks.push_back(std::move(b));
        continue;
      }
      const auto cells = table_cells(text, ls);
      b.row = read_table_row(doc, layout, cells);
      if (b.row.has_owner_column) {
        b.table_row = true;
        if (!b.row.owner.empty()) {
          b.item_owner = b.row.owner;
          // "虹桥店-小满": the person after the store.
          const std::u32string cell = str(text, b.row.owner);
          if (const std::u32string person = without_unit(cell);
              person.size() < cell.size() &&
              (cell.find_first_of(U"-－·") != std::u32string::npos || post_before_person(cell) > 0)) {
            b.item_owner = Span{b.row.owner.end - person.size(), b.row.owner.end};
          }
        }
      }
      b.in_todo_list = b.row.laid_out;
      seg.blocks.push_back(std::move(b));
      continue;
    }
    in_table = false;
    // "## 进展": a heading labels what follows.
    if (text[ls.start] == '#') {
      std::size_t p = ls.start;
      while (p < ls.end && (text[p] == '#' || is_space(text[p]))) ++p;
      close();
      todo_list = false;
      if (const auto h = list_header_at(doc.lower, p, ls.end)) {  // "## 行动项"
        b.in_todo_list = true;
        b.body = h->body;
        todo_list = h->body == ls.end;
        open = std::move(b);
        continue;
      }
      b.label_only = true;
      seg.blocks.push_back(std::move(b));
      continue;
    }
    const Opening& o = openings[k];

    const auto& th = headers[k];
    // "客房-Kiko 09:30", "Doris(前厅经理) 09:31", "阿Fay-礼宾 09:32": a chat's header, read as its colon labels are.
    std::optional<std::u32string> header_name;
    if (th) {
      std::u32string n = str(text, th->first);
      if (plausible_speaker(n, repeated(n) || handed_floor(line, n))) {
        header_name = std::move(n);
      } else if (std::u32string bare = without_role(n); bare.size() < n.size() && plausible_speaker(bare, false)) {
        header_name = std::move(bare);
      } else if (std::u32string person = without_unit(n);
                 person.size() < n.size() && (plausible_speaker(person, false) || short_name_form(person))) {
        header_name = std::move(person);
      }
    }
    if (header_name) {
      close();
      b.speaker.emplace(std::move(*header_name));
      const auto header = th;
      b.start_ms = header->second.ms;
      b.body = ls.end;
      b.joins_lines = true;
      seg.names.add(*b.speaker);
      turn_speaker = b.speaker;
      todo_list = false;
      open = std::move(b);
      continue;
    }

    std::size_t p = o.after_stamp;
    if (o.stamp) b.start_ms = o.stamp->ms;
    std::optional<std::u32string> name;
    if (o.name) {
      std::u32string n = str(text, o.name->name);
      if (plausible_speaker(n, repeated(n) || handed_floor(line, n))) {
        name = std::move(n);
      } else if (const std::u32string person = person_of(n);
                 person.size() < n.size() && o.stamp && plausible_speaker(person, false)) {
        name = person;  // "[09:00] 数学宋老师：": a chat label without the post
      } else if (std::u32string bare = without_role(n); bare.size() < n.size() && plausible_speaker(bare, false)) {
        name = std::move(bare);  // "张伟（产品）：", "Tom (PM):"
      } else if (std::u32string person = without_unit(n);
                 person.size() < n.size() && (plausible_speaker(person, false) || short_name_form(person) ||
                                              chat_nickname(person, o.stamp.has_value() || repeated(n)))) {
        name = std::move(person);  // "物理组 车文博：", "德育处谢晓雯：", "解放路店-小潘："
      }
    }
    const auto marker = list_marker_at(text, p, ls.end);
    const auto header = list_header_at(doc.lower, marker ? marker->body : p, ls.end);
    // "总包：6月20日前完成…", "机电分包：配合…": a unit before the colon owns the line.
    if (o.name && !name && !marker && !header && unit_label(str(text, o.name->name))) {
      close();
      b.speaker = turn_speaker;
      b.item_owner = o.name->name;
      b.body = o.name->body;
      seg.blocks.push_back(std::move(b));
      continue;
    }

    if (name && !todo_list && !marker) {  // a speaker's turn
      close();
      b.speaker = name;
      b.body = o.name->body;
      seg.names.add(*name);
      turn_speaker = name;
      if (const auto h = list_header_at(doc.lower, b.body, ls.end)) {
        todo_list = h->body == ls.end;
        b.in_todo_list = true;
        b.body = h->body;
      }
      open = std::move(b);
      continue;
    }
    if (header) {  // "待办：" opens a list; "TODO: 整理纪要" marks its own line
      close();
      b.speaker = turn_speaker;
      b.in_todo_list = true;
      b.list_item = marker.has_value();
      b.body = header->body;
      todo_list = header->body == ls.end;
      open = std::move(b);
      continue;
    }
    if (marker || (name && todo_list) || o.stamp) {
      close();
      if (marker) b.speaker = turn_speaker;
      b.list_item = marker.has_value();
      b.checked = marker && marker->checked;
      b.in_todo_list = todo_list;
      b.body = marker ? marker->body : p;
      // "1. 张伟：整理纪要" or, under a to-do heading, "张伟：整理纪要": the name owns the item.
      if (marker || todo_list) {
        if (const auto nc = name_colon_at(text, b.body, ls.end)) {
          const std::u32string n = str(text, nc->name);
          const std::u32string person = without_unit(n);
          if (plausible_speaker(n, repeated(n)) || seg.names.known_at(n, 0) == n.size() || unit_label(n) ||
              short_name_form(n)) {
            b.item_owner = nc->name;
            b.body = nc->body;
          } else if (person.size() < n.size() && plausible_speaker(person, false)) {
            // "德育处谢晓雯：…": the person after the unit
            b.item_owner = Span{nc->name.end - person.size(), nc->name.end};
            b.body = nc->body;
          }
        }
      }
      open = std::move(b);
      continue;
    }
    // A plain line continues the open paragraph, turn or item; otherwise it starts a paragraph. A
    // "heading：value" line ("时间：10:00") stands alone.
    if (o.name) {
      close();
      turn_speaker.reset();
    }
    // A line that ends a sentence ends its block too: minutes put one statement per line, while a line
    // cut mid-sentence (hard-wrapped text) goes on in the next.
    if (open && !open->joins_lines && open->body < open->span.end) {
      const char32_t last = text[open->span.end - 1];
      if (is_sentence_end(last) || last == '.' || last == U'：' || last == ':') close();
    }
    if (open) {
      open->span.end = ls.end;
      continue;
    }
    b.speaker = turn_speaker;
    b.in_todo_list = todo_list;
    open = std::move(b);
  }
  close();
  return seg;
}

}  // namespace tessaly::analysis
