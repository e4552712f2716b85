#pragma once
// The grammar of a sentence that sets work, read without a list of verbs: the verb lists name the common verbs
// of work, but people set work with any verb, and the form around it says so just as well ("把年检材料交了",
// "加一次专题", "Mags to print these", "I'll ring Dave"). These are signs for the task model to weigh, not
// verdicts.
#include "analysis/chars.hpp"
#include "analysis/segmenter.hpp"

namespace tessaly::analysis {

struct TaskShapes {
  bool disposal = false;   // "把X交了", "把通道清干净": an object put before its verb
  bool measured = false;   // "核实一下", "讲一次", "列个清单": a verb with a measure of the action
  bool to_verb = false;    // "Mags to print…", "asked Tom to recruit…": an action-item's "X to do"
  bool will_verb = false;  // "I'll ring…", "he will move it…": a person's promise with its verb
  bool asks_you = false;   // "could you fact-check…", "你能不能带…": asked of the one spoken to, any verb
  bool low_key = false;    // a condition on the doer's spare time (low_key_condition below)
};
TaskShapes read_shapes(const Doc& doc, Span unit);

// "if he has time", "if anyone gets a chance", "when she's free", "有空的话": work made low-key by a condition
// on the doer's time, which is no hypothetical case that may never come.
bool low_key_condition(const Doc& doc, Span s);

// "Susan if you could put together a summary…", "if you can send it over": a polite request, not a case
// that may never come.
bool polite_if(const Doc& doc, Span s);

// "场地我这周五前去申请", "鑫达那家我亲自去催": where the speaker acts, the object said first at most;
// kNowhere when the clause is not the speaker's.
inline constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
std::size_t speaker_takes_on(const Doc& doc, Span clause);
// "另外…", "有空的话…": a clause that opens by adding work of its own ("我来整理，顺便…" goes on with one).
bool adds_task(const Doc& doc, Span clause);

}  // namespace tessaly::analysis
