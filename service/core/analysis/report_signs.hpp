#pragma once
// Words that mark a line as reporting, scheduling or asking rather than handing out work: a past day or work
// already done ("上周就报给…了", "was raised"), an event at its time ("集团十五号下来查", "goes live on the 29th"),
// a report opened ("我先汇报一下"), a rule that holds from now on ("以后所有…", "from now on"), and a matter left open
// ("我们到底能不能做", "定了吗"). The task model weighs them.
#include "analysis/segmenter.hpp"
#include "analysis/task_features.hpp"

namespace tessaly::analysis {

// Sets the features of the signs found in the unit; due_ahead: the unit names a day not yet past.
void add_report_signs(const Doc& doc, Span unit, bool due_ahead, TaskFeatures& f);

}  // namespace tessaly::analysis
