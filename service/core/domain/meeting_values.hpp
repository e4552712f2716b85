#pragma once
// The values a meeting carries, with their wire and stored forms (common/vocabulary.hpp).
#include <cstddef>
#include <string_view>

#include "common/vocabulary.hpp"

namespace tessaly::domain {

// draft until the first parse, then parsed; reviewed once it has tasks and none is pending.
enum class MeetingStatus { draft, parsed, reviewed };

// What the meeting was made from: pasted minutes or a recording's transcript.
enum class SourceKind { text, audio };

constexpr std::string_view to_string(MeetingStatus v) {
  switch (v) {
    case MeetingStatus::draft:
      return "draft";
    case MeetingStatus::parsed:
      return "parsed";
    case MeetingStatus::reviewed:
      return "reviewed";
  }
  return {};
}

constexpr std::string_view to_string(SourceKind v) {
  switch (v) {
    case SourceKind::text:
      return "text";
    case SourceKind::audio:
      return "audio";
  }
  return {};
}

}  // namespace tessaly::domain

namespace tessaly {

template <>
inline constexpr std::size_t kNameCount<domain::MeetingStatus> = 3;
template <>
inline constexpr std::size_t kNameCount<domain::SourceKind> = 2;

static_assert(names_every_value<domain::MeetingStatus>());
static_assert(names_every_value<domain::SourceKind>());

}  // namespace tessaly
