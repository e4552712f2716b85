// Prints everything the analyser says about each text it is given, one line per segment and per task, so that
// two builds can be compared byte for byte (bench/analysis/dump). Input on stdin, repeated:
//   <name> <base date> <byte length>\n<text bytes>
// Each text is analysed whole and then, range by range, over every segment and over its two halves; the
// benchmark's own texts follow, at a smaller size.
#include <cstdio>
#include <iostream>
#include <string>

#include "analysis/analyzer.hpp"
#include "bench_texts.hpp"
#include "common/utf8.hpp"

namespace {

using tessaly::analysis::TaskCandidate;

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

void print_task(const TaskCandidate& t) {
  std::cout << "  task [" << t.evidence_start << ',' << t.evidence_end << ") " << quoted(t.title)
            << " owner=" << (t.assignee_name ? quoted(*t.assignee_name) : "-")
            << " due=" << (t.due_date ? tessaly::format_iso_date(*t.due_date) : "-") << '/'
            << tessaly::domain::to_string(t.due_granularity) << " prio=" << tessaly::domain::to_string(t.priority)
            << " conf=" << t.confidence << " desc=" << (t.description ? quoted(*t.description) : "-")
            << " quote=" << quoted(t.evidence_quote) << '\n';
}

void dump(const tessaly::analysis::Analyzer& analyzer, const std::string& name, const std::string& text,
          tessaly::Date base, bool every_segment) {
  std::cout << "== " << name << '\n';
  const auto all = analyzer.analyze(text, base);
  for (const auto& s : all.segments) {
    std::cout << "  seg [" << s.start_offset << ',' << s.end_offset << ") " << (s.speaker ? quoted(*s.speaker) : "-")
              << ' ' << (s.start_ms ? std::to_string(*s.start_ms) : "-") << '\n';
  }
  for (const auto& t : all.tasks) print_task(t);
  const auto length = static_cast<std::int64_t>(tessaly::utf8::length(text));
  auto range = [&](std::int64_t from, std::int64_t to) {
    std::cout << " range [" << from << ',' << to << ")\n";
    for (const auto& t : analyzer.analyze_range(text, from, to, base)) print_task(t);
  };
  if (every_segment) {
    for (const auto& s : all.segments) range(s.start_offset, s.end_offset);
  }
  range(0, length / 2);
  range(length / 2, length);
}

}  // namespace

int main() {
  std::cout.precision(17);
  const auto analyzer = tessaly::analysis::make_rule_analyzer();
  std::string name, date;
  std::size_t bytes = 0;
  while (std::cin >> name >> date >> bytes) {
    std::cin.get();
    std::string text(bytes, '\0');
    std::cin.read(text.data(), static_cast<std::streamsize>(bytes));
    const auto base = tessaly::parse_iso_date(date);
    if (!base) {
      std::cerr << name << ": bad date " << date << '\n';
      return 1;
    }
    dump(*analyzer, name, text, *base, true);
  }
  const auto base = tessaly::parse_iso_date("2026-03-11").value();
  dump(*analyzer, "bench:minutes", bench_texts::minutes(30'000), base, false);
  dump(*analyzer, "bench:many_speakers", bench_texts::many_speakers(30'000), base, false);
  dump(*analyzer, "bench:run_on", bench_texts::run_on(3'000), base, false);
  dump(*analyzer, "bench:mentions", bench_texts::mentions(30'000), base, false);
  return 0;
}
