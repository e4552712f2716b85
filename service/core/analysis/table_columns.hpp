#pragma once
// How a to-do table is read: its header row names what each column holds (the work, who owns it, by when, its
// state, a note), in either language and under the many headings trackers use ("跟进", "责任单位/人", "DRI",
// "时间节点", "状态/备注"); each row is then read by column. A row's state comes from its status, note, due and
// owner cells: done ("已完成", "closed"), cancelled, undecided ("待定", "下次再议", an owner "TBD") or a standing
// duty ("常规工作", "routine", a due cell "每月5号前"); anything else ("进行中", "未开始") is work still to do.
#include <cstddef>
#include <vector>

#include "analysis/chars.hpp"

namespace tessaly::analysis {

struct Doc;

enum class ColumnRole { kOther, kSeq, kItem, kAction, kOwner, kSupport, kDue, kStatus, kNote, kPriority };

struct TableLayout {
  std::vector<ColumnRole> roles;  // one per header cell
  // A table of work: it names an owner or a due column next to the work.
  bool todo() const;
  bool has(ColumnRole r) const;
};

TableLayout read_table_header(const Doc& doc, const std::vector<Span>& cells);

enum class RowState { kOpen, kDone, kCancelled, kUndecided, kStanding };

struct TableRowCells {
  bool laid_out = false;  // read through a header that names its columns
  Span content;           // the row without its number cell, up to its last cell that says something
  Span work;              // from the first work cell to the last (empty: none found)
  Span action;            // the cell that says what to do ("对策", "Action"), else the item
  bool has_owner_column = false;
  Span owner;                // the owner cell, when it names someone
  bool owner_group = false;  // "各班组", "All staff": nobody in particular
  bool has_due_column = false;
  Span due;  // the due cell (empty when blank or a dash)
  RowState state = RowState::kOpen;
  int priority = 0;  // a priority column's word: 1 high, -1 low, 0 none
};

TableRowCells read_table_row(const Doc& doc, const TableLayout& layout, const std::vector<Span>& cells);

}  // namespace tessaly::analysis
