/*
 * Turns the header cells of a table into column roles and then uses those roles to read each row
 * into spans for work, owner and due date, plus a state and a priority. read_table_header must run
 * first, since read_table_row pairs cell k with role k of its layout. Words are looked up in
 * doc.lower while single characters are tested in doc.text, so both must share the same offsets.
 * The word lists are constant statics built on first use, and nothing else is kept between calls.
 */
#include "analysis/table_columns.hpp"

#include <algorithm>

#include "analysis/lexicon.hpp"
#include "analysis/segmenter.hpp"
#include "analysis/words.hpp"

namespace tessaly::analysis {
namespace {

// Shifted by one because kOther is 0: a role's tag is then never 0, and kSeq, for instance,
// becomes 2. role_of takes the one off again, so the two must change together.
constexpr int tag(ColumnRole r) { return static_cast<int>(r) + 1; }

// Entries are lower case because they are matched against doc.lower. role_of accepts an entry only
// if it fills the whole piece, so each variant of a heading needs its own line: "工作量" starts with
// "工作" but gets no role from it.
const Lexicon& heading_roles() {
  using R = ColumnRole;
  // clang-format off
  static const Lexicon lex{
      {U"#", tag(R::kSeq)}, {U"序号", tag(R::kSeq)}, {U"编号", tag(R::kSeq)}, {U"序", tag(R::kSeq)},
      {U"no", tag(R::kSeq)}, {U"no.", tag(R::kSeq)}, {U"id", tag(R::kSeq)}, {U"ref", tag(R::kSeq)},
      {U"事项", tag(R::kItem)}, {U"工作事项", tag(R::kItem)}, {U"工作内容", tag(R::kItem)}, {U"内容", tag(R::kItem)},
      {U"任务", tag(R::kItem)}, {U"任务名称", tag(R::kItem)}, {U"待办", tag(R::kItem)}, {U"待办事项", tag(R::kItem)},
      {U"跟进事项", tag(R::kItem)}, {U"行动项", tag(R::kItem)}, {U"项目", tag(R::kItem)}, {U"整改事项", tag(R::kItem)},
      {U"问题", tag(R::kItem)}, {U"问题描述", tag(R::kItem)}, {U"议题", tag(R::kItem)}, {U"工作", tag(R::kItem)},
      {U"具体事项", tag(R::kItem)}, {U"事项名称", tag(R::kItem)}, {U"工作任务", tag(R::kItem)},
      {U"item", tag(R::kItem)}, {U"items", tag(R::kItem)}, {U"task", tag(R::kItem)}, {U"tasks", tag(R::kItem)},
      {U"action item", tag(R::kItem)}, {U"action items", tag(R::kItem)}, {U"story", tag(R::kItem)},
      {U"deliverable", tag(R::kItem)}, {U"topic", tag(R::kItem)}, {U"issue", tag(R::kItem)}, {U"what", tag(R::kItem)},
      {U"work item", tag(R::kItem)}, {U"description", tag(R::kItem)},
      {U"对策", tag(R::kAction)}, {U"措施", tag(R::kAction)}, {U"整改措施", tag(R::kAction)}, {U"改进措施", tag(R::kAction)},
      {U"解决措施", tag(R::kAction)}, {U"解决方案", tag(R::kAction)}, {U"行动", tag(R::kAction)},
      {U"下一步", tag(R::kAction)}, {U"action", tag(R::kAction)}, {U"actions", tag(R::kAction)},
      {U"next step", tag(R::kAction)}, {U"next steps", tag(R::kAction)}, {U"fix", tag(R::kAction)},
      {U"countermeasure", tag(R::kAction)},
      {U"负责人", tag(R::kOwner)}, {U"责任人", tag(R::kOwner)}, {U"执行人", tag(R::kOwner)}, {U"跟进人", tag(R::kOwner)},
      {U"对接人", tag(R::kOwner)}, {U"负责", tag(R::kOwner)}, {U"责任部门", tag(R::kOwner)}, {U"负责部门", tag(R::kOwner)},
      {U"承办", tag(R::kOwner)}, {U"承办人", tag(R::kOwner)}, {U"经办", tag(R::kOwner)}, {U"经办人", tag(R::kOwner)},
      {U"负责方", tag(R::kOwner)}, {U"责任方", tag(R::kOwner)}, {U"牵头人", tag(R::kOwner)}, {U"主责", tag(R::kOwner)},
      {U"牵头", tag(R::kOwner)}, {U"跟进", tag(R::kOwner)}, {U"责任单位", tag(R::kOwner)}, {U"负责单位", tag(R::kOwner)},
      {U"牵头部门", tag(R::kOwner)}, {U"牵头单位", tag(R::kOwner)}, {U"主办", tag(R::kOwner)}, {U"落实人", tag(R::kOwner)},
      {U"执行", tag(R::kOwner)}, {U"落实部门", tag(R::kOwner)}, {U"负责人员", tag(R::kOwner)}, {U"主责人", tag(R::kOwner)},
      {U"owner", tag(R::kOwner)}, {U"owners", tag(R::kOwner)}, {U"assignee", tag(R::kOwner)}, {U"who", tag(R::kOwner)},
      {U"responsible", tag(R::kOwner)}, {U"dri", tag(R::kOwner)}, {U"lead", tag(R::kOwner)}, {U"assigned to", tag(R::kOwner)},
      {U"action owner", tag(R::kOwner)}, {U"person", tag(R::kOwner)},
      {U"处理人", tag(R::kOwner)}, {U"负责科室", tag(R::kOwner)}, {U"责任科室", tag(R::kOwner)},
      {U"responsible person", tag(R::kOwner)}, {U"pic", tag(R::kOwner)}, {U"poc", tag(R::kOwner)}, {U"担当", tag(R::kOwner)},
      {U"配合", tag(R::kSupport)}, {U"配合人", tag(R::kSupport)}, {U"配合单位", tag(R::kSupport)},
      {U"配合部门", tag(R::kSupport)}, {U"协助", tag(R::kSupport)}, {U"协办", tag(R::kSupport)},
      {U"support", tag(R::kSupport)}, {U"supporting", tag(R::kSupport)}, {U"helper", tag(R::kSupport)},
      {U"截止", tag(R::kDue)}, {U"截止时间", tag(R::kDue)}, {U"截止日期", tag(R::kDue)}, {U"完成时间", tag(R::kDue)},
      {U"完成日期", tag(R::kDue)}, {U"完成期限", tag(R::kDue)}, {U"完成时限", tag(R::kDue)}, {U"时限", tag(R::kDue)},
      {U"期限", tag(R::kDue)}, {U"时间", tag(R::kDue)}, {U"日期", tag(R::kDue)}, {U"时间节点", tag(R::kDue)},
      {U"节点", tag(R::kDue)}, {U"完成节点", tag(R::kDue)}, {U"时间要求", tag(R::kDue)}, {U"整改期限", tag(R::kDue)},
      {U"计划完成", tag(R::kDue)}, {U"计划完成时间", tag(R::kDue)}, {U"预计完成", tag(R::kDue)}, {U"要求完成时间", tag(R::kDue)},
      {U"deadline", tag(R::kDue)}, {U"due", tag(R::kDue)}, {U"due date", tag(R::kDue)}, {U"when", tag(R::kDue)},
      {U"eta", tag(R::kDue)}, {U"by", tag(R::kDue)}, {U"date", tag(R::kDue)}, {U"target", tag(R::kDue)},
      {U"target date", tag(R::kDue)}, {U"by when", tag(R::kDue)},
      {U"状态", tag(R::kStatus)}, {U"进度", tag(R::kStatus)}, {U"进展", tag(R::kStatus)}, {U"完成情况", tag(R::kStatus)},
      {U"status", tag(R::kStatus)}, {U"state", tag(R::kStatus)}, {U"progress", tag(R::kStatus)},
      {U"备注", tag(R::kNote)}, {U"说明", tag(R::kNote)}, {U"注", tag(R::kNote)}, {U"补充", tag(R::kNote)},
      {U"备注说明", tag(R::kNote)}, {U"notes", tag(R::kNote)}, {U"note", tag(R::kNote)}, {U"remark", tag(R::kNote)},
      {U"remarks", tag(R::kNote)}, {U"comment", tag(R::kNote)}, {U"comments", tag(R::kNote)},
      {U"优先级", tag(R::kPriority)}, {U"紧急程度", tag(R::kPriority)}, {U"priority", tag(R::kPriority)},
      {U"级别", tag(R::kPriority)},
  };
  // clang-format on
  return lex;
}

bool piece_break(char32_t c) { return c == '/' || c == U'／' || c == U'、' || c == '&' || c == '+'; }

// Splits the cell at separators and returns the role of the first piece that is a known heading
// from end to end. In "人/负责人" the piece "人" has no entry, so the loop moves on and "负责人" makes it
// an owner column. An empty cell, or one with no known piece, gives kOther.
ColumnRole role_of(const Doc& doc, Span cell) {
  // "责任单位/人", "状态/备注", "Owner / Support": the first piece with a role names the column.
  std::size_t start = cell.start;
  // Runs one step past the last character, so that the cell's end closes the final piece just as a
  // separator would; the bound in the next test keeps that extra step from reading the text.
  for (std::size_t i = cell.start; i <= cell.end; ++i) {
    if (i < cell.end && !piece_break(doc.text[i])) continue;
    const Span piece = trim(doc.text, Span{start, i});
    if (!piece.empty()) {
      const LexHit h = heading_roles().match_at(doc.lower, piece.start);
      if (h && h.length == piece.size()) return static_cast<ColumnRole>(h.tag - 1);
    }
    start = i + 1;
  }
  return ColumnRole::kOther;
}

// Numbering starts at 1, leaving 0 for no state; state_of maps anything outside these four to
// kOpen.
enum StateTag { kDoneTag = 1, kCancelledTag, kUndecidedTag, kStandingTag };

// Words that give a row's state when they open a status, note or due cell.
const Lexicon& opening_state_words() {
  // clang-format off
  static const Lexicon lex{
      {U"已完成", kDoneTag}, {U"完成", kDoneTag}, {U"已关闭", kDoneTag}, {U"关闭", kDoneTag}, {U"已解决", kDoneTag},
      {U"已上线", kDoneTag}, {U"已办结", kDoneTag}, {U"办结", kDoneTag}, {U"已落实", kDoneTag}, {U"已交付", kDoneTag},
      {U"已提交", kDoneTag}, {U"已结束", kDoneTag}, {U"已处理", kDoneTag}, {U"已签", kDoneTag}, {U"已发", kDoneTag},
      {U"done", kDoneTag}, {U"closed", kDoneTag}, {U"completed", kDoneTag}, {U"complete", kDoneTag},
      {U"finished", kDoneTag}, {U"resolved", kDoneTag}, {U"delivered", kDoneTag}, {U"✅", kDoneTag}, {U"✔", kDoneTag},
      {U"取消", kCancelledTag}, {U"已取消", kCancelledTag}, {U"作废", kCancelledTag}, {U"不做", kCancelledTag},
      {U"cancelled", kCancelledTag}, {U"canceled", kCancelledTag}, {U"dropped", kCancelledTag},
      {U"待定", kUndecidedTag}, {U"待议", kUndecidedTag}, {U"未定", kUndecidedTag}, {U"暂缓", kUndecidedTag},
      {U"搁置", kUndecidedTag}, {U"待讨论", kUndecidedTag}, {U"tbd", kUndecidedTag}, {U"tbc", kUndecidedTag},
      {U"on hold", kUndecidedTag}, {U"parked", kUndecidedTag}, {U"deferred", kUndecidedTag},
      {U"常规", kStandingTag}, {U"例行", kStandingTag}, {U"日常", kStandingTag}, {U"长期", kStandingTag},
      {U"持续", kStandingTag}, {U"每", kStandingTag}, {U"routine", kStandingTag}, {U"recurring", kStandingTag},
      {U"bau", kStandingTag}, {U"every", kStandingTag}, {U"weekly", kStandingTag}, {U"monthly", kStandingTag},
      {U"daily", kStandingTag},
  };
  // clang-format on
  return lex;
}

// Words that give a row's state anywhere in a status or note cell ("6月经营会再议", "客户要求取消").
const Lexicon& inner_state_words() {
  // clang-format off
  static const Lexicon lex{
      {U"再议", kUndecidedTag}, {U"再定", kUndecidedTag}, {U"另议", kUndecidedTag}, {U"暂不", kUndecidedTag},
      {U"已取消", kCancelledTag}, {U"已完成", kDoneTag}, {U"常规工作", kStandingTag}, {U"例行工作", kStandingTag},
      {U"下次会上", kUndecidedTag}, {U"会上定", kUndecidedTag}, {U"长期执行", kStandingTag}, {U"定期", kStandingTag},
      {U"to be discussed", kUndecidedTag}, {U"next meeting", kUndecidedTag}, {U"revisit", kUndecidedTag}, {U"not an action", kUndecidedTag},
  };
  // clang-format on
  return lex;
}

// True for an empty cell as well as for one holding only punctuation, spaces, dashes or slashes. A
// false result therefore also promises at least one character, which group_cell needs before it
// reads cell.start.
bool blank(const Doc& doc, Span cell) {
  for (std::size_t i = cell.start; i < cell.end; ++i) {
    if (!is_punct(doc.text[i]) && !is_space(doc.text[i]) && doc.text[i] != U'—' && doc.text[i] != '-' &&
        doc.text[i] != U'－' && doc.text[i] != '/') {
      return false;
    }
  }
  return true;
}

RowState state_of(int t) {
  switch (t) {
    case kDoneTag:
      return RowState::kDone;
    case kCancelledTag:
      return RowState::kCancelled;
    case kUndecidedTag:
      return RowState::kUndecided;
    case kStandingTag:
      return RowState::kStanding;
    default:
      return RowState::kOpen;
  }
}

// state_cell: a status or due cell, where a short "已…" says done; in a note it may say anything ("已有三份反馈").
RowState cell_state(const Doc& doc, Span cell, bool state_cell) {
  // match_at is given only a position, not the cell's end, so for an empty cell it could match
  // text that belongs to whatever follows.
  if (cell.empty()) return RowState::kOpen;
  if (const LexHit h = opening_state_words().match_at(doc.lower, cell.start)) {
    // "完成", "已发" say the row's state only standing alone ("已完成，待验收"), not "完成初稿后一周", "已发现…".
    const std::size_t after = cell.start + h.length;
    // The first two tests cover a word that reaches the cell's end or has only marks after it, so
    // doc.text[after] is read only while it lies inside the cell.
    const bool alone = after == cell.end || blank(doc, Span{after, cell.end}) || is_clause_sep(doc.text[after]) ||
                       is_space(doc.text[after]) || doc.text[after] == U'（' || doc.text[after] == '(';
    // Standing and undecided words count even with text behind them, which is how "每月5号前" becomes
    // kStanding through "每". Done and cancelled words must stand alone: "取消旧合同" names work to do
    // and stays open.
    if (alone || h.tag == kStandingTag || h.tag == kUndecidedTag) return state_of(h.tag);
  }
  // A status or due cell "已整改", "已公示": done, whatever was done.
  if (state_cell && doc.text[cell.start] == U'已' && cell.size() >= 2 && cell.size() <= 6) return RowState::kDone;
  // Last resort, for state words at any position. "已完成初稿" in a note fails the stand-alone test
  // above but still comes out as kDone here, because "已完成" is in this list too.
  if (const LexFound f = inner_state_words().find(doc.lower, cell)) return state_of(f.hit.tag);
  return RowState::kOpen;
}

// Needs a non-empty cell. Matching is by how the cell begins, so "各班组" counts through "各" plus a
// Han character, and a hit in group_subjects counts only if its tag is not 0.
bool group_cell(const Doc& doc, Span cell) {
  const char32_t c = doc.text[cell.start];
  if ((c == U'各' || c == U'每') && cell.size() >= 2 && is_han(doc.text[cell.start + 1])) return true;
  const LexHit h = words::group_subjects().match_at(doc.lower, cell.start);
  if (h && h.tag != 0) return true;
  // "anyone", "whoever": whoever has time, nobody in particular.
  static const Lexicon anyone{{U"anyone", 1}, {U"anybody", 1}, {U"whoever", 1}, {U"任何人", 1}, {U"谁有空", 1}};
  return static_cast<bool>(anyone.match_at(doc.lower, cell.start));
}

// Gives 1 for high, -1 for low and 0 for no priority, judged by how the cell begins. It relies on
// a failed match carrying tag 0, which callers take as nothing found.
int priority_word(const Doc& doc, Span cell) {
  static const Lexicon lex{{U"高", 1}, {U"紧急", 1}, {U"急", 1},    {U"high", 1}, {U"urgent", 1},
                           {U"p0", 1}, {U"低", -1},  {U"不急", -1}, {U"low", -1}};
  if (cell.empty()) return 0;
  return lex.match_at(doc.lower, cell.start).tag;
}

}  // namespace

bool TableLayout::has(ColumnRole r) const { return std::find(roles.begin(), roles.end(), r) != roles.end(); }

// An owner column is enough by itself; without one, both a due and an item column are needed. "时间
// | 事项" passes, "时间 | 地点" does not, and an action column does not stand in for the item here.
bool TableLayout::todo() const { return has(ColumnRole::kOwner) || (has(ColumnRole::kDue) && has(ColumnRole::kItem)); }

// Pushes one role per cell, kOther included, so that positions in the layout stay in step with the
// cells of later rows. Only the owner role is limited to one column; other roles may repeat.
TableLayout read_table_header(const Doc& doc, const std::vector<Span>& cells) {
  TableLayout layout;
  layout.roles.reserve(cells.size());
  bool owner = false;
  for (const Span& c : cells) {
    ColumnRole r = role_of(doc, c);
    // A second owner column ("牵头 | 配合" written "负责 | 协助人") helps; the first one owns.
    if (r == ColumnRole::kOwner && owner) r = ColumnRole::kSupport;
    owner = owner || r == ColumnRole::kOwner;
    layout.roles.push_back(r);
  }
  return layout;
}

// Under "序号 | 事项 | 负责人 | 截止", the row "1 | 整理合同 | 待定 | 周五" gives work and action "整理合同", no owner,
// state kUndecided and due "周五". With a layout that is not a to-do table the result keeps its
// defaults, and laid_out stays false.
TableRowCells read_table_row(const Doc& doc, const TableLayout& layout, const std::vector<Span>& cells) {
  TableRowCells row;
  if (!layout.todo()) return row;
  row.laid_out = true;
  // Set from the header alone, so a caller can tell a blank owner or due cell from a table that
  // has no such column.
  row.has_owner_column = layout.has(ColumnRole::kOwner);
  row.has_due_column = layout.has(ColumnRole::kDue);
  const bool item_column = layout.has(ColumnRole::kItem) || layout.has(ColumnRole::kAction);
  bool first_other = true;
  Span item;
  auto widen = [](Span& s, Span c) {
    if (c.empty()) return;
    // Covers both spans and whatever lies between: [4, 8) widened by [12, 20) is [4, 20). An empty
    // span is replaced instead, so its bounds play no part in the min and max.
    s = s.empty() ? c : Span{std::min(s.start, c.start), std::max(s.end, c.end)};
  };
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Span c = cells[k];
    // A row may have more cells than the header; the extra ones are read as notes, which also
    // keeps the index inside roles.
    ColumnRole r = k < layout.roles.size() ? layout.roles[k] : ColumnRole::kNote;
    // Under "模块 | 负责人 | 截止" no column is named for the work, so the first kOther column, "模块", is
    // taken as the item.
    if (r == ColumnRole::kOther && !item_column && first_other) r = ColumnRole::kItem;  // the work, unnamed
    if (r == ColumnRole::kOther) first_other = false;
    if (r != ColumnRole::kSeq && !blank(doc, c)) widen(row.content, c);
    switch (r) {
      case ColumnRole::kItem:
        if (!blank(doc, c)) {
          widen(row.work, c);
          if (item.empty()) item = c;
        }
        // Outside the blank test on purpose: an empty first cell must not hand the item role to
        // the next unnamed column, or rows of one table would be read differently.
        first_other = false;
        break;
      case ColumnRole::kAction:
        if (!blank(doc, c)) {
          widen(row.work, c);
          row.action = c;
        }
        break;
      case ColumnRole::kOwner:
        if (blank(doc, c)) break;
        if (cell_state(doc, c, true) == RowState::kUndecided || doc.text[c.start] == '?' ||
            doc.text[c.start] == U'？') {
          // Set outright, whereas the other cells fill the state only while it is still kOpen.
          // Other states read from an owner cell are ignored.
          row.state = RowState::kUndecided;  // "待定", "TBD": nobody has it yet
        } else if (group_cell(doc, c)) {
          row.owner_group = true;
        } else {
          row.owner = c;
        }
        break;
      case ColumnRole::kDue:
        if (blank(doc, c)) break;
        // A due cell that gives a state is not kept as a date: "每月5号前" makes the row kStanding and
        // leaves due empty.
        if (const RowState s = cell_state(doc, c, true); s != RowState::kOpen) {
          if (row.state == RowState::kOpen) row.state = s;
        } else {
          row.due = c;
        }
        break;
      case ColumnRole::kStatus:
      case ColumnRole::kNote:
      case ColumnRole::kOther:
        // The first state found from left to right stays: after a status "已完成", a note "下次再议"
        // changes nothing. Only a status column passes true, so a short "已…" in a note is not
        // taken as done.
        if (const RowState s = cell_state(doc, c, r == ColumnRole::kStatus);
            s != RowState::kOpen && row.state == RowState::kOpen) {
          row.state = s;
        }
        if (r == ColumnRole::kStatus || r == ColumnRole::kNote) {
          // The limit of two characters lets "紧急" through but keeps out a sentence such as
          // "急需客户确认", which merely begins with a priority word.
          if (const int p = priority_word(doc, c); p != 0 && row.priority == 0 && c.size() <= 2) row.priority = p;
        }
        break;
      case ColumnRole::kPriority:
        if (row.priority == 0) row.priority = priority_word(doc, c);
        // A priority cell may hold a state instead, such as "暂缓", which makes the row undecided.
        if (const RowState s = cell_state(doc, c, false); s != RowState::kOpen && row.state == RowState::kOpen) {
          row.state = s;
        }
        break;
      case ColumnRole::kSeq:
      case ColumnRole::kSupport:
        break;
    }
  }
  // Without an action cell, the first non-blank item cell says what to do; if that is missing too,
  // action stays empty.
  if (row.action.empty()) row.action = item;
  return row;
}

}  // namespace tessaly::analysis
