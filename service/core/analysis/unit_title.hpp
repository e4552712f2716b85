#pragma once
// The title of a task unit: its action clause in to-do order (titles.hpp). A topic handed over
// ("登录页的改版我来负责", "性能测试交给赵敏", "张伟负责前端") and worked on in a later clause of the same unit
// reads "topic：work" ("登录页的改版：提交设计稿"); handed over alone it reads "负责登录模块". A bare verb
// ("我来整理") takes the whole unit.
#include <string>
#include <vector>

#include "analysis/chars.hpp"
#include "analysis/clauses.hpp"

namespace tessaly::analysis {

// phrase: the owner phrase; cut: everything left out of titles (owner phrase, dates, labels, priority words).
std::string task_title(const Doc& doc, const Unit& u, Span action, Span phrase, const std::vector<Span>& cut);

}  // namespace tessaly::analysis
